#include "services/api/ApiFinanceCalls.h"

#include "models/RecordId.h"

#include "models/ListTextRead.h"

namespace {
QString ledgerEntryPath(const char *ledger, qint64 id)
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
    if (!RecordId::usable(id))
        co_return ApiResult::failure(RecordId::kRefusal);
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(ledgerEntryPath("income", id)), body);
    co_return ApiRequest::messageResult(reply, {200}, QStringLiteral("Failed to update income"));
}

QCoro::Task<ApiResult> ApiFinanceCalls::createExpense(QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(QStringLiteral("/pathology/financials/expense")), body);
    co_return ApiRequest::messageResult(reply, {200, 201}, QStringLiteral("Failed to add expense"));
}

QCoro::Task<ApiResult> ApiFinanceCalls::updateExpense(qint64 id, QJsonObject body)
{
    if (!RecordId::usable(id))
        co_return ApiResult::failure(RecordId::kRefusal);
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(ledgerEntryPath("expense", id)), body);
    co_return ApiRequest::messageResult(reply, {200}, QStringLiteral("Failed to update expense"));
}

QCoro::Task<ApiAnswer<FinancialsModel>> ApiFinanceCalls::loadFinancials()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/financials")));
    co_return readFinancials(reply);
}

ApiAnswer<FinancialsModel> ApiFinanceCalls::readFinancials(const HttpReply &reply)
{
    const QString what = QStringLiteral("income and expenses");
    if (reply.statusIn({200})) {
        ListTextRead::Result<FinancialsModel> read = ListTextRead::financials(reply.body);
        if (read.outcome == ListTextRead::Outcome::Rows)
            return ApiAnswer<FinancialsModel>::success(std::move(read.rows.first()));
    }
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (!body || body->value(QLatin1String("success")) == QJsonValue(false))
        return ApiAnswer<FinancialsModel>::failure(ApiRequest::loadFailureText(reply, what));
    if (auto model = FinancialsModel::fromBody(*body))
        return ApiAnswer<FinancialsModel>::success(std::move(*model));
    return ApiAnswer<FinancialsModel>::failure(ApiRequest::unreadableAnswerText(what));
}

namespace {
const char *ledgerName(ApiFinanceCalls::Ledger ledger)
{
    return ledger == ApiFinanceCalls::Ledger::income ? "income" : "expense";
}
} // namespace

QCoro::Task<WriteOutcome> ApiFinanceCalls::saveEntry(Ledger ledger, std::optional<qint64> id, FinanceEntryDraft draft)
{
    if (id && !RecordId::usable(*id))
        co_return RecordId::refused();
    const QJsonObject body = draft.toBody();
    const QString path = id ? ledgerEntryPath(ledgerName(ledger), *id)
                            : QStringLiteral("/pathology/financials/") + QLatin1String(ledgerName(ledger));
    const HttpReply reply = co_await ApiRequest::sendStandard(id ? "PUT" : "POST", ApiRequest::apiUrl(path), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiFinanceCalls::deleteEntry(Ledger ledger, qint64 id)
{
    if (!RecordId::usable(id))
        co_return RecordId::refused();
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(ledgerEntryPath(ledgerName(ledger), id)));
    co_return ApiRequest::writeOutcome(reply);
}
