/*
 * Lets the patient choose how to pay and sends the booking. The booking provider holds the state:
 * a click writes the choice into it, its changed() signal runs refresh, and refresh writes the
 * provider's values back to the buttons, labels and card panel. Sending runs as a coroutine that
 * checks the order, waits for the checkout flow, and then either shows the error or puts the
 * success page in this page's place. That page is made by a factory shared by the whole process,
 * which has to be set before a booking completes.
 */
#include "screens/checkout/PaymentMethodScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/CheckoutRules.h"
#include "providers/BookingProvider.h"
#include "providers/CheckoutFlow.h"
#include "screens/checkout/CheckoutKit.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/WrapLabel.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The factory is made on first use, so it can be set at any point of start-up. It is empty until
// setSuccessFactory is called.
PaymentMethodScreen::SuccessFactory &successFactory()
{
    static PaymentMethodScreen::SuccessFactory factory;
    return factory;
}

QRadioButton *choice(const QString &text, const QString &icon, const QString &name, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(text);
    button->setIcon(Icons::icon(icon, AppTheme::primary));
    button->setIconSize(QSize(22, 22));
    button->setMinimumHeight(52);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(button, "checkoutChoice", true);
    return button;
}

} // namespace

void PaymentMethodScreen::setSuccessFactory(SuccessFactory factory) { successFactory() = std::move(factory); }

// The booking is held by reference and must outlive the page.
PaymentMethodScreen::PaymentMethodScreen(BookingProvider &booking, QWidget *parent) : QWidget(parent), m_booking(booking)
{
    setObjectName(QStringLiteral("paymentMethod"));
    CheckoutKit::Page page = CheckoutKit::makePage(this, QStringLiteral("Payment Method"), 650);
    auto *column = page.column;
    column->addWidget(CheckoutKit::heading(QStringLiteral("Select Payment Method"), this));
    auto *methods = new QButtonGroup(this);
    for (const CheckoutRules::PaymentMethod &method : CheckoutRules::paymentMethods()) {
        // The position in the list is part of the object name because several methods can share a
        // mode. A first method with the mode "cash" is named paymentMethod_cash_0.
        auto *button = choice(method.label, method.icon, QStringLiteral("paymentMethod_") + method.mode + QLatin1Char('_') + QString::number(m_methods.size()), this);
        // The label is kept as a property, which is the key that refresh and methodButton look the
        // button up by.
        button->setProperty("method", method.label);
        const QString label = method.label;
        // Listens to clicked rather than toggled: setChecked in refresh does not emit clicked, so
        // showing the booking's state never writes back into the booking.
        connect(button, &QRadioButton::clicked, this, [this, label] { m_booking.setPaymentMethod(label); });
        methods->addButton(button);
        column->addWidget(button);
        m_methods << button;
    }

    auto *notice = new WrapLabel(QStringLiteral("No payment is taken now. The booking is recorded as unpaid with the method chosen, "
                                             "and is paid at the laboratory or at sample collection."),
                              this);
    notice->setObjectName(QStringLiteral("unpaidNotice"));
    notice->setWordWrap(true);
    AppStyle::setTextRole(notice, AppTheme::TextRole::paragraph);
    column->addWidget(notice);

    m_cardPanel = new QWidget(this);
    m_cardPanel->setObjectName(QStringLiteral("cardPanel"));
    auto *panel = new QVBoxLayout(m_cardPanel);
    panel->setContentsMargins(0, 0, 0, 0);
    panel->setSpacing(10);
    panel->addWidget(CheckoutKit::heading(QStringLiteral("Payment Details"), m_cardPanel));
    auto *details = new QFrame(m_cardPanel);
    details->setObjectName(QStringLiteral("paymentDetails"));
    AppStyle::setStyleProperty(details, "checkoutCard", true);
    auto *detailRows = new QVBoxLayout(details);
    detailRows->setContentsMargins(16, 12, 16, 12);
    detailRows->setSpacing(8);
    // Each row carries the address of the member that is to hold its value label. The loop creates
    // the label and stores it through that pointer, so the three members are set only after the
    // loop.
    const QList<std::pair<QString, QLabel **>> rows{{QStringLiteral("Name :"), &m_detailName},
                                                   {QStringLiteral("Mobile No :"), &m_detailPhone},
                                                   {QStringLiteral("Amount :"), &m_detailAmount}};
    for (const auto &[text, value] : rows) {
        auto *line = new QHBoxLayout();
        auto *label = new QLabel(text, details);
        AppStyle::setTextRole(label, AppTheme::TextRole::caption, 13.5);
        line->addWidget(label, 1);
        *value = new QLabel(details);
        AppStyle::setTextRole(*value, AppTheme::TextRole::body, 14, QFont::Bold);
        line->addWidget(*value);
        detailRows->addLayout(line);
    }
    m_detailAmount->setObjectName(QStringLiteral("detailAmount"));
    panel->addWidget(details);
    panel->addWidget(CheckoutKit::heading(QStringLiteral("Select Card"), m_cardPanel));
    // A group of its own, so that choosing a card does not clear the chosen payment method.
    auto *cards = new QButtonGroup(this);
    for (const QString &brand : CheckoutRules::cardBrands()) {
        auto *button = choice(brand, QStringLiteral("payments"), QStringLiteral("cardBrand_") + brand, m_cardPanel);
        connect(button, &QRadioButton::clicked, this, [this, brand] { m_booking.setSelectedCardType(brand); });
        cards->addButton(button);
        panel->addWidget(button);
        m_cards << button;
    }
    column->addWidget(m_cardPanel);
    column->addStretch(1);

    // No payment is taken here (the notice above says so): the button names what it does.
    auto bar = CheckoutKit::fillBottomBar(page, QStringLiteral("Total Amount Payable"), kConfirmBooking,
                                          QStringLiteral("payNowButton"));
    m_total = bar.amount;
    m_total->setObjectName(QStringLiteral("paymentTotal"));
    m_fee = bar.fee;
    m_pay = bar.button;
    connect(m_pay, &QPushButton::clicked, this, &PaymentMethodScreen::payNow);

    connect(&m_booking, &BookingProvider::changed, this, &PaymentMethodScreen::refresh);
    // Comes last because refresh writes to widgets that are made all through this constructor,
    // down to the bottom bar.
    refresh();
}

// Matches the label exactly, case included, and returns null when no method has it.
QRadioButton *PaymentMethodScreen::methodButton(const QString &label) const
{
    for (QRadioButton *button : m_methods)
        if (button->property("method").toString() == label)
            return button;
    return nullptr;
}

// Asks whether the panel would show if the page did, so the answer is right even while the page
// itself is not on screen.
bool PaymentMethodScreen::cardPanelShown() const { return m_cardPanel->isVisibleTo(this); }

void PaymentMethodScreen::refresh()
{
    // An exclusive group ignores setChecked(false) on its checked button. The mark moves when the
    // matching button is checked, which clears the old one.
    for (QRadioButton *button : std::as_const(m_methods))
        button->setChecked(button->property("method").toString() == m_booking.paymentMethod());
    for (QRadioButton *button : std::as_const(m_cards))
        button->setChecked(button->text() == m_booking.selectedCardType());
    m_cardPanel->setVisible(m_booking.paymentMethod() == CheckoutRules::cardMethod);
    m_detailName->setText(m_booking.patientName());
    m_detailPhone->setText(m_booking.patientPhone());
    CheckoutKit::showTotal(m_total, m_fee, m_booking);
    // Copied from the total label, so it must follow showTotal; otherwise it would show the amount
    // of the previous refresh.
    m_detailAmount->setText(m_total->text());
    const bool busy = m_booking.isSubmitting();
    m_pay->setEnabled(!busy);
    m_pay->setText(busy ? QStringLiteral("Booking...") : kConfirmBooking);
}

// A QCoro task starts running at the call and goes on after its Task object is destroyed, so the
// handle can be dropped here.
void PaymentMethodScreen::payNow() { auto run = payNowTask(); }

QCoro::Task<void> PaymentMethodScreen::payNowTask()
{
    // payNow is public and can be called without the button, so the disabled button alone does not
    // keep a second booking from being sent.
    if (m_booking.isSubmitting())
        co_return;
    // The order is checked again as it stands when sent: one that cannot go on says why
    // rather than doing nothing.
    if (const QString problem = CheckoutFlow::orderProblem(m_booking); !problem.isEmpty()) {
        MessageBar::show(this, problem);
        co_return;
    }
    // The page can be closed while the booking is on its way. `self` turns null then, and nothing
    // of this page may be touched after the wait until it has been checked.
    QPointer<PaymentMethodScreen> self(this);
    BookingProvider &booking = m_booking;
    const bool booked = co_await CheckoutFlow::payNow(booking);
    if (!self)
        co_return;
    // The page stays as it was, with the choices still in the booking, so the patient can try
    // again. A message appears only if the provider has an error to give.
    if (!booked) {
        if (booking.lastError())
            MessageBar::show(this, *booking.lastError(), MessageBar::Kind::failure);
        co_return;
    }
    // A booking can come back without a number; the factory then gets an empty string.
    const QString bookingNo = booking.bookingNo().value_or(QString());
    // Kept because the server refused the session: the sign-in screen takes the frame's
    // place at once, so the words go to the window's bar, which outlasts the frame.
    if (const auto &queued = booking.queuedBooking(); queued && queued->reason == BookingOutcome::Waiting::signedOut)
        MessageBar::show(this, BookingProvider::kKeptUntilSignIn, MessageBar::Kind::plain, 10000);
    // A booking that was queued also gets here, since it counts as booked. This stays the last
    // step because the page gives up its place here. Without a factory the page remains.
    if (successFactory())
        Router::replaceTop(this, successFactory()(booking, bookingNo));
}
