#include "services/UnconfirmedPayments.h"

#include "models/InvoiceModel.h"
#include "models/InvoiceRules.h"
#include "services/Clock.h"

#include <QHash>
#include <QSet>
#include <QUuid>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using PaymentRecord = std::pair<int, qint64>;

struct PaymentsInDoubt {
    QHash<PaymentRecord, QList<UnconfirmedPayments::Payment>> unconfirmed;
    QSet<PaymentRecord> sending;
};

PaymentsInDoubt &paymentsInDoubt()
{
    static PaymentsInDoubt store;
    return store;
}

PaymentRecord paymentRecord(UnconfirmedPayments::Record record, qint64 id) { return {int(record), id}; }

// Two readings of one figure differ only when both were read and differ by a paisa or more.
bool figureMoved(const std::optional<double> &then, const std::optional<double> &now)
{
    return then && now && std::abs(*then - *now) >= 0.005;
}

} // namespace

QString UnconfirmedPayments::newKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

UnconfirmedPayments::Payment UnconfirmedPayments::prepare(Record record, qint64 id, const QJsonObject &body, double amount,
                                                          const QString &mode, const QString &notes, const Figures &seen)
{
    for (const Payment &known : paymentsInDoubt().unconfirmed.value(paymentRecord(record, id)))
        if (known.body == body)
            return known;
    return Payment{newKey(), body, amount, mode, notes, Clock::instance().now(), seen};
}

bool UnconfirmedPayments::isResend(Record record, qint64 id, const Payment &payment)
{
    for (const Payment &known : paymentsInDoubt().unconfirmed.value(paymentRecord(record, id)))
        if (known.key == payment.key)
            return true;
    return false;
}

QList<UnconfirmedPayments::Payment> UnconfirmedPayments::of(Record record, qint64 id)
{
    return paymentsInDoubt().unconfirmed.value(paymentRecord(record, id));
}

QList<qint64> UnconfirmedPayments::records(Record record)
{
    QList<qint64> ids;
    for (auto it = paymentsInDoubt().unconfirmed.cbegin(); it != paymentsInDoubt().unconfirmed.cend(); ++it)
        if (it.key().first == int(record))
            ids << it.key().second;
    return ids;
}

void UnconfirmedPayments::settle(Record record, qint64 id, const Payment &sent, const WriteOutcome &outcome)
{
    auto &store = paymentsInDoubt().unconfirmed;
    const PaymentRecord at = paymentRecord(record, id);
    QList<Payment> list = store.value(at);
    const auto same = std::find_if(list.begin(), list.end(), [&](const Payment &p) { return p.key == sent.key; });
    if (outcome.unknown()) {
        if (same == list.end() && sent.amount > 0)
            list.append(sent);
    } else if (same != list.end()) {
        list.erase(same);
    }
    if (list.isEmpty())
        store.remove(at);
    else
        store.insert(at, list);
}

bool UnconfirmedPayments::observe(Record record, qint64 id, const Figures &now)
{
    auto &store = paymentsInDoubt().unconfirmed;
    const auto it = store.find(paymentRecord(record, id));
    if (it == store.end())
        return false;
    for (const Payment &p : std::as_const(*it)) {
        if (figureMoved(p.seen.paid, now.paid) || figureMoved(p.seen.due, now.due)) {
            store.erase(it);
            return true;
        }
    }
    return false;
}

UnconfirmedPayments::Figures UnconfirmedPayments::figuresOf(const InvoiceModel &invoice)
{
    return Figures{invoice.paidKnown ? std::optional<double>(invoice.paidAmount) : std::nullopt,
                   invoice.dueKnown ? std::optional<double>(invoice.dueAmount) : std::nullopt};
}

bool UnconfirmedPayments::beginSending(Record record, qint64 id)
{
    auto &sending = paymentsInDoubt().sending;
    const PaymentRecord at = paymentRecord(record, id);
    if (sending.contains(at))
        return false;
    sending.insert(at);
    return true;
}

void UnconfirmedPayments::endSending(Record record, qint64 id) { paymentsInDoubt().sending.remove(paymentRecord(record, id)); }

bool UnconfirmedPayments::isSending(Record record, qint64 id)
{
    return paymentsInDoubt().sending.contains(paymentRecord(record, id));
}

void UnconfirmedPayments::clear()
{
    // What is under way ends by itself; only what is remembered goes.
    paymentsInDoubt().unconfirmed.clear();
}

QString UnconfirmedPayments::sentText(const Payment &payment)
{
    const QDateTime when = payment.sentAt;
    const bool today = when.date() == Clock::instance().now().date();
    const QString time = when.toString(today ? QStringLiteral("HH:mm") : QStringLiteral("d MMM, HH:mm"));
    return QStringLiteral("%1 sent at %2").arg(InvoiceRules::money(payment.amount), time);
}

namespace {

// "₹220.00 sent at 14:02", "… and ₹100.00 sent at 14:05".
QString paymentsSentText(const QList<UnconfirmedPayments::Payment> &payments)
{
    QStringList sent;
    for (const UnconfirmedPayments::Payment &p : payments)
        sent << UnconfirmedPayments::sentText(p);
    if (sent.size() <= 1)
        return sent.value(0);
    return sent.mid(0, sent.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + sent.last();
}

} // namespace

UnconfirmedPayments::Question UnconfirmedPayments::question(const QList<Payment> &unconfirmed, bool again, double amount)
{
    const QString earlier = QStringLiteral("%1 %2 not confirmed by the server and may have been recorded.")
                                .arg(paymentsSentText(unconfirmed),
                                     unconfirmed.size() == 1 ? QStringLiteral("was") : QStringLiteral("were"));
    const QString money = InvoiceRules::money(amount);
    if (again)
        return Question{QStringLiteral("Send the Payment Again?"),
                        earlier + QStringLiteral(" Send it again? It goes with its first reference, so a server that took "
                                                 "it does not record it twice."),
                        QStringLiteral("Send %1 Again").arg(money)};
    return Question{QStringLiteral("A Payment Is Not Confirmed"),
                    earlier + QStringLiteral(" Record %1 as a further payment?").arg(money),
                    QStringLiteral("Record %1").arg(money)};
}

QString UnconfirmedPayments::noticeText(const QList<Payment> &payments)
{
    if (payments.isEmpty())
        return QString();
    const QString listed = paymentsSentText(payments);
    const bool one = payments.size() == 1;
    return QStringLiteral("%1 %2 not confirmed by the server: %3 may have been recorded. Check what stands before paying "
                          "again; the same payment sent again goes with its first reference, so a server that took it "
                          "does not record it twice.")
        .arg(listed, one ? QStringLiteral("was") : QStringLiteral("were"), one ? QStringLiteral("it") : QStringLiteral("they"));
}
