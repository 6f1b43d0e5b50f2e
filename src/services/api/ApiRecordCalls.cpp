#include "services/api/ApiRecordCalls.h"

#include "models/RecordId.h"

#include "models/FieldRead.h"
#include "models/InvoiceModel.h"
#include "models/ListTextRead.h"
#include "models/ReportModel.h"
#include "services/StorageService.h"

#include <QJsonArray>

namespace {

QString path(const char *format, qint64 id) { return QString::fromLatin1(format).arg(id); }
QString path(const char *format, RecordId id) { return QString::fromLatin1(format).arg(id.text()); }

QCoro::Task<HttpReply> requestList(QString route, QueryList query)
{
    co_return co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(route, query));
}

QCoro::Task<HttpReply> requestBookings(const QString &search)
{
    return requestList(QStringLiteral("/pathology/bookings"), {{QStringLiteral("search"), search}});
}

// The record of a detail answer already read into a result map: the object under the
// first of `keys` that holds one.
template <typename Record>
ApiAnswer<Record> detailAnswer(const ApiResult &result, std::initializer_list<const char *> keys, const QString &what)
{
    if (!result.success())
        return ApiAnswer<Record>::failure(ApiRequest::loadFailureText(result, what));
    for (const char *key : keys) {
        const QJsonValue value = result.value(QLatin1String(key));
        if (!value.isObject())
            continue;
        if (std::optional<Record> record = Record::fromJson(value.toObject()))
            return ApiAnswer<Record>::success(std::move(*record));
        break;
    }
    return ApiAnswer<Record>::failure(ApiRequest::unreadableAnswerText(what));
}

using CacheWrite = void (*)(qint64, QByteArray);
using CacheRead = std::optional<QJsonObject> (*)(qint64);

// One detail with its stored copy, kept as the text that arrived. Only an answer that says it succeeded becomes the new
// copy: a refusal from the server ("success": false) is answered as it is, but the good
// copy stays for the next time the server cannot be reached.
QCoro::Task<ApiResult> detailWithCopy(QString route, qint64 id, CacheWrite write, CacheRead read, QString what, bool markCopy = false)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(route));
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (body) {
        if (body->value(QLatin1String("success")) == QJsonValue(true))
            write(id, reply.body);
        co_return ApiResult(*body);
    }
    if (auto copy = read(id)) {
        // Where its readers must tell a stored copy from a fresh answer, it says so.
        if (markCopy)
            copy->insert(QStringLiteral("is_offline_cached"), true);
        co_return ApiResult(*copy);
    }
    // Without a copy, the failure says what the server said, or that it did not answer.
    co_return ApiResult::failure(ApiRequest::loadFailureText(reply, what));
}

} // namespace

// ---- Bookings -------------------------------------------------------------------------

QCoro::Task<ApiAnswer<QList<BookingModel>>> ApiRecordCalls::loadBookings(QString search)
{
    const HttpReply reply = co_await requestBookings(search);
    auto reading = ApiRequest::readAnswer(reply.body.size(), [reply] {
        if (auto rows = readBookingsAnswer(reply))
            return ApiAnswer<QList<BookingModel>>::success(std::move(*rows));
        return ApiAnswer<QList<BookingModel>>::failure(ApiRequest::loadFailureText(reply, QStringLiteral("bookings")));
    });
    co_return co_await std::move(reading);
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
    QJsonValue data = body.value(QLatin1String("data"));
    // Some servers page the list and wrap it once more: "data", "bookings" or "items".
    if (data.isObject()) {
        const QJsonObject inner = data.toObject();
        for (const char *key : {"data", "bookings", "items"}) {
            if (inner.value(QLatin1String(key)).isArray()) {
                data = inner.value(QLatin1String(key));
                break;
            }
        }
    }
    if (!data.isArray())
        return std::nullopt;
    bool ok = true;
    QList<BookingModel> rows = FieldRead::Order::listOf<BookingModel>(data, ok, BookingModel::fromJson);
    return rows;
}

QCoro::Task<WriteOutcome> ApiRecordCalls::sendBookingEmail(RecordId bookingId, QString email)
{
    const QJsonObject payload{{QStringLiteral("email"), email}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/bookings/%1/email", bookingId)), payload);
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

// ---- Reports --------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiRecordCalls::fetchReportDetail(RecordId reportId)
{
    return detailWithCopy(path("/pathology/reports/%1", reportId), reportId.value(), &StorageService::cacheReportText,
                          &StorageService::getCachedReportData, QStringLiteral("the report"), true);
}

QCoro::Task<WriteOutcome> ApiRecordCalls::approveReport(RecordId reportId)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/approve", reportId)));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiRecordCalls::storeReportResults(RecordId reportId, ReportResultsDraft results)
{
    const QJsonObject body = results.toBody();
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/results", reportId)), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<ApiResult> ApiRecordCalls::fetchReportPaymentDetails(RecordId reportId)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(path("/pathology/reports/%1/payment-details", reportId)));
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (body)
        co_return ApiResult(*body);
    co_return ApiResult::failure(QStringLiteral("Failed to load report payment details"));
}

QCoro::Task<WriteOutcome> ApiRecordCalls::deleteReport(RecordId reportId)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(path("/reports/%1", reportId)));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiRecordCalls::sendReportEmail(RecordId reportId, QString email)
{
    const QJsonObject payload{{QStringLiteral("email"), email}, {QStringLiteral("format"), QStringLiteral("with_header_footer")}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/email", reportId)), payload);
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

// ---- Invoices -------------------------------------------------------------------------

QCoro::Task<ApiResult> ApiRecordCalls::fetchInvoiceDetail(RecordId invoiceId)
{
    return detailWithCopy(path("/pathology/invoices/%1", invoiceId), invoiceId.value(), &StorageService::cacheInvoiceText,
                          &StorageService::getCachedInvoiceData, QStringLiteral("the invoice"));
}

QCoro::Task<ApiAnswer<InvoiceModel>> ApiRecordCalls::loadInvoiceDetail(RecordId invoiceId)
{
    const ApiResult result = co_await fetchInvoiceDetail(invoiceId);
    co_return detailAnswer<InvoiceModel>(result, {"data", "invoice"}, QStringLiteral("the invoice"));
}
