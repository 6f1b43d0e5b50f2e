#include "widgets/PaymentGuard.h"

#include "widgets/FormSheet.h"
#include "widgets/MessageBar.h"

#include <QEvent>

PaymentGuard::PaymentGuard(FormSheet *form, Route route, UnconfirmedPayments::Subject subject)
    : QObject(form), m_form(form), m_route(route), m_subject(std::move(subject))
{
}

QWidget *PaymentGuard::box() { return m_form->cautionBox(); }

QList<PaymentGuard::Payment> PaymentGuard::refresh()
{
    const QList<Payment> unconfirmed = UnconfirmedPayments::of(m_subject);
    if (m_form) {
        m_form->setCaution(UnconfirmedPayments::cautionText(unconfirmed, m_route));
        // The box names them now: the page's bar does not say them a second time. A form
        // still being made stands in no window yet: its bar is known once it shows.
        m_boxSays.clear();
        for (const Payment &payment : unconfirmed)
            m_boxSays << unknownText(payment);
        if (m_form->isVisible())
            withdrawFromBar();
        else
            m_form->installEventFilter(this);
    }
    return unconfirmed;
}

void PaymentGuard::withdrawFromBar()
{
    for (const QString &said : std::as_const(m_boxSays))
        MessageBar::withdraw(m_form, said);
}

bool PaymentGuard::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: while the form is being torn down its events still pass here, and
    // it is then no longer a form to compare with.
    if (event->type() == QEvent::Show && watched == m_form.data()) {
        m_form->removeEventFilter(this);
        withdrawFromBar();
    }
    return QObject::eventFilter(watched, event);
}

void PaymentGuard::showBox()
{
    if (m_form)
        m_form->setCaution(UnconfirmedPayments::cautionText(UnconfirmedPayments::of(m_subject), m_route));
}

QString PaymentGuard::underWayText() const { return UnconfirmedPayments::underWayText(m_route); }

QCoro::Task<std::optional<WriteOutcome>> PaymentGuard::send(Press press)
{
    QPointer<PaymentGuard> self(this);
    QPointer<FormSheet> form = m_form;
    if (!form || form->isBusy() || form->isAsking() || form->isClosed())
        co_return std::nullopt;
    if (UnconfirmedPayments::isSending(press.payment.subject)) {
        form->setError(underWayText());
        co_return std::nullopt;
    }
    // A total set lower than the one recorded would remove payments with no word said.
    Q_ASSERT(press.total || !UnconfirmedPayments::setsTotal(press.payment.route));
    if (!press.total && UnconfirmedPayments::setsTotal(press.payment.route))
        co_return std::nullopt;
    QList<Overpayment::Question> questions;
    if (press.total)
        if (auto lowering = PaidTotal::question(press.total->saved, press.total->recorded, press.total->whose))
            questions << *lowering;
    if (press.owed)
        if (auto past = Overpayment::question(press.owed->amount, press.owed->due, press.owed->words))
            questions << *past;
    for (const Overpayment::Question &question : std::as_const(questions)) {
        auto asking = form->askFirst(question.title, question.text, question.confirm);
        const bool yes = co_await std::move(asking);
        if (!self || !form || !yes)
            co_return std::nullopt;
    }
    auto clearing = clear(press.payment);
    const bool cleared = co_await std::move(clearing);
    if (!self || !form || !cleared)
        co_return std::nullopt;
    // Started only now: every question is answered and the payment is written down.
    auto request = press.send(press.payment);
    auto guarded = pay(press.payment, std::move(request), press.done, press.refused);
    const std::optional<WriteOutcome> outcome = co_await std::move(guarded);
    co_return outcome;
}

QCoro::Task<bool> PaymentGuard::clear(Payment payment)
{
    QPointer<FormSheet> form = m_form;
    if (!form || form->isBusy() || form->isClosed())
        co_return false;
    const QList<Payment> unconfirmed = UnconfirmedPayments::of(payment.subject);
    if (!unconfirmed.isEmpty() && payment.amount.isPositive()) {
        // Money may already have moved for this subject: nothing goes without a yes.
        const UnconfirmedPayments::Question question =
            UnconfirmedPayments::question(unconfirmed, UnconfirmedPayments::isResend(payment), payment.amount, m_route);
        auto asking = form->askFirst(question.title, question.text, question.confirm);
        const bool yes = co_await std::move(asking);
        if (!form || !yes)
            co_return false;
    }
    if (!UnconfirmedPayments::beginSending(payment)) {
        form->setError(underWayText());
        co_return false;
    }
    co_return true;
}

namespace {

// The payment's call and what must follow its answer whether or not the form is open.
QCoro::Task<WriteOutcome> settling(UnconfirmedPayments::Payment payment, QCoro::Task<WriteOutcome> request)
{
    const WriteOutcome outcome = co_await std::move(request);
    UnconfirmedPayments::settle(payment, outcome);
    co_return outcome;
}

} // namespace

QCoro::Task<std::optional<WriteOutcome>> PaymentGuard::pay(Payment payment, QCoro::Task<WriteOutcome> &&request, QString done,
                                                           QString refused)
{
    QPointer<PaymentGuard> self(this);
    QPointer<FormSheet> form = m_form;
    const QString unknown = unknownText(payment);
    const std::function<OutcomeWords(const WriteOutcome &)> words = [done, refused, unknown](const WriteOutcome &outcome) {
        return OutcomeWords{outcome.done() && !outcome.message.isEmpty() ? outcome.message : done, refused, unknown};
    };
    auto paying = settling(payment, std::move(request));
    if (!form)
        co_return std::nullopt;
    auto submitting = form->submit(std::move(paying), words);
    const std::optional<WriteOutcome> outcome = co_await std::move(submitting);
    if (!self || !outcome)
        co_return std::nullopt;
    // The box says from now on what stands in doubt, this payment among it. The page's bar
    // keeps saying it too: a form closes on an outcome not known, and the bar is then where
    // it is said, until the form is opened again over it.
    showBox();
    co_return outcome;
}

QString PaymentGuard::unknownText(const Payment &payment) { return UnconfirmedPayments::unknownOutcomeText(payment); }
