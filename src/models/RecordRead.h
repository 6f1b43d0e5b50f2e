#pragma once
#include "models/FieldRead.h"

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

// A record's fields written once and read from either of two sources: a decoded
// QJsonObject (JsonSource below), or the values a list walk gathered from the answer text
// (JsonWalk::Gathered). A record names its keys in an enum and a table of names, and
// writes its rules as a template over the source. A source answers per key:
//
//   kind(k)      the JSON kind of the value
//   boolean(k)   a JSON flag's value
//   number(k)    a JSON number's value
//   text(k)      a JSON string's text
//   textForm(k)  FieldRead::textOf of the value
//   decimal(k)   FieldRead::number
//   integer(k)   FieldRead::integer
//   id(k)        FieldRead::id
//   time(k)      FieldRead::time
//
// so that the keys, defaults and the rule of each field stand in one place, and each source
// reads a value its own quickest way.
namespace RecordRead {

enum class Kind : quint8 { Missing, Null, Bool, Number, String, Array, Object };

inline bool isMissing(Kind kind) { return kind == Kind::Missing || kind == Kind::Null; }

// The values of a decoded object under the record's keys.
template <size_t N>
class JsonSource {
public:
    JsonSource(const QJsonObject &json, const std::array<std::string_view, N> &keys)
    {
        // A key the object lacks stays absent, apart from one it holds as null.
        m_values.fill(QJsonValue(QJsonValue::Undefined));
        for (size_t i = 0; i < N; ++i) {
            const auto it = json.constFind(QLatin1StringView(keys[i].data(), qsizetype(keys[i].size())));
            if (it != json.constEnd())
                m_values[i] = it.value();
        }
    }

    Kind kind(int k) const
    {
        switch (m_values[k].type()) {
        case QJsonValue::Null:
            return Kind::Null;
        case QJsonValue::Bool:
            return Kind::Bool;
        case QJsonValue::Double:
            return Kind::Number;
        case QJsonValue::String:
            return Kind::String;
        case QJsonValue::Array:
            return Kind::Array;
        case QJsonValue::Object:
            return Kind::Object;
        default:
            return Kind::Missing;
        }
    }
    // The value itself, for what a record reads apart (its lists, say).
    const QJsonValue &value(int k) const { return m_values[k]; }
    bool boolean(int k) const { return m_values[k].toBool(); }
    double number(int k) const { return m_values[k].toDouble(); }
    QString text(int k) const { return m_values[k].toString(); }
    QString textForm(int k) const { return FieldRead::textOf(m_values[k]); }
    std::optional<double> decimal(int k) const { return FieldRead::number(m_values[k]); }
    std::optional<qint64> integer(int k) const { return FieldRead::integer(m_values[k]); }
    std::optional<qint64> id(int k) const { return FieldRead::id(m_values[k]); }
    std::optional<QDateTime> time(int k) const { return FieldRead::time(m_values[k]); }

private:
    std::array<QJsonValue, N> m_values{};
};

// FieldRead::Exact over a source: keys are tried in turn, a later one only when the earlier
// ones are absent, and a present value of another kind fails the record.
template <typename Source>
class Exact {
public:
    explicit Exact(Source &in) : m_in(in) {}

    std::optional<QString> text(std::initializer_list<int> keys) { return text(m_in, keys); }
    // The same rule over another source (the members of an object under one of this
    // source's keys).
    template <typename Other>
    std::optional<QString> text(Other &other, std::initializer_list<int> keys)
    {
        for (const int k : keys) {
            const Kind kind = other.kind(k);
            if (isMissing(kind))
                continue;
            if (kind != Kind::String) {
                m_failed = true;
                return std::nullopt;
            }
            return other.text(k);
        }
        return std::nullopt;
    }
    std::optional<qint64> integer(std::initializer_list<int> keys)
    {
        for (const int k : keys) {
            const Kind kind = m_in.kind(k);
            if (isMissing(kind))
                continue;
            const auto whole = kind == Kind::Number ? FieldRead::strictInteger(QJsonValue(m_in.number(k))) : std::nullopt;
            if (!whole)
                m_failed = true;
            return whole;
        }
        return std::nullopt;
    }
    std::optional<qint64> id(std::initializer_list<int> keys)
    {
        const std::optional<qint64> whole = integer(keys);
        return whole ? FieldRead::idInRange(*whole) : std::nullopt;
    }
    std::optional<qint64> count(std::initializer_list<int> keys)
    {
        const std::optional<qint64> whole = integer(keys);
        return whole ? FieldRead::countInRange(*whole) : std::nullopt;
    }

    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }

private:
    Source &m_in;
    bool m_failed = false;
};

// A JSON number, or the fallback: text is never read as one.
template <typename Source>
double numberOr(const Source &in, int k, double fallback)
{
    return in.kind(k) == Kind::Number ? in.number(k) : fallback;
}

// FieldRead::amount.
template <typename Source>
std::optional<double> amount(const Source &in, int k)
{
    const std::optional<double> read = in.decimal(k);
    return read ? FieldRead::amountInRange(*read) : std::nullopt;
}

// FieldRead::Exact::flag: the integer 1 or the boolean true.
template <typename Source>
bool flag(const Source &in, int k)
{
    switch (in.kind(k)) {
    case Kind::Bool:
        return in.boolean(k);
    case Kind::Number:
        return in.number(k) == 1.0;
    default:
        return false;
    }
}

// FieldRead::Lenient over a source.
namespace Lenient {

template <typename Source>
QString text(Source &in, int k, const QString &fallback)
{
    return isMissing(in.kind(k)) ? fallback : in.textForm(k);
}

template <typename Source>
std::optional<QString> optionalText(Source &in, int k)
{
    return isMissing(in.kind(k)) ? std::nullopt : std::optional<QString>(in.textForm(k));
}

// A number with a fraction is no integer, whatever its text form reads as.
template <typename Source>
qint64 integer(const Source &in, int k, qint64 fallback)
{
    if (in.kind(k) == Kind::Number)
        return FieldRead::strictInteger(QJsonValue(in.number(k))).value_or(fallback);
    return in.integer(k).value_or(fallback);
}

// As above, but absent where that would give the default.
template <typename Source>
std::optional<qint64> optionalInteger(const Source &in, int k)
{
    if (in.kind(k) == Kind::Number)
        return FieldRead::strictInteger(QJsonValue(in.number(k)));
    return in.integer(k);
}

} // namespace Lenient

// FieldRead::Order over a source: amounts and ids as numbers or text.
namespace Order {

// FieldRead::Order::knownAmount: no figure of an order is below 0.
template <typename Source>
std::optional<double> knownAmount(const Source &in, int k)
{
    const std::optional<double> read = RecordRead::amount(in, k);
    return read && *read >= 0 ? read : std::nullopt;
}

// A due as the server stated it. One below 0 says the payer holds a credit: nothing is owed,
// and sums count it as 0 (Overpayment::owed). It is never read as unreadable, which would
// send a reader back to the bill less what was paid and turn the credit into a debt.
template <typename Source>
std::optional<double> statedDue(const Source &in, int k)
{
    return RecordRead::amount(in, k);
}

// FieldRead::Order::text of one key.
template <typename Source>
std::optional<QString> text(Source &in, int k)
{
    return isMissing(in.kind(k)) ? std::nullopt : std::optional<QString>(in.textForm(k));
}

// FieldRead::nameOf of one key: as text, but a list or an object names nothing.
template <typename Source>
std::optional<QString> name(Source &in, int k)
{
    const Kind kind = in.kind(k);
    return kind == Kind::Array || kind == Kind::Object ? std::nullopt : text(in, k);
}

// FieldRead::Order::knownWhole: a number with no fraction, or text that reads as a whole
// number; the compact JSON of a flag, list or object never does.
template <typename Source>
std::optional<qint64> knownWhole(const Source &in, int k)
{
    switch (in.kind(k)) {
    case Kind::Number:
        return FieldRead::strictInteger(QJsonValue(in.number(k)));
    case Kind::String:
        return FieldRead::wholeOfText(in.text(k).trimmed());
    default:
        return std::nullopt;
    }
}

// FieldRead::Order::dateTime.
template <typename Source>
QDateTime dateTime(Source &in, int k)
{
    return in.time(k).value_or(QDateTime());
}

} // namespace Order

} // namespace RecordRead
