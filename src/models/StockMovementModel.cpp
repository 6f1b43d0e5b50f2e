#include "models/StockMovementModel.h"

#include "models/JsonRead.h"
#include "models/TolerantRead.h"

StockMovementModel StockMovementModel::fromJson(const QJsonObject &json)
{
    StockMovementModel m;
    m.id = TolerantRead::integer(json, "id", 0);
    m.stockItemId = TolerantRead::integer(json, "stock_item_id", 0);

    // The server names the embedded item in either spelling; anything but an object
    // under the first name lets the second one speak.
    QJsonValue item = json.value(QLatin1String("stock_item"));
    if (!item.isObject())
        item = json.value(QLatin1String("stockItem"));
    if (item.isObject()) {
        const QJsonObject itemJson = item.toObject();
        m.name = TolerantRead::optionalText(itemJson, "name");
        m.unit = TolerantRead::optionalText(itemJson, "unit");
    }

    m.type = TolerantRead::text(json, "type", m.type).toLower();
    m.quantity = TolerantRead::integer(json, "quantity", 0);
    m.unitPrice = TolerantRead::optionalDecimal(json, "unit_price");
    const QJsonValue reason = JsonRead::first(json, {QStringLiteral("reason"), QStringLiteral("notes")});
    if (!JsonRead::isMissing(reason))
        m.reason = JsonRead::textOf(reason);
    m.createdAt = TolerantRead::optionalTime(json, "created_at");
    return m;
}
