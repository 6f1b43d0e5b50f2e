/*
 * Runs an HTTP server on its own thread, records each request that reaches its handler and answers
 * from a table of routes the test can change while it runs. A request is copied into a record,
 * matched to the newest fitting route, answered by that route's handler or by a stored answer to
 * its Idempotency-Key, delayed if asked, and sent. Server threads and the test's thread share the
 * routes, the records and the stop flag under one mutex; stored keyed answers have a second.
 * Handlers run on server threads, outside the first mutex.
 */
#include "FakeLabServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QThread>

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

// Tells a header sent with an empty value from one not sent, which header() cannot: it returns an
// empty array for both.
bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

// Brackets let a body that is a bare value parse as an array of one: 5 is read as [5] and gives 5.
// A malformed body gives null, an empty one undefined.
QJsonValue RecordedRequest::jsonValue() const
{
    const QJsonDocument doc = QJsonDocument::fromJson("[" + body + "]");
    return doc.isArray() ? doc.array().first() : QJsonValue();
}

FakeResponse FakeResponse::json(int status, const QJsonValue &value, int delayMs)
{
    FakeResponse r;
    r.status = status;
    if (value.isObject())
        r.body = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        r.body = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else {
        // A bare value is written inside an array and the brackets are cut off: true becomes
        // [true], six bytes, of which the middle four are kept.
        const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        r.body = wrapped.mid(1, wrapped.size() - 2);
    }
    r.delayMs = delayMs;
    return r;
}

FakeResponse FakeResponse::raw(int status, const QByteArray &body, const QByteArray &contentType, int delayMs)
{
    FakeResponse r;
    r.status = status;
    r.body = body;
    r.contentType = contentType;
    r.delayMs = delayMs;
    return r;
}

struct FakeLabServer::Impl {
    struct Route {
        QString method;
        QString pattern;
        QRegularExpression regex;
        Handler handler;
    };

    httplib::Server server;
    std::thread thread;
    int port = 0;
    QString host;

    // Guards routes, recorded and stopped. The port and host are set before the thread starts and
    // not changed after, so they are read without it.
    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    QList<Route> routes;
    QList<RecordedRequest> recorded;
    // Idempotency-Key (as the laboratory server and the sample server honour it): the first successful answer to each key, answered again to a
    // resend without reaching the route (as the laboratory server keeps its keys). One
    // keyed request at a time, so that two sends of one key cannot both reach it.
    std::mutex keyedMutex;
    QHash<QString, FakeResponse> keyedAnswers;

    // Turns a route pattern into an anchored expression. "/a/{id}/b*" becomes the literal "/a/",
    // one or more characters other than a slash, the literal "/b", then anything: it matches
    // "/a/7/b" and "/a/7/bc", but not "/a//b" or "/a/7/8/b".
    static QRegularExpression compile(const QString &pattern)
    {
        QString rx = QStringLiteral("^");
        QString rest = pattern;
        bool tail = false;
        if (rest.endsWith(QLatin1Char('*'))) {
            rest.chop(1);
            tail = true;
        }
        static const QRegularExpression param(QStringLiteral("\\{[^}/]+\\}"));
        qsizetype last = 0;
        auto it = param.globalMatch(rest);
        while (it.hasNext()) {
            const auto m = it.next();
            // The text between parameters is escaped, so a dot in a pattern matches only a dot.
            rx += QRegularExpression::escape(rest.mid(last, m.capturedStart() - last)) + QStringLiteral("[^/]+");
            last = m.capturedEnd();
        }
        rx += QRegularExpression::escape(rest.mid(last));
        rx += tail ? QStringLiteral(".*$") : QStringLiteral("$");
        return QRegularExpression(rx);
    }

    // Runs on the HTTP library's worker threads, so several calls may be under way at once. The
    // request is recorded before its answer is worked out, so a test can see a request that is
    // still waiting.
    void handle(const httplib::Request &req, httplib::Response &res)
    {
        RecordedRequest rec;
        rec.method = QString::fromStdString(req.method);
        rec.path = QString::fromStdString(req.path);
        rec.target = QString::fromStdString(req.target);
        // For "/x?a=1" the mark is at 2 and the query is "a=1"; without a mark the query is empty.
        const qsizetype q = rec.target.indexOf(QLatin1Char('?'));
        rec.query = q >= 0 ? rec.target.mid(q + 1) : QString();
        for (const auto &[name, value] : req.headers)
            rec.headers.append({QByteArray::fromStdString(name), QByteArray::fromStdString(value)});
        rec.body = QByteArray::fromStdString(req.body);
        for (const auto &[key, file] : req.files)
            rec.files.append({QString::fromStdString(file.name), QString::fromStdString(file.filename),
                              QString::fromStdString(file.content_type), QByteArray::fromStdString(file.content)});

        // The handler is copied out under the lock and called after it is released. One that
        // blocks therefore does not hold up unkeyed requests or the test's own calls, and
        // replacing its route meanwhile does not disturb it.
        Handler handler;
        {
            std::lock_guard lock(mutex);
            recorded.append(rec);
            // Newest route first, so that a test can override a default.
            for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
                // A HEAD request may be answered by a GET route, but it is still recorded as HEAD.
                if ((it->method == rec.method || (rec.method == QLatin1String("HEAD") && it->method == QLatin1String("GET")))
                    && it->regex.match(rec.path).hasMatch()) {
                    handler = it->handler;
                    break;
                }
            }
        }

        const QByteArray key = rec.header("Idempotency-Key");
        std::unique_lock keyed(keyedMutex, std::defer_lock);
        // A key counts only together with its method and path, so the same key sent to another
        // path reaches that path's route.
        const QString keyId = rec.method + QLatin1Char(' ') + rec.path + QLatin1Char(' ') + QString::fromUtf8(key);
        std::optional<FakeResponse> replayed;
        if (!key.isEmpty()) {
            // Held until the handler has returned, so a keyed request whose handler blocks makes
            // other keyed requests wait, whatever their key.
            keyed.lock();
            if (const auto it = keyedAnswers.constFind(keyId); it != keyedAnswers.cend())
                replayed = *it;
        }
        FakeResponse answer = replayed ? *replayed
            : handler ? handler(rec)
                      : FakeResponse::json(404, QJsonObject{{QStringLiteral("message"), QStringLiteral("Not found")}});
        if (!key.isEmpty()) {
            // Only a 2xx answer is kept: after a 500, a resend with the same key reaches the route
            // again and can succeed.
            if (!replayed && answer.status >= 200 && answer.status < 300) {
                keyedAnswers.insert(keyId, answer);
                // The delay belongs to the first answer alone; the copy in hand keeps it, while a
                // replay goes out at once.
                keyedAnswers[keyId].delayMs = 0;
            }
            // Released before the delay below, so a resend can be answered while the first send is
            // still waiting.
            keyed.unlock();
        }
        if (answer.delayMs > 0) {
            std::unique_lock lock(mutex);
            // The wait gives up the mutex while it sleeps, and ends early once the destructor sets
            // stopped.
            stopping.wait_for(lock, std::chrono::milliseconds(answer.delayMs), [this] { return stopped; });
        }
        res.status = answer.status;
        // No keep-alive: a connection left open would hold the server's stop for seconds.
        res.set_header("Connection", "close");
        for (const auto &[name, value] : answer.headers)
            res.set_header(name.toStdString(), value.toStdString());
        // Given as a sized provider, the body goes out as it is: a body set whole would be
        // compressed for a client that accepts brotli, at the library's highest level, which
        // costs the server seconds a megabyte and stands in no laboratory server's place.
        auto body = std::make_shared<const std::string>(answer.body.toStdString());
        if (body->empty()) {
            res.set_content(std::string(), answer.contentType.toStdString());
            return;
        }
        // The library calls the provider after this method has returned, when answer is gone; the
        // captured pointer keeps the bytes alive until then.
        res.set_content_provider(body->size(), answer.contentType.toStdString(),
                                 [body](size_t offset, size_t length, httplib::DataSink &sink) {
                                     return sink.write(body->data() + offset, std::min(length, body->size() - offset));
                                 });
    }
};

FakeLabServer::FakeLabServer(int port, const QString &host)
    : d(std::make_unique<Impl>())
{
    d->host = host;
    auto handler = [this](const httplib::Request &req, httplib::Response &res) { d->handle(req, res); };
    d->server.Get(".*", handler);
    d->server.Post(".*", handler);
    d->server.Put(".*", handler);
    d->server.Patch(".*", handler);
    d->server.Delete(".*", handler);
    d->server.Options(".*", handler);
    d->server.set_keep_alive_max_count(100);
    d->server.set_payload_max_length(256 * 1024 * 1024);

    if (port == 0) {
        d->port = d->server.bind_to_any_port(host.toStdString());
    } else {
        // A port that cannot be bound leaves -1 here, so no thread is started and isRunning()
        // stays false.
        d->port = d->server.bind_to_port(host.toStdString(), port) ? port : -1;
    }
    if (d->port <= 0)
        return;
    d->thread = std::thread([this] { d->server.listen_after_bind(); });
    // Waits up to five seconds for the listener, so that normally a test's first request finds the
    // server running when the constructor returns.
    QElapsedTimer waited;
    waited.start();
    while (!d->server.is_running() && waited.elapsed() < 5000)
        QThread::msleep(2);
}

// The order matters: delayed answers are woken first, then the listener is stopped and its thread
// joined, all before Impl is destroyed. A handler still blocked, such as one held at a gate, can
// hold up the join.
FakeLabServer::~FakeLabServer()
{
    {
        // Set under the mutex, or a waiter that had just checked the flag and was about to sleep
        // could miss the notification and sit out its whole delay.
        std::lock_guard lock(d->mutex);
        d->stopped = true;
    }
    d->stopping.notify_all();
    d->server.stop();
    if (d->thread.joinable())
        d->thread.join();
}

bool FakeLabServer::isRunning() const { return d->port > 0 && d->server.is_running(); }
int FakeLabServer::port() const { return d->port; }
QString FakeLabServer::rootUrl() const { return QStringLiteral("http://%1:%2").arg(d->host).arg(d->port); }
QString FakeLabServer::apiBase() const { return rootUrl() + QStringLiteral("/api"); }

void FakeLabServer::on(const QString &method, const QString &pathPattern, const FakeResponse &response)
{
    onHandler(method, pathPattern, [response](const RecordedRequest &) { return response; });
}

void FakeLabServer::onJson(const QString &method, const QString &pathPattern, int status, const QJsonValue &json,
                           int delayMs)
{
    on(method, pathPattern, FakeResponse::json(status, json, delayMs));
}

void FakeLabServer::onHandler(const QString &method, const QString &pathPattern, Handler handler)
{
    std::lock_guard lock(d->mutex);
    // Compares the pattern's text, so "/a/{id}" and "/a/{x}" stay separate routes and the newer
    // answers. Setting a route again also moves it to the end, ahead of overlapping ones set
    // since.
    d->routes.removeIf([&](const Impl::Route &r) { return r.method == method && r.pattern == pathPattern; });
    d->routes.append({method, pathPattern, Impl::compile(pathPattern), std::move(handler)});
}

// The gate starts at zero and each release lets one request through, so two waiting requests need
// two. Only a server thread blocks on it; the handler shares ownership, so the test may drop its
// pointer.
std::shared_ptr<QSemaphore> FakeLabServer::onJsonHeld(const QString &method, const QString &pathPattern, int status,
                                                      const QJsonValue &json)
{
    auto gate = std::make_shared<QSemaphore>();
    onHandler(method, pathPattern, [gate, status, json](const RecordedRequest &) {
        gate->tryAcquire(1, 10000);
        return FakeResponse::json(status, json);
    });
    return gate;
}

void FakeLabServer::onSequence(const QString &method, const QString &pathPattern, QList<FakeResponse> responses)
{
    // The handler is copied for each request, so the remaining answers sit behind a shared pointer
    // that the copies have in common. They need their own mutex because handlers run outside the
    // server's.
    auto state = std::make_shared<std::pair<std::mutex, QList<FakeResponse>>>();
    state->second = std::move(responses);
    onHandler(method, pathPattern, [state](const RecordedRequest &) {
        std::lock_guard lock(state->first);
        // Takes answers off until one is left: a 500 then a 200 gives 500, 200, 200 and so on. An
        // empty list gives 404.
        if (state->second.size() > 1)
            return state->second.takeFirst();
        return state->second.isEmpty() ? FakeResponse::json(404, QJsonObject()) : state->second.first();
    });
}

// Later requests get the default 404, except a resend whose keyed answer is stored: those answers
// are not cleared.
void FakeLabServer::clearRoutes()
{
    std::lock_guard lock(d->mutex);
    d->routes.clear();
}

QList<RecordedRequest> FakeLabServer::requests() const
{
    std::lock_guard lock(d->mutex);
    return d->recorded;
}

// Compares the path exactly, without patterns and without the query, over a copy taken under the
// lock.
QList<RecordedRequest> FakeLabServer::requests(const QString &method, const QString &path) const
{
    QList<RecordedRequest> matching;
    for (const auto &r : requests())
        if (r.method == method && r.path == path)
            matching.append(r);
    return matching;
}

int FakeLabServer::requestCount() const
{
    std::lock_guard lock(d->mutex);
    return int(d->recorded.size());
}

QStringList FakeLabServer::writes() const
{
    QStringList sent;
    for (const RecordedRequest &request : requests())
        if (request.method != QLatin1String("GET"))
            sent << request.method + QLatin1Char(' ') + request.path;
    return sent;
}

// Forgets the records only; routes and keyed answers stay, so a resend after this is still
// replayed.
void FakeLabServer::clearRequests()
{
    std::lock_guard lock(d->mutex);
    d->recorded.clear();
}

// Counts requests since the last clearRequests(), and more than count also satisfies it. True
// means they have arrived, not that the client has its answers.
bool FakeLabServer::waitForRequests(int count, int timeoutMs) const
{
    QDeadlineTimer deadline(timeoutMs);
    while (requestCount() < count) {
        if (deadline.hasExpired())
            return false;
        // Client code on this thread may need the event loop to send its requests, so a plain
        // sleep could wait for something that never comes.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
    return true;
}
