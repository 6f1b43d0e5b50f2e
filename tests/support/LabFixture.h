#pragma once
#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include <QJsonObject>
#include <QString>
#include <memory>

// What a call or screen test stands on: a fake laboratory server on 127.0.0.1, a store and
// credentials of the test's own pointed at it, and, on the way out, every application
// state object disposed and the connection watcher's settings as they were, so the next
// test starts from nothing.
//
//   std::optional<LabFixture> lab;
//   FakeLabServer &server() const { return lab->server(); }
//   void init() { lab.emplace(); QVERIFY(lab->isRunning()); QVERIFY(lab->signIn()); }
//   void cleanup() { lab.reset(); }
class LabFixture {
public:
    struct Options {
        // The connection watcher neither probes a host on the internet nor starts sending
        // queued work on its own, and the server answers its reachability check; tests that
        // drive it say false.
        bool quietSync = true;
        // The code reads the environment's manual clock (env().clock()) in place of the
        // system's.
        bool manualClock = false;
    };
    LabFixture();
    explicit LabFixture(Options options);
    ~LabFixture();
    LabFixture(const LabFixture &) = delete;
    LabFixture &operator=(const LabFixture &) = delete;

    // Shallow like a pointer: a const test helper may still read what the server recorded.
    FakeLabServer &server() const { return *m_server; }
    TestEnvironment &env() const { return *m_env; }
    bool isRunning() const { return m_server && m_server->isRunning(); }

    // Ends the server: its port refuses connections from then on. server() must not be
    // used after this.
    void stopServer() { m_server.reset(); }

    // A signed-in session for a laboratory's desk user (the server's form of a user).
    bool signIn(const QString &token = QStringLiteral("tok-9"),
                const QJsonObject &user = QJsonObject{{"id", 1}, {"name", "Desk"}, {"pathology_id", 12}});

private:
    std::unique_ptr<FakeLabServer> m_server;
    std::unique_ptr<TestEnvironment> m_env;
    // The connection watcher's settings before the fixture, put back at its end.
    QString m_probeHost;
    int m_syncStartDelayMs = 0;
    int m_syncPeriodMs = 0;
};
