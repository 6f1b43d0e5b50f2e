#include "models/FinanceEntryDraft.h"

#include <QtMath>
#include <cmath>

namespace {
// An amount the server sent unreadably is not shown as 0.00: a save would then send a 0
// nobody typed.
QString entryAmountText(double amount, bool known) { return known ? QString::number(amount, 'f', 2) : QString(); }
} // namespace

FinanceEntryDraft FinanceEntryDraft::fromIncome(const IncomeModel &row)
{
    return {row.category, entryAmountText(row.amount, row.amountKnown), row.description.value_or(QString())};
}

FinanceEntryDraft FinanceEntryDraft::fromExpense(const ExpenseModel &row)
{
    return {row.category, entryAmountText(row.amount, row.amountKnown), row.description.value_or(QString())};
}

std::optional<double> FinanceEntryDraft::amount() const
{
    const QString text = amountText.trimmed();
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !qIsFinite(value))
        return std::nullopt;
    const double paise = std::round(value * 100.0) / 100.0;
    if (paise <= 0)
        return std::nullopt;
    return paise;
}

bool FinanceEntryDraft::isValid() const { return !category.trimmed().isEmpty() && amount().has_value(); }

QJsonObject FinanceEntryDraft::toBody() const
{
    return QJsonObject{{QStringLiteral("category"), category.trimmed()},
                       {QStringLiteral("amount"), amount().value_or(0)},
                       {QStringLiteral("description"), description.trimmed()}};
}
