#pragma once
#include <QCoroTask>
#include <QString>

class BookingProvider;

// The two steps of the catalogue checkout that change its order: the checkout's own booking
// object (StateRegistry::checkout), never the wizard's.
namespace CheckoutFlow {

// Why the order cannot go on as the booking holds it: no test chosen, a built-in sample
// test, a test whose price is not known (named), then the beneficiary's name and phone by
// the booking wizard's own patient rule. Empty when it can.
QString orderProblem(const BookingProvider &booking);

// "Place Order": the beneficiary as typed, without blanks around it, with no age, gender or
// registered-patient id (the checkout asks for none).
// Answers why the order cannot go on to payment, or nothing when it can.
QString placeOrder(BookingProvider &booking, const QString &name, const QString &address, const QString &phone);

// "Confirm Booking": the booking is sent as unpaid with the chosen method's mode; no payment is
// taken here. True when the server took it (or it was kept to send later); false, with
// nothing sent, while orderProblem names a reason.
QCoro::Task<bool> payNow(BookingProvider &booking);

} // namespace CheckoutFlow
