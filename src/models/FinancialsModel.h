#pragma once
#include "models/ExpenseModel.h"
#include "models/IncomeModel.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// The five figures of the profit-and-loss summary, as the server computed them. A figure
// that is missing or cannot be read is not known, never 0; so is a total below 0. The net
// profit may be below 0: a loss.
struct FinancialsTotals {
    Money income;
    Money testIncome;
    Money customIncome;
    Money expense;
    Money netProfit;

    bool operator==(const FinancialsTotals &) const = default;
};

// One answer of the financials route: the totals and both ledgers in the server's order.
// The client sums nothing itself.
struct FinancialsModel {
    FinancialsTotals totals;
    QList<IncomeModel> incomes;
    QList<ExpenseModel> expenses;
    // Ledger entries that were not records (a number where a row belongs): left out, and
    // counted so the page can say so rather than show the rest as all there is.
    int skippedRows = 0;

    // The body {"success": true, "data": {...}}; none when it does not say success or has
    // no data object. Totals may come as numbers or as numeric text ("12.50").
    static std::optional<FinancialsModel> fromBody(const QJsonObject &body);

    bool operator==(const FinancialsModel &) const = default;
};
