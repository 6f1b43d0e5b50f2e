#pragma once
#include "models/BookingPaymentDraft.h"
#include "models/InvoicePaymentDraft.h"
#include "models/ReportPaymentChanges.h"
#include "services/ApiService.h"
#include "services/UnconfirmedPayments.h"

#include <QCoroTask>

// A remembered payment sent again as the payment guard sends it: its request with its key,
// then what is remembered of it settled by the answer.
inline WriteOutcome payAndSettle(const UnconfirmedPayments::Payment &payment)
{
    const WriteOutcome outcome = QCoro::waitFor(ApiService::sendPayment(payment));
    UnconfirmedPayments::settle(payment, outcome);
    return outcome;
}

// What the page's bar and the form's box say of the last payment in doubt of `subject`
// ("₹220.00 sent at 14:02 was not confirmed by the server: …"); empty while none is.
inline QString inDoubtText(const UnconfirmedPayments::Subject &subject)
{
    const QList<UnconfirmedPayments::Payment> held = UnconfirmedPayments::of(subject);
    return held.isEmpty() ? QString() : UnconfirmedPayments::unknownOutcomeText(held.last());
}

// A payment as its form sends it: prepared for its route and record (a payment of the same
// money not confirmed goes again as it first went), then sent. A `key` given stands for the
// key of a first try that the form holds.
struct SentPayment {
    UnconfirmedPayments::Payment payment;
    WriteOutcome outcome;
};

inline QCoro::Task<SentPayment> sendAsForm(UnconfirmedPayments::Route route, RecordId record, QJsonObject body,
                                           Money amount, QString mode, QString key = QString())
{
    UnconfirmedPayments::Payment payment = UnconfirmedPayments::prepare(route, record, UnconfirmedPayments::Subject{}, body,
                                                                        amount, mode, QString(), UnconfirmedPayments::Figures{});
    if (!key.isEmpty())
        payment.key = key;
    // Made before it is awaited: GCC 12 mishandles temporaries inside co_await.
    auto sending = ApiService::sendPayment(payment);
    const WriteOutcome outcome = co_await std::move(sending);
    co_return SentPayment{payment, outcome};
}

// The invoice's payment sheet: the draft's body, moving the draft's amount.
inline QCoro::Task<SentPayment> payInvoice(RecordId invoice, InvoicePaymentDraft draft, QString key = QString())
{
    auto sending = sendAsForm(UnconfirmedPayments::Route::invoice, invoice, draft.toBody(), draft.amount, draft.mode, key);
    co_return co_await std::move(sending);
}

// The report's payment editor: the changes' body, moving the payment it adds.
inline QCoro::Task<WriteOutcome> payReport(RecordId report, ReportPaymentChanges changes, QString key = QString())
{
    auto sending = sendAsForm(UnconfirmedPayments::Route::report, report, changes.toBody(), changes.addPayment,
                              changes.paymentMode, key);
    co_return (co_await std::move(sending)).outcome;
}

// The booking's payment dialog: the draft's body, setting the total paid.
inline QCoro::Task<WriteOutcome> payBooking(RecordId booking, BookingPaymentDraft draft, QString key = QString())
{
    auto sending = sendAsForm(UnconfirmedPayments::Route::booking, booking, draft.toBody(), draft.amount, draft.mode, key);
    co_return (co_await std::move(sending)).outcome;
}
