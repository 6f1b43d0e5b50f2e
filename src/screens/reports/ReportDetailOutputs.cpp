/*
 * Turns a report and what is known of its detail into documents, wordings and prompts, and hands
 * them to DocumentOutput, the print choice or the e-mail call. Subject is the shared input: it
 * settles which number, id and patient name an output uses, and document and wording build on it
 * for printing, saving and WhatsApp. The coroutines take their arguments by value, so these live
 * in the coroutine's frame while it waits, whatever happens to the caller's own.
 */
#include "screens/reports/ReportDetailOutputs.h"

#include "models/GivenText.h"
#include "models/ReportSheet.h"
#include "providers/ReportProvider.h"
#include "widgets/StandardPrintModal.h"

#include <QCoreApplication>
#include <QWidget>

namespace ReportDetailOutputs {

namespace {

// Looks the text up under the screen's class name, the context that tr() uses in a class of that
// name, so these texts share the screen's translations.
QString detailTr(const char *text)
{
    return QCoreApplication::translate("ReportDetailScreen", text);
}

// "C:\docs\Report.pdf" gives "Report.pdf". Without a backslash lastIndexOf gives -1, so mid starts
// at 0 and the whole text is kept.
QString afterLastBackslash(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

// A task that has finished already, for a callback that must return a task but has no work.
QCoro::Task<void> nothingLeftToDo()
{
    co_return;
}

} // namespace

// Without a detail the four optional fields stay unset, which is what makes the getters below fall
// back to the listed record.
Subject Subject::of(const ReportModel &listed, const ReportDetailModel *detail)
{
    Subject subject;
    subject.listed = listed;
    if (detail) {
        subject.bookingNo = detail->bookingNo;
        subject.patientName = detail->patientName;
        subject.patientPhone = detail->patientPhone;
        subject.patientEmail = detail->patientEmail;
    }
    return subject;
}

// A number of blanks counts as missing: "  " falls through to the list's number, while " B-102 "
// gives "B-102".
QString Subject::reportNumber() const
{
    if (bookingNo && !bookingNo->trimmed().isEmpty())
        return bookingNo->trimmed();
    return invoiceNumber();
}

QString Subject::invoiceNumber() const
{
    return listed.booking ? listed.booking->bookingNo.trimmed() : QString();
}

// With invoice id 40, booking id 12 and report id 7 the answer is 40; without the invoice id it is
// 12, and without a booking it is 7.
qint64 Subject::invoiceId() const
{
    if (listed.booking && listed.booking->invoiceId)
        return *listed.booking->invoiceId;
    if (listed.booking)
        return listed.booking->id;
    return listed.id;
}

// Tests the same condition as the first case of invoiceId, so the two must be changed together:
// the id and this flag travel in one document.
bool Subject::invoiceIdIsReport() const
{
    return !(listed.booking && listed.booking->invoiceId);
}

// A name the detail gives is taken as it is, even an empty one; only a missing one falls back to
// the list.
QString Subject::patient() const
{
    if (patientName)
        return *patientName;
    return listed.booking ? listed.booking->patientName : QString();
}

// The number, paper and format all go into the file name, so the same report in another paper or
// format asks for another name.
DocumentOutput::Document document(const Subject &subject, Kind kind, const QString &format, const QString &paper)
{
    DocumentOutput::Document document;
    document.kind = kind;
    document.format = format;
    document.paper = paper;
    if (kind == Kind::invoice) {
        document.id = subject.invoiceId();
        document.isReportId = subject.invoiceIdIsReport();
        document.fileName = GivenText::fileName({QStringLiteral("Invoice"), subject.invoiceNumber(), paper, format}, QStringLiteral("pdf"));
    } else {
        document.id = subject.listed.id;
        document.fileName = GivenText::fileName({QStringLiteral("Report"), subject.reportNumber(), paper, format}, QStringLiteral("pdf"));
    }
    return document;
}

// The paper is shown in capitals, so "a4" reads "A4" in both messages. `busySaving` may be empty,
// as it is for printing.
DocumentOutput::Wording wording(Kind kind, const QString &paper, std::function<void(bool)> busySaving)
{
    const bool invoice = kind == Kind::invoice;
    DocumentOutput::Wording wording;
    wording.saving = (invoice ? detailTr("Downloading Invoice PDF Receipt (%1)...") : detailTr("Downloading Diagnostic PDF Report (%1)..."))
                         .arg(paper.toUpper());
    wording.printing = (invoice ? detailTr("Opening printer / spooling Invoice Receipt (%1)...")
                                : detailTr("Opening printer / spooling Report PDF (%1)..."))
                           .arg(paper.toUpper());
    wording.savedText = [](const QString &path) { return detailTr("Saved: ") + afterLastBackslash(path); };
    wording.busySaving = std::move(busySaving);
    return wording;
}

// Wraps both actions with a watch on `context` before handing them to the modal.
void chooseFormat(QWidget *context, Kind kind, const Subject &subject, Action onPrint, Action onSave)
{
    const QString patient = subject.patient();
    const bool invoice = kind == Kind::invoice;
    QPointer<QWidget> guard(context);
    // The page may be gone by the time a choice is made: then nothing is done.
    auto guarded = [guard](Action action) {
        // Both branches must give a task, hence the finished one when the page is gone. The action
        // is moved into the closure, because the choice is made after this function's own
        // variables are gone.
        return [guard, action = std::move(action)](QString paper, QString format) {
            return guard ? action(std::move(paper), std::move(format)) : nothingLeftToDo();
        };
    };
    auto shown = StandardPrintModal::show(
        context, GivenText::orDashes(invoice ? subject.invoiceNumber() : subject.reportNumber()),
        invoice ? QStringLiteral("receipt_long") : QStringLiteral("assignment_turned_in"), guarded(std::move(onPrint)),
        guarded(std::move(onSave)), patient.isEmpty() ? std::nullopt : std::optional<QString>(detailTr("Patient: ") + patient),
        invoice ? detailTr("Invoice Receipt Print") : detailTr("Diagnostic Report Print"));
}

// Takes the format before the paper, the reverse of Action. Both are strings, so a swap would
// still compile.
QCoro::Task<void> print(QPointer<QWidget> context, Kind kind, Subject subject, QString format, QString paper)
{
    QCoro::Task<void> printing = DocumentOutput::print(context, document(subject, kind, format, paper), wording(kind, paper));
    co_await std::move(printing);
}

// The result of the save is not passed on; a caller learns of its progress through `busySaving`.
QCoro::Task<void> save(QPointer<QWidget> context, Kind kind, Subject subject, QString format, QString paper,
                       std::function<void(bool)> busySaving)
{
    QCoro::Task<std::optional<QString>> saving =
        DocumentOutput::save(context, document(subject, kind, format, paper), wording(kind, paper, std::move(busySaving)));
    co_await std::move(saving);
}

void sendEmail(QWidget *context, const Subject &subject)
{
    DocumentOutput::EmailWording words;
    words.title = detailTr("Send Report via Email");
    words.intro = detailTr("Emails official pathology test results with secure PDF attachment to recipient.");
    words.fieldLabel = detailTr("Recipient Email Address");
    words.button = detailTr("Send Email");
    words.sent = detailTr("Email report sent successfully!");
    words.failed = detailTr("Could not deliver email. Please verify laboratory SMTP settings and patient email address.");
    // The send function holds a copy of the id, not of `subject`, which is a reference and may be
    // gone when the user presses the button.
    const std::optional<RecordId> reportId = RecordId::of(subject.listed.id);
    DocumentOutput::sendByEmail(context, words, subject.patientEmail.value_or(QString()),
                                [reportId](QString address) { return ReportProvider::emailReport(reportId, address); });
}

QCoro::Task<void> sendWhatsApp(QPointer<QWidget> context, Subject subject, QString format)
{
    // Refers to this coroutine's own copy of the subject, so it stays valid across the wait below.
    const ReportModel &listed = subject.listed;
    const QString patient = subject.patient();
    const QString phone = subject.patientPhone.value_or(listed.booking ? listed.booking->patientPhone : QString());
    // The prompt says which of the two documents goes out.
    const QString what = format == QLatin1String(ReportSheet::withHeaderFooter) ? detailTr("(with Header & Footer)")
                                                                                 : detailTr("(for pre-printed letterhead)");
    // Both values go into one arg call, which fills the places in a single pass: a patient name
    // that happens to contain "%2" is left alone.
    const QString prompt = detailTr("Dispatches the verified digital pathology report for %1 %2 directly to WhatsApp in the "
                                    "background:")
                               .arg(GivenText::orDashes(patient), what);
    // The paper is fixed to A4 here, as the user chooses none for a message; the format is the
    // caller's.
    DocumentOutput::Document sent = document(subject, Kind::report, format, QStringLiteral("a4"));
    sent.number = listed.booking ? std::optional<QString>(listed.booking->bookingNo) : std::nullopt;
    sent.patientName = patient;
    const DocumentOutput::MessageWording words{detailTr("Send Report via WhatsApp"), prompt, detailTr("Send Report Now")};
    QCoro::Task<void> sending = DocumentOutput::sendByMessage(context, std::move(sent), words, phone);
    co_await std::move(sending);
}

} // namespace ReportDetailOutputs
