#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "models/WriteOutcome.h"
#include "services/UnconfirmedPayments.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>

// Every request that moves money, by its route: the invoice's payment, the report's
// payment, the booking's payment and a doctor's commission payout. Each goes with an
// Idempotency-Key (the one given, else a new one), so that a payment not confirmed can be
// sent again as it first went, from the form of its own route.
class ApiPaymentCalls {
public:
    ApiPaymentCalls() = delete;

    // POST the body to the route's record: /pathology/invoices/{id}/payment,
    // /pathology/reports/{id}/payment (done keeps the server's words),
    // /pathology/bookings/{id}/payment, or /pathology/doctors/{id}/payout, and only when
    // that route does not exist (404), /doctors/{id}/payout with the same key. Done on a
    // 2xx that does not say it failed, refused on a 4xx, else not known. A ledger's route
    // (income, expense) is refused without sending.
    static QCoro::Task<WriteOutcome> sendPayment(UnconfirmedPayments::Route route, RecordId record, QJsonObject body,
                                                 QString key = QString());
    // The payment as it is remembered: its request to its record, with its key. A record that
    // is no id, or an invoice's payment of an amount not known, is refused without sending.
    static QCoro::Task<WriteOutcome> sendPayment(UnconfirmedPayments::Payment payment);
};
