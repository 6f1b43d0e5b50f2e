/*
 * Points process-wide settings (storage folders, credential store, API base, bridge address) at
 * test values on construction; the destructor resets the clock, limits and folders. Because these
 * are globals, two environments alive together would overwrite each other's.
 */
#include "TestEnvironment.h"

#include "config/ApiConfig.h"
#include "services/CredentialStore.h"
#include "services/StorageService.h"
#include "services/WhatsAppBridgeService.h"
#include "services/api/ApiRequest.h"

#include <QCoroTask>
#include <QFile>

TestEnvironment::TestEnvironment(const QString &apiBase)
{
    StorageService::setDirectoriesForTesting(m_dir.filePath(QStringLiteral("data")),
                                             m_dir.filePath(QStringLiteral("cache")));
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    ApiConfig::setBaseUrlForTesting(apiBase);
    ApiLimits::reset();
    // No test talks to a real messaging bridge that may run on this computer.
    WhatsAppBridgeService::bridgeBase = QStringLiteral("http://127.0.0.1:9");
}

TestEnvironment::~TestEnvironment()
{
    // The clock may point at the m_clock member, so it must be let go before this object dies.
    Clock::setInstance(nullptr);
    ApiLimits::reset();
    StorageService::setDirectoriesForTesting(QString(), QString());
}

void TestEnvironment::useManualClock() { Clock::setInstance(&m_clock); }

QString TestEnvironment::settingsText() const
{
    QFile file(StorageService::settingsFilePath());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool TestEnvironment::signIn(const QString &token, const QJsonObject &user)
{
    // Parsing first means an unreadable user stops before any token is stored; waitFor blocks
    // until the asynchronous save ends.
    const auto read = UserModel::fromJson(user);
    if (!read || !QCoro::waitFor(StorageService::saveToken(token)))
        return false;
    return StorageService::saveUser(*read);
}
