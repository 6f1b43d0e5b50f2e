#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One reagent or consumable kept in stock.
struct StockItemModel {
    qint64 id = 0;
    QString name;
    QString category = QStringLiteral("General");
    QString unit = QStringLiteral("Units");
    qint64 currentStock = 0;
    qint64 reorderLevel = 10;   // at or below it the item counts as low
    std::optional<QString> vendor;
    // Not known when the server sent none, or a figure that is no amount.
    Money unitCost;

    static StockItemModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const StockItemModel &) const = default;
};
