#include "services/api/ApiRequest.h"

#include "config/ApiConfig.h"
#include "models/JsonRead.h"
#include "services/StorageService.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <memory>

Q_LOGGING_CATEGORY(lcApi, "quillon.api")

void ApiLimits::reset()
{
    defaultMs = 12000;
    bookingMs = 4000;
    documentMs = 8000;
    brandingMs = 8000;
    probeMs = 3000;
    queuedMs = 10000;
    longMs = 45000;
    lateAnswerMs = 120000;
}

bool HttpReply::statusIn(std::initializer_list<int> statuses) const
{
    if (!answered)
        return false;
    for (int s : statuses)
        if (s == status)
            return true;
    return false;
}

QByteArray HttpReply::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

namespace {
QString queryString(const QueryList &query)
{
    QStringList parts;
    for (const auto &[key, value] : query) {
        if (value.isEmpty())
            continue;
        parts << ApiRequest::encodeQueryComponent(key) + QLatin1Char('=') + ApiRequest::encodeQueryComponent(value);
    }
    return parts.isEmpty() ? QString() : QLatin1Char('?') + parts.join(QLatin1Char('&'));
}
} // namespace

QUrl ApiRequest::apiUrl(const QString &path, const QueryList &query)
{
    return QUrl::fromEncoded((ApiConfig::baseUrl() + path + queryString(query)).toUtf8(), QUrl::TolerantMode);
}

QUrl ApiRequest::rootUrl(const QString &path, const QueryList &query)
{
    return QUrl::fromEncoded((ApiConfig::rootUrl() + path + queryString(query)).toUtf8(), QUrl::TolerantMode);
}

QString ApiRequest::encodeQueryComponent(const QString &text)
{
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
    const auto token = co_await StorageService::getToken();
    if (token)
        headers.append({"Authorization", "Bearer " + token->toUtf8()});
    const auto user = StorageService::getUser();
    if (user && user->pathologyId)
        headers.append({"X-Pathology-ID", QByteArray::number(*user->pathologyId)});
    co_return headers;
}

std::optional<QJsonValue> ApiRequest::_safeJsonDecode(const QByteArray &text)
{
    QJsonParseError error{};
    // Wrapping lets top-level scalars ("12", "\"x\"") decode like any other JSON value.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString ApiRequest::_formatErrorMessage(const QJsonValue &message)
{
    if (JsonRead::isMissing(message))
        return QStringLiteral("Invalid credentials. Please verify and try again.");
    const QString text = JsonRead::textOf(message);
    for (const char *marker : {"redeclare", "Exception", "SQLSTATE", "Fatal error"})
        if (text.contains(QLatin1String(marker)))
            return QStringLiteral("Server configuration updated. Please try again.");
    return text;
}

QNetworkAccessManager &ApiRequest::network()
{
    static QPointer<QNetworkAccessManager> manager;
    if (!manager) {
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // The limit of each call is its whole exchange, kept by our own timer.
        manager->setTransferTimeout(0);
    }
    return *manager;
}

QByteArray ApiRequest::jsonBody(const QJsonObject &payload)
{
    return QJsonDocument(payload).toJson(QJsonDocument::Compact);
}

QCoro::Task<HttpReply> ApiRequest::send(QByteArray verb, QUrl url, HeaderList headers,
                                        QByteArray body, int timeoutMs, QHttpMultiPart *multipart,
                                        LimitUntil limitUntil)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkReply *raw = nullptr;
    QNetworkAccessManager &nam = network();
    if (multipart)
        raw = nam.sendCustomRequest(request, verb, multipart);
    else if (verb == "GET")
        raw = nam.get(request);
    else if (body.isEmpty() && verb == "DELETE")
        raw = nam.deleteResource(request);
    else
        raw = nam.sendCustomRequest(request, verb, body);
    if (multipart)
        multipart->setParent(raw);

    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(raw, [](QNetworkReply *r) { r->deleteLater(); });

    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    if (limitUntil == LimitUntil::Headers)
        QObject::connect(raw, &QNetworkReply::metaDataChanged, &limit, &QTimer::stop);
    limit.start(timeoutMs);

    co_await qCoro(raw).waitForFinished();
    limit.stop();

    HttpReply result;
    result.timedOut = timedOut;
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool transportError = raw->error() != QNetworkReply::NoError && !status.isValid();
    if (timedOut) {
        result.errorText = QStringLiteral("the server did not answer within %1 s").arg(timeoutMs / 1000.0);
    } else if (transportError || !status.isValid()) {
        result.errorText = raw->errorString();
    } else {
        result.answered = true;
        result.status = status.toInt();
        result.body = raw->readAll();
        result.headers = raw->rawHeaderPairs();
    }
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

std::optional<QJsonObject> ApiRequest::decodeObject(const QByteArray &body, QString *errorText)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError) {
        // A lone text or number is JSON too, just not the object the call needs.
        if (errorText)
            *errorText = _safeJsonDecode(body) ? QStringLiteral("the answer is not a JSON object")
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
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText);
    QString error;
    decodeObject(reply.body, &error);
    return ApiResult::networkError(error);
}

bool ApiRequest::flagResult(const HttpReply &reply, std::initializer_list<int> okStatuses)
{
    return reply.statusIn(okStatuses);
}

ApiResult ApiRequest::bodyResult(const HttpReply &reply, std::initializer_list<int> okStatuses)
{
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
    if (reply.statusIn(okStatuses))
        return ApiResult(*body);
    const QJsonValue message = body->value(QLatin1String("message"));
    return ApiResult::failure(JsonRead::isMissing(message) ? defaultText : JsonRead::textOf(message));
}

ApiResult ApiRequest::passThroughResult(const HttpReply &reply)
{
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText);
    QString error;
    const auto body = decodeObject(reply.body, &error);
    return body ? ApiResult(*body) : ApiResult::networkError(error);
}

ApiResult ApiRequest::wrappedResult(const HttpReply &reply, std::initializer_list<int> okStatuses, bool withStats)
{
    const auto body = reply.statusIn(okStatuses) ? decodeObject(reply.body) : std::nullopt;
    QJsonObject map;
    if (!body) {
        map.insert(QStringLiteral("success"), false);
        map.insert(QStringLiteral("data"), QJsonArray());
        if (withStats)
            map.insert(QStringLiteral("stats"), QJsonObject());
        return ApiResult(map);
    }
    const QJsonValue data = body->value(QLatin1String("data"));
    map.insert(QStringLiteral("success"), true);
    map.insert(QStringLiteral("data"), JsonRead::isMissing(data) ? QJsonValue(*body) : data);
    if (withStats) {
        const QJsonValue stats = body->value(QLatin1String("stats"));
        map.insert(QStringLiteral("stats"), stats.isUndefined() ? QJsonValue(QJsonObject()) : stats);
    }
    return ApiResult(map);
}

ApiResult ApiRequest::tolerantBodyResult(const HttpReply &reply)
{
    if (!reply.answered)
        return ApiResult::networkError(reply.errorText);
    const auto decoded = _safeJsonDecode(reply.body);
    if (decoded && decoded->isObject())
        return ApiResult(decoded->toObject());
    return ApiResult::failure(QStringLiteral("Invalid server response."));
}
