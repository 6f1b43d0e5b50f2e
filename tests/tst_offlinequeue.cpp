#include "config/ApiConfig.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include <QCoroTask>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

// The queue's own store: what an earlier version left, damage, and a stop at any moment.
class TestOfflineQueue : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    QString dataDir() const { return env->path() + "/data"; }

    static QByteArray item(const QString &name, const QString &queueId)
    {
        return QJsonDocument(QJsonObject{{"endpoint", "http://127.0.0.1:9/api/pathology/bookings"},
                                         {"method", "POST"},
                                         {"payload", QJsonObject{{"patient_name", name}}},
                                         {"pathology_id", 4},
                                         {"queue_id", queueId}})
            .toJson(QJsonDocument::Compact);
    }

    static QStringList names(const QList<QJsonObject> &items)
    {
        QStringList out;
        for (const auto &o : items)
            out << o["payload"].toObject()["patient_name"].toString();
        return out;
    }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    QStringList leftBeside(const QString &pattern) const
    {
        return QDir(dataDir()).entryList({pattern}, QDir::Files);
    }

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->useManualClock();
    }
    void cleanup()
    {
        OfflineSyncService::resetInstance();
        env.reset();
    }

    // What an earlier version queued in its own file is moved in on start; a file that was
    // not read whole is kept beside under another name, and every item still readable is kept.
    void earlierQueueFileIsMovedIn_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<bool>("whole");
        const QByteArray a = item("A", "100"), b = item("B", "101"), c = item("C", "102");
        QTest::newRow("sound") << "[" + a + "," + b + "]" << QStringList{"A", "B"} << true;
        QTest::newRow("empty") << QByteArray() << QStringList{} << true;
        QTest::newRow("cut short") << "[" + a + "," + b + "," + c.left(30) << QStringList{"A", "B"} << false;
        QTest::newRow("garbage") << QByteArray("\x01\x02 not json {") << QStringList{} << false;
        QTest::newRow("one element not an object") << "[" + a + ", 5, \"x\", " + c + "]" << QStringList{"A", "C"} << false;
        QTest::newRow("an object alone") << a << QStringList{"A"} << false;
        QTest::newRow("braces inside texts") << "[" + item("{[\\\"}", "7") + "," + b.left(20) << QStringList{"{[\\\"}"} << false;
    }
    void earlierQueueFileIsMovedIn()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, kept);
        QFETCH(bool, whole);
        writeFile(dataDir() + "/sync_queue.json", text);

        QCOMPARE(names(StorageService::getSyncQueue()), kept);
        const QStringList notices = OfflineQueueStore::takeNotices();
        QCOMPARE(notices.isEmpty(), whole);
        QVERIFY(!QFile::exists(dataDir() + "/sync_queue.json"));
        const QStringList aside = leftBeside("sync_queue.json.unreadable-*");
        QCOMPARE(aside.size(), whole ? 0 : 1);
        if (!whole) {
            QVERIFY(notices.first().contains(aside.first()));
            QFile kept(dataDir() + "/" + aside.first());
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), text);
        }

        // A new booking neither overwrites what was kept nor loses what was moved.
        QVERIFY(!StorageService::addToSyncQueue(QJsonDocument::fromJson(item("N", "1")).object()).isEmpty());
        OfflineQueueStore::close();
        QCOMPARE(names(StorageService::getSyncQueue()), kept + QStringList{"N"});
        QCOMPARE(OfflineQueueStore::takeNotices(), QStringList());
    }

    // Before its own file, the queue lived in the settings file under "quillon_sync_queue".
    void earlierQueueInTheSettingsFileIsMovedIn()
    {
        QVERIFY(StorageService::setValue(StorageService::kSyncQueue, "[" + item("A", "5") + "]"));
        QCOMPARE(names(StorageService::getSyncQueue()), QStringList{"A"});
        QCOMPARE(StorageService::getSyncQueue().first()["queue_id"].toString(), QStringLiteral("5"));
        QVERIFY(!StorageService::value(StorageService::kSyncQueue));

        StorageService::setDirectoriesForTesting(dataDir(), env->path() + "/cache");
        QVERIFY(StorageService::setValue(StorageService::kSyncQueue, "[" + item("B", "6") + ", 5"));
        QCOMPARE(names(StorageService::getSyncQueue()), (QStringList{"A", "B"}));
        QCOMPARE(leftBeside("sync_queue.unreadable-*.json").size(), 1);
        QCOMPARE(OfflineQueueStore::takeNotices().size(), 1);
    }

    // A start that stopped after the move but before the old file went moves nothing twice;
    // two old items that shared an id both stay.
    void movingInTwiceKeepsEachBookingOnce()
    {
        const QByteArray text = "[" + item("A", "100") + "," + item("B", "100") + "]";
        writeFile(dataDir() + "/sync_queue.json", text);
        QCOMPARE(names(StorageService::getSyncQueue()), (QStringList{"A", "B"}));
        OfflineQueueStore::close();
        writeFile(dataDir() + "/sync_queue.json", "[" + item("A", "100") + "]");
        QCOMPARE(names(StorageService::getSyncQueue()), (QStringList{"A", "B"}));
        const auto queue = StorageService::getSyncQueue();
        QVERIFY(queue[0]["queue_id"] != queue[1]["queue_id"]);
    }

    void damagedDatabaseIsKeptAsideAndANewOneServes()
    {
        const QByteArray junk(8192, 'x');
        writeFile(OfflineQueueStore::databasePath(), junk);
        QVERIFY(!StorageService::addToSyncQueue(QJsonDocument::fromJson(item("N", "1")).object()).isEmpty());
        QCOMPARE(names(StorageService::getSyncQueue()), QStringList{"N"});
        const QStringList aside = leftBeside("sync_queue.sqlite.damaged-*");
        QCOMPARE(aside.size(), 1);
        QFile kept(dataDir() + "/" + aside.first());
        QVERIFY(kept.open(QIODevice::ReadOnly));
        QCOMPARE(kept.readAll(), junk);
        const QStringList notices = OfflineQueueStore::takeNotices();
        QCOMPARE(notices.size(), 1);
        QVERIFY(notices.first().contains(aside.first()));
    }

    // A row whose text is not an object is set aside at once, kept as it was stored.
    void unreadableRowIsSetAside()
    {
        QVERIFY(!StorageService::addToSyncQueue(QJsonDocument::fromJson(item("A", "1")).object()).isEmpty());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "poke");
            db.setDatabaseName(OfflineQueueStore::databasePath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("INSERT INTO queue (queue_id, item) VALUES ('2', '{\"cut')"));
        }
        QSqlDatabase::removeDatabase("poke");
        OfflineQueueStore::close();
        QCOMPARE(names(StorageService::getSyncQueue()), QStringList{"A"});
        const auto aside = OfflineQueueStore::setAside();
        QCOMPARE(aside.size(), 1);
        QCOMPARE(aside.first().text, QStringLiteral("{\"cut"));
    }

    // A copy of the database taken at any moment of a pass (a power cut there) reopens to
    // every booking not yet confirmed by the server, each whole.
    void queueSurvivesAStopAtAnyPointOfAPass()
    {
        FakeLabServer server;
        ApiConfig::setBaseUrlForTesting(server.apiBase());
        OfflineSyncService::setProbeHostNameForTesting(QString());
        OfflineSyncService::startDelayMs = 60'000;
        QVERIFY(env->signIn("tok", {{"id", 1}, {"pathology_id", 4}}));
        const QStringList all{"A", "B", "C", "D"};
        for (const QString &name : all)
            StorageService::addToSyncQueue({{"endpoint", server.apiBase() + "/pathology/bookings"},
                                            {"method", "POST"},
                                            {"payload", QJsonObject{{"patient_name", name}}},
                                            {"pathology_id", 4}});

        const QString snapshots = env->path() + "/snapshots";
        std::atomic<int> taken = 0;
        server.onJson("GET", "/api/public/stats", 200, QJsonObject{});
        server.onHandler("POST", "/api/pathology/bookings", [&](const RecordedRequest &) {
            // Taken while the client waits for this answer, its database open.
            const QString dir = snapshots + "/" + QString::number(taken++);
            QDir().mkpath(dir);
            for (const char *suffix : {"", "-wal"})
                QFile::copy(OfflineQueueStore::databasePath() + suffix, dir + "/sync_queue.sqlite" + suffix);
            return FakeResponse::json(201, QJsonObject{{"success", true}});
        });
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        QCOMPARE(taken.load(), 4);
        QCOMPARE(StorageService::getSyncQueue().size(), 0);
        OfflineSyncService::resetInstance();

        for (int i = 0; i < 4; ++i) {
            StorageService::setDirectoriesForTesting(snapshots + "/" + QString::number(i), env->path() + "/cache");
            QCOMPARE(names(StorageService::getSyncQueue()), all.mid(i));
            QCOMPARE(OfflineQueueStore::setAside().size(), 0);
            QCOMPARE(OfflineQueueStore::takeNotices(), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestOfflineQueue)
#include "tst_offlinequeue.moc"
