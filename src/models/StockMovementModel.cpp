#include "models/StockMovementModel.h"

#include "models/FieldRead.h"

StockMovementModel StockMovementModel::fromJson(const QJsonObject &json)
{
    StockMovementModel m;
    m.id = FieldRead::Lenient::integer(json, "id", 0);
    m.stockItemId = FieldRead::Lenient::integer(json, "stock_item_id", 0);

    // The server names the embedded item in either spelling; anything but an object
    // under the first name lets the second one speak.
    QJsonValue item = json.value(QLatin1String("stock_item"));
    if (!item.isObject())
        item = json.value(QLatin1String("stockItem"));
    if (item.isObject()) {
        const QJsonObject itemJson = item.toObject();
        m.name = FieldRead::Lenient::optionalText(itemJson, "name");
        m.unit = FieldRead::Lenient::optionalText(itemJson, "unit");
    }

    m.type = FieldRead::Lenient::text(json, "type", m.type).toLower();
    m.quantity = FieldRead::Lenient::integer(json, "quantity", 0);
    m.unitPrice = Money::ofRupees(FieldRead::Lenient::optionalDecimal(json, "unit_price"));
    m.reason = FieldRead::textForm(FieldRead::first(json, {QStringLiteral("reason"), QStringLiteral("notes")}));
    m.createdAt = FieldRead::Lenient::optionalTime(json, "created_at");
    return m;
}
