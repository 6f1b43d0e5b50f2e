/*
 * Decodes an analytics answer into one AnalyticsDataModel, from an already decoded object or
 * straight from JSON text. The text route steps down the path to the analytics object, then goes
 * back to the raw text for the label order of the trend tables, because QJsonObject sorts its
 * keys. Both are handed to the two-argument fromJson, which reads headline figures, trends and
 * audit lists in turn. An audit list with a non-object element fails the whole load, while a
 * missing list does not.
 */
#include "models/AnalyticsDataModel.h"

#include "models/FieldRead.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// These must match the names fromJson looks up in tableKeyOrder. A table left out here would get
// an empty order list there.
const QStringList tableKeys{QStringLiteral("revenue_trend"), QStringLiteral("test_volume_data"),
                            QStringLiteral("daily_bookings_trend")};

// The camel-case spelling counts only where the snake-case one is missing or null.
QJsonValue figure(const QJsonObject &json, const char *snake, const char *camel)
{
    return FieldRead::first(json, {QLatin1String(snake), QLatin1String(camel)});
}

// A list that is not an array reads as empty; an array must hold only objects.
template <typename Row>
bool readRows(const QJsonObject &json, const char *key, QList<Row> &rows)
{
    const QJsonValue value = json.value(QLatin1String(key));
    if (!value.isArray())
        return true;
    const QJsonArray array = value.toArray();
    rows.reserve(array.size());
    for (const QJsonValue &element : array) {
        // The rows before a bad element are already in the list by now, so the caller must drop
        // the model on false, as fromJson does.
        if (!element.isObject())
            return false;
        rows.append(Row::fromJson(element.toObject()));
    }
    return true;
}

} // namespace

std::optional<AnalyticsDataModel> AnalyticsDataModel::fromJson(const QJsonObject &json)
{
    return fromJson(json, {});
}

// Net profit alone goes through the signed reader: -250 becomes zero paise minus 250 rupees, and
// an unreadable value leaves the field as it was default-constructed.
std::optional<AnalyticsDataModel> AnalyticsDataModel::fromJson(const QJsonObject &json,
                                                               const QHash<QString, QStringList> &tableKeyOrder)
{
    using namespace FieldRead::Figures;
    AnalyticsDataModel m;
    const auto amount = [&json](const char *snake, const char *camel) {
        return Money::ofRupees(knownMoney(figure(json, snake, camel)));
    };
    m.totalRevenue = amount("total_revenue", "totalRevenue");
    m.totalBookings = count(figure(json, "total_bookings", "totalBookings"));
    m.avgBookingValue = amount("avg_booking_value", "avgBookingValue");
    m.totalIncome = amount("total_income", "totalIncome");
    // A loss is below 0, which no other figure may be.
    if (const std::optional<double> net = knownSignedMoney(figure(json, "net_profit", "netProfit")))
        m.netProfit = *net < 0 ? Money::ofPaise(0) - Money::ofRupees(-*net) : Money::ofRupees(*net);
    m.profitMargin = percent(figure(json, "profit_margin", "profitMargin"));
    m.pendingPayments = amount("pending_payments", "pendingPayments");

    m.revenueTrend = moneyTable(json.value(QLatin1String("revenue_trend")),
                                tableKeyOrder.value(QStringLiteral("revenue_trend")));
    m.testVolumeData = countTable(json.value(QLatin1String("test_volume_data")),
                                  tableKeyOrder.value(QStringLiteral("test_volume_data")));
    m.dailyBookingsTrend = countTable(json.value(QLatin1String("daily_bookings_trend")),
                                      tableKeyOrder.value(QStringLiteral("daily_bookings_trend")));

    if (!readRows(json, "tests", m.tests) || !readRows(json, "doctors", m.doctors)
        || !readRows(json, "staff", m.staff) || !readRows(json, "stock", m.stock))
        return std::nullopt;
    return m;
}

std::optional<AnalyticsDataModel> AnalyticsDataModel::fromJsonText(const QByteArray &text, const QStringList &path)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject())
        return std::nullopt;
    QJsonObject object = doc.object();
    // Each step must lead to an object. With {"data"} the object ends up as the answer's "data"
    // member; an empty path keeps the top object.
    for (const QString &step : path) {
        const QJsonValue inner = object.value(step);
        if (!inner.isObject())
            return std::nullopt;
        object = inner.toObject();
    }
    // The order is looked up from the top of the text, so the table key is added to the full path,
    // as in {"data", "revenue_trend"}.
    QHash<QString, QStringList> order;
    for (const QString &key : tableKeys)
        order.insert(key, FieldRead::Figures::keyOrder(text, QStringList(path) << key));
    return fromJson(object, order);
}
