#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <optional>

// Field rules of the lenient ledger and stock records, where the server may send a
// number as text and a missing value falls back to a default.
namespace TolerantRead {

// Any present value in its text form; the default when missing or null.
QString text(const QJsonObject &json, const char *key, const QString &fallback = QString());
// Any present value in its text form; absent when missing or null.
std::optional<QString> optionalText(const QJsonObject &json, const char *key);

// A JSON integer unchanged, else the value's text read as a whole decimal number
// (blanks around it ignored). Missing, null and unparsable text give the default, and so
// does a number with a fraction: "12.00" and 12.5 are no integers.
qint64 integer(const QJsonObject &json, const char *key, qint64 fallback);
// As above, but absent where that would give the default.
std::optional<qint64> optionalInteger(const QJsonObject &json, const char *key);

// A JSON number, or text parsed as a decimal number; absent when missing, null or
// unparsable.
std::optional<double> optionalDecimal(const QJsonObject &json, const char *key);

// Text parsed as an ISO-8601 date, or date and time; absent when missing, null or not a
// date.
std::optional<QDateTime> optionalTime(const QJsonObject &json, const char *key);

// "2024-03-05", "2024-03-05 14:30", "2024-03-05T14:30:15.250Z", "20240305T1430+05:30".
// A blank may stand for the "T". "Z" or an offset gives a time in UTC; no zone means
// local time. A date alone is midnight local time.
std::optional<QDateTime> parseIsoTime(const QString &text);

} // namespace TolerantRead
