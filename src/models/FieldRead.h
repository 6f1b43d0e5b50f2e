#pragma once
#include "models/Money.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <optional>

class QByteArray;

// How the records read server JSON, field by field. The primitives come first; then the
// reading policies, one per family of records, each keeping the rules those records have
// always had: a record picks its policy, and per field the rule of that policy.
//
//   Exact    a present value of the wrong JSON kind fails the whole record (catalogue,
//            users)
//   Lenient  numbers may come as text, a missing value takes a default (ledger, stock,
//            staff)
//   Order    amounts and ids as numbers or text, unknown amounts kept apart from 0
//            (bookings, reports, invoices)
//   Figures  formatted figures ("₹1,25,000.50", "1,204", "12.5%"): amounts not known, and
//            counts 0, when they cannot be read (analytics)
namespace FieldRead {

// ---- Primitives ------------------------------------------------------------------------

// The value under the first key that is present and not null; keys with a dot look
// inside the object under the first part ("booking.booking_no").
QJsonValue first(const QJsonObject &object, const QStringList &keys);

// True when the value is absent or null.
bool isMissing(const QJsonValue &value);

// The text form of a value: strings as they are, numbers in decimal (whole numbers
// without a fraction), booleans as "true"/"false", null or absent as a null QString;
// objects and lists as compact JSON.
QString textOf(const QJsonValue &value);
// The text form of a present value; absent when missing or null.
std::optional<QString> textForm(const QJsonValue &value);
// A name, number or label as a value gives it: its text form, absent when missing or null
// or a list or object (which names nothing).
std::optional<QString> nameOf(const QJsonValue &value);

// A JSON number with no fractional part, below kExactWholeLimit in magnitude.
std::optional<qint64> strictInteger(const QJsonValue &value);

// Text read as a whole decimal number. Blanks around it are allowed; Qt skips only the
// ASCII ones, so callers that allow any blank trim first.
std::optional<qint64> wholeOfText(const QString &text);
// Text read as a finite decimal number.
std::optional<double> decimalOfText(const QString &text);

// A number taken directly, or parsed from text (trimmed); nullopt when neither works.
std::optional<double> number(const QJsonValue &value);

// Which blanks may surround a whole number written as text.
enum class Blanks { Ascii, Any };
// A whole number taken directly, or the decimal integer in the value's text form.
std::optional<qint64> integer(const QJsonValue &value, Blanks blanks = Blanks::Ascii);

// What a figure read from an answer may be. Past these bounds a value is no amount anyone
// billed, no id a record has and no count of anything, and converting it blindly would
// overflow (1e308 shows as "inf" and is sent as null; 9.3e18 becomes a huge negative
// count): such a value reads as not known.
//
// Whole numbers a double holds exactly; a JSON number past this is no longer the one
// written.
inline constexpr double kExactWholeLimit = 9007199254740992.0;   // 2^53
// Amounts of money, in rupees.
inline constexpr double kAmountLimit = Money::kLimitRupees;
// Ids: positive, and small enough that every one survives a trip through a JSON double.
inline constexpr qint64 kIdLimit = 9007199254740991;   // 2^53 - 1
// Counts: never negative, and within a 32-bit integer.
inline constexpr qint64 kCountLimit = 2147483647;

// The amount when it is finite and within kAmountLimit; absent otherwise.
std::optional<double> amountInRange(double amount);
// The id when it is within 1..kIdLimit; absent otherwise.
std::optional<qint64> idInRange(qint64 id);
// The same range either way.
std::optional<qint64> listedIdInRange(qint64 id);
// The count when it is within 0..kCountLimit; absent otherwise.
std::optional<qint64> countInRange(qint64 count);

// An amount: a number, or text that reads as one (trimmed), within kAmountLimit.
std::optional<double> amount(const QJsonValue &value);
// An id or a count: a whole number, or the decimal integer of the value's text (any
// blanks around it), within its range.
std::optional<qint64> id(const QJsonValue &value);
std::optional<qint64> count(const QJsonValue &value);
// An element of a stored list of ids, read as id() reads, but 0 and below as well: kept so
// that a form opened on the record can name one that names no record, never dropped unseen.
std::optional<qint64> listedId(const QJsonValue &value);

// "2024-03-05", "2024-03-05 14:30", "2024-03-05T14:30:15.250Z", "20240305T1430+05:30".
// A blank may stand for the "T". "Z" or an offset gives a time in UTC; no zone means
// local time. A date alone is midnight local time.
std::optional<QDateTime> parseIsoTime(const QString &text);
// The value's text form read as above; absent when missing, null or not a date.
std::optional<QDateTime> time(const QJsonValue &value);

// ---- Exact: a present value must already have the field's JSON kind ----------------------

// Reads the fields of one server object. A value of another kind marks the whole object
// unreadable; the record then refuses to build rather than hand out a half-read row.
//
// Keys are tried in order and the next one only when the previous is absent (missing or
// null). A dotted key ("department.name") looks inside the object under the first part;
// that outer value, when present, must itself be an object.
class Exact {
public:
    explicit Exact(const QJsonObject &json);

    // The value under one plain key, for the fields read by another rule.
    QJsonValue value(const char *key) const;

    std::optional<QString> text(std::initializer_list<const char *> keys);
    std::optional<qint64> integer(std::initializer_list<const char *> keys);
    // As integer, and a whole number outside the id's (count's) range reads as absent.
    std::optional<qint64> id(std::initializer_list<const char *> keys);
    std::optional<qint64> count(std::initializer_list<const char *> keys);
    // An array, or absent; another present kind fails.
    std::optional<QJsonArray> array(const char *key);

    bool failed() const { return m_failed; }
    void fail() { m_failed = true; }

    // Flag: the integer 1 or the boolean true.
    static bool flag(const QJsonValue &value);

private:
    QJsonValue lookup(const char *key);
    QJsonValue find(QLatin1StringView key) const;

    QJsonObject m_json;
    bool m_failed = false;
};

// ---- Lenient: numbers may be text, a missing value falls back to a default ---------------
namespace Lenient {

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

} // namespace Lenient

// ---- Order: bookings, reports and invoices, whose amounts and ids the server sends as
// numbers or as text, depending on the route ------------------------------------------------
namespace Order {

// Missing or null: 0.0. What knownAmount reads, else 0.0.
double parseD(const QJsonValue &value);
// Missing or null: 0. What knownWhole reads, else 0.
qint64 parseI(const QJsonValue &value);

// The amount when the value holds one (a number, or text that reads as one); absent when
// it is missing, null, unreadable, below 0 or beyond kAmountLimit. No total, price, paid
// amount or due of an order is below 0: such a figure is as unknown as an unreadable one
// (an overpayment shows as a due worked out from the total and what was paid). Used where
// a made-up 0 would read as "settled".
std::optional<double> knownAmount(const QJsonValue &value);
// The whole number when the value holds one: a number with no fraction below
// kExactWholeLimit, or text that reads as a decimal whole number; absent otherwise.
std::optional<qint64> knownWhole(const QJsonValue &value);

// The text form of the first present key (dotted keys look into a sub-object).
std::optional<QString> text(const QJsonObject &json, const QStringList &keys);

// The object under the key, or absent when the value is of any other kind.
std::optional<QJsonObject> subObject(const QJsonObject &json, const QString &key);

// An ISO-8601 date-time from the value's text. A value that is missing or does not read
// as a date gives a null QDateTime, which shows as blank: a document must not carry a
// date the server never sent.
QDateTime dateTime(const QJsonValue &value);

// The object items of a list field, each built by `build`; items that are not objects
// or fail to build are left out. `ok` turns false when the field is present and is not
// a list (the whole record then fails).
template <typename Record, typename Build>
QList<Record> listOf(const QJsonValue &value, bool &ok, Build build)
{
    QList<Record> items;
    if (isMissing(value))
        return items;
    if (!value.isArray()) {
        ok = false;
        return items;
    }
    const QJsonArray array = value.toArray();
    items.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            continue;
        if (std::optional<Record> built = build(item.toObject()))
            items.append(std::move(*built));
    }
    return items;
}

} // namespace Order

// ---- Figures: the analytics figures, numbers or formatted text --------------------------
namespace Figures {

// An amount: text loses every "," and "₹" and its surrounding blanks. Missing, null,
// unreadable, below 0 or beyond kAmountLimit: not known.
Money money(const QJsonValue &value);
// As money, and a figure below 0 stands: a net figure (a profit that is a loss).
Money signedMoney(const QJsonValue &value);
// As money, but absent rather than 0 when missing, null, unreadable, below 0 or beyond
// kAmountLimit: an order's figure written for people, which no status may stand in for.
std::optional<double> knownMoney(const QJsonValue &value);
// As money, and a trailing "%" is dropped as well.
double percent(const QJsonValue &value);
// As knownMoney, and a trailing "%" is dropped as well.
std::optional<double> knownPercent(const QJsonValue &value);
// Missing, null or unreadable: 0. A number is truncated toward zero; text loses every ","
// and is read as a whole number, else as a decimal number truncated toward zero.
qint64 count(const QJsonValue &value);

// A number truncated toward zero; anything else, text included, gives 0.
qint64 numberOnly(const QJsonValue &value);
// A number truncated toward zero, or text without "," read as a whole number; else 0.
qint64 wholeCount(const QJsonValue &value);
// As count, and a trailing "%" is dropped as well.
qint64 wholePercent(const QJsonValue &value);
// As wholePercent, and text loses every "₹" too; missing or unreadable gives the fallback.
qint64 anyWhole(const QJsonValue &value, qint64 fallback = 0);

// The text form of any value; missing or null gives the fallback.
QString text(const QJsonValue &value, const QString &fallback);

// An object's entries in the order given (keys it does not hold are skipped), then its
// remaining entries; anything but an object gives an empty table.
QList<QPair<QString, Money>> moneyTable(const QJsonValue &value, const QStringList &order = {});
QList<QPair<QString, qint64>> countTable(const QJsonValue &value, const QStringList &order = {});

// The keys of the object reached through `path` (object keys from the top object of the
// JSON text), in the order the text writes them. Decoded JSON objects sort their keys,
// so this is the only place where the server's order survives. Empty when the text does
// not hold such an object.
QStringList keyOrder(const QByteArray &json, const QStringList &path);

} // namespace Figures

} // namespace FieldRead
