/*
 * Builds the model from a decoded answer. Only the success flag and the data object can reject the
 * whole answer; both are checked before anything is read. After that a bad figure or row costs no
 * more than itself.
 */
#include "models/FinancialsModel.h"

#include "models/FieldRead.h"

#include <QJsonArray>

namespace {

// Adds to `skipped` without resetting it, so one counter runs through both ledgers: a stray number
// in each gives 2. A ledger that is missing or not a list is empty and counts nothing.
template <typename Row>
QList<Row> ledger(const QJsonObject &data, const char *key, int &skipped)
{
    QList<Row> rows;
    const QJsonValue value = data.value(QLatin1String(key));
    if (!value.isArray())
        return rows;
    const QJsonArray array = value.toArray();
    rows.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (item.isObject())
            rows.append(Row::fromJson(item.toObject()));
        else
            ++skipped;
    }
    return rows;
}

} // namespace

std::optional<FinancialsModel> FinancialsModel::fromBody(const QJsonObject &body)
{
    // Only the JSON boolean passes: 1 or the text "true" is refused like a missing key.
    if (body.value(QLatin1String("success")) != QJsonValue(true))
        return std::nullopt;
    const QJsonValue dataValue = body.value(QLatin1String("data"));
    if (!dataValue.isObject())
        return std::nullopt;
    const QJsonObject data = dataValue.toObject();

    FinancialsModel model;
    using FieldRead::Lenient::optionalDecimal;
    model.totals.income = Money::ofRupees(optionalDecimal(data, "total_income"));
    model.totals.testIncome = Money::ofRupees(optionalDecimal(data, "total_test_income"));
    model.totals.customIncome = Money::ofRupees(optionalDecimal(data, "total_custom_income"));
    model.totals.expense = Money::ofRupees(optionalDecimal(data, "total_expense"));
    model.totals.netProfit = Money::ofSignedRupees(optionalDecimal(data, "net_profit"));
    model.incomes = ledger<IncomeModel>(data, "incomes", model.skippedRows);
    model.expenses = ledger<ExpenseModel>(data, "expenses", model.skippedRows);
    return model;
}
