#include "services/api/ApiFinanceCalls.h"

namespace {
QString entryPath(const char *ledger, qint64 id)
{
    return QStringLiteral("/pathology/financials/") + QLatin1String(ledger) + QLatin1Char('/') + QString::number(id);
}
} // namespace

QCoro::Task<ApiResult> ApiFinanceCalls::fetchFinancials()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/financials")));
    co_return ApiRequest::bodyResult(reply, {200});
}

QCoro::Task<ApiResult> ApiFinanceCalls::createIncome(QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/financials/income")), body);
    co_return ApiRequest::messageResult(reply, {200, 201}, QStringLiteral("Failed to add income"));
}

QCoro::Task<ApiResult> ApiFinanceCalls::updateIncome(qint64 id, QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(entryPath("income", id)), body);
    co_return ApiRequest::messageResult(reply, {200}, QStringLiteral("Failed to update income"));
}

QCoro::Task<bool> ApiFinanceCalls::deleteIncome(qint64 id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(entryPath("income", id)));
    co_return ApiRequest::flagResult(reply, {200});
}

QCoro::Task<ApiResult> ApiFinanceCalls::createExpense(QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/financials/expense")), body);
    co_return ApiRequest::messageResult(reply, {200, 201}, QStringLiteral("Failed to add expense"));
}

QCoro::Task<ApiResult> ApiFinanceCalls::updateExpense(qint64 id, QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(entryPath("expense", id)), body);
    co_return ApiRequest::messageResult(reply, {200}, QStringLiteral("Failed to update expense"));
}

QCoro::Task<bool> ApiFinanceCalls::deleteExpense(qint64 id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(entryPath("expense", id)));
    co_return ApiRequest::flagResult(reply, {200});
}
