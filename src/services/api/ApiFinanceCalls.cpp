/*
 * Reads the income and expense ledgers and writes their entries over HTTP. Loading is split in
 * two: a coroutine fetches the reply, and a plain function turns a reply into a model or a message
 * without any network. Adding, changing and deleting build their paths from the same ledger name,
 * and the reply to each write is reduced to a WriteOutcome. No state is kept between calls.
 */
#include "services/api/ApiFinanceCalls.h"

#include "models/RecordId.h"

#include "models/ListTextRead.h"

namespace {
// Entry 12 of the income ledger gives /pathology/financials/income/12.
QString ledgerEntryPath(const char *ledger, RecordId id)
{
    return QStringLiteral("/pathology/financials/") + QLatin1String(ledger) + QLatin1Char('/') + id.text();
}
} // namespace

QCoro::Task<ApiAnswer<FinancialsModel>> ApiFinanceCalls::loadFinancials()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/financials")));
    co_return readFinancials(reply);
}

// Walks the text first and decodes the whole body only when the walk gives no rows. Any status but
// 200 leaves the body empty and ends in the load failure text.
ApiAnswer<FinancialsModel> ApiFinanceCalls::readFinancials(const HttpReply &reply)
{
    const QString what = QStringLiteral("income and expenses");
    if (reply.statusIn({200})) {
        ListTextRead::Result<FinancialsModel> read = ListTextRead::financials(reply.body);
        // The whole model comes as a single row, so first() relies on Rows meaning that at least
        // one is there.
        if (read.outcome == ListTextRead::Outcome::Rows)
            return ApiAnswer<FinancialsModel>::success(std::move(read.rows.first()));
    }
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    // Only a literal false refuses here: a body without "success" still goes on to fromBody.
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

QCoro::Task<WriteOutcome> ApiFinanceCalls::saveEntry(Ledger ledger, std::optional<RecordId> id, FinanceEntryDraft draft,
                                                     QString key)
{
    if (!draft.isValid())
        co_return WriteOutcome::refusedWith(kEntryNotValid);
    // The key travels on this branch alone; a change is sent without it.
    if (!id) {
        auto adding = addEntry(ledger, draft.toBody(), key);
        co_return co_await std::move(adding);
    }
    const HttpReply reply =
        co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(ledgerEntryPath(ledgerName(ledger), *id)), draft.toBody());
    co_return ApiRequest::writeOutcome(reply);
}

// Takes the body as it is: the draft's validity is checked in saveEntry, before this call.
QCoro::Task<WriteOutcome> ApiFinanceCalls::addEntry(Ledger ledger, QJsonObject body, QString key)
{
    const QString path = QStringLiteral("/pathology/financials/") + QLatin1String(ledgerName(ledger));
    const HttpReply reply = co_await ApiRequest::sendKeyed("POST", ApiRequest::apiUrl(path), body, key);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiFinanceCalls::deleteEntry(Ledger ledger, RecordId id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(ledgerEntryPath(ledgerName(ledger), id)));
    co_return ApiRequest::writeOutcome(reply);
}
