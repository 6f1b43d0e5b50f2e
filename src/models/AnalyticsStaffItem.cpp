#include "models/AnalyticsStaffItem.h"

#include "models/FieldRead.h"

AnalyticsStaffItem AnalyticsStaffItem::fromJson(const QJsonObject &json)
{
    AnalyticsStaffItem item;
    item.name = FieldRead::Figures::text(json.value(QLatin1String("name")), item.name);
    item.email = FieldRead::Figures::text(json.value(QLatin1String("email")), item.email);
    item.role = FieldRead::Figures::text(json.value(QLatin1String("role")), item.role);
    item.bookingsCount = FieldRead::Figures::wholeCount(json.value(QLatin1String("bookings_count")));
    item.percentage = FieldRead::Figures::wholePercent(json.value(QLatin1String("percentage")));
    return item;
}
