/*
 * Checks what the sync badge says, and in which colours, for the sync service's status and the
 * bookings still queued. The first tests ask the static lookFor directly; the rest queue bookings
 * in OfflineQueueStore, set the fake server's answers, show a badge in a window and run a pass of
 * OfflineSyncService to its end. A pass probes the public stats address, and what the probe and
 * the queue give then reaches the badge's text, accessible name or tooltip. Answers and queue
 * entries must be in place before the pass that is to meet them.
 */
#include "services/Clock.h"
#include "services/OfflineSyncService.h"
#include "services/OfflineQueueStore.h"
#include "services/StorageService.h"
#include "widgets/MessageBar.h"
#include "widgets/SyncStatusBadge.h"
#include "config/AppTheme.h"

#include "SignedInCase.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

// Lets SyncStatus be a column of the test data.
Q_DECLARE_METATYPE(SyncStatus)

class TestUiSyncBadge : public LabCase {
    Q_OBJECT

    void queueItem(const QString &name, qint64 labId)
    {
        // The endpoint is built from the running server's own address, so that the server is no
        // reason to hold the booking back. labId names the laboratory it belongs to, which is
        // compared with the signed-in one when it is sent.
        OfflineQueueStore::add({{"endpoint", server().apiBase() + "/pathology/bookings"},
                                {"method", "POST"},
                                {"payload", QJsonObject{{"patient_name", name}}},
                                {"description", "Booking for " + name},
                                {"pathology_id", labId}}, Clock::instance().nowMs());
    }

private Q_SLOTS:

    // The number queued changes the words in every status, and the icon only when online. Syncing
    // names no icon, so its column is empty.
    void textByStatusAndCount_data()
    {
        QTest::addColumn<SyncStatus>("status");
        QTest::addColumn<int>("pending");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("icon");
        QTest::newRow("online, nothing queued") << SyncStatus::online << 0 << "Live Server Synced" << "cloud_done";
        // Waiting bookings are shown even while the server answers.
        QTest::newRow("online, one queued") << SyncStatus::online << 1 << "Online (1 pending sync)" << "cloud_upload";
        QTest::newRow("online, twelve queued") << SyncStatus::online << 12 << "Online (12 pending sync)" << "cloud_upload";
        QTest::newRow("offline, nothing queued") << SyncStatus::offline << 0 << "Offline (Local mode)" << "cloud_off";
        QTest::newRow("offline, three queued") << SyncStatus::offline << 3 << "Offline (3 pending sync)" << "cloud_off";
        QTest::newRow("syncing, nothing counted") << SyncStatus::syncing << 0 << "Syncing live..." << "";
        QTest::newRow("syncing, two") << SyncStatus::syncing << 2 << "Syncing 2 in background..." << "";
        QTest::newRow("checking, nothing queued") << SyncStatus::checking << 0 << "Checking server..." << "hourglass_empty";
        QTest::newRow("checking, two queued") << SyncStatus::checking << 2 << "Checking server (2 pending sync)"
                                              << "hourglass_empty";
    }
    void textByStatusAndCount()
    {
        QFETCH(SyncStatus, status);
        QFETCH(int, pending);
        QFETCH(QString, text);
        QFETCH(QString, icon);
        const SyncStatusBadge::Look look = SyncStatusBadge::lookFor(status, pending);
        QCOMPARE(look.text, text);
        QCOMPARE(look.icon, icon);
        // Bookings that wait must not be shown in the colour that means synced, even if someone
        // reads the colour and not the words.
        if (status == SyncStatus::online && pending > 0)
            QVERIFY(look.accent != SyncStatusBadge::lookFor(SyncStatus::online, 0).accent);
    }

    void coloursOfTheStates()
    {
        // lookFor needs no badge and no window, so the colours are compared with the theme's
        // constants directly.
        QCOMPARE(SyncStatusBadge::lookFor(SyncStatus::online, 0).ground, AppTheme::successSoft);
        QCOMPARE(SyncStatusBadge::lookFor(SyncStatus::online, 0).accent, AppTheme::successInk);
        QCOMPARE(SyncStatusBadge::lookFor(SyncStatus::offline, 2).ground, AppTheme::warningGround);
        QCOMPARE(SyncStatusBadge::lookFor(SyncStatus::offline, 2).accent, AppTheme::warningText);
        QCOMPARE(SyncStatusBadge::lookFor(SyncStatus::syncing, 2).ground, AppTheme::primarySoft);
        QCOMPARE(SyncStatusBadge::lookFor(SyncStatus::syncing, 2).accent, AppTheme::primary);
        // The badge's words are written in its accent on its ground.
        for (const SyncStatusBadge::Look &look :
             {SyncStatusBadge::lookFor(SyncStatus::online, 0), SyncStatusBadge::lookFor(SyncStatus::online, 2),
              SyncStatusBadge::lookFor(SyncStatus::offline, 0), SyncStatusBadge::lookFor(SyncStatus::syncing, 1),
              SyncStatusBadge::lookFor(SyncStatus::checking, 0),
              SyncStatusBadge::lookFor(SyncStatus::online, 0, 1), SyncStatusBadge::lookFor(SyncStatus::online, 0, 0, true)})
            QVERIFY2(AppTheme::contrastRatio(look.accent, look.ground) >= 4.5, qPrintable(look.text));
    }

    // The first pass runs at start; until its probe has answered the badge says it is
    // checking, never that the server is synced, and then what the probe found.
    void firstPassAtStartDecidesTheBadge_data()
    {
        // A probe answered with 200 makes the badge read synced, as nothing is queued; 503 counts
        // as offline although a server did answer.
        QTest::addColumn<int>("probeStatus");
        QTest::addColumn<QString>("after");
        QTest::newRow("server answers") << 200 << "Live Server Synced";
        QTest::newRow("server down") << 503 << "Offline (Local mode)";
    }
    void firstPassAtStartDecidesTheBadge()
    {
        QFETCH(int, probeStatus);
        QFETCH(QString, after);
        // Lets the pass at start run without its usual wait. It is set before the badges are made
        // and shown.
        OfflineSyncService::startDelayMs = 0;
        server().on("GET", "/api/public/stats", FakeResponse::json(probeStatus, QJsonObject{{"success", probeStatus == 200}}, 400));
        QWidget window;
        // The full badge says its status in its text, the compact one in its tooltip, so each is
        // read in its own way below.
        auto *badge = new SyncStatusBadge(false, &window);
        auto *compact = new SyncStatusBadge(true, &window);
        window.show();
        QCOMPARE(badge->statusText(), QStringLiteral("Checking server..."));
        QCOMPARE(compact->toolTip(), QStringLiteral("Checking server..."));
        // The request has arrived but the answer has not: this is the moment at which a badge that
        // trusted the request alone would already say synced.
        QVERIFY(server().waitForRequests(1));
        QCOMPARE(badge->statusText(), QStringLiteral("Checking server..."));
        QTRY_COMPARE_WITH_TIMEOUT(badge->statusText(), after, 3000);
        QCOMPARE(badge->accessibleName(), after);
        QCOMPARE(compact->toolTip(), after);
    }

    // A pass that reaches the server but cannot send the queued booking (it belongs to no
    // signed-in laboratory) ends online with the booking still waiting: the badge says so.
    void reachableServerWithWaitingBookingsIsNotSynced()
    {
        // The probe succeeds, so nothing but the booking itself can keep the badge from reading
        // synced.
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{{"success", true}});
        queueItem("Asha", 4);
        QWidget window;
        auto *badge = new SyncStatusBadge(false, &window);
        auto *compact = new SyncStatusBadge(true, &window);
        window.show();
        // Waits until the badge has counted the queue, so that the check after the pass starts
        // from a known count of 1.
        QTRY_COMPARE(badge->shownPending(), 1);

        // waitFor runs the event loop until the pass has ended, so the service can be read
        // directly afterwards.
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        // The service is checked before the badge, which tells a wrong result of the pass from a
        // badge that shows it wrongly.
        QCOMPARE(OfflineSyncService::instance().status(), SyncStatus::online);
        QCOMPARE(OfflineSyncService::instance().pendingCount(), 1);
        QCOMPARE(badge->statusText(), QStringLiteral("Online (1 pending sync)"));
        QCOMPARE(badge->accessibleName(), QStringLiteral("Online (1 pending sync)"));
        QCOMPARE(compact->toolTip(), QStringLiteral("Online (1 pending sync)"));
        // The full badge already has the words in its text, so it needs no tooltip for this state.
        QVERIFY(badge->toolTip().isEmpty());
    }

    void offlineProbeShowsOfflineAndTapExplains()
    {
        // Any answer but a good one to the probe is enough for offline; the two bookings queued
        // next are then counted, not sent.
        server().onJson("GET", "/api/public/stats", 503, QJsonObject{});
        queueItem("Asha", 4);
        queueItem("Ravi", 4);
        QWidget window;
        window.resize(800, 600);
        auto *badge = new SyncStatusBadge(false, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        QCOMPARE(badge->statusText(), QStringLiteral("Offline (2 pending sync)"));

        // The pass above has probed at least once, so the tap is judged by one request more than
        // this count and not by a fixed number.
        const int probesBefore = server().requests("GET", "/api/public/stats").size();
        QTest::mouseClick(badge, Qt::LeftButton);
        // With false, the call can give null when the window has no bar, hence the check before it
        // is used.
        MessageBar *bar = MessageBar::forWindow(&window, false);
        QVERIFY(bar);
        QCOMPARE(bar->currentText(),
                 QStringLiteral("Offline Mode: Changes are saved locally and will upload automatically once connected."));
        // The tap also starts a pass.
        QVERIFY(server().waitForRequests(probesBefore + 1));
    }

    // A booking that can never be sent as it is shows in the error colour, and a tap says why;
    // a queue damaged on disk is told once the window is up.
    void bookingsSetAsideAndQueueDamageAreShown()
    {
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{{"success", true}});
        // Token and laboratory 4 match the booking below, so that its foreign address is what
        // keeps it from being sent.
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology_id", 4}}));
        OfflineQueueStore::add({{"endpoint", "http://elsewhere.test/api/pathology/bookings"}, {"method", "POST"},
                                {"payload", QJsonObject{}}, {"pathology_id", 4}}, Clock::instance().nowMs());
        // The damaged file lies beside the settings file, under the name the queue looks for. Its
        // JSON breaks off inside a string and cannot be parsed.
        QFile old(QFileInfo(StorageService::settingsFilePath()).absolutePath() + "/sync_queue.json");
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("[{\"cut");
        old.close();
        // The store was opened by add() above. Closing it makes the next use open it again and
        // meet the damaged file.
        OfflineQueueStore::close();

        QWidget window;
        window.resize(800, 600);
        auto *badge = new SyncStatusBadge(false, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The message must come up by itself, with no tap on the badge.
        QTRY_VERIFY(MessageBar::forWindow(&window, false));
        QVERIFY(MessageBar::forWindow(&window, false)->currentText().startsWith("The offline queue was damaged."));

        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        QCOMPARE(badge->statusText(), QStringLiteral("1 queued booking cannot be sent"));
        QCOMPARE(badge->accessibleName(), QStringLiteral("1 queued booking cannot be sent"));
        QCOMPARE(SyncStatusBadge::lookFor(SyncStatus::online, 0, 1).accent, QColor(0xC6, 0x28, 0x28));
        // The booking for another host must not be sent to this server under the same path either.
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 0);
    }

    // A queued booking the server refused is listed with the server's words when the badge
    // is tapped; the desk discards it there, and only then does the badge read synced.
    void refusedBookingIsListedAndCanBeDiscarded()
    {
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{{"success", true}});
        // A 422 is the server's final word on this booking as it stands, so the pass sets it aside
        // instead of leaving it to wait.
        server().onJson("POST", "/api/pathology/bookings", 422, QJsonObject{{"message", "Patient phone is invalid"}});
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology_id", 4}}));
        queueItem("Asha", 4);
        QWidget window;
        window.resize(800, 600);
        auto *badge = new SyncStatusBadge(false, &window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        QCOMPARE(badge->statusText(), QStringLiteral("1 queued booking cannot be sent"));

        QTest::mouseClick(badge, Qt::LeftButton);
        // Looked up straight after the click, so the list has to open without blocking the event
        // loop.
        QDialog *list = window.findChild<QDialog *>("setAsideDialog");
        QVERIFY(list);
        const auto texts = list->findChildren<QLabel *>("setAsideText");
        QCOMPARE(texts.size(), 1);
        // The first part is the description queueItem gave, the second the server's message behind
        // a fixed prefix.
        QCOMPARE(texts.first()->text(), QStringLiteral("Booking for Asha\nBooking refused by the server: Patient phone is invalid"));
        QPushButton *discard = nullptr;
        // The button is found by its accessible name, which must name the booking it discards.
        for (auto *b : list->findChildren<QPushButton *>())
            if (b->accessibleName() == QLatin1String("Discard Booking for Asha"))
                discard = b;
        QVERIFY(discard);
        discard->click();
        QTRY_COMPARE(badge->statusText(), QStringLiteral("Live Server Synced"));
        QCOMPARE(OfflineSyncService::instance().setAsideCount(), 0);
        // Still the one request that was refused: discarding sends nothing again.
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
    }

    // A queue that cannot be opened says so with what is known to wait, never "synced".
    void unreadableQueueIsNeverShownAsEmpty()
    {
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{{"success", true}});
        queueItem("Asha", 4);
        queueItem("Ravi", 4);
        // Set after the two bookings are queued, so that there is a known count of 2 to show once
        // the queue cannot be read.
        OfflineQueueStore::setReadOnlyForTesting(true);
        QWidget window;
        auto *badge = new SyncStatusBadge(false, &window);
        window.show();
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        QCOMPARE(badge->statusText(), QStringLiteral("Queued bookings cannot be read (2 waiting)"));
        // The switch belongs to the store and not to this test, so it is put back for the tests
        // that follow.
        OfflineQueueStore::setReadOnlyForTesting(false);
    }

    void compactTapStartsPassWithoutMessage()
    {
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{{"success", true}});
        QWidget window;
        window.resize(800, 600);
        auto *badge = new SyncStatusBadge(true, &window);
        window.show();
        QCOMPARE(badge->statusText(), QStringLiteral("Checking server..."));
        QTest::mouseClick(badge, Qt::LeftButton);
        // The tap itself does the work of starting a pass; the compact badge leaves out the
        // message that the full one shows when offline.
        QVERIFY(server().waitForRequests(1));
        QVERIFY(!MessageBar::forWindow(&window, false));
        QTRY_COMPARE(badge->toolTip(), QStringLiteral("Live Server Synced"));
    }
};

// Makes a main() with a QApplication. The class has Q_OBJECT in a .cpp file, so the moc output is
// included after it.
QTEST_MAIN(TestUiSyncBadge)
#include "tst_ui_syncbadge.moc"
