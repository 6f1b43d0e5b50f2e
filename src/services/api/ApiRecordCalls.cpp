#include "services/api/ApiRecordCalls.h"

#include "models/JsonRead.h"
#include "models/ListTextRead.h"
#include "models/OrderRead.h"
#include "services/StorageService.h"

#include <QJsonArray>

namespace {

QString path(const char *format, qint64 id) { return QString::fromLatin1(format).arg(id); }

// A status of "all" asks for every record, which the server reads as no filter at all.
QueryList listQuery(const QString &search, const QString &status)
{
    return {{QStringLiteral("search"), search},
            {QStringLiteral("status"), status == QLatin1String("all") ? QString() : status}};
}

ApiResult withStatsObject(ApiResult result)
{
    // A null "stats" would make every screen test for it; an empty object reads the same.
    if (result.value(QStringLiteral("stats")).isNull())
        result.map().insert(QStringLiteral("stats"), QJsonObject());
    return result;
}

using CacheWrite = void (*)(qint64, const QJsonObject &);
using CacheRead = std::optional<QJsonObject> (*)(qint64);

// One detail with its stored copy. Only an answer that says it succeeded becomes the new
// copy: a refusal from the server ("success": false) is answered as it is, but the good
// copy stays for the next time the server cannot be reached.
QCoro::Task<ApiResult> detailWithCopy(QString route, qint64 id, CacheWrite write, CacheRead read)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(route));
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (body) {
        if (body->value(QLatin1String("success")) == QJsonValue(true))
            write(id, *body);
        co_return ApiResult(*body);
    }
    if (const auto copy = read(id))
        co_return ApiResult(*copy);
    co_return ApiResult::failure();
}

} // namespace

QJsonObject ApiRecordCalls::ReportPaymentChanges::toJson() const
{
    QJsonObject payload;
    const auto prices = [](const QMap<qint64, double> &map) {
        QJsonObject o;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            o.insert(QString::number(it.key()), it.value());
        return o;
    };
    if (!packagePrices.isEmpty())
        payload.insert(QStringLiteral("package_prices"), prices(packagePrices));
    if (!testPrices.isEmpty())
        payload.insert(QStringLiteral("test_prices"), prices(testPrices));
    if (discount)
        payload.insert(QStringLiteral("discount"), *discount);
    if (tax)
        payload.insert(QStringLiteral("tax"), *tax);
    if (addPayment && *addPayment > 0)
        payload.insert(QStringLiteral("add_payment"), *addPayment);
    if (!paymentMode.isEmpty())
        payload.insert(QStringLiteral("payment_mode"), paymentMode);
    if (!notes.isEmpty())
        payload.insert(QStringLiteral("notes"), notes);
    return payload;
}

// ---- Bookings -------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiRecordCalls::fetchBookings(QString search)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/bookings"), {{QStringLiteral("search"), search}});
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    co_return ApiRequest::wrappedResult(reply, {200}, false);
}

QCoro::Task<std::optional<QList<BookingModel>>> ApiRecordCalls::getBookings(QString search)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/bookings"), {{QStringLiteral("search"), search}});
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    co_return readBookingsAnswer(reply);
}

std::optional<QList<BookingModel>> ApiRecordCalls::readBookingsAnswer(const HttpReply &reply)
{
    if (!reply.statusIn({200}))
        return std::nullopt;
    ListTextRead::Result<BookingModel> read = ListTextRead::bookings(reply.body);
    switch (read.outcome) {
    case ListTextRead::Outcome::Rows:
        return std::move(read.rows);
    case ListTextRead::Outcome::Undecided:
        break;
    default:
        return std::nullopt;
    }
    const auto body = ApiRequest::decodeObject(reply.body);
    return body ? bookingsOfBody(*body) : std::nullopt;
}

std::optional<QList<BookingModel>> ApiRecordCalls::bookingsOfBody(const QJsonObject &body)
{
    const QJsonValue data = body.value(QLatin1String("data"));
    if (!data.isArray())
        return std::nullopt;
    bool ok = true;
    QList<BookingModel> rows = OrderRead::listOf<BookingModel>(data, ok, BookingModel::fromJson);
    return rows;
}

QCoro::Task<bool> ApiRecordCalls::updateBookingPayment(qint64 bookingId, QString paymentStatus,
                                                       std::optional<double> amount, QString paymentMode)
{
    const double paid = amount.value_or(0.0);
    const QJsonObject payload{{QStringLiteral("payment_status"), paymentStatus},
                              {QStringLiteral("paid_amount"), paid},
                              {QStringLiteral("amount"), paid},
                              {QStringLiteral("payment_mode"), paymentMode.toLower()}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/bookings/%1/payment", bookingId)), payload);
    co_return ApiRequest::flagResult(reply, {200, 201});
}

QCoro::Task<ApiResult> ApiRecordCalls::sendBookingEmail(qint64 bookingId, QString email)
{
    const QJsonObject payload{{QStringLiteral("email"), email}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/bookings/%1/email", bookingId)), payload);
    co_return ApiRequest::passThroughResult(reply);
}

// ---- Reports --------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiRecordCalls::fetchReports(QString search, QString status)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/reports"), listQuery(search, status));
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    co_return withStatsObject(ApiRequest::wrappedResult(reply, {200}, true));
}

QCoro::Task<ApiResult> ApiRecordCalls::fetchReportDetail(qint64 reportId)
{
    return detailWithCopy(path("/pathology/reports/%1", reportId), reportId, &StorageService::cacheReportData,
                          &StorageService::getCachedReportData);
}

QCoro::Task<bool> ApiRecordCalls::approveReport(qint64 reportId)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/approve", reportId)));
    co_return ApiRequest::flagResult(reply, {200});
}

QCoro::Task<bool> ApiRecordCalls::storeReportResults(qint64 reportId, QMap<qint64, QString> results)
{
    QJsonObject entered;
    for (auto it = results.cbegin(); it != results.cend(); ++it)
        entered.insert(QString::number(it.key()), it.value());
    const QJsonObject payload{{QStringLiteral("results"), entered}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/results", reportId)), payload);
    co_return ApiRequest::flagResult(reply, {200});
}

QCoro::Task<ApiResult> ApiRecordCalls::fetchReportPaymentDetails(qint64 reportId)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(path("/pathology/reports/%1/payment-details", reportId)));
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (body)
        co_return ApiResult(*body);
    co_return ApiResult::failure(QStringLiteral("Failed to load report payment details"));
}

QCoro::Task<ApiResult> ApiRecordCalls::updateReportPayment(qint64 reportId, ReportPaymentChanges changes)
{
    const QJsonObject payload = changes.toJson();
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/payment", reportId)), payload);
    if (!reply.answered)
        co_return ApiResult::networkError(reply.errorText);
    // The body is read whatever the status; one that is no JSON object is a fault of the
    // exchange, not a refusal with a reason.
    QString error;
    const auto body = ApiRequest::decodeObject(reply.body, &error);
    if (!body)
        co_return ApiResult::networkError(error);
    if (reply.status == 200)
        co_return ApiResult(*body);
    const QJsonValue message = body->value(QLatin1String("message"));
    co_return ApiResult::failure(JsonRead::isMissing(message) ? QStringLiteral("Failed to update payment")
                                                              : JsonRead::textOf(message));
}

QCoro::Task<ApiResult> ApiRecordCalls::deleteReport(qint64 reportId)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(path("/reports/%1", reportId)));
    co_return ApiRequest::passThroughResult(reply);
}

QCoro::Task<ApiResult> ApiRecordCalls::sendReportEmail(qint64 reportId, QString email)
{
    const QJsonObject payload{{QStringLiteral("email"), email}, {QStringLiteral("format"), QStringLiteral("with_header_footer")}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/email", reportId)), payload);
    co_return ApiRequest::passThroughResult(reply);
}

// ---- Invoices -------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiRecordCalls::fetchInvoices(QString search, QString status)
{
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/invoices"), listQuery(search, status));
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", url);
    co_return withStatsObject(ApiRequest::wrappedResult(reply, {200}, true));
}

QCoro::Task<ApiResult> ApiRecordCalls::fetchInvoiceDetail(qint64 invoiceId)
{
    return detailWithCopy(path("/pathology/invoices/%1", invoiceId), invoiceId, &StorageService::cacheInvoiceData,
                          &StorageService::getCachedInvoiceData);
}

QCoro::Task<bool> ApiRecordCalls::recordInvoicePayment(qint64 invoiceId, double amount, QString paymentMode)
{
    const QJsonObject payload{{QStringLiteral("amount"), amount}, {QStringLiteral("payment_mode"), paymentMode}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/invoices/%1/payment", invoiceId)), payload);
    co_return ApiRequest::flagResult(reply, {200});
}
