/*
 * Builds one doctor row from a JSON object, field by field. The struct's own default texts serve
 * as fallbacks, so they are written in one place. Each amount is read by itself: due is taken as
 * sent, not worked out from earned and paid.
 */
#include "models/AnalyticsDoctorItem.h"

#include "models/FieldRead.h"

AnalyticsDoctorItem AnalyticsDoctorItem::fromJson(const QJsonObject &json)
{
    AnalyticsDoctorItem item;
    item.name = FieldRead::Figures::text(json.value(QLatin1String("name")), item.name);
    item.specialization = FieldRead::Figures::text(json.value(QLatin1String("specialization")), item.specialization);
    item.clinic = FieldRead::Figures::text(json.value(QLatin1String("clinic")), item.clinic);
    item.bookingsCount = FieldRead::Figures::wholeCount(json.value(QLatin1String("bookings_count")));
    item.earned = Money::ofRupees(FieldRead::Figures::knownMoney(json.value(QLatin1String("earned"))));
    item.paid = Money::ofRupees(FieldRead::Figures::knownMoney(json.value(QLatin1String("paid"))));
    item.due = Money::ofRupees(FieldRead::Figures::knownMoney(json.value(QLatin1String("due"))));
    return item;
}
