/*
 * Reads single fields of a server record whose numbers may come as JSON numbers or as text. The
 * known... readers keep "absent" apart from 0, and parseD() and parseI() are built on them for
 * callers content with 0. A value that cannot be read gives an absent or null result, not an
 * error.
 */
#include "models/OrderRead.h"

#include "models/JsonRead.h"
#include "models/TolerantRead.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace OrderRead {

std::optional<double> knownAmount(const QJsonValue &value)
{
    if (JsonRead::isMissing(value))
        return std::nullopt;
    if (value.isDouble())
        return JsonRead::amountInRange(value.toDouble());
    bool ok = false;
    // Text goes through the same range check as a number, so the form the server chose does not
    // change which amounts are accepted.
    const double parsed = JsonRead::textOf(value).trimmed().toDouble(&ok);
    if (!ok)
        return std::nullopt;
    return JsonRead::amountInRange(parsed);
}

double parseD(const QJsonValue &value) { return knownAmount(value).value_or(0.0); }

std::optional<qint64> knownWhole(const QJsonValue &value)
{
    if (JsonRead::isMissing(value))
        return std::nullopt;
    if (value.isDouble()) {
        // Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3.
        const double d = std::trunc(value.toDouble());
        if (!std::isfinite(d))
            return std::nullopt;
        // Out-of-range numbers are no ids or ages anyone wrote; clamp rather than overflow.
        constexpr double limit = 9007199254740992.0;
        // The limit is 2^53, up to which a double holds every whole number exactly. Clamping comes
        // before the cast because casting a double beyond qint64's range is undefined; 1e20 ends
        // as 9007199254740992.
        return static_cast<qint64>(std::clamp(d, -limit, limit));
    }
    bool ok = false;
    // Text must be a whole number already: "12.5" is absent here, though the number 12.5 gives 12.
    // It is not clamped either, so a long id sent as text keeps its digits.
    const qint64 parsed = JsonRead::textOf(value).trimmed().toLongLong(&ok, 10);
    if (!ok)
        return std::nullopt;
    return parsed;
}

qint64 parseI(const QJsonValue &value) { return knownWhole(value).value_or(0); }

std::optional<QString> text(const QJsonObject &json, const QStringList &keys)
{
    const QJsonValue value = JsonRead::first(json, keys);
    if (value.isUndefined())
        return std::nullopt;
    return JsonRead::textOf(value);
}

std::optional<QJsonObject> subObject(const QJsonObject &json, const QString &key)
{
    const QJsonValue value = json.value(key);
    if (!value.isObject())
        return std::nullopt;
    return value.toObject();
}

QDateTime dateTime(const QJsonValue &value)
{
    if (JsonRead::isMissing(value))
        return {};
    return TolerantRead::parseIsoTime(JsonRead::textOf(value)).value_or(QDateTime());
}

} // namespace OrderRead
