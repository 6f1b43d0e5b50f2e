#include "services/OfflineSyncService.h"

#include "BuildConfig.h"
#include "config/ApiConfig.h"
#include "models/FieldRead.h"
#include "services/Clock.h"
#include "services/OfflineQueueStore.h"
#include "services/StorageService.h"
#include "services/ApiService.h"
#include "services/NetworkIo.h"
#include "models/WriteOutcome.h"

#include <QCoreApplication>
#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <utility>

Q_LOGGING_CATEGORY(lcSync, "quillon.sync")

namespace {

std::unique_ptr<OfflineSyncService> &syncServiceHolder()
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
        m_id = NetworkIo::get().lookUpHost(host, this, [this](int outcome) {
            m_id = -1;
            Q_EMIT done(outcome);
        });
    }
    ~HostLookup() override
    {
        if (m_id >= 0)
            NetworkIo::get().abortLookUp(m_id);
    }

Q_SIGNALS:
    void done(int outcome); // 1 usable address, 0 none, -1 lookup failed

private:
    int m_id = -1;
};

QSet<QString> &inFlightIds()
{
    static QSet<QString> ids;
    return ids;
}

const QString kUnreadableItem = QStringLiteral("The queued booking cannot be read.");
const QString kLabNotKnown = QStringLiteral(
    "The laboratory this booking was made for is not known, so it cannot be sent to any. Check the bookings "
    "list of the laboratory it belongs to, book it there if it is missing, then discard it here.");

// The laboratory a stored item was kept for; none when it names no usable one.
std::optional<RecordId> queuedLaboratory(const QJsonObject &item)
{
    const QJsonValue value = item.value(QLatin1String("pathology_id"));
    if (!value.isDouble() || value.toDouble() != double(value.toInteger()))
        return std::nullopt;
    return RecordId::of(value.toInteger());
}

int defaultPort(const QUrl &url) { return url.scheme() == QLatin1String("https") ? 443 : 80; }

// Whether a queued address belongs to the server this build talks to: the token may go to
// no other. Compared as parsed addresses, so that "LocalHost" and "localhost:80" match.
bool onThisServer(const QString &endpoint)
{
    const QUrl item(endpoint, QUrl::StrictMode);
    const QUrl base(ApiConfig::baseUrl(), QUrl::StrictMode);
    if (!item.isValid() || !base.isValid() || item.scheme().isEmpty())
        return false;
    if (item.scheme().compare(base.scheme(), Qt::CaseInsensitive) != 0
        || item.host().compare(base.host(), Qt::CaseInsensitive) != 0
        || item.port(defaultPort(item)) != base.port(defaultPort(base)))
        return false;
    QString prefix = base.path(QUrl::FullyDecoded);
    if (!prefix.endsWith(QLatin1Char('/')))
        prefix += QLatin1Char('/');
    const QString path = item.path(QUrl::FullyDecoded);
    return path.startsWith(prefix) && !path.contains(QLatin1String("/../")) && !path.endsWith(QLatin1String("/.."));
}

} // namespace

// What an answer to a queued booking means for it, by the verdict every keyed write takes:
// made, refused (set aside with the server's words), or open (it stays queued and goes
// again with its key). A queued booking may have reached the server before, so each send
// is judged as a try again: a time-out, a key still being processed or too many requests
// say nothing of it, and neither does a 2xx that cannot be read (a proxy's page). A 401
// judges the session's token, not the booking: it stays queued for after a sign-in.
enum class Settled { made, refused, open, signInNeeded };

// `sent`, when given, gathers the items made for the caller to take out together;
// otherwise a made item leaves the queue at once.
Settled settle(const QString &queueId, const HttpReply &reply, QString *bookingNo, QStringList *sent = nullptr)
{
    if (reply.answered && reply.status == 401) {
        qCInfo(lcSync) << "A queued booking was not taken: the server refused the session; it stays queued";
        return Settled::signInNeeded;
    }
    const WriteOutcome outcome = ApiService::writeOutcome(reply);
    switch (outcome.keyedVerdict(WriteOutcome::Try::again)) {
    case WriteOutcome::Verdict::done: {
        const QJsonObject body = ApiService::decodeObject(reply.body).value_or(QJsonObject());
        *bookingNo = FieldRead::textOf(body.value(QLatin1String("data")).toObject().value(QLatin1String("booking_no")));
        if (sent)
            sent->append(queueId);
        else
            OfflineQueueStore::remove(queueId);
        return Settled::made;
    }
    case WriteOutcome::Verdict::refused: {
        // Never sent again and never dropped silently: kept aside with the server's words
        // for the desk to read.
        const QString reason = outcome.message.isEmpty()
            ? QStringLiteral("Booking refused by the server (HTTP %1)").arg(outcome.status)
            : QStringLiteral("Booking refused by the server: %1").arg(outcome.message);
        OfflineQueueStore::putAside(queueId, reason);
        qCInfo(lcSync) << "A queued booking was refused with status" << outcome.status << "and set aside";
        return Settled::refused;
    }
    case WriteOutcome::Verdict::open:
        break;
    }
    return Settled::open;
}

// A late answer to a queued booking's request: made means out of the queue; refused sets
// it aside; a refused session asks for a sign-in; anything else frees the item for the
// next pass.
void settleLateAnswer(const QString &queueId, InFlightRequest *request)
{
    inFlightIds().remove(queueId);
    QString bookingNo;
    const Settled settled = settle(queueId, request->reply(), &bookingNo);
    if (settled == Settled::made)
        qCInfo(lcSync).noquote() << "A queued booking was made by its late answer:" << bookingNo;
    const QByteArray sentAuthorization = request->authorization();
    request->deleteLater();
    if (OfflineSyncService *service = syncServiceHolder().get()) {
        service->recount();
        Q_EMIT service->changed();
        if (settled == Settled::made)
            Q_EMIT service->queuedBookingMade(queueId, bookingNo);
        else if (settled == Settled::signInNeeded)
            auto ask = service->askSignIn(sentAuthorization);
    }
}

// The item is in flight until its request ends; that answer settles it. The request goes
// on alone, whatever becomes of the one who waited for it: the application keeps it.
void settleWhenAnswered(const QString &queueId, InFlightRequest *request)
{
    inFlightIds().insert(queueId);
    request->setParent(QCoreApplication::instance());
    QObject::connect(request, &InFlightRequest::finished, request, [queueId, request] { settleLateAnswer(queueId, request); });
}

// The items a pass made, taken out of the queue in one go when the pass ends, however it
// ends. Until then a stop leaves them queued, to be sent again with their first key, which
// the server answers with the booking it made.
struct SentItems {
    QStringList ids;
    void takeOut() { OfflineQueueStore::remove(std::exchange(ids, {})); }
    ~SentItems() { takeOut(); }
};

bool OfflineSyncService::isInFlight(const QString &queueId) { return inFlightIds().contains(queueId); }

OfflineSyncService &OfflineSyncService::instance()
{
    auto &p = syncServiceHolder();
    if (!p) {
        p.reset(new OfflineSyncService());
        p->startSyncEngine();
        // Ends while the application still stands, never as a static after it.
        qAddPostRoutine(&OfflineSyncService::resetInstance);
    }
    return *p;
}

void OfflineSyncService::resetInstance()
{
    qRemovePostRoutine(&OfflineSyncService::resetInstance);
    if (syncServiceHolder())
        syncServiceHolder()->dispose();
    syncServiceHolder().reset();
}

// The call that makes a booking knows no queue: the queue installs itself as the place where
// a booking the server has not settled is kept, made when the call first needs it.
namespace {
const bool syncKeeperInstalled = [] {
    BookingKeeper::install([]() -> BookingKeeper & { return OfflineSyncService::instance(); });
    return true;
}();
} // namespace

OfflineSyncService::OfflineSyncService() = default;

QString OfflineSyncService::probeHostName() { return probeHost(); }
void OfflineSyncService::setProbeHostNameForTesting(const QString &host) { probeHost() = host; }

void OfflineSyncService::startSyncEngine()
{
    auto count = refreshPendingCount();
    m_startDelay.setSingleShot(true);
    connect(&m_startDelay, &QTimer::timeout, this, [this] {
        auto first = processBackgroundSync();
        m_syncTimer = std::make_unique<QTimer>();
        connect(m_syncTimer.get(), &QTimer::timeout, this, [this] { auto pass = processBackgroundSync(); });
        m_syncTimer->start(periodMs);
    });
    m_startDelay.start(startDelayMs);
}

void OfflineSyncService::holdFirstPass()
{
    m_firstPassHeld = m_startDelay.isActive();
    m_startDelay.stop();
}

void OfflineSyncService::releaseFirstPass()
{
    if (std::exchange(m_firstPassHeld, false))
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

void OfflineSyncService::recount()
{
    m_pendingCount = std::max(0, OfflineQueueStore::waitingCount());
    m_queueReadable = OfflineQueueStore::isReadable();
    m_setAsideCount = int(OfflineQueueStore::setAside().size());
}

QStringList OfflineSyncService::setAsideReasons() const
{
    QStringList reasons;
    for (const auto &item : OfflineQueueStore::setAside())
        reasons << item.reason;
    return reasons;
}

QList<OfflineSyncService::SetAsideItem> OfflineSyncService::setAsideItems() const
{
    QList<SetAsideItem> items;
    for (const auto &item : OfflineQueueStore::setAside())
        items.append({item.queueId, item.description, item.reason});
    return items;
}

bool OfflineSyncService::discard(const QString &queueId)
{
    const bool discarded = OfflineQueueStore::discard(queueId);
    recount();
    Q_EMIT changed();
    return discarded;
}

QCoro::Task<void> OfflineSyncService::askSignIn(QByteArray sentAuthorization)
{
    QPointer<OfflineSyncService> self(this);
    const auto token = co_await StorageService::getToken();
    if (!self || !token || token->isEmpty() || "Bearer " + token->toUtf8() != sentAuthorization)
        co_return;
    Q_EMIT signInNeeded();
}

QCoro::Task<QString> OfflineSyncService::keep(QString description, QJsonObject payload, QString key, RecordId laboratory,
                                              QPointer<InFlightRequest> inFlight)
{
    co_return co_await queueAction(std::move(description), std::move(payload), std::move(key), laboratory,
                                   std::move(inFlight));
}

QString OfflineSyncService::newBookingKey() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QStringList OfflineSyncService::takeNotices() { return OfflineQueueStore::takeNotices(); }

QCoro::Task<void> OfflineSyncService::refreshPendingCount()
{
    recount();
    Q_EMIT changed();
    co_return;
}

QCoro::Task<QString> OfflineSyncService::queueAction(QString description, QJsonObject payload, QString key,
                                                     RecordId laboratory, QPointer<InFlightRequest> inFlight)
{
    // The laboratory travels with the booking as the desk pressed for it: the store may run
    // after a sign-out or another laboratory's sign-in, and must not look at who is signed in.
    const QJsonObject item{
        {QStringLiteral("endpoint"), ApiService::apiUrl(QStringLiteral("/pathology/bookings")).toString()},
        {QStringLiteral("method"), QStringLiteral("POST")},
        {QStringLiteral("payload"), payload},
        {QStringLiteral("description"), description},
        {QStringLiteral("pathology_id"), laboratory.json()},
    };
    const QString queueId = OfflineQueueStore::add(item, Clock::instance().nowMs(), key);
    if (queueId.isEmpty()) {
        recount();
        Q_EMIT changed();
        co_return QString();
    }
    if (inFlight && !inFlight->isDone()) {
        settleWhenAnswered(queueId, inFlight.data());
    } else if (inFlight) {
        // Ended in the meantime: settle as if it had been late.
        settleLateAnswer(queueId, inFlight.data());
    }
    co_await refreshPendingCount();
    auto pass = processBackgroundSync();
    co_return queueId;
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
    co_return co_await ApiService::serverAnswers();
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

    const QList<QJsonObject> queue = OfflineQueueStore::waiting();
    if (queue.isEmpty()) {
        // A queue that cannot be read is empty here too: its count stays what is known.
        const int pending = m_pendingCount;
        const bool readable = m_queueReadable;
        recount();
        if (m_status != SyncStatus::online || pending != m_pendingCount || readable != m_queueReadable) {
            setStatus(SyncStatus::online);
            Q_EMIT changed();
        }
        m_passRunning = false;
        co_return;
    }

    m_pendingCount = int(queue.size());
    m_isSyncing = true;
    setStatus(SyncStatus::syncing);
    Q_EMIT changed();

    HeaderList base{{"Content-Type", "application/json"}, {"Accept", "application/json"}};
    const auto token = co_await StorageService::getToken();
    if (!self)
        co_return;
    const QByteArray authorization = token && !token->isEmpty() ? "Bearer " + token->toUtf8() : QByteArray();
    if (!authorization.isEmpty())
        base.append({"Authorization", authorization});
    // Without a token there is no session to send for: every item waits for a sign-in.
    const auto user = authorization.isEmpty() ? std::nullopt : StorageService::getUser();

    SentItems sent;
    for (const QJsonObject &item : queue) {
        const QJsonValue endpoint = item.value(QLatin1String("endpoint"));
        const QJsonValue method = item.value(QLatin1String("method"));
        const QJsonValue payload = item.value(QLatin1String("payload"));
        const QString queueId = item.value(QLatin1String("queue_id")).toString();
        // Settled or set aside since the pass read the queue, or still being sent.
        if (isInFlight(queueId) || !OfflineQueueStore::isWaiting(queueId))
            continue;
        // An item that cannot be read can never be sent; it must not hold up the others.
        if (!endpoint.isString() || !method.isString() || !payload.isObject()) {
            OfflineQueueStore::putAside(queueId, kUnreadableItem);
            continue;
        }

        // Only the laboratory the booking was made for may receive it; the item waits
        // until one of its users is signed in. One that names no laboratory could go to any,
        // so it goes to none: it is set aside, saying why, for the desk to decide.
        const std::optional<RecordId> itemLab = queuedLaboratory(item);
        if (!itemLab) {
            OfflineQueueStore::putAside(queueId, kLabNotKnown);
            continue;
        }
        if (!user || RecordId::of(user->pathologyId) != itemLab)
            continue;
        // The token goes only to the server this build talks to.
        if (!onThisServer(endpoint.toString())) {
            OfflineQueueStore::putAside(queueId, QStringLiteral("The booking was queued for another server (%1) and "
                                                                "cannot be sent to this one.")
                                                     .arg(QUrl(endpoint.toString()).toDisplayString(QUrl::RemoveUserInfo)));
            continue;
        }

        HeaderList headers = base;
        headers.append({"X-Pathology-ID", itemLab->text().toUtf8()});
        // The key the booking was first sent with: a server that made it answers with it.
        headers.append({"Idempotency-Key", queueId.toUtf8()});
        const QString verb = method.toString();
        const QByteArray sendVerb = verb == QLatin1String("POST") ? "POST" : verb == QLatin1String("PUT") ? "PUT" : "GET";
        QByteArray body;
        if (sendVerb != "GET")
            body = ApiService::jsonBody(payload.toObject());
        QPointer<InFlightRequest> request = InFlightRequest::start(sendVerb, QUrl(endpoint.toString()), headers, body,
                                                                   ApiLimits::lateAnswerMs, this);
        const bool ended = co_await request->waitFor(ApiLimits::queuedMs);
        if (!self)
            co_return;
        if (!ended) {
            // The server may still make it: the request goes on, and its answer settles the item.
            settleWhenAnswered(queueId, request.data());
            qCInfo(lcSync) << "A queued booking is still being sent; the pass stops here";
            break;
        }
        const HttpReply reply = request->reply();
        request->deleteLater();
        if (!reply.answered) {
            qCInfo(lcSync).noquote() << "Queued booking not sent:" << reply.errorText;
            break;
        }
        QString bookingNo;
        const Settled settled = settle(queueId, reply, &bookingNo, &sent.ids);
        if (settled == Settled::made)
            Q_EMIT queuedBookingMade(queueId, bookingNo);
        else if (settled == Settled::open)
            qCInfo(lcSync) << "Queued booking answered with status" << reply.status << "- kept for the next pass";
        if (settled == Settled::signInNeeded) {
            // Every further item would meet the same refusal.
            auto ask = askSignIn(authorization);
            break;
        }
    }

    sent.takeOut();
    recount();
    m_isSyncing = false;
    m_passRunning = false;
    setStatus(SyncStatus::online);
    Q_EMIT changed();
}

#include "OfflineSyncService.moc"
