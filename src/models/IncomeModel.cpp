#include "models/IncomeModel.h"

#include "models/FieldRead.h"

IncomeModel IncomeModel::fromJson(const QJsonObject &json)
{
    IncomeModel income;
    income.id = FieldRead::Lenient::integer(json, "id", 0);
    income.type = FieldRead::Lenient::text(json, "type", income.type);
    income.category = FieldRead::Lenient::text(json, "category", income.category);
    const std::optional<double> amount = FieldRead::Lenient::optionalDecimal(json, "amount");
    income.amount = amount.value_or(0);
    income.amountKnown = amount.has_value();
    income.date = FieldRead::Lenient::optionalTime(json, "date");
    income.description = FieldRead::Lenient::optionalText(json, "description");
    return income;
}
