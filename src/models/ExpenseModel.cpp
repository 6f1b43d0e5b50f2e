#include "models/ExpenseModel.h"

#include "models/TolerantRead.h"

ExpenseModel ExpenseModel::fromJson(const QJsonObject &json)
{
    ExpenseModel expense;
    expense.id = TolerantRead::integer(json, "id", 0);
    expense.category = TolerantRead::text(json, "category", expense.category);
    expense.amount = TolerantRead::optionalDecimal(json, "amount").value_or(0);
    expense.date = TolerantRead::optionalTime(json, "date");
    expense.description = TolerantRead::optionalText(json, "description");
    expense.paymentMode = TolerantRead::optionalText(json, "payment_mode");
    return expense;
}
