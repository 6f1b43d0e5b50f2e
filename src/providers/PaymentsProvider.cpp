/*
 * Sends one prepared payment and then runs the caller's callback unless the server refused it; an
 * empty callback is skipped.
 */
#include "providers/PaymentsProvider.h"

#include "services/ApiService.h"

QCoro::Task<WriteOutcome> PaymentsProvider::sendAndReload(UnconfirmedPayments::Payment payment, std::function<void()> onDone)
{
    const WriteOutcome outcome = co_await ApiService::sendPayment(payment);
    if (!outcome.refused() && onDone)
        onDone();
    co_return outcome;
}
