#pragma once
#include "models/Overpayment.h"
#include "models/PaidTotal.h"
#include "models/WriteOutcome.h"
#include "services/UnconfirmedPayments.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <optional>

class FormSheet;
class QWidget;

// The one guard of a form that moves money (a payment of a booking, a commission payout,
// an income or expense entry): every such form sends through its one step, send(), so that
// no form leaves a step out. The guard
//  - owns the form's message of payments whose outcome is not known: one box, placed by
//    the form under its heading, in one wording (UnconfirmedPayments::cautionText), also
//    after a send of its own whose answer was not known;
//  - refuses a press while a payment of the same subject is under way;
//  - asks before a total paid is set below the one recorded (PaidTotal::question), and
//    before money goes past what is owed or against a due that is not known
//    (Overpayment::question);
//  - names the payments in doubt and asks (send the same one again, or record a further
//    one), and writes the payment down as under way;
//  - sends it through the form's one write, settles what is remembered of it whatever
//    becomes of the form, and says the outcome in the one wording of a payment not known.
class PaymentGuard : public QObject {
    Q_OBJECT
public:
    using Route = UnconfirmedPayments::Route;
    using Payment = UnconfirmedPayments::Payment;

    PaymentGuard(FormSheet *form, Route route, UnconfirmedPayments::Subject subject);

    // The box that names the payments in doubt; the form places it under its heading.
    QWidget *box();
    void setSubject(const UnconfirmedPayments::Subject &subject) { m_subject = subject; }
    const UnconfirmedPayments::Subject &subject() const { return m_subject; }

    // Reads again what is in doubt for the subject and shows it in the box, taking the same
    // words off the window's message bar; answers the payments, oldest first, so that the
    // form can start from the last of its own.
    QList<Payment> refresh();

    // What the form says while a payment of its subject is under way.
    QString underWayText() const;

    // What a form hands at a press: its draft, as the form holds it at the press, and its send.
    struct Press {
        // The payment the press is (UnconfirmedPayments::prepare).
        Payment payment;
        // What the payment is held against, in the form's words: an amount past `due`, or
        // against a due that is not known, goes only on a yes. For a route that sets the
        // total paid, the amount is the total. None where the form takes money nobody owes
        // (a ledger entry) or refuses more than is owed itself (a payout).
        struct Owed {
            Money amount;
            Money due;
            Overpayment::Words words;
        };
        std::optional<Owed> owed;
        // A route that sets the total paid: the total saved, what is recorded now and the
        // record's name for the question; a lower total goes only on a yes. Required of
        // such a route.
        struct Total {
            Money saved;
            PaidTotal::Recorded recorded;
            QString whose;
        };
        std::optional<Total> total;
        // The payment's own call, started only once every question is answered; it sends
        // the payment it is handed and must not settle it.
        std::function<QCoro::Task<WriteOutcome>(Payment)> send;
        // What the page says of a payment done, and what leads a refusal.
        QString done;
        QString refused;
    };

    // The one payment step: nothing while the form is busy, asking or closed; refused (said in
    // the form's error box) while a payment of the subject is under way; then the questions,
    // each going on only on a yes: a total below the recorded one, money past what is owed,
    // the payments in doubt; then the payment is written down as under way and sent as the
    // form's one write, what is remembered of it is settled when the answer comes (also when
    // the form has gone by then), and the outcome is said with `done`, `refused` or the
    // guard's words of a payment not known. Answers the outcome while the form is open; none
    // when nothing was sent or the form has gone. Not known, the box names the payment from
    // then on.
    QCoro::Task<std::optional<WriteOutcome>> send(Press press);

    // The one wording of a payment whose answer did not say what became of it.
    static QString unknownText(const Payment &payment);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The questions of the payments in doubt, then the payment written down as under way.
    QCoro::Task<bool> clear(Payment payment);
    // Sends `request` as the form's one write, settling the payment when the answer comes.
    QCoro::Task<std::optional<WriteOutcome>> pay(Payment payment, QCoro::Task<WriteOutcome> &&request, QString done,
                                                 QString refused);
    void showBox();
    void withdrawFromBar();
    QPointer<FormSheet> m_form;
    QStringList m_boxSays;   // what the box says, taken off the window's bar once it shows
    Route m_route;
    UnconfirmedPayments::Subject m_subject;
};
