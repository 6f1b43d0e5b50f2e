#include "providers/CheckoutFlow.h"

#include "models/PatientRules.h"
#include "providers/BookingProvider.h"

namespace CheckoutFlow {

QString orderProblem(const BookingProvider &booking)
{
    if (booking.selectedTests().isEmpty())
        return BookingProvider::kNoTests;
    return PatientRules::bookingPatientProblem(booking.patientName(), booking.patientPhone());
}

QString placeOrder(BookingProvider &booking, const QString &name, const QString &address, const QString &phone)
{
    booking.setBeneficiary(address.trimmed(), booking.patientAge(), booking.patientGender(), name.trimmed(), phone.trimmed());
    return orderProblem(booking);
}

QCoro::Task<bool> payNow(BookingProvider &booking)
{
    if (booking.isSubmitting() || !orderProblem(booking).isEmpty())
        co_return false;
    booking.setUnpaid();
    co_return co_await booking.submitBooking();
}

} // namespace CheckoutFlow
