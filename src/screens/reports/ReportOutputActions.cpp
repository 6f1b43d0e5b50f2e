/*
 * Offers a report or its invoice for print, save, e-mail and WhatsApp. Except for e-mail, which
 * goes straight to its own form, the handlers open a choice sheet, wait for the key of the pressed
 * button, and turn that key into a format and an output. The report and format then become a
 * DocumentOutput::Document, and DocumentOutput does the actual work. No state is kept between
 * calls: what a handler needs after the wait lives in its own coroutine, and the widget it was
 * called for is checked again before use.
 */
#include "screens/reports/ReportOutputActions.h"

#include "config/AppTheme.h"
#include "models/ReportListRules.h"
#include "providers/ReportProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/DocumentOutput.h"
#include "widgets/MessageBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

using namespace ReportListRules;

namespace ReportOutputActions {

namespace {

// These two strings serve both as the choice keys of the sheets and as the format put into the
// document. A change here therefore reaches the button keys, the file names and the output itself.
const QString withHF = QStringLiteral("with_header_footer");
const QString withoutHF = QStringLiteral("without_header_footer");

// Leaves kind at its default, whereas invoiceDocument sets it. The id is the report's own, so no
// isReportId mark is needed here.
DocumentOutput::Document reportDocument(const ReportModel &report, const QString &format)
{
    DocumentOutput::Document document;
    document.id = report.id;
    document.fileName = reportFileName(report, format);
    document.format = format;
    document.number = bookingNumber(report);
    document.patientName = patientName(report);
    return document;
}

// The id comes from invoiceTarget and not from the report directly, because a booking may have no
// invoice id yet. isReportId must travel with the id: without it the receiver could take a
// report's id for an invoice's.
DocumentOutput::Document invoiceDocument(const ReportModel &report, const QString &format)
{
    const InvoiceTarget target = invoiceTarget(report);
    DocumentOutput::Document document;
    document.kind = DocumentOutput::Document::Kind::invoice;
    document.id = target.id;
    document.isReportId = target.isReportId;
    document.fileName = invoiceFileName(report, format);
    document.format = format;
    document.number = bookingNumber(report);
    document.patientName = patientName(report);
    return document;
}

// The progress texts differ between invoice and report; the text for an unreachable printer is the
// same for both.
DocumentOutput::Wording wording(bool invoice)
{
    DocumentOutput::Wording w;
    w.saving = invoice ? QStringLiteral("Downloading Invoice PDF Receipt...") : QStringLiteral("Downloading Diagnostic PDF Report...");
    w.printing = invoice ? QStringLiteral("Opening printer / spooling Invoice Receipt...")
                         : QStringLiteral("Opening printer / spooling Report PDF...");
    w.openedInstead = QStringLiteral("The printer could not be reached; the PDF was opened so that it can be printed from there.");
    return w;
}

// Waits until the sheet ends and gives the key that a button passed to done(). An end without a
// value gives nullopt, which callers treat as "do nothing". An empty key would still count as a
// choice, so test the optional and not the string.
QCoro::Task<std::optional<QString>> chosenKey(ModalOverlay *sheet)
{
    const std::optional<QVariant> value = co_await ModalOverlay::outcome(sheet);
    if (!value)
        co_return std::nullopt;
    co_return value->toString();
}

} // namespace

// Builds one tile per choice, in the order given, and returns the open sheet at once without
// waiting; chosenKey does the waiting. A choice with no buttons of its own answers with
// choice.key. A choice with buttons answers with the key of the pressed button, and its own key is
// not read, which is why the print dialogs leave it empty.
ModalOverlay *openChoiceSheet(QWidget *context, const QString &heading, const QString &subheading, const QList<Choice> &choices)
{
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("outputChoiceSheet"));
    content->setAccessibleName(heading);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    auto *title = AppStyle::label(heading, AppTheme::TextRole::title, content, LabelLook(16, QFont::ExtraBold).wrapping());
    title->setObjectName(QStringLiteral("choiceSheetHeading"));
    // The print and save dialogs pass an empty subheading, so they get no caption row or the
    // spacing that would go with it.
    column->addWidget(title);
    if (!subheading.isEmpty())
        column->addWidget(AppStyle::label(subheading, AppTheme::TextRole::caption, content, LabelLook(13, QFont::Medium).wrapping()));

    // The overlay is looked up at the click, since it does not exist yet while the tiles are
    // built: it is made by BottomSheet::open at the very end. Outside an overlay a click does
    // nothing.
    auto finish = [](QWidget *button, const QString &key) {
        if (ModalOverlay *overlay = ModalOverlay::enclosing(button))
            overlay->done(key);
    };
    for (const Choice &choice : choices) {
        if (choice.buttons.isEmpty()) {
            // One entry: the whole tile is the button.
            auto *entry = new QPushButton(content);
            entry->setObjectName(QStringLiteral("choice_") + choice.key);
            // The button has no text of its own, as its words are in child labels, so a screen
            // reader needs the name and description set here.
            entry->setAccessibleName(choice.title);
            entry->setAccessibleDescription(choice.subtitle);
            entry->setCursor(Qt::PointingHandCursor);
            AppStyle::setStyleProperty(entry, "variant", QStringLiteral("outline"));
            auto *inner = new QVBoxLayout(entry);
            inner->setContentsMargins(14, 10, 14, 10);
            inner->setSpacing(2);
            auto *t = AppStyle::label(choice.title, AppTheme::TextRole::title, entry, LabelLook(14, QFont::Bold).wrapping());
            auto *s = AppStyle::label(choice.subtitle, AppTheme::TextRole::caption, entry, LabelLook(12).wrapping());
            // The labels cover most of the button. Without this they could take the mouse events
            // meant for it, and a press on the words might not count as a click.
            t->setAttribute(Qt::WA_TransparentForMouseEvents);
            s->setAttribute(Qt::WA_TransparentForMouseEvents);
            inner->addWidget(t);
            inner->addWidget(s);
            entry->setMinimumHeight(64);
            // The click comes after this function has returned, so the handler holds its own copy
            // of the key and no reference into choices.
            const QString key = choice.key;
            QObject::connect(entry, &QPushButton::clicked, entry, [entry, key, finish] { finish(entry, key); });
            column->addWidget(entry);
            continue;
        }
        auto *block = new QFrame(content);
        block->setObjectName(QStringLiteral("choiceBlock"));
        AppStyle::setStyleProperty(block, "surface", QStringLiteral("stateCard"));
        auto *inner = new QVBoxLayout(block);
        inner->setContentsMargins(14, 12, 14, 12);
        inner->setSpacing(4);
        inner->addWidget(AppStyle::label(choice.title, AppTheme::TextRole::title, block, LabelLook(14, QFont::Bold).wrapping()));
        inner->addWidget(AppStyle::label(choice.subtitle, AppTheme::TextRole::caption, block, LabelLook(12).wrapping()));
        auto *row = new QHBoxLayout();
        row->setSpacing(10);
        // The stretch comes before the buttons and takes up the spare width, which pushes them to
        // the far end of the row.
        row->addStretch(1);
        for (const auto &[key, text] : choice.buttons) {
            auto *button = new QPushButton(text, block);
            button->setObjectName(QStringLiteral("choice_") + key);
            button->setAccessibleName(text);
            button->setAccessibleDescription(choice.title);
            button->setCursor(Qt::PointingHandCursor);
            // The same "print" prefix that the dialogs test after the choice also picks the look:
            // "print:with_header_footer" is drawn as primary, "save:with_header_footer" as
            // outline.
            AppStyle::setStyleProperty(button, "variant", key.startsWith(QLatin1String("print")) ? QStringLiteral("primary")
                                                                                                 : QStringLiteral("outline"));
            const QString chosen = key;
            QObject::connect(button, &QPushButton::clicked, button, [button, chosen, finish] { finish(button, chosen); });
            row->addWidget(button);
        }
        inner->addSpacing(6);
        inner->addLayout(row);
        column->addWidget(block);
    }
    return BottomSheet::open(context, content);
}

// Not a coroutine: it hands over the wording and a sending function, then returns. The sending
// function may run later, when report may be gone, so it captures the id by value and not the
// report.
void handleEmail(QWidget *list, const ReportModel &report)
{
    DocumentOutput::EmailWording wording;
    wording.title = QStringLiteral("Send Report Email");
    wording.intro = QStringLiteral("Send digital test report PDF for ") + patientName(report) + QLatin1Char(':');
    wording.fieldLabel = QStringLiteral("Recipient Email");
    wording.button = QStringLiteral("Send Email");
    wording.sent = QStringLiteral("Email sent successfully!");
    wording.failed = QStringLiteral("Failed to deliver email. Please verify SMTP mail settings in server configuration.");
    const std::optional<RecordId> reportId = RecordId::of(report.id);
    DocumentOutput::sendByEmail(list, wording, QString(),
                                [reportId](QString address) { return ReportProvider::emailReport(reportId, address); });
}

// The report is taken by value because the coroutine goes on after the sheet closes, when a
// reference to the caller's report could be dangling. The phone number is read from this same
// copy.
QCoro::Task<void> handleWhatsApp(QWidget *list, ReportModel report)
{
    // The page can be destroyed while the sheet is open. The QPointer then turns null, so after
    // the wait self is tested and used in place of list.
    QPointer<QWidget> self(list);
    const QString patient = patientName(report);
    ModalOverlay *sheet = openChoiceSheet(
        list, QStringLiteral("Send Report via WhatsApp (") + bookingLabel(report) + QLatin1Char(')'),
        QStringLiteral("Patient: ") + patient,
        {{withHF, QStringLiteral("Complete Report (With Header & Footer)"),
          QStringLiteral("Includes Lab logo, header details, doctor sign & verified footer"), {}},
         {withoutHF, QStringLiteral("Letterhead Format (Without Header & Footer)"),
          QStringLiteral("Prints report content only for pre-printed laboratory letterhead stationery"), {}}});
    const std::optional<QString> format = co_await chosenKey(sheet);
    if (!format || !self)
        co_return;
    const QString prompt = *format == withHF
        ? QStringLiteral("Send official report (with Header & Footer) for ") + patient + QStringLiteral(" directly to:")
        : QStringLiteral("Send letterhead report (without Header & Footer) for ") + patient + QStringLiteral(" directly to:");
    const DocumentOutput::MessageWording words{QStringLiteral("Send Report via WhatsApp"), prompt, QStringLiteral("Send Report Now")};
    QCoro::Task<void> sending = DocumentOutput::sendByMessage(self, reportDocument(report, *format), words, patientPhone(report));
    co_await std::move(sending);
}

QCoro::Task<void> handleInvoiceWhatsApp(QWidget *list, ReportModel report)
{
    // Guards the widget across the wait, as in handleWhatsApp. Up to the first co_await the code
    // runs within the caller's call, so list can still be used directly for the message and the
    // sheet.
    QPointer<QWidget> self(list);
    // The invoice dispatch knows invoices by their own id only: a booking's or report's id
    // must never be taken for one, so a booking without an invoice id has nothing to send.
    const InvoiceTarget target = invoiceTarget(report);
    if (target.isReportId) {
        MessageBar::show(list, QStringLiteral("No invoice has been issued for this booking yet, so none can be sent."),
                         MessageBar::Kind::failure);
        co_return;
    }
    const QString patient = patientName(report);
    const QString label = bookingLabel(report);
    ModalOverlay *sheet = openChoiceSheet(
        list, QStringLiteral("Send Invoice via WhatsApp (") + label + QLatin1Char(')'), QStringLiteral("Patient: ") + patient,
        {{withHF, QStringLiteral("Official Invoice (With Header & Footer)"),
          QStringLiteral("Includes Lab logo, header details, doctor sign & payments summary"), {}},
         {withoutHF, QStringLiteral("Letterhead Invoice (Without Header & Footer)"),
          QStringLiteral("Leaves blank margins to feed pre-printed letterhead stationary into printer"), {}}});
    const std::optional<QString> format = co_await chosenKey(sheet);
    if (!format || !self)
        co_return;
    const QString prompt = *format == withHF
        ? QStringLiteral("Send official invoice (with Header & Footer) for ") + patient + QStringLiteral(" directly to:")
        : QStringLiteral("Send letterhead invoice (without Header & Footer) for ") + patient + QStringLiteral(" directly to:");
    const DocumentOutput::MessageWording words{QStringLiteral("Send Invoice via WhatsApp"), prompt, QStringLiteral("Send Invoice Now")};
    QCoro::Task<void> sending = DocumentOutput::sendByMessage(self, invoiceDocument(report, *format), words, patientPhone(report));
    co_await std::move(sending);
}

// One sheet settles two questions, the output and the format, so each key has the form
// "output:format". Both parts are taken from it after the wait.
QCoro::Task<void> showPrintFormatDialog(QWidget *list, ReportModel report)
{
    QPointer<QWidget> self(list);
    ModalOverlay *sheet = openChoiceSheet(
        list, QStringLiteral("Report Print & Save Options (") + bookingLabel(report) + QLatin1Char(')'),
        QString(),
        {{QString(), QStringLiteral("Complete Report (With Header & Footer)"),
          QStringLiteral("Includes Lab logo, header details, doctor sign & verified footer"),
          {{QStringLiteral("print:") + withHF, QStringLiteral("Print Directly")}, {QStringLiteral("save:") + withHF, QStringLiteral("Save PDF...")}}},
         {QString(), QStringLiteral("Letterhead Format (Without Header/Footer)"),
          QStringLiteral("Prints test findings only for pre-printed laboratory stationery"),
          {{QStringLiteral("print:") + withoutHF, QStringLiteral("Print Directly")},
           {QStringLiteral("save:") + withoutHF, QStringLiteral("Save PDF...")}}}});
    const std::optional<QString> key = co_await chosenKey(sheet);
    if (!key || !self)
        co_return;
    // section counts fields from 0, so field 1 onward is the format: "save:without_header_footer"
    // gives "without_header_footer". The part before the colon picks the output, and whatever does
    // not start with "print" is saved.
    const QString format = key->section(QLatin1Char(':'), 1);
    if (key->startsWith(QLatin1String("print")))
        co_await printReportPdf(self, report, format);
    else
        co_await downloadReportPdf(self, report, format);
}

// Works like showPrintFormatDialog, with a third tile for WhatsApp. That tile has no buttons, so
// the whole tile answers with its plain key.
QCoro::Task<void> showReportInvoiceFormatDialog(QWidget *list, ReportModel report)
{
    QPointer<QWidget> self(list);
    ModalOverlay *sheet = openChoiceSheet(
        list, QStringLiteral("Invoice Print & Save Options (") + bookingLabel(report) + QLatin1Char(')'),
        QString(),
        {{QString(), QStringLiteral("Official Invoice Receipt (With Header & Footer)"),
          QStringLiteral("Includes Lab logo, header details, doctor sign & payments summary"),
          {{QStringLiteral("print:") + withHF, QStringLiteral("Print Directly")}, {QStringLiteral("save:") + withHF, QStringLiteral("Save PDF...")}}},
         {QString(), QStringLiteral("Letterhead Format (Without Header & Footer)"),
          QStringLiteral("Leaves blank margins to feed pre-printed letterhead stationary into printer"),
          {{QStringLiteral("print:") + withoutHF, QStringLiteral("Print Directly")},
           {QStringLiteral("save:") + withoutHF, QStringLiteral("Save PDF...")}}},
         {QStringLiteral("whatsapp"), QStringLiteral("Send Invoice via WhatsApp"),
          QStringLiteral("Send official digital receipt directly to patient phone"), {}}});
    const std::optional<QString> key = co_await chosenKey(sheet);
    if (!key || !self)
        co_return;
    // Must come before the key is split: "whatsapp" has no colon, so its format would be empty and
    // it would fall through to the save branch. handleInvoiceWhatsApp then asks for the format in
    // a second sheet, after its own check for an invoice id.
    if (*key == QLatin1String("whatsapp")) {
        co_await handleInvoiceWhatsApp(self, report);
        co_return;
    }
    const QString format = key->section(QLatin1Char(':'), 1);
    if (key->startsWith(QLatin1String("print")))
        co_await printReportInvoicePdf(self, report, format);
    else
        co_await downloadReportInvoicePdf(self, report, format);
}

// Waits for the save to end but drops its result, so a caller learns when it is over and not where
// the file went.
QCoro::Task<void> downloadReportPdf(QWidget *list, ReportModel report, QString format)
{
    QCoro::Task<std::optional<QString>> saving = DocumentOutput::save(list, reportDocument(report, format), wording(false));
    co_await std::move(saving);
}

// Not a coroutine itself: it builds the document and passes on the task from
// DocumentOutput::print, which the caller then awaits directly.
QCoro::Task<void> printReportPdf(QWidget *list, ReportModel report, QString format)
{
    return DocumentOutput::print(list, reportDocument(report, format), wording(false));
}

// Unlike handleInvoiceWhatsApp, saving does not stop when there is no invoice id. The document
// goes on with the id from invoiceTarget and isReportId set; the same holds for
// printReportInvoicePdf.
QCoro::Task<void> downloadReportInvoicePdf(QWidget *list, ReportModel report, QString format)
{
    QCoro::Task<std::optional<QString>> saving = DocumentOutput::save(list, invoiceDocument(report, format), wording(true));
    co_await std::move(saving);
}

QCoro::Task<void> printReportInvoicePdf(QWidget *list, ReportModel report, QString format)
{
    return DocumentOutput::print(list, invoiceDocument(report, format), wording(true));
}

} // namespace ReportOutputActions
