#include "screens/bookings/BookingDispatch.h"

#include "config/AppTheme.h"
#include "services/ApiService.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/FormSheet.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/WhatsAppDispatchHelper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The recipient's address; accepted with the trimmed address.
class BookingEmailForm : public FormSheet {
public:
    BookingEmailForm(const BookingModel &booking, QWidget *parent = nullptr) : FormSheet(parent)
    {
        setObjectName(QStringLiteral("bookingEmailForm"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        auto *text = new QLabel(QStringLiteral("Send digital test report & official invoice receipt for %1 (%2) to:")
                                    .arg(booking.patientName, booking.bookingNo),
                                this);
        text->setObjectName(QStringLiteral("emailPrompt"));
        text->setWordWrap(true);
        AppStyle::setTextRole(text, AppTheme::TextRole::paragraph);
        column->addWidget(text);
        address = new QLineEdit(this);
        address->setObjectName(QStringLiteral("emailAddress"));
        address->setPlaceholderText(QStringLiteral("patient@example.com"));
        address->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
        markSheetInput(address);
        address->addAction(Icons::icon(QStringLiteral("mail"), AppTheme::muted), QLineEdit::LeadingPosition);
        if (booking.patient)
            address->setText(booking.patient->email);
        addField(column, QStringLiteral("Recipient Email Address"), address);
        column->addWidget(errorBox());
        connect(address, &QLineEdit::returnPressed, this, [this] { primaryAction(); });
    }

    QLineEdit *address = nullptr;

protected:
    void primaryAction() override
    {
        const QString trimmed = address->text().trimmed();
        if (trimmed.isEmpty()) {
            setError(QStringLiteral("Enter the recipient's e-mail address."));
            address->setFocus();
            return;
        }
        accept(trimmed);
    }
};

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
    const QString icon = option.flow == BookingDispatch::Flow::report    ? QStringLiteral("description")
                         : option.flow == BookingDispatch::Flow::invoice ? QStringLiteral("receipt_long")
                                                                         : QStringLiteral("event_note");
    row->addWidget(Icons::label(icon, AppTheme::whatsApp, 22, button));
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new QLabel(option.title, button);
    AppStyle::setTextRole(title, AppTheme::TextRole::body, 14, QFont::Bold);
    auto *description = new QLabel(option.description, button);
    description->setWordWrap(true);
    AppStyle::setTextRole(description, AppTheme::TextRole::caption, 12);
    texts->addWidget(title);
    texts->addWidget(description);
    row->addLayout(texts, 1);
    row->addWidget(Icons::label(QStringLiteral("send"), AppTheme::muted, 18, button));
    for (QLabel *label : button->findChildren<QLabel *>())
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
    button->setMinimumHeight(64);
    return button;
}

} // namespace

namespace BookingDispatch {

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

QString promptFor(const WhatsAppOption &option, const BookingModel &booking)
{
    return option.promptLead + booking.patientName + QStringLiteral(" (#") + booking.bookingNo + QStringLiteral(") to:");
}

std::optional<qint64> idFor(const WhatsAppOption &option, const BookingModel &booking)
{
    // The report and invoice routes know those records by their own ids only: the
    // booking's id there would name some other report or invoice, or none.
    switch (option.flow) {
    case Flow::report:
        return booking.reportId;
    case Flow::invoice:
        return booking.invoiceId;
    case Flow::booking:
        break;
    }
    return booking.id;
}

QString notIssuedText(const WhatsAppOption &option)
{
    return option.flow == Flow::invoice ? QStringLiteral("No invoice has been issued for this booking yet, so none can be sent.")
                                        : QStringLiteral("No report has been issued for this booking yet, so none can be sent.");
}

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
    auto *title = new QLabel(QStringLiteral("WhatsApp Dispatch (%1)").arg(booking.bookingNo), content);
    title->setObjectName(QStringLiteral("whatsAppSheetTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 17, QFont::Bold);
    auto *patient = new QLabel(QStringLiteral("Patient: ") + booking.patientName, content);
    AppStyle::setTextRole(patient, AppTheme::TextRole::caption, 13);
    titles->addWidget(title);
    titles->addWidget(patient);
    header->addLayout(titles, 1);
    column->addLayout(header);

    BottomSheet *sheet = BottomSheet::open(context, content);
    QPointer<QWidget> guard(context);
    for (const WhatsAppOption &option : whatsAppOptions()) {
        QPushButton *button = optionButton(option, content);
        column->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, content, [sheet, guard, option, booking] {
            sheet->dismiss();
            auto task = sendWhatsApp(guard, option, booking);
        });
    }
    return sheet;
}

QCoro::Task<void> sendWhatsApp(QPointer<QWidget> context, WhatsAppOption option, BookingModel booking)
{
    if (!context)
        co_return;
    const std::optional<qint64> linked = idFor(option, booking);
    if (!linked) {
        MessageBar::show(context, notIssuedText(option), MessageBar::Kind::failure);
        co_return;
    }
    const qint64 id = *linked;
    QCoro::Task<std::optional<QString>> asking = WhatsAppDispatchHelper::showIndiaPhoneDialog(
        context, option.dialogTitle, promptFor(option, booking), option.confirmText, booking.patientPhone);
    const std::optional<QString> phone = co_await asking;
    if (!phone || !context)
        co_return;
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

ModalOverlay *openEmailDialog(QWidget *context, const BookingModel &booking)
{
    if (!context)
        return nullptr;
    StandardDialog::Options options;
    options.title = QStringLiteral("Send Report & Booking Email");
    options.icon = QStringLiteral("mail");
    options.primaryActionText = QStringLiteral("Send Report Now");
    options.secondaryActionText = QStringLiteral("Cancel");
    ModalOverlay *holder = FormSheet::openInDialog(context, new BookingEmailForm(booking), options);
    // The answer arrives as a signal of the dialog, connected for as long as the page and
    // the dialog both live. No coroutine waits on the dialog: one suspended there stays
    // alive with its booking for as long as the dialog, and past the end of the program
    // when the page or the window goes first.
    const qint64 bookingId = booking.id;
    QPointer<QWidget> guard(context);
    QObject::connect(holder, &ModalOverlay::finished, context, [guard, bookingId](std::optional<QVariant> result) {
        if (!result || !guard)
            return;
        const QString address = result->toString();
        if (address.isEmpty())
            return;
        auto task = sendEmail(guard, bookingId, address);
    });
    return holder;
}

QCoro::Task<void> sendEmail(QPointer<QWidget> context, qint64 bookingId, QString address)
{
    QCoro::Task<ApiResult> sending = ApiService::sendBookingEmail(bookingId, address);
    const ApiResult result = co_await sending;
    if (!context)
        co_return;
    if (result.success()) {
        const QString message = result.message();
        MessageBar::show(context, message.isEmpty() ? QStringLiteral("Booking email dispatched successfully!") : message,
                         MessageBar::Kind::success);
        co_return;
    }
    const QString message = result.message();
    StandardDialog::Options failure;
    failure.title = QStringLiteral("Email Delivery Failed");
    failure.icon = QStringLiteral("error");
    failure.iconColor = AppTheme::danger;
    failure.iconBackground = AppTheme::dangerSoft;
    auto *text = new QLabel(message.isEmpty() ? QStringLiteral("Failed to deliver email. Please verify SMTP mail configuration.") : message);
    text->setObjectName(QStringLiteral("emailFailureText"));
    text->setWordWrap(true);
    AppStyle::setTextRole(text, AppTheme::TextRole::paragraph);
    failure.body = text;
    failure.primaryActionText = QStringLiteral("OK");
    QPointer<QLabel> body(text);
    failure.onPrimaryAction = [body] {
        if (body)
            StandardDialog::closeWith(body, true);
    };
    StandardDialog::open(context, std::move(failure));
}

} // namespace BookingDispatch
