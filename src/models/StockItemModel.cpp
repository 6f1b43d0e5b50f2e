/*
 * Turns a stock item from the server's JSON into a record and back. Reading reports no failure: a
 * field that does not read falls back to its default or to no value, and it is for the forms and
 * the page to deal with the gap.
 */
#include "models/StockItemModel.h"

#include "models/FieldRead.h"

StockItemModel StockItemModel::fromJson(const QJsonObject &json)
{
    StockItemModel item;
    item.id = FieldRead::Lenient::integer(json, "id", 0);
    item.name = FieldRead::Lenient::text(json, "name");
    item.category = FieldRead::Lenient::text(json, "category", item.category);
    item.unit = FieldRead::Lenient::text(json, "unit", item.unit);
    item.currentStock = FieldRead::Lenient::optionalInteger(json, "current_stock");
    item.reorderLevel = FieldRead::Lenient::optionalInteger(json, "reorder_level");
    item.vendor = FieldRead::Lenient::optionalText(json, "vendor");
    // Money carries its own "not known", so a missing cost needs no optional and does not turn
    // into a price of 0.
    item.unitCost = Money::ofRupees(FieldRead::Lenient::optionalDecimal(json, "unit_cost"));
    return item;
}

QJsonObject StockItemModel::toJson() const
{
    // Writes each key even when its value is not known: an item without stock, level, vendor and
    // cost gives four nulls, not a shorter object.
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("category"), category},
                       {QStringLiteral("unit"), unit},
                       {QStringLiteral("current_stock"), currentStock ? QJsonValue(*currentStock) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("reorder_level"), reorderLevel ? QJsonValue(*reorderLevel) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("vendor"), vendor ? QJsonValue(*vendor) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("unit_cost"), unitCost.known() ? unitCost.json() : QJsonValue(QJsonValue::Null)}};
}
