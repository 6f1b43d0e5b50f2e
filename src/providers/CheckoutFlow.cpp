/*
 * Checks a catalogue order and sends it, with the caller's booking object carrying the state
 * between the two steps: placeOrder stores the beneficiary, and payNow repeats the same check
 * before it submits.
 */
#include "providers/CheckoutFlow.h"

#include "models/PatientRules.h"
#include "providers/BookingProvider.h"

#include <algorithm>

namespace CheckoutFlow {

QString orderProblem(const BookingProvider &booking)
{
    const QList<TestModel> &tests = booking.selectedTests();
    if (tests.isEmpty())
        return BookingProvider::kNoTests;
    if (std::any_of(tests.cbegin(), tests.cend(), [](const TestModel &t) { return t.isBuiltIn; }))
        return BookingProvider::kBuiltInTests;
    if (const QList<TestModel> unpriced = booking.unpricedTests(); !unpriced.isEmpty())
        return BookingProvider::priceNotKnownProblem(unpriced.first());
    return PatientRules::bookingPatientProblem(booking.patientName(), booking.patientPhone());
}

QString placeOrder(BookingProvider &booking, const QString &name, const QString &address, const QString &phone)
{
    // The checkout asks for no age or gender: none goes out, nor a registered patient.
    booking.setBeneficiary(address.trimmed(), std::nullopt, QString(), name.trimmed(), phone.trimmed());
    // Runs on the stored beneficiary, which stays in the booking even when a reason comes back.
    return orderProblem(booking);
}

QCoro::Task<bool> payNow(BookingProvider &booking)
{
    // A second call while the first is still sending ends here with false, so it submits nothing.
    if (booking.isSubmitting() || !orderProblem(booking).isEmpty())
        co_return false;
    booking.setUnpaid();
    co_return co_await booking.submitBooking();
}

} // namespace CheckoutFlow
