/*
 * Sends the bookings and reports requests and turns each HttpReply into a typed answer. A bookings
 * load goes from loadBookings through requestBookings and requestList to the server, and its reply
 * through readBookingsAnswer, which falls back on bookingsOfBody when the walk over the text
 * cannot decide. The writes and mails share one path: build the route, await sendStandard, hand
 * the reply to ApiRequest for a WriteOutcome. No state is kept here between calls.
 */
#include "services/api/ApiRecordCalls.h"

#include "models/RecordId.h"

#include "models/FieldRead.h"
#include "models/ListTextRead.h"

#include <QJsonArray>

namespace {

// Puts the id's text in place of %1: "/pathology/reports/%1/approve" with an id whose text is 7
// gives "/pathology/reports/7/approve".
QString path(const char *format, RecordId id) { return QString::fromLatin1(format).arg(id.text()); }

// Route and query are taken by value, because a reference parameter of a coroutine may dangle once
// it suspends.
QCoro::Task<HttpReply> requestList(QString route, QueryList query)
{
    co_return co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(route, query));
}

QCoro::Task<HttpReply> requestBookings(const QString &search)
{
    return requestList(QStringLiteral("/pathology/bookings"), {{QStringLiteral("search"), search}});
}

} // namespace

// ---- Bookings -------------------------------------------------------------------------

QCoro::Task<ApiAnswer<QList<BookingModel>>> ApiRecordCalls::loadBookings(QString search)
{
    const HttpReply reply = co_await requestBookings(search);
    // The closure holds its own copy of the reply. The task gets a name before it is awaited,
    // since GCC 12 destroys a closure written inside the co_await expression twice.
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
    // Rows are final and Undecided goes on to the full decode; any other outcome is a settled no,
    // answered without decoding the text.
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
        // The first key that holds an array wins: {"data": {"items": [..]}} gives the items list.
        // When none does, data stays an object and the array check below answers nullopt; an empty
        // array passes that check.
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

QCoro::Task<WriteOutcome> ApiRecordCalls::deleteReport(RecordId reportId)
{
    // This route has no "/pathology" part, unlike the other report routes here.
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(path("/reports/%1", reportId)));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiRecordCalls::sendReportEmail(RecordId reportId, QString email)
{
    const QJsonObject payload{{QStringLiteral("email"), email}, {QStringLiteral("format"), QStringLiteral("with_header_footer")}};
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(path("/pathology/reports/%1/email", reportId)), payload);
    co_return ApiRequest::writeOutcomeWithWords(reply);
}
