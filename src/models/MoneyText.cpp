/*
 * Puts commas between the groups of three digits in a number's whole part.
 */
#include "models/MoneyText.h"

#include <QRegularExpression>

namespace MoneyText {

QString grouped(QString number)
{
    // The lookahead needs whole threes up to a non-digit, so 1234567 breaks after 1 and after 234;
    // two decimals are too few to match.
    static const QRegularExpression groups(QStringLiteral("(\\d{1,3})(?=(\\d{3})+(?!\\d))"));
    return number.replace(groups, QStringLiteral("\\1,"));
}

} // namespace MoneyText
