/*
 * Handles the WhatsApp session and sends messages through two channels, a local bridge and the
 * server. Session reads ask the bridge first under a short time limit and turn to the server when
 * the bridge has nothing usable, so a machine without a bridge loses little time. Results of the
 * reads are rebuilt into one JSON shape that callers can read without knowing which channel
 * answered. Message sends do not switch channels by themselves: the server sends and the bridge
 * send are separate calls. The only shared state is the set of time limits in BridgeLimits, which
 * are read anew at each request.
 */
#include "services/api/ApiMessagingCalls.h"

#include "models/RecordId.h"

#include "services/WhatsAppBridgeService.h"

namespace {

const QString kSettingsRoute = QStringLiteral("/pathology/settings/whatsapp-qr");

// The route needs its leading slash, since it is joined to the base as plain text.
QUrl bridgeUrl(const QString &route) { return QUrl(WhatsAppBridgeService::bridgeBase + route); }

// The bridge's answer when it came with HTTP 200 and a JSON object.
std::optional<QJsonObject> bridgeObject(const HttpReply &reply)
{
    if (!reply.answered || reply.status != 200)
        return std::nullopt;
    return ApiRequest::decodeObject(reply.body);
}

// Treats a missing key, a value that is not text and an empty text alike, so callers have one test
// for "no QR code".
std::optional<QString> nonEmptyText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (!value.isString() || value.toString().isEmpty())
        return std::nullopt;
    return value.toString();
}

// Strict on the type: the text "true" or the number 1 does not count, and neither does a missing
// key.
bool isTrue(const QJsonObject &object, const QString &key) { return object.value(key) == QJsonValue(true); }

} // namespace

// Puts back the starting values after a change. They are written out a second time here, so a new
// default in the header has to be copied to this method as well.
void BridgeLimits::reset()
{
    statusMs = 1000;
    qrMs = 1200;
    qrAfterStatusMs = 1000;
    sendMs = 3000;
    logoutMs = 2000;
}

QCoro::Task<ApiResult> ApiMessagingCalls::generateWhatsAppQR()
{
    // Empty headers and an empty body go to the bridge. The limit is the longest this call waits
    // before it turns to the server.
    const HttpReply bridge = co_await ApiRequest::send("GET", bridgeUrl(QStringLiteral("/qr")), {}, {}, BridgeLimits::qrMs);
    if (const auto object = bridgeObject(bridge); object && isTrue(*object, QStringLiteral("success"))) {
        // Success without a code, as a bridge may answer when it has none ready, is not enough:
        // the request then goes on to the server.
        if (const auto qr = nonEmptyText(*object, QStringLiteral("qr_url"))) {
            // Built anew instead of passing the bridge's object on, so that the two flags tell the
            // reader where the code came from and how to show it.
            QJsonObject map{{QStringLiteral("success"), true},
                            {QStringLiteral("qr_url"), *qr},
                            {QStringLiteral("status"), object->value(QLatin1String("status"))},
                            {QStringLiteral("is_base64"), true},
                            {QStringLiteral("is_local_bridge"), true}};
            co_return ApiResult(map);
        }
    }
    // Reached after any bridge failure, be it no answer, another status, unreadable JSON or no
    // code. The server's reply is passed through, its failures included.
    const HttpReply server = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(kSettingsRoute + QStringLiteral("/generate")));
    co_return ApiRequest::passThroughResult(server);
}

// Asks in up to three steps: the bridge's status, the server's status, then the bridge's QR code.
// The first "connected" ends the search, and a result is built on every path, so the caller has no
// failure to handle.
QCoro::Task<ApiResult> ApiMessagingCalls::getWhatsAppQRStatus()
{
    const HttpReply bridge = co_await ApiRequest::send("GET", bridgeUrl(QStringLiteral("/status")), {}, {}, BridgeLimits::statusMs);
    if (const auto object = bridgeObject(bridge); object && isTrue(*object, QStringLiteral("success"))) {
        // Tested before the QR code, so a linked bridge that still reports an old code is shown as
        // connected and not as waiting for a scan.
        if (isTrue(*object, QStringLiteral("connected"))) {
            co_return ApiResult(QJsonObject{{QStringLiteral("success"), true},
                                            {QStringLiteral("status"), QStringLiteral("connected")},
                                            {QStringLiteral("phone"), object->value(QLatin1String("phone"))},
                                            {QStringLiteral("is_local_bridge"), true}});
        }
        // A bridge that is neither linked nor holding a code decides nothing, and the server is
        // asked next.
        if (const auto qr = nonEmptyText(*object, QStringLiteral("qr_url")))
            co_return ApiResult(QJsonObject{{QStringLiteral("success"), true},
                                            {QStringLiteral("status"), QStringLiteral("scan_qr")},
                                            {QStringLiteral("qr_url"), *qr},
                                            {QStringLiteral("is_base64"), true},
                                            {QStringLiteral("is_local_bridge"), true}});
    }

    const HttpReply server = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(kSettingsRoute + QStringLiteral("/status")));
    if (server.answered && server.status == 200) {
        if (auto object = ApiRequest::decodeObject(server.body)) {
            // A session linked on the server needs no code, so the extra bridge request is
            // skipped.
            if (object->value(QLatin1String("status")) == QJsonValue(QStringLiteral("connected")))
                co_return ApiResult(*object);
            // This is a second bridge request after the one above, with a limit of its own. With
            // the default values a silent bridge costs 1000 ms before the server is asked and 1000
            // ms after it.
            const HttpReply qr = co_await ApiRequest::send("GET", bridgeUrl(QStringLiteral("/qr")), {}, {}, BridgeLimits::qrAfterStatusMs);
            // insert overwrites a "qr_url" from the server. When the bridge gives none, the
            // server's object is returned unchanged.
            if (const auto bridgeQr = bridgeObject(qr))
                if (const auto url = nonEmptyText(*bridgeQr, QStringLiteral("qr_url")))
                    object->insert(QStringLiteral("qr_url"), *url);
            co_return ApiResult(*object);
        }
    }
    // "success" is true on purpose in this answer: not being linked is a state to show, not an
    // error.
    co_return ApiResult(QJsonObject{{QStringLiteral("success"), true},
                                    {QStringLiteral("status"), QStringLiteral("disconnected")},
                                    {QStringLiteral("connected"), false},
                                    {QStringLiteral("message"), QStringLiteral("WhatsApp not linked")}});
}

QCoro::Task<ApiAnswer<WhatsAppSessionModel>> ApiMessagingCalls::loadWhatsAppSession()
{
    // No check of the status is needed before fromJson, since getWhatsAppQRStatus builds or
    // forwards an object on each of its paths.
    const ApiResult status = co_await getWhatsAppQRStatus();
    co_return ApiAnswer<WhatsAppSessionModel>::success(WhatsAppSessionModel::fromJson(status.map()));
}

QCoro::Task<WriteOutcome> ApiMessagingCalls::connectWhatsAppSession(QString phone)
{
    QJsonObject body;
    body.insert(QStringLiteral("phone"), phone);
    const QUrl url = ApiRequest::apiUrl(kSettingsRoute + QStringLiteral("/connect"));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url, body);
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

QCoro::Task<WriteOutcome> ApiMessagingCalls::disconnectWhatsAppSession()
{
    // The bridge's answer does not matter: the server is asked in any case.
    co_await ApiRequest::send("POST", bridgeUrl(QStringLiteral("/logout")), {}, {}, BridgeLimits::logoutMs);
    // Only this reply decides the outcome; a failed bridge logout leaves no trace in it.
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(kSettingsRoute + QStringLiteral("/disconnect")));
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

QCoro::Task<ApiResult> ApiMessagingCalls::sendBookingWhatsApp(RecordId bookingId, QString phone)
{
    QJsonObject body;
    body.insert(QStringLiteral("phone"), phone);
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/bookings/%1/whatsapp").arg(bookingId.text()));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url, body);
    co_return ApiRequest::passThroughResult(reply);
}

QCoro::Task<ApiResult> ApiMessagingCalls::sendReportWhatsApp(RecordId reportId, QString phone, QString format)
{
    QJsonObject body;
    body.insert(QStringLiteral("phone"), phone);
    body.insert(QStringLiteral("format"), format);
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/reports/%1/whatsapp").arg(reportId.text()));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url, body);
    co_return ApiRequest::passThroughResult(reply);
}

QCoro::Task<ApiResult> ApiMessagingCalls::sendInvoiceWhatsApp(RecordId invoiceId, QString phone, QString format)
{
    // Headers and body are made once, outside the loop, so both routes get the identical request.
    const HeaderList headers = co_await ApiRequest::_getHeaders();
    const QByteArray body = ApiRequest::jsonBody(QJsonObject{{QStringLiteral("phone"), phone}, {QStringLiteral("format"), format}});
    const QStringList routes{QStringLiteral("/pathology/invoices/%1/whatsapp").arg(invoiceId.text()),
                             QStringLiteral("/invoices/%1/whatsapp").arg(invoiceId.text())};
    HttpReply reply;
    // After a 404 from both routes, reply holds the second one and the code below reports it. A
    // first route that gives 200, 500 or no answer ends the loop at once.
    for (const QString &route : routes) {
        reply = co_await ApiRequest::send("POST", ApiRequest::apiUrl(route), headers, body);
        if (!reply.answered || reply.status != 404)
            break;
    }
    // Has to come before the status tests, because a reply that was not answered has no status to
    // judge.
    if (!reply.answered)
        co_return ApiResult::networkError(reply.errorText);
    if (reply.status >= 200 && reply.status < 300)
        co_return ApiRequest::passThroughResult(reply);
    // The failure is described by its status alone, for example "HTTP 404" with is404 true or
    // "HTTP 500" with is404 false. The words in the server's body are not carried over.
    co_return ApiResult(QJsonObject{{QStringLiteral("success"), false},
                                    {QStringLiteral("is404"), reply.status == 404},
                                    {QStringLiteral("statusCode"), reply.status},
                                    {QStringLiteral("message"), QStringLiteral("HTTP %1").arg(reply.status)}});
}

namespace {

QCoro::Task<HttpReply> bridgeSend(QString message, QString phone, std::optional<QString> mediaUrl)
{
    // "media_url" is present in each payload, as null for a plain text message.
    const QJsonObject payload{{QStringLiteral("phone"), phone},
                              {QStringLiteral("message"), message},
                              {QStringLiteral("media_url"), mediaUrl ? QJsonValue(*mediaUrl) : QJsonValue(QJsonValue::Null)}};
    const HeaderList headers{{"Content-Type", "application/json"}};
    const QUrl url = bridgeUrl(QStringLiteral("/send-message"));
    co_return co_await ApiRequest::send("POST", url, headers, ApiRequest::jsonBody(payload), BridgeLimits::sendMs);
}

} // namespace

QCoro::Task<WriteOutcome> ApiMessagingCalls::deliverViaLocalBridge(QString message, QString phone, std::optional<QString> mediaUrl)
{
    auto sending = bridgeSend(message, phone, mediaUrl);
    const HttpReply reply = co_await std::move(sending);
    // Both flags are needed: without the second one, a message the bridge took just before the
    // time-out would be reported as refused, and sending it again could deliver it twice.
    if (!reply.answered && !reply.timedOut)
        co_return WriteOutcome::refusedWith(QStringLiteral("Local WhatsApp bridge is offline"));
    // The bridge answers its own failures (WhatsApp not linked) with a server error and a
    // JSON object: it says it sent nothing.
    if (reply.answered && reply.status >= 500) {
        // A server error without a JSON object is no statement from the bridge itself, so it falls
        // through to the general reading at the end.
        if (const auto object = ApiRequest::decodeObject(reply.body)) {
            // toString gives an empty text when "message" is missing or not a string. A 503
            // without words then reads "Bridge returned 503".
            const QString words = object->value(QLatin1String("message")).toString();
            co_return WriteOutcome::refusedWith(words.isEmpty() ? QStringLiteral("Bridge returned %1").arg(reply.status) : words,
                                                reply.status);
        }
    }
    co_return ApiRequest::writeOutcomeWithWords(reply);
}

