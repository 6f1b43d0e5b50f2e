/*
 * Builds one row of the test audit from its JSON object, returning a row whatever the fields hold.
 */
#include "models/AnalyticsTestItem.h"

#include "models/FieldRead.h"

AnalyticsTestItem AnalyticsTestItem::fromJson(const QJsonObject &json)
{
    AnalyticsTestItem item;
    // The rank is the server's own position number; text there is not trusted as one.
    item.rank = FieldRead::Figures::numberOnly(json.value(QLatin1String("rank")));
    // The fallback passed in is the member's own default, still untouched at this point, so
    // "Unnamed Test" and "General" are written in the struct alone.
    item.name = FieldRead::Figures::text(json.value(QLatin1String("name")), item.name);
    item.category = FieldRead::Figures::text(json.value(QLatin1String("category")), item.category);
    item.price = Money::ofRupees(FieldRead::Figures::knownMoney(json.value(QLatin1String("price"))));
    item.bookingsCount = FieldRead::Figures::wholeCount(json.value(QLatin1String("bookings_count")));
    item.revenue = Money::ofRupees(FieldRead::Figures::knownMoney(json.value(QLatin1String("revenue"))));
    return item;
}
