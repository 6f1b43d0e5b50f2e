#include "models/ReportModel.h"

#include "models/JsonRead.h"
#include "models/OrderRead.h"

namespace {
// Missing or null gives the fallback; any other kind than a JSON whole number fails.
bool strictWhole(const QJsonObject &json, const char *key, qint64 &out)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (JsonRead::isMissing(value))
        return true;
    const auto whole = JsonRead::strictInteger(value);
    if (!whole)
        return false;
    out = *whole;
    return true;
}

bool strictText(const QJsonObject &json, const char *key, std::optional<QString> &out)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (JsonRead::isMissing(value))
        return true;
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}
} // namespace

std::optional<ReportModel> ReportModel::fromJson(const QJsonObject &json)
{
    ReportModel r;
    if (!strictWhole(json, "id", r.id) || !strictWhole(json, "booking_id", r.bookingId))
        return std::nullopt;

    std::optional<QString> status;
    if (!strictText(json, "status", status) || !strictText(json, "approved_at", r.approvedAt))
        return std::nullopt;
    if (status)
        r.status = *status;

    const QJsonValue booking = json.value(QLatin1String("booking"));
    if (!JsonRead::isMissing(booking)) {
        if (!booking.isObject())
            return std::nullopt;
        r.booking = BookingModel::fromJson(booking.toObject());
        if (!r.booking)
            return std::nullopt;
        const QJsonValue created = booking.toObject().value(QLatin1String("created_at"));
        if (!JsonRead::isMissing(created)) {
            const QString text = JsonRead::textOf(created);
            const qsizetype t = text.indexOf(QLatin1Char('T'));
            r.reportDate = t >= 0 ? text.left(t) : text;
        }
    }

    r.technicianName = OrderRead::text(json, {QStringLiteral("technician_name")});
    r.technicianSignature = OrderRead::text(json, {QStringLiteral("technician_signature")});
    return r;
}
