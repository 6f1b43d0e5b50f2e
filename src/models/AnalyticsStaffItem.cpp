/*
 * Turns one object of the staff audit into a row by reading each key on its own. A name, email or
 * role that gives nothing becomes a null QString, so a bad field never costs the row.
 */
#include "models/AnalyticsStaffItem.h"

#include "models/FieldRead.h"

AnalyticsStaffItem AnalyticsStaffItem::fromJson(const QJsonObject &json)
{
    AnalyticsStaffItem item;
    item.name = FieldRead::nameOf(json.value(QLatin1String("name"))).value_or(QString());
    item.email = FieldRead::nameOf(json.value(QLatin1String("email"))).value_or(QString());
    item.role = FieldRead::nameOf(json.value(QLatin1String("role"))).value_or(QString());
    item.bookingsCount = FieldRead::Figures::wholeCount(json.value(QLatin1String("bookings_count")));
    item.percentage = FieldRead::Figures::wholePercent(json.value(QLatin1String("percentage")));
    return item;
}
