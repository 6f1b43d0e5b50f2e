/*
 * Checks how the bridge gets started: probe /status, look for server.js in a fixed list of places,
 * launch it, then probe again until it answers or the tries run out. No real process runs, because
 * init puts a recording launcher in place of the process-wide one. The service's static settings
 * point at a fake server and a temporary folder, so each case sets up its scripts and status
 * replies before calling startBridgeSilently.
 */
#include "services/ProcessLauncher.h"
#include "services/WhatsAppBridgeService.h"

#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include <QCoroTask>
#include <QDir>
#include <QTest>

namespace {
struct Launch {
    QString program;
    QStringList arguments;
    QString workingDirectory;
};

// Logs a launch instead of running it. The log belongs to the caller and must outlive the
// launcher. onStart runs at the moment a real process would come up, so a case can change the
// bridge's replies there.
class RecordingLauncher final : public ProcessLauncher {
public:
    explicit RecordingLauncher(QList<Launch> *log, std::function<void()> onStart = {}, bool succeed = true)
        : m_log(log), m_onStart(std::move(onStart)), m_succeed(succeed) {}
    bool startDetached(const QString &program, const QStringList &arguments, const QString &dir) override
    {
        m_log->append({program, arguments, dir});
        if (m_onStart)
            m_onStart();
        return m_succeed;
    }

private:
    QList<Launch> *m_log;
    std::function<void()> m_onStart;
    bool m_succeed;
};

void writeScript(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // QVERIFY returns from this helper alone; after a failed open the calling case still runs on.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("// bridge");
}
} // namespace

class TestBridgeStarter : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeLabServer> bridge;
    std::unique_ptr<TestEnvironment> env;
    QTemporaryDir dir;
    QList<Launch> launches;

private Q_SLOTS:
    void init()
    {
        bridge = std::make_unique<FakeLabServer>();
        env = std::make_unique<TestEnvironment>();
        WhatsAppBridgeService::bridgeBase = bridge->rootUrl();
        WhatsAppBridgeService::retryDelayMs = 20;
        WhatsAppBridgeService::executableDirForTesting = dir.filePath("install/bin");
        WhatsAppBridgeService::buildTimeScriptForTesting = dir.filePath("source/WhatsAppBridge/server.js");
        launches.clear();
        ProcessLauncher::setInstance(std::make_unique<RecordingLauncher>(&launches));
        // The bridge counts as down unless a case registers another reply.
        bridge->onJson("GET", "/status", 503, QJsonObject{});
    }
    void cleanup()
    {
        ProcessLauncher::setInstance(nullptr);
        env.reset();
        bridge.reset();
        // The temporary folder lives as long as the test object, so it is emptied and made again
        // here; otherwise a script from one case would be found by the next.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
    }

    void alreadyRunningStartsNothing()
    {
        bridge->onJson("GET", "/status", 200, QJsonObject{});
        QVERIFY(QCoro::waitFor(WhatsAppBridgeService::startBridgeSilently()));
        QVERIFY(launches.isEmpty());
    }

    void onlyInstalledOrBuildTimeScriptsAreRun()
    {
        // A script in the working folder or far above the executable is never run.
        const QString planted = QDir::currentPath() + "/WhatsAppBridge/server.js";
        QVERIFY(!WhatsAppBridgeService::candidateScripts().contains(QDir::cleanPath(planted)));
        QCOMPARE(WhatsAppBridgeService::candidateScripts(),
                 QStringList({dir.filePath("install/bin/WhatsAppBridge/server.js"), dir.filePath("install/WhatsAppBridge/server.js"),
                              dir.filePath("source/WhatsAppBridge/server.js")}));
        QVERIFY(!WhatsAppBridgeService::_findServerJs());
        QCOMPARE(QCoro::waitFor(WhatsAppBridgeService::startBridgeSilently()), false);
        QVERIFY(launches.isEmpty());
        QCOMPARE(WhatsAppBridgeService::isStarting(), false);
    }

    void startsNodeWithAnArgumentListAndWaitsForIt()
    {
        // Two candidates exist, and the working directory checked below shows that the installed
        // one wins.
        writeScript(dir.filePath("install/WhatsAppBridge/server.js"));
        writeScript(dir.filePath("source/WhatsAppBridge/server.js"));
        ProcessLauncher::setInstance(std::make_unique<RecordingLauncher>(&launches, [this] {
            // Swapped in at launch, so the start meets one more 503 before the 200 and has to try
            // again.
            bridge->onSequence("GET", "/status", {FakeResponse::json(503, QJsonObject{}), FakeResponse::json(200, QJsonObject{})});
        }));
        QVERIFY(QCoro::waitFor(WhatsAppBridgeService::startBridgeSilently()));
        QCOMPARE(launches.size(), 1);
        QCOMPARE(launches[0].program, QStringLiteral("node"));
        QCOMPARE(launches[0].arguments, QStringList{"server.js"});
        QCOMPARE(launches[0].workingDirectory, dir.filePath("install/WhatsAppBridge"));
        QCOMPARE(WhatsAppBridgeService::isStarting(), false);
    }

    void bridgeThatNeverAnswersGivesFalseAfterSixTries()
    {
        writeScript(dir.filePath("install/bin/WhatsAppBridge/server.js"));
        bridge->clearRequests();
        QCOMPARE(QCoro::waitFor(WhatsAppBridgeService::startBridgeSilently()), false);
        // Eight requests in all, six of them the tries in the case's name.
        QCOMPARE(bridge->requests("GET", "/status").size(), 1 + 6 + 1);
        QCOMPARE(WhatsAppBridgeService::isStarting(), false);
    }

    void secondStartWhileOneRunsAnswersFalseAtOnce()
    {
        writeScript(dir.filePath("install/bin/WhatsAppBridge/server.js"));
        auto first = WhatsAppBridgeService::startBridgeSilently();
        QTRY_VERIFY(WhatsAppBridgeService::isStarting());
        const int before = bridge->requestCount();
        QCOMPARE(QCoro::waitFor(WhatsAppBridgeService::startBridgeSilently()), false);
        QCOMPARE(bridge->requestCount() - before <= 1, true); // only the first's own probes
        // The first start still uses the bridge and launcher that cleanup destroys, so it must end
        // before the case returns.
        QCoro::waitFor(first);
        QCOMPARE(launches.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestBridgeStarter)
#include "tst_bridgestarter.moc"
