/*
 * Builds one row of the stock audit from its JSON object. Each field is read on its own and the
 * row is returned whatever the fields hold, with empty text for a name, category or unit that
 * gives nothing.
 */
#include "models/AnalyticsStockItem.h"

#include "models/FieldRead.h"

AnalyticsStockItem AnalyticsStockItem::fromJson(const QJsonObject &json)
{
    AnalyticsStockItem item;
    item.name = FieldRead::nameOf(json.value(QLatin1String("name"))).value_or(QString());
    item.category = FieldRead::nameOf(json.value(QLatin1String("category"))).value_or(QString());
    item.currentStock = FieldRead::Figures::wholeCount(json.value(QLatin1String("current_stock")));
    item.reorderLevel = FieldRead::Figures::wholeCount(json.value(QLatin1String("reorder_level")));
    item.unit = FieldRead::nameOf(json.value(QLatin1String("unit"))).value_or(QString());
    // Stored without a value_or fallback, unlike the texts above.
    item.vendor = FieldRead::textForm(json.value(QLatin1String("vendor")));
    // Only a real true raises the warning; 1 or "true" from a loose server do not.
    item.isLowStock = json.value(QLatin1String("is_low_stock")) == QJsonValue(true);
    return item;
}
