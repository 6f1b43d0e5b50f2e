#include "models/AnalyticsStaffItem.h"

#include "models/AnalyticsRead.h"

AnalyticsStaffItem AnalyticsStaffItem::fromJson(const QJsonObject &json)
{
    AnalyticsStaffItem item;
    item.name = AnalyticsRead::text(json.value(QLatin1String("name")), item.name);
    item.email = AnalyticsRead::text(json.value(QLatin1String("email")), item.email);
    item.role = AnalyticsRead::text(json.value(QLatin1String("role")), item.role);
    item.bookingsCount = AnalyticsRead::wholeCount(json.value(QLatin1String("bookings_count")));
    item.percentage = AnalyticsRead::wholePercent(json.value(QLatin1String("percentage")));
    return item;
}
