/*
 * Turns loosely typed JSON values into text, whole numbers, amounts, ids, counts and times, giving
 * nothing when a value cannot be read. The primitives at the top do the parsing, and the groups
 * below differ in how they treat a bad value: Exact marks its whole object failed when the kind is
 * wrong, Lenient gives nothing or a fallback for the one field, Order gives nothing, 0 or an
 * invalid time, and Figures also accepts figures written with commas, a rupee sign or a percent
 * sign. Exact and the key scanner carry state between calls; the other functions depend on their
 * arguments alone.
 */
#include "models/FieldRead.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QSet>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace FieldRead {

// ---- Primitives ------------------------------------------------------------------------

QJsonValue first(const QJsonObject &object, const QStringList &keys)
{
    // An outer value that is not an object leaves the result null, so the next key is tried;
    // Exact::lookup fails the record in the same case. A dot in first place does not split the
    // key.
    for (const QString &key : keys) {
        QJsonValue value;
        const int dot = key.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            const QJsonValue outer = object.value(key.left(dot));
            if (outer.isObject())
                value = outer.toObject().value(key.mid(dot + 1));
        } else {
            value = object.value(key);
        }
        if (!isMissing(value))
            return value;
    }
    return QJsonValue(QJsonValue::Undefined);
}

bool isMissing(const QJsonValue &value) { return value.isUndefined() || value.isNull(); }

QString textOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Double: {
        const double d = value.toDouble();
        // The range test comes before the cast, because casting a double that does not fit qint64
        // is undefined. A whole 5.0 becomes "5"; 12.5 goes on to the 15-digit form and becomes
        // "12.5".
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < kExactWholeLimit)
            return QString::number(static_cast<qint64>(d));
        return QString::number(d, 'g', 15);
    }
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    case QJsonValue::Object:
        return QString::fromUtf8(QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact));
    default:
        // Null and undefined end here as empty text; a caller that must tell them from a real
        // empty string uses textForm().
        return QString();
    }
}

std::optional<QString> textForm(const QJsonValue &value)
{
    if (isMissing(value))
        return std::nullopt;
    return textOf(value);
}

// A list or object would come out of textOf() as compact JSON, which is no name, so it is refused;
// numbers and booleans still pass as text.
std::optional<QString> nameOf(const QJsonValue &value)
{
    if (value.isArray() || value.isObject())
        return std::nullopt;
    return textForm(value);
}

// Takes JSON numbers only: 41.0 gives 41, while 41.5 and the text "41" give nothing. The limit is
// tested before the cast, which also keeps the conversion in range.
std::optional<qint64> strictInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) >= kExactWholeLimit)
        return std::nullopt;
    return static_cast<qint64>(d);
}

// The whole text must be a base 10 integer within 64 bits, so "12.0" and an overflowing number
// give nothing.
std::optional<qint64> wholeOfText(const QString &text)
{
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<double> decimalOfText(const QString &text)
{
    bool ok = false;
    const double d = text.toDouble(&ok);
    return ok && std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// Text is read in the plain C form: "12.50" gives 12.5, but "1,200" gives nothing. Grouping commas
// are handled in Figures.
std::optional<double> number(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString())
        return decimalOfText(value.toString().trimmed());
    return std::nullopt;
}

std::optional<qint64> integer(const QJsonValue &value, Blanks blanks)
{
    if (auto whole = strictInteger(value))
        return whole;
    if (isMissing(value))
        return std::nullopt;
    // Reached by texts, and by numbers strictInteger() refused. 41.5 becomes "41.5" here and fails
    // the whole-number parse, as the text "true" does for a boolean.
    const QString text = textOf(value);
    return wholeOfText(blanks == Blanks::Any ? text.trimmed() : text);
}

// The limit itself is accepted, on both sides of zero. Negative amounts pass, so a caller that
// wants none has to test the sign itself.
std::optional<double> amountInRange(double amount)
{
    if (!std::isfinite(amount) || std::fabs(amount) > kAmountLimit)
        return std::nullopt;
    return amount;
}

// Zero and negative ids are refused here; listedIdInRange() lets them through, down to -kIdLimit.
std::optional<qint64> idInRange(qint64 id)
{
    return id > 0 && id <= kIdLimit ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<qint64> listedIdInRange(qint64 id)
{
    return id >= -kIdLimit && id <= kIdLimit ? std::optional<qint64>(id) : std::nullopt;
}

// Unlike an id, a count may be 0.
std::optional<qint64> countInRange(qint64 count)
{
    return count >= 0 && count <= kCountLimit ? std::optional<qint64>(count) : std::nullopt;
}

std::optional<double> amount(const QJsonValue &value)
{
    const std::optional<double> read = number(value);
    return read ? amountInRange(*read) : std::nullopt;
}

// Nothing is returned both for a value that is no whole number and for one outside the id range;
// the caller cannot tell which it was.
std::optional<qint64> id(const QJsonValue &value)
{
    const std::optional<qint64> whole = integer(value, Blanks::Any);
    return whole ? idInRange(*whole) : std::nullopt;
}

std::optional<qint64> listedId(const QJsonValue &value)
{
    const std::optional<qint64> whole = integer(value, Blanks::Any);
    return whole ? listedIdInRange(*whole) : std::nullopt;
}

std::optional<qint64> count(const QJsonValue &value)
{
    const std::optional<qint64> whole = integer(value, Blanks::Any);
    return whole ? countInRange(*whole) : std::nullopt;
}

std::optional<QDateTime> parseIsoTime(const QString &text)
{
    // One per thread: large answers are read on worker threads beside the interface's.
    static thread_local const QRegularExpression pattern(QStringLiteral(
        "^([0-9]{4})-?([0-9][0-9])-?([0-9][0-9])"
        "(?:[ T]([0-9][0-9])(?::?([0-9][0-9])(?::?([0-9][0-9])(?:[.,]([0-9]+))?)?)?"
        "( ?[zZ]| ?([-+])([0-9][0-9])(?::?([0-9][0-9]))?)?)?$"));
    // The separators are optional, so "2024-03-05" and "20240305" both match, and a time may stop
    // after the hour or the minutes. A zone is accepted only after a time.
    const QRegularExpressionMatch m = pattern.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;

    // The pattern checks digits alone; QDate is what refuses a day such as 30 February.
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    int msec = 0;
    // The fraction is cut or padded to three digits: "5" becomes 500 ms, "123456" becomes 123 ms.
    // Without the padding "5" would read as 5 ms.
    if (m.hasCaptured(7))
        msec = m.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt();
    const QTime time(m.hasCaptured(4) ? m.captured(4).toInt() : 0, m.hasCaptured(5) ? m.captured(5).toInt() : 0,
                     m.hasCaptured(6) ? m.captured(6).toInt() : 0, msec);
    // Refuses what the pattern lets through, such as hour 24 or second 60.
    if (!time.isValid())
        return std::nullopt;

    // Text without a zone is taken as this computer's local time, so the instant it names depends
    // on where the program runs.
    if (!m.hasCaptured(8))
        return QDateTime(date, time, Qt::LocalTime);

    int offsetSeconds = 0;
    // A "Z" matches the zone without a sign group, so the offset stays 0.
    if (m.hasCaptured(9)) {
        const int hours = m.captured(10).toInt();
        const int minutes = m.hasCaptured(11) ? m.captured(11).toInt() : 0;
        if (hours > 23 || minutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: "+05:30" gives 19800 seconds and "-05:30"
        // gives -19800.
        offsetSeconds = (hours * 3600 + minutes * 60) * (m.captured(9) == QLatin1String("-") ? -1 : 1);
    }
    // The offset is subtracted to reach UTC: 10:00+05:30 becomes 04:30 UTC. The result carries
    // UTC, not the written offset.
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

// Numbers go through their text form too, so the JSON number 20240305 reads as 5 March 2024.
std::optional<QDateTime> time(const QJsonValue &value)
{
    const std::optional<QString> text = textForm(value);
    return text ? parseIsoTime(*text) : std::nullopt;
}

// ---- Exact -----------------------------------------------------------------------------

Exact::Exact(const QJsonObject &json) : m_json(json) {}

QJsonValue Exact::value(const char *key) const { return find(QLatin1StringView(key)); }

QJsonValue Exact::find(QLatin1StringView wanted) const
{
    // QJsonObject keeps its keys sorted and compares a Latin-1 key in place, without
    // making a string of each key it passes.
    const auto it = m_json.constFind(wanted);
    return it == m_json.constEnd() ? QJsonValue(QJsonValue::Undefined) : it.value();
}

// Only the first dot splits the key. An absent outer value makes the field absent, while a present
// one of another kind marks the record failed.
QJsonValue Exact::lookup(const char *key)
{
    const char *dot = std::strchr(key, '.');
    if (!dot)
        return value(key);
    const QJsonValue outer = find(QLatin1StringView(key, dot - key));
    if (isMissing(outer))
        return QJsonValue(QJsonValue::Undefined);
    if (!outer.isObject()) {
        m_failed = true;
        return QJsonValue(QJsonValue::Undefined);
    }
    return outer.toObject().value(QLatin1StringView(dot + 1));
}

// The first present key settles the answer: a wrong kind there fails the record and later keys are
// not tried.
std::optional<QString> Exact::text(std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = lookup(key);
        if (isMissing(value))
            continue;
        if (!value.isString()) {
            m_failed = true;
            return std::nullopt;
        }
        return value.toString();
    }
    return std::nullopt;
}

std::optional<qint64> Exact::integer(std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = lookup(key);
        if (isMissing(value))
            continue;
        const auto whole = strictInteger(value);
        if (!whole)
            m_failed = true;
        // Returned in both cases; on a refused value it is empty, and the mark set above is what
        // separates that from an absent field.
        return whole;
    }
    return std::nullopt;
}

// A wrong kind fails the record, but a whole number outside the id range does not: an id of 0
// comes back as nothing with failed() unchanged, and later keys are not tried.
std::optional<qint64> Exact::id(std::initializer_list<const char *> keys)
{
    const std::optional<qint64> whole = integer(keys);
    return whole ? idInRange(*whole) : std::nullopt;
}

// Follows id(): a count of -1 gives nothing without failing the record.
std::optional<qint64> Exact::count(std::initializer_list<const char *> keys)
{
    const std::optional<qint64> whole = integer(keys);
    return whole ? countInRange(*whole) : std::nullopt;
}

std::optional<QJsonArray> Exact::array(const char *key)
{
    const QJsonValue value = lookup(key);
    if (isMissing(value))
        return std::nullopt;
    if (!value.isArray()) {
        m_failed = true;
        return std::nullopt;
    }
    return value.toArray();
}

// The text "1" gives false, as does each number but 1.
bool Exact::flag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    return value.isDouble() && value.toDouble() == 1.0;
}

// ---- Lenient ---------------------------------------------------------------------------

namespace Lenient {

// The fallback stands in for a missing or null value only; an empty string is returned as it is.
// Keys are plain here, and a dot in one is not split.
QString text(const QJsonObject &json, const char *key, const QString &fallback)
{
    return textForm(json.value(QLatin1String(key))).value_or(fallback);
}

std::optional<QString> optionalText(const QJsonObject &json, const char *key)
{
    return textForm(json.value(QLatin1String(key)));
}

std::optional<qint64> optionalInteger(const QJsonObject &json, const char *key)
{
    // integer() gives the text of a whole-valued number without its fraction, so a
    // number with a real fraction is turned away here first.
    const QJsonValue value = json.value(QLatin1String(key));
    // For example 123456789012345.5, printed with 15 digits, has no fraction left in its text and
    // would pass as a whole number.
    if (value.isDouble() && !strictInteger(value))
        return std::nullopt;
    return FieldRead::integer(value);
}

qint64 integer(const QJsonObject &json, const char *key, qint64 fallback)
{
    return optionalInteger(json, key).value_or(fallback);
}

// No amount limit is applied here, unlike in amount().
std::optional<double> optionalDecimal(const QJsonObject &json, const char *key)
{
    return number(json.value(QLatin1String(key)));
}

std::optional<QDateTime> optionalTime(const QJsonObject &json, const char *key)
{
    return time(json.value(QLatin1String(key)));
}

} // namespace Lenient

// ---- Order -----------------------------------------------------------------------------

namespace Order {

// Booleans, lists and objects have no text form that reads as a number.
std::optional<double> knownAmount(const QJsonValue &value)
{
    const std::optional<double> read = amount(value);
    // A negative amount counts as not known, not as 0.
    return read && *read >= 0 ? read : std::nullopt;
}

// 0 stands both for a real zero and for a value that could not be read; use knownAmount() where
// the two must differ.
double parseD(const QJsonValue &value) { return knownAmount(value).value_or(0.0); }

std::optional<qint64> knownWhole(const QJsonValue &value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value.isDouble()) {
        // A fraction is no id or age anyone wrote (booking 41.5 is not booking 41); past the
        // exact range a number is no longer the one written. Either is not known, rather
        // than cut, clamped or converted past the integer range.
        const double d = value.toDouble();
        if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) >= kExactWholeLimit)
            return std::nullopt;
        return static_cast<qint64>(d);
    }
    // The text has to be whole as well: " 41 " gives 41, while "41.5" and a boolean's "true" give
    // nothing.
    return wholeOfText(textOf(value).trimmed());
}

qint64 parseI(const QJsonValue &value) { return knownWhole(value).value_or(0); }

// The keys go through first(), so they may be dotted and an unusable one falls through to the
// next.
std::optional<QString> text(const QJsonObject &json, const QStringList &keys) { return textForm(first(json, keys)); }

std::optional<QJsonObject> subObject(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

// An unreadable time becomes an invalid QDateTime, so test isValid() before using it.
QDateTime dateTime(const QJsonValue &value) { return time(value).value_or(QDateTime()); }

} // namespace Order

// ---- Figures ---------------------------------------------------------------------------

namespace Figures {

namespace {

const QChar rupeeSign(0x20B9);

// The text of a value ready for parsing: grouping commas (Indian and Western alike) and,
// where asked, the currency sign and a trailing percent sign taken away.
QString cleaned(const QJsonValue &value, bool dropRupee, bool dropPercent)
{
    // The order matters: the sign goes before the trim so that the blank in "₹ 500" is removed,
    // and a second trim after the percent sign does the same for "12.5 %".
    QString t = textOf(value);
    t.remove(QLatin1Char(','));
    if (dropRupee)
        t.remove(rupeeSign);
    t = t.trimmed();
    if (dropPercent && t.endsWith(QLatin1Char('%'))) {
        t.chop(1);
        t = t.trimmed();
    }
    return t;
}

// A number beyond the exact range has no whole value worth showing.
std::optional<qint64> truncated(double d)
{
    if (!std::isfinite(d) || std::fabs(d) >= kExactWholeLimit)
        return std::nullopt;
    // Cuts toward zero: 2.7 gives 2 and -2.7 gives -2.
    return static_cast<qint64>(std::trunc(d));
}

std::optional<double> figureRead(const QJsonValue &value, bool dropPercent)
{
    if (isMissing(value))
        return std::nullopt;
    // JSON numbers skip the cleaning. The text "₹1,23,456.50" becomes "123456.50" and reads as
    // 123456.5. Negative figures pass here and are left to the callers.
    const std::optional<double> d = value.isDouble() ? std::optional<double>(value.toDouble())
                                                     : decimalOfText(cleaned(value, true, dropPercent));
    return d ? amountInRange(*d) : std::nullopt;
}

double decimalFigure(const QJsonValue &value, bool dropPercent) { return figureRead(value, dropPercent).value_or(0.0); }

qint64 countFigure(const QJsonValue &value, bool dropPercent, bool dropRupee = false, qint64 fallback = 0)
{
    if (isMissing(value))
        return fallback;
    if (value.isDouble())
        return truncated(value.toDouble()).value_or(fallback);
    const QString t = cleaned(value, dropRupee, dropPercent);
    // The whole-number parse comes first because a double cannot hold every large integer exactly.
    // Text with a fraction takes the second path, where "12.7" is cut to 12.
    if (const auto n = wholeOfText(t))
        return *n;
    if (const auto d = decimalOfText(t))
        return truncated(*d).value_or(fallback);
    return fallback;
}

template <typename T, typename Read>
QList<QPair<QString, T>> table(const QJsonValue &value, const QStringList &order, Read read)
{
    QList<QPair<QString, T>> entries;
    if (!value.isObject())
        return entries;
    const QJsonObject object = value.toObject();
    QSet<QString> taken;
    // Keys named in the order come first, once each, and those the object lacks are skipped. With
    // order b, a, b and an object holding a, b and c, the entries come out as b, a, c.
    for (const QString &key : order) {
        if (!object.contains(key) || taken.contains(key))
            continue;
        taken.insert(key);
        entries.append({key, read(object.value(key))});
    }
    // The remaining keys follow in QJsonObject's own sorted order, so no entry is lost because the
    // order left it out.
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        if (!taken.contains(it.key()))
            entries.append({it.key(), read(it.value())});
    return entries;
}

// Walks JSON text without building it, to learn the order of an object's keys.
class KeyScanner {
public:
    explicit KeyScanner(const QByteArray &text) : s(text) {}

    // The path names the objects to go down through; an empty path asks for the keys of the
    // outermost object. Meant for one call per scanner, as the cursor is not set back.
    QStringList keysAt(const QStringList &path)
    {
        skipBlanks();
        return objectKeys(path, 0);
    }

private:
    // Held by reference, so the text must outlive the scanner.
    const QByteArray &s;
    // The cursor shared by the methods below; each one leaves it after what it has read.
    qsizetype i = 0;

    bool atEnd() const { return i >= s.size(); }
    // The zero character at the end equals none of the expected marks, so callers can compare
    // without testing for the end first.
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
            // Jumps over the escaped character, so an escaped quote does not end the string. This
            // may carry i past the end, which atEnd() allows for.
            if (c == '\\')
                ++i;
            else if (c == '"')
                return true;
        }
        return false;
    }

    std::optional<QString> readString()
    {
        // The slice keeps both quotes and is wrapped in brackets, so the decoder gets an array
        // holding that one string.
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
            int depth = 0;
            while (!atEnd()) {
                const char d = peek();
                // Strings are skipped whole, so that brackets inside them are not counted.
                if (d == '"') {
                    if (!skipString())
                        return false;
                    continue;
                }
                ++i;
                // One depth serves both bracket kinds. For {"a":[1]} it goes 1, 2, 1, 0, and the
                // value ends when it is back at 0.
                if (d == '{' || d == '[')
                    ++depth;
                else if ((d == '}' || d == ']') && --depth == 0)
                    return true;
            }
            return false;
        }
        const qsizetype start = i;
        while (!atEnd() && !QByteArrayView(",}] \t\r\n").contains(s.at(i)))
            ++i;
        // A number or word runs to the next delimiter and its spelling is not checked. An empty
        // run means no value stood here, which makes the caller give up.
        return i > start;
    }

    // Expects i on the opening brace. At the depth of the path's end it collects keys; above that
    // it looks for the next path key. With path a, the text {"x":1,"a":{"c":1,"b":2}} skips x,
    // goes into a and gives c, b.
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
            if (depth == path.size()) {
                keys.append(*key);
            } else if (*key == path.at(depth) && peek() == '{') {
                // The inner result is final and the rest of the outer object is not read. A
                // matching key whose value is not an object is skipped like the others.
                return objectKeys(path, depth + 1);
            }
            if (!skipValue())
                return {};
            skipBlanks();
            if (peek() == ',') {
                ++i;
                continue;
            }
            // Closing at an outer depth means the path was not found. Broken text gives an empty
            // list too, never the keys gathered so far.
            if (peek() == '}')
                return depth == path.size() ? keys : QStringList();
            return {};
        }
        return {};
    }
};

} // namespace

Money money(const QJsonValue &value) { return Money::ofRupees(knownMoney(value)); }

// Keeps a negative figure, where money() treats it as not known.
Money signedMoney(const QJsonValue &value) { return Money::ofSignedRupees(figureRead(value, false)); }

std::optional<double> knownMoney(const QJsonValue &value)
{
    const std::optional<double> read = figureRead(value, false);
    return read && *read >= 0 ? read : std::nullopt;
}

// An unreadable value gives 0 and a negative one is kept; knownPercent() gives nothing for both.
double percent(const QJsonValue &value) { return decimalFigure(value, true); }

std::optional<double> knownPercent(const QJsonValue &value)
{
    const std::optional<double> read = figureRead(value, true);
    return read && *read >= 0 ? read : std::nullopt;
}

// "1,250" gives 1250 and "12.7" gives 12, but text with a percent or rupee sign gives 0.
qint64 count(const QJsonValue &value) { return countFigure(value, false); }

// Text is not parsed at all: the number 12 gives 12 and the text "12" gives 0.
qint64 numberOnly(const QJsonValue &value)
{
    return value.isDouble() ? truncated(value.toDouble()).value_or(0) : 0;
}

qint64 wholeCount(const QJsonValue &value)
{
    if (isMissing(value))
        return 0;
    if (value.isDouble())
        return truncated(value.toDouble()).value_or(0);
    // Stricter with text than with numbers: the number 12.7 is cut to 12, while the text "12.7"
    // gives 0.
    return wholeOfText(cleaned(value, false, false)).value_or(0);
}

// "85.9%" gives 85: the sign is dropped and the fraction cut, not rounded.
qint64 wholePercent(const QJsonValue &value) { return countFigure(value, true); }
// Takes either sign, so "₹1,250" gives 1250. The fallback covers missing, unreadable and
// out-of-range values alike.
qint64 anyWhole(const QJsonValue &value, qint64 fallback) { return countFigure(value, true, true, fallback); }

QString text(const QJsonValue &value, const QString &fallback) { return textForm(value).value_or(fallback); }

QList<QPair<QString, Money>> moneyTable(const QJsonValue &value, const QStringList &order)
{
    return table<Money>(value, order, [](const QJsonValue &v) { return money(v); });
}

QList<QPair<QString, qint64>> countTable(const QJsonValue &value, const QStringList &order)
{
    return table<qint64>(value, order, [](const QJsonValue &v) { return wholeCount(v); });
}

// Needs the raw text because a parsed QJsonObject sorts its keys and the written order is gone.
// The list fits the order argument of the tables above, which take a repeated key once.
QStringList keyOrder(const QByteArray &json, const QStringList &path)
{
    return KeyScanner(json).keysAt(path);
}

} // namespace Figures

} // namespace FieldRead
