#include "services/api/ApiStockCalls.h"

#include "models/RecordId.h"

#include <QJsonArray>
#include <cmath>

namespace {
QString stockItemPath(qint64 id, const QString &tail = QString())
{
    return QStringLiteral("/pathology/stock/") + QString::number(id) + tail;
}
} // namespace

QCoro::Task<ApiResult> ApiStockCalls::fetchStock()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/stock")));
    if (reply.statusIn({200})) {
        if (const auto body = ApiRequest::decodeObject(reply.body))
            co_return ApiResult(*body);
    }
    co_return ApiResult(QJsonObject{{QStringLiteral("success"), false},
                                    {QStringLiteral("data"), QJsonArray()},
                                    {QStringLiteral("recent_movements"), QJsonArray()}});
}

QCoro::Task<ApiResult> ApiStockCalls::createStockItem(QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/stock")), body);
    co_return ApiRequest::messageResult(reply, {200, 201}, QStringLiteral("Failed to add item"));
}

QCoro::Task<ApiResult> ApiStockCalls::updateStockItem(qint64 id, QJsonObject body)
{
    if (!RecordId::usable(id))
        co_return ApiResult::failure(RecordId::kRefusal);
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(stockItemPath(id)), body);
    co_return ApiRequest::messageResult(reply, {200}, QStringLiteral("Failed to update item"));
}

QCoro::Task<ApiResult> ApiStockCalls::recordStockIn(qint64 id, qint64 quantity, QString reason,
                                                    std::optional<double> unitPrice)
{
    if (!RecordId::usable(id))
        co_return ApiResult::failure(RecordId::kRefusal);
    QJsonObject payload{{QStringLiteral("quantity"), quantity}};
    // A price that is no finite number would go out as null: it is left out instead.
    if (unitPrice && std::isfinite(*unitPrice))
        payload.insert(QStringLiteral("unit_price"), *unitPrice);
    if (!reason.isEmpty())
        payload.insert(QStringLiteral("reason"), reason);
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(stockItemPath(id, QStringLiteral("/in"))), payload);
    co_return ApiRequest::messageResult(reply, {200}, QStringLiteral("Failed to record stock in"));
}

QCoro::Task<ApiResult> ApiStockCalls::recordStockOut(qint64 id, qint64 quantity, QString reason)
{
    if (!RecordId::usable(id))
        co_return ApiResult::failure(RecordId::kRefusal);
    QJsonObject payload{{QStringLiteral("quantity"), quantity}};
    if (!reason.isEmpty())
        payload.insert(QStringLiteral("reason"), reason);
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(stockItemPath(id, QStringLiteral("/out"))), payload);
    co_return ApiRequest::messageResult(reply, {200}, QStringLiteral("Failed to record stock out"));
}


QCoro::Task<ApiAnswer<StockSnapshot>> ApiStockCalls::loadStock()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/stock")));
    co_return readStock(reply);
}

ApiAnswer<StockSnapshot> ApiStockCalls::readStock(const HttpReply &reply)
{
    const QString what = QStringLiteral("the stock");
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (!body || body->value(QLatin1String("success")) != QJsonValue(true))
        return ApiAnswer<StockSnapshot>::failure(ApiRequest::loadFailureText(reply, what));
    const QJsonValue data = body->value(QLatin1String("data"));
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

QCoro::Task<WriteOutcome> ApiStockCalls::changeItem(qint64 id, QJsonObject body)
{
    if (!RecordId::usable(id))
        co_return RecordId::refused();
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(stockItemPath(id)), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiStockCalls::removeItem(qint64 id)
{
    if (!RecordId::usable(id))
        co_return RecordId::refused();
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(stockItemPath(id)));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiStockCalls::addMovement(qint64 itemId, bool stockIn, QJsonObject body)
{
    if (!RecordId::usable(itemId))
        co_return RecordId::refused();
    const QString tail = stockIn ? QStringLiteral("/in") : QStringLiteral("/out");
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(stockItemPath(itemId, tail)), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiStockCalls::removeMovement(qint64 movementId)
{
    if (!RecordId::usable(movementId))
        co_return RecordId::refused();
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "DELETE", ApiRequest::apiUrl(QStringLiteral("/pathology/stock/movements/") + QString::number(movementId)));
    co_return ApiRequest::writeOutcome(reply);
}
