#pragma once
#include "FakeLabServer.h"
#include "LabFixture.h"

#include <QObject>
#include <QTest>
#include <optional>

// A test whose every case starts on a laboratory of its own and ends with it gone. A test
// that needs more before each case (answers the server gives, shorter limits) says so in
// prepare(), and undoes it in finish(); a failed check in prepare() fails the case. A test
// whose laboratory runs otherwise (a manual clock, a watcher that probes) says so in options().
class LabCase : public QObject {
    Q_OBJECT
protected:
    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }
    virtual LabFixture::Options options() const { return {}; }
    virtual void prepare() {}
    virtual void finish() {}

private Q_SLOTS:
    void init()
    {
        lab.emplace(options());
        QVERIFY(lab->isRunning());
        prepare();
    }
    void cleanup()
    {
        finish();
        lab.reset();
    }
};

// The same, signed in afresh before each case; signedIn() is what a test adds after that.
class SignedInCase : public LabCase {
protected:
    virtual bool signIn() { return lab->signIn(); }
    virtual void signedIn() {}

private:
    void prepare() final
    {
        QVERIFY(signIn());
        signedIn();
    }
};
