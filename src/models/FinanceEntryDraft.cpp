#include "models/FinanceEntryDraft.h"

#include <QtMath>
#include <cmath>

namespace {
QString twoDecimals(double amount) { return QString::number(amount, 'f', 2); }
} // namespace

FinanceEntryDraft FinanceEntryDraft::fromIncome(const IncomeModel &row)
{
    return {row.category, twoDecimals(row.amount), row.description.value_or(QString())};
}

FinanceEntryDraft FinanceEntryDraft::fromExpense(const ExpenseModel &row)
{
    return {row.category, twoDecimals(row.amount), row.description.value_or(QString())};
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
