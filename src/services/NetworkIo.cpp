#include "services/NetworkIo.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QLoggingCategory>
#include <QObject>
#include <QTimer>

Q_LOGGING_CATEGORY(lcNetworkIo, "quillon.netio")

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

NetworkIo *installedNetworkIo = nullptr;

// Stands in for a module that could not be loaded: nothing goes out, and every request ends
// as one that was never answered, as when the network is down.
class NetworkIoMissing : public NetworkIo {
public:
    QCoro::Task<HttpReply> send(Request) override { co_return failed(); }

    QObject *download(const QUrl &, int, qint64, QObject *context,
                      std::function<void(QObject *, const HttpReply &)> done) override
    {
        // Answered as a download is, after the asker has returned.
        QTimer::singleShot(0, context, [done = std::move(done)] { done(nullptr, failed()); });
        return nullptr;
    }
    void abort(QObject *) override {}

    int lookUpHost(const QString &, QObject *context, std::function<void(int)> done) override
    {
        QTimer::singleShot(0, context, [done = std::move(done)] { done(-1); });
        return -1;
    }
    void abortLookUp(int) override {}

    std::unique_ptr<QObject> listenLocally(const QString &, std::function<void()>) override { return nullptr; }
    bool reachLocally(const QString &, int) override { return false; }

private:
    static HttpReply failed()
    {
        HttpReply reply;
        reply.errorText = QStringLiteral("the client's network module could not be loaded");
        return reply;
    }
};

NetworkIo *loadNetworkIo()
{
    using Entry = NetworkIo *(*)();
    QString why = QStringLiteral("the application has not started");
    if (QCoreApplication::instance()) {
        // From the program's own folder only: never a library of that name found elsewhere.
        QLibrary module(QCoreApplication::applicationDirPath() + QStringLiteral("/quillon_netio"));
        if (const auto entry = reinterpret_cast<Entry>(module.resolve("quillon_network_io")))
            if (NetworkIo *io = entry())
                return io;
        why = module.errorString();
    }
    qCCritical(lcNetworkIo).noquote() << "The network module could not be loaded, so the client cannot reach any server:" << why;
    static NetworkIoMissing missing;
    return &missing;
}

} // namespace

NetworkIo &NetworkIo::get()
{
    if (installedNetworkIo)
        return *installedNetworkIo;
    static NetworkIo *const loaded = loadNetworkIo();
    return *loaded;
}

void NetworkIo::install(NetworkIo *io) { installedNetworkIo = io; }
