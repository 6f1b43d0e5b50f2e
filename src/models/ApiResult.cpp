/*
 * Makes result maps for outcomes decided on the client and reads texts back out of a map. Both
 * kinds of result, made here or wrapped from a body, keep their content in m_map, so callers read
 * them the same way.
 */
#include "models/ApiResult.h"

#include "models/FieldRead.h"

ApiResult ApiResult::failure(const QString &message)
{
    QJsonObject map{{QStringLiteral("success"), false}};
    // Tests null, not empty: the default argument leaves the key out, while an empty but non-null
    // text is stored.
    if (!message.isNull())
        map.insert(QStringLiteral("message"), message);
    return ApiResult(map);
}

ApiResult ApiResult::networkError(const QString &failureText)
{
    return ApiResult(QJsonObject{{QStringLiteral("success"), false},
                                 {QStringLiteral("message"), QStringLiteral("Network error: ") + failureText}});
}

ApiResult ApiResult::ok(const QString &message)
{
    QJsonObject map{{QStringLiteral("success"), true}};
    if (!message.isNull())
        map.insert(QStringLiteral("message"), message);
    return ApiResult(map);
}

QString ApiResult::message() const { return FieldRead::textOf(m_map.value(QLatin1String("message"))); }

std::optional<QString> ApiResult::text(const QString &key) const
{
    const QJsonValue value = m_map.value(key);
    // toString() gives an empty text for a number or an object, so the type is checked first.
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}
