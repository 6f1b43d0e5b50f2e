/*
 * Drives sign-in, password reset, profile and settings calls against a fake server, and checks the
 * requests the server recorded and what StorageService holds afterwards. A test registers the
 * answer for a route, waits for the call, and then looks at the last recorded request or the
 * stored values, so the answer has to be in place before the call. The clock is moved by hand,
 * which lets login times be compared to the millisecond.
 */
#include "config/ApiConfig.h"
#include "models/ProfileDrafts.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QTemporaryFile>
#include <QTest>

class TestSession : public LabCase {
    Q_OBJECT

    LabFixture::Options options() const override { return LabFixture::Options{.manualClock = true}; }
    TestEnvironment &env() const { return lab->env(); }

    // Takes the body as raw bytes, so a test can answer with a page that is no JSON and can fix
    // the order of the keys.
    void loginAnswers(int status, const QByteArray &body) { server().on("POST", "/api/login", FakeResponse::raw(status, body, "application/json")); }

private Q_SLOTS:
    void signInStoresLengthTokenAndUser()
    {
        // The hours come as the text "8" and must still be stored as the number 8.
        loginAnswers(200, R"({"success":true,"token":"tk-1","session_timeout_hours":"8","user":{"id":2,"name":"Asha","pathology_id":4}})");
        const ApiResult result = QCoro::waitFor(ApiService::login("  asha@lab.test ", " pw "));
        QVERIFY(result.success());
        QCOMPARE(result.data().toObject().value("token").toString(), QStringLiteral("tk-1"));

        const RecordedRequest request = server().requests().constLast();
        // Sign-in sends both texts with their blanks as typed, unlike the password reset below,
        // which trims the email.
        QCOMPARE(request.json().value("email").toString(), QStringLiteral("  asha@lab.test "));
        QCOMPARE(request.json().value("password").toString(), QStringLiteral(" pw "));
        QVERIFY(!request.hasHeader("Authorization"));

        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(8));
        QCOMPARE(*QCoro::waitFor(StorageService::getToken()), QStringLiteral("tk-1"));
        // The clock does not move during the call, so the stored time equals the present one
        // exactly.
        QCOMPARE(*StorageService::getLoginTimestamp(), env().clock().nowMs());
        QCOMPARE(StorageService::getUser()->pathologyId, std::optional<qint64>(4));
    }

    void refusedOrUnreadableSignInStoresNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // Also the answer for a server that was reached but sent something unreadable, even with
        // status 200.
        const QString unreachable = "Unable to reach server. Please check your network connection.";
        // A token beside a false success must not be kept, and a null message gives way to the
        // default words.
        QTest::newRow("success false, null message") << 200 << QByteArray(R"({"success":false,"message":null,"token":"x"})")
                                                     << "Invalid credentials. Please verify and try again.";
        QTest::newRow("401 with message") << 401 << QByteArray(R"({"message":"Wrong password"})") << "Wrong password";
        QTest::newRow("internal error hidden") << 500 << QByteArray(R"({"message":"SQLSTATE[HY000] boom"})")
                                               << "Server configuration updated. Please try again.";
        // Both keys hold an error and password stands first in the body. The body has to be raw
        // text: a QJsonObject sorts its keys and would put email first. The errors also win over
        // the message.
        QTest::newRow("first validation error wins, in server order")
            << 422 << QByteArray(R"({"message":"SQLSTATE x","errors":{"password":["Password too short"],"email":["Email invalid"]}})")
            << "Password too short";
        QTest::newRow("empty errors keep message") << 422 << QByteArray(R"({"message":"Nope","errors":{}})") << "Nope";
        // Only the first entry counts: a is empty, so the message is used and the "x" under b is
        // not.
        QTest::newRow("first errors value empty list") << 422 << QByteArray(R"({"message":"Nope","errors":{"a":[],"b":["x"]}})") << "Nope";
        QTest::newRow("html page") << 200 << QByteArray("<html>Bad gateway</html>") << unreachable;
        QTest::newRow("token not text") << 200 << QByteArray(R"({"success":true,"token":5,"user":{"id":1}})") << unreachable;
        // The id is text and not a number, which makes the user unreadable. Token and hours are
        // readable here, so this row shows that nothing is stored by halves.
        QTest::newRow("user unreadable leaves no token") << 200 << QByteArray(R"({"success":true,"token":"tk","session_timeout_hours":6,"user":{"id":"1"}})") << unreachable;
        QTest::newRow("user not an object") << 200 << QByteArray(R"({"success":true,"token":"tk","user":[1]})") << unreachable;
        // Text is not taken for the boolean true, so this counts as a refusal and not as an
        // unreadable answer.
        QTest::newRow("success text true") << 200 << QByteArray(R"({"success":"true","token":"tk"})")
                                           << "Invalid credentials. Please verify and try again.";
    }
    void refusedOrUnreadableSignInStoresNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        loginAnswers(status, body);
        const ApiResult result = QCoro::waitFor(ApiService::login("a@b", "p"));
        QCOMPARE(result.success(), false);
        QCOMPARE(result.message(), message);
        QVERIFY(!QCoro::waitFor(StorageService::getToken()));
        QVERIFY(!StorageService::getUser());
        QVERIFY(!StorageService::getLoginTimestamp());
        // Looks at the stored key itself, since getSessionTimeoutHours answers with a number and
        // could not show that none was stored.
        QVERIFY(!StorageService::value(StorageService::kSessionHours));
    }

    void signInWithoutTimeoutLeavesStoredLength_data()
    {
        QTest::addColumn<QByteArray>("hours");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("absent") << QByteArray() << qint64(5);
        QTest::newRow("zero") << QByteArray("0") << qint64(24);
        QTest::newRow("not whole") << QByteArray("\"8.5\"") << qint64(24);
        QTest::newRow("number") << QByteArray("12") << qint64(12);
    }
    void signInWithoutTimeoutLeavesStoredLength()
    {
        QFETCH(QByteArray, hours);
        QFETCH(qint64, stored);
        // Of the four rows only the absent one keeps the 5 saved here; 0 and "8.5" end as 24, and
        // 12 is stored as it is.
        StorageService::saveSessionTimeoutHours(5);
        // The object is left open so that the hours can be put in as raw JSON; the closing brace
        // is added when the answer is registered. The row with 12 ends in
        // "session_timeout_hours":12}.
        QByteArray body = R"({"success":true,"token":"t")";
        if (!hours.isEmpty())
            body += R"(,"session_timeout_hours":)" + hours;
        loginAnswers(200, body + "}");
        QVERIFY(QCoro::waitFor(ApiService::login("a", "b")).success());
        QCOMPARE(StorageService::getSessionTimeoutHours(), stored);
    }

    void signInWithoutTokenStoresUserAndLoginTime()
    {
        // A success without a token still counts as a sign-in: the user and the time are stored,
        // and no token appears.
        loginAnswers(200, R"({"success":true,"user":{"id":3}})");
        QVERIFY(QCoro::waitFor(ApiService::login("a", "b")).success());
        QVERIFY(!QCoro::waitFor(StorageService::getToken()));
        QCOMPARE(StorageService::getUser()->id, qint64(3));
        QVERIFY(StorageService::getLoginTimestamp());
    }

    void unreachableServer()
    {
        // Nothing is expected to listen on port 1 of this machine, so the connection fails without
        // a server's answer.
        ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");
        const ApiResult result = QCoro::waitFor(ApiService::login("a", "b"));
        QCOMPARE(result.message(), QStringLiteral("Unable to reach server. Please check your network connection."));
    }

    void passwordResetSendsTrimmedCodeTwiceWithoutSession()
    {
        // A token and a user with a pathology id are stored first, so the headers missing below
        // show that the call leaves them out and not that there was nothing to send.
        QVERIFY(QCoro::waitFor(StorageService::saveToken("secret-token")));
        StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology_id", 9}}));
        server().onJson("POST", "/api/password/reset", 422, QJsonObject{{"success", false}, {"message", "Code expired"}});
        const WriteOutcome result = QCoro::waitFor(ApiService::resetPasswordWithOtp(" a@b.c ", "  123456 ", " new pass ", " new pass "));
        QVERIFY(result.refused());
        QCOMPARE(result.message, QStringLiteral("Code expired"));

        const RecordedRequest r = server().requests().constLast();
        // The one code goes under two keys, trimmed, while the passwords keep their blanks. The
        // whole body is compared, so an extra key fails too.
        QCOMPARE(r.json(), (QJsonObject{{"email", "a@b.c"}, {"otp", "123456"}, {"token", "123456"},
                                        {"password", " new pass "}, {"password_confirmation", " new pass "}}));
        QVERIFY(!r.hasHeader("Authorization"));
        QVERIFY(!r.hasHeader("X-Pathology-ID"));
        QCOMPARE(r.header("Content-Type"), QByteArray("application/json"));

        server().on("POST", "/api/password/send-otp", FakeResponse::raw(200, "<html>", "text/html"));
        const WriteOutcome sent = QCoro::waitFor(ApiService::sendPasswordResetOtp("  a@b.c "));
        // A page of HTML with status 200 does not tell whether the code was sent, so the outcome
        // must be unknown.
        QVERIFY(sent.unknown());
        QCOMPARE(server().requests().constLast().json().value("email").toString(), QStringLiteral("a@b.c"));
    }

    void profileCalls()
    {
        QVERIFY(QCoro::waitFor(StorageService::saveToken("t")));
        const qint64 signedIn = *StorageService::getLoginTimestamp();
        // Moves the clock 5 seconds past the sign-in, so a profile load that stamped the login
        // time anew would be caught.
        env().clock().advance(5000);
        server().onJson("GET", "/api/profile", 200, QJsonObject{{"success", true}, {"user", QJsonObject{{"id", 1}, {"name", "New"}}}, {"session_timeout_hours", 3}});
        QVERIFY(waitForAnswer(ApiService::loadProfile()).ok());
        QCOMPARE(StorageService::getUser()->name, QStringLiteral("New"));
        QCOMPARE(*StorageService::getLoginTimestamp(), signedIn);
        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(3));

        server().onJson("GET", "/api/profile", 500, QJsonObject{{"message", "x"}});
        QCOMPARE(waitForAnswer(ApiService::loadProfile()).error(), QStringLiteral("Failed to fetch profile"));

        // The photo picked goes as its data address; a form without one sends none.
        const QString photo = QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(QByteArray("JPEGBYTES").toBase64());
        server().onJson("POST", "/api/profile/update", 201, QJsonObject{{"success", true}});
        QVERIFY(QCoro::waitFor(ApiService::saveProfile(ProfileUpdateDraft{"N", "e@x", "99", photo})).done());
        QCOMPARE(server().requests().constLast().json().value("photo_base64").toString(), photo);
        QVERIFY(QCoro::waitFor(ApiService::saveProfile(ProfileUpdateDraft{"N", "e@x", "99", std::nullopt})).done());
        QVERIFY(!server().requests().constLast().json().contains("photo_base64"));

        // With a null message the caller's own words are used, with the status added.
        server().onJson("POST", "/api/profile/password", 422, QJsonObject{{"message", QJsonValue::Null}});
        const WriteOutcome password = QCoro::waitFor(ApiService::changePassword(PasswordChangeDraft{"a", "b", "b"}));
        QVERIFY(password.refused());
        QCOMPARE(password.refusalText(QStringLiteral("Failed to update password")), QStringLiteral("Failed to update password (HTTP 422)"));
        QCOMPARE(server().requests().constLast().json(),
                 (QJsonObject{{"current_password", "a"}, {"new_password", "b"}, {"new_password_confirmation", "b"},
                              {"password", "b"}, {"password_confirmation", "b"}}));
    }

    void settingsFallBackToSecondRoute()
    {
        server().on("GET", "/api/pathology/settings", FakeResponse::raw(404, "<html>", "text/html"));
        server().onJson("GET", "/api/settings", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"name", "Lab"}}}});
        QCOMPARE(QCoro::waitFor(ApiService::fetchSettings()).data().toObject().value("name").toString(), QStringLiteral("Lab"));
        QCOMPARE(server().requestCount(), 2);

        // The first route still answers 404, so this refusal comes from the second and, having no
        // message, gives the default words.
        server().onJson("GET", "/api/settings", 403, QJsonObject{{"success", false}});
        QCOMPARE(QCoro::waitFor(ApiService::fetchSettings()).message(), QStringLiteral("Failed to load settings"));
        // A page that is no JSON is told as a network error and not as a refusal.
        server().on("GET", "/api/settings", FakeResponse::raw(500, "<html>", "text/html"));
        QVERIFY(QCoro::waitFor(ApiService::fetchSettings()).message().startsWith("Network error: "));
    }
};

QTEST_GUILESS_MAIN(TestSession)
#include "tst_session.moc"
