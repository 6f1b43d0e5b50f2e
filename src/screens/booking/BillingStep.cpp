/*
 * Shows the booking's billing step and lets the desk set discount, amount paid, payment mode and
 * collection mode. Edits go one way, from a widget's signal into the wizard state followed by
 * notify; refresh goes the other way and writes the state and the catalogue's prices into the
 * widgets. Because setting an amount field's text also raises its change signal, refresh writes
 * those fields only when they differ from the state. The two problem functions judge the amounts
 * as text, and the submit error is kept apart, changed solely through setSubmitError.
 */
#include "screens/booking/BillingStep.h"

#include "models/CountText.h"
#include "models/FieldRead.h"
#include "providers/CatalogueProvider.h"
#include "screens/booking/BookingUi.h"
#include "screens/booking/BookingWizardState.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {
// Adds a caption and an empty value label to the grid and returns the value, which refresh fills
// later. The text can be selected by mouse so that it can be copied.
QLabel *summaryRow(QGridLayout *grid, int row, const QString &label, const QString &object, QWidget *parent)
{
    QLabel *name = BookingUi::text(label, AppTheme::TextRole::caption, parent);
    name->setMinimumWidth(170);
    grid->addWidget(name, row, 0, Qt::AlignTop);
    QLabel *value = BookingUi::text(QString(), AppTheme::TextRole::label, parent);
    value->setObjectName(object);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    grid->addWidget(value, row, 1);
    return value;
}

// Limits what can be typed to plain decimals with a point, whatever the system locale: "1250.50"
// is accepted, while a third decimal or an exponent such as "1e5" is refused at the keystroke. The
// range reaches below zero on purpose of the check: "-5" can be typed and billingAmountProblem
// then explains it. Text set by refresh bypasses the validator.
QLineEdit *amountField(const QString &object, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(object);
    edit->addAction(Icons::icon(QStringLiteral("currency_rupee"), AppTheme::muted), QLineEdit::LeadingPosition);
    auto *validator = new QDoubleValidator(-999999.0, 999999.0, 2, edit);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setLocale(QLocale::c());
    edit->setValidator(validator);
    return edit;
}
} // namespace

// Pairs the label shown in the list with the value kept in the state, and the two can differ:
// "Card" is stored as "Credit / Debit Card". refresh looks entries up by the second string, so
// changing one there also affects states that hold the old value.
QList<std::pair<QString, QString>> BillingStep::paymentModes()
{
    return {{QStringLiteral("Cash"), QStringLiteral("Cash")},
            {QStringLiteral("UPI / QR"), QStringLiteral("UPI / QR Payment")},
            {QStringLiteral("Card"), QStringLiteral("Credit / Debit Card")},
            {QStringLiteral("Insurance"), QStringLiteral("Insurance / Corporate")}};
}

namespace {
// Why an amount the desk typed is no amount to send; empty for one that is, or for nothing
// typed. `what` names it in the words.
QString billingAmountProblem(const QString &text, const QString &what)
{
    const QString typed = text.trimmed();
    if (BookingWizardState::typedAmount(typed).known())
        return {};
    // Reached just for text that gave no known amount, so a negative number gets its own words
    // before the general message.
    if (const std::optional<double> value = FieldRead::decimalOfText(typed); value && *value < 0)
        return BillingStep::tr("The %1 cannot be negative.").arg(what);
    // Both texts go into one arg call, which fills the places in a single pass. With two chained
    // calls, a "%2" within the first text would be taken for a place to fill.
    return BillingStep::tr("The %1 \"%2\" is not an amount: use digits and at most one decimal point.").arg(what, typed);
}
} // namespace

// The text is judged first, so the comparison with the subtotal is made on an amount that can be
// read. With a subtotal of 500, a discount of 600 gets the second message. An empty result means
// there is no problem.
QString BillingStep::discountProblem(const QString &discountText, const Money &subtotal)
{
    if (QString problem = billingAmountProblem(discountText, tr("discount")); !problem.isEmpty())
        return problem;
    if (subtotal.below(BookingWizardState::typedAmount(discountText)))
        return tr("The discount cannot be more than the subtotal (%1).").arg(BookingUi::rupees(subtotal));
    return {};
}

// Judges the text alone; the figure is not compared with the net payable amount here.
QString BillingStep::amountPaidProblem(const QString &paidText) { return billingAmountProblem(paidText, tr("amount paid")); }

// Builds the widgets, connects them to the state and ends with refresh, which supplies the values.
// Labels are therefore created empty, and the order of the rows is fixed by the numbers given to
// the grids.
BillingStep::BillingStep(BookingWizardState &state, CatalogueProvider &catalogue, QWidget *parent)
    : QWidget(parent), m_state(state), m_catalogue(catalogue)
{
    setObjectName(QStringLiteral("billingStep"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(BookingUi::text(tr("Step 3: Billing Summary & Payment Options"), AppTheme::TextRole::heading, this));
    column->addWidget(BookingUi::text(tr("Review invoice breakdown and confirm atomic booking creation."), AppTheme::TextRole::caption, this));

    QVBoxLayout *summaryColumn = nullptr;
    QFrame *summary = BookingUi::card(tr("Patient & Clinical Summary"), &summaryColumn, this);
    auto *grid = new QGridLayout;
    grid->setColumnStretch(1, 1);
    grid->setVerticalSpacing(8);
    m_name = summaryRow(grid, 0, tr("Patient Name"), QStringLiteral("summaryName"), summary);
    m_ageLine = summaryRow(grid, 1, tr("Age / Gender / Contact"), QStringLiteral("summaryAgeLine"), summary);
    m_doctor = summaryRow(grid, 2, tr("Referring Doctor"), QStringLiteral("summaryDoctor"), summary);
    m_tests = summaryRow(grid, 3, tr("Selected Tests"), QStringLiteral("summaryTests"), summary);
    m_batches = summaryRow(grid, 4, tr("Barcode Batches"), QStringLiteral("summaryBatches"), summary);
    AppStyle::setStyleProperty(m_batches, "chip", QStringLiteral("accent"));
    m_batches->setWordWrap(false);
    // summaryRow placed the label so that it fills its cell. It is taken out and added again with
    // left alignment, so the chip's background is as wide as its text and not the whole column.
    grid->removeWidget(m_batches);
    grid->addWidget(m_batches, 4, 1, Qt::AlignLeft);
    summaryColumn->addLayout(grid);
    column->addWidget(summary);

    QVBoxLayout *payColumn = nullptr;
    QFrame *pay = BookingUi::card(tr("Invoice Payment Breakdown"), &payColumn, this);
    auto *amounts = new QGridLayout;
    amounts->setColumnStretch(0, 1);
    amounts->setVerticalSpacing(10);
    amounts->addWidget(BookingUi::text(tr("Total Test Fee (Subtotal):"), AppTheme::TextRole::body, pay), 0, 0);
    m_subtotal = BookingUi::text(QString(), AppTheme::TextRole::title, pay);
    m_subtotal->setObjectName(QStringLiteral("subtotalValue"));
    amounts->addWidget(m_subtotal, 0, 1, Qt::AlignRight);
    m_discount = amountField(QStringLiteral("discountField"), pay);
    m_discount->setFixedWidth(120);
    amounts->addWidget(BookingUi::fieldLabel(tr("Discount Amount (₹):"), m_discount, pay), 1, 0);
    amounts->addWidget(m_discount, 1, 1, Qt::AlignRight);
    m_discountError = BookingUi::text(QString(), AppTheme::TextRole::error, pay);
    m_discountError->setObjectName(QStringLiteral("discountError"));
    amounts->addWidget(m_discountError, 2, 0, 1, 2);
    auto *netBox = new QFrame(pay);
    netBox->setObjectName(QStringLiteral("netPayableBox"));
    auto *netRow = new QHBoxLayout(netBox);
    netRow->addWidget(BookingUi::text(tr("Net Payable Amount:"), AppTheme::TextRole::title, netBox), 1);
    m_net = BookingUi::text(QString(), AppTheme::TextRole::heading, netBox);
    m_net->setObjectName(QStringLiteral("netPayableValue"));
    m_net->setWordWrap(false);
    netRow->addWidget(m_net);
    amounts->addWidget(netBox, 3, 0, 1, 2);
    payColumn->addLayout(amounts);

    auto *paidRow = new QGridLayout;
    paidRow->setHorizontalSpacing(12);
    // The amount and the mode share the row evenly, so the mode's longest entry shows whole.
    paidRow->setColumnStretch(0, 1);
    paidRow->setColumnStretch(1, 1);
    m_paid = amountField(QStringLiteral("amountPaidField"), pay);
    m_mode = new QComboBox(pay);
    m_mode->setObjectName(QStringLiteral("paymentMode"));
    // The value travels as item data, which the activated handler reads and refresh searches.
    for (const auto &[label, value] : paymentModes())
        m_mode->addItem(label, value);
    paidRow->addWidget(BookingUi::fieldLabel(tr("Amount Paid Now (₹) *"), m_paid, pay), 0, 0);
    paidRow->addWidget(BookingUi::fieldLabel(tr("Payment Mode *"), m_mode, pay), 0, 1);
    paidRow->addWidget(m_paid, 1, 0);
    paidRow->addWidget(m_mode, 1, 1);
    m_paidError = BookingUi::text(QString(), AppTheme::TextRole::error, pay);
    m_paidError->setObjectName(QStringLiteral("amountPaidError"));
    m_paidError->hide();
    paidRow->addWidget(m_paidError, 2, 0, 1, 2);
    payColumn->addLayout(paidRow);
    m_submitError = BookingUi::text(QString(), AppTheme::TextRole::error, pay);
    m_submitError->setObjectName(QStringLiteral("bookingError"));
    m_submitError->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_submitError->setVisible(false);
    payColumn->addWidget(m_submitError);

    payColumn->addWidget(BookingUi::text(tr("Sample Collection Mode"), AppTheme::TextRole::label, pay));
    auto *tiles = new QHBoxLayout;
    m_lab = new QRadioButton(tr("Visit Lab"), pay);
    m_lab->setObjectName(QStringLiteral("visitLabTile"));
    m_lab->setIcon(Icons::icon(QStringLiteral("apartment"), AppTheme::accent));
    m_home = new QRadioButton(tr("Home (+₹10)"), pay);
    m_home->setObjectName(QStringLiteral("visitHomeTile"));
    m_home->setIcon(Icons::icon(QStringLiteral("person"), AppTheme::accent));
    for (QRadioButton *tile : {m_lab, m_home}) {
        tile->setAccessibleName(tile->text());
        AppStyle::setStyleProperty(tile, "tile", true);
        tiles->addWidget(tile, 1);
    }
    // The group makes the tiles exclusive: checking one unchecks the other, which refresh relies
    // on.
    auto *group = new QButtonGroup(this);
    group->addButton(m_lab);
    group->addButton(m_home);
    payColumn->addLayout(tiles);
    column->addWidget(pay);
    column->addStretch(1);

    // textChanged also fires when refresh sets the text. That is harmless to the state, which gets
    // back the text it already holds, and a further refresh then finds both equal and sets
    // nothing.
    connect(m_discount, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.discountText = text;
        m_state.notify();
    });
    connect(m_paid, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_state.amountPaidText = text;
        m_state.notify();
    });
    // Only what the desk types stops the amount paid from following the net amount.
    connect(m_paid, &QLineEdit::textEdited, this, [this] { m_state.amountPaidTyped = true; });
    // Enter in an amount moves on: an amount half typed must never send the booking
    // (only the confirm button or Ctrl+Enter does).
    BookingUi::onEnter(m_discount, [this] {
        // Focus moves with the amount selected, so the first digit typed replaces it.
        m_paid->setFocus(Qt::TabFocusReason);
        m_paid->selectAll();
    });
    BookingUi::onEnter(m_paid, [this] { m_mode->setFocus(Qt::TabFocusReason); });
    // activated is raised by the user's choice and not by setCurrentIndex, so refresh can select
    // an entry without writing to the state. An entry without a value falls back to "Cash".
    connect(m_mode, &QComboBox::activated, this, [this](int) {
        const QString value = m_mode->currentData().toString();
        m_state.paymentMode = value.isEmpty() ? QStringLiteral("Cash") : value;
        m_state.notify();
    });
    // clicked, unlike toggled, is not raised by setChecked, so refresh can set the tiles without a
    // round trip through the state.
    connect(m_lab, &QRadioButton::clicked, this, [this] { m_state.visitType = QStringLiteral("visit_lab"); m_state.notify(); });
    connect(m_home, &QRadioButton::clicked, this, [this] { m_state.visitType = QStringLiteral("visit_home"); m_state.notify(); });
    // The calls form a chain in which one starts where the previous ended; Qt needs them in this
    // order for Tab to run from discount to paid, mode and tiles.
    setTabOrder(m_discount, m_paid);
    setTabOrder(m_paid, m_mode);
    setTabOrder(m_mode, m_lab);
    // Must come last, since it uses all the widgets made above. The connections are already live,
    // so an amount text waiting in the state passes through textChanged and calls notify during
    // construction.
    refresh();
}

// An empty message hides the label. refresh leaves this label alone, so a message stays through
// later edits until the caller passes an empty one.
void BillingStep::setSubmitError(const QString &message)
{
    m_submitError->setText(message);
    m_submitError->setVisible(!message.isEmpty());
}

QString BillingStep::submitError() const { return m_submitError->text(); }

// Rewrites the whole step from the state and can be called after any change to it.
void BillingStep::refresh()
{
    const BookingSelection &selection = m_state.selection;
    m_name->setText(m_state.name.trimmed());
    // Age "34" and gender "Male" give "34 Yrs / Male • " followed by the phone number.
    m_ageLine->setText(m_state.age + QStringLiteral(" Yrs / ") + m_state.gender + QStringLiteral(" • ") + m_state.phone);
    m_doctor->setText(m_state.doctor ? m_state.doctor->name : tr("Self / Direct Walk-in"));
    m_tests->setText(CountText::of(selection.tests.size(), tr("Test Selected"), tr("Tests Selected")));
    const QStringList samples = selection.distinctSampleTypes();
    m_batches->setText(CountText::of(samples.size(), tr("Sample"), tr("Samples"))
                       + QStringLiteral(" (%1)").arg(samples.join(QStringLiteral(", "))));
    // Taken once, so the subtotal on view is the same figure the discount is checked against.
    const Money subtotal = m_state.subtotal(m_catalogue);
    m_subtotal->setText(BookingUi::rupees(subtotal));
    m_net->setText(BookingUi::rupees(m_state.netPayable(m_catalogue)));
    const QString problem = discountProblem(m_state.discountText, subtotal);
    m_discountError->setText(problem);
    m_discountError->setVisible(!problem.isEmpty());
    // Set in both directions: once the text is acceptable again, the false value takes the mark
    // off the field.
    AppStyle::setStyleProperty(m_discount, "invalid", !problem.isEmpty());
    const QString paidProblem = amountPaidProblem(m_state.amountPaidText);
    m_paidError->setText(paidProblem);
    m_paidError->setVisible(!paidProblem.isEmpty());
    AppStyle::setStyleProperty(m_paid, "invalid", !paidProblem.isEmpty());
    // Writing an equal text would still move the cursor to the end, which would disturb someone
    // typing in the middle of the amount.
    if (m_discount->text() != m_state.discountText)
        m_discount->setText(m_state.discountText);
    if (m_paid->text() != m_state.amountPaidText)
        m_paid->setText(m_state.amountPaidText);
    // findData gives -1 for a mode that is not in the list; the box then keeps its present entry.
    const int mode = m_mode->findData(m_state.paymentMode);
    if (mode >= 0 && mode != m_mode->currentIndex())
        m_mode->setCurrentIndex(mode);
    // Anything other than "visit_home" counts as a lab visit. Qt ignores unchecking the checked
    // button of an exclusive group, so on a change from lab to home this call has no effect and
    // the next one, checking home, releases lab.
    m_lab->setChecked(m_state.visitType != QLatin1String("visit_home"));
    m_home->setChecked(m_state.visitType == QLatin1String("visit_home"));
}
