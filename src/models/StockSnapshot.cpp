/*
 * Reads the body of one load into a snapshot: the items, then the movements, then the low-stock
 * count. One unreadable record drops the whole answer.
 */
#include "models/StockSnapshot.h"

#include "models/StockRules.h"

#include <QJsonArray>

namespace {
// A value that is no array leaves the list empty and still succeeds. On false, `into` keeps the
// records read before the bad one.
template <typename T>
bool readStockList(const QJsonValue &value, QList<T> &into)
{
    if (!value.isArray())
        return true;
    const QJsonArray array = value.toArray();
    into.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isObject())
            return false;
        into.append(T::fromJson(item.toObject()));
    }
    return true;
}

// The count as a whole decimal number written as text; 3.0, words and blanks read as 0.
qint64 countFrom(const QJsonValue &value)
{
    // Stays empty for a value of another kind, so the parse below fails and gives 0.
    QString text;
    if (value.isString())
        text = value.toString();
    else if (value.isDouble() && value.toVariant().typeId() == QMetaType::LongLong)
        return value.toInteger();
    bool ok = false;
    const qint64 n = text.toLongLong(&ok, 10);
    return ok ? n : 0;
}
} // namespace

std::optional<StockSnapshot> StockSnapshot::fromBody(const QJsonObject &body)
{
    StockSnapshot snapshot;
    if (!readStockList(body.value(QLatin1String("data")), snapshot.items)
        || !readStockList(body.value(QLatin1String("recent_movements")), snapshot.movements))
        return std::nullopt;
    const QJsonValue alerts = body.value(QLatin1String("alerts"));
    const QJsonValue count = alerts.isObject() ? alerts.toObject().value(QLatin1String("low_stock_count")) : QJsonValue();
    // Only a missing or null count is worked out from the items, which must be read by then; an
    // unreadable one becomes 0.
    if (!count.isUndefined() && !count.isNull())
        snapshot.loadedLowStockCount = countFrom(count);
    else
        snapshot.loadedLowStockCount = StockRules::countLow(snapshot.items);
    return snapshot;
}
