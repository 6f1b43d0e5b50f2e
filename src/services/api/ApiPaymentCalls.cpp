#include "services/api/ApiPaymentCalls.h"

#include "services/api/ApiRequest.h"

QCoro::Task<WriteOutcome> ApiPaymentCalls::sendPayment(UnconfirmedPayments::Route route, RecordId record, QJsonObject body,
                                                       QString key)
{
    using Route = UnconfirmedPayments::Route;
    // One key for every try of this payment, the second payout route's included.
    if (key.isEmpty())
        key = UnconfirmedPayments::newKey();
    const QString id = record.text();
    switch (route) {
    case Route::invoice: {
        const HttpReply reply = co_await ApiRequest::sendKeyed("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/invoices/%1/payment").arg(id)), body, key);
        co_return ApiRequest::writeOutcome(reply);
    }
    case Route::report: {
        const HttpReply reply = co_await ApiRequest::sendKeyed("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/reports/%1/payment").arg(id)), body, key);
        // What the server said of a payment it took is shown as it said it.
        co_return ApiRequest::writeOutcomeWithWords(reply);
    }
    case Route::booking: {
        const HttpReply reply = co_await ApiRequest::sendKeyed("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/bookings/%1/payment").arg(id)), body, key);
        co_return ApiRequest::writeOutcome(reply);
    }
    case Route::payout: {
        const HttpReply first = co_await ApiRequest::sendKeyed("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/doctors/%1/payout").arg(id)), body, key);
        // After a server error or a lost answer the first route may already have paid, so
        // only a route that does not exist sends the payout on to the other.
        if (!first.statusIn({404}))
            co_return ApiRequest::writeOutcome(first);
        const HttpReply second = co_await ApiRequest::sendKeyed("POST", ApiRequest::apiUrl(QStringLiteral("/doctors/%1/payout").arg(id)), body, key);
        co_return ApiRequest::writeOutcome(second);
    }
    case Route::income:
    case Route::expense:
        break;
    }
    // A ledger entry is saved by its own call: no route of a record's payment takes it.
    co_return WriteOutcome::refusedWith(QStringLiteral("A ledger entry is not a payment of a record: nothing was sent."));
}

QCoro::Task<WriteOutcome> ApiPaymentCalls::sendPayment(UnconfirmedPayments::Payment payment)
{
    // A remembered payment was sent to its record's id once: one that is no id was never sent.
    const std::optional<RecordId> record = payment.record;
    if (!record)
        co_return RecordId::refused();
    // A payment against an invoice of an amount nobody knows is no payment: its body would
    // carry the mode alone, so nothing goes out.
    if (payment.route == UnconfirmedPayments::Route::invoice && !payment.amount.known())
        co_return WriteOutcome::refusedWith(QStringLiteral("Please enter a valid payment amount."));
    co_return co_await sendPayment(payment.route, *record, payment.body, payment.key);
}
