/*
 * Turns a booking into something sent to the patient, over WhatsApp or by e-mail. For WhatsApp,
 * openWhatsAppSheet makes a button from each entry of whatsAppOptions; a click closes the sheet
 * and starts sendWhatsApp, which finds the record's id, asks for the phone number and hands both
 * to the helper for the option's flow. The option carries its wording, flow and format along, so
 * the steps after the click need no other table. E-mail takes a shorter way: openEmailDialog
 * supplies the words and a function that is given the address. Widgets may vanish while a dialog
 * waits, so the asynchronous part holds its context in a QPointer and its data as copies.
 */
#include "screens/bookings/BookingDispatch.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "providers/BookingsListProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/DocumentOutput.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/WhatsAppDispatchHelper.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a two-line button by placing a layout of labels inside an empty QPushButton. The button
// has no text of its own, so title and description are given to it as accessible name and
// description.
QPushButton *optionButton(const BookingDispatch::WhatsAppOption &option, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(QStringLiteral("whatsAppOption"));
    button->setAccessibleName(option.title);
    button->setAccessibleDescription(option.description);
    button->setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(button);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(12);
    // Report and invoice have their own icons; the last one serves the booking confirmation.
    const QString icon = option.flow == BookingDispatch::Flow::report    ? QStringLiteral("description")
                         : option.flow == BookingDispatch::Flow::invoice ? QStringLiteral("receipt_long")
                                                                         : QStringLiteral("event_note");
    row->addWidget(Icons::label(icon, AppTheme::whatsApp, 22, button));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new QLabel(option.title, button);
    AppStyle::setTextRole(title, AppTheme::TextRole::body, 14, QFont::Bold);
    auto *description = new WrapLabel(option.description, button);
    description->setWordWrap(true);
    AppStyle::setTextRole(description, AppTheme::TextRole::caption, 12);
    texts->addWidget(title);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    row->addWidget(Icons::label(QStringLiteral("send"), AppTheme::muted, 18, button));
    // Lets clicks on the icons and texts fall through to the button, which would otherwise lose
    // them to the labels. It has to come after the last label is added, as findChildren sees only
    // those that exist by now.
    for (QLabel *label : button->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A QPushButton takes its size hint from its own text and icon, not from a layout inside it,
    // so without a minimum the two lines would be squeezed.
    button->setMinimumHeight(64);
    return button;
}

} // namespace

namespace BookingDispatch {

// Built on the first call and kept until the program ends, so the returned reference stays valid.
// The entries are filled by position in the order of the struct's fields.
const QList<WhatsAppOption> &whatsAppOptions()
{
    static const QList<WhatsAppOption> options{
        {QStringLiteral("Send Report (With Header & Footer)"),
         QStringLiteral("Dispatches official verified report with lab branding & signatures"), QStringLiteral("Send Report via WhatsApp"),
         QStringLiteral("Send official report (with Header & Footer) for "), QStringLiteral("Send Report Now"), Flow::report,
         QStringLiteral("with_header_footer")},
        {QStringLiteral("Send Report (Without Header & Footer)"),
         QStringLiteral("Letterhead link for printing on pre-printed laboratory stationary"), QStringLiteral("Send Report via WhatsApp"),
         QStringLiteral("Send letterhead report (without Header & Footer) for "), QStringLiteral("Send Report Now"), Flow::report,
         QStringLiteral("without_header_footer")},
        {QStringLiteral("Send Invoice Receipt (With Header & Footer)"),
         QStringLiteral("Includes breakdown of fees, payments recorded & balance due"), QStringLiteral("Send Invoice via WhatsApp"),
         QStringLiteral("Send official invoice receipt (with Header & Footer) for "), QStringLiteral("Send Invoice Now"), Flow::invoice,
         QStringLiteral("with_header_footer")},
        {QStringLiteral("Send Invoice (Without Header & Footer)"),
         QStringLiteral("Letterhead format invoice for pre-printed letterhead billing"), QStringLiteral("Send Invoice via WhatsApp"),
         QStringLiteral("Send letterhead invoice (without Header & Footer) for "), QStringLiteral("Send Invoice Now"), Flow::invoice,
         QStringLiteral("without_header_footer")},
        {QStringLiteral("Send Booking Confirmation Message"),
         QStringLiteral("Notifies patient that booking is registered and samples are received"), QStringLiteral("Send Booking WhatsApp"),
         QStringLiteral("Send booking confirmation for "), QStringLiteral("Send Confirmation Now"), Flow::booking, QString()},
    };
    return options;
}

// Adds no space before the name, so each promptLead has to end with one.
QString promptFor(const WhatsAppOption &option, const BookingModel &booking)
{
    return option.promptLead + GivenText::orDashes(booking.patientName) + QStringLiteral(" (#") + GivenText::orDashes(booking.bookingNo)
         + QStringLiteral(") to:");
}

// With booking id 42, report id 7 and no invoice id, the report options give 7, the invoice
// options give nothing and the confirmation gives 42.
std::optional<qint64> idFor(const WhatsAppOption &option, const BookingModel &booking)
{
    // The report and invoice routes know those records by their own ids only: the
    // booking's id there would name some other report or invoice, or none.
    switch (option.flow) {
    // There is no default case, so a compiler that checks switches over enums can point here when
    // a Flow is added.
    case Flow::report:
        return booking.reportId;
    case Flow::invoice:
        return booking.invoiceId;
    case Flow::booking:
        break;
    }
    return booking.id;
}

// Every flow but the invoice gets the report's sentence. The confirmation does not lead here from
// sendWhatsApp, because idFor always has a value for it.
QString notIssuedText(const WhatsAppOption &option)
{
    return option.flow == Flow::invoice ? QStringLiteral("No invoice has been issued for this booking yet, so none can be sent.")
                                        : QStringLiteral("No report has been issued for this booking yet, so none can be sent.");
}

// Shows the sheet first and adds the buttons afterwards, because each click handler needs the
// sheet's pointer to dismiss it.
BottomSheet *openWhatsAppSheet(QWidget *context, const BookingModel &booking)
{
    auto *content = new QWidget();
    content->setObjectName(QStringLiteral("whatsAppDispatchSheet"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(10);
    auto *header = new QHBoxLayout();
    header->setSpacing(10);
    header->addWidget(Icons::label(QStringLiteral("chat"), AppTheme::whatsApp, 26, content), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("WhatsApp Dispatch (%1)").arg(GivenText::orDashes(booking.bookingNo)), content);
    title->setObjectName(QStringLiteral("whatsAppSheetTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 17, QFont::Bold);
    auto *patient = new QLabel(QStringLiteral("Patient: ") + GivenText::orDashes(booking.patientName), content);
    AppStyle::setTextRole(patient, AppTheme::TextRole::caption, 13);
    titles->addWidget(title);
    titles->addWidget(patient);
    header->addLayout(titles, 1);
    column->addLayout(header);

    BottomSheet *sheet = BottomSheet::open(context, content);
    // Becomes null if the context is destroyed while the sheet is open, which sendWhatsApp checks
    // before anything else.
    QPointer<QWidget> guard(context);
    for (const WhatsAppOption &option : whatsAppOptions()) {
        QPushButton *button = optionButton(option, content);
        column->addWidget(button);
        // Option and booking are captured as copies: the caller's booking may be gone by the time
        // of the click. With `content` as the receiver, the connection ends when the content is
        // destroyed.
        QObject::connect(button, &QPushButton::clicked, content, [sheet, guard, option, booking] {
            sheet->dismiss();
            // The task object is dropped at once, but a QCoro task starts immediately and runs on
            // without it.
            auto task = sendWhatsApp(guard, option, booking);
        });
    }
    return sheet;
}

// The parameters are taken by value because the coroutine outlives the click that started it;
// references would dangle after the first co_await.
QCoro::Task<void> sendWhatsApp(QPointer<QWidget> context, WhatsAppOption option, BookingModel booking)
{
    if (!context)
        co_return;
    // Checked before the dialog opens, so nobody types a number for a document that cannot be
    // sent.
    const std::optional<qint64> linked = idFor(option, booking);
    if (!linked) {
        MessageBar::show(context, notIssuedText(option), MessageBar::Kind::failure);
        co_return;
    }
    const qint64 id = *linked;
    QCoro::Task<std::optional<QString>> asking = WhatsAppDispatchHelper::showIndiaPhoneDialog(
        context, option.dialogTitle, promptFor(option, booking), option.confirmText, booking.patientPhone);
    const std::optional<QString> phone = co_await asking;
    // No phone means there is nothing to send to. The context is tested a second time because the
    // event loop ran during the wait and the widget may have been destroyed meanwhile.
    if (!phone || !context)
        co_return;
    // Mind the argument order: the report call takes the format before the patient's name, the
    // invoice call after it. The confirmation has no format and passes only id and phone.
    if (option.flow == Flow::report) {
        QCoro::Task<> sending = WhatsAppDispatchHelper::handleReportWhatsApp(context, id, *phone, booking.bookingNo, option.format,
                                                                            booking.patientName);
        co_await sending;
    } else if (option.flow == Flow::invoice) {
        QCoro::Task<> sending = WhatsAppDispatchHelper::handleInvoiceWhatsApp(context, id, *phone, booking.bookingNo,
                                                                             booking.patientName, option.format);
        co_await sending;
    } else {
        QCoro::Task<> sending = WhatsAppDispatchHelper::handleBookingWhatsApp(context, id, *phone);
        co_await sending;
    }
}

// Returns as soon as the dialog is set up; the mail is requested through the function passed to
// it.
ModalOverlay *openEmailDialog(QWidget *context, const BookingModel &booking)
{
    DocumentOutput::EmailWording wording;
    wording.title = QStringLiteral("Send Report & Booking Email");
    // Both values go into one arg call, which replaces the two markers in a single pass, so a "%2"
    // inside a name is left as it is.
    wording.intro = QStringLiteral("Send digital test report & official invoice receipt for %1 (%2) to:")
                        .arg(GivenText::orDashes(booking.patientName), GivenText::orDashes(booking.bookingNo));
    wording.fieldLabel = QStringLiteral("Recipient Email Address");
    wording.button = QStringLiteral("Send Report Now");
    wording.sent = QStringLiteral("Booking email dispatched successfully!");
    wording.failed = QStringLiteral("Failed to deliver email. Please verify SMTP mail configuration.");
    const std::optional<RecordId> bookingId = RecordId::of(booking.id);
    // The address handed over is the patient's, or an empty one when the booking carries no
    // patient record. The function captures just the id, by value, so it depends on neither the
    // booking nor the context.
    return DocumentOutput::sendByEmail(context, wording, booking.patient ? booking.patient->email : QString(),
                                       [bookingId](QString address) { return BookingsListProvider::emailBooking(bookingId, address); });
}

} // namespace BookingDispatch
