#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "models/StockSnapshot.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <optional>

// Stock items and movements.
class ApiStockCalls {
public:
    ApiStockCalls() = delete;

    // The stock ({"success", "data": [items], "recent_movements": [movements], "alerts"})
    // read into records, or the message to show: a refusal, no answer or an answer with an
    // item or movement that cannot be read is a failure, never an empty stock.
    static QCoro::Task<ApiAnswer<StockSnapshot>> loadStock();
    static ApiAnswer<StockSnapshot> readStock(const HttpReply &reply);
    static inline const QString kStockNotLoaded = QStringLiteral("The stock could not be reloaded.");

    // The writes of the stock forms, each with what became of it. `body` is the form's.
    static QCoro::Task<WriteOutcome> addItem(QJsonObject body);
    static QCoro::Task<WriteOutcome> changeItem(RecordId id, QJsonObject body);
    static QCoro::Task<WriteOutcome> removeItem(RecordId id);
    static QCoro::Task<WriteOutcome> addMovement(RecordId itemId, bool stockIn, QJsonObject body);
    static QCoro::Task<WriteOutcome> removeMovement(RecordId movementId);
};
