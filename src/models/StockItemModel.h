#pragma once
#include "models/Money.h"
#include "models/RecordId.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One reagent or consumable kept in stock.
struct StockItemModel {
    qint64 id = 0;
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    QString name;
    // Each empty when the server gave none: shown "---" (a count goes without a unit), and
    // the edit form asks for them rather than saving a made-up "General" or "Units".
    QString category;
    QString unit;
    // None when the server gave no whole count: shown "---", never 0 (which would read low).
    std::optional<qint64> currentStock;
    // At or below it the item counts as low. None when the server gave none that reads: the
    // item is then neither low nor not low, the page shows "---", and an edit asks for one.
    std::optional<qint64> reorderLevel;
    std::optional<QString> vendor;
    // Not known when the server sent none, or a figure that is no amount.
    Money unitCost;

    static StockItemModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const StockItemModel &) const = default;
};
