#pragma once
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <optional>

// Field rules shared by the booking, report and invoice records, whose amounts and ids
// the server sends as numbers or as text, depending on the route.
namespace OrderRead {

// Missing or null: 0.0. What knownAmount reads, else 0.0.
double parseD(const QJsonValue &value);
// Missing or null: 0. A number truncated toward zero; anything else read from its text
// form as a decimal whole number, 0 when that fails.
qint64 parseI(const QJsonValue &value);

// The amount when the value holds one (a number, or text that reads as one); absent when
// it is missing, null, unreadable or beyond JsonRead::kAmountLimit. Used where a made-up 0
// would read as "settled".
std::optional<double> knownAmount(const QJsonValue &value);
// The whole number when the value holds one; absent when missing, null or unreadable.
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
    if (value.isUndefined() || value.isNull())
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

} // namespace OrderRead
