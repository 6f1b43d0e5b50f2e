#pragma once
#include "models/StockSnapshot.h"
#include "services/api/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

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
    static QCoro::Task<ApiResult> recordStockIn(qint64 id, qint64 quantity, QString reason,
                                                std::optional<double> unitPrice = std::nullopt);
    static QCoro::Task<ApiResult> recordStockOut(qint64 id, qint64 quantity, QString reason);

    // The stock read into records, or the message to show: a refusal, no answer or an
    // answer with an item or movement that cannot be read is a failure, never an empty stock.
    static QCoro::Task<ApiAnswer<StockSnapshot>> loadStock();
    static ApiAnswer<StockSnapshot> readStock(const HttpReply &reply);
    static inline const QString kStockNotLoaded = QStringLiteral("The stock could not be reloaded.");

    // The writes of the stock forms, each with what became of it. `body` is the form's.
    static QCoro::Task<WriteOutcome> addItem(QJsonObject body);
    static QCoro::Task<WriteOutcome> changeItem(qint64 id, QJsonObject body);
    static QCoro::Task<WriteOutcome> removeItem(qint64 id);
    static QCoro::Task<WriteOutcome> addMovement(qint64 itemId, bool stockIn, QJsonObject body);
    static QCoro::Task<WriteOutcome> removeMovement(qint64 movementId);
};
