#pragma once
#include "services/Clock.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

// A clock that moves only when the test moves it.
class ManualClock final : public Clock {
public:
    explicit ManualClock(qint64 startMs = 1'750'000'000'000) : m_now(startMs) {}
    qint64 nowMs() const override { return m_now; }
    void setNow(qint64 ms) { m_now = ms; }
    void advance(qint64 ms) { m_now += ms; }

private:
    qint64 m_now;
};

// Gives each test a store of its own in a temporary folder, an in-memory credential
// store, default time limits and the given API base. Undoes it all on destruction.
class TestEnvironment {
public:
    explicit TestEnvironment(const QString &apiBase = QStringLiteral("http://127.0.0.1:9/api"));
    ~TestEnvironment();
    TestEnvironment(const TestEnvironment &) = delete;
    TestEnvironment &operator=(const TestEnvironment &) = delete;

    QString path() const { return m_dir.path(); }
    QString settingsText() const;   // the whole INI file as written
    ManualClock &clock() { return m_clock; }
    // Makes the manual clock the one the code reads.
    void useManualClock();
    // A signed-in session in the store: the token and the user (an object as the server
    // sends it). False when either could not be stored or the user does not read.
    bool signIn(const QString &token, const QJsonObject &user);

private:
    QTemporaryDir m_dir;
    ManualClock m_clock;
};
