#pragma once
#include "FakeLabServer.h"
#include "LabFixture.h"

#include <QObject>
#include <QTest>
#include <optional>

// A test whose every case starts on a laboratory of its own, signed in afresh, and ends
// with it gone.
class SignedInCase : public QObject {
    Q_OBJECT
protected:
    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }

private Q_SLOTS:
    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        QVERIFY(lab->signIn());
    }
    void cleanup() { lab.reset(); }
};
