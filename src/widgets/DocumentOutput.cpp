#include "widgets/DocumentOutput.h"

#include "services/DocumentHandler.h"
#include "services/api/ApiDocumentCalls.h"
#include "widgets/MessageBar.h"
#include "widgets/WhatsAppDispatchHelper.h"

#include <QFileInfo>
#include <QWidget>

namespace DocumentOutput {

namespace {

bool canSay(const QPointer<QWidget> &context, const Wording &wording)
{
    return context && (!wording.onlyWhileVisible || context->isVisible());
}

QString lastPart(const QString &path)
{
    // The name shown is what follows the last separator of either kind.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('\\')), path.lastIndexOf(QLatin1Char('/')));
    return cut >= 0 ? path.mid(cut + 1) : path;
}

} // namespace

QCoro::Task<std::optional<QString>> save(QPointer<QWidget> context, Document document, Wording wording)
{
    if (wording.busySaving)
        wording.busySaving(true);
    if (canSay(context, wording) && !wording.saving.isEmpty())
        MessageBar::show(context, wording.saving, MessageBar::Kind::plain, 3000);
    // Named tasks, no co_await inside a conditional: GCC 12 frees its temporaries twice.
    QCoro::Task<std::optional<QString>> saving = document.kind == Document::Kind::invoice
        ? ApiDocumentCalls::saveInvoicePdfWithPicker(document.id, document.fileName, document.format, document.isReportId,
                                                     document.paper)
        : ApiDocumentCalls::saveReportPdfWithPicker(document.id, document.fileName, document.format, document.paper);
    std::optional<QString> path = co_await saving;
    if (wording.busySaving && context)
        wording.busySaving(false);
    // No document, a cancelled dialog or a failed write: the call has nothing more to say.
    if (!path || !QFileInfo::exists(*path))
        co_return std::nullopt;
    if (canSay(context, wording))
        MessageBar::show(context, wording.savedText ? wording.savedText(*path) : QStringLiteral("Saved: ") + lastPart(*path),
                         MessageBar::Kind::success);
    // The file is the user's now: it opens also when the page has gone meanwhile, through
    // the platform seam (the system's program for PDFs, never a shell command).
    DocumentHandler::instance().openFile(*path);
    co_return path;
}

QCoro::Task<void> print(QPointer<QWidget> context, Document document, Wording wording)
{
    if (canSay(context, wording) && !wording.printing.isEmpty())
        MessageBar::show(context, wording.printing, MessageBar::Kind::plain, 2000);
    QCoro::Task<ApiDocumentCalls::PrintOutcome> printing = document.kind == Document::Kind::invoice
        ? ApiDocumentCalls::printInvoicePdf(document.id, document.fileName, document.format, document.isReportId, document.paper)
        : ApiDocumentCalls::printReportPdf(document.id, document.fileName, document.format, document.paper);
    const ApiDocumentCalls::PrintOutcome outcome = co_await printing;
    if (!canSay(context, wording))
        co_return;
    if (outcome == ApiDocumentCalls::PrintOutcome::Opened) {
        if (!wording.openedInstead.isEmpty())
            MessageBar::show(context, wording.openedInstead);
        co_return;
    }
    // The user can still keep the document when it could not be printed.
    if (outcome == ApiDocumentCalls::PrintOutcome::Failed) {
        if (!document.savedFileName.isEmpty())
            document.fileName = document.savedFileName;
        QCoro::Task<std::optional<QString>> saving = save(context, std::move(document), std::move(wording));
        co_await saving;
    }
}

QCoro::Task<void> sendByMessage(QPointer<QWidget> context, Document document, MessageWording wording, QString phone)
{
    if (!context)
        co_return;
    const std::optional<QString> number = co_await WhatsAppDispatchHelper::showIndiaPhoneDialog(
        context, wording.title, wording.prompt, wording.button, phone);
    if (!number || !context)
        co_return;
    // Each task named before it is awaited (GCC 12 and temporaries in a co_await).
    const QString invoiceNumber = document.number.value_or(QString());
    QCoro::Task<> sending = document.kind == Document::Kind::invoice
        ? WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, document.id, *number, invoiceNumber, document.patientName, document.format)
        : WhatsAppDispatchHelper::handleReportWhatsApp(context, document.id, *number, document.number, document.format,
                                                       document.patientName);
    co_await std::move(sending);
}

} // namespace DocumentOutput
