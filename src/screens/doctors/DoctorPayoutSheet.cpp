/*
 * Pays a doctor's commission from a sheet that shows the unpaid balance and asks for an amount and
 * a method. The constructor fills the amount from the balance, then startFromUnconfirmed()
 * replaces it if an earlier payout has no known outcome. pay() checks the id and the amount,
 * prepares the payment and gives it to PaymentGuard together with a function that sends it. The
 * sheet closes only when an outcome came back that was not a refusal.
 */
#include "screens/doctors/DoctorPayoutSheet.h"

#include "models/PayoutDraft.h"

#include "config/AppTheme.h"
#include "models/DoctorRules.h"
#include "models/GivenText.h"
#include "providers/DoctorsProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/PaymentGuard.h"
#include "widgets/StandardDialog.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

// The provider is kept by reference and must outlive the sheet. The doctor is the sheet's own
// copy, and the balance shown, the prefilled amount and the check in pay() all read it.
DoctorPayoutSheet::DoctorPayoutSheet(DoctorsProvider &doctors, DoctorModel doctor, QWidget *parent)
    : FormSheet(parent), m_doctors(doctors), m_doctor(std::move(doctor))
{
    setObjectName(QStringLiteral("doctorPayoutSheet"));
    setAccessibleName(QStringLiteral("Pay Doctor Commission"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 4, 24, 24);
    layout->setSpacing(12);

    auto *titles = new QVBoxLayout();
    auto *title = new QLabel(QStringLiteral("Pay Doctor Commission"), this);
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 19, QFont::Bold);
    titles->addWidget(title);
    layout->addWidget(heading(this, titles));
    // The guard is told which payments concern this sheet by the route and subject(). That call is
    // possible here because m_doctor is set before the body runs.
    m_guard = new PaymentGuard(this, UnconfirmedPayments::Route::payout, subject());
    layout->addWidget(m_guard->box());

    auto *who = new QFrame(this);
    AppStyle::setStyleProperty(who, "surface", QStringLiteral("summaryBox"));
    auto *whoColumn = new QVBoxLayout(who);
    whoColumn->setContentsMargins(14, 10, 14, 10);
    auto *name = new QLabel(GivenText::orDashes(m_doctor.name), who);
    AppStyle::setTextRole(name, AppTheme::TextRole::title);
    auto *clinic = new QLabel(m_doctor.clinic.value_or(QString()), who);
    AppStyle::setTextRole(clinic, AppTheme::TextRole::caption);
    whoColumn->addWidget(name);
    whoColumn->addWidget(clinic);
    layout->addWidget(who);

    auto *band = new QFrame(this);
    band->setObjectName(QStringLiteral("unpaidBand"));
    AppStyle::setStyleProperty(band, "surface", QStringLiteral("directoryBand"));
    auto *bandRow = new QHBoxLayout(band);
    bandRow->setContentsMargins(14, 10, 14, 10);
    auto *bandLabel = new QLabel(QStringLiteral("Unpaid Commission Balance:"), band);
    AppStyle::setTextRole(bandLabel, AppTheme::TextRole::warning);
    auto *balance = new QLabel(m_doctor.unpaidCommission.text(), band);
    balance->setObjectName(QStringLiteral("unpaidBalance"));
    AppStyle::setTextRole(balance, AppTheme::TextRole::warningTitle);
    bandRow->addWidget(bandLabel, 1);
    bandRow->addWidget(balance);
    layout->addWidget(band);

    layout->addWidget(errorBox());

    m_amount = new QLineEdit(DoctorRules::prefillAmount(m_doctor.unpaidCommission), this);
    m_amount->setObjectName(QStringLiteral("payoutAmount"));
    m_amount->setPlaceholderText(QStringLiteral("Enter payout amount..."));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->addAction(Icons::icon(QStringLiteral("currency_rupee"), AppTheme::muted), QLineEdit::LeadingPosition);
    markSheetInput(m_amount);
    addBusyControl(m_amount);
    addField(layout, QStringLiteral("Payout Amount (\u20B9) *"), m_amount);
    // Enter in the amount field takes the same path as the confirm button below.
    connect(m_amount, &QLineEdit::returnPressed, this, [this] { confirm(); });

    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("payoutMethod"));
    // The label is shown while the value travels with the payment. startFromUnconfirmed() also
    // finds the entry by that value, so the two must stay paired.
    for (const DoctorRules::PaymentMethod &method : DoctorRules::paymentMethods())
        m_method->addItem(method.label, method.value);
    addBusyControl(m_method);
    addField(layout, QStringLiteral("Payment Method *"), m_method);

    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    auto *cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("payoutCancel"));
    AppStyle::setStyleProperty(cancel, "variant", QStringLiteral("outline"));
    connect(cancel, &QPushButton::clicked, this, &FormSheet::closeSheet);
    addBusyControl(cancel);
    buttons->addWidget(cancel, 1);
    m_confirm = new CustomButton(QStringLiteral("Generate Voucher & Mark Paid"), this);
    m_confirm->setObjectName(QStringLiteral("confirmPayout"));
    m_confirm->setAccessibleName(QStringLiteral("Generate Voucher & Mark Paid"));
    m_confirm->setIcon(Icons::icon(QStringLiteral("check_circle"), AppTheme::surface));
    addBusyButton(m_confirm, QStringLiteral("Processing..."));
    connect(m_confirm, &QAbstractButton::clicked, this, [this] { confirm(); });
    // The stretch factors give the confirm button twice the room of Cancel where their minimum
    // widths allow: a row 310 wide less the spacing of 10 splits into 100 and 200.
    buttons->addWidget(m_confirm, 2);
    layout->addLayout(buttons);
    // This comes last because it writes to the amount and method fields and asks the guard, all of
    // which must exist.
    startFromUnconfirmed();
}

// Only the doctor is filled in. The constructor and pay() both use this one subject, so the guard
// and the prepared payment speak of the same doctor.
UnconfirmedPayments::Subject DoctorPayoutSheet::subject() const
{
    UnconfirmedPayments::Subject doctor;
    doctor.doctor = RecordId::of(m_doctor.id);
    return doctor;
}

void DoctorPayoutSheet::startFromUnconfirmed()
{
    // A payout whose outcome is not known may stand although the balance shown does not
    // say so yet: the sheet names it and starts from it, not from the whole balance, so
    // that confirming sends that payout again with its first key.
    const std::optional<UnconfirmedPayments::Payment> last =
        UnconfirmedPayments::lastOwn(m_guard->refresh(), UnconfirmedPayments::Route::payout, RecordId::of(m_doctor.id));
    // With nothing unconfirmed the amount prefilled from the balance stays.
    if (!last)
        return;
    // With 500 unpaid and an unconfirmed payout of 200, the field ends at 200 rather than the
    // balance.
    m_amount->setText(last->amount.plainText());
    // findData() gives -1 for a method that is not in the list. The present choice is then kept,
    // since setting -1 would leave the box with nothing selected.
    if (const int method = m_method->findData(last->mode); method >= 0)
        m_method->setCurrentIndex(method);
}

// The sheet copies the doctor, so the caller's record need not last as long as the sheet is open.
BottomSheet *DoctorPayoutSheet::open(QWidget *page, DoctorsProvider &doctors, const DoctorModel &doctor)
{
    auto *sheet = new DoctorPayoutSheet(doctors, doctor);
    return openInSheet(page, sheet);
}

// Every early return comes before the payment is prepared, so a refused press leaves nothing
// behind but its message.
QCoro::Task<void> DoctorPayoutSheet::pay()
{
    // A further press is dropped while the sheet is busy or asking, so one payout is not started
    // twice from here.
    if (isBusy() || isAsking())
        co_return;
    // The payout routes name the doctor's id; without one no payout goes out.
    const std::optional<RecordId> doctorId = m_doctor.recordId();
    if (!doctorId) {
        const QString why = DoctorRules::noRecordIdText(m_doctor);
        setError(why);
        MessageBar::show(this, why, MessageBar::Kind::failure);
        co_return;
    }
    const DoctorRules::PayoutCheck check = DoctorRules::checkPayout(m_amount->text(), m_doctor.unpaidCommission);
    // An amount that is not known is how checkPayout() refuses, and its message gives the reason.
    // The text goes both into the sheet's error box and into the message bar.
    if (!check.amount.known()) {
        setError(check.message);
        MessageBar::show(this, check.message, MessageBar::Kind::failure);
        co_return;
    }
    setError(std::nullopt);
    const Money amount = check.amount;
    const QString method = m_method->currentData().toString();
    PaymentGuard::Press press;
    // The payment is put together once, with its body, amount and method taken from the same two
    // local values. The last pair is the balances before this payout, with the paid one first and
    // the unpaid one second.
    press.payment = UnconfirmedPayments::prepare(UnconfirmedPayments::Route::payout, RecordId::of(m_doctor.id), subject(),
                                                 PayoutDraft{method, amount}.toBody(), amount, method, QString(),
                                                 {m_doctor.paidCommission, m_doctor.unpaidCommission});
    // More than the unpaid balance was refused above: nothing goes past what is owed.
    DoctorsProvider *doctors = &m_doctors;
    // The send function captures the provider's address and a copy of the id instead of `this`, so
    // it does not touch the sheet and can run after the sheet is destroyed.
    const RecordId doctor = *doctorId;
    // Method, amount and key are read from the payment handed in, not from the form. They stay
    // together even if the guard passes a payment other than the one prepared above, such as an
    // earlier one with its first key.
    press.send = [doctors, doctor](UnconfirmedPayments::Payment payment) {
        return doctors->payCommission(doctor, payment.mode, payment.amount, payment.key);
    };
    // Both texts are made before sending, while the sheet and its doctor are sure to exist.
    const OutcomeWords words = DoctorRules::payoutWords(m_doctor.unpaidCommission, amount, m_doctor.name);
    press.done = words.done;
    press.refused = words.refused;
    // The sheet may be gone when the wait ends, so this pointer is tested before closeSheet() is
    // called on it.
    QPointer<DoctorPayoutSheet> self(this);
    auto sending = m_guard->send(std::move(press));
    const std::optional<WriteOutcome> outcome = co_await std::move(sending);
    // Refused, the sheet stays with what was typed; closed while it ran, the page has said it.
    if (outcome && self && !outcome->refused())
        closeSheet();
}
