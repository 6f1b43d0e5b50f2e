#include "services/OfflineSyncService.h"

#include "BuildConfig.h"
#include "config/ApiConfig.h"
#include "services/StorageService.h"
#include "services/api/ApiRequest.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QHostInfo>
#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcSync, "quillon.sync")

namespace {

std::unique_ptr<OfflineSyncService> &holder()
{
    static std::unique_ptr<OfflineSyncService> instance;
    return instance;
}

QString &probeHost()
{
    static QString host = QStringLiteral(QUILLON_PROBE_HOST);
    return host;
}

// Carries a host lookup's answer to a coroutine.
class HostLookup : public QObject {
    Q_OBJECT
public:
    void start(const QString &host)
    {
        m_id = QHostInfo::lookupHost(host, this, [this](const QHostInfo &info) {
            m_id = -1;
            const bool usable = info.error() == QHostInfo::NoError && !info.addresses().isEmpty()
                && !info.addresses().first().toString().isEmpty();
            Q_EMIT done(info.error() == QHostInfo::NoError ? (usable ? 1 : 0) : -1);
        });
    }
    ~HostLookup() override
    {
        if (m_id >= 0)
            QHostInfo::abortHostLookup(m_id);
    }

Q_SIGNALS:
    void done(int outcome); // 1 usable address, 0 none, -1 lookup failed

private:
    int m_id = -1;
};

} // namespace

QString syncStatusText(SyncStatus status)
{
    switch (status) {
    case SyncStatus::online:
        return QStringLiteral("SyncStatus.online");
    case SyncStatus::offline:
        return QStringLiteral("SyncStatus.offline");
    case SyncStatus::syncing:
        return QStringLiteral("SyncStatus.syncing");
    }
    return QString();
}

OfflineSyncService &OfflineSyncService::instance()
{
    auto &p = holder();
    if (!p) {
        p.reset(new OfflineSyncService());
        p->_startSyncEngine();
        // Ends while the application still stands, never as a static after it.
        qAddPostRoutine(&OfflineSyncService::resetInstance);
    }
    return *p;
}

void OfflineSyncService::resetInstance()
{
    qRemovePostRoutine(&OfflineSyncService::resetInstance);
    if (holder())
        holder()->dispose();
    holder().reset();
}

OfflineSyncService::OfflineSyncService() = default;

QString OfflineSyncService::probeHostName() { return probeHost(); }
void OfflineSyncService::setProbeHostNameForTesting(const QString &host) { probeHost() = host; }

void OfflineSyncService::_startSyncEngine()
{
    auto recount = _refreshPendingCount();
    m_startDelay.setSingleShot(true);
    connect(&m_startDelay, &QTimer::timeout, this, [this] {
        m_syncTimer = std::make_unique<QTimer>();
        connect(m_syncTimer.get(), &QTimer::timeout, this, [this] { auto pass = processBackgroundSync(); });
        m_syncTimer->start(periodMs);
    });
    m_startDelay.start(startDelayMs);
}

void OfflineSyncService::dispose()
{
    m_startDelay.stop();
    if (m_syncTimer)
        m_syncTimer->stop();
    m_syncTimer.reset();
    disconnect(this, &OfflineSyncService::changed, nullptr, nullptr);
}

void OfflineSyncService::setStatus(SyncStatus status)
{
    m_status = status;
}

QCoro::Task<void> OfflineSyncService::_refreshPendingCount()
{
    m_pendingCount = int(StorageService::getSyncQueue().size());
    Q_EMIT changed();
    co_return;
}

QCoro::Task<void> OfflineSyncService::queueAction(QString description, QJsonObject payload)
{
    QJsonObject item{
        {QStringLiteral("endpoint"), ApiRequest::apiUrl(QStringLiteral("/pathology/bookings")).toString()},
        {QStringLiteral("method"), QStringLiteral("POST")},
        {QStringLiteral("payload"), payload},
        {QStringLiteral("description"), description},
    };
    // The laboratory the booking belongs to travels with it, so a later pass can never
    // file it under whoever is signed in then.
    const auto user = StorageService::getUser();
    item.insert(QStringLiteral("pathology_id"),
                user && user->pathologyId ? QJsonValue(*user->pathologyId) : QJsonValue(QJsonValue::Null));
    StorageService::addToSyncQueue(item);
    co_await _refreshPendingCount();
    auto pass = processBackgroundSync();
}

QCoro::Task<bool> OfflineSyncService::checkInternet()
{
    const QString host = probeHostName();
    if (!host.isEmpty()) {
        HostLookup lookup;
        auto answer = qCoro(&lookup, &HostLookup::done, std::chrono::milliseconds(ApiLimits::probeMs));
        lookup.start(host);
        const std::optional<int> outcome = co_await std::move(answer);
        if (outcome && *outcome >= 0)
            co_return *outcome == 1;
    }
    const HttpReply reply = co_await ApiRequest::send("GET", ApiRequest::apiUrl(QStringLiteral("/public/stats")), {},
                                                      {}, ApiLimits::probeMs);
    co_return reply.answered && reply.status == 200;
}

QCoro::Task<void> OfflineSyncService::processBackgroundSync()
{
    if (m_passRunning || m_isSyncing)
        co_return;
    m_passRunning = true;
    QPointer<OfflineSyncService> self(this);

    const bool online = co_await checkInternet();
    if (!self)
        co_return;
    if (!online) {
        if (m_status != SyncStatus::offline) {
            setStatus(SyncStatus::offline);
            Q_EMIT changed();
        }
        m_passRunning = false;
        co_return;
    }

    const QList<QJsonObject> queue = StorageService::getSyncQueue();
    m_pendingCount = int(queue.size());
    if (queue.isEmpty()) {
        if (m_status != SyncStatus::online) {
            setStatus(SyncStatus::online);
            Q_EMIT changed();
        }
        m_passRunning = false;
        co_return;
    }

    m_isSyncing = true;
    setStatus(SyncStatus::syncing);
    Q_EMIT changed();

    HeaderList base{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    const auto token = co_await StorageService::getToken();
    if (token)
        base.append({"Authorization", "Bearer " + token->toUtf8()});
    const auto user = StorageService::getUser();

    for (const QJsonObject &item : queue) {
        if (!self)
            co_return;
        const QJsonValue endpoint = item.value(QLatin1String("endpoint"));
        const QJsonValue method = item.value(QLatin1String("method"));
        const QJsonValue payload = item.value(QLatin1String("payload"));
        const QJsonValue queueId = item.value(QLatin1String("queue_id"));
        if (!endpoint.isString() || !method.isString() || !payload.isObject() || !queueId.isString())
            break;

        // Only the laboratory the booking was made for may receive it; the item waits
        // until one of its users is signed in.
        const QJsonValue labValue = item.value(QLatin1String("pathology_id"));
        const std::optional<qint64> itemLab = labValue.isDouble() ? std::optional<qint64>(labValue.toInteger()) : std::nullopt;
        if (!user || user->pathologyId != itemLab)
            continue;
        // The token goes only to the server this build talks to.
        if (!endpoint.toString().startsWith(ApiConfig::baseUrl() + QLatin1Char('/')))
            continue;

        HeaderList headers = base;
        if (itemLab)
            headers.append({"X-Pathology-ID", QByteArray::number(*itemLab)});
        const QString verb = method.toString();
        const QByteArray sendVerb = verb == QLatin1String("POST") ? "POST" : verb == QLatin1String("PUT") ? "PUT" : "GET";
        QByteArray body;
        if (sendVerb != "GET")
            body = ApiRequest::jsonBody(payload.toObject());
        const HttpReply reply = co_await ApiRequest::send(sendVerb, QUrl(endpoint.toString()), headers, body,
                                                          ApiLimits::queuedMs);
        if (!self)
            co_return;
        if (!reply.answered) {
            qCInfo(lcSync).noquote() << "Queued booking not sent:" << reply.errorText;
            break;
        }
        if (reply.statusIn({200, 201}))
            StorageService::removeFromSyncQueue(queueId.toString());
        else
            qCInfo(lcSync) << "Queued booking refused with status" << reply.status << "- kept for the next pass";
    }

    m_pendingCount = int(StorageService::getSyncQueue().size());
    m_isSyncing = false;
    m_passRunning = false;
    setStatus(SyncStatus::online);
    Q_EMIT changed();
}

#include "OfflineSyncService.moc"
