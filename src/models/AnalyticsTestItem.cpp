#include "models/AnalyticsTestItem.h"

#include "models/AnalyticsRead.h"

AnalyticsTestItem AnalyticsTestItem::fromJson(const QJsonObject &json)
{
    AnalyticsTestItem item;
    // The rank is the server's own position number; text there is not trusted as one.
    item.rank = AnalyticsRead::numberOnly(json.value(QLatin1String("rank")));
    item.name = AnalyticsRead::text(json.value(QLatin1String("name")), item.name);
    item.category = AnalyticsRead::text(json.value(QLatin1String("category")), item.category);
    item.price = AnalyticsRead::money(json.value(QLatin1String("price")));
    item.bookingsCount = AnalyticsRead::wholeCount(json.value(QLatin1String("bookings_count")));
    item.revenue = AnalyticsRead::money(json.value(QLatin1String("revenue")));
    return item;
}
