#pragma once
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
