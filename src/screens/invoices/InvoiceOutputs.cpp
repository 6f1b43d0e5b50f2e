/*
 * Leads an invoice from the choice of paper and format to printing, saving or sending.
 * choosePrintFormat() opens the modal with callbacks that run printPdf(), savePdf() or
 * sendWhatsApp(); these can also be called directly. Each describes the invoice through
 * invoiceDocumentOf() and leaves the work to DocumentOutput.
 */
#include "screens/invoices/InvoiceOutputs.h"

#include "models/GivenText.h"
#include "widgets/DocumentOutput.h"
#include "widgets/StandardPrintModal.h"

#include <QPointer>
#include <QWidget>

namespace InvoiceOutputs {

QString fileName(const QString &invoiceNo, const QString &paper, const QString &format)
{
    return GivenText::fileName({QStringLiteral("Invoice"), invoiceNo, paper, format}, QStringLiteral("pdf"));
}

void choosePrintFormat(QWidget *context, const InvoiceModel &invoice, From from)
{
    // The callbacks run later, when the widget may be gone: the guard then yields null instead of
    // a dangling pointer. The invoice is copied for the same reason, as the reference belongs to
    // the caller.
    const QPointer<QWidget> guard(context);
    const InvoiceModel inv = invoice;
    // The modal gives paper before format, while printPdf() and savePdf() take format first. Both
    // are QStrings, so a swap would still compile.
    auto onPrint = [guard, inv, from](QString paper, QString format) -> QCoro::Task<void> {
        return printPdf(guard.data(), inv, format, paper, from);
    };
    auto onSave = [guard, inv, from](QString paper, QString format) -> QCoro::Task<void> {
        return savePdf(guard.data(), inv, format, paper, from);
    };
    // Stays empty when the flow starts from the page; only the receipt fills it.
    std::function<void()> onWhatsApp;
    if (from == From::receipt)
        onWhatsApp = [guard, inv] { auto send = sendWhatsApp(guard.data(), inv); };
    // Without a patient name there is no subtitle, rather than a bare "Patient: ".
    const std::optional<QString> subtitle = invoice.patientName.isEmpty()
        ? std::nullopt
        : std::optional<QString>(QStringLiteral("Patient: ") + invoice.patientName);
    const QString title = from == From::receipt ? QStringLiteral("Invoice Print & Save Options") : QStringLiteral("Invoice Receipt Print");
    auto shown = StandardPrintModal::show(context, GivenText::orDashes(invoice.invoiceNo), QStringLiteral("receipt_long"), onPrint, onSave, subtitle,
                                          title, onWhatsApp);
}

namespace {

// The file name is built from the same paper and format that the document carries, so the two
// agree.
DocumentOutput::Document invoiceDocumentOf(const InvoiceModel &invoice, const QString &format, const QString &paper)
{
    DocumentOutput::Document document;
    document.kind = DocumentOutput::Document::Kind::invoice;
    document.id = invoice.id;
    document.fileName = fileName(invoice.invoiceNo, paper, format);
    document.format = format;
    document.paper = paper;
    document.number = invoice.invoiceNo;
    document.patientName = invoice.patientName;
    return document;
}

DocumentOutput::Wording invoiceWordingOf(const QString &paper, From from)
{
    DocumentOutput::Wording wording;
    // From the page the paper is named in capitals, so "a4" gives "(A4)"; from the receipt it is
    // left out.
    wording.saving = from == From::page ? QStringLiteral("Downloading Invoice PDF Receipt (%1)...").arg(paper.toUpper())
                                        : QStringLiteral("Downloading Invoice PDF Receipt...");
    wording.printing = from == From::page ? QStringLiteral("Opening printer / spooling Invoice Receipt (%1)...").arg(paper.toUpper())
                                          : QStringLiteral("Opening printer / spooling Invoice Receipt...");
    // The receipt may have closed meanwhile: nothing is said to a window it left.
    wording.onlyWhileVisible = true;
    return wording;
}

} // namespace

QCoro::Task<void> printPdf(QWidget *context, InvoiceModel invoice, QString format, QString paper, From from)
{
    return DocumentOutput::print(context, invoiceDocumentOf(invoice, format, paper), invoiceWordingOf(paper, from));
}

QCoro::Task<void> savePdf(QWidget *context, InvoiceModel invoice, QString format, QString paper, From from)
{
    // Saving yields an optional string, which callers of savePdf() have no use for: it is awaited
    // here and dropped.
    QCoro::Task<std::optional<QString>> saving = DocumentOutput::save(context, invoiceDocumentOf(invoice, format, paper), invoiceWordingOf(paper, from));
    co_await saving;
}

// The invoice is taken by value so that the coroutine keeps its own copy across suspensions.
QCoro::Task<void> sendWhatsApp(QWidget *context, InvoiceModel invoice)
{
    // This also covers a null guard from choosePrintFormat(): with no visible window the flow ends
    // before anything is asked.
    if (!context || !context->isVisible())
        co_return;
    // One arg() call fills both places in a single pass, so a "%2" inside the invoice number would
    // stay as it is.
    const QString subtitle = QStringLiteral("Send official invoice receipt #%1 for %2 (with Header & Footer) to WhatsApp:")
                                 .arg(GivenText::orDashes(invoice.invoiceNo), GivenText::orDashes(invoice.patientName));
    const DocumentOutput::MessageWording wording{QStringLiteral("Send Invoice via WhatsApp"), subtitle, QStringLiteral("Send Now")};
    // Format and paper are fixed here, in keeping with the header and footer the subtitle
    // promises.
    QCoro::Task<void> sending = DocumentOutput::sendByMessage(
        context, invoiceDocumentOf(invoice, QStringLiteral("with_header_footer"), QStringLiteral("a4")), wording, invoice.patientPhone);
    co_await std::move(sending);
}

} // namespace InvoiceOutputs
