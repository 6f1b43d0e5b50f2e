#pragma once
#include "services/api/ApiRequest.h"

// Income and expenses.
class ApiFinanceCalls {
public:
    ApiFinanceCalls() = delete;

    // Both ledgers with their totals: {"success", "data": {"total_income", ...,
    // "incomes", "expenses"}}; a failure gives {"success": false}.
    static QCoro::Task<ApiResult> fetchFinancials();
    static QCoro::Task<ApiResult> createIncome(QJsonObject body);
    static QCoro::Task<ApiResult> updateIncome(qint64 id, QJsonObject body);
    static QCoro::Task<bool> deleteIncome(qint64 id);
    static QCoro::Task<ApiResult> createExpense(QJsonObject body);
    static QCoro::Task<ApiResult> updateExpense(qint64 id, QJsonObject body);
    static QCoro::Task<bool> deleteExpense(qint64 id);
};
