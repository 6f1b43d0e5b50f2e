#include "screens/bookings/BookingPaymentSheet.h"

#include "config/AppTheme.h"
#include "models/BookingsTableModel.h"
#include "providers/BookingsListProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QComboBox>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

BookingPaymentSheet::BookingPaymentSheet(BookingsListProvider &bookings, BookingModel booking, QWidget *parent)
    : FormSheet(parent), m_bookings(bookings), m_booking(std::move(booking))
{
    setObjectName(QStringLiteral("bookingPaymentSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *summary = new QFrame(this);
    summary->setObjectName(QStringLiteral("paymentSummary"));
    auto *summaryColumn = new QVBoxLayout(summary);
    summaryColumn->setContentsMargins(12, 10, 12, 10);
    summaryColumn->setSpacing(6);
    auto *patient = new QLabel(QStringLiteral("Patient: ") + m_booking.patientName, summary);
    patient->setObjectName(QStringLiteral("paymentPatient"));
    AppStyle::setTextRole(patient, AppTheme::TextRole::body, 14, QFont::Bold);
    summaryColumn->addWidget(patient);
    auto *amounts = new QHBoxLayout();
    auto *net = new QLabel(QStringLiteral("Net Total: ") + BookingsTableModel::money(m_booking.netAmount), summary);
    net->setObjectName(QStringLiteral("paymentNet"));
    AppStyle::setTextRole(net, AppTheme::TextRole::paragraph, 13, QFont::DemiBold);
    auto *due = new QLabel(QStringLiteral("Current Due: ") + BookingsTableModel::money(m_booking.dueAmount), summary);
    due->setObjectName(QStringLiteral("paymentDue"));
    AppStyle::setTextRole(due, AppTheme::TextRole::danger, 13, QFont::Bold);
    amounts->addWidget(net);
    amounts->addStretch(1);
    amounts->addWidget(due);
    summaryColumn->addLayout(amounts);
    column->addWidget(summary);

    m_status = new QComboBox(this);
    m_status->setObjectName(QStringLiteral("paymentStatus"));
    m_status->addItem(QStringLiteral("Paid (Fully Cleared)"), QStringLiteral("paid"));
    m_status->addItem(QStringLiteral("Partial Payment"), QStringLiteral("partial"));
    m_status->addItem(QStringLiteral("Unpaid / Pending"), QStringLiteral("unpaid"));
    m_status->setCurrentIndex(m_status->findData(initialStatus(m_booking.paymentStatus)));
    addField(column, QStringLiteral("Payment Status *"), m_status);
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
    if (m_booking.paidAmount > 0)
        m_amount->setText(QString::number(m_booking.paidAmount, 'f', 2));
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
    refreshAmount();
}

ModalOverlay *BookingPaymentSheet::open(QWidget *context, BookingsListProvider &bookings, const BookingModel &booking)
{
    StandardDialog::Options options;
    options.title = QStringLiteral("Update Payment (%1)").arg(booking.bookingNo);
    options.icon = QStringLiteral("currency_rupee");
    options.primaryActionText = QStringLiteral("Save Payment");
    options.secondaryActionText = QStringLiteral("Cancel");
    options.size = StandardDialogSize::small;
    return openInDialog(context, new BookingPaymentSheet(bookings, booking), options);
}

QString BookingPaymentSheet::initialStatus(const QString &paymentStatus)
{
    const QString status = paymentStatus.trimmed().toLower();
    if (status == QLatin1String("paid") || status == QLatin1String("partial"))
        return status;
    return QStringLiteral("unpaid");
}

QString BookingPaymentSheet::status() const { return m_status->currentData().toString(); }
QString BookingPaymentSheet::mode() const { return m_mode->currentData().toString(); }
QString BookingPaymentSheet::amountText() const { return m_amount->text(); }

void BookingPaymentSheet::refreshAmount()
{
    // The typed amount stays while another status is chosen, for when partial comes back.
    m_amountBlock->setVisible(status() == QLatin1String("partial"));
}

void BookingPaymentSheet::primaryAction()
{
    if (isBusy())
        return;
    auto task = save();
}

QCoro::Task<void> BookingPaymentSheet::save()
{
    const BookingsListProvider::PaymentChange change{status(), mode(), amountText()};
    if (const auto problem = BookingsListProvider::paymentProblem(change, m_booking)) {
        setError(*problem);
        m_amount->setFocus();
        co_return;
    }
    setError(std::nullopt);
    const std::optional<bool> stored = co_await submit(m_bookings.updatePayment(m_booking, change));
    if (stored)
        accept(*stored);
}
