#include "models/AnalyticsStockItem.h"

#include "models/AnalyticsRead.h"
#include "models/JsonRead.h"

AnalyticsStockItem AnalyticsStockItem::fromJson(const QJsonObject &json)
{
    AnalyticsStockItem item;
    item.name = AnalyticsRead::text(json.value(QLatin1String("name")), item.name);
    item.category = AnalyticsRead::text(json.value(QLatin1String("category")), item.category);
    item.currentStock = AnalyticsRead::wholeCount(json.value(QLatin1String("current_stock")));
    item.reorderLevel = AnalyticsRead::wholeCount(json.value(QLatin1String("reorder_level")));
    item.unit = AnalyticsRead::text(json.value(QLatin1String("unit")), item.unit);
    const QJsonValue vendor = json.value(QLatin1String("vendor"));
    if (!JsonRead::isMissing(vendor))
        item.vendor = JsonRead::textOf(vendor);
    // Only a real true raises the warning; 1 or "true" from a loose server do not.
    item.isLowStock = json.value(QLatin1String("is_low_stock")) == QJsonValue(true);
    return item;
}
