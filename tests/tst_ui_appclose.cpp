#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "providers/AuthProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/DoctorsProvider.h"
#include "providers/PatientsProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "services/InstanceLock.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "SignedInCase.h"

#include <QProcess>
#include <QTest>

// The end of the application: closing the window ends every state object while the
// application still stands, and the whole run ends with exit code 0, also with requests in
// flight.
class TestUiAppClose : public LabCase {
    Q_OBJECT

    void prepare() override { serveSlowly(); }
    TestEnvironment &env() const { return lab->env(); }

    // The close-check program, a client of its own on the offscreen platform.
    static void startCloseCheck(QProcess &app, const QStringList &arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedChannels);
        app.start(QCoreApplication::applicationDirPath() + "/quillon-closecheck", arguments);
    }

    // Answers that never come while the window is open: the close finds them in flight.
    void serveSlowly()
    {
        const int never = 120'000;
        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", QJsonObject{}}}, never);
        server().onJson("GET", "/api/pathology/dashboard", 200, QJsonObject{{"success", true}, {"data", QJsonObject{}}}, never);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, QJsonObject{{"success", true}, {"data", QJsonObject{}}}, never);
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"success", true}, {"data", QJsonArray{}}}, never);
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{}, never);
        server().onJson("GET", "/bridge/status", 200, QJsonObject{}, never);
    }

    void storeSession()
    {
        StorageService::saveSessionTimeoutHours(24);
        QVERIFY(lab->signIn("tok", {{"id", 5}, {"name", "Asha"}, {"role", "admin"}, {"pathology_id", 2}}));
    }

private Q_SLOTS:
    void closingTheWindowEndsEveryStateObject()
    {
        storeSession();
        auto root = std::make_unique<QuillonApp>();
        root->show();
        QTRY_VERIFY(qobject_cast<NavigationShell *>(root->navigationStack()->top()));
        StateRegistry &registry = StateRegistry::instance();
        // The frame's first loads and the branding are still on their way.
        QTRY_VERIFY(!server().requests("GET", "/api/pathology/dashboard").isEmpty());
        QTRY_VERIFY(!server().requests("GET", "/api/public/branding").isEmpty());
        QTRY_VERIFY(!server().requests("GET", "/api/pathology/bookings/wizard-data").isEmpty());
        QTRY_VERIFY(!server().requests("GET", "/api/pathology/patients").isEmpty());
        QCOMPARE(registry.madeInOrder(), QStringList({"OfflineSyncService", "AuthProvider", "SettingsProvider",
                                                      "DashboardProvider", "DoctorsProvider", "CatalogueProvider",
                                                      "PatientsProvider"}));

        const QList<QPointer<QObject>> made{&registry,          &registry.sync(),      &registry.auth(),
                                            &registry.settings(), &registry.dashboard(), &registry.catalogue(),
                                            &registry.doctors(),  &registry.patients()};
        QVERIFY(root->close());
        root.reset();
        for (const auto &object : made)
            QVERIFY2(object.isNull(), "a state object outlived the window");
    }

    void theApplicationEndsWithExitCodeZero_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("sign-in screen") << false;
        QTest::newRow("main frame") << true;
    }
    void theApplicationEndsWithExitCodeZero()
    {
        QFETCH(bool, signedIn);
        if (signedIn)
            storeSession();

        // The bridge answers on a server of its own, as on the desk's computer, so its look-up
        // does not queue behind the laboratory's held answers.
        FakeLabServer bridge;
        QVERIFY(bridge.isRunning());
        bridge.onJson("GET", "/bridge/status", 200, QJsonObject{}, 120'000);
        QProcess app;
        startCloseCheck(app, {server().rootUrl(), env().path(), QString::number(1500), bridge.rootUrl(), QStringLiteral("tok")});
        QVERIFY2(app.waitForStarted(), qPrintable(app.errorString()));
        QVERIFY(app.waitForFinished(60'000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);

        // It was closed with its requests unanswered.
        QVERIFY(!server().requests("GET", "/api/public/branding").isEmpty());
        QVERIFY(!bridge.requests("GET", "/bridge/status").isEmpty());
        QCOMPARE(server().requests("GET", "/api/pathology/dashboard").isEmpty(), !signedIn);
    }

    // The running client holds its data folder from the start and, once its window is up,
    // answers a second start, which brings the window forward rather than opening another.
    void aSecondStartReachesTheRunningClient()
    {
        QProcess app;
        startCloseCheck(app, {server().rootUrl(), env().path(), QString::number(30'000)});
        QVERIFY2(app.waitForStarted(), qPrintable(app.errorString()));
        const QString folder = env().path() + QStringLiteral("/data");
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(folder + QStringLiteral("/quillon.lock")), 20'000);
        InstanceLock second(folder);
        QVERIFY(!second.tryLock());
        QTRY_VERIFY_WITH_TIMEOUT(InstanceLock::askRunningClientToShow(folder), 20'000);
        app.terminate();
        QVERIFY(app.waitForFinished(20'000));
    }
};

QTEST_MAIN(TestUiAppClose)
#include "tst_ui_appclose.moc"
