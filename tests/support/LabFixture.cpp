#include "LabFixture.h"

#include "providers/StateRegistry.h"
#include "services/OfflineSyncService.h"
#include "services/ApiService.h"
#include "services/api/ApiRequest.h"

#include <QNetworkAccessManager>

LabFixture::LabFixture() : LabFixture(Options{}) {}

LabFixture::LabFixture(Options options)
    : m_server(std::make_unique<FakeLabServer>()),
      m_env(std::make_unique<TestEnvironment>(m_server->apiBase())),
      m_probeHost(OfflineSyncService::probeHostName()),
      m_syncStartDelayMs(OfflineSyncService::startDelayMs),
      m_syncPeriodMs(OfflineSyncService::periodMs)
{
    if (options.manualClock)
        m_env->useManualClock();
    if (options.quietSync) {
        OfflineSyncService::setProbeHostNameForTesting(QString());
        OfflineSyncService::startDelayMs = 60'000;
        m_server->onJson(QStringLiteral("GET"), QStringLiteral("/api/public/stats"), 200, QJsonObject{});
    }
}

LabFixture::~LabFixture()
{
    // State objects first: they may still hold requests to the server and files in the store.
    // The connection watcher also ends when a test made it without the registry.
    StateRegistry::resetInstance();
    OfflineSyncService::resetInstance();
    m_env.reset();
    // A connection the client opened and left idle holds one of the server's threads until
    // its keep-alive wait ends, five seconds on: closed here, the server stops at once.
    ApiRequest::network().clearConnectionCache();
    m_server.reset();
    OfflineSyncService::setProbeHostNameForTesting(m_probeHost);
    OfflineSyncService::startDelayMs = m_syncStartDelayMs;
    OfflineSyncService::periodMs = m_syncPeriodMs;
}

bool LabFixture::signIn(const QString &token, const QJsonObject &user) { return m_env->signIn(token, user); }
