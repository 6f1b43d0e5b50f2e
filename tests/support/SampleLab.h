#pragma once
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

class FakeLabServer;

// One sample laboratory held in memory, served over a FakeLabServer, so that the client
// can be used end to end without a real laboratory server.
class SampleLab {
public:
    struct Options {
        QString email = QStringLiteral("admin@sample-lab.test");
        QString password = QStringLiteral("sample-pass");
        QString fixturesDir;
    };

    SampleLab(FakeLabServer &server, Options options);

    const Options &options() const { return m_options; }

private:
    void registerRoutes();
    // Each area of the server keeps its routes in a file of its own (SampleLab_<area>.cpp).
    void registerSessionRoutes();
    void registerCatalogRoutes();
    void registerRecordRoutes();
    void registerPeopleRoutes();
    void registerStockAndFinanceRoutes();
    void registerAnalyticsRoutes();
    void registerMessagingRoutes();
    void registerBookingRoutes();
    QJsonObject fixture(const QString &name) const;
    QJsonValue fixtureValue(const QString &name) const;

    FakeLabServer &m_server;
    Options m_options;
};
