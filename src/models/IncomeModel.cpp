/*
 * Fills an income entry by passing a keyed view of the JSON object to IncomeRead::read().
 */
#include "models/IncomeModel.h"

#include "models/FinancialsModelRead.h"

IncomeModel IncomeModel::fromJson(const QJsonObject &json)
{
    RecordRead::JsonSource<IncomeRead::Count> in(json, IncomeRead::kKeys);
    IncomeModel income;
    IncomeRead::read(in, income);
    return income;
}
