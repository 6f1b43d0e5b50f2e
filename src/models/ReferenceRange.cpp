#include "models/ReferenceRange.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kReferenceDaysPerYear = 365.25;
// What a new band covers, and what the laboratories mean by every age.
constexpr double kReferenceEveryAgeDays = 100 * kReferenceDaysPerYear;

// "male" or "female" when the given text reads as one of them; a band's gender is tested
// against these alone.
std::optional<QString> referenceGenderOf(const std::optional<QString> &given)
{
    if (!given)
        return std::nullopt;
    const QString g = given->trimmed().toLower();
    if (g == QLatin1String("male") || g == QLatin1String("m"))
        return QStringLiteral("male");
    if (g == QLatin1String("female") || g == QLatin1String("f"))
        return QStringLiteral("female");
    return std::nullopt;
}

// A band for "Both", for the patient's own gender, or written in another way fits; only a
// band for the other of male and female does not.
bool referenceGenderFits(const AgeWiseRangeModel &band, const QString &patient)
{
    const QString r = band.gender.trimmed().toLower();
    if (r == QLatin1String("both") || r == patient)
        return true;
    return !((patient == QLatin1String("female") && r == QLatin1String("male"))
             || (patient == QLatin1String("male") && r == QLatin1String("female")));
}

// The first band, in the test's order, that fits a patient of this gender and age and has a
// range; -1 for none, where the plain range applies.
int referenceBandFor(const QList<AgeWiseRangeModel> &bands, const QString &gender, double days)
{
    for (int i = 0; i < bands.size(); ++i) {
        const AgeWiseRangeModel &band = bands.at(i);
        if (band.normalRange.isEmpty() || !referenceGenderFits(band, gender))
            continue;
        const double from = ReferenceRange::toDays(band.fromUnit, band.ageFrom);
        const double to = ReferenceRange::toDays(band.toUnit, band.ageTo);
        if (from <= days && days <= to)
            return i;
    }
    return -1;
}

// Ages, in days, that between them meet every answer an age not given could have: each end
// of a band, and a point between each two neighbouring ends, over 0 to 100 years or to the
// furthest end past that. Between two neighbouring ends no band starts or stops fitting.
QList<double> referenceAgesToTry(const QList<AgeWiseRangeModel> &bands)
{
    QList<double> ends;
    double top = kReferenceEveryAgeDays;
    for (const AgeWiseRangeModel &band : bands) {
        if (band.normalRange.isEmpty())
            continue;
        for (const double end : {ReferenceRange::toDays(band.fromUnit, band.ageFrom), ReferenceRange::toDays(band.toUnit, band.ageTo)}) {
            if (!std::isfinite(end))
                continue;
            ends.append(end);
            top = std::max(top, end);
        }
    }
    ends << 0.0 << top;
    ends.removeIf([top](double end) { return end < 0 || end > top; });
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    QList<double> ages;
    for (qsizetype i = 0; i < ends.size(); ++i) {
        if (i > 0)
            ages.append(ends.at(i - 1) + (ends.at(i) - ends.at(i - 1)) / 2);
        ages.append(ends.at(i));
    }
    return ages;
}

QString referenceAgeUnit(const QString &unit)
{
    const QString u = unit.trimmed().toLower();
    if (u.startsWith(QLatin1String("day")))
        return QStringLiteral("d");
    if (u.startsWith(QLatin1String("month")))
        return QStringLiteral("mo");
    return QStringLiteral("y");
}

// "Female 18–60 y", "Both 0 d–12 mo": the gender as the band writes it, then its ages.
QString referenceBandLabel(const AgeWiseRangeModel &band)
{
    const QString fromUnit = referenceAgeUnit(band.fromUnit);
    const QString toUnit = referenceAgeUnit(band.toUnit);
    const QString from = QString::number(band.ageFrom) + (fromUnit == toUnit ? QString() : QLatin1Char(' ') + fromUnit);
    const QString ages = from + QStringLiteral("–") + QString::number(band.ageTo) + QLatin1Char(' ') + toUnit;
    const QString gender = band.gender.trimmed();
    return gender.isEmpty() ? ages : gender + QLatin1Char(' ') + ages;
}

} // namespace

double ReferenceRange::toDays(const QString &unit, double value)
{
    const QString u = unit.trimmed().toLower();
    if (u.startsWith(QLatin1String("day")))
        return value;
    if (u.startsWith(QLatin1String("month")))
        return value * 30.4375;
    return value * kReferenceDaysPerYear;
}

ReferenceRange ReferenceRange::of(const QList<AgeWiseRangeModel> &bands, const std::optional<QString> &plainRange,
                                  const std::optional<QString> &gender, std::optional<qint64> ageYears)
{
    ReferenceRange out;
    const QString plain = plainRange.value_or(QString());
    if (bands.isEmpty()) {
        out.decided = plain;
        return out;
    }
    const std::optional<QString> known = referenceGenderOf(gender);
    if (!known && gender && !gender->trimmed().isEmpty())
        out.unreadGender = gender->trimmed();
    const QStringList genders = known ? QStringList{*known} : QStringList{QStringLiteral("male"), QStringLiteral("female")};
    const QList<double> ages = ageYears ? QList<double>{double(*ageYears) * kReferenceDaysPerYear} : referenceAgesToTry(bands);

    // The band each patient that could be meant comes to, by gender and by age.
    QList<QList<int>> reached;
    for (const QString &g : genders) {
        QList<int> row;
        for (const double days : ages)
            row.append(referenceBandFor(bands, g, days));
        reached.append(row);
    }
    const auto rangeOf = [&](int band) { return band < 0 ? plain : bands.at(band).normalRange; };

    for (qsizetype g = 0; g < reached.size(); ++g)
        for (qsizetype a = 0; a < ages.size(); ++a) {
            const QString range = rangeOf(reached[g][a]);
            if (a > 0 && range != rangeOf(reached[g][a - 1]))
                out.turnsOnAge = true;
            if (g > 0 && range != rangeOf(reached[g - 1][a]))
                out.turnsOnGender = true;
        }
    if (!out.turnsOnAge && !out.turnsOnGender) {
        out.decided = rangeOf(reached.first().first());
        out.unreadGender.reset();
        return out;
    }

    QList<int> seen;
    for (const QList<int> &row : std::as_const(reached))
        for (const int band : row)
            if (!seen.contains(band))
                seen.append(band);
    // The bands in the test's order, the plain range after them.
    std::sort(seen.begin(), seen.end(), [](int a, int b) { return a >= 0 && (b < 0 || a < b); });
    for (const int band : std::as_const(seen)) {
        const Option option{band < 0 ? QStringLiteral("Otherwise") : referenceBandLabel(bands.at(band)), rangeOf(band)};
        if (!out.options.contains(option))
            out.options.append(option);
    }
    if (!out.turnsOnGender)
        out.unreadGender.reset();
    return out;
}

QString ReferenceRange::text() const
{
    if (decided)
        return *decided;
    QString turns;
    if (turnsOnGender && unreadGender)
        turns = (turnsOnAge ? QStringLiteral("age (not given) and ") : QString())
            + QStringLiteral("gender (given as “%1”)").arg(*unreadGender);
    else if (turnsOnAge && turnsOnGender)
        turns = QStringLiteral("age and gender (not given)");
    else
        turns = (turnsOnAge ? QStringLiteral("age") : QStringLiteral("gender")) + QStringLiteral(" (not given)");
    QStringList pieces;
    for (const Option &option : options)
        pieces << option.label + QStringLiteral(": ") + (option.range.isEmpty() ? QStringLiteral("---") : option.range);
    return QStringLiteral("depends on ") + turns + QStringLiteral(": ") + pieces.join(QStringLiteral("; "));
}
