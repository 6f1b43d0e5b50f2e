#include "models/AnalyticsDoctorItem.h"

#include "models/FieldRead.h"

AnalyticsDoctorItem AnalyticsDoctorItem::fromJson(const QJsonObject &json)
{
    AnalyticsDoctorItem item;
    item.name = FieldRead::nameOf(json.value(QLatin1String("name"))).value_or(QString());
    item.specialization = FieldRead::nameOf(json.value(QLatin1String("specialization"))).value_or(QString());
    item.clinic = FieldRead::nameOf(json.value(QLatin1String("clinic"))).value_or(QString());
    item.bookingsCount = FieldRead::Figures::wholeCount(json.value(QLatin1String("bookings_count")));
    item.earned = FieldRead::Figures::money(json.value(QLatin1String("earned")));
    item.paid = FieldRead::Figures::money(json.value(QLatin1String("paid")));
    item.due = FieldRead::Figures::money(json.value(QLatin1String("due")));
    return item;
}
