/*
 * Builds the payment sheet from top to bottom, then turns a press of the confirm button into one
 * guarded payment. The constructor first asks the guard for payments still in doubt, because the
 * last of this invoice's own decides the amount and mode the fields start with. From then on the
 * amount field and m_selectedMode hold the entry, and the tiles only mirror the mode.
 * _submitPayment() copies both into a draft, hands it to the guard together with the function that
 * sends it, and afterwards closes the sheet or leaves it open according to the outcome.
 */
#include "screens/invoices/RecordPaymentSheet.h"

#include "config/AppTheme.h"
#include "models/GivenText.h"
#include "models/InvoicePaymentDraft.h"
#include "models/InvoiceRules.h"
#include "providers/PaymentsProvider.h"
#include "screens/invoices/InvoiceKit.h"
#include "services/UnconfirmedPayments.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/PaymentGuard.h"
#include "widgets/StandardDialog.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {


// A payment mode: its icon above its label, filled teal while chosen.
class ModeTile : public QAbstractButton {
public:
    ModeTile(const QString &label, const QString &icon, QWidget *parent) : QAbstractButton(parent), m_icon(icon)
    {
        setText(label);
        setAccessibleName(label);
        setCheckable(true);
        // Exclusive among siblings: Qt unchecks the other auto-exclusive buttons of the same
        // parent, so the tiles of one choice must share a parent that holds no other such group.
        setAutoExclusive(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setMinimumHeight(66);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return QSize(96, 66); }
    QSize minimumSizeHint() const override { return QSize(60, 66); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool on = isChecked();
        const QColor ink = on ? AppTheme::onAccent : AppTheme::inkSecondary;
        // An unchosen tile with keyboard focus gets the accent border but keeps its pale fill, so
        // focus and choice can be told apart.
        p.setPen(QPen(on ? AppTheme::accentBright : (hasFocus() ? AppTheme::accentBright : AppTheme::inputBorder), 1.2));
        p.setBrush(on ? AppTheme::accentBright : AppTheme::subtleGround);
        // Drawn 1 px inside the widget: half of the 1.2 wide pen (0.6) falls outside the rectangle
        // and would otherwise be cut off at the edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 10, 10);
        const QPixmap icon = Icons::pixmap(m_icon, ink, 22, devicePixelRatioF());
        // The icon is 22 wide, so half of it (11) is taken from the middle: in a tile 96 wide it
        // starts at x = 37. It covers y 10 to 32 and the label 36 to 58, which fits the fixed
        // height of 66; a change of one figure needs the others checked.
        p.drawPixmap(width() / 2 - 11, 10, icon);
        p.setPen(ink);
        p.setFont(AppTheme::font(12, on ? QFont::Bold : QFont::DemiBold));
        p.drawText(QRect(4, 36, width() - 8, 22), Qt::AlignCenter, QFontMetrics(p.font()).elidedText(text(), Qt::ElideRight, width() - 8));
    }

private:
    QString m_icon;
};

// Maps the value sent to the server, not the label, to an icon name. Whatever is none of the first
// three, which today means "insurance", gets the last icon, so a mode added to modes() shows that
// one until it has its own case.
QString modeIcon(const QString &mode)
{
    if (mode == QLatin1String("upi"))
        return QStringLiteral("paid");
    if (mode == QLatin1String("cash"))
        return QStringLiteral("payments");
    if (mode == QLatin1String("card"))
        return QStringLiteral("account_balance_wallet");
    return QStringLiteral("shield_lock");
}

} // namespace

// The list is built at the first call and lives as long as the program, so callers may keep the
// reference. The first text of a pair is what m_selectedMode holds and the payment carries; the
// second is only shown. Their order is the order of the tiles.
const QList<QPair<QString, QString>> &RecordPaymentSheet::modes()
{
    static const QList<QPair<QString, QString>> list{{QStringLiteral("upi"), QStringLiteral("UPI / QR")},
                                                     {QStringLiteral("cash"), QStringLiteral("Cash")},
                                                     {QStringLiteral("card"), QStringLiteral("Card")},
                                                     {QStringLiteral("insurance"), QStringLiteral("Insurance")}};
    return list;
}

// Order matters here: the guard must exist before its refresh() is read, and the mode taken from
// an earlier payment must be set before buildModes(), which checks the matching tile once while
// building it.
RecordPaymentSheet::RecordPaymentSheet(InvoiceModel invoice, std::function<void()> onSuccess, QWidget *parent)
    : FormSheet(parent), m_invoice(std::move(invoice)), m_onSuccess(std::move(onSuccess))
{
    setObjectName(QStringLiteral("recordPaymentSheet"));
    setAccessibleName(QStringLiteral("Record Patient Due Payment"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 2, 24, 24);
    layout->setSpacing(12);
    layout->addWidget(buildHeader());

    auto *rule = new QFrame(this);
    rule->setFixedHeight(1);
    AppStyle::setStyleProperty(rule, "surface", QStringLiteral("rule"));
    layout->addWidget(rule);

    auto *dueBox = new InvoiceKit::Box(AppTheme::dangerWash, AppTheme::dangerLine, 12, this);
    dueBox->setObjectName(QStringLiteral("outstandingDueBox"));
    auto *dueRow = new QHBoxLayout(dueBox);
    dueRow->setContentsMargins(14, 12, 14, 12);
    dueRow->addWidget(InvoiceKit::line(QStringLiteral("Outstanding Due Amount:"), 13.5, QFont::DemiBold, AppTheme::inkSecondary, dueBox), 1);
    // An unreadable due is drawn muted instead of in the danger colour, so that the placeholder
    // does not look like a sum owed.
    auto *due = InvoiceKit::figure(m_invoice.dueAmount.text(), 17, QFont::ExtraBold,
                                 m_invoice.dueAmount.known() ? AppTheme::danger : AppTheme::muted, dueBox);
    due->setObjectName(QStringLiteral("outstandingDue"));
    due->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    dueRow->addWidget(due);

    // Bound to the invoice route and to the subject made from this invoice; _submitPayment()
    // passes the same subject on when it prepares a payment.
    m_guard = new PaymentGuard(this, UnconfirmedPayments::Route::invoice, UnconfirmedPayments::Subject::ofInvoice(m_invoice));
    layout->addWidget(m_guard->box());
    layout->addWidget(dueBox);
    layout->addWidget(errorBox());
    layout->addWidget(noticeBox());

    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("paymentAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // A due that could not be read is no amount to collect: the desk enters what it takes.
    if (m_invoice.dueAmount.known())
        m_amount->setText(m_invoice.dueAmount.plainText());
    else
        setNotice(QStringLiteral("The outstanding due of this invoice could not be read. Check what is owed before collecting."));
    // A payment whose outcome is not known may stand although the list does not show it
    // yet: the sheet names it and starts from it, so that sending it again is the same
    // payment (the same body, the same key).
    // The payment may have gone through the booking's report or its payment dialog: every
    // route that pays the booking is named, but only one of this invoice's own is started
    // from (a payment elsewhere is another payment here).
    const std::optional<UnconfirmedPayments::Payment> last =
        UnconfirmedPayments::lastOwn(m_guard->refresh(), UnconfirmedPayments::Route::invoice, RecordId::of(m_invoice.id));
    // Replaces whatever the due put into the field. With a due of 500 and an earlier payment of
    // 200 by "Cash", the sheet starts with 200 and the "cash" tile. A mode that matches none of
    // modes() leaves the default "upi" standing.
    if (last) {
        m_amount->setText(last->amount.plainText());
        const QString mode = last->mode.toLower();
        for (const auto &[value, label] : modes())
            if (value == mode)
                m_selectedMode = value;
    }
    m_amount->addAction(Icons::icon(QStringLiteral("currency_rupee"), AppTheme::inkSecondary), QLineEdit::LeadingPosition);
    markSheetInput(m_amount);
    addField(layout, QStringLiteral("Payment Amount to Collect (\u20B9)*"), m_amount);
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { primaryAction(); });

    auto *modesLabel = new QLabel(QStringLiteral("Payment Mode*"), this);
    AppStyle::setTextRole(modesLabel, AppTheme::TextRole::label);
    layout->addWidget(modesLabel);
    layout->addWidget(buildModes());

    m_confirm = new CustomButton(QStringLiteral("Confirm & Collect Payment"), this);
    m_confirm->setObjectName(QStringLiteral("confirmPayment"));
    m_confirm->setAccessibleName(QStringLiteral("Confirm & Collect Payment"));
    m_confirm->setColor(AppTheme::accentBright);
    m_confirm->setIcon(Icons::icon(QStringLiteral("check_circle"), AppTheme::onAccent));
    addBusyButton(m_confirm);
    // The task object is dropped at once, which does not stop the coroutine: a QCoro task starts
    // when called and runs on to its end without its handle.
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { auto run = _submitPayment(); });
    layout->addSpacing(4);
    layout->addWidget(m_confirm);
}

// The sheet takes its own copy of the invoice, so the caller's may change or go away while the
// sheet is open.
BottomSheet *RecordPaymentSheet::open(QWidget *context, const InvoiceModel &invoice, std::function<void()> onSuccess)
{
    return openInSheet(context, new RecordPaymentSheet(invoice, std::move(onSuccess)));
}

QString RecordPaymentSheet::doneText(const Money &amount)
{
    return QStringLiteral("Payment of %1 recorded successfully!").arg(amount.text());
}

QWidget *RecordPaymentSheet::buildHeader()
{
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Record Patient Due Payment"), this);
    title->setObjectName(QStringLiteral("paymentSheetTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 19, QFont::Bold);
    titles->addWidget(title);
    // A missing invoice number or patient name is shown as dashes, so the line keeps its form.
    auto *subtitle = InvoiceKit::line(QStringLiteral("Invoice #%1 \u2022 %2").arg(GivenText::orDashes(m_invoice.invoiceNo), GivenText::orDashes(m_invoice.patientName)), 13,
                                      QFont::Normal, AppTheme::muted, this);
    subtitle->setObjectName(QStringLiteral("paymentSheetSubtitle"));
    titles->addWidget(subtitle);
    return heading(this, titles);
}

// Makes one tile for each entry of modes(), all children of one block so that their auto-exclusive
// checking works among them. The tiles are also kept in m_tiles, through which selectMode()
// reaches them.
QWidget *RecordPaymentSheet::buildModes()
{
    auto *block = new QWidget(this);
    block->setObjectName(QStringLiteral("paymentModes"));
    block->setAccessibleName(QStringLiteral("Payment Mode"));
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    for (const auto &[value, label] : modes()) {
        auto *tile = new ModeTile(label, modeIcon(value), block);
        tile->setObjectName(QStringLiteral("paymentMode_") + value);
        tile->setProperty("mode", value);
        tile->setChecked(value == m_selectedMode);
        // A plain copy, because a structured binding cannot be captured by a lambda before C++20.
        const QString mode = value;
        // Connected to clicked, which setChecked() does not emit, so the checks set in
        // selectMode() do not call it again.
        connect(tile, &QAbstractButton::clicked, this, [this, mode] { selectMode(mode); });
        row->addWidget(tile, 1);
        m_tiles << tile;
    }
    return block;
}

// Serves both a tap and a call from outside. Qt refuses to uncheck the checked button of an
// exclusive set, so going from "upi" to "card" the first tile ignores its setChecked(false) and is
// cleared only when "card" is checked. Hence `mode` must be one of modes(): with another value the
// old tile would stay checked while m_selectedMode says something else.
void RecordPaymentSheet::selectMode(const QString &mode)
{
    m_selectedMode = mode;
    for (QAbstractButton *tile : std::as_const(m_tiles)) {
        tile->setChecked(tile->property("mode").toString() == mode);
        tile->update();
    }
}

// Checks the amount, freezes the entry into a draft, lets the guard ask and send, then acts on the
// outcome. The sheet may be destroyed during the wait, so what is needed afterwards lives in
// locals of the coroutine.
QCoro::Task<void> RecordPaymentSheet::_submitPayment()
{
    // Enter in the amount field is a second way to ask for a payment, so a call during a running
    // send or an open question must end here.
    if (isBusy() || isAsking())
        co_return;
    const std::optional<double> parsed = InvoiceRules::parseAmount(m_amount->text());
    // Rounded to paise, as it is sent.
    const Money amount = Money::ofRupees(parsed);
    // Tested after the rounding, not before: 0.004 is above zero as typed but rounds to 0.00 and
    // is turned away.
    if (!amount.isPositive()) {
        const QString text = QStringLiteral("Please enter a valid payment amount.");
        setError(text);
        MessageBar::show(this, text, MessageBar::Kind::failure);
        co_return;
    }
    // Clears the message of an earlier refused entry before this one goes on.
    setError(std::nullopt);

    QPointer<RecordPaymentSheet> self(this);
    // The payment is what the sheet holds at this press; a tile tapped while a question is
    // open counts for the next one.
    const InvoicePaymentDraft draft{amount, m_selectedMode};
    PaymentGuard::Press press;
    // Takes the figures of the invoice as this sheet shows them along with the body, so that a
    // later load can be compared with them.
    press.payment = UnconfirmedPayments::prepare(UnconfirmedPayments::Route::invoice, RecordId::of(m_invoice.id), m_guard->subject(),
                                                 draft.toBody(), draft.amount, m_selectedMode, QString(),
                                                 UnconfirmedPayments::figuresOf(m_invoice));
    // More than is owed, or against a due that could not be read: said, and sent only once
    // the desk confirms.
    press.owed = PaymentGuard::Press::Owed{amount, m_invoice.dueAmount, {}};
    // The list loads again unless the payment was refused, whether or not the sheet is open.
    const std::function<void()> onSuccess = m_onSuccess;
    // Captures the local copy and not `this`: m_onSuccess goes with the sheet, while the send may
    // outlive it.
    press.send = [onSuccess](UnconfirmedPayments::Payment payment) { return PaymentsProvider::sendAndReload(std::move(payment), onSuccess); };
    press.done = doneText(amount);
    press.refused = QStringLiteral("Failed to record payment");
    // `press` is moved away here and must not be read again; `amount` was copied before and is
    // still good below.
    auto sending = m_guard->send(std::move(press));
    const std::optional<WriteOutcome> outcome = co_await std::move(sending);
    if (!outcome || !self)
        co_return;   // closed while it ran: the page has said what became of it
    // Only a done or an unknown outcome closes the sheet. After a refusal nothing here does, so
    // the amount and mode stay as entered for another try.
    if (outcome->done())
        accept(amount.rupees());
    else if (outcome->unknown())
        closeSheet();   // the server may have taken it: the sheet opened again names it
}
