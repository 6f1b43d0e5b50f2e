#include "models/AnalyticsDoctorItem.h"

#include "models/AnalyticsRead.h"

AnalyticsDoctorItem AnalyticsDoctorItem::fromJson(const QJsonObject &json)
{
    AnalyticsDoctorItem item;
    item.name = AnalyticsRead::text(json.value(QLatin1String("name")), item.name);
    item.specialization = AnalyticsRead::text(json.value(QLatin1String("specialization")), item.specialization);
    item.clinic = AnalyticsRead::text(json.value(QLatin1String("clinic")), item.clinic);
    item.bookingsCount = AnalyticsRead::wholeCount(json.value(QLatin1String("bookings_count")));
    item.earned = AnalyticsRead::money(json.value(QLatin1String("earned")));
    item.paid = AnalyticsRead::money(json.value(QLatin1String("paid")));
    item.due = AnalyticsRead::money(json.value(QLatin1String("due")));
    return item;
}
