#pragma once
#include "models/WriteOutcome.h"
#include "services/UnconfirmedPayments.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <optional>

class FormSheet;
class QWidget;

// The one guard of a form that moves money (a payment of a booking, a commission payout,
// an income or expense entry): every such form goes through it, so that no route forgets
// a step. It
//  - owns the form's message of payments whose outcome is not known: one box, placed by
//    the form under its heading, in one wording (UnconfirmedPayments::cautionText), also
//    after a send of its own whose answer was not known;
//  - checks before a send that no payment of the same subject is under way, names those in
//    doubt and asks (send the same one again, or record a further one), and writes the
//    payment down as under way;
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

    // Every step before `payment` goes: refused (said in the form's error box) while one of
    // the subject is under way; when payments are in doubt, named and asked about; then
    // written down as under way. True when it may go now; the caller then sends it at once
    // through pay(). The caller checks that the form still exists after the await.
    QCoro::Task<bool> clear(Payment payment);

    // Sends `request` (the payment's own call, started just now, which must not settle it)
    // as the form's one write: what is remembered of the payment is settled when the answer
    // comes, also when the form has gone by then; the outcome is said with `done` for a
    // payment done and `refused` leading a refusal, and a payment not known in the guard's
    // words. Answers the outcome while the form is open (none otherwise); not known, the
    // box names the payment from then on.
    QCoro::Task<std::optional<WriteOutcome>> pay(Payment payment, QCoro::Task<WriteOutcome> &&request, QString done,
                                                 QString refused);

    // The one wording of a payment whose answer did not say what became of it.
    static QString unknownText(const Payment &payment);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showBox();
    void withdrawFromBar();
    QPointer<FormSheet> m_form;
    QStringList m_boxSays;   // what the box says, taken off the window's bar once it shows
    Route m_route;
    UnconfirmedPayments::Subject m_subject;
};
