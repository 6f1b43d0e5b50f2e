/*
 * Reads typed fields out of one JSON object and remembers whether a present value had the wrong
 * kind. text(), integer() and array() go through lookup(), which resolves dotted keys, and share
 * m_failed; once set it stays set, so a caller can read all its fields first and ask failed()
 * afterwards. The static readers take a value already fetched, often through value(), and cannot
 * touch that mark.
 */
#include "models/ExactReader.h"

#include "models/JsonRead.h"

#include <algorithm>
#include <cstring>

ExactReader::ExactReader(const QJsonObject &json)
    : m_json(json)
{
}

QJsonValue ExactReader::value(const char *key) const { return find(QLatin1StringView(key)); }

QJsonValue ExactReader::find(QLatin1StringView wanted) const
{
    // QJsonObject keeps its keys sorted and compares a Latin-1 key in place, without
    // making a string of each key it passes.
    const auto it = m_json.constFind(wanted);
    return it == m_json.constEnd() ? QJsonValue(QJsonValue::Undefined) : it.value();
}

// Splits at the first dot only: "department.name" looks for "name" inside "department", while
// "a.b.c" would look for the single key "b.c" inside "a". An absent outer value is merely absent;
// a present one that is not an object fails the record.
QJsonValue ExactReader::lookup(const char *key)
{
    const char *dot = std::strchr(key, '.');
    if (!dot)
        return value(key);
    const QJsonValue outer = find(QLatin1StringView(key, dot - key));
    if (JsonRead::isMissing(outer))
        return QJsonValue(QJsonValue::Undefined);
    if (!outer.isObject()) {
        m_failed = true;
        return QJsonValue(QJsonValue::Undefined);
    }
    return outer.toObject().value(QLatin1StringView(dot + 1));
}

// The first present key decides. An empty string counts as present, and a value of another kind
// stops the search even if a later key holds a string.
std::optional<QString> ExactReader::text(std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = lookup(key);
        if (JsonRead::isMissing(value))
            continue;
        if (!value.isString()) {
            m_failed = true;
            return std::nullopt;
        }
        return value.toString();
    }
    return std::nullopt;
}

std::optional<qint64> ExactReader::integer(std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        const QJsonValue value = lookup(key);
        if (JsonRead::isMissing(value))
            continue;
        const auto whole = JsonRead::strictInteger(value);
        // The mark is what tells a refused value from an absent one, since both come back as
        // nothing.
        if (!whole)
            m_failed = true;
        return whole;
    }
    return std::nullopt;
}

std::optional<QJsonArray> ExactReader::array(const char *key)
{
    const QJsonValue value = lookup(key);
    if (JsonRead::isMissing(value))
        return std::nullopt;
    if (!value.isArray()) {
        m_failed = true;
        return std::nullopt;
    }
    return value.toArray();
}

double ExactReader::number(const QJsonValue &value, double fallback)
{
    return JsonRead::number(value).value_or(fallback);
}

std::optional<QString> ExactReader::textForm(const QJsonValue &value)
{
    if (JsonRead::isMissing(value))
        return std::nullopt;
    return JsonRead::textOf(value);
}

// The texts "1" and "true" give false, as does a number other than 1.
bool ExactReader::flag(const QJsonValue &value)
{
    if (value.isBool())
        return value.toBool();
    return value.isDouble() && value.toDouble() == 1.0;
}

std::optional<qint64> ExactReader::parsedInteger(const QJsonValue &value)
{
    if (auto whole = JsonRead::strictInteger(value))
        return whole;
    if (JsonRead::isMissing(value))
        return std::nullopt;
    bool ok = false;
    // toLongLong refuses a fraction and a value past the 64-bit range, so both end as nothing
    // rather than as a cut number.
    const qint64 parsed = JsonRead::textOf(value).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(parsed) : std::nullopt;
}
