/*
 * Tests how a signed-in session begins, is restored, expires, is refused and ends, by driving
 * AuthProvider against a fake server, a clock moved by hand and real storage calls. A test usually
 * puts a session in the store or signs in through a canned answer, waits for isReady(), moves the
 * clock or runs the sync, then checks the provider and the store together. The tests share the
 * server and the environment of the LabCase base, and reach storage, queue, clock and registry
 * through static calls and singletons. Order therefore matters: stored data and server answers
 * have to be in place before the provider or request that reads them.
 */
#include "config/ApiConfig.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "services/Clock.h"
#include "services/CredentialStore.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <optional>

// Lets std::optional<QString> be a test table column, since addColumn, newRow and QFETCH carry
// their values through Qt's meta-type system.
Q_DECLARE_METATYPE(std::optional<QString>)

class TestAuthProvider : public LabCase {
    Q_OBJECT

    LabFixture::Options options() const override { return LabFixture::Options{.manualClock = true}; }
    TestEnvironment &env() const { return lab->env(); }

    // Leaves a session of the given length in hours whose sign-in lies loginAgoMs milliseconds
    // back. Call it before making the AuthProvider that is to find it. It returns void because
    // QVERIFY leaves the function with a bare return.
    void storeSession(qint64 hours, qint64 loginAgoMs)
    {
        StorageService::saveSessionTimeoutHours(hours);
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        // The clock moves after the token is saved and before the user is. The startUpRead rows
        // count the session's age across this step, so saving the token after it would make each
        // session look brand new.
        env().clock().advance(loginAgoMs);
        StorageService::saveUser(*UserModel::fromJson({{"id", 5}, {"name", "Asha"}, {"pathology_id", 2}}));
    }

    // Puts one booking in the offline queue for laboratory 2, the same pathology_id as the user of
    // storeSession. The name goes into the payload, which is where queuedNames reads it back.
    void queueBooking(const QString &name)
    {
        QVERIFY(!OfflineQueueStore::add({{"endpoint", server().apiBase() + "/pathology/bookings"},
                                         {"method", "POST"},
                                         {"payload", QJsonObject{{"patient_name", name}}},
                                         {"description", "Booking for " + name},
                                         {"pathology_id", 2}}, Clock::instance().nowMs())
                     .isEmpty());
    }

    // The client closed and started again on the same store; `keychain` is what the
    // credential store holds then (none: it answered nothing, as in a run where no keychain
    // service answered and the token lived in memory only).
    void restart(std::optional<QString> keychain)
    {
        // The sync service is dropped first, so the next instance() call in the test works with
        // the credential store and directories set below rather than with state from before the
        // restart.
        OfflineSyncService::resetInstance();
        CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
        // No value and an empty string are different cases: the first leaves the new credential
        // store without a token, the second writes an empty one.
        if (keychain)
            QVERIFY(QCoro::waitFor(CredentialStore::instance().write(StorageService::kToken, *keychain)));
        // The paths come from the same environment, so the queue, user and cached copies written
        // before the restart are found again. The credential store above is the part that starts
        // empty.
        StorageService::setDirectoriesForTesting(env().path() + "/data", env().path() + "/cache");
    }

    // Names of the waiting bookings in the order the queue returns them, so a comparison checks
    // order as well as content.
    QStringList queuedNames() const
    {
        QStringList names;
        for (const QJsonObject &item : OfflineQueueStore::waiting())
            names << item["payload"].toObject()["patient_name"].toString();
        return names;
    }

private Q_SLOTS:
    // A 24 hour session is 86'400'000 ms. At 86'340'000 ms, 60'000 are left, which is 1 minute; at
    // exactly 86'400'000 it has already expired, so the limit itself counts as over. After expiry
    // at start-up the remaining time is the full 24 * 60 = 1440 minutes, not 0.
    void startUpRead_data()
    {
        QTest::addColumn<qint64>("agoMs");
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<qint64>("remaining");
        QTest::newRow("23h59m ago: one minute left") << qint64(86'340'000) << true << false << qint64(1);
        QTest::newRow("24h ago: expired") << qint64(86'400'000) << false << true << qint64(1440);
        QTest::newRow("just now") << qint64(0) << true << false << qint64(1440);
    }
    void startUpRead()
    {
        QFETCH(qint64, agoMs);
        QFETCH(bool, signedIn);
        QFETCH(bool, expired);
        QFETCH(qint64, remaining);
        storeSession(24, agoMs);
        AuthProvider auth;
        // The stored session is read asynchronously after construction. QTRY_VERIFY runs the event
        // loop until that is done; the user and the flags mean nothing before it.
        QTRY_VERIFY(auth.isReady());
        QCOMPARE(bool(auth.user()), signedIn);
        QCOMPARE(auth.isSessionExpired(), expired);
        QCOMPARE(auth.remainingSessionMinutes(), remaining);
        // Expiry has to empty the store too, or the next start would find the old user and token
        // again.
        if (expired) {
            QVERIFY(!StorageService::getUser());
            QVERIFY(!QCoro::waitFor(StorageService::getToken()));
        }
    }

    // A session is restored only with its token. Without one it is no session: the desk is
    // asked to sign in, nothing goes out unsigned, and the queue, the copies and the branding
    // stay for the next sign-in.
    void restartRestoresTheSessionOnlyWithItsToken_data()
    {
        QTest::addColumn<std::optional<QString>>("keychain");
        QTest::addColumn<bool>("signedIn");
        // The last two rows differ in what the credential store holds, nothing against an empty
        // string, yet both must end without a session.
        QTest::newRow("token restored") << std::optional<QString>("tok") << true;
        QTest::newRow("token not restored") << std::optional<QString>() << false;
        QTest::newRow("empty token") << std::optional<QString>("") << false;
    }
    void restartRestoresTheSessionOnlyWithItsToken()
    {
        QFETCH(std::optional<QString>, keychain);
        QFETCH(bool, signedIn);
        // One hour into a 24 hour session, so expiry cannot be the reason when a row ends signed
        // out; the token alone decides.
        storeSession(24, 3'600'000);
        queueBooking("Meena");
        queueBooking("Ravi");
        QVERIFY(StorageService::cacheCatalog(StorageService::kCachedTests, R"([{"id":1,"name":"CBC"}])"));
        QVERIFY(StorageService::savePlatformBrandingText(R"({"app_name":"MediLab"})"));
        // The server would accept the bookings in all rows. Where they stay queued, it is because
        // they were not sent, not because they were turned down.
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}});

        restart(keychain);
        AuthProvider auth;
        QTRY_VERIFY(auth.isReady());
        QCOMPARE(bool(auth.user()), signedIn);
        // A missing token is not an expiry, so the flag stays false and signInReason() carries the
        // difference.
        QVERIFY(!auth.isSessionExpired());
        QCOMPARE(auth.signInReason(), signedIn ? AuthProvider::SignInReason::none : AuthProvider::SignInReason::sessionNotRestored);
        QCOMPARE(bool(StorageService::getUser()), signedIn);
        QCOMPARE(queuedNames(), (QStringList{"Meena", "Ravi"}));
        QCOMPARE(*StorageService::getCachedCatalog(StorageService::kCachedTests), QByteArray(R"([{"id":1,"name":"CBC"}])"));
        QCOMPARE(StorageService::getPlatformBranding()->appName, QStringLiteral("MediLab"));

        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        const auto sent = server().requests("POST", "/api/pathology/bookings");
        QCOMPARE(sent.size(), signedIn ? 2 : 0);
        for (const RecordedRequest &r : sent)
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(queuedNames().size(), signedIn ? 0 : 2);
    }

    // The server refuses the session's token while a queued booking is sent: the booking
    // stays queued, the session ends with the desk asked to sign in, and the booking goes,
    // under its first key, once the desk has signed in again.
    void refusedSessionKeepsTheBookingUntilSignIn()
    {
        storeSession(24, 0);
        queueBooking("Meena");
        server().onJson("POST", "/api/pathology/bookings", 401, QJsonObject{{"message", "Unauthenticated."}});
        AuthProvider auth;
        QTRY_VERIFY(auth.isReady());
        QVERIFY(auth.user());
        // The spy has to exist before the sync runs, because the refusal that ends the session
        // comes during it.
        QSignalSpy ended(&auth, &AuthProvider::sessionEnded);

        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        // The session may end a little after the sync task has finished, hence the wait instead of
        // a direct compare.
        QTRY_COMPARE(ended.count(), 1);
        QVERIFY(!auth.user());
        QVERIFY(!auth.isSessionExpired());
        QCOMPARE(auth.signInReason(), AuthProvider::SignInReason::sessionRefused);
        QVERIFY(!QCoro::waitFor(StorageService::getToken()));
        QVERIFY(!StorageService::getUser());
        QCOMPARE(queuedNames(), QStringList{"Meena"});
        // A 401 speaks about the session and not about the booking, so the booking must not be
        // counted among those set aside.
        QCOMPARE(OfflineSyncService::instance().setAsideCount(), 0);

        // Set before the login, because signing in is itself what sends the queue again: the test
        // starts no sync of its own after this.
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-5"}}}});
        server().onJson("POST", "/api/login", 200,
                        QJsonObject{{"success", true}, {"token", "tok-2"}, {"user", QJsonObject{{"id", 5}, {"name", "Asha"}, {"pathology_id", 2}}}});
        QVERIFY(QCoro::waitFor(auth.login("asha@lab.test", "pw")));
        QCOMPARE(auth.signInReason(), AuthProvider::SignInReason::none);
        // Two requests in all: sent[0] is the refused one with the old token, sent[1] the repeat
        // after sign-in.
        QTRY_COMPARE(server().requests("POST", "/api/pathology/bookings").size(), 2);
        const auto sent = server().requests("POST", "/api/pathology/bookings");
        QCOMPARE(sent[1].header("Authorization"), QByteArray("Bearer tok-2"));
        // The same key on both tries lets a server recognise the repeat as one booking instead of
        // making a second.
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QTRY_VERIFY(queuedNames().isEmpty());
    }

    // Uses the registry's own providers, not a local AuthProvider, because the end of the session
    // must also clear the settings held by a different provider. The two steps of 60 * 60'000 ms
    // bring a 2 hour session first to 60 minutes left, then exactly to its limit.
    void watchdogEndsTheSessionAndResetsLaboratoryState()
    {
        storeSession(2, 0);
        StateRegistry &registry = StateRegistry::instance();
        AuthProvider &auth = registry.auth();
        QTRY_VERIFY(auth.isReady());
        SettingsProvider &settings = registry.settings();
        server().onJson("GET", "/api/pathology/settings", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"name", "Lab Two"}}}});
        QCoro::waitFor(settings.fetchSettings());
        QCOMPARE(settings.settings()->name, QStringLiteral("Lab Two"));

        env().clock().advance(60 * 60'000);
        QSignalSpy changed(&auth, &AuthProvider::changed);
        QCoro::waitFor(auth.checkSession());
        QCOMPARE(changed.count(), 1); // every tick while signed in announces
        QCOMPARE(auth.remainingSessionMinutes(), qint64(60));
        QVERIFY(auth.user());

        env().clock().advance(60 * 60'000);
        QCoro::waitFor(auth.checkSession());
        QVERIFY(!auth.user());
        QVERIFY(auth.isSessionExpired());
        QVERIFY(!StorageService::getUser());
        QVERIFY(!settings.settings()); // the next user sees nothing of this laboratory

        // Forgets the announcements made while the session ended, so the count below belongs to
        // the signed-out tick alone.
        changed.clear();
        QCoro::waitFor(auth.checkSession()); // nobody signed in: quiet
        QCOMPARE(changed.count(), 0);
    }

    // One row per outcome of a login: accepted, stopped before any request, refused by the server,
    // and accepted without a user. An empty error text stands for no error message.
    void signInFlows_data()
    {
        QTest::addColumn<bool>("online");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error");
        QTest::addColumn<int>("loginRequests");
        QTest::newRow("signed in") << true << QByteArray(R"({"success":true,"token":"t","user":{"id":1,"name":"A","pathology_id":3}})")
                                   << true << "" << 1;
        QTest::newRow("offline: no request") << false << QByteArray("{}") << false
                                             << "Internet connection required to log in. Offline login is not permitted." << 0;
        QTest::newRow("refused") << true << QByteArray(R"({"success":false,"message":"Wrong password"})") << false << "Wrong password" << 1;
        QTest::newRow("no user in the answer") << true << QByteArray(R"({"success":true,"token":"t"})") << false
                                               << "The server did not send your account details. Please try again or contact support." << 1;
    }
    void signInFlows()
    {
        QFETCH(bool, online);
        QFETCH(QByteArray, answer);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        QFETCH(int, loginRequests);
        // A user left from an earlier session must never stand in for the new one.
        StorageService::saveUser(*UserModel::fromJson({{"id", 99}, {"name", "Old"}, {"pathology_id", 8}}));
        // A failing answer from this public address is what makes the client count as offline. The
        // login answer is still set up, so zero login requests shows that the client held back by
        // itself.
        if (!online)
            server().onJson("GET", "/api/public/stats", 503, QJsonObject{});
        server().on("POST", "/api/login", FakeResponse::raw(200, answer, "application/json"));
        AuthProvider auth;
        QTRY_VERIFY(auth.isReady());
        const bool result = QCoro::waitFor(auth.login("admin@lab.test", "pw"));
        QCOMPARE(result, ok);
        QCOMPARE(auth.isLoading(), false);
        QCOMPARE(auth.errorMessage().value_or(QString()), error);
        QCOMPARE(server().requests("POST", "/api/login").size(), loginRequests);
        if (ok) {
            QCOMPARE(auth.user()->id, qint64(1));
            // The answer names no session length, so the default of 24 hours applies: 24 * 60 =
            // 1440.
            QCOMPARE(auth.remainingSessionMinutes(), qint64(1440));
        } else if (online && loginRequests == 1 && error.startsWith("The server did not")) {
            // The "refused" row is also online with one request, so the start of the error text
            // picks out the row without a user. Keep this prefix in step with that row's text, or
            // these checks are skipped. The answer did bring a token, and neither it nor the old
            // user with id 99 may remain.
            QVERIFY(!auth.user());
            QVERIFY(!QCoro::waitFor(StorageService::getToken()));
            QVERIFY(!StorageService::getUser());
        }
    }

    // A session length no session can have, or a login time no sign-in could have left,
    // must neither sign the user out at the next tick nor keep a session alive for ever.
    void absurdSessionValues_data()
    {
        QTest::addColumn<QByteArray>("hours");      // "session_timeout_hours" of the sign-in answer
        QTest::addColumn<QString>("loginTime");     // stored over the sign-in's own, when given
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<qint64>("length");
        QTest::addColumn<qint64>("remaining");
        const qint64 min = std::numeric_limits<qint64>::min();
        const qint64 max = std::numeric_limits<qint64>::max();
        // A new ManualClock gives its starting time. The rows take this as the moment of sign-in,
        // since the test moves the clock only after the login.
        const qint64 signIn = ManualClock().nowMs();
        // Lengths that cannot be used fall back to 24 hours. The test lets one minute pass, so
        // 1440 - 1 = 1439 are left. 720 hours is the longest length kept, giving 720 * 60 - 1 =
        // 43'199, while 721 already falls back.
        QTest::newRow("length: largest integer as text") << QByteArray(R"("9223372036854775807")") << QString() << true << qint64(24) << qint64(1439);
        QTest::newRow("length: 1e15") << QByteArray("1e15") << QString() << true << qint64(24) << qint64(1439);
        QTest::newRow("length: beyond 30 days") << QByteArray("721") << QString() << true << qint64(24) << qint64(1439);
        QTest::newRow("length: 30 days kept") << QByteArray("720") << QString() << true << qint64(720) << qint64(43'199);
        // Subtracting the smallest integer from the current time would overflow, and a login time
        // far ahead would give an age below zero that never reaches the limit. Both must end the
        // session at the next check.
        QTest::newRow("login time: smallest integer") << QByteArray("8") << QString::number(min) << false << qint64(8) << qint64(0);
        QTest::newRow("login time: largest integer") << QByteArray("8") << QString::number(max) << false << qint64(8) << qint64(0);
        // The LL suffix matters: 365 * 86'400'000 is 31'536'000'000, too large for a 32-bit int.
        QTest::newRow("login time: a year ahead") << QByteArray("8") << QString::number(signIn + 365LL * 86'400'000)
                                                  << false << qint64(8) << qint64(0);
        // A login time slightly ahead is tolerated, but it adds nothing: the remaining time is the
        // full 8 * 60 = 480 minutes, not more.
        QTest::newRow("login time: an hour ahead") << QByteArray("8") << QString::number(signIn + 3'600'000)
                                                   << true << qint64(8) << qint64(480);
    }
    void absurdSessionValues()
    {
        QFETCH(QByteArray, hours);
        QFETCH(QString, loginTime);
        QFETCH(bool, signedIn);
        QFETCH(qint64, length);
        QFETCH(qint64, remaining);
        // The row's text is spliced into the JSON unchanged, so its own quotes decide whether the
        // length arrives as a string or as a number.
        server().on("POST", "/api/login", FakeResponse::raw(200, R"({"success":true,"token":"t","session_timeout_hours":)" + hours
                                                                     + R"(,"user":{"id":1,"name":"A","pathology_id":3}})", "application/json"));
        AuthProvider auth;
        QTRY_VERIFY(auth.isReady());
        QVERIFY(QCoro::waitFor(auth.login("a@lab.test", "pw")));
        // Written after the login, which would otherwise store its own time over it. The check
        // below then has to take the time from the store.
        if (!loginTime.isEmpty())
            QVERIFY(StorageService::setValue(StorageService::kLoginTimestamp, loginTime));

        env().clock().advance(60'000);
        QCoro::waitFor(auth.checkSession());
        QCOMPARE(bool(auth.user()), signedIn);
        QCOMPARE(auth.isSessionExpired(), !signedIn);
        QCOMPARE(auth.sessionTimeoutHours(), length);
        QCOMPARE(auth.remainingSessionMinutes(), remaining);
    }

    // Starts from a session exactly 24 hours old, so the expiry flag is already set by the
    // start-up read and logout has something to clear.
    void logoutClearsTheExpiryFlagAndTheStore()
    {
        storeSession(24, 86'400'000);
        AuthProvider auth;
        QTRY_VERIFY(auth.isReady());
        QVERIFY(auth.isSessionExpired());
        QCoro::waitFor(auth.logout());
        QVERIFY(!auth.isSessionExpired());
        QVERIFY(!auth.user());
    }

    void setUserAnnouncesAtOnce()
    {
        AuthProvider auth;
        QTRY_VERIFY(auth.isReady());
        QSignalSpy changed(&auth, &AuthProvider::changed);
        auth.setUser(*UserModel::fromJson({{"id", 4}, {"name", "New name"}}));
        // Compared without running the event loop, so the signal has to be emitted inside setUser
        // itself. The store must hold the new user by then as well.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(StorageService::getUser()->name, QStringLiteral("New name"));
    }

    // No session is stored here. Asking for the three objects must create just these, in the order
    // asked for, and cause no laboratory requests.
    void onlyTheThreeStartObjectsAreMade()
    {
        StateRegistry &registry = StateRegistry::instance();
        registry.sync();
        registry.auth();
        registry.settings();
        QCOMPARE(registry.madeInOrder(), QStringList({"OfflineSyncService", "AuthProvider", "SettingsProvider"}));
        // The branding waits for a screen that shows it.
        QTest::qWait(100);
        QVERIFY(server().requests("GET", "/api/public/branding").isEmpty());
        for (const auto &r : server().requests())
            QVERIFY2(!r.path.contains("/pathology/"), qPrintable(r.path));
    }
};

// Runs with a QCoreApplication and no GUI, which still supplies the event loop that the waits,
// signals and requests need.
QTEST_GUILESS_MAIN(TestAuthProvider)
#include "tst_authprovider.moc"
