/*
 * Fills a default expense by running ExpenseRead::read over a JSON source keyed by
 * ExpenseRead::kKeys.
 */
#include "models/ExpenseModel.h"

#include "models/FinancialsModelRead.h"

ExpenseModel ExpenseModel::fromJson(const QJsonObject &json)
{
    RecordRead::JsonSource<ExpenseRead::Count> in(json, ExpenseRead::kKeys);
    ExpenseModel expense;
    ExpenseRead::read(in, expense);
    return expense;
}
