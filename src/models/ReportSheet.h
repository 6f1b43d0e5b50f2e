#pragma once
#include "models/LabSettingsModel.h"
#include "models/ReportDetailModel.h"
#include "models/ReportModel.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the report detail page shows, worked out from the detail record (ReportDetailModel,
// with its branding) and the list's record of the report. Plain functions of their inputs,
// so that the page only places the values. The readers over JSON are the ones the record
// is read with.
namespace ReportSheet {

inline constexpr auto withHeaderFooter = "with_header_footer";
inline constexpr auto withoutHeaderFooter = "without_header_footer";

// The value at a path of keys ("booking", "patient", "name"); absent when a step is
// missing, null or not an object.
std::optional<QJsonValue> at(const std::optional<QJsonObject> &root, std::initializer_list<const char *> path);
// The value as text: a string as it is, a number in its shortest form; absent otherwise.
std::optional<QString> textOf(const std::optional<QJsonValue> &value);

// The blank space left for pre-printed letterhead paper: the branding's
// "report_letterhead_top_margin" (a number or numeric text, else 100) held within 40..180.
int letterheadPlaceholderHeight(const QJsonObject &branding);

// The server's branding, with the keys it lacks filled from the laboratory's settings.
// Nothing is filled when the server's branding already names a header image; without
// settings the branding stays as it is.
std::optional<QJsonObject> mergeBranding(const std::optional<QJsonObject> &branding,
                                         const std::optional<LabSettingsModel> &settings);

// The letterhead and demographics as printed. "---" stands wherever the record does not
// say: nothing about a patient or the laboratory is made up.
struct Letterhead {
    QString patientName;
    QString ageGender;        // "52 Yrs | Male"
    QString contact;
    QString referredBy;
    QString bookingNo;
    QString status;
    bool approved = false;
    // The approver's name; without one, "Approved on 09 Mar 2026" (or "Approved" when the
    // approval has no readable time); "Pending Verification" before approval.
    QString pathologist;
    // Approved with the approver named: only then does the sheet show the stamp or the
    // "Digitally Signed" tag.
    bool signedByName = false;
    QString reportingDate;    // "09 Mar 2026" (DateText), "---" without a readable date
    QString technician;
    std::optional<QString> technicianSignature;
    std::optional<QString> headerImage;   // only in the complete format
    std::optional<QString> footerImage;   // only in the complete format
    std::optional<QString> stamp;
    std::optional<QString> logo;
    QString labName;          // upper case; empty when the laboratory set none
    QString tagline;          // empty when the laboratory set none
    QString address;
    QString phoneLine;        // "Helpdesk: …", or empty
    QString footerText;       // shown only without a footer image
    bool signatureRowShown = true;
    int placeholderHeight = 100;
    bool operator==(const Letterhead &) const = default;
};
// `detail`: none before the detail was loaded.
Letterhead letterheadOf(const ReportDetailModel *detail, const ReportModel &listed,
                        const std::optional<ReportBranding> &branding, const QString &format);
// The same over the detail's and the branding's JSON.
Letterhead letterhead(const std::optional<QJsonObject> &report, const ReportModel &listed,
                      const std::optional<QJsonObject> &branding, const QString &format);

// One booked test or result row under its heading.
using ResultRow = ReportResultRow;
struct ResultGroup {
    enum class Type { profile, master, general };
    QString key;
    Type type = Type::general;
    QString heading;
    QList<ResultRow> rows;
};
// The result rows when there are any, else the booked tests, gathered under their profile,
// else their department, else general pathology; groups in the order their keys first
// occur, rows in list order.
QList<ResultGroup> groupItems(const QList<ReportResultItem> &results, const QList<ReportResultItem> &tests);
QList<ResultGroup> groupResults(const QJsonArray &results, const QJsonArray &tests);
ReportResultItem resultItem(const QJsonObject &item);
ResultRow resultRow(const QJsonObject &item);

// The billing card. An amount the server did not give is not shown as a figure, and a
// bill whose due is unknown is never called paid.
using Billing = ReportBilling;
Billing billing(const std::optional<QJsonObject> &report);
QString pillText(Billing::Pill pill);


// The booking number of the title and the grid: the detail's, the list's, else "---" (none
// is made up from an id).
QString bookingNumberOf(const ReportDetailModel *detail, const ReportModel &listed);
QString bookingNumber(const std::optional<QJsonObject> &report, const ReportModel &listed);

} // namespace ReportSheet
