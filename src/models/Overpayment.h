#pragma once
#include "models/Money.h"

#include <QString>
#include <optional>

// A payment held against what is owed. A due is what is owed: money paid beyond a total is
// the patient's credit, which owes nothing and is never a negative due in a sum. Every form
// that takes a payment asks the desk the same question, in the same words, before money
// goes past what is owed, and every sum of dues counts only what is owed.
namespace Overpayment {

// What a due leaves owed: the due itself, 0 for a due below 0 (a credit), not known while
// the due is not known.
Money owed(const Money &due);

// How much of a payment of `amount` goes past what `due` leaves owed: 0 when it stays
// within, all of it when nothing is owed, not known when either is not known.
Money beyond(const Money &amount, const Money &due);

// What a form calls what it holds a payment against, and what its send does.
struct Words {
    // As a sentence names it: "the ₹520.00 due", "the ₹1,000.00 net total".
    QString owed = QStringLiteral("due");
    // The send button's verb: "Record ₹740.00".
    QString verb = QStringLiteral("Record");
};

struct Question {
    QString title;
    QString text;
    QString confirm;   // the button that sends
};

// What the desk answers before a payment of `amount` goes against `due`: none for no
// payment (nothing above 0) or one that stays within a due that is known; else a question
// that names what goes past ("₹740.00 is ₹220.00 more than the ₹520.00 due."), or says
// that the due is not known, so that no payment past what is owed goes unsaid.
std::optional<Question> question(const Money &amount, const Money &due, const Words &words = {});

} // namespace Overpayment
