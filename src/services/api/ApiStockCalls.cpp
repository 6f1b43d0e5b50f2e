/*
 * Turns each stock operation into one HTTP request under /pathology/stock and its reply into a
 * typed answer. Loading passes the reply to a separate reader, which needs no network and yields
 * either a whole snapshot or a message to show. The writes share one pattern: send, await, and let
 * ApiRequest classify the reply; none of them reloads the stock afterwards.
 */
#include "services/api/ApiStockCalls.h"

#include "models/RecordId.h"

#include <QJsonArray>
#include <cmath>

namespace {
// The tail is appended as given, so it brings its own slash: an id with text 7 and "/in" give
// /pathology/stock/7/in.
QString stockItemPath(RecordId id, const QString &tail = QString())
{
    return QStringLiteral("/pathology/stock/") + id.text() + tail;
}
} // namespace


QCoro::Task<ApiAnswer<StockSnapshot>> ApiStockCalls::loadStock()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/stock")));
    co_return readStock(reply);
}

ApiAnswer<StockSnapshot> ApiStockCalls::readStock(const HttpReply &reply)
{
    const QString what = QStringLiteral("the stock");
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    // Only status 200 with a JSON true passes; a missing "success", or the text "true", counts as
    // a failed load.
    if (!body || body->value(QLatin1String("success")) != QJsonValue(true))
        return ApiAnswer<StockSnapshot>::failure(ApiRequest::loadFailureText(reply, what));
    const QJsonValue data = body->value(QLatin1String("data"));
    // Absent or null data is a failure, while an empty array goes on to the parser.
    if (data.isUndefined() || data.isNull())
        return ApiAnswer<StockSnapshot>::failure(ApiRequest::unreadableAnswerText(what));
    if (auto snapshot = StockSnapshot::fromBody(*body))
        return ApiAnswer<StockSnapshot>::success(std::move(*snapshot));
    return ApiAnswer<StockSnapshot>::failure(ApiRequest::unreadableAnswerText(what));
}

QCoro::Task<WriteOutcome> ApiStockCalls::addItem(QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/stock")), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiStockCalls::changeItem(RecordId id, QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(stockItemPath(id)), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiStockCalls::removeItem(RecordId id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(stockItemPath(id)));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiStockCalls::addMovement(RecordId itemId, bool stockIn, QJsonObject body)
{
    // The path alone carries the direction here; the body is sent unchanged.
    const QString tail = stockIn ? QStringLiteral("/in") : QStringLiteral("/out");
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(stockItemPath(itemId, tail)), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiStockCalls::removeMovement(RecordId movementId)
{
    // A movement is addressed by its own id, without its item's, so stockItemPath does not fit.
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "DELETE", ApiRequest::apiUrl(QStringLiteral("/pathology/stock/movements/") + movementId.text()));
    co_return ApiRequest::writeOutcome(reply);
}
