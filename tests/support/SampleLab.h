#pragma once
#include <QJsonObject>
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
    QJsonObject fixture(const QString &name) const;

    FakeLabServer &m_server;
    Options m_options;
};
