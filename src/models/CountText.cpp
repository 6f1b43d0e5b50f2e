/*
 * Writes a count before its noun, singular for exactly 1 alone.
 */
#include "models/CountText.h"

namespace CountText {

QString of(qint64 n, const QString &singular, const QString &plural)
{
    return QString::number(n) + QLatin1Char(' ') + (n == 1 ? singular : plural);
}

} // namespace CountText
