/*
 * Puts the sample laboratory's routes on a server owned elsewhere while it is constructed; JSON
 * files of the fixtures directory are read through two helpers that report no error.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

SampleLab::SampleLab(FakeLabServer &server, Options options)
    : m_server(server)
    , m_options(std::move(options))
{
    registerRoutes();
}

// A file that is missing, unparsable or not an object ends as an empty object.
QJsonObject SampleLab::fixture(const QString &name) const
{
    QFile file(QDir(m_options.fixturesDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QJsonValue SampleLab::fixtureValue(const QString &name) const
{
    QFile file(QDir(m_options.fixturesDir).filePath(name));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // A file that cannot be opened gives null above, while unparsable text gives an empty object
    // here.
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

void SampleLab::registerRoutes()
{
    // Read once, so a later change to the file is not served.
    const QJsonObject stats = fixture(QStringLiteral("public-stats.json"));
    m_server.onJson(QStringLiteral("GET"), QStringLiteral("/api/public/stats"), 200, stats);
    registerSessionRoutes();
    registerCatalogRoutes();
    registerRecordRoutes();
    registerPeopleRoutes();
    registerStockAndFinanceRoutes();
    registerAnalyticsRoutes();
    registerMessagingRoutes();
    registerBookingRoutes();
}
