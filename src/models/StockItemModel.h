#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One reagent or consumable kept in stock.
struct StockItemModel {
    qint64 id = 0;
    QString name;
    // Each empty when the server gave none: shown "---" (a count goes without a unit), and
    // the edit form asks for them rather than saving a made-up "General" or "Units".
    QString category;
    QString unit;
    qint64 currentStock = 0;
    qint64 reorderLevel = 10;   // at or below it the item counts as low
    std::optional<QString> vendor;
    // Not known when the server sent none, or a figure that is no amount.
    Money unitCost;

    static StockItemModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const StockItemModel &) const = default;
};
