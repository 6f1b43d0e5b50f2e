/*
 * Prepares, reads and sums up the rows of the range dialog without keeping any state.
 * startingRows() supplies the first rows and the age readers turn typed text into values.
 * keptRows() then picks the rows worth saving, and summary() puts a list of rules on one line.
 */
#include "models/AgeWiseRangeRules.h"

#include <QStringList>
#include <cmath>

namespace AgeWiseRangeRules {

AgeWiseRangeModel freshRow()
{
    AgeWiseRangeModel row;
    row.gender = QStringLiteral("Both");
    row.ageFrom = 0;
    row.fromUnit = QStringLiteral("Year");
    row.ageTo = 100;
    row.toUnit = QStringLiteral("Year");
    return row;
}

QList<AgeWiseRangeModel> startingRows(const QList<AgeWiseRangeModel> &rules, const QString &normalRange)
{
    if (!rules.isEmpty())
        return rules;
    AgeWiseRangeModel row = freshRow();
    row.normalRange = normalRange;
    // Set but empty, unlike the unset limits of freshRow(). keptRows() treats the two alike, so
    // with a blank normalRange an untouched row is dropped.
    row.min = QString();
    row.max = QString();
    return {row};
}

QList<AgeWiseRangeModel> keptRows(const QList<AgeWiseRangeModel> &rows)
{
    QList<AgeWiseRangeModel> kept;
    for (const AgeWiseRangeModel &row : rows) {
        const bool hasRange = !row.normalRange.trimmed().isEmpty();
        const bool hasMin = row.min && !row.min->isEmpty();
        const bool hasMax = row.max && !row.max->isEmpty();
        if (hasRange || hasMin || hasMax)
            kept.append(row);
    }
    return kept;
}

double readAgeFrom(const QString &text)
{
    bool ok = false;
    // The whole trimmed text must be a number: " 12.5 " gives 12.5, while "12 y" gives 0.
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 0;
}

double readAgeTo(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? value : 100;
}

// Cuts towards zero, so 5.9 shows as 5, and reading the shown text back gives 5.
QString ageText(double age) { return QString::number(qint64(std::trunc(age))); }

QString summary(const QList<AgeWiseRangeModel> &rules)
{
    QStringList pieces;
    for (const AgeWiseRangeModel &rule : rules) {
        if (rule.gender == QLatin1String("Both") || rule.gender.isEmpty())
            pieces.append(rule.normalRange);
        else
            pieces.append(rule.gender.left(1) + QStringLiteral(": ") + rule.normalRange);
    }
    return pieces.join(QStringLiteral(" | "));
}

} // namespace AgeWiseRangeRules
