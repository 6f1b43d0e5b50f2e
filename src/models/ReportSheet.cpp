/*
 * Works out what a report's detail page and printed sheet show from the report's JSON, the listed
 * report and the laboratory's branding. The readers at and textOf turn missing, null or misplaced
 * JSON into an absent value, and the record readers at the end build ReportDetailModel and
 * ReportBranding with them. Those records then feed letterheadOf, bookingNumberOf and groupItems;
 * letterhead, bookingNumber and groupResults take raw JSON, read it the same way and call the same
 * functions, so both routes follow one set of rules. No state is kept between calls. Settings have
 * to be merged into the branding JSON before ReportBranding::fromJson reads it, because the merge
 * works on JSON keys.
 */
#include "models/ReportSheet.h"

#include "models/DateText.h"
#include "models/FieldRead.h"
#include "models/GivenText.h"
#include "models/PaymentStatus.h"

#include <QHash>
#include <QJsonArray>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace ReportSheet {

namespace {

// Printed for an unknown value and also compared with the result of DateText::day in letterheadOf,
// so it must stay the same text that DateText gives for an unreadable date.
const QString kUnknown = QStringLiteral("---");

// A missing key reads as undefined and an explicit null as null; both count as absent. Empty text,
// 0 and false are present.
bool present(const QJsonValue &value)
{
    return !value.isUndefined() && !value.isNull();
}

// An absent object gives an absent value, so callers can chain lookups without checking each level
// first.
std::optional<QJsonValue> valueOf(const std::optional<QJsonObject> &object, const char *key)
{
    if (!object)
        return std::nullopt;
    const QJsonValue value = object->value(QLatin1String(key));
    if (!present(value))
        return std::nullopt;
    return value;
}

// The text of the first key that has a value; an empty text is a value and ends the search.
std::optional<QString> sheetText(const std::optional<QJsonObject> &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        // The first present key decides even when textOf cannot read it: an array or object under
        // it gives no text, and the later keys are not tried.
        if (auto value = valueOf(object, key))
            return textOf(value);
    }
    return std::nullopt;
}

// Only text of length zero is dropped; text made of spaces is kept.
std::optional<QString> nonEmpty(const std::optional<QString> &text)
{
    if (text && !text->isEmpty())
        return text;
    return std::nullopt;
}

// An amount of a bill, by the order amounts' rule (Money::read): missing, negative,
// past the money limit or not a number is not known.
Money amount(const std::optional<QJsonObject> &object, const char *key)
{
    const auto value = valueOf(object, key);
    return value ? Money::read(*value) : Money();
}

// A value of another type, such as a string or an array, counts as missing, so billing can go from
// report to booking to invoice without type checks.
std::optional<QJsonObject> objectAt(const std::optional<QJsonObject> &object, const char *key)
{
    const auto value = valueOf(object, key);
    if (!value || !value->isObject())
        return std::nullopt;
    return value->toObject();
}

} // namespace

std::optional<QJsonValue> at(const std::optional<QJsonObject> &root, std::initializer_list<const char *> path)
{
    if (!root)
        return std::nullopt;
    QJsonValue current = *root;
    for (const char *key : path) {
        // The check stands at the start of a step, so the last value may be of any type while
        // everything before it must be an object. An empty path returns the root itself.
        if (!current.isObject())
            return std::nullopt;
        current = current.toObject().value(QLatin1String(key));
        if (!present(current))
            return std::nullopt;
    }
    return current;
}

std::optional<QString> textOf(const std::optional<QJsonValue> &value)
{
    if (!value)
        return std::nullopt;
    if (value->isString())
        return value->toString();
    if (value->isDouble()) {
        const double d = value->toDouble();
        // Whole numbers go through qint64 because the default format of a double keeps six
        // significant digits: 1234567 would read "1.23457e+06". The size test comes before the
        // cast, since converting a double outside the qint64 range is undefined. 52.0 gives "52"
        // and 2.5, which has a fraction, gives "2.5".
        if (d == std::trunc(d) && std::abs(d) < 1e15)
            return QString::number(qint64(d));
        return QString::number(d);
    }
    // Booleans become words; arrays, objects and null fall through to absent.
    if (value->isBool())
        return value->toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

int letterheadPlaceholderHeight(const QJsonObject &branding)
{
    double margin = 100;
    const QJsonValue value = branding.value(QLatin1String("report_letterhead_top_margin"));
    if (present(value)) {
        // A NaN would pass through clamp unchanged and lround has no defined result for it, so a
        // value that is not finite leaves the default of 100.
        if (auto number = FieldRead::number(value); number && std::isfinite(*number))
            margin = *number;
    }
    // Clamping comes before rounding, which also keeps the result within an int: 500 gives 180,
    // 12.5 gives 40 and 99.6 gives 100.
    return int(std::lround(std::clamp(margin, 40.0, 180.0)));
}

std::optional<QJsonObject> mergeBranding(const std::optional<QJsonObject> &branding,
                                         const std::optional<LabSettingsModel> &settings)
{
    if (!settings)
        return branding;
    // Empty text stands here both for no header image and for an empty one; either way the
    // settings are merged in.
    const QString headerImage = sheetText(branding, {"report_header_image", "report_header_image_url"}).value_or(QString());
    if (branding && !headerImage.isEmpty())
        return branding;

    const LabSettingsModel &s = *settings;
    // An absent setting becomes a JSON null, which the loop below skips, so it never writes an
    // empty key into the branding.
    const auto text = [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); };
    // Images are listed under both spellings of their key because readers differ in which they ask
    // for: ReportBranding::fromJson looks at the "_url" one first, the header image test above at
    // the plain one.
    const QList<std::pair<const char *, QJsonValue>> table = {
        {"name", s.name},
        {"business_name", s.name},
        {"address", text(s.address)},
        {"phone", s.phone},
        {"logo_url", text(s.logo)},
        {"report_header_image", text(s.reportHeaderImage)},
        {"report_header_image_url", text(s.reportHeaderImage)},
        {"report_footer_image", text(s.reportFooterImage)},
        {"report_footer_image_url", text(s.reportFooterImage)},
        {"signature_stamp", text(s.signatureStamp)},
        {"signature_stamp_url", text(s.signatureStamp)},
        {"report_header_height", s.reportHeaderHeight},
        {"report_footer_height", s.reportFooterHeight},
        {"report_letterhead_top_margin", s.reportLetterheadTopMargin},
        {"report_letterhead_bottom_margin", s.reportLetterheadBottomMargin},
        {"footer_text", text(s.footerText)},
        {"technician_name", text(s.technicianName)},
        {"technician_signature", text(s.technicianSignature)},
    };
    // Starting from the server's object keeps the keys that the table does not mention, such as a
    // tagline.
    QJsonObject merged = branding.value_or(QJsonObject());
    for (const auto &[key, setting] : table) {
        // Each key is tested by itself: one the server sent stays even when its text is empty,
        // while one it sent as null is replaced when the setting has a value.
        if (present(merged.value(QLatin1String(key))) || !present(setting))
            continue;
        merged.insert(QLatin1String(key), setting);
    }
    return merged;
}

namespace {

// Uses fieldsOf rather than fromReport, so a report whose JSON does not make a full ReportModel
// still gives its readable fields.
std::optional<ReportDetailModel> detailOf(const std::optional<QJsonObject> &report)
{
    if (!report)
        return std::nullopt;
    return ReportDetailModel::fieldsOf(*report);
}

} // namespace

QString bookingNumberOf(const ReportDetailModel *detail, const ReportModel &listed)
{
    // A blank number in the detail counts as missing and gives way to the listed booking. Trimming
    // serves the test only; the number is returned as it was sent.
    if (detail && detail->bookingNo && !detail->bookingNo->trimmed().isEmpty())
        return *detail->bookingNo;
    return GivenText::orDashes(listed.booking ? listed.booking->bookingNo : QString());
}

QString bookingNumber(const std::optional<QJsonObject> &report, const ReportModel &listed)
{
    const std::optional<ReportDetailModel> detail = detailOf(report);
    // The pointer refers to the local record, which lives until the call has returned its text by
    // value. A null pointer stands for a detail that is not there.
    return bookingNumberOf(detail ? &*detail : nullptr, listed);
}

Letterhead letterhead(const std::optional<QJsonObject> &report, const ReportModel &listed,
                      const std::optional<QJsonObject> &branding, const QString &format)
{
    const std::optional<ReportDetailModel> detail = detailOf(report);
    // Absent branding is passed on as absent, not as an empty record, and the local detail
    // outlives the call that borrows it.
    return letterheadOf(detail ? &*detail : nullptr, listed,
                        branding ? std::optional<ReportBranding>(ReportBranding::fromJson(*branding)) : std::nullopt, format);
}

// Patient and booking fields come from the detail first and the listed report second, the
// laboratory's own from the branding. A fallback is taken when a value is absent, not when it is
// empty, unless a line tests for that too.
Letterhead letterheadOf(const ReportDetailModel *detail, const ReportModel &listed,
                        const std::optional<ReportBranding> &branding, const QString &format)
{
    Letterhead l;
    const std::optional<BookingModel> &booking = listed.booking;
    // The match is exact: any other format text is printed without the header and footer images.
    const bool complete = format == QLatin1String(withHeaderFooter);
    // Taking a pointer to member lets one check of detail serve every field; with no detail loaded
    // each field reads as absent and the listed report is used.
    const auto field = [&detail](std::optional<QString> ReportDetailModel::*member) {
        return detail ? (*detail).*member : std::nullopt;
    };
    const auto brand = [&branding](std::optional<QString> ReportBranding::*member) {
        return branding ? (*branding).*member : std::nullopt;
    };

    // An empty name in the detail does not bring back the listed one: it is a value, so value_or
    // keeps it and the next test turns it into "---".
    l.patientName = field(&ReportDetailModel::patientName).value_or(booking ? booking->patientName : QString());
    if (l.patientName.trimmed().isEmpty())
        l.patientName = kUnknown;

    // Age and gender from the detail, else from the list's booking; never a guess.
    std::optional<QString> age = field(&ReportDetailModel::patientAge);
    if (!age && booking && booking->age)
        age = QString::number(*booking->age);
    std::optional<QString> gender = field(&ReportDetailModel::patientGender);
    if (!gender && booking && booking->gender)
        gender = *booking->gender;
    // The two halves fall back separately, so an age of 52 without a gender reads "52 Yrs | ---".
    const QString ageText = age && !age->trimmed().isEmpty() ? *age + QStringLiteral(" Yrs") : kUnknown;
    const QString genderText = gender && !gender->trimmed().isEmpty() ? *gender : kUnknown;
    l.ageGender = ageText + QStringLiteral(" | ") + genderText;

    std::optional<QString> phone = field(&ReportDetailModel::patientPhone);
    if (!phone && booking)
        phone = booking->patientPhone;
    l.contact = phone && !phone->isEmpty() ? *phone : kUnknown;

    // A booking that names no doctor is a walk-in's.
    l.referredBy = GivenText::doctorOrWalkIn(field(&ReportDetailModel::doctorName).value_or(booking ? booking->doctorName : QString()));
    l.bookingNo = bookingNumberOf(detail, listed);
    l.status = field(&ReportDetailModel::status).value_or(listed.status);
    // The case is ignored, so "approved" and "Approved" both count; surrounding spaces are not
    // removed.
    l.approved = l.status.toUpper() == QLatin1String("APPROVED");
    const std::optional<QString> approver = field(&ReportDetailModel::approverName);
    // A named approver is shown whatever the status is, but signedByName follows approved: a
    // report still pending with an approver named shows the name and no signature.
    if (approver && !approver->trimmed().isEmpty()) {
        l.pathologist = *approver;
        l.signedByName = l.approved;
    } else if (l.approved) {
        // Nobody is named: the sheet says that and when it was approved, and claims no
        // signature.
        const std::optional<QString> approvedAt = field(&ReportDetailModel::approvedAt);
        // The detail's approval time comes first, then the listed one, then empty text. The day is
        // compared with kUnknown so that a missing or unreadable time gives plain "Approved" and
        // not "Approved on ---".
        const QString day = DateText::day(approvedAt.value_or(listed.approvedAt.value_or(QString())));
        l.pathologist = day == kUnknown ? QStringLiteral("Approved") : QStringLiteral("Approved on ") + day;
    } else {
        l.pathologist = QStringLiteral("Pending Verification");
    }
    // This date is taken from the listed report alone: the day its booking was created when that
    // time is valid, else the report's own date.
    l.reportingDate = listed.booking && listed.booking->createdAt.isValid() ? DateText::day(listed.booking->createdAt)
                                                                            : DateText::day(listed.reportDate);

    if (auto name = field(&ReportDetailModel::technicianName))
        l.technician = *name;
    else if (listed.technicianName)
        l.technician = *listed.technicianName;
    else
        // A technician nobody named is not known: the caption under the line says the role,
        // the name is never the role's title.
        l.technician = brand(&ReportBranding::technicianName).value_or(GivenText::kNotGiven);

    // Here the branding comes before the listed report, the reverse of the technician's name.
    // Empty text is removed only after the choice, so an empty signature in the branding ends the
    // search and the sheet has none.
    std::optional<QString> signature = brand(&ReportBranding::technicianSignature);
    if (!signature)
        signature = listed.technicianSignature;
    l.technicianSignature = nonEmpty(signature);

    // This has to run before the footer text and the signature row are settled, as both look at
    // l.footerImage. In the format without header and footer the image stays unset, so the footer
    // text is printed even when the branding has a footer image.
    if (complete) {
        l.headerImage = nonEmpty(brand(&ReportBranding::headerImage));
        l.footerImage = nonEmpty(brand(&ReportBranding::footerImage));
    }
    l.stamp = nonEmpty(brand(&ReportBranding::stamp));
    l.logo = nonEmpty(brand(&ReportBranding::logo));
    l.labName = brand(&ReportBranding::labName).value_or(QString()).toUpper();
    l.tagline = brand(&ReportBranding::tagline).value_or(QString());
    l.address = brand(&ReportBranding::address).value_or(QString());
    const QString labPhone = brand(&ReportBranding::phone).value_or(QString());
    if (!labPhone.isEmpty())
        l.phoneLine = QStringLiteral("Helpdesk: ") + labPhone;
    if (!l.footerImage)
        l.footerText = brand(&ReportBranding::footerText).value_or(QString());
    // The row is left out only when a footer image is printed and there is neither a stamp nor a
    // technician's signature to place in it; any one of these differing keeps it.
    l.signatureRowShown = !(l.footerImage && !l.stamp && !l.technicianSignature);
    // Without branding an empty object is measured, which gives the default of 100 from the same
    // function.
    l.placeholderHeight = branding ? branding->placeholderHeight : letterheadPlaceholderHeight(QJsonObject());
    return l;
}

// Reads both shapes of row: a result that holds its test under "test", and a booked test that
// carries the same fields itself. In the second case test and row are the same object, so the
// fallbacks between them change nothing.
ReportResultItem resultItem(const QJsonObject &item)
{
    const QJsonValue nested = item.value(QLatin1String("test"));
    const std::optional<QJsonObject> test = nested.isObject() ? nested.toObject() : item;
    const std::optional<QJsonObject> row = item;
    ReportResultItem out;
    ResultRow &r = out.row;
    r.name = sheetText(test, {"name"}).value_or(QString());
    const QJsonValue bold = test->value(QLatin1String("is_title_bold"));
    // Accepts true or the number 1; the text "1" is not bold.
    r.nameBold = bold == QJsonValue(true) || (bold.isDouble() && bold.toDouble() == 1);
    // Only an absent or unreadable value reads "Pending", which is what a booked test without a
    // result shows. An empty result stays empty.
    r.result = sheetText(row, {"result_value"}).value_or(QStringLiteral("Pending"));
    r.flag = sheetText(row, {"flag"}).value_or(QStringLiteral("normal")).toLower();
    // The row's own unit wins, then the test's, then a dash: a result without a unit whose test
    // says "mg/dL" shows "mg/dL". The range below follows the same order.
    r.unit = sheetText(row, {"unit"}).value_or(sheetText(test, {"unit"}).value_or(QStringLiteral("-")));
    r.normalRange = sheetText(row, {"normal_range"}).value_or(sheetText(test, {"normal_range"}).value_or(QStringLiteral("-")));
    // The flat name comes first and the nested package only when that is absent. Blank text counts
    // as found here, and groupItems then treats it as no profile.
    out.profile = sheetText(test, {"package_name"});
    if (!out.profile)
        out.profile = textOf(at(test, {"test_package", "name"}));
    out.department = textOf(at(test, {"department", "name"}));
    return out;
}

ResultRow resultRow(const QJsonObject &item) { return resultItem(item).row; }

QList<ResultGroup> groupResults(const QJsonArray &results, const QJsonArray &tests)
{
    const auto read = [](const QJsonArray &array) {
        QList<ReportResultItem> items;
        items.reserve(array.size());
        for (const QJsonValue &value : array) {
            // Entries that are not objects are dropped before the lists are compared, so results
            // holding nothing readable count as empty and the booked tests are used.
            if (value.isObject())
                items.append(resultItem(value.toObject()));
        }
        return items;
    };
    return groupItems(read(results), read(tests));
}

QList<ResultGroup> groupItems(const QList<ReportResultItem> &results, const QList<ReportResultItem> &tests)
{
    // One list or the other, never a mix: a single result row is enough to leave all the booked
    // tests out.
    const QList<ReportResultItem> &source = results.isEmpty() ? tests : results;
    QList<ResultGroup> groups;
    // Each group's place by its key: a report of thousands of groups is read in one pass.
    QHash<QString, qsizetype> placeOf;
    for (const ReportResultItem &item : source) {
        const std::optional<QString> &profile = item.profile;
        const std::optional<QString> &department = item.department;
        ResultGroup group;
        // The "__individual__" mark is matched exactly and sends the item on to its department.
        if (profile && !profile->trimmed().isEmpty() && *profile != QLatin1String("__individual__")) {
            const QString name = profile->trimmed();
            // The key is trimmed and in lower case, so "Lipid Profile" and "lipid profile " share
            // "profile_lipid profile"; the heading shown is built from the same name in upper
            // case. The prefix keeps a profile apart from a department of the same name.
            group.key = QStringLiteral("profile_") + name.toLower();
            group.heading = QStringLiteral("TEST PROFILE: ") + name.toUpper();
            group.type = ResultGroup::Type::profile;
        } else if (department && !department->trimmed().isEmpty()) {
            const QString name = department->trimmed();
            group.key = QStringLiteral("master_") + name.toLower();
            group.heading = QStringLiteral("DEPARTMENT OF ") + name.toUpper() + QStringLiteral(" (TEST MASTER)");
            group.type = ResultGroup::Type::master;
        } else {
            group.key = QStringLiteral("general_pathology");
            group.heading = QStringLiteral("GENERAL PATHOLOGY");
            group.type = ResultGroup::Type::general;
        }
        auto place = placeOf.constFind(group.key);
        if (place == placeOf.cend()) {
            // The size is read before the append, so it is the new group's index, and the key is
            // copied into the hash before the group is moved from. Swapping the two steps would
            // store a place one too high under an emptied key. An index is kept rather than a
            // pointer because appending can move the groups in memory.
            place = placeOf.insert(group.key, groups.size());
            groups.append(std::move(group));
        }
        groups[place.value()].rows.append(item.row);
    }
    return groups;
}

Billing billing(const std::optional<QJsonObject> &report)
{
    Billing b;
    const std::optional<QJsonObject> booking = objectAt(report, "booking");
    std::optional<QJsonObject> invoice = objectAt(booking, "invoice");
    // The booking's invoice wins; one placed directly on the report is used only when the booking
    // has none.
    if (!invoice)
        invoice = objectAt(report, "invoice");
    if (!report)
        return b;

    // Keeps a due that is missing apart from one that is present but unreadable, since amount
    // gives the same unknown Money for both.
    bool dueStated = false;
    if (invoice) {
        b.total = amount(invoice, "total_amount");
        // Only the total falls back to the booking here; paid and due are taken from the invoice
        // alone.
        if (!b.total.known())
            b.total = amount(booking, "total_amount");
        b.paid = amount(invoice, "paid_amount");
        b.due = amount(invoice, "due_amount");
        dueStated = valueOf(invoice, "due_amount").has_value();
    } else {
        b.total = amount(booking, "total_amount");
        b.paid = amount(booking, "paid_amount");
    }
    // A due the server did not state is what is left of the bill, when the bill and what
    // was paid are known; one it stated and that cannot be read stays not known.
    if (!dueStated) {
        const Money left = b.total - b.paid;
        // Paying too much leaves nothing due: 500 billed with 200 paid leaves 300, while 600 paid
        // would give -100 and is held at 0.
        b.due = left.isNegative() ? Money::ofPaise(0) : left;
    }
    // This return comes before the status is read, so an invoice marked paid does not turn an
    // unknown due into a full payment.
    if (!b.due.known())
        return b;

    // A due of a paisa or less is settled.
    const bool settled = !Money::ofPaise(1).below(b.due);
    // The status and the amounts are weighed together. A paid status or a settled due gives full
    // paid; after that a partial status or any money received gives partial. So a status that is
    // neither, with 200 paid and 300 due, still shows partial. Without an invoice there is no
    // status and the amounts decide below.
    if (auto given = textOf(valueOf(invoice, "status"))) {
        const PaymentStatus status = PaymentStatusText::read(*given);
        if (status == PaymentStatus::paid || settled)
            b.pill = Billing::Pill::fullPaid;
        else if (status == PaymentStatus::partial || b.paid.isPositive())
            b.pill = Billing::Pill::partial;
        else
            b.pill = Billing::Pill::unpaid;
        return b;
    }
    // Without a status, what was paid says whether the bill is part paid: not known, neither.
    if (settled)
        b.pill = Billing::Pill::fullPaid;
    else if (b.paid.isPositive())
        b.pill = Billing::Pill::partial;
    else if (b.paid.isZero())
        b.pill = Billing::Pill::unpaid;
    return b;
}

QString pillText(Billing::Pill pill)
{
    // There is no default case, so a compiler that checks switches over enums can point out a Pill
    // value added later. The unknown one leaves the switch for the text at the end.
    switch (pill) {
    case Billing::Pill::fullPaid:
        return QStringLiteral("FULL PAID");
    case Billing::Pill::partial:
        return QStringLiteral("PARTIAL");
    case Billing::Pill::unpaid:
        return QStringLiteral("UNPAID");
    case Billing::Pill::unknown:
        break;
    }
    return QStringLiteral("NOT KNOWN");
}

} // namespace ReportSheet

// ---- The detail record, read with the readers above ------------------------------

namespace {

std::optional<QString> textAt(const std::optional<QJsonObject> &root, std::initializer_list<const char *> path)
{
    return ReportSheet::textOf(ReportSheet::at(root, path));
}

// The text of the first key that has a value; an empty text is a value and ends the search.
std::optional<QString> firstText(const QJsonObject &json, std::initializer_list<const char *> keys)
{
    // Follows the rule of sheetText but takes a plain object, so the order of the keys in each
    // call below is their order of preference.
    for (const char *key : keys) {
        const QJsonValue value = json.value(QLatin1String(key));
        if (!value.isUndefined() && !value.isNull())
            return ReportSheet::textOf(value);
    }
    return std::nullopt;
}

QList<ReportResultItem> itemsOf(const std::optional<QJsonValue> &list)
{
    QList<ReportResultItem> items;
    // A missing list and one that is not an array both give no items, and for the results that is
    // what makes groupItems turn to the booked tests.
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

// Where a value has two keys the first named wins, "business_name" before "name" and the "_url"
// form before the plain one. A key that is missing leaves its field absent, so letterheadOf can
// choose the fallback.
ReportBranding ReportBranding::fromJson(const QJsonObject &json)
{
    ReportBranding b;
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
    // The result is absent only when there is neither server branding nor settings; settings alone
    // are enough to make a full record.
    const std::optional<QJsonObject> json = ReportSheet::mergeBranding(server, settings);
    if (!json)
        return std::nullopt;
    return fromJson(*json);
}

std::optional<ReportDetailModel> ReportDetailModel::fromReport(const QJsonObject &json)
{
    // Stricter than fieldsOf: when the list's model cannot be read from the same JSON there is no
    // detail at all. The report is set after fieldsOf, which returns a fresh record without one.
    std::optional<ReportModel> report = ReportModel::fromJson(json);
    if (!report)
        return std::nullopt;
    ReportDetailModel d = fieldsOf(json);
    d.report = std::move(*report);
    return d;
}

// Cannot fail: a path that breaks off leaves its field absent and the rest are still read. The
// report, the branding and the stored copy mark are left for the callers to set.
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
    // The billing is worked out here once, from the same JSON, so the page needs no access to the
    // invoice.
    d.billing = ReportSheet::billing(r);
    d.results = itemsOf(ReportSheet::at(r, {"results"}));
    d.tests = itemsOf(ReportSheet::at(r, {"booking", "tests"}));
    return d;
}

std::optional<ReportDetailModel> ReportDetailModel::fromAnswer(const QJsonObject &body,
                                                               const std::optional<LabSettingsModel> &settings)
{
    // The record may come under either key. The first one that holds an object decides: if that
    // object cannot be read as a report the answer is absent, and "data" is not tried after a bad
    // "report".
    for (const char *key : {"report", "data"}) {
        const QJsonValue value = body.value(QLatin1String(key));
        if (!value.isObject())
            continue;
        const QJsonObject json = value.toObject();
        std::optional<ReportDetailModel> detail = fromReport(json);
        if (!detail)
            return std::nullopt;
        std::optional<QJsonObject> branding;
        // Branding beside the report is preferred to the one nested in its booking. If neither is
        // an object, branding stays absent and the settings alone fill it.
        const QJsonValue pathology = body.value(QLatin1String("pathology"));
        if (pathology.isObject())
            branding = pathology.toObject();
        else if (auto nested = ReportSheet::at(json, {"booking", "pathology"}); nested && nested->isObject())
            branding = nested->toObject();
        detail->branding = ReportBranding::merged(branding, settings);
        // Only a JSON true marks a stored copy; a missing key, the number 1 or the text "true"
        // does not.
        detail->storedCopy = body.value(QLatin1String("is_offline_cached")) == QJsonValue(true);
        return detail;
    }
    return std::nullopt;
}
