#include "models/ExpenseModel.h"
#include "models/FinancialsModelRead.h"
#include "models/IncomeModel.h"

// ExpenseModel::fromJson and IncomeModel::fromJson over a decoded object, with the fields
// FinancialsModelRead.h describes for both readers.

ExpenseModel ExpenseModel::fromJson(const QJsonObject &json)
{
    RecordRead::JsonSource<ExpenseRead::Count> in(json, ExpenseRead::kKeys);
    ExpenseModel expense;
    ExpenseRead::read(in, expense);
    return expense;
}

IncomeModel IncomeModel::fromJson(const QJsonObject &json)
{
    RecordRead::JsonSource<IncomeRead::Count> in(json, IncomeRead::kKeys);
    IncomeModel income;
    IncomeRead::read(in, income);
    return income;
}
