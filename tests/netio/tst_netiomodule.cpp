#include "services/ApiService.h"
#include "services/api/ApiRequest.h"
#include "services/ImageLoader.h"
#include "services/InstanceLock.h"
#include "services/NetworkIo.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

// The client as it ships: the network module is not linked but loaded from the program's own
// folder when first needed. Linked twice: beside the module (netio_beside.cpp compiled with
// QUILLON_NETIO_BESIDE 1), and in a folder without it, where every network call must fail as
// a network error, never crash.
extern const bool quillonNetioBeside;
class TestNetworkModule : public QObject {
    Q_OBJECT

    const bool beside = quillonNetioBeside;
    // Nothing listens there: a request through the module is refused by the system.
    const QUrl nowhere = QUrl(QStringLiteral("http://127.0.0.1:9/api/public/stats"));

private Q_SLOTS:
    // The module is looked for once; where it is missing, the log says so.
    void initTestCase()
    {
        if (!beside)
            QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(QStringLiteral("network module could not be loaded")));
        NetworkIo::get();
    }

    void requestGoesOutOnlyThroughTheModule()
    {
        const HttpReply reply = QCoro::waitFor(ApiRequest::send("GET", nowhere, {}, {}, 5000));
        QVERIFY(!reply.answered);
        QVERIFY(!reply.timedOut);
        QCOMPARE(reply.errorText.contains(QLatin1String("network module could not be loaded")), !beside);
        QVERIFY(!reply.errorText.isEmpty());
        // What a call makes of it: the network error of an unanswered request.
        QVERIFY(ApiService::networkErrorFor(reply).message().startsWith(QLatin1String("Network error: ")));
    }

    // A picture is answered after the asker has returned, with nothing when it cannot come.
    void pictureIsAnsweredLater()
    {
        ImageLoader loader;
        bool answered = false;
        QImage image(1, 1, QImage::Format_ARGB32);
        QVERIFY(loader.fetch(nowhere, this, [&](const QImage &arrived) {
            answered = true;
            image = arrived;
        }));
        QVERIFY(!answered);
        QTRY_VERIFY(answered);
        QVERIFY(image.isNull());
        QVERIFY(!loader.isLoading(nowhere));
    }

    // The lock file holds the folder with or without the module; a second start reaches the
    // first only through it.
    void secondStartReachesTheFirstThroughTheModule()
    {
        QTemporaryDir dir;
        InstanceLock running(dir.path());
        QVERIFY(running.tryLock());
        InstanceLock second(dir.path());
        QVERIFY(!second.tryLock());
        int asked = 0;
        running.listenForSecondStarts([&asked] { ++asked; });
        QCOMPARE(InstanceLock::askRunningClientToShow(dir.path()), beside);
        if (beside)
            QTRY_COMPARE(asked, 1);
        else
            QCOMPARE(asked, 0);
    }
};

QTEST_GUILESS_MAIN(TestNetworkModule)
#include "tst_netiomodule.moc"
