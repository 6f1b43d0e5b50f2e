#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <initializer_list>
#include <optional>

// Reads the fields of one server object where a present value must already have the
// field's JSON kind. A value of another kind marks the whole object unreadable; the
// record then refuses to build rather than hand out a half-read row.
//
// Keys are tried in order and the next one only when the previous is absent (missing or
// null). A dotted key ("department.name") looks inside the object under the first part;
// that outer value, when present, must itself be an object.
class ExactReader {
public:
    explicit ExactReader(const QJsonObject &json);

    // The value under one plain key, for the reading modes that take any kind.
    QJsonValue value(const char *key) const;

    std::optional<QString> text(std::initializer_list<const char *> keys);
    std::optional<qint64> integer(std::initializer_list<const char *> keys);
    // An array, or absent; another present kind fails.
    std::optional<QJsonArray> array(const char *key);

    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }

    // Number reading: a JSON number, else the value's text parsed as a decimal; the
    // default when absent or unparsable.
    static double number(const QJsonValue &value, double fallback);
    // Text form: any present value as text (5 becomes "5"); absent stays absent.
    static std::optional<QString> textForm(const QJsonValue &value);
    // Flag: the integer 1 or the boolean true.
    static bool flag(const QJsonValue &value);
    // The value's text form read as a whole decimal integer.
    static std::optional<qint64> parsedInteger(const QJsonValue &value);

private:
    QJsonValue lookup(const char *key);
    QJsonValue find(QLatin1StringView key) const;

    QJsonObject m_json;
    bool m_failed = false;
};
