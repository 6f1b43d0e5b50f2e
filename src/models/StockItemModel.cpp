#include "models/StockItemModel.h"

#include "models/TolerantRead.h"

StockItemModel StockItemModel::fromJson(const QJsonObject &json)
{
    StockItemModel item;
    item.id = TolerantRead::integer(json, "id", 0);
    item.name = TolerantRead::text(json, "name");
    item.category = TolerantRead::text(json, "category", item.category);
    item.unit = TolerantRead::text(json, "unit", item.unit);
    item.currentStock = TolerantRead::integer(json, "current_stock", 0);
    item.reorderLevel = TolerantRead::integer(json, "reorder_level", 10);
    item.vendor = TolerantRead::optionalText(json, "vendor");
    item.unitCost = TolerantRead::optionalDecimal(json, "unit_cost");
    return item;
}

QJsonObject StockItemModel::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("category"), category},
                       {QStringLiteral("unit"), unit},
                       {QStringLiteral("current_stock"), currentStock},
                       {QStringLiteral("reorder_level"), reorderLevel},
                       {QStringLiteral("vendor"), vendor ? QJsonValue(*vendor) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("unit_cost"), unitCost ? QJsonValue(*unitCost) : QJsonValue(QJsonValue::Null)}};
}
