#pragma once
#include "models/StockItemModel.h"
#include "models/StockMovementModel.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// The stock as one load answers it: the items, the recent movements and the server's own
// low-stock count (0 when it sent none it could be read by).
struct StockSnapshot {
    QList<StockItemModel> items;
    QList<StockMovementModel> movements;
    qint64 loadedLowStockCount = 0;

    // No isEmpty: the stock page lists the items and the movements apart, and each list is
    // empty when its own rows are.

    // A body that says it succeeded and holds "data". None when it holds an item or a
    // movement that is no object: the whole answer is then unreadable.
    static std::optional<StockSnapshot> fromBody(const QJsonObject &body);

    bool operator==(const StockSnapshot &) const = default;
};
