/*
 * Turns loosely typed JSON values into numbers, texts and ordered tables, and recovers the written
 * order of an object's keys from raw JSON text. JSON numbers are used directly, while other values
 * are turned to text, cleaned and parsed, with 0 for what cannot be read. Tables take a key order,
 * which keyOrder can supply by running KeyScanner over the undecoded text. The scanner is a single
 * forward pass that gives an empty list as soon as the text breaks its expectations.
 */
#include "models/AnalyticsRead.h"

#include "models/JsonRead.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <cmath>
#include <optional>

namespace AnalyticsRead {

namespace {

const QChar rupee(0x20B9);

// The text of a value ready for parsing: grouping commas (Indian and Western alike) and,
// where asked, the currency sign and a trailing percent sign taken away.
QString cleaned(const QJsonValue &value, bool dropRupee, bool dropPercent)
{
    QString t = JsonRead::textOf(value);
    t.remove(QLatin1Char(','));
    if (dropRupee)
        t.remove(rupee);
    t = t.trimmed();
    // The second trim covers a blank before the sign: "12.5 %" loses the sign, then the blank, and
    // gives "12.5".
    if (dropPercent && t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
        t = t.trimmed();
    }
    return t;
}

std::optional<double> decimal(const QString &text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    if (ok && std::isfinite(d))
        return d;
    return std::nullopt;
}

// Fails on a fraction such as "12.5" and on a value too large for 64 bits, which lets countFigure
// try the decimal reading next.
std::optional<qint64> whole(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    if (ok)
        return n;
    return std::nullopt;
}

// A number beyond the integer range has no whole value worth showing.
std::optional<qint64> truncated(double d)
{
    // The bound lies just under 2^63 (about 9.223e18), since casting a double outside the
    // integer's range is undefined behaviour.
    if (!std::isfinite(d) || std::fabs(d) >= 9.2e18)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(d));
}

// "₹1,25,000.50" is cleaned to "125000.50" and read as 125000.5. The range check applies to JSON
// numbers and text alike, and a figure it refuses becomes 0.
double decimalFigure(const QJsonValue &value, bool dropPercent)
{
    if (JsonRead::isMissing(value))
        return 0.0;
    const std::optional<double> d = value.isDouble() ? std::optional<double>(value.toDouble())
                                                     : decimal(cleaned(value, true, dropPercent));
    return d ? JsonRead::amountInRange(*d).value_or(0.0) : 0.0;
}

// Whole numbers are tried first because a double cannot hold every integer above 2^53. "1,204"
// gives 1204 at once; "12.7" fails there and is truncated to 12. The rupee sign is not removed
// here, so "₹12" gives 0.
qint64 countFigure(const QJsonValue &value, bool dropPercent)
{
    if (JsonRead::isMissing(value))
        return 0;
    if (value.isDouble())
        return truncated(value.toDouble()).value_or(0);
    const QString t = cleaned(value, false, dropPercent);
    if (const auto n = whole(t))
        return *n;
    if (const auto d = decimal(t))
        return truncated(*d).value_or(0);
    return 0;
}

// With the order Feb, Jan, Feb and an object holding Jan, Feb and Mar, the result is Feb, Jan,
// Mar: the repeated label is skipped through the taken set, and the unlisted one follows in the
// object's sorted order.
template <typename T, typename Read>
QList<QPair<QString, T>> table(const QJsonValue &value, const QStringList &order, Read read)
{
    QList<QPair<QString, T>> entries;
    if (!value.isObject())
        return entries;
    const QJsonObject object = value.toObject();
    QSet<QString> taken;
    for (const QString &key : order) {
        if (!object.contains(key) || taken.contains(key))
            continue;
        taken.insert(key);
        entries.append({key, read(object.value(key))});
    }
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (!taken.contains(it.key()))
            entries.append({it.key(), read(it.value())});
    return entries;
}

// Walks JSON text without building it, to learn the order of an object's keys.
class KeyScanner {
public:
    explicit KeyScanner(const QByteArray &text) : s(text) {}

    // The position is not reset, so a scanner serves one call.
    QStringList keysAt(const QStringList &path)
    {
        skipBlanks();
        return objectKeys(path, 0);
    }

private:
    // Held by reference: the text must outlive the scanner.
    const QByteArray &s;
    qsizetype i = 0;

    bool atEnd() const { return i >= s.size(); }
    // The '\0' at the end matches none of the characters the callers compare with, so they need no
    // end check of their own.
    char peek() const { return atEnd() ? '\0' : s.at(i); }

    void skipBlanks()
    {
        while (!atEnd() && (s.at(i) == ' ' || s.at(i) == '\t' || s.at(i) == '\n' || s.at(i) == '\r'))
            ++i;
    }

    // i stands on the opening quote; leaves i after the closing one.
    bool skipString()
    {
        ++i;
        while (!atEnd()) {
            const char c = s.at(i++);
            // The escaped character is stepped over so that \" does not close the string. After a
            // trailing backslash i may stand past the end, which atEnd allows for.
            if (c == '\\')
                ++i;
            else if (c == '"')
                return true;
        }
        return false;
    }

    std::optional<QString> readString()
    {
        // The slice keeps its quotes and is wrapped in brackets, making a one-element array that
        // can be parsed as a document.
        const qsizetype start = i;
        if (!skipString())
            return std::nullopt;
        // The decoder handles every escape the text may use.
        const QJsonDocument doc = QJsonDocument::fromJson("[" + s.mid(start, i - start) + "]");
        if (!doc.isArray() || doc.array().size() != 1 || !doc.array().first().isString())
            return std::nullopt;
        return doc.array().first().toString();
    }

    bool skipValue()
    {
        skipBlanks();
        const char c = peek();
        if (c == '"')
            return skipString();
        if (c == '{' || c == '[') {
            // Both bracket kinds share one counter, without checking that they pair up: {"a":[1]}
            // runs through 1, 2, 1, 0. Strings are skipped whole, so a brace inside one is not
            // counted.
            int depth = 0;
            while (!atEnd()) {
                const char d = peek();
                if (d == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                ++i;
                if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        // A number, true, false or null runs to the next comma, closing bracket or blank. Its
        // spelling is not checked, but an empty value fails.
        const qsizetype start = i;
        while (!atEnd() && !QByteArrayView(",}] \t\r\n").contains(s.at(i)))
            ++i;
        return i > start;
    }

    QStringList objectKeys(const QStringList &path, qsizetype depth)
    {
        QStringList keys;
        if (peek() != '{')
            return {};
        ++i;
        skipBlanks();
        if (peek() == '}')
            return keys;
        while (!atEnd()) {
            skipBlanks();
            if (peek() != '"')
                return {};
            const auto key = readString();
            if (!key)
                return {};
            skipBlanks();
            if (peek() != ':')
                return {};
            ++i;
            skipBlanks();
            // Once the path is used up, the keys here are the ones wanted. Before that, the first
            // matching key with an object value decides the result, and the rest of the outer
            // object is left unread.
            if (depth == path.size()) {
                keys.append(*key);
            } else if (*key == path.at(depth) && peek() == '{') {
                return objectKeys(path, depth + 1);
            }
            if (!skipValue())
                return {};
            skipBlanks();
            if (peek() == ',') {
                ++i;
                continue;
            }
            // Reaching the closing brace above the target depth means the path was not found.
            if (peek() == '}')
                return depth == path.size() ? keys : QStringList();
            return {};
        }
        return {};
    }
};

} // namespace

double money(const QJsonValue &value) { return decimalFigure(value, false); }

double percent(const QJsonValue &value) { return decimalFigure(value, true); }

qint64 count(const QJsonValue &value) { return countFigure(value, false); }

qint64 numberOnly(const QJsonValue &value)
{
    return value.isDouble() ? truncated(value.toDouble()).value_or(0) : 0;
}

qint64 wholeCount(const QJsonValue &value)
{
    if (JsonRead::isMissing(value))
        return 0;
    if (value.isDouble())
        return truncated(value.toDouble()).value_or(0);
    // There is no decimal attempt here, unlike in count: the text "12.5" gives 0, not 12.
    return whole(cleaned(value, false, false)).value_or(0);
}

qint64 wholePercent(const QJsonValue &value) { return countFigure(value, true); }

QString text(const QJsonValue &value, const QString &fallback)
{
    return JsonRead::isMissing(value) ? fallback : JsonRead::textOf(value);
}

MoneyTable moneyTable(const QJsonValue &value, const QStringList &order)
{
    return table<double>(value, order, [](const QJsonValue &v) { return money(v); });
}

CountTable countTable(const QJsonValue &value, const QStringList &order)
{
    return table<qint64>(value, order, [](const QJsonValue &v) { return wholeCount(v); });
}

QStringList keyOrder(const QByteArray &json, const QStringList &path)
{
    return KeyScanner(json).keysAt(path);
}

} // namespace AnalyticsRead
