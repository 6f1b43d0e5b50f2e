/*
 * Turns report records into the words, coloured pills, groups, file names and ids that a reports
 * list needs. The functions keep no state and change nothing they are given, and those that read
 * the booking have an answer for a report without one. Report statuses are compared in lower case,
 * except in entryActionText. The payment pills first require a readable due, then try paid, part
 * paid and unpaid in turn, so the order of their checks decides which word wins.
 */
#include "models/ReportListRules.h"

#include "models/DateText.h"
#include "models/FieldRead.h"
#include "models/GivenText.h"
#include "models/Overpayment.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>
#include <cmath>

namespace ReportListRules {

namespace {

const QString unknownAmount = QStringLiteral("---");

// Whole rupees, halves away from zero, no thousands separators; "---" when not known.
QString rupees(const Money &amount)
{
    return amount.known() ? QString::number(qint64(std::round(amount.rupees()))) : unknownAmount;
}

// Nothing owed beyond a paisa of rounding.
bool nothingOwed(const Money &due) { return !Money::ofPaise(1).below(due); }

QString lower(const QString &s) { return s.toLower(); }

} // namespace

// Trimmed, so a number made only of spaces counts as not known in the label and the file names
// alike.
QString bookingNumber(const ReportModel &report) { return report.booking ? report.booking->bookingNo.trimmed() : QString(); }

QString bookingLabel(const ReportModel &report) { return GivenText::orDashes(bookingNumber(report)); }

QString patientName(const ReportModel &report)
{
    // A name nobody gave is not known, never "Patient".
    return GivenText::orDashes(report.booking ? report.booking->patientName : QString());
}

QString patientPhone(const ReportModel &report) { return report.booking ? report.booking->patientPhone : QString(); }

QString bookingDate(const ReportModel &report)
{
    return report.booking ? DateText::day(report.booking->createdAt) : QStringLiteral("---");
}

// Each separator belongs to the part before it and goes when that part is missing: without an age
// the text is "Female | 98765", without a gender "32 Yrs / 98765". A report with no booking gives
// an empty text.
QString patientDetail(const ReportModel &report)
{
    if (!report.booking)
        return {};
    const BookingModel &b = *report.booking;
    QString text;
    if (b.age)
        text += QString::number(*b.age) + QStringLiteral(" Yrs / ");
    if (b.gender && !b.gender->isEmpty())
        text += *b.gender + QStringLiteral(" | ");
    return text + b.patientPhone;
}

QString approvalDate(const ReportModel &report)
{
    // The status is not looked at: a pending report with no approval time reads "Verified" too, so
    // ask isApproved before showing this.
    const std::optional<QDateTime> when = report.approvedAt ? FieldRead::parseIsoTime(*report.approvedAt) : std::nullopt;
    return when ? DateText::day(*when) : QStringLiteral("Verified");
}

bool isApproved(const ReportModel &report) { return lower(report.status) == QLatin1String("approved"); }

QString entryActionText(const ReportModel &report)
{
    return report.status == QLatin1String("pending") ? QStringLiteral("Enter Results") : QStringLiteral("Edit Report");
}

QString cardEntryActionText(const ReportModel &report)
{
    // Turns on approval, unlike entryActionText: an in_process report reads "Enter Values" here
    // and "Edit Report" there.
    return isApproved(report) ? QStringLiteral("Edit Values") : QStringLiteral("Enter Values");
}

bool hasTests(const ReportModel &report) { return report.booking && !report.booking->tests.isEmpty(); }

QString testsActionText(const ReportModel &report)
{
    return QStringLiteral("View Tests (%1)").arg(report.booking ? report.booking->tests.size() : 0);
}

bool awaitsApproval(const ReportModel &report) { return !isApproved(report); }

Pill statusPill(const ReportModel &report)
{
    // A status other than the two tested, an empty one included, reads as Pending.
    const QString s = lower(report.status);
    if (s == QLatin1String("approved"))
        return {QStringLiteral("Approved"), QStringLiteral("check_circle"), Tone::success};
    if (s == QLatin1String("in_process"))
        return {QStringLiteral("In Process"), QStringLiteral("hourglass_empty"), Tone::info};
    return {QStringLiteral("Pending"), QStringLiteral("schedule"), Tone::warning};
}

Pill paymentPill(const ReportModel &report)
{
    const std::optional<BookingModel> &b = report.booking;
    const PaymentStatus status = b ? b->paymentStatus : PaymentStatus::unknown;
    // Without a readable due the bill is not known, whatever the booking is marked: a
    // status never settles amounts that cannot be read. A total that cannot be read shows
    // as a dash.
    if (!b || !b->dueAmount.known())
        return {QStringLiteral("Payment not known"), {}, Tone::neutral};
    // Each figure is one the desk can act on: what the booking billed after its discount
    // when paid, else what is still owed (the total before the discount is neither).
    // A due below 0 is a credit: paid beyond the bill, whatever else could be read.
    const bool settled = nothingOwed(b->dueAmount) && (b->totalAmount.isPositive() || b->dueAmount.isNegative());
    // The booking's mark is enough by itself: one marked paid reads Paid even with a due of 200.
    // Without the mark, a due of at most one paisa settles the bill only beside a positive total
    // or when it is negative, so an unmarked bill of 0 with nothing due or paid goes on to Unpaid.
    if (status == PaymentStatus::paid || settled)
        return {QStringLiteral("Paid (\u20B9") + rupees(b->netAmount) + QLatin1Char(')'), {}, Tone::success};
    // Money already paid is enough without the partial mark: a total of 500 with 200 paid and 300
    // due shows "Due ₹300".
    if (status == PaymentStatus::partial || (b->paidAmount.isPositive() && !nothingOwed(b->dueAmount)))
        return {QStringLiteral("Due \u20B9") + rupees(b->dueAmount), {}, Tone::warning};
    return {QStringLiteral("Unpaid \u20B9") + rupees(Overpayment::owed(b->dueAmount)), {}, Tone::danger};
}

Pill cardStatusPill(const ReportModel &report)
{
    const QString s = lower(report.status);
    if (s == QLatin1String("approved"))
        return {QStringLiteral("APPROVED"), QStringLiteral("check_circle"), Tone::success};
    if (s == QLatin1String("in_process"))
        return {QStringLiteral("IN PROCESS"), QStringLiteral("science"), Tone::info};
    return {QStringLiteral("PENDING"), QStringLiteral("hourglass_empty"), Tone::warning};
}

Pill cardPaymentPill(const ReportModel &report)
{
    const std::optional<BookingModel> &b = report.booking;
    const PaymentStatus status = b ? b->paymentStatus : PaymentStatus::unknown;
    // A due that could not be read is no due of 0: the card never calls it paid, whatever
    // the booking is marked.
    if (!b || !b->dueAmount.known())
        return {QStringLiteral("NOT KNOWN"), {}, Tone::neutral};
    // Looser than paymentPill: a due of 0 is enough here whatever the total, so a bill of 0 reads
    // PAID.
    if (status == PaymentStatus::paid || nothingOwed(b->dueAmount))
        return {QStringLiteral("PAID"), {}, Tone::success};
    if (status == PaymentStatus::partial || (b->paidAmount.isPositive() && !nothingOwed(b->dueAmount)))
        return {QStringLiteral("DUE \u20B9") + rupees(b->dueAmount), {}, Tone::warning};
    return {QStringLiteral("UNPAID"), {}, Tone::danger};
}

bool passes(const ReportModel &report, const QString &search, const QString &status)
{
    // Only the exact word "all" lifts this filter; another text, even an empty one, must equal the
    // report's status apart from letter case.
    if (status != QLatin1String("all") && lower(report.status) != lower(status))
        return false;
    if (search.isEmpty())
        return true;
    // Missing booking fields are searched as empty texts, so a report without a booking is found
    // only by an empty search. Spaces typed around the search are kept and must match.
    const QString query = lower(search);
    const QString bookingNo = report.booking ? report.booking->bookingNo : QString();
    const QString name = report.booking ? report.booking->patientName : QString();
    return lower(bookingNo).contains(query) || lower(name).contains(query) || patientPhone(report).contains(query);
}

QList<ReportModel> filtered(const QList<ReportModel> &reports, const QString &search, const QString &status)
{
    QList<ReportModel> out;
    for (const ReportModel &r : reports)
        if (passes(r, search, status))
            out << r;
    return out;
}

QString countText(qsizetype count)
{
    return QString::number(count) + (count == 1 ? QStringLiteral(" Report") : QStringLiteral(" Reports"));
}

OutcomeWords approveWords()
{
    return OutcomeWords::withMaybe(QStringLiteral("Report approved & released successfully!"),
                                   QStringLiteral("Failed to approve report"), QStringLiteral("the report may have been approved"));
}

OutcomeWords deleteWords()
{
    return OutcomeWords::withMaybe(QStringLiteral("Report deleted successfully."), QStringLiteral("Failed to delete report"),
                                   QStringLiteral("the report may have been deleted"));
}

// Tests are gathered by equal label, in the order the labels first appear. Profile "Fever" on CBC
// and Widal, category "Liver" on LFT and "General" on Sugar give Fever with two tests, Liver with
// one, then Sugar by itself. Only the label's text is compared, so a profile and a category of the
// same name share a group.
QList<TestGroup> testGroups(const QList<TestModel> &tests)
{
    QList<TestGroup> groups;
    QList<TestGroup> singles;
    for (const TestModel &test : tests) {
        QString key = test.testPackageName ? test.testPackageName->trimmed() : QString();
        if (key.isEmpty()) {
            const QString category = test.category ? test.category->trimmed() : QString();
            if (!category.isEmpty() && category != QLatin1String("General"))
                key = category;
        }
        if (key.isEmpty()) {
            // Here single means a test with no group name, not a group of one: a profile with one
            // booked test keeps single false and its own name as the label.
            singles << TestGroup{test.name, {test}, true};
            continue;
        }
        auto it = std::find_if(groups.begin(), groups.end(), [&key](const TestGroup &g) { return g.label == key; });
        if (it == groups.end())
            groups << TestGroup{key, {test}, false};
        else
            it->tests << test;
    }
    return groups + singles;
}

bool testMatches(const TestModel &test, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString query = lower(search);
    return lower(test.name).contains(query) || (!test.shortName.isEmpty() && lower(test.shortName).contains(query))
        || (test.category && lower(*test.category).contains(query));
}

QString includedTestPrice(const TestModel &test)
{
    return test.price.isZero() ? kIncludedTest : test.price.wholeText(Money::Grouping::none);
}

InvoiceTarget invoiceTarget(const ReportModel &report)
{
    if (!report.booking)
        return {report.id, true};
    // The ids are plain numbers that look alike, so the flag has to travel with the id: invoice 12
    // and booking 12 differ only by it.
    if (report.booking->invoiceId)
        return {*report.booking->invoiceId, false};
    return {report.booking->id, true};
}

QString reportFileName(const ReportModel &report, const QString &format)
{
    // Takes bookingNumber and not bookingLabel, whose "---" would otherwise be passed on as part
    // of the file name.
    return GivenText::fileName({QStringLiteral("Report"), bookingNumber(report), format}, QStringLiteral("pdf"));
}

QString invoiceFileName(const ReportModel &report, const QString &format)
{
    return GivenText::fileName({QStringLiteral("Invoice"), bookingNumber(report), format}, QStringLiteral("pdf"));
}

} // namespace ReportListRules
