#include "services/InstanceLock.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// One running client per data folder: a second client on the same folder would flush the
// same queue (3 queued bookings became 6).
class TestInstanceLock : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void secondClientOnTheSameFolderIsRefused()
    {
        QTemporaryDir dir;
        InstanceLock first(dir.path() + "/data");
        QVERIFY(first.tryLock());
        QVERIFY(QFile::exists(dir.path() + "/data/quillon.lock"));

        InstanceLock second(dir.path() + "/data");
        QVERIFY(!second.tryLock());
        // Another folder is another desk's data: no conflict.
        InstanceLock elsewhere(dir.path() + "/other");
        QVERIFY(elsewhere.tryLock());
    }

    // A second start reaches the running client, which brings its window forward.
    void secondStartAsksTheRunningClientToShow()
    {
        QTemporaryDir dir;
        QVERIFY(!InstanceLock::askRunningClientToShow(dir.path()));
        InstanceLock running(dir.path());
        QVERIFY(running.tryLock());
        int asked = 0;
        running.listenForSecondStarts([&asked] { ++asked; });
        InstanceLock second(dir.path());
        QVERIFY(!second.tryLock());
        QVERIFY(InstanceLock::askRunningClientToShow(dir.path()));
        QTRY_COMPARE(asked, 1);
    }

    void lockOfAClientThatEndedIsTakenOver()
    {
        QTemporaryDir dir;
        {
            InstanceLock first(dir.path());
            QVERIFY(first.tryLock());
        }
        InstanceLock next(dir.path());
        QVERIFY(next.tryLock());
    }

    // A client that stopped hard leaves its lock file behind; the next start takes it over.
    void lockLeftByAStoppedProcessIsTakenOver()
    {
        QTemporaryDir dir;
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForFinished());
        const qint64 pid = gone.processId() ? gone.processId() : 999'999;
        QFile stale(dir.path() + "/quillon.lock");
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write(QByteArray::number(pid > 0 ? pid : 999'999) + "\ntst_instancelock\n" + QSysInfo::machineHostName().toUtf8() + "\n");
        stale.close();
        InstanceLock next(dir.path());
        QVERIFY(next.tryLock());
    }
};

QTEST_GUILESS_MAIN(TestInstanceLock)
#include "tst_instancelock.moc"
