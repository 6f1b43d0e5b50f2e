/*
 * Builds the addresses, headers and bodies of server calls, hands them to NetworkIo, and turns the
 * replies into results the callers can show or act on. A call takes its URL from apiUrl or
 * rootUrl, passes through one of the send functions, and comes back as an HttpReply that nothing
 * here has judged yet. The caller then picks the function that reads it: ApiResult shapes for
 * loads, WriteOutcome for writes, loadFailureText for the words of a failed load. Nearly all of
 * these rest on decodeObject, which accepts only a JSON object.
 */
#include "services/api/ApiRequest.h"

#include "config/ApiConfig.h"
#include "models/FieldRead.h"
#include "models/WriteOutcome.h"
#include "services/StorageService.h"
#include "services/UnconfirmedPayments.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <memory>
#include <utility>

Q_LOGGING_CATEGORY(lcApi, "quillon.api")

void ApiLimits::reset()
{
    // These repeat the initial values in ApiLimits, so a limit changed there must be changed here
    // too, or a reset would bring back the old one.
    defaultMs = 12000;
    bookingMs = 4000;
    documentMs = 8000;
    brandingMs = 8000;
    probeMs = 3000;
    queuedMs = 10000;
    longMs = 45000;
    lateAnswerMs = 120000;
    // 1 << 20 is 1,048,576 bytes. readAnswer compares with <=, so an answer of exactly that size
    // is still read at once.
    backgroundReadBytes = qsizetype(1) << 20;
}

namespace {
// A pair without a value is dropped whole, so {"q", "a b"} and {"page", ""} give "?q=a+b".
QString queryString(const QueryList &query)
{
    QStringList parts;
    for (const auto &[key, value] : query) {
        if (value.isEmpty())
            continue;
        parts << ApiRequest::encodeQueryComponent(key) + QLatin1Char('=') + ApiRequest::encodeQueryComponent(value);
    }
    // With no pair left there is no lone "?" either.
    return parts.isEmpty() ? QString() : QLatin1Char('?') + parts.join(QLatin1Char('&'));
}
} // namespace

QUrl ApiRequest::apiUrl(const QString &path, const QueryList &query)
{
    // The text is parsed as already encoded, so an escape such as "%2F" made by encodeUriComponent
    // stays an escape. Variable parts of the path must therefore be encoded before they come here.
    return QUrl::fromEncoded((ApiConfig::baseUrl() + path + queryString(query)).toUtf8(), QUrl::TolerantMode);
}

QUrl ApiRequest::rootUrl(const QString &path, const QueryList &query)
{
    return QUrl::fromEncoded((ApiConfig::rootUrl() + path + queryString(query)).toUtf8(), QUrl::TolerantMode);
}

QString ApiRequest::encodeQueryComponent(const QString &text)
{
    // Spaces are exempted here so that the next step can turn them into "+". A real plus sign has
    // become "%2B" by then, so the two stay apart: "a b+c" gives "a+b%2Bc".
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArray(" "));
    encoded.replace(' ', '+');
    return QString::fromLatin1(encoded);
}

QString ApiRequest::encodeUriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray("!*'()")));
}

QCoro::Task<HeaderList> ApiRequest::_getHeaders()
{
    HeaderList headers{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    // Without a stored token the request still goes out, just with no Authorization header, as a
    // login does.
    const auto token = co_await StorageService::getToken();
    if (token)
        headers.append({"Authorization", "Bearer " + token->toUtf8()});
    const auto user = StorageService::getUser();
    // This is the laboratory of the user stored at this moment. createBooking takes this header
    // out again and puts in the laboratory the booking was made for.
    if (user && user->pathologyId)
        headers.append({"X-Pathology-ID", QByteArray::number(*user->pathologyId)});
    co_return headers;
}

std::optional<QJsonValue> ApiRequest::safeJsonDecode(const QByteArray &text)
{
    QJsonParseError error{};
    // Wrapping lets top-level scalars ("12", "\"x\"") decode like any other JSON value.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    // The size check keeps the wrapping honest: "1,2" would parse as a list of two and an empty
    // text as a list of none, and neither is one JSON value.
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString ApiRequest::formatErrorMessage(const QJsonValue &message)
{
    // The fallback speaks of credentials because login passes its refusals through here.
    if (FieldRead::isMissing(message))
        return QStringLiteral("Invalid credentials. Please verify and try again.");
    const QString text = FieldRead::textOf(message);
    // Text that carries traces of a server-side error is replaced whole, so "SQLSTATE[42S02]: ..."
    // never reaches the desk. The match is case-sensitive.
    for (const char *marker : {"redeclare", "Exception", "SQLSTATE", "Fatal error"})
        if (text.contains(QLatin1String(marker)))
            return QStringLiteral("Server configuration updated. Please try again.");
    return text;
}

namespace {
// The readers run at most two at once beside the interface, each with room on its stack for
// the decoder's deepest nesting whatever the platform's default for a thread.
struct ReaderPool : QThreadPool {
    ReaderPool()
    {
        // Both settings are made before the first reader starts, since a stack size applies only
        // to threads created after it is set. 8u << 20 is 8 MiB for each thread.
        setMaxThreadCount(2);
        setStackSize(8u << 20);
    }
};
Q_GLOBAL_STATIC(ReaderPool, readers)
} // namespace

QThreadPool &ApiRequest::readerPool() { return *readers(); }

QByteArray ApiRequest::jsonBody(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

QCoro::Task<HttpReply> ApiRequest::send(QByteArray verb, QUrl url, HeaderList headers,
                                        QByteArray body, int timeoutMs, std::optional<QList<FormPart>> form,
                                        LimitUntil limitUntil)
{
    // verb and url are copied, not moved, because the log line after the await still needs them.
    NetworkIo::Request request{verb, url, std::move(headers), std::move(body), timeoutMs, std::move(form), limitUntil};
    auto sending = NetworkIo::get().send(std::move(request));
    HttpReply result = co_await std::move(sending);
    // Only the path is logged: query values, headers and the body, which can hold a password or
    // token, stay out of the log.
    qCDebug(lcApi).noquote() << verb << url.path() << (result.answered ? QString::number(result.status) : result.errorText);
    co_return result;
}

QCoro::Task<HttpReply> ApiRequest::sendStandard(QByteArray verb, QUrl url,
                                                std::optional<QJsonObject> payload, int timeoutMs)
{
    // Kept out of the co_await expression: GCC 12 miscompiles conditional temporaries there.
    QByteArray body;
    if (payload)
        body = jsonBody(*payload);
    const HeaderList headers = co_await _getHeaders();
    co_return co_await send(verb, url, headers, body, timeoutMs);
}

QCoro::Task<HttpReply> ApiRequest::sendKeyed(QByteArray verb, QUrl url, QJsonObject payload, QString key, int timeoutMs)
{
    const QByteArray body = jsonBody(payload);
    HeaderList headers = co_await _getHeaders();
    // A key made here is not handed back, so a caller that may have to resend must make its own
    // key and pass it in.
    headers.append({"Idempotency-Key", (key.isEmpty() ? UnconfirmedPayments::newKey() : key).toUtf8()});
    co_return co_await send(verb, url, headers, body, timeoutMs);
}

std::optional<QJsonObject> ApiRequest::decodeObject(const QByteArray &body, QString *errorText)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // A lone text or number is JSON too, just not the object the call needs.
        if (errorText)
            *errorText = safeJsonDecode(body) ? QStringLiteral("the answer is not a JSON object")
                                               : QStringLiteral("the answer is not JSON (%1)").arg(error.errorString());
        return std::nullopt;
    }
    if (!doc.isObject()) {
        if (errorText)
            *errorText = QStringLiteral("the answer is not a JSON object");
        return std::nullopt;
    }
    return doc.object();
}

ApiResult ApiRequest::networkErrorFor(const HttpReply &reply)
{
    // Meant for a reply that could not be used: the body is decoded again only for the reason,
    // which stays empty if it is a JSON object after all.
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText);
    QString error;
    decodeObject(reply.body, &error);
    return ApiResult::networkError(error);
}

QString ApiRequest::loadFailureText(const HttpReply &reply, const QString &what)
{
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText).message();
    const auto body = decodeObject(reply.body);
    // Only an explicit false counts as a refusal; an absent "success" does not.
    const bool refused = body && body->value(QLatin1String("success")) == QJsonValue(false);
    // For "bookings", a 500 with {"message": "Busy"} gives "Busy", a 500 with an HTML page gives
    // "Failed to load bookings: HTTP 500", and a 200 with {"success": false} alone gives "Failed
    // to load bookings."
    if (refused || (body && reply.status != 200)) {
        if (const auto message = FieldRead::textForm(body->value(QLatin1String("message"))))
            return *message;
    }
    if (refused)
        return QStringLiteral("Failed to load %1.").arg(what);
    if (reply.status != 200)
        return QStringLiteral("Failed to load %1: HTTP %2").arg(what).arg(reply.status);
    return unreadableAnswerText(what);
}

QString ApiRequest::loadFailureText(const ApiResult &result, const QString &what)
{
    const QString message = result.message();
    return message.isEmpty() ? QStringLiteral("Failed to load %1.").arg(what) : message;
}

QString ApiRequest::unreadableAnswerText(const QString &what)
{
    return QStringLiteral("Failed to load %1: the server's answer could not be read.").arg(what);
}

ApiResult ApiRequest::bodyResult(const HttpReply &reply, std::initializer_list<int> okStatuses)
{
    // A wrong status and an unreadable body both end as a failure without words; messageResult
    // keeps the reason.
    if (!reply.statusIn(okStatuses))
        return ApiResult::failure();
    const auto body = decodeObject(reply.body);
    return body ? ApiResult(*body) : ApiResult::failure();
}

ApiResult ApiRequest::messageResult(const HttpReply &reply, std::initializer_list<int> okStatuses,
                                    const QString &defaultText)
{
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText);
    QString error;
    const auto body = decodeObject(reply.body, &error);
    // Whatever the status, a body that is no JSON object (not JSON, or a list, text or
    // number) is a fault of the exchange: it carries no refusal the server could explain.
    if (!body)
        return ApiResult::networkError(error);
    // The status is judged only once the body is known to be an object, so a 422 with a message
    // becomes a failure with that message, while a 502 with an HTML page is a network error.
    if (reply.statusIn(okStatuses))
        return ApiResult(*body);
    const QJsonValue message = body->value(QLatin1String("message"));
    return ApiResult::failure(FieldRead::isMissing(message) ? defaultText : FieldRead::textOf(message));
}

ApiResult ApiRequest::passThroughResult(const HttpReply &reply)
{
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText);
    QString error;
    const auto body = decodeObject(reply.body, &error);
    // The status is not looked at: an object sent with a 422 is passed on like one sent with a
    // 200, and the caller must judge by its content.
    return body ? ApiResult(*body) : ApiResult::networkError(error);
}

ApiResult ApiRequest::wrappedResult(const HttpReply &reply, std::initializer_list<int> okStatuses, bool withStats)
{
    const auto body = reply.statusIn(okStatuses) ? decodeObject(reply.body) : std::nullopt;
    QJsonObject map;
    // Callers get a map with "success" and "data" even on failure, but not the reason for it.
    if (!body) {
        map.insert(QStringLiteral("success"), false);
        map.insert(QStringLiteral("data"), QJsonArray());
        if (withStats)
            map.insert(QStringLiteral("stats"), QJsonObject());
        return ApiResult(map);
    }
    const QJsonValue data = body->value(QLatin1String("data"));
    map.insert(QStringLiteral("success"), true);
    // A body without "data" is taken as the data itself: {"id": 7} becomes {"success": true,
    // "data": {"id": 7}}.
    map.insert(QStringLiteral("data"), FieldRead::isMissing(data) ? QJsonValue(*body) : data);
    if (withStats) {
        // Counts not given are not known: no "stats" stands in for them (an empty one read as
        // counts of 0).
        const QJsonValue stats = body->value(QLatin1String("stats"));
        // Only an absent field is left out; a "stats" sent as null is passed on as null.
        if (!stats.isUndefined())
            map.insert(QStringLiteral("stats"), stats);
    }
    return ApiResult(map);
}

namespace {

// The server's own words of a write ("message", else "error").
QString writeServerWords(const QJsonObject &body)
{
    // A blank "message" does not hide the other field: {"message": " ", "error": "Taken"} gives
    // "Taken".
    for (const auto *key : {"message", "error"})
        if (const auto text = FieldRead::textForm(body.value(QLatin1String(key))))
            if (!text->trimmed().isEmpty())
                return *text;
    return {};
}

} // namespace

WriteOutcome ApiRequest::writeOutcome(const HttpReply &reply)
{
    using Kind = WriteOutcome::Kind;
    // Each early return that sets no kind leaves the outcome unknown, which tells the caller that
    // the write may have been made.
    WriteOutcome outcome;
    if (!reply.answered)
        return outcome;
    outcome.status = reply.status;
    // A 4xx is a refusal even when its body cannot be read; the message is then empty.
    // createBooking handles a 401 before it asks here, since that judges the session and not the
    // booking.
    if (reply.status >= 400 && reply.status < 500) {
        outcome.kind = Kind::Refused;
        if (const auto body = decodeObject(reply.body))
            outcome.message = writeServerWords(*body);
        return outcome;
    }
    if (reply.status < 200 || reply.status >= 300)
        return outcome;
    // Tested before decoding, because an empty body is no JSON and would otherwise leave a
    // finished write, such as a 204, unknown.
    if (reply.body.trimmed().isEmpty()) {
        outcome.kind = Kind::Done;
        return outcome;
    }
    const auto body = decodeObject(reply.body);
    if (!body)
        return outcome;   // an HTML page from a proxy says nothing of the write
    // A 2xx object without "success" counts as done, so {"id": 5} is enough.
    if (body->value(QLatin1String("success")) == QJsonValue(false)) {
        outcome.kind = Kind::Refused;
        outcome.message = writeServerWords(*body);
        return outcome;
    }
    outcome.kind = Kind::Done;
    return outcome;
}

WriteOutcome ApiRequest::writeOutcomeWithWords(const HttpReply &reply)
{
    WriteOutcome outcome = writeOutcome(reply);
    // A write done with an empty body has nothing to decode and keeps an empty message. Refusals
    // already carry their words from writeOutcome.
    if (outcome.done())
        if (const auto body = decodeObject(reply.body))
            outcome.message = FieldRead::textForm(body->value(QLatin1String("message"))).value_or(QString()).trimmed();
    return outcome;
}
