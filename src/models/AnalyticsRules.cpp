/*
 * Holds the wording, thresholds and sizes for showing analytics figures, as functions that keep no
 * state and work from their arguments alone. The texts cover periods, failed loads, bar labels,
 * margins, demand and roles; the numbers cover ranks, column counts, bar heights and shares.
 */
#include "models/AnalyticsRules.h"

#include "models/AnalyticsStockItem.h"
#include "models/AnalyticsTestItem.h"

#include <algorithm>
#include <cmath>

namespace AnalyticsRules {

QString periodText(const QString &start, const QString &end)
{
    if (start.isEmpty() || end.isEmpty())
        return {};
    return start + QStringLiteral(" to ") + end;
}

QString staleText(const QString &askedPeriod, const QString &shownPeriod, const QString &error)
{
    QString why = error.trimmed();
    if (!why.isEmpty() && !why.endsWith(QLatin1Char('.')) && !why.endsWith(QLatin1Char('!')) && !why.endsWith(QLatin1Char('?')))
        why += QLatin1Char('.');
    // The sentences put this straight after their verb, so it brings its own punctuation: the
    // error "Timeout" gives "could not be refreshed: Timeout.", and no error gives a plain full
    // stop.
    const QString failed = why.isEmpty() ? QStringLiteral(".") : QStringLiteral(": ") + why;
    if (askedPeriod == shownPeriod)
        return QStringLiteral("The figures for %1 could not be refreshed%2 The figures shown are from the last good load of this period.")
            .arg(askedPeriod, failed);
    // Passing the texts in one arg call fills the markers together, so a "%3" inside the error
    // text is left alone.
    return QStringLiteral("The figures for %1 could not be loaded%2 The figures shown are for %3.").arg(askedPeriod, failed, shownPeriod);
}

QString reportFiguresNote(const QString &reportPeriod, const QString &figuresPeriod)
{
    if (figuresPeriod.isEmpty() || figuresPeriod == reportPeriod)
        return {};
    return QStringLiteral("The figures above are for %1: those for the report period have not been loaded.").arg(figuresPeriod);
}

QString barLabel(const Money &amount)
{
    if (!amount.known())
        return kMoneyNotKnown;
    if (!amount.isPositive())
        return QStringLiteral("-");
    const double value = amount.rupees();
    struct Unit {
        double size;
        const char *mark;
    };
    // Largest first, because the loop takes the first unit the value reaches. Below 1,000 none
    // fits and the whole amount is shown.
    static constexpr Unit units[] = {{10'000'000, "Cr"}, {100'000, "L"}, {1'000, "K"}};
    for (const Unit &unit : units) {
        if (std::abs(value) < unit.size)
            continue;
        // 250,000 gives 2.5 and "₹2.5L"; 1,230,000 gives 12.3 and "₹12L". The limit is 9.95
        // because from there one decimal would round up to "10.0".
        const double scaled = value / unit.size;
        // One decimal under ten of the unit, none from there on; a ".0" says nothing.
        QString figure = QString::number(scaled, 'f', std::abs(scaled) < 9.95 ? 1 : 0);
        if (figure.endsWith(QStringLiteral(".0")))
            figure.chop(2);
        return QStringLiteral("\u20B9") + figure + QLatin1String(unit.mark);
    }
    return amount.wholeText(Money::Grouping::none);
}

QString marginText(double percent)
{
    QString text = QString::number(percent, 'g', 17);
    // The shortest form that reads back to the same number.
    for (int digits = 1; digits <= 17; ++digits) {
        const QString candidate = QString::number(percent, 'g', digits);
        if (candidate.toDouble() == percent) {
            text = candidate;
            break;
        }
    }
    if (text.contains(QLatin1Char('e')))
        text = QString::number(percent, 'f', 6);
    // A whole value gets a decimal too: 12 becomes "12.0".
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

// 10 bookings or more are high, 3 to 9 moderate, and 2 or fewer low.
Demand demand(qint64 bookings)
{
    if (bookings > 9)
        return Demand::high;
    if (bookings > 2)
        return Demand::moderate;
    return Demand::low;
}

QString demandText(Demand demand)
{
    switch (demand) {
    case Demand::high:
        return QStringLiteral("HIGH DEMAND");
    case Demand::moderate:
        return QStringLiteral("MODERATE");
    case Demand::low:
        break;
    }
    return QStringLiteral("LOW DEMAND");
}

// A rank of 0 or less counts as not given; the zero-based row then stands in, so row 0 shows 1.
qint64 shownRank(const AnalyticsTestItem &item, int row) { return item.rank > 0 ? item.rank : row + 1; }

// Either sign is enough, and stock exactly at the reorder level already counts as low.
bool isLowStock(const AnalyticsStockItem &item) { return item.isLowStock || item.currentStock <= item.reorderLevel; }

QString roleText(const QString &role) { return QString(role).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper(); }

// The limits are exclusive: a width of 900 still gives 3 columns, and 600 gives 2.
int cardColumns(int width)
{
    if (width > 900)
        return 6;
    if (width > 600)
        return 3;
    return 2;
}

// Heights run from 6 to 120, so a zero amount still shows a stub. A largest amount of 0 or less is
// replaced by 1 to avoid dividing by zero.
double revenueBarHeight(double amount, double largest)
{
    const double top = largest > 0 ? largest : 1.0;
    return 120.0 * std::clamp(amount / top, 0.05, 1.0);
}

// Here the range is 4.8 to 80: a count of 5 against a largest of 20 gives 20.
double velocityBarHeight(double count, double largest)
{
    const double top = std::max(largest, 1.0);
    return 80.0 * std::clamp(count / top, 0.06, 1.0);
}

double share(double count, double total) { return total > 0 ? count / total : 0.0; }

} // namespace AnalyticsRules
