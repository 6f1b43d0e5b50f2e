/*
 * Builds a report in two steps: the shared field rules read the report's own keys, then the nested
 * booking goes to its own reader and gives the report its date.
 */
#include "models/ReportModel.h"
#include "models/FieldRead.h"
#include "models/ReportModelRead.h"

// ReportModel::fromJson over a decoded object, with the fields ReportModelRead.h describes
// for both readers.

std::optional<ReportModel> ReportModel::fromJson(const QJsonObject &json)
{
    const RecordRead::JsonSource<ReportRead::Count> in(json, ReportRead::kKeys);
    ReportModel r;
    if (!ReportRead::read(in, r))
        return std::nullopt;

    const QJsonValue booking = json.value(QLatin1String("booking"));
    // A booking of another kind was already turned away by the read above, so here no object means
    // none was given.
    if (booking.isObject()) {
        const QJsonObject object = booking.toObject();
        r.booking = BookingModel::fromJson(object);
        if (!r.booking)
            return std::nullopt;
        const QJsonValue created = object.value(QLatin1String("created_at"));
        if (!FieldRead::isMissing(created))
            r.reportDate = ReportRead::reportDate(FieldRead::textOf(created));
    }
    return r;
}
