#pragma once
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

// Small helpers for reading server JSON field by field. Each record decides, per field,
// which of these rules applies.
namespace JsonRead {

// The value under the first key that is present and not null; keys with a dot look
// inside the object under the first part ("booking.booking_no").
QJsonValue first(const QJsonObject &object, const QStringList &keys);

// True when the value is absent or null.
bool isMissing(const QJsonValue &value);

// The text form of a value: strings as they are, numbers in decimal (whole numbers
// without a fraction), booleans as "true"/"false", null or absent as a null QString;
// objects and lists as compact JSON.
QString textOf(const QJsonValue &value);

// A JSON number with no fractional part, within the exact integer range of a double.
std::optional<qint64> strictInteger(const QJsonValue &value);

// A number taken directly, or parsed from text (trimmed); nullopt when neither works.
std::optional<double> number(const QJsonValue &value);

// A whole number taken directly, or the decimal integer in the value's text form.
std::optional<qint64> integer(const QJsonValue &value);

// The largest magnitude an amount of money may have. Past it a double no longer holds
// every whole rupee, and rounding it to an integer overflows (1e300 would print as a
// huge negative figure): such a value is no amount anyone billed.
inline constexpr double kAmountLimit = 9007199254740992.0;

// The amount when it is finite and within kAmountLimit; absent otherwise.
std::optional<double> amountInRange(double amount);

} // namespace JsonRead
