/*
 * Decides whether a payment needs the desk's answer first, and words the question. owed() turns a
 * credit into 0, beyond() measures the payment against that, and question() asks when the excess
 * is above 0 or the due is not known.
 */
#include "models/Overpayment.h"

namespace Overpayment {

Money owed(const Money &due) { return due.isNegative() ? Money::ofPaise(0) : due; }

Money beyond(const Money &amount, const Money &due)
{
    // Going through owed() keeps a credit from swelling the excess: 740 against a due of -100 is
    // 740 past, not 840. A not-known side passes through both functions as not known.
    const Money past = amount - owed(due);
    return past.isNegative() ? Money::ofPaise(0) : past;
}

std::optional<Question> question(const Money &amount, const Money &due, const Words &words)
{
    if (!amount.isPositive())
        return std::nullopt;
    const QString send = QStringLiteral("%1 %2").arg(words.verb, amount.text());
    // Must come before beyond(): with the due not known the excess is not known either, which is
    // not positive, and the payment would go unasked.
    if (!due.known())
        return Question{QStringLiteral("Amount Owed Not Known"),
                        QStringLiteral("The %1 is not known, so nobody can tell whether %2 is more than is owed. %3 all the same?")
                            .arg(words.owed, amount.text(), send),
                        send};
    const Money past = beyond(amount, due);
    if (!past.isPositive())
        return std::nullopt;
    QString said;
    // Subtracting from 0 turns the credit around, so a due of -100 is named as 100 already paid.
    if (due.isNegative())
        said = QStringLiteral("Nothing is owed: %1 was already paid beyond the bill, so all of %2 is more than is owed.")
                   .arg((Money::ofPaise(0) - due).text(), amount.text());
    else if (due.isZero())
        said = QStringLiteral("Nothing is owed: the %1 is %2, so all of %3 is more than is owed.").arg(words.owed, due.text(), amount.text());
    else
        said = QStringLiteral("%1 is %2 more than the %3 %4.").arg(amount.text(), past.text(), due.text(), words.owed);
    return Question{QStringLiteral("More Than Is Owed"), said + QStringLiteral(" %1 all the same?").arg(send), send};
}

} // namespace Overpayment
