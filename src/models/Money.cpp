/*
 * Keeps an amount as a whole number of paise beside a flag that says whether it is known. Readers
 * and arithmetic end either in ofPaise(), which holds the limit, or in an empty Money, so a known
 * amount is within the limit. Doubles are used at the edges, rounded on the way in and divided by
 * 100 on the way out, while shown text is written from the whole paise.
 */
#include "models/Money.h"

#include "models/MoneyText.h"

#include <cmath>

namespace {
// This is 1e14 paise, far inside qint64, so adding or subtracting two known amounts cannot
// overflow before ofPaise() checks the result.
constexpr qint64 kPaiseLimit = qint64(Money::kLimitRupees) * 100;

// Text read as a finite decimal number, as the records read their amounts. (FieldRead has
// the same reader; it includes this file, so this one keeps its own.)
std::optional<double> decimalOf(const QString &text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// "1234.50" for 123450 paise either way, written from the paise themselves: past a few
// crore a double's rounding would move the last rupee.
QString unsignedText(qint64 paise)
{
    const qint64 whole = paise < 0 ? -paise : paise;
    // The paise are padded to two digits: 123405 gives 1234 and 5, written "1234.05" and not
    // "1234.5".
    return QString::number(whole / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(whole % 100, 2, 10, QLatin1Char('0'));
}
} // namespace

Money Money::ofPaise(qint64 paise)
{
    Money money;
    // A refused amount leaves m_paise at 0. The defaulted operator== compares both fields, so two
    // not-known amounts count as equal only because of this.
    if (paise > kPaiseLimit || paise < -kPaiseLimit)
        return money;
    money.m_paise = paise;
    money.m_known = true;
    return money;
}

Money Money::ofRupees(double rupees)
{
    // The range is checked before rounding, since llround has no defined result for a value that
    // does not fit its type.
    if (!std::isfinite(rupees) || rupees < 0 || rupees > kLimitRupees)
        return {};
    // Rounding matters because 19.99 * 100.0 comes out just under 1999 as a double; cutting it off
    // would lose a paisa.
    return ofPaise(qint64(std::llround(rupees * 100.0)));
}

Money Money::ofRupees(const std::optional<double> &rupees)
{
    return rupees ? ofRupees(*rupees) : Money();
}

Money Money::ofSignedRupees(const std::optional<double> &rupees)
{
    if (!rupees || !std::isfinite(*rupees) || std::fabs(*rupees) > kLimitRupees)
        return {};
    return ofPaise(qint64(std::llround(*rupees * 100.0)));
}

Money Money::read(const QJsonValue &value)
{
    if (value.isDouble())
        return ofRupees(value.toDouble());
    // Text that is no plain number, such as "1,234" with its comma, fails in decimalOf() and
    // becomes a not-known amount, not 0.
    if (value.isString())
        return ofRupees(decimalOf(value.toString().trimmed()));
    return {};
}

Money Money::parse(const QString &text)
{
    return ofRupees(decimalOf(text.trimmed()));
}

qint64 Money::paise() const
{
    Q_ASSERT(m_known);
    return m_paise;
}

double Money::rupees() const
{
    Q_ASSERT(m_known);
    return double(m_paise) / 100.0;
}

std::optional<double> Money::rupeesIfKnown() const
{
    return m_known ? std::optional<double>(rupees()) : std::nullopt;
}

Money Money::operator+(const Money &other) const
{
    return m_known && other.m_known ? ofPaise(m_paise + other.m_paise) : Money();
}

Money Money::operator-(const Money &other) const
{
    return m_known && other.m_known ? ofPaise(m_paise - other.m_paise) : Money();
}

Money Money::times(qint64 n) const
{
    // Dividing the limit by n tests the product without working it out, so the multiplication
    // below cannot overflow. The n > 0 test also keeps the division from a zero n; zero times a
    // known amount is a known 0.
    if (!m_known || n < 0 || (n > 0 && std::llabs(m_paise) > kPaiseLimit / n))
        return {};
    return ofPaise(m_paise * n);
}

QString Money::text(Grouping grouping) const
{
    if (!m_known)
        return kMoneyNotKnown;
    const QString figure = unsignedText(m_paise);
    return (m_paise < 0 ? QStringLiteral("\u2212\u20B9") : QStringLiteral("\u20B9"))
        + (grouping == Grouping::thousands ? MoneyText::grouped(figure) : figure);
}

// The size is rounded without its sign, so halves move away from zero both ways: 123450 paise plus
// 50 is 123500, shown as 1,235, and -10050 becomes -101.
QString Money::wholeText(Grouping grouping) const
{
    if (!m_known)
        return kMoneyNotKnown;
    // Rounded in paise, so that no double turns a half into less.
    const QString figure = QString::number((std::llabs(m_paise) + 50) / 100);
    return (m_paise < 0 ? QStringLiteral("\u2212\u20B9") : QStringLiteral("\u20B9"))
        + (grouping == Grouping::thousands ? MoneyText::grouped(figure) : figure);
}

QString Money::plainText() const
{
    if (!m_known)
        return QString();
    // Uses the ASCII minus, with no rupee sign or grouping, so the text still reads as a number,
    // unlike that of text().
    return (m_paise < 0 ? QStringLiteral("-") : QString()) + unsignedText(m_paise);
}

QJsonValue Money::json() const
{
    Q_ASSERT(m_known);
    // Where asserts are compiled out, a not-known amount still becomes JSON null and not a 0.
    return m_known ? QJsonValue(rupees()) : QJsonValue();
}
