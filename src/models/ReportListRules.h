#pragma once
#include "models/ListRoles.h"
#include "models/ReportModel.h"
#include "models/WriteOutcome.h"

#include <QList>
#include <QString>
#include <optional>

// How the reports list names, marks, filters and hands out a report. Plain functions over
// the records, so that each rule is tested on its own.
namespace ReportListRules {

struct Pill {
    QString word;
    QString icon;
    // What the pill says by its colour; the theme paints it.
    Tone tone = Tone::neutral;
    bool operator==(const Pill &) const = default;
};

// The booking's number as the server gave it; empty when not known (no booking, or none
// given): a message then leaves its number line out. Never made up from an id.
QString bookingNumber(const ReportModel &report);
// The booking's number as the desk reads it: "---" when not known.
QString bookingLabel(const ReportModel &report);
QString patientName(const ReportModel &report);
QString patientPhone(const ReportModel &report);
// "05 Mar 2026", the booking's day (DateText); "---" without a booking or a readable time.
QString bookingDate(const ReportModel &report);
// "32 Yrs / Female | 98765…" under the patient's name.
QString patientDetail(const ReportModel &report);
// "05 Mar 2026", the approval's day (DateText); "Verified" when it has no readable time.
QString approvalDate(const ReportModel &report);
bool isApproved(const ReportModel &report);
// Result entry is offered as first entry only for a report whose status is exactly "pending".
QString entryActionText(const ReportModel &report);
QString cardEntryActionText(const ReportModel &report);
// The tests of a report's booking are offered where it has any: "View Tests (3)".
bool hasTests(const ReportModel &report);
QString testsActionText(const ReportModel &report);
// Approval is offered until the report is approved.
bool awaitsApproval(const ReportModel &report);

Pill statusPill(const ReportModel &report);
Pill paymentPill(const ReportModel &report);
Pill cardStatusPill(const ReportModel &report);
Pill cardPaymentPill(const ReportModel &report);

// Passes the local search (as typed, compared in lower case, against booking number,
// patient name and phone) and the status filter ("all" passes every status).
bool passes(const ReportModel &report, const QString &search, const QString &status);
QList<ReportModel> filtered(const QList<ReportModel> &reports, const QString &search, const QString &status);
// "1 Report", "0 Reports", "2 Reports".
QString countText(qsizetype count);

// What approving and deleting a report say of their outcome.
OutcomeWords approveWords();
OutcomeWords deleteWords();

// The booked tests grouped for the pills: by profile, else by a category other than
// "General"; the rest one pill each, after the groups.
struct TestGroup {
    QString label;
    QList<TestModel> tests;
    bool single = false;
};
QList<TestGroup> testGroups(const QList<TestModel> &tests);
// The included-tests dialog's search: name, short name or category, in lower case.
bool testMatches(const TestModel &test, const QString &search);
// What the included-tests dialog says of a test's price: its own in whole rupees ("₹351"), or
// "Included" (paid through its profile) when it is 0; "---" when it is not known, which
// says nothing of how the test is paid.
inline const QString kIncludedTest = QStringLiteral("Included");
QString includedTestPrice(const TestModel &test);

// What a report's outputs ask the server for and how they name it.
struct InvoiceTarget {
    qint64 id = 0;
    // The id is a report's or booking's, for the server's report-invoice routes.
    bool isReportId = true;
    bool operator==(const InvoiceTarget &) const = default;
};
// The booking's invoice id; without one the booking's id, without a booking the report's
// id, both flagged as not an invoice id.
InvoiceTarget invoiceTarget(const ReportModel &report);

// "Report_<booking number>_<format>.pdf", the number left out when not known; the same for
// an invoice.
QString reportFileName(const ReportModel &report, const QString &format);
QString invoiceFileName(const ReportModel &report, const QString &format);

} // namespace ReportListRules
