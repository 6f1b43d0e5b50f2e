#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// One item of the stock audit.
struct AnalyticsStockItem {
    QString name;
    QString category;
    qint64 currentStock = 0;
    qint64 reorderLevel = 0;
    QString unit;   // empty when the server gave none: the counts go without a unit
    std::optional<QString> vendor;
    bool isLowStock = false;

    static AnalyticsStockItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsStockItem &) const = default;
};
