#include "models/AnalyticsTestItem.h"

#include "models/FieldRead.h"

AnalyticsTestItem AnalyticsTestItem::fromJson(const QJsonObject &json)
{
    AnalyticsTestItem item;
    // The rank is the server's own position number; text there is not trusted as one.
    item.rank = FieldRead::Figures::numberOnly(json.value(QLatin1String("rank")));
    item.name = FieldRead::nameOf(json.value(QLatin1String("name"))).value_or(QString());
    item.category = FieldRead::nameOf(json.value(QLatin1String("category"))).value_or(QString());
    item.price = FieldRead::Figures::money(json.value(QLatin1String("price")));
    item.bookingsCount = FieldRead::Figures::wholeCount(json.value(QLatin1String("bookings_count")));
    item.revenue = FieldRead::Figures::money(json.value(QLatin1String("revenue")));
    return item;
}
