#pragma once
#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include <QJsonObject>
#include <QString>
#include <memory>

// What a call or screen test stands on: a fake laboratory server on 127.0.0.1, a store and
// credentials of the test's own pointed at it, and, on the way out, every application
// state object disposed so the next test starts from nothing.
//
//   std::optional<LabFixture> lab;
//   void init() { lab.emplace(); QVERIFY(lab->signIn()); }
//   void cleanup() { lab.reset(); }
class LabFixture {
public:
    struct Options {
        // The connection watcher neither probes nor starts sending queued work on its own,
        // and the server answers its reachability check; tests that drive it say false.
        bool quietSync = true;
    };
    LabFixture();
    explicit LabFixture(Options options);
    ~LabFixture();
    LabFixture(const LabFixture &) = delete;
    LabFixture &operator=(const LabFixture &) = delete;

    FakeLabServer &server() { return *m_server; }
    TestEnvironment &env() { return *m_env; }
    bool isRunning() const { return m_server->isRunning(); }

    // A signed-in session for a laboratory's desk user (the server's form of a user).
    bool signIn(const QString &token = QStringLiteral("tok-9"),
                const QJsonObject &user = QJsonObject{{"id", 1}, {"name", "Desk"}, {"pathology_id", 12}});

private:
    std::unique_ptr<FakeLabServer> m_server;
    std::unique_ptr<TestEnvironment> m_env;
};
