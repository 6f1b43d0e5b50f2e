#include "services/NetworkIo.h"
#include "services/api/ApiRequest.h"

#include <QCoreApplication>
#include <QHostInfo>
#include <QHttpMultiPart>
#include <QLocalServer>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <coroutine>
#include <memory>
#include <utility>

// The client's network module (see NetworkIo.h): Qt's network library is loaded with it.
// Nothing here reaches into the rest of the client, which may be linked into the program
// that loads this module rather than beside it.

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
        , m_network(std::make_unique<QNetworkAccessManager>())
    {
        // The limit of each call is its whole exchange, kept by our own timer.
        m_network->setTransferTimeout(0);
    }
    ~RequestOwner() override { cancelAll(); }

    static RequestOwner *current() { return s_current; }
    static RequestOwner &instance();

    // Only while open: once the application is destroyed there is none.
    QNetworkAccessManager &network()
    {
        Q_ASSERT(m_network);
        return *m_network;
    }
    bool isClosed() const { return m_closed; }

    void add(ReplyWait *wait) { m_waiting.append(wait); }
    void remove(ReplyWait *wait) { m_waiting.removeOne(wait); }
    void cancelAll();
    void endWithApplication();

private:
    static inline QPointer<RequestOwner> s_current;
    // Its replies go with it, after what was waiting has been cancelled.
    std::unique_ptr<QNetworkAccessManager> m_network;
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
                    s_current->endWithApplication();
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

void RequestOwner::endWithApplication()
{
    cancelAll();
    // The manager goes now, while the application stands: destroyed later, among the
    // application's children, it at times left the objects of its network thread behind
    // at the process's end (a request in flight, ended by the application's destruction).
    m_network.reset();
}

} // namespace

namespace {

class QtNetworkIo : public NetworkIo {
public:
    QCoro::Task<HttpReply> send(Request request) override;
    QObject *download(const QUrl &url, int limitMs, qint64 maxBytes, QObject *context,
                      std::function<void(QObject *, const HttpReply &)> done) override;
    void abort(QObject *download) override;
    int lookUpHost(const QString &host, QObject *context, std::function<void(int)> done) override;
    void abortLookUp(int id) override;
    std::unique_ptr<QObject> listenLocally(const QString &name, std::function<void()> connected) override;
    bool reachLocally(const QString &name, int waitMs) override;
};

QHttpMultiPart *formData(const QList<FormPart> &parts)
{
    auto *multipart = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    for (const FormPart &given : parts) {
        QHttpPart part;
        for (const auto &[name, value] : given.headers)
            part.setRawHeader(name, value);
        if (given.device) {
            part.setBodyDevice(given.device.get());
            // The device is read as long as the upload lasts, which the reply decides.
            QObject::connect(multipart, &QObject::destroyed, [keep = given.device] {});
        } else {
            part.setBody(given.body);
        }
        multipart->append(part);
    }
    return multipart;
}

QCoro::Task<HttpReply> QtNetworkIo::send(Request request)
{
    const QByteArray &verb = request.verb;
    QNetworkRequest outgoing(request.url);
    for (const auto &[name, value] : request.headers)
        outgoing.setRawHeader(name, value);

    RequestOwner &owner = RequestOwner::instance();
    if (owner.isClosed()) {
        HttpReply closed;
        closed.errorText = QStringLiteral("the application is closing");
        co_return closed;
    }

    QNetworkReply *raw = nullptr;
    QNetworkAccessManager &nam = owner.network();
    if (request.form) {
        QHttpMultiPart *multipart = formData(*request.form);
        raw = nam.sendCustomRequest(outgoing, verb, multipart);
        multipart->setParent(raw);
    } else if (verb == "GET") {
        raw = nam.get(outgoing);
    } else if (request.body.isEmpty() && verb == "DELETE") {
        raw = nam.deleteResource(outgoing);
    } else {
        raw = nam.sendCustomRequest(outgoing, verb, request.body);
    }

    const std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> reply(raw, [](QNetworkReply *r) { r->deleteLater(); });

    const int timeoutMs = request.timeoutMs;
    bool timedOut = false;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, raw, [&timedOut, raw] {
        timedOut = true;
        raw->abort();
    });
    if (request.limitUntil == LimitUntil::Headers)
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
    co_return result;
}

QObject *QtNetworkIo::download(const QUrl &url, int limitMs, qint64 maxBytes, QObject *context,
                               std::function<void(QObject *, const HttpReply &)> done)
{
    RequestOwner &owner = RequestOwner::instance();
    if (owner.isClosed()) {
        // Answered as a download is, after the asker has returned.
        QTimer::singleShot(0, context, [done = std::move(done)] {
            HttpReply closed;
            closed.errorText = QStringLiteral("the application is closing");
            done(nullptr, closed);
        });
        return nullptr;
    }
    QNetworkRequest request(url);
    // Never to a less safe scheme; TLS is verified as for every other request.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply *reply = owner.network().get(request);

    auto *limit = new QTimer(reply);
    limit->setSingleShot(true);
    QObject::connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
    limit->start(limitMs);
    QObject::connect(reply, &QNetworkReply::downloadProgress, reply, [reply, maxBytes](qint64 received, qint64 total) {
        if (received > maxBytes || total > maxBytes)
            reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        reply->deleteLater();
        HttpReply result;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        result.answered = status.isValid();
        result.status = status.toInt();
        if (reply->error() == QNetworkReply::NoError)
            result.body = reply->readAll();
        else
            result.errorText = reply->errorString();
        done(reply, result);
    });
    return reply;
}

void QtNetworkIo::abort(QObject *download)
{
    if (auto *reply = qobject_cast<QNetworkReply *>(download)) {
        QObject::disconnect(reply, &QNetworkReply::finished, nullptr, nullptr);
        reply->abort();
        reply->deleteLater();
    }
}

int QtNetworkIo::lookUpHost(const QString &host, QObject *context, std::function<void(int)> done)
{
    return QHostInfo::lookupHost(host, context, [done = std::move(done)](const QHostInfo &info) {
        const bool usable = info.error() == QHostInfo::NoError && !info.addresses().isEmpty()
            && !info.addresses().first().toString().isEmpty();
        done(info.error() == QHostInfo::NoError ? (usable ? 1 : 0) : -1);
    });
}

void QtNetworkIo::abortLookUp(int id) { QHostInfo::abortHostLookup(id); }

std::unique_ptr<QObject> QtNetworkIo::listenLocally(const QString &name, std::function<void()> connected)
{
    auto server = std::make_unique<QLocalServer>();
    QLocalServer::removeServer(name);
    if (!server->listen(name))
        return nullptr;
    QLocalServer *listening = server.get();
    QObject::connect(listening, &QLocalServer::newConnection, listening, [listening, connected = std::move(connected)] {
        while (QLocalSocket *socket = listening->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            connected();
        }
    });
    return server;
}

bool QtNetworkIo::reachLocally(const QString &name, int waitMs)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    return socket.waitForConnected(waitMs);
}

} // namespace

QNetworkAccessManager &ApiRequest::network() { return RequestOwner::instance().network(); }

extern "C" Q_DECL_EXPORT NetworkIo *quillon_network_io()
{
    static QtNetworkIo io;
    return &io;
}
