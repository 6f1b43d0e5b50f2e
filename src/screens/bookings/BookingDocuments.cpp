#include "screens/bookings/BookingDocuments.h"

#include "services/ApiService.h"
#include "services/DocumentHandler.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardPrintModal.h"

#include <QFileInfo>

namespace BookingDocuments {

Target targetFor(Kind kind, const BookingModel &booking, const QString &format)
{
    Target target;
    if (kind == Kind::invoice) {
        target.id = booking.invoiceId.value_or(booking.id);
        target.isReportId = !booking.invoiceId.has_value();
        target.fileName = QStringLiteral("Invoice_%1_%2.pdf").arg(booking.bookingNo, format);
    } else {
        target.id = booking.reportId.value_or(booking.id);
        target.fileName = QStringLiteral("Report_%1_%2.pdf").arg(booking.bookingNo, format);
    }
    return target;
}

void openChoice(QWidget *context, Kind kind, const BookingModel &booking)
{
    const bool invoice = kind == Kind::invoice;
    StandardPrintModal::Options options;
    options.title = invoice ? QStringLiteral("Invoice Print & Save Options") : QStringLiteral("Report Print & Save Options");
    options.documentNo = booking.bookingNo;
    options.subtitle = invoice ? QStringLiteral("Official invoice receipt, or the letterhead format for pre-printed stationery")
                               : QStringLiteral("Complete report, or the letterhead format for pre-printed stationery");
    options.icon = invoice ? QStringLiteral("receipt_long") : QStringLiteral("description");
    QPointer<QWidget> guard(context);
    options.onPrint = [guard, kind, booking](QString paper, QString format) { return print(guard, kind, booking, format, paper); };
    options.onSave = [guard, kind, booking](QString paper, QString format) { return save(guard, kind, booking, format, paper); };
    StandardPrintModal::open(context, std::move(options));
}

QCoro::Task<void> save(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format, QString paper)
{
    const bool invoice = kind == Kind::invoice;
    const Target target = targetFor(kind, booking, format);
    if (context)
        MessageBar::show(context, invoice ? QStringLiteral("Downloading Invoice PDF Receipt...") : QStringLiteral("Downloading Diagnostic PDF Report..."),
                         MessageBar::Kind::plain, 3000);
    // Named tasks, no co_await inside a conditional: GCC 12 frees its temporaries twice.
    QCoro::Task<std::optional<QString>> saving = invoice
        ? ApiService::saveInvoicePdfWithPicker(target.id, target.fileName, format, target.isReportId, paper)
        : ApiService::saveReportPdfWithPicker(target.id, target.fileName, format, paper);
    const std::optional<QString> path = co_await saving;
    // No document, a cancelled dialog or a failed write: the call has nothing more to say.
    if (!path || !QFileInfo::exists(*path))
        co_return;
    if (context)
        MessageBar::show(context, QStringLiteral("Saved: ") + QFileInfo(*path).fileName(), MessageBar::Kind::success);
    // Through the platform seam: the system's program for PDFs, never a shell command.
    DocumentHandler::instance().openFile(*path);
}

QCoro::Task<void> print(QPointer<QWidget> context, Kind kind, BookingModel booking, QString format, QString paper)
{
    const bool invoice = kind == Kind::invoice;
    const Target target = targetFor(kind, booking, format);
    if (context)
        MessageBar::show(context, invoice ? QStringLiteral("Opening printer / spooling Invoice Receipt...") : QStringLiteral("Opening printer / spooling Report PDF..."),
                         MessageBar::Kind::plain, 2000);
    QCoro::Task<ApiService::PrintOutcome> printing = invoice
        ? ApiService::printInvoicePdf(target.id, target.fileName, format, target.isReportId, paper)
        : ApiService::printReportPdf(target.id, target.fileName, format, paper);
    const ApiService::PrintOutcome outcome = co_await printing;
    if (!context)
        co_return;
    if (outcome == ApiService::PrintOutcome::Opened) {
        MessageBar::show(context, QStringLiteral("The printer did not take the PDF; it is open for you to print from there."));
        co_return;
    }
    // The user can still keep the document when it could not be printed.
    if (outcome == ApiService::PrintOutcome::Failed) {
        QCoro::Task<void> saving = save(context, kind, booking, format, paper);
        co_await saving;
    }
}

} // namespace BookingDocuments
