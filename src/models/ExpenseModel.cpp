#include "models/ExpenseModel.h"

#include "models/FieldRead.h"

ExpenseModel ExpenseModel::fromJson(const QJsonObject &json)
{
    ExpenseModel expense;
    expense.id = FieldRead::Lenient::integer(json, "id", 0);
    expense.category = FieldRead::Lenient::text(json, "category", expense.category);
    const std::optional<double> amount = FieldRead::Lenient::optionalDecimal(json, "amount");
    expense.amount = amount.value_or(0);
    expense.amountKnown = amount.has_value();
    expense.date = FieldRead::Lenient::optionalTime(json, "date");
    expense.description = FieldRead::Lenient::optionalText(json, "description");
    expense.paymentMode = FieldRead::Lenient::optionalText(json, "payment_mode");
    return expense;
}
