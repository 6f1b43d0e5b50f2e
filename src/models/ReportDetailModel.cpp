/*
 * Turns a server's answer about one report into a single detail record. fromAnswer finds the
 * report object, has fromReport check it as a ReportModel and add what fieldsOf reads, then joins
 * the answer's branding with the laboratory's settings. Nested values are reached by textAt, which
 * follows a path of keys, while ReportBranding uses firstText, which tries alternative keys on one
 * level. There is no detail when no report object is found or ReportModel refuses it.
 */
#include "models/ReportDetailModel.h"

#include "models/ReportSheet.h"

#include <QJsonArray>

namespace {

std::optional<QString> textAt(const std::optional<QJsonObject> &root, std::initializer_list<const char *> path)
{
    return ReportSheet::textOf(ReportSheet::at(root, path));
}

// The text of the first key that has a value; an empty text is a value and ends the search.
std::optional<QString> firstText(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return ReportSheet::textOf(value);
    }
    return std::nullopt;
}

// Entries that are not objects are skipped, so a position in the result need not match the
// position in the JSON array; a missing list or a value of another kind gives no items.
QList<ReportResultItem> itemsOf(const std::optional<QJsonValue> &list)
{
    QList<ReportResultItem> items;
    if (!list || !list->isArray())
        return items;
    const QJsonArray array = list->toArray();
    items.reserve(array.size());
    for (const QJsonValue &value : array) {
        if (value.isObject())
            items.append(ReportSheet::resultItem(value.toObject()));
    }
    return items;
}

} // namespace

ReportBranding ReportBranding::fromJson(const QJsonObject &json)
{
    ReportBranding b;
    // The keys stand in order of preference: an empty business_name still wins over a filled name,
    // while a null one counts as missing.
    b.labName = firstText(json, {"business_name", "name"});
    b.tagline = firstText(json, {"tagline"});
    b.address = firstText(json, {"address"});
    b.phone = firstText(json, {"phone"});
    b.logo = firstText(json, {"logo_url", "logo"});
    b.headerImage = firstText(json, {"report_header_image_url", "report_header_image"});
    b.footerImage = firstText(json, {"report_footer_image_url", "report_footer_image"});
    b.stamp = firstText(json, {"signature_stamp_url", "signature_stamp"});
    b.technicianName = firstText(json, {"technician_name"});
    b.technicianSignature = firstText(json, {"technician_signature_url", "technician_signature"});
    b.footerText = firstText(json, {"footer_text"});
    b.placeholderHeight = ReportSheet::letterheadPlaceholderHeight(json);
    return b;
}

std::optional<ReportBranding> ReportBranding::merged(const std::optional<QJsonObject> &server,
                                                     const std::optional<LabSettingsModel> &settings)
{
    // Merging is done on the JSON before it is read, so values from the server and from the
    // settings go through the same choice of keys in fromJson.
    const std::optional<QJsonObject> json = ReportSheet::mergeBranding(server, settings);
    if (!json)
        return std::nullopt;
    return fromJson(*json);
}

std::optional<ReportDetailModel> ReportDetailModel::fromReport(const QJsonObject &json)
{
    std::optional<ReportModel> report = ReportModel::fromJson(json);
    if (!report)
        return std::nullopt;
    ReportDetailModel d = fieldsOf(json);
    d.report = std::move(*report);
    return d;
}

// Leaves report, branding and storedCopy at their defaults; fromReport and fromAnswer fill them
// afterwards.
ReportDetailModel ReportDetailModel::fieldsOf(const QJsonObject &json)
{
    ReportDetailModel d;
    const std::optional<QJsonObject> r = json;
    d.bookingNo = textAt(r, {"booking", "booking_no"});
    d.patientName = textAt(r, {"booking", "patient", "name"});
    d.patientAge = textAt(r, {"booking", "patient", "age"});
    d.patientGender = textAt(r, {"booking", "patient", "gender"});
    d.patientPhone = textAt(r, {"booking", "patient", "phone"});
    d.patientEmail = textAt(r, {"booking", "patient", "email"});
    d.doctorName = textAt(r, {"booking", "doctor", "name"});
    d.status = textAt(r, {"status"});
    d.approverName = textAt(r, {"approver", "name"});
    d.approvedAt = textAt(r, {"approved_at"});
    d.technicianName = textAt(r, {"technician_name"});
    d.billing = ReportSheet::billing(r);
    d.results = itemsOf(ReportSheet::at(r, {"results"}));
    d.tests = itemsOf(ReportSheet::at(r, {"booking", "tests"}));
    return d;
}

std::optional<ReportDetailModel> ReportDetailModel::fromAnswer(const QJsonObject &body,
                                                               const std::optional<LabSettingsModel> &settings)
{
    // The first key that holds an object decides: if "report" is an object that cannot be read,
    // the answer gives nothing and "data" is not tried. A "report" that is null or a list is
    // passed over.
    for (const char *key : {"report", "data"}) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (!value.isObject())
            continue;
        const QJsonObject json = value.toObject();
        std::optional<ReportDetailModel> detail = fromReport(json);
        if (!detail)
            return std::nullopt;
        std::optional<QJsonObject> branding;
        // A top-level pathology that is not an object, such as null, counts as not given, and the
        // one inside the booking is used.
        const QJsonValue pathology = body.value(QLatin1String("pathology"));
        if (pathology.isObject())
            branding = pathology.toObject();
        else if (auto nested = ReportSheet::at(json, {"booking", "pathology"}); nested && nested->isObject())
            branding = nested->toObject();
        detail->branding = ReportBranding::merged(branding, settings);
        // Only a JSON true marks a stored copy; a missing key, 1 or the text "true" leaves it
        // false.
        detail->storedCopy = body.value(QLatin1String("is_offline_cached")) == QJsonValue(true);
        return detail;
    }
    return std::nullopt;
}
