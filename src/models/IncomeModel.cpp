#include "models/IncomeModel.h"

#include "models/TolerantRead.h"

IncomeModel IncomeModel::fromJson(const QJsonObject &json)
{
    IncomeModel income;
    income.id = TolerantRead::integer(json, "id", 0);
    income.type = TolerantRead::text(json, "type", income.type);
    income.category = TolerantRead::text(json, "category", income.category);
    income.amount = TolerantRead::optionalDecimal(json, "amount").value_or(0);
    income.date = TolerantRead::optionalTime(json, "date");
    income.description = TolerantRead::optionalText(json, "description");
    return income;
}
