#pragma once
#include "services/ProvidersOnly.h"
#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>

class QIODevice;
class QObject;

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

// One exchange with a server. `answered` is true when an HTTP status arrived in time.
struct HttpReply {
    bool answered = false;
    bool timedOut = false;
    int status = 0;
    QByteArray body;
    QString errorText;
    HeaderList headers;

    bool statusIn(std::initializer_list<int> statuses) const;
    QByteArray header(const QByteArray &name) const;
};

// One part of a multipart/form-data body: its headers, and its bytes or a device read while
// the upload runs.
struct FormPart {
    HeaderList headers;
    QByteArray body;
    std::shared_ptr<QIODevice> device;
};

// Everything the client does over the network: server requests, pictures, name look-ups and
// the local socket between two starts of the client. Qt's network library, and what it loads
// in turn (name services, proxies, Kerberos, TLS), costs a start some milliseconds that the
// first window does not need, so this lives in a module of its own (quillon_netio) beside the
// program and is loaded the first time it is needed. A program that links the module has it
// from the start. Nothing here names a type of Qt's network library.
class NetworkIo {
public:
    enum class LimitUntil { WholeAnswer, Headers };

    struct Request {
        QByteArray verb;
        QUrl url;
        HeaderList headers;
        QByteArray body;
        int timeoutMs = 0;
        // A multipart/form-data body in place of `body` (sent even with no parts).
        std::optional<QList<FormPart>> form;
        LimitUntil limitUntil = LimitUntil::WholeAnswer;
    };

    virtual ~NetworkIo() = default;

    // The module: loaded from the program's folder on the first call. Where it cannot be
    // loaded, the log says why once, and every request fails as a network error.
    static NetworkIo &get();
    // For a program that links the module.
    static void install(NetworkIo *io);

    // The request with its time limit over the whole exchange (or until the headers).
    virtual QCoro::Task<HttpReply> send(Request request) = 0;

    // A picture: no credentials, redirects never to a less safe scheme, given up after
    // `limitMs` or past `maxBytes`. `done` gets the download and what came of it, unless
    // `context` has gone. The answer is the download, which `abort` ends without `done`.
    virtual QObject *download(const QUrl &url, int limitMs, qint64 maxBytes, QObject *context,
                              std::function<void(QObject *download, const HttpReply &reply)> done) = 0;
    virtual void abort(QObject *download) = 0;

    // The look-up of a host's name: `done` gets 1 (a usable address), 0 (none) or -1 (the
    // look-up failed), unless `context` has gone. The answer is its id for `abortLookUp`.
    virtual int lookUpHost(const QString &host, QObject *context, std::function<void(int outcome)> done) = 0;
    virtual void abortLookUp(int id) = 0;

    // Listens on the local socket `name`, removing one left behind first; `connected` runs
    // for each client that connects. The answer is the listener, null when it cannot listen.
    virtual std::unique_ptr<QObject> listenLocally(const QString &name, std::function<void()> connected) = 0;
    // Whether something listens on the local socket `name`, waiting at most `waitMs`.
    virtual bool reachLocally(const QString &name, int waitMs) = 0;
};
