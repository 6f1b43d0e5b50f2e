#pragma once
#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// Lenient number and text readers of the analytics figures. The server sends any figure
// as a JSON number or as formatted text ("₹1,25,000.50", "1,204", "12.5%"); a value that
// cannot be read as a number counts as 0.
namespace AnalyticsRead {

using MoneyTable = QList<QPair<QString, double>>;
using CountTable = QList<QPair<QString, qint64>>;

// Missing, null or unreadable: 0. Text loses every "," and "₹" and its surrounding blanks.
// A figure beyond JsonRead::kAmountLimit is unreadable too.
double money(const QJsonValue &value);
// As money, and a trailing "%" is dropped as well.
double percent(const QJsonValue &value);
// Missing, null or unreadable: 0. A number is truncated toward zero; text loses every ","
// and is read as a whole number, else as a decimal number truncated toward zero.
qint64 count(const QJsonValue &value);

// A number truncated toward zero; anything else, text included, gives 0.
qint64 numberOnly(const QJsonValue &value);
// A number truncated toward zero, or text without "," read as a whole number; else 0.
qint64 wholeCount(const QJsonValue &value);
// As count, and a trailing "%" is dropped as well.
qint64 wholePercent(const QJsonValue &value);

// The text form of any value; missing or null gives the fallback.
QString text(const QJsonValue &value, const QString &fallback);

// An object's entries in the order given (keys it does not hold are skipped), then its
// remaining entries; anything but an object gives an empty table.
MoneyTable moneyTable(const QJsonValue &value, const QStringList &order = {});
CountTable countTable(const QJsonValue &value, const QStringList &order = {});

// The keys of the object reached through `path` (object keys from the top object of the
// JSON text), in the order the text writes them. Decoded JSON objects sort their keys,
// so this is the only place where the server's order survives. Empty when the text does
// not hold such an object.
QStringList keyOrder(const QByteArray &json, const QStringList &path);

} // namespace AnalyticsRead
