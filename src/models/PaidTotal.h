#pragma once
#include "models/Money.h"
#include "models/Overpayment.h"
#include "models/PaymentStatus.h"

#include <QString>
#include <optional>

// A save that sets the total paid (a booking's payment) replaces the total recorded: a
// total below it removes payments the desk took earlier, which typing only today's payment
// into a field that starts from the recorded total does by a slip. Every form that sets a
// total asks the same question, naming what goes, and sends only on a yes.
namespace PaidTotal {

// What the total now recorded is, as the record read it.
struct Recorded {
    Money paid;                                       // the paid amount as read
    PaymentStatus marked = PaymentStatus::unknown;   // the payment status as read
};

// What saving `total` removes of what is recorded: none when it removes nothing (a total
// at or above the recorded one, or nothing recorded); the difference when both are known.
// Not known when a total of 0 clears payments whose amount could not be read, or that the
// status says stand though the paid amount reads 0; and when the total itself is not known
// against payments recorded.
std::optional<Money> removed(const Money &total, const Recorded &recorded);

// The question before such a save, naming the total before and after and what goes
// ("… from ₹600.00 to ₹200.00 and removes ₹400.00 of the payments recorded …"); `whose` names
// the record ("BK-44"). None when nothing is removed.
std::optional<Overpayment::Question> question(const Money &total, const Recorded &recorded, const QString &whose);

} // namespace PaidTotal
