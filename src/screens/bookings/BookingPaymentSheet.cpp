#include "screens/bookings/BookingPaymentSheet.h"

#include "config/AppTheme.h"
#include "models/BookingsTableModel.h"
#include "models/GivenText.h"
#include "providers/BookingsListProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/PaymentGuard.h"
#include "widgets/StandardDialog.h"
#include "widgets/WrapLabel.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

BookingPaymentSheet::BookingPaymentSheet(BookingsListProvider &bookings, BookingModel booking, QWidget *parent)
    : FormSheet(parent), m_bookings(bookings), m_booking(std::move(booking))
{
    setObjectName(QStringLiteral("bookingPaymentSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    // Under the dialog's title, where every payment form names a payment in doubt.
    m_guard = new PaymentGuard(this, UnconfirmedPayments::Route::booking, UnconfirmedPayments::Subject::ofBooking(m_booking));
    column->addWidget(m_guard->box());

    auto *summary = new QFrame(this);
    summary->setObjectName(QStringLiteral("paymentSummary"));
    auto *summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(12, 10, 12, 10);
    summaryColumn->setSpacing(6);
    auto *patient = new QLabel(QStringLiteral("Patient: ") + GivenText::orDashes(m_booking.patientName), summary);
    patient->setObjectName(QStringLiteral("paymentPatient"));
    AppStyle::setTextRole(patient, AppTheme::TextRole::body, 14, QFont::Bold);
    summaryColumn->addWidget(patient);
    auto *amounts = new QHBoxLayout();
    auto *net = new QLabel(QStringLiteral("Net Total: ") + BookingsTableModel::netText(m_booking), summary);
    net->setObjectName(QStringLiteral("paymentNet"));
    AppStyle::setTextRole(net, AppTheme::TextRole::paragraph, 13, QFont::DemiBold);
    auto *due = new QLabel(QStringLiteral("Current Due: ") + m_booking.dueAmount.text(), summary);
    due->setObjectName(QStringLiteral("paymentDue"));
    AppStyle::setTextRole(due, AppTheme::TextRole::danger, 13, QFont::Bold);
    amounts->addWidget(net);
    amounts->addStretch(1);
    amounts->addWidget(due);
    summaryColumn->addLayout(amounts);
    if (!m_booking.dueAmount.known()) {
        // The figures above are dashes: say why, and that nothing counts as settled.
        auto *unknown = new WrapLabel(QStringLiteral("Payment not known: the amounts of this booking could not be read."), summary);
        unknown->setObjectName(QStringLiteral("paymentUnknown"));
        unknown->setWordWrap(true);
        AppStyle::setTextRole(unknown, AppTheme::TextRole::caption, 12.5, QFont::DemiBold);
        summaryColumn->addWidget(unknown);
    }
    column->addWidget(summary);

    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("paymentStatus"));
    // Each entry holds its status as the server's key, so that status() reads it back.
    for (const auto &[label, choice] : {std::pair{QStringLiteral("Paid (Fully Cleared)"), PaymentStatus::paid},
                                        std::pair{QStringLiteral("Partial Payment"), PaymentStatus::partial},
                                        std::pair{QStringLiteral("Unpaid / Pending"), PaymentStatus::unpaid}})
        m_status->addItem(label, PaymentStatusText::write(choice));
    m_status->setCurrentIndex(m_status->findData(PaymentStatusText::write(initialStatus(m_booking.paymentStatus))));
    addField(column, QStringLiteral("Payment Status *"), m_status);
    m_status->setAccessibleName(QStringLiteral("Payment Status"));
    addBusyControl(m_status);

    m_amountBlock = new QWidget(this);
    auto *amountColumn = new QVBoxLayout(m_amountBlock);
    amountColumn->setContentsMargins(0, 0, 0, 0);
    amountColumn->setSpacing(6);
    m_amount = new QLineEdit(m_amountBlock);
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    m_amount->setPlaceholderText(QStringLiteral("0.00"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    markSheetInput(m_amount);
    m_amount->addAction(Icons::icon(QStringLiteral("currency_rupee"), AppTheme::muted), QLineEdit::LeadingPosition);
    if (m_booking.paidAmount.isPositive())
        m_amount->setText(m_booking.paidAmount.plainText());
    addField(amountColumn, QStringLiteral("Amount Paid (₹) *"), m_amount);
    addBusyControl(m_amount);
    column->addWidget(m_amountBlock);

    m_mode = new QComboBox(this);
    m_mode->setObjectName(QStringLiteral("paymentMode"));
    m_mode->addItem(QStringLiteral("Cash"), QStringLiteral("cash"));
    m_mode->addItem(QStringLiteral("UPI / QR Scan"), QStringLiteral("upi"));
    m_mode->addItem(QStringLiteral("Credit / Debit Card"), QStringLiteral("card"));
    m_mode->addItem(QStringLiteral("Net Banking / Online"), QStringLiteral("online"));
    addField(column, QStringLiteral("Payment Mode"), m_mode);
    addBusyControl(m_mode);

    column->addWidget(errorBox());
    connect(m_status, &QComboBox::currentIndexChanged, this, [this] {
        setError(std::nullopt);
        refreshAmount();
    });
    connect(m_amount, &QLineEdit::textEdited, this, [this] { setError(std::nullopt); });
    connect(m_amount, &QLineEdit::returnPressed, this, &BookingPaymentSheet::primaryAction);
    startFromUnconfirmed();
    refreshAmount();
}

void BookingPaymentSheet::startFromUnconfirmed()
{
    // A payment whose outcome is not known may stand although the list does not show it
    // yet: the dialog names it and starts from the total it would make. What a save sends is
    // that total as the desk saves it now, under a key of its own: a total set again cannot
    // take money twice, and an older total sent again would undo what was recorded since.
    const QList<UnconfirmedPayments::Payment> unconfirmed = m_guard->refresh();
    if (unconfirmed.isEmpty())
        return;
    const UnconfirmedPayments::Payment &last = unconfirmed.last();
    const Money total = m_booking.paidAmount + last.amount;
    if (!total.known())
        return;
    const bool whole = total.atLeast(m_booking.netAmount);
    m_status->setCurrentIndex(m_status->findData(PaymentStatusText::write(whole ? PaymentStatus::paid : PaymentStatus::partial)));
    if (!whole)
        m_amount->setText(total.plainText());
    if (const int mode = m_mode->findData(last.mode.toLower()); mode >= 0)
        m_mode->setCurrentIndex(mode);
}

ModalOverlay *BookingPaymentSheet::open(QWidget *context, BookingsListProvider &bookings, const BookingModel &booking)
{
    StandardDialog::Options options;
    options.title = QStringLiteral("Update Payment (%1)").arg(GivenText::orDashes(booking.bookingNo));
    options.icon = QStringLiteral("currency_rupee");
    options.primaryActionText = QStringLiteral("Save Payment");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::small;
    return openInDialog(context, new BookingPaymentSheet(bookings, booking), options);
}

PaymentStatus BookingPaymentSheet::initialStatus(PaymentStatus paymentStatus)
{
    if (paymentStatus == PaymentStatus::paid || paymentStatus == PaymentStatus::partial)
        return paymentStatus;
    return PaymentStatus::unpaid;
}

PaymentStatus BookingPaymentSheet::status() const { return PaymentStatusText::read(m_status->currentData().toString()); }
QString BookingPaymentSheet::mode() const { return m_mode->currentData().toString(); }
QString BookingPaymentSheet::amountText() const { return m_amount->text(); }

void BookingPaymentSheet::refreshAmount()
{
    // The typed amount stays while another status is chosen, for when partial comes back.
    m_amountBlock->setVisible(status() == PaymentStatus::partial);
}

void BookingPaymentSheet::primaryAction()
{
    if (isBusy() || isAsking())
        return;
    const BookingsListProvider::PaymentChange change{status(), mode(), amountText()};
    if (const auto problem = BookingsListProvider::paymentProblem(change, m_booking)) {
        setError(*problem);
        if (change.status == PaymentStatus::partial)
            m_amount->setFocus();
        return;
    }
    setError(std::nullopt);
    auto task = save(change);
}

QCoro::Task<void> BookingPaymentSheet::save(BookingsListProvider::PaymentChange change)
{
    // The payment is what the dialog holds at this press. It sets the total paid: the guard
    // asks before it goes below what is recorded, or past a net total or against one that
    // could not be read.
    PaymentGuard::Press press;
    press.payment = BookingsListProvider::paymentOf(m_booking, change);
    const Money total = BookingsListProvider::amountToSend(change, m_booking);
    press.owed = PaymentGuard::Press::Owed{total, m_booking.netAmount, {QStringLiteral("net total"), QStringLiteral("Save")}};
    press.total = PaymentGuard::Press::Total{total, {m_booking.paidAmount, m_booking.paymentStatus}, GivenText::orDashes(m_booking.bookingNo)};
    // The list says the outcome, also when this dialog is closed before the answer comes.
    BookingsListProvider *bookings = &m_bookings;
    press.send = [bookings](UnconfirmedPayments::Payment payment) { return bookings->sendPayment(std::move(payment)); };
    press.done = QStringLiteral("Payment status updated successfully!");
    press.refused = QStringLiteral("Failed to update payment");
    // The amount is sent rounded to paise; the field shows it as sent.
    if (change.status == PaymentStatus::partial && total.known())
        m_amount->setText(total.plainText());
    QPointer<BookingPaymentSheet> self(this);
    auto sending = m_guard->send(std::move(press));
    const std::optional<WriteOutcome> outcome = co_await std::move(sending);
    if (outcome && self)
        accept(outcome->done());
}
