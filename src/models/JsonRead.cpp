/*
 * Reads loosely typed JSON values as text, whole numbers or decimals, giving an empty result
 * instead of an error when a value does not fit. first picks a value from several possible keys;
 * integer tries strictInteger, then parses what textOf writes.
 */
#include "models/JsonRead.h"

#include <QJsonDocument>
#include <cmath>

namespace JsonRead {

QJsonValue first(const QJsonObject &object, const QStringList &keys)
{
    for (const QString &key : keys) {
        QJsonValue value;
        const int dot = key.indexOf(QLatin1Char('.'));
        // "a.b" looks for "b" inside the object "a". Only the first dot splits, and a key that
        // starts with a dot is looked up whole.
        if (dot > 0) {
            const QJsonValue outer = object.value(key.left(dot));
            if (outer.isObject())
                value = outer.toObject().value(key.mid(dot + 1));
        } else {
            value = object.value(key);
        }
        // A null counts as missing, so a later key can still supply the value.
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
        // Written as an integer because 15 digits would turn 1234567890123456 into
        // 1.23456789012346e+15. From 2^53 on a double cannot hold every whole number.
        if (std::isfinite(d) && std::floor(d) == d && std::fabs(d) < 9007199254740992.0)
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
        return QString();
    }
}

std::optional<qint64> strictInteger(const QJsonValue &value)
{
    if (!value.isDouble())
        return std::nullopt;
    const double d = value.toDouble();
    // The range is checked before the cast, which is undefined for a double that does not fit
    // qint64.
    if (!std::isfinite(d) || std::floor(d) != d || std::fabs(d) >= 9007199254740992.0)
        return std::nullopt;
    return static_cast<qint64>(d);
}

std::optional<double> number(const QJsonValue &value)
{
    if (value.isDouble())
        return value.toDouble();
    if (value.isString()) {
        bool ok = false;
        const double d = value.toString().trimmed().toDouble(&ok);
        if (ok && std::isfinite(d))
            return d;
    }
    return std::nullopt;
}

std::optional<qint64> integer(const QJsonValue &value)
{
    if (auto whole = strictInteger(value))
        return whole;
    if (isMissing(value))
        return std::nullopt;
    bool ok = false;
    // "42" gives 42, while 4.5 and true become "4.5" and "true" and fail to parse.
    const qint64 parsed = textOf(value).toLongLong(&ok);
    if (ok)
        return parsed;
    return std::nullopt;
}

std::optional<double> amountInRange(double amount)
{
    // NaN needs its own test, since comparing it with the limit is false. An amount exactly at the
    // limit passes.
    if (!std::isfinite(amount) || std::fabs(amount) > kAmountLimit)
        return std::nullopt;
    return amount;
}

} // namespace JsonRead
