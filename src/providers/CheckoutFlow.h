#pragma once
#include <QCoroTask>
#include <QString>

class BookingProvider;

// The two steps of the catalogue checkout that change the booking.
namespace CheckoutFlow {

// "Place Order": the beneficiary as typed, without blanks around it, with the age and
// gender already held and no registered-patient id (one left by the wizard is cleared).
void placeOrder(BookingProvider &booking, const QString &name, const QString &address, const QString &phone);

// "Pay Now": the booking is sent as unpaid with the chosen method's mode; no payment is
// taken here. True when the server took it (or it was kept to send later).
QCoro::Task<bool> payNow(BookingProvider &booking);

} // namespace CheckoutFlow
