#include "providers/CheckoutFlow.h"

#include "providers/BookingProvider.h"

namespace CheckoutFlow {

void placeOrder(BookingProvider &booking, const QString &name, const QString &address, const QString &phone)
{
    booking.setBeneficiary(address.trimmed(), booking.patientAge(), booking.patientGender(), name.trimmed(), phone.trimmed());
}

QCoro::Task<bool> payNow(BookingProvider &booking)
{
    if (booking.isSubmitting())
        co_return false;
    booking.setUnpaid();
    co_return co_await booking.submitBooking();
}

} // namespace CheckoutFlow
