#include "services/api/ApiRequest.h"

#include "config/ApiConfig.h"
#include "models/FieldRead.h"
#include "models/WriteOutcome.h"
#include "services/StorageService.h"
#include "services/UnconfirmedPayments.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>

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
    backgroundReadBytes = qsizetype(1) << 20;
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

std::optional<QJsonValue> ApiRequest::safeJsonDecode(const QByteArray &text)
{
    QJsonParseError error{};
    // Wrapping lets top-level scalars ("12", "\"x\"") decode like any other JSON value.
    const QJsonDocument doc = QJsonDocument::fromJson("[" + text + "]", &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().first();
}

QString ApiRequest::formatErrorMessage(const QJsonValue &message)
{
    if (FieldRead::isMissing(message))
        return QStringLiteral("Invalid credentials. Please verify and try again.");
    const QString text = FieldRead::textOf(message);
    for (const char *marker : {"redeclare", "Exception", "SQLSTATE", "Fatal error"})
        if (text.contains(QLatin1String(marker)))
            return QStringLiteral("Server configuration updated. Please try again.");
    return text;
}

namespace {

class ReplyWait;

// Owns the network manager and knows every request that a coroutine awaits. A request's
// end normally resumes its coroutine through the event loop; but no event loop runs once
// the application ends, and a coroutine left waiting then is never freed. So when the
// application quits (aboutToQuit), when it is destroyed without having run its loop (a test
// program), or when this owner goes, every request still in flight is aborted and its
// coroutine resumed at once with the request unanswered, so that it runs to its end.
// Requests asked for after that are not sent.
class RequestOwner : public QObject {
public:
    explicit RequestOwner(QObject *parent)
        : QObject(parent)
    {
        // The limit of each call is its whole exchange, kept by our own timer.
        m_network.setTransferTimeout(0);
    }
    ~RequestOwner() override { cancelAll(); }

    static RequestOwner *current() { return s_current; }
    static RequestOwner &instance();

    QNetworkAccessManager &network() { return m_network; }
    bool isClosed() const { return m_closed; }

    void add(ReplyWait *wait) { m_waiting.append(wait); }
    void remove(ReplyWait *wait) { m_waiting.removeOne(wait); }
    void cancelAll();

private:
    static inline QPointer<RequestOwner> s_current;
    // Its replies go with it, after the destructor has cancelled what was waiting.
    QNetworkAccessManager m_network;
    QList<ReplyWait *> m_waiting;
    bool m_closed = false;
};

// One coroutine's wait for a reply's end. It receives the queued resumption, so that one
// still queued goes away with it.
class ReplyWait : public QObject {
public:
    explicit ReplyWait(QNetworkReply *reply)
        : m_reply(reply)
    {
    }
    ~ReplyWait() override
    {
        if (m_owner)
            m_owner->remove(this);
    }

    bool isFinished() const { return m_reply->isFinished(); }
    bool wasCancelled() const { return m_cancelled; }

    void suspend(std::coroutine_handle<> awaiting)
    {
        m_awaiting = awaiting;
        m_owner = RequestOwner::current();
        if (m_owner)
            m_owner->add(this);
        // Queued: the coroutine goes on outside the reply's own signal (and outside the
        // time limit's, which aborts the reply), free to delete both.
        m_resume = connect(m_reply, &QNetworkReply::finished, this, &ReplyWait::resume, Qt::QueuedConnection);
    }

    // The application ends: the reply is aborted and the coroutine goes on now.
    void cancel()
    {
        m_cancelled = true;
        disconnect(m_resume);
        m_reply->abort();
        resume();
    }

private:
    void resume()
    {
        disconnect(m_resume);
        if (m_owner)
            m_owner->remove(this);
        m_owner = nullptr;
        // The coroutine may end here and take this object with its frame: nothing after.
        std::exchange(m_awaiting, {}).resume();
    }

    QNetworkReply *m_reply;
    QPointer<RequestOwner> m_owner;
    std::coroutine_handle<> m_awaiting;
    QMetaObject::Connection m_resume;
    bool m_cancelled = false;
};

// co_await of a reply's end; gives true when the application's end cut it short.
class ReplyFinished {
public:
    explicit ReplyFinished(QNetworkReply *reply)
        : m_wait(std::make_unique<ReplyWait>(reply))
    {
    }

    bool await_ready() const noexcept { return m_wait->isFinished(); }
    void await_suspend(std::coroutine_handle<> awaiting) { m_wait->suspend(awaiting); }
    bool await_resume() const noexcept { return m_wait->wasCancelled(); }

private:
    std::unique_ptr<ReplyWait> m_wait;
};

RequestOwner &RequestOwner::instance()
{
    if (!s_current) {
        QCoreApplication *app = QCoreApplication::instance();
        s_current = new RequestOwner(app);
        if (app) {
            QObject::connect(app, &QCoreApplication::aboutToQuit, s_current.data(), &RequestOwner::cancelAll);
            // Called at the start of the application's destruction, while it still stands.
            qAddPostRoutine([] {
                if (s_current)
                    s_current->cancelAll();
            });
        }
    }
    return *s_current;
}

void RequestOwner::cancelAll()
{
    m_closed = true;
    // A resumed coroutine may end others' waits (a task it awaited ends with it), so each
    // round takes whichever is still waiting.
    while (!m_waiting.isEmpty())
        m_waiting.takeFirst()->cancel();
}

} // namespace

QNetworkAccessManager &ApiRequest::network() { return RequestOwner::instance().network(); }

namespace {
// The readers run at most two at once beside the interface, each with room on its stack for
// the decoder's deepest nesting whatever the platform's default for a thread.
struct ReaderPool : QThreadPool {
    ReaderPool()
    {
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
                                        QByteArray body, int timeoutMs, QHttpMultiPart *multipart,
                                        LimitUntil limitUntil)
{
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);

    RequestOwner &owner = RequestOwner::instance();
    if (owner.isClosed()) {
        delete multipart;
        HttpReply closed;
        closed.errorText = QStringLiteral("the application is closing");
        co_return closed;
    }

    QNetworkReply *raw = nullptr;
    QNetworkAccessManager &nam = owner.network();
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

    // The body is taken as it arrives, a piece per event, rather than in one copy of a
    // large answer at the end.
    QByteArray received;
    const QMetaObject::Connection receiving =
        QObject::connect(raw, &QIODevice::readyRead, raw, [&received, raw] { received.append(raw->readAll()); });

    const bool cancelled = co_await ReplyFinished(raw);
    limit.stop();
    QObject::disconnect(receiving);

    HttpReply result;
    result.timedOut = timedOut;
    const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const bool transportError = raw->error() != QNetworkReply::NoError && !status.isValid();
    if (cancelled) {
        result.errorText = QStringLiteral("the application is closing");
    } else if (timedOut) {
        result.errorText = QStringLiteral("the server did not answer within %1 s").arg(timeoutMs / 1000.0);
    } else if (transportError || !status.isValid()) {
        result.errorText = raw->errorString();
    } else {
        result.answered = true;
        result.status = status.toInt();
        received.append(raw->readAll());
        result.body = std::move(received);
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

QCoro::Task<HttpReply> ApiRequest::sendKeyed(QByteArray verb, QUrl url, QJsonObject payload, QString key, int timeoutMs)
{
    const QByteArray body = jsonBody(payload);
    HeaderList headers = co_await _getHeaders();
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
    const bool refused = body && body->value(QLatin1String("success")) == QJsonValue(false);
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
    return ApiResult::failure(FieldRead::isMissing(message) ? defaultText : FieldRead::textOf(message));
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
    map.insert(QStringLiteral("data"), FieldRead::isMissing(data) ? QJsonValue(*body) : data);
    if (withStats) {
        const QJsonValue stats = body->value(QLatin1String("stats"));
        map.insert(QStringLiteral("stats"), stats.isUndefined() ? QJsonValue(QJsonObject()) : stats);
    }
    return ApiResult(map);
}

namespace {

// The server's own words of a write ("message", else "error").
QString writeServerWords(const QJsonObject &body)
{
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
    WriteOutcome outcome;
    if (!reply.answered)
        return outcome;
    outcome.status = reply.status;
    if (reply.status >= 400 && reply.status < 500) {
        outcome.kind = Kind::Refused;
        if (const auto body = decodeObject(reply.body))
            outcome.message = writeServerWords(*body);
        return outcome;
    }
    if (reply.status < 200 || reply.status >= 300)
        return outcome;
    if (reply.body.trimmed().isEmpty()) {
        outcome.kind = Kind::Done;
        return outcome;
    }
    const auto body = decodeObject(reply.body);
    if (!body)
        return outcome;   // an HTML page from a proxy says nothing of the write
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
    if (outcome.done())
        if (const auto body = decodeObject(reply.body))
            outcome.message = FieldRead::textForm(body->value(QLatin1String("message"))).value_or(QString()).trimmed();
    return outcome;
}
