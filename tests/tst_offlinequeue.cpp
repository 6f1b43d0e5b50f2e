#include "config/ApiConfig.h"
#include "services/Clock.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include <QCoroTask>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <csignal>
#include <sys/resource.h>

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

    enum Fault { damagedPage, truncated, readOnly, fullDisk, walRemoved };

    // n bookings queued through the store, "P0" … "P<n-1>".
    void queueMany(int n)
    {
        for (int i = 0; i < n; ++i)
            QVERIFY(!OfflineQueueStore::add(QJsonDocument::fromJson(item(QStringLiteral("P%1").arg(i), "0")).object(),
                                            1'000 + i)
                         .isEmpty());
    }

    // The rows of a closed store as its file holds them, in their order: key, text, reason.
    static QList<QStringList> storedRows(const QString &path)
    {
        QList<QStringList> rows;
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "stored");
            db.setDatabaseName(path);
            if (db.open()) {
                QSqlQuery q(db);
                q.exec("SELECT queue_id, item, set_aside FROM queue ORDER BY seq");
                while (q.next())
                    rows << QStringList{q.value(0).toString(), q.value(1).toString(),
                                        q.value(2).isNull() ? "(waits)" : q.value(2).toString()};
            }
        }
        QSqlDatabase::removeDatabase("stored");
        return rows;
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
        OfflineQueueStore::setReadOnlyForTesting(false);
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

        QCOMPARE(names(OfflineQueueStore::waiting()), kept);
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
        QVERIFY(!OfflineQueueStore::add(QJsonDocument::fromJson(item("N", "1")).object(), Clock::instance().nowMs()).isEmpty());
        OfflineQueueStore::close();
        QCOMPARE(names(OfflineQueueStore::waiting()), kept + QStringList{"N"});
        QCOMPARE(OfflineQueueStore::takeNotices(), QStringList());
    }

    // Before its own file, the queue lived in the settings file under "quillon_sync_queue".
    void earlierQueueInTheSettingsFileIsMovedIn()
    {
        QVERIFY(StorageService::setValue(StorageService::kSyncQueue, "[" + item("A", "5") + "]"));
        QCOMPARE(names(OfflineQueueStore::waiting()), QStringList{"A"});
        QCOMPARE(OfflineQueueStore::waiting().first()["queue_id"].toString(), QStringLiteral("5"));
        QVERIFY(!StorageService::value(StorageService::kSyncQueue));

        StorageService::setDirectoriesForTesting(dataDir(), env->path() + "/cache");
        QVERIFY(StorageService::setValue(StorageService::kSyncQueue, "[" + item("B", "6") + ", 5"));
        QCOMPARE(names(OfflineQueueStore::waiting()), (QStringList{"A", "B"}));
        QCOMPARE(leftBeside("sync_queue.unreadable-*.json").size(), 1);
        QCOMPARE(OfflineQueueStore::takeNotices().size(), 1);
    }

    // A start that stopped after the move but before the old file went moves nothing twice;
    // two old items that shared an id both stay.
    void movingInTwiceKeepsEachBookingOnce()
    {
        const QByteArray text = "[" + item("A", "100") + "," + item("B", "100") + "]";
        writeFile(dataDir() + "/sync_queue.json", text);
        QCOMPARE(names(OfflineQueueStore::waiting()), (QStringList{"A", "B"}));
        OfflineQueueStore::close();
        writeFile(dataDir() + "/sync_queue.json", "[" + item("A", "100") + "]");
        QCOMPARE(names(OfflineQueueStore::waiting()), (QStringList{"A", "B"}));
        const auto queue = OfflineQueueStore::waiting();
        QVERIFY(queue[0]["queue_id"] != queue[1]["queue_id"]);
    }

    // What is queued, kept aside and said after each fault of the store. The full disk is a
    // file size limit (RLIMIT_FSIZE) at the files' present size while one more booking is
    // queued; the read-only store opens its database read-only, as SQLite does for a file
    // it may not write (the tests run as root, whom file modes do not stop).
    void storeFaults_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("allKept");     // every one of the 300 still waits
        QTest::addColumn<bool>("keptAside");   // the damaged file renamed beside
        QTest::addColumn<QString>("said");     // the start of the notice, empty for none
        QTest::addColumn<bool>("canQueue");    // a new booking can be queued while it lasts
        QTest::newRow("damaged page") << int(damagedPage) << false << true << "The offline queue was damaged." << true;
        QTest::newRow("truncated file") << int(truncated) << false << true << "The offline queue was damaged." << true;
        QTest::newRow("read-only") << int(readOnly) << true << false << "Queued bookings cannot be read" << false;
        // Refused, or stored where a restart finds it: what the add answered holds.
        QTest::newRow("full disk") << int(fullDisk) << true << false << "" << true;
        QTest::newRow("WAL removed after a hard stop") << int(walRemoved) << true << false << "" << true;
    }
    void storeFaults()
    {
        QFETCH(int, fault);
        QFETCH(bool, allKept);
        QFETCH(bool, keptAside);
        QFETCH(QString, said);
        QFETCH(bool, canQueue);
        const int n = 300;
        queueMany(n);
        const QString db = OfflineQueueStore::databasePath();
        bool queuedDuring = false;

        switch (Fault(fault)) {
        case damagedPage: {
            OfflineQueueStore::close();
            QFile f(db);
            QVERIFY(f.open(QIODevice::ReadWrite));
            const QByteArray bytes = f.readAll();
            const int pageSize = 4096;
            const qsizetype at = bytes.indexOf("\"P150\"");
            QVERIFY(at > 0);
            f.seek(at / pageSize * pageSize);
            f.write(QByteArray(pageSize, '\xA5'));
            break;
        }
        case truncated: {
            OfflineQueueStore::close();
            QFile f(db);
            QVERIFY(f.resize(f.size() * 6 / 10));
            break;
        }
        case readOnly:
            OfflineQueueStore::setReadOnlyForTesting(true);
            break;
        case fullDisk: {
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit before{};
            getrlimit(RLIMIT_FSIZE, &before);
            const qint64 now = std::max(QFileInfo(db).size(), QFileInfo(db + "-wal").size());
            rlimit full = before;
            full.rlim_cur = rlim_t(now);
            setrlimit(RLIMIT_FSIZE, &full);
            // Large enough that the files must grow to hold it.
            queuedDuring = !OfflineQueueStore::add(QJsonDocument::fromJson(item(QString(40'000, 'L'), "0")).object(), 9'000).isEmpty();
            setrlimit(RLIMIT_FSIZE, &before);
            OfflineQueueStore::close();
            break;
        }
        case walRemoved: {
            // A hard stop: the files as they are while the store is open, then the WAL lost.
            const QString stop = env->path() + "/stopped";
            QDir().mkpath(stop);
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::copy(db + suffix, stop + "/sync_queue.sqlite" + suffix);
            QVERIFY(QFile::remove(stop + "/sync_queue.sqlite-wal"));
            StorageService::setDirectoriesForTesting(stop, env->path() + "/cache");
            break;
        }
        }

        const QStringList waiting = names(OfflineQueueStore::waiting());
        const int count = OfflineQueueStore::waitingCount();
        const QStringList notices = OfflineQueueStore::takeNotices();
        if (Fault(fault) != fullDisk)
            queuedDuring = !OfflineQueueStore::add(QJsonDocument::fromJson(item("new", "0")).object(), 9'000).isEmpty();
        if (Fault(fault) != fullDisk)
            QCOMPARE(queuedDuring, canQueue);
        QCOMPARE(leftBeside("sync_queue.sqlite.damaged-*").size(), keptAside ? 1 : 0);
        QCOMPARE(notices.size(), said.isEmpty() ? 0 : 1);
        if (!said.isEmpty())
            QVERIFY2(notices.first().startsWith(said), qPrintable(notices.first()));

        if (Fault(fault) == readOnly) {
            // Never shown as nothing waiting: how many are known to wait is said.
            QVERIFY(!OfflineQueueStore::isReadable());
            QCOMPARE(count, n);
            QVERIFY2(notices.first().contains("300 queued booking(s)"), qPrintable(notices.first()));
            OfflineQueueStore::setReadOnlyForTesting(false);
            QCOMPARE(OfflineQueueStore::waitingCount(), n);
            return;
        }
        QVERIFY(OfflineQueueStore::isReadable());
        if (allKept) {
            const int added = Fault(fault) == fullDisk && queuedDuring ? 1 : 0;
            QCOMPARE(count, n + added);
            QCOMPARE(waiting.size(), n + added);
            OfflineQueueStore::close();
            QCOMPARE(OfflineQueueStore::waitingCount(), n + added + (Fault(fault) == fullDisk ? 0 : 1));
            return;
        }
        // Every row that can still be read waits, in its order, and the notice says how many
        // waited, how many of them were recovered and how many must be booked again.
        QVERIFY2(waiting.size() > 0 && waiting.size() < n, qPrintable(QString::number(waiting.size())));
        const QString counted = QStringLiteral("The offline queue was damaged. %1 booking(s) were waiting to be sent: %2 were "
                                               "recovered and will be sent, %3 could not be recovered and must be booked again.")
                                    .arg(n)
                                    .arg(waiting.size())
                                    .arg(n - waiting.size());
        QVERIFY2(notices.first().startsWith(counted), qPrintable(notices.first()));
        int last = -1;
        for (const QString &name : waiting) {
            const int i = name.mid(1).toInt();
            QVERIFY(i > last);
            last = i;
        }
        if (Fault(fault) == damagedPage) {
            // Only the rows on the damaged page are lost, not everything after it.
            QVERIFY(!waiting.contains("P150"));
            QVERIFY(waiting.contains("P299"));
            QVERIFY2(waiting.size() >= n - 30, qPrintable(QString::number(waiting.size())));
        }
        // The new queue holds them across a restart, with the booking queued after.
        OfflineQueueStore::close();
        QCOMPARE(names(OfflineQueueStore::waiting()), waiting + QStringList{"new"});
        QCOMPARE(OfflineQueueStore::takeNotices(), QStringList());
    }

    // The count of waiting bookings is kept beside the database, out of reach of damage to
    // it: the notice of a damaged or lost queue says how many waited and how many are lost.
    // Without a readable count it says that how many were lost is not known.
    void damageNoticeCountsWhatWasWaiting_data()
    {
        QTest::addColumn<int>("sent");       // taken out as sent before the damage
        QTest::addColumn<int>("refused");    // set aside before the damage
        QTest::addColumn<QString>("record"); // the count record: "kept", "missing" or "garbage"
        QTest::addColumn<bool>("lost");      // the database file gone, not cut short
        QTest::newRow("cut short") << 0 << 0 << "kept" << false;
        QTest::newRow("cut short after sends and refusals") << 20 << 7 << "kept" << false;
        QTest::newRow("cut short, no count record") << 0 << 0 << "missing" << false;
        QTest::newRow("cut short, count record unreadable") << 0 << 0 << "garbage" << false;
        QTest::newRow("database file lost") << 20 << 7 << "kept" << true;
    }
    void damageNoticeCountsWhatWasWaiting()
    {
        QFETCH(int, sent);
        QFETCH(int, refused);
        QFETCH(QString, record);
        QFETCH(bool, lost);
        const int n = 300;
        QStringList ids;
        for (int i = 0; i < n; ++i)
            ids << OfflineQueueStore::add(QJsonDocument::fromJson(item(QStringLiteral("P%1").arg(i), "0")).object(), 1'000 + i);
        for (int i = 0; i < sent; ++i)
            QVERIFY(OfflineQueueStore::remove(ids[i]));
        for (int i = sent; i < sent + refused; ++i)
            QVERIFY(OfflineQueueStore::putAside(ids[i], "Booking refused by the server: invalid"));
        const int wereWaiting = n - sent - refused;
        OfflineQueueStore::close();

        const QString countRecord = dataDir() + "/sync_queue.count";
        QVERIFY(QFile::exists(countRecord));
        static const char garbage[] = "\x00{\"waiting\": ";
        if (record == "missing")
            QVERIFY(QFile::remove(countRecord));
        else if (record == "garbage")
            writeFile(countRecord, QByteArray(garbage, sizeof garbage - 1));
        const QString db = OfflineQueueStore::databasePath();
        if (lost) {
            for (const char *suffix : {"", "-wal", "-shm"})
                QFile::remove(db + suffix);
        } else {
            QFile f(db);
            QVERIFY(f.resize(f.size() * 6 / 10));
        }

        const int recovered = OfflineQueueStore::waitingCount();
        const QStringList notices = OfflineQueueStore::takeNotices();
        QCOMPARE(notices.size(), 1);
        const QString kept = lost ? QString() : dataDir() + "/" + leftBeside("sync_queue.sqlite.damaged-*").value(0);
        if (lost) {
            QCOMPARE(recovered, 0);
            QCOMPARE(notices.first(), QStringLiteral("The offline queue's file %1 was not found. %2 booking(s) were waiting "
                                                     "to be sent and could not be recovered: they must be booked again.")
                                          .arg(db)
                                          .arg(wereWaiting));
        } else if (record == "kept") {
            QVERIFY2(recovered > 0 && recovered < wereWaiting, qPrintable(QString::number(recovered)));
            QCOMPARE(notices.first(), QStringLiteral("The offline queue was damaged. %1 booking(s) were waiting to be sent: "
                                                     "%2 were recovered and will be sent, %3 could not be recovered and must "
                                                     "be booked again. The damaged file was kept as %4.")
                                          .arg(wereWaiting)
                                          .arg(recovered)
                                          .arg(wereWaiting - recovered)
                                          .arg(kept));
        } else {
            QCOMPARE(notices.first(), QStringLiteral("The offline queue was damaged. %1 booking(s) were recovered and will be "
                                                     "sent; how many were waiting is not known, so some may not have been "
                                                     "recovered: check the bookings made while offline and book again any "
                                                     "that are missing. The damaged file was kept as %2.")
                                          .arg(recovered)
                                          .arg(kept));
        }

        // The count follows the new queue: told once, and a later damage counts from what
        // waits now.
        QVERIFY(!OfflineQueueStore::add(QJsonDocument::fromJson(item("new", "0")).object(), 9'000).isEmpty());
        OfflineQueueStore::close();
        QCOMPARE(OfflineQueueStore::waitingCount(), recovered + 1);
        QCOMPARE(OfflineQueueStore::takeNotices(), QStringList());
        OfflineQueueStore::close();
        QFile f(db);
        QVERIFY(f.resize(f.size() / 2));
        const int again = OfflineQueueStore::waitingCount();
        const QStringList second = OfflineQueueStore::takeNotices();
        QCOMPARE(second.size(), 1);
        QVERIFY2(second.first().contains(QStringLiteral(" %1 booking(s) were waiting to be sent").arg(recovered + 1))
                     || second.first().contains(QStringLiteral("All %1 booking(s) waiting").arg(recovered + 1)),
                 qPrintable(second.first() + " / " + QString::number(again)));
        // Each damaged copy is kept, also two within the same second.
        QCOMPARE(leftBeside("sync_queue.sqlite.damaged-*").size(), lost ? 1 : 2);
    }

    // What the store says of each key while it runs (waiting, set aside, gone, how many
    // wait) is what the file says once it is opened again, after any mix of changes: one
    // row per key, in the order queued, and the count record beside follows.
    void everyChangeIsReadBackTheSame_data()
    {
        QTest::addColumn<QStringList>("steps"); // "add X", "aside X", "discard X", "send X Y …", "restart"
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QStringList>("aside");
        QTest::newRow("queued again with its key") << QStringList{"add A", "add B", "add A"} << QStringList{"A", "B"}
                                                   << QStringList{};
        QTest::newRow("set aside, then let go")
            << QStringList{"add A", "add B", "add C", "aside B", "discard B"} << QStringList{"A", "C"} << QStringList{};
        QTest::newRow("only a set-aside row is let go")
            << QStringList{"add A", "add B", "aside B", "discard A"} << QStringList{"A"} << QStringList{"B"};
        QTest::newRow("a set-aside key queued again stays aside")
            << QStringList{"add A", "add B", "aside A", "add A"} << QStringList{"B"} << QStringList{"A"};
        QTest::newRow("sent together, one queued again after")
            << QStringList{"add A", "add B", "add C", "add D", "send A C", "add A"} << QStringList{"B", "D", "A"}
            << QStringList{};
        QTest::newRow("sent while set aside") << QStringList{"add A", "add B", "aside A", "send A B", "add C"}
                                              << QStringList{"C"} << QStringList{};
        // The newest row's number is free again: what comes after still comes last.
        QTest::newRow("newest sent, then more queued")
            << QStringList{"add A", "add B", "add C", "send C", "add D", "send D", "add E", "add F"}
            << QStringList{"A", "B", "E", "F"} << QStringList{};
        // A key is stored once also when queued again in a later run.
        QTest::newRow("queued again after a restart")
            << QStringList{"add A", "add B", "restart", "add A", "send B", "restart", "add B", "add A"}
            << QStringList{"A", "B"} << QStringList{};
        QTest::newRow("all sent, then more queued")
            << QStringList{"add A", "add B", "send A B", "add C", "add D"} << QStringList{"C", "D"} << QStringList{};
    }
    void everyChangeIsReadBackTheSame()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, aside);
        const auto key = [](const QString &name) { return QStringLiteral("key-") + name; };
        qint64 now = 1'000;
        for (const QString &step : std::as_const(steps)) {
            const QStringList words = step.split(' ');
            if (words.first() == "restart") {
                OfflineQueueStore::close();
                continue;
            }
            const QString &name = words.at(1);
            if (words.first() == "add")
                QCOMPARE(OfflineQueueStore::add(QJsonDocument::fromJson(item(name, "0")).object(), now++, key(name)), key(name));
            else if (words.first() == "aside")
                QVERIFY(OfflineQueueStore::putAside(key(name), "Refused: " + name));
            else if (words.first() == "discard")
                OfflineQueueStore::discard(key(name));
            else {
                QStringList keys;
                for (const QString &sent : words.mid(1))
                    keys << key(sent);
                QVERIFY(OfflineQueueStore::remove(keys));
            }
        }

        QStringList everyone;
        for (const QString &step : std::as_const(steps))
            if (step != "restart")
                everyone << step.split(' ').mid(1);
        everyone.removeDuplicates();
        for (const bool reopened : {false, true}) {
            if (reopened)
                OfflineQueueStore::close();
            const QString when = reopened ? "reopened" : "running";
            const QList<QJsonObject> queue = OfflineQueueStore::waiting();
            QCOMPARE(names(queue), waiting);
            for (int i = 0; i < queue.size(); ++i)
                QCOMPARE(queue[i]["queue_id"].toString(), key(waiting[i]));
            QCOMPARE(OfflineQueueStore::waitingCount(), waiting.size());
            QStringList setAside;
            for (const OfflineQueueStore::SetAside &row : OfflineQueueStore::setAside()) {
                setAside << row.queueId.mid(4);
                QCOMPARE(row.reason, "Refused: " + row.queueId.mid(4));
            }
            QCOMPARE(setAside, aside);
            for (const QString &name : std::as_const(everyone))
                QVERIFY2(OfflineQueueStore::isWaiting(key(name)) == waiting.contains(name), qPrintable(when + " " + name));
            QFile record(dataDir() + "/sync_queue.count");
            QVERIFY(record.open(QIODevice::ReadOnly));
            QCOMPARE(QJsonDocument::fromJson(record.readAll()).object().value("waiting").toInt(-1), waiting.size());
        }
    }

    void damagedDatabaseIsKeptAsideAndANewOneServes()
    {
        const QByteArray junk(8192, 'x');
        writeFile(OfflineQueueStore::databasePath(), junk);
        QVERIFY(!OfflineQueueStore::add(QJsonDocument::fromJson(item("N", "1")).object(), Clock::instance().nowMs()).isEmpty());
        QCOMPARE(names(OfflineQueueStore::waiting()), QStringList{"N"});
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
        QVERIFY(!OfflineQueueStore::add(QJsonDocument::fromJson(item("A", "1")).object(), Clock::instance().nowMs()).isEmpty());
        // The store holds its file while open: the row is written between two runs.
        OfflineQueueStore::close();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "poke");
            db.setDatabaseName(OfflineQueueStore::databasePath());
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("INSERT INTO queue (queue_id, item) VALUES ('2', '{\"cut')"));
        }
        QSqlDatabase::removeDatabase("poke");
        QCOMPARE(names(OfflineQueueStore::waiting()), QStringList{"A"});
        const auto aside = OfflineQueueStore::setAside();
        QCOMPARE(aside.size(), 1);
        QCOMPARE(aside.first().text, QStringLiteral("{\"cut"));
    }

    // A store written by an earlier build numbered its rows with AUTOINCREMENT. It opens to
    // the same rows in the same order, each text as it was stored, also when that build
    // stopped hard with rows only in its WAL; a booking queued after goes last, also once
    // the newest row was sent.
    void earlierStoreKeepsItsRowsAndOrder_data()
    {
        QTest::addColumn<bool>("hardStop");
        QTest::newRow("closed") << false;
        QTest::newRow("stopped hard, rows in its WAL") << true;
    }
    void earlierStoreKeepsItsRowsAndOrder()
    {
        QFETCH(bool, hardStop);
        // Numbered with gaps (rows sent), the counter past the last row (the newest sent),
        // keys that do not sort in the order queued, and one row set aside.
        struct Old {
            int seq;
            QString queueId;
            QString name;
            QVariant reason;
        };
        const QList<Old> old{{3, "900", "C", {}}, {7, "120", "A", {}}, {8, "key-x", "X", "Refused: X"}, {12, "500", "B", {}}};
        QList<QStringList> before;
        const QString made = env->path() + "/earlier";
        QDir().mkpath(made);
        QDir().mkpath(dataDir());
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "earlier");
            db.setDatabaseName(made + "/sync_queue.sqlite");
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY(q.exec("PRAGMA journal_mode=WAL"));
            q.finish();
            QVERIFY(q.exec("PRAGMA wal_autocheckpoint=0"));
            QVERIFY(q.exec("CREATE TABLE IF NOT EXISTS queue (seq INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "queue_id TEXT NOT NULL UNIQUE, item TEXT NOT NULL, set_aside TEXT)"));
            for (const Old &row : old) {
                q.prepare("INSERT INTO queue (seq, queue_id, item, set_aside) VALUES (?, ?, ?, ?)");
                q.addBindValue(row.seq);
                q.addBindValue(row.queueId);
                q.addBindValue(QString::fromUtf8(item(row.name, row.queueId)));
                q.addBindValue(row.reason.isValid() ? row.reason : QVariant(QMetaType::fromType<QString>()));
                QVERIFY(q.exec());
                before << QStringList{row.queueId, QString::fromUtf8(item(row.name, row.queueId)),
                                      row.reason.isValid() ? row.reason.toString() : "(waits)"};
            }
            QVERIFY(q.exec("UPDATE sqlite_sequence SET seq = 15 WHERE name = 'queue'"));
            // A hard stop: the files as they are while that build still had them open.
            if (hardStop)
                for (const char *suffix : {"", "-wal", "-shm"})
                    QFile::copy(made + "/sync_queue.sqlite" + suffix, OfflineQueueStore::databasePath() + suffix);
            db.close();
        }
        QSqlDatabase::removeDatabase("earlier");
        if (!hardStop)
            QVERIFY(QFile::copy(made + "/sync_queue.sqlite", OfflineQueueStore::databasePath()));
        if (hardStop)
            QVERIFY(QFileInfo(OfflineQueueStore::databasePath() + "-wal").size() > 0);

        QCOMPARE(names(OfflineQueueStore::waiting()), (QStringList{"C", "A", "B"}));
        QCOMPARE(OfflineQueueStore::setAside().size(), 1);
        QCOMPARE(OfflineQueueStore::setAside().first().queueId, QStringLiteral("key-x"));
        QCOMPARE(OfflineQueueStore::takeNotices(), QStringList());
        OfflineQueueStore::close();
        QCOMPARE(storedRows(OfflineQueueStore::databasePath()), before);

        // Queued after, sent while newest, queued again: each new one goes last. One sent
        // from the middle leaves the file with the rest.
        const QString n = OfflineQueueStore::add(QJsonDocument::fromJson(item("N", "0")).object(), 20'000);
        QVERIFY(!n.isEmpty());
        QVERIFY(OfflineQueueStore::remove(n));
        const QString m = OfflineQueueStore::add(QJsonDocument::fromJson(item("M", "0")).object(), 21'000);
        QVERIFY(!m.isEmpty());
        QVERIFY(OfflineQueueStore::remove(QStringLiteral("120")));
        QCOMPARE(names(OfflineQueueStore::waiting()), (QStringList{"C", "B", "M"}));
        OfflineQueueStore::close();
        QCOMPARE(names(OfflineQueueStore::waiting()), (QStringList{"C", "B", "M"}));
        OfflineQueueStore::close();
        before.removeAt(1);

        // The new row holds the booking as given, with when it was queued and its key.
        QJsonObject expected = QJsonDocument::fromJson(item("M", m)).object();
        expected.insert("queued_at", QDateTime::fromMSecsSinceEpoch(21'000).toString("yyyy-MM-ddTHH:mm:ss.zzz"));
        before << QStringList{m, QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)), "(waits)"};
        QCOMPARE(storedRows(OfflineQueueStore::databasePath()), before);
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
            OfflineQueueStore::add({{"endpoint", server.apiBase() + "/pathology/bookings"},
                                    {"method", "POST"},
                                    {"payload", QJsonObject{{"patient_name", name}}},
                                    {"pathology_id", 4}}, Clock::instance().nowMs());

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
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
        OfflineSyncService::resetInstance();

        // The bookings a pass made leave the file together when it ends: a stop before then
        // keeps them all queued, to be sent again with their first keys.
        for (int i = 0; i < 4; ++i) {
            StorageService::setDirectoriesForTesting(snapshots + "/" + QString::number(i), env->path() + "/cache");
            QCOMPARE(names(OfflineQueueStore::waiting()), all);
            QCOMPARE(OfflineQueueStore::setAside().size(), 0);
            QCOMPARE(OfflineQueueStore::takeNotices(), QStringList());
        }
    }
};

QTEST_GUILESS_MAIN(TestOfflineQueue)
#include "tst_offlinequeue.moc"
