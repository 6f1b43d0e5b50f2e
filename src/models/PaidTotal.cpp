/*
 * Judges whether saving a new total paid would take away payments already recorded, and words the
 * question to ask before doing so. question() rests wholly on removed(): none means no question, a
 * known amount is named in the text, and an amount not known picks between two vaguer wordings.
 */
#include "models/PaidTotal.h"

namespace PaidTotal {

std::optional<Money> removed(const Money &total, const Recorded &recorded)
{
    if (recorded.paid.isPositive()) {
        // A total that is not known cannot be compared, so the loss is reported as not known
        // rather than as none.
        if (!total.known())
            return Money::notKnown();
        if (total.below(recorded.paid))
            return recorded.paid - total;
        // An equal or higher total takes nothing away: 600 recorded and 600 saved ask no question.
        return std::nullopt;
    }
    // Nothing readable is recorded, but payments may stand all the same: only a total of 0
    // is sure to clear whatever they are.
    const bool mayStand = !recorded.paid.known() || recorded.marked == PaymentStatus::paid || recorded.marked == PaymentStatus::partial;
    if (mayStand && total.isZero())
        return Money::notKnown();
    return std::nullopt;
}

std::optional<Overpayment::Question> question(const Money &total, const Recorded &recorded, const QString &whose)
{
    const std::optional<Money> goes = removed(total, recorded);
    if (!goes)
        return std::nullopt;
    const QString title = QStringLiteral("Remove Recorded Payments?");
    // With 600 recorded and a total of 200, goes is 400, and both the text and the button name it.
    if (goes->known())
        return Overpayment::Question{
            title,
            QStringLiteral("Saving sets the amount paid for %1 from %2 to %3 and removes %4 of the payments recorded. Remove it?")
                .arg(whose, recorded.paid.text(), total.text(), goes->text()),
            QStringLiteral("Remove %1").arg(goes->text())};
    if (!total.known())
        return Overpayment::Question{
            title,
            QStringLiteral("Saving sets the amount paid for %1 from %2 to an amount that is not known, which may remove payments "
                           "recorded. Remove them?")
                .arg(whose, recorded.paid.text()),
            QStringLiteral("Remove Payments")};
    // Only a total of 0 gets this far, since removed() gives not known for a known total in no
    // other case.
    return Overpayment::Question{
        title,
        QStringLiteral("Saving sets the amount paid for %1 to %2 and removes the payments recorded, whose amount could not be read. "
                       "Remove them?")
            .arg(whose, total.text()),
        QStringLiteral("Remove Payments")};
}

} // namespace PaidTotal
