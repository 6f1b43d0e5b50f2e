#pragma once
#include "models/WriteOutcome.h"
#include "services/UnconfirmedPayments.h"

#include <QCoroTask>
#include <functional>

// The payment forms' way to the server. A payment goes with the body and the key its
// form's payment guard prepared (UnconfirmedPayments::prepare); the guard settles the
// memory of payments in doubt, this only sends. It holds no state.
class PaymentsProvider {
public:
    PaymentsProvider() = delete;

    // The payment, and then `onDone` (the opener's reload) unless it was refused: the server
    // may hold a new payment. Runs to its end whether or not the form is still open.
    static QCoro::Task<WriteOutcome> sendAndReload(UnconfirmedPayments::Payment payment, std::function<void()> onDone);
};
