#include "screens/invoices/InvoiceOutputs.h"

#include "services/DocumentHandler.h"
#include "services/api/ApiDocumentCalls.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardPrintModal.h"
#include "widgets/WhatsAppDispatchHelper.h"

#include <QFileInfo>
#include <QPointer>
#include <QWidget>

namespace {

bool stillShown(const QPointer<QWidget> &context) { return context && context->isVisible(); }

QString lastPart(const QString &path)
{
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return path.mid(slash + 1);
}

} // namespace

namespace InvoiceOutputs {

QString fileName(const QString &invoiceNo, const QString &paper, const QString &format)
{
    return QStringLiteral("Invoice_%1_%2_%3.pdf").arg(invoiceNo, paper, format);
}

void choosePrintFormat(QWidget *context, const InvoiceModel &invoice, From from)
{
    const QPointer<QWidget> guard(context);
    const InvoiceModel inv = invoice;
    auto onPrint = [guard, inv, from](QString paper, QString format) -> QCoro::Task<void> {
        return printPdf(guard.data(), inv, format, paper, from);
    };
    auto onSave = [guard, inv, from](QString paper, QString format) -> QCoro::Task<void> {
        return savePdf(guard.data(), inv, format, paper, from);
    };
    std::function<void()> onWhatsApp;
    if (from == From::receipt)
        onWhatsApp = [guard, inv] { auto send = sendWhatsApp(guard.data(), inv); };
    const std::optional<QString> subtitle = invoice.patientName.isEmpty()
        ? std::nullopt
        : std::optional<QString>(QStringLiteral("Patient: ") + invoice.patientName);
    const QString title = from == From::receipt ? QStringLiteral("Invoice Print & Save Options") : QStringLiteral("Invoice Receipt Print");
    auto shown = StandardPrintModal::show(context, invoice.invoiceNo, QStringLiteral("receipt_long"), onPrint, onSave, subtitle,
                                          title, onWhatsApp);
}

QCoro::Task<void> printPdf(QWidget *context, InvoiceModel invoice, QString format, QString paper, From from)
{
    QPointer<QWidget> guard(context);
    const QString name = fileName(invoice.invoiceNo, paper, format);
    if (stillShown(guard))
        MessageBar::show(guard, from == From::page
                                    ? QStringLiteral("Opening printer / spooling Invoice Receipt (%1)...").arg(paper.toUpper())
                                    : QStringLiteral("Opening printer / spooling Invoice Receipt..."),
                         MessageBar::Kind::plain, 2000);
    const ApiDocumentCalls::PrintOutcome outcome = co_await ApiDocumentCalls::printInvoicePdf(invoice.id, name, format, false, paper);
    if (outcome != ApiDocumentCalls::PrintOutcome::Failed || !stillShown(guard))
        co_return;
    // The user gets the document all the same, through the save dialog.
    co_await savePdf(guard.data(), invoice, format, paper, from);
}

QCoro::Task<void> savePdf(QWidget *context, InvoiceModel invoice, QString format, QString paper, From from)
{
    QPointer<QWidget> guard(context);
    const QString name = fileName(invoice.invoiceNo, paper, format);
    if (stillShown(guard))
        MessageBar::show(guard, from == From::page
                                    ? QStringLiteral("Downloading Invoice PDF Receipt (%1)...").arg(paper.toUpper())
                                    : QStringLiteral("Downloading Invoice PDF Receipt..."),
                         MessageBar::Kind::plain, 3000);
    const std::optional<QString> path = co_await ApiDocumentCalls::saveInvoicePdfWithPicker(invoice.id, name, format, false, paper);
    if (!path || !QFileInfo::exists(*path))
        co_return;
    if (stillShown(guard))
        MessageBar::show(guard, QStringLiteral("Saved: ") + lastPart(*path), MessageBar::Kind::success);
    // The file is the user's now: it opens also when the page has gone meanwhile.
    DocumentHandler::instance().openFile(*path);
}

QCoro::Task<void> sendWhatsApp(QWidget *context, InvoiceModel invoice)
{
    QPointer<QWidget> guard(context);
    if (!stillShown(guard))
        co_return;
    const QString subtitle = QStringLiteral("Send official invoice receipt #%1 for %2 (with Header & Footer) to WhatsApp:")
                                 .arg(invoice.invoiceNo, invoice.patientName);
    const std::optional<QString> phone = co_await WhatsAppDispatchHelper::showIndiaPhoneDialog(
        guard.data(), QStringLiteral("Send Invoice via WhatsApp"), subtitle, QStringLiteral("Send Now"), invoice.patientPhone);
    if (!phone || !stillShown(guard))
        co_return;
    co_await WhatsAppDispatchHelper::handleInvoiceWhatsApp(guard.data(), invoice.id, *phone, invoice.invoiceNo, invoice.patientName);
}

} // namespace InvoiceOutputs
