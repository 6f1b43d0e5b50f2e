#pragma once
#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QSemaphore>
#include <QString>
#include <QStringList>
#include <QUrlQuery>
#include <functional>
#include <memory>

// A real HTTP server on 127.0.0.1 at a free port, on its own thread, standing in for the
// laboratory server (or the messaging bridge). It records every request and answers what
// the test set for the route.
struct RecordedRequest {
    struct FilePart {
        QString name;
        QString filename;
        QString contentType;
        QByteArray content;
    };

    QString method;
    QString path;
    QString query;      // raw, as sent (still percent-encoded)
    QString target;     // path and query as sent
    // Header names and values; cpp-httplib hands them over sorted by name, not in the
    // order they were sent.
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    QList<FilePart> files;

    bool hasHeader(const QByteArray &name) const;
    QByteArray header(const QByteArray &name) const;
    QJsonObject json() const { return QJsonDocument::fromJson(body).object(); }
    QJsonValue jsonValue() const;
    QUrlQuery queryItems() const { return QUrlQuery(query); }
};

struct FakeResponse {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    int delayMs = 0;
    QList<QPair<QByteArray, QByteArray>> headers;

    static FakeResponse json(int status, const QJsonValue &value, int delayMs = 0);
    static FakeResponse raw(int status, const QByteArray &body, const QByteArray &contentType = "text/html",
                            int delayMs = 0);
};

class FakeLabServer {
public:
    using Handler = std::function<FakeResponse(const RecordedRequest &)>;

    // port 0 takes a free port.
    explicit FakeLabServer(int port = 0, const QString &host = QStringLiteral("127.0.0.1"));
    ~FakeLabServer();
    FakeLabServer(const FakeLabServer &) = delete;
    FakeLabServer &operator=(const FakeLabServer &) = delete;

    bool isRunning() const;
    int port() const;
    QString rootUrl() const;  // http://127.0.0.1:port
    QString apiBase() const;  // rootUrl() + "/api"

    // Path patterns match the path exactly; "{x}" matches one segment and "*" at the end
    // matches the rest. A later route for the same pattern replaces the earlier one.
    void on(const QString &method, const QString &pathPattern, const FakeResponse &response);
    void onJson(const QString &method, const QString &pathPattern, int status, const QJsonValue &json,
                int delayMs = 0);
    void onHandler(const QString &method, const QString &pathPattern, Handler handler);
    // Answers with the JSON only once the returned gate is released (at the latest after
    // 10 s), so that a test can act while the request waits for its answer.
    std::shared_ptr<QSemaphore> onJsonHeld(const QString &method, const QString &pathPattern, int status,
                                           const QJsonValue &json);
    // Successive answers; the last one repeats.
    void onSequence(const QString &method, const QString &pathPattern, QList<FakeResponse> responses);
    void clearRoutes();

    QList<RecordedRequest> requests() const;
    QList<RecordedRequest> requests(const QString &method, const QString &path) const;
    int requestCount() const;
    // Every request but the loads (GET), as "METHOD /path": what the client asked the
    // server to change.
    QStringList writes() const;
    void clearRequests();
    // Spins the Qt event loop until the count is reached or the time is up.
    bool waitForRequests(int count, int timeoutMs = 5000) const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
