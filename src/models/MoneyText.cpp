#include "models/MoneyText.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

namespace MoneyText {

QString twoDecimals(double value)
{
    // A hair towards the half's side first, so a decimal half the binary form holds just
    // under it still rounds away from zero.
    const double hundredths = value * 100.0;
    const double scaled = std::round(hundredths + std::copysign(std::max(1e-9, std::fabs(hundredths) * 1e-12), hundredths));
    const double rounded = scaled / 100.0;
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 2);
}

QString grouped(QString number)
{
    static const QRegularExpression groups(QStringLiteral("(\\d{1,3})(?=(\\d{3})+(?!\\d))"));
    return number.replace(groups, QStringLiteral("\\1,"));
}

QString rupees(double amount)
{
    if (!std::isfinite(amount))
        return QStringLiteral("---");
    const QString written = twoDecimals(amount);
    const bool loss = written.startsWith(QLatin1Char('-'));
    return (loss ? QStringLiteral("\u2212\u20B9") : QStringLiteral("\u20B9")) + grouped(loss ? written.mid(1) : written);
}

} // namespace MoneyText
