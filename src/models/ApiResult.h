#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// The result map of a server operation: "success" and, by operation, "message", "data",
// "stats" or a record. Only the boolean true under "success" counts as success.
class ApiResult {
public:
    ApiResult() = default;
    explicit ApiResult(QJsonObject map) : m_map(std::move(map)) {}

    // {"success": false}, with a "message" when one is given.
    static ApiResult failure(const QString &message = QString());
    // {"success": false, "message": "Network error: " + the failure text}.
    static ApiResult networkError(const QString &failureText);
    // {"success": true, "message": text} for outcomes decided on the client.
    static ApiResult ok(const QString &message = QString());

    bool success() const { return m_map.value(QLatin1String("success")) == QJsonValue(true); }
    QString message() const;
    QJsonValue data() const { return m_map.value(QLatin1String("data")); }
    QJsonValue value(const QString &key) const { return m_map.value(key); }
    // The text under the key when it is a non-empty string.
    std::optional<QString> text(const QString &key) const;
    bool contains(const QString &key) const { return m_map.contains(key); }
    // A detail answered from the copy stored at the last good load, the server being out of
    // reach: what it holds may be out of date.
    bool isStoredCopy() const { return m_map.value(QLatin1String("is_offline_cached")) == QJsonValue(true); }
    const QJsonObject &map() const { return m_map; }
    QJsonObject &map() { return m_map; }

    bool operator==(const ApiResult &) const = default;

private:
    QJsonObject m_map;
};
