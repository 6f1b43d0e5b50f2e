#include "models/FinanceEntryDraft.h"


FinanceEntryDraft FinanceEntryDraft::fromIncome(const IncomeModel &row)
{
    // An amount not known stays empty: a save would otherwise send a figure nobody typed.
    return {row.category, row.amount.plainText(), row.description.value_or(QString())};
}

FinanceEntryDraft FinanceEntryDraft::fromExpense(const ExpenseModel &row)
{
    return {row.category, row.amount.plainText(), row.description.value_or(QString())};
}

Money FinanceEntryDraft::amount() const
{
    const Money typed = Money::parse(amountText);
    return typed.isPositive() ? typed : Money();
}

bool FinanceEntryDraft::isValid() const { return !category.trimmed().isEmpty() && amount().known(); }

QJsonObject FinanceEntryDraft::toBody() const
{
    return QJsonObject{{QStringLiteral("category"), category.trimmed()},
                       {QStringLiteral("amount"), amount().json()},
                       {QStringLiteral("description"), description.trimmed()}};
}
