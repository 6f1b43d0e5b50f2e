/*
 * Reads one report from JSON, all or nothing: a bad value among the report's checked keys or an
 * unreadable booking refuses the whole record, while the technician's fields are read last and
 * refuse nothing.
 */
#include "models/ReportModel.h"

#include "models/FieldRead.h"

std::optional<ReportModel> ReportModel::fromJson(const QJsonObject &json)
{
    // Its own keys must have their JSON kinds; the booking inside is an order record.
    FieldRead::Exact exact(json);
    ReportModel r;
    r.id = exact.integer({"id"}).value_or(r.id);
    r.bookingId = exact.integer({"booking_id"}).value_or(r.bookingId);
    r.status = exact.text({"status"}).value_or(r.status);
    r.approvedAt = exact.text({"approved_at"});
    // The reads above fall back to defaults, so a value of the wrong kind shows only here; without
    // this check such a report could pass with id 0 or as pending.
    if (exact.failed())
        return std::nullopt;

    const QJsonValue booking = json.value(QLatin1String("booking"));
    if (!FieldRead::isMissing(booking)) {
        if (!booking.isObject())
            return std::nullopt;
        r.booking = BookingModel::fromJson(booking.toObject());
        if (!r.booking)
            return std::nullopt;
        const QJsonValue created = booking.toObject().value(QLatin1String("created_at"));
        if (!FieldRead::isMissing(created)) {
            const QString text = FieldRead::textOf(created);
            // Cut from the text with no time zone change: "2026-03-05T20:30:00Z" gives
            // "2026-03-05", and a text without a T is kept whole.
            const qsizetype t = text.indexOf(QLatin1Char('T'));
            r.reportDate = t >= 0 ? text.left(t) : text;
        }
    }

    r.technicianName = FieldRead::Order::text(json, {QStringLiteral("technician_name")});
    r.technicianSignature = FieldRead::Order::text(json, {QStringLiteral("technician_signature")});
    return r;
}
