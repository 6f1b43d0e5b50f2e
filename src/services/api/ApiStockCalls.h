#pragma once
#include "services/api/ApiRequest.h"

#include <optional>

// Stock items and movements.
class ApiStockCalls {
public:
    ApiStockCalls() = delete;

    // {"success", "data": [items], "recent_movements": [movements], "alerts"}; a failure
    // gives empty lists and no message.
    static QCoro::Task<ApiResult> fetchStock();
    static QCoro::Task<ApiResult> createStockItem(QJsonObject body);
    static QCoro::Task<ApiResult> updateStockItem(qint64 id, QJsonObject body);
    static QCoro::Task<bool> deleteStockItem(qint64 id);
    static QCoro::Task<ApiResult> recordStockIn(qint64 id, qint64 quantity, QString reason,
                                                std::optional<double> unitPrice = std::nullopt);
    static QCoro::Task<ApiResult> recordStockOut(qint64 id, qint64 quantity, QString reason);
    static QCoro::Task<bool> deleteStockMovement(qint64 movementId);
};
