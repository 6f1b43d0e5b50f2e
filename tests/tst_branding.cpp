/*
 * Checks how lab settings and platform branding are read from JSON, and where a branding fetch
 * ends up when replies fail. The model cases hand objects straight to fromJson. The fetch cases
 * set stored values and fake server replies first, then wait for fetchPublicBranding, which tries
 * the branding route, the landing route, the stored copy and the defaults in that order.
 * StorageService is the shared state: a fetch both reads from it and writes to it, so several
 * cases look there again afterwards.
 */
#include "models/LabSettingsModel.h"
#include "models/PlatformBrandingModel.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QTest>

class TestBranding : public LabCase {
    Q_OBJECT

    static QJsonObject obj(const char *json) { return QJsonDocument::fromJson(json).object(); }

private Q_SLOTS:
    // Text is trimmed and its thousands comma dropped, so "1,250" gives 1250 and " 90.5 " gives
    // 90.5. Whatever yields no finite number falls back to the default of 100.
    void labSettingsNumbers_data()
    {
        QTest::addColumn<QJsonValue>("height");
        QTest::addColumn<double>("expected");
        QTest::newRow("thousands comma") << QJsonValue("1,250") << 1250.0;
        QTest::newRow("not a number") << QJsonValue("tall") << 100.0;
        QTest::newRow("number") << QJsonValue(80) << 80.0;
        QTest::newRow("padded text") << QJsonValue(" 90.5 ") << 90.5;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 100.0;
        QTest::newRow("nan text") << QJsonValue("nan") << 100.0;
        QTest::newRow("infinity text") << QJsonValue("inf") << 100.0;
        QTest::newRow("negative infinity text") << QJsonValue("-inf") << 100.0;
        QTest::newRow("spelled infinity") << QJsonValue(" Infinity ") << 100.0;
        QTest::newRow("overflowing text") << QJsonValue("1e400") << 100.0;
        QTest::newRow("grouped overflowing text") << QJsonValue("1,000e400") << 100.0;
    }
    void labSettingsNumbers()
    {
        QFETCH(QJsonValue, height);
        QFETCH(double, expected);
        QCOMPARE(LabSettingsModel::fromJson({{"report_header_height", height}}).reportHeaderHeight, expected);
    }

    void labSettingsDefaults()
    {
        // An object without keys gives each measure its own default, and ownerName stays unset
        // rather than empty.
        const LabSettingsModel s = LabSettingsModel::fromJson({});
        QCOMPARE(s.name, QString());
        QCOMPARE(s.email, QString());
        QCOMPARE(s.phone, QString());
        QCOMPARE(s.reportHeaderHeight, 100.0);
        QCOMPARE(s.reportLetterheadTopMargin, 100.0);
        QCOMPARE(s.reportFooterHeight, 75.0);
        QCOMPARE(s.reportLetterheadBottomMargin, 60.0);
        QCOMPARE(s.defaultTax, 0.0);
        QCOMPARE(s.maxDiscountPercentage, 20.0);
        QVERIFY(!s.ownerName);
        // A phone sent as a JSON number must come back as its plain digits. Default double
        // formatting keeps six significant digits and would give 9.87654e+09.
        QCOMPARE(LabSettingsModel::fromJson({{"phone", 9876543210.0}}).phone, QStringLiteral("9876543210"));
    }

    void brandingReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("siteName");
        QTest::addColumn<bool>("tutorial");
        QTest::addColumn<qint64>("hours");
        QTest::newRow("empty") << QByteArray("{}") << "Quillon" << "Zentrivo" << true << qint64(24);
        // With no app_name the site name serves as the app name too, before the built-in name is
        // considered.
        QTest::newRow("only site name") << QByteArray(R"({"site_name":"LabCloud"})") << "LabCloud" << "LabCloud" << true << qint64(24);
        QTest::newRow("tutorial on") << QByteArray(R"({"support_tutorial_enabled":"on"})") << "Quillon" << "Zentrivo" << true << qint64(24);
        QTest::newRow("tutorial false") << QByteArray(R"({"support_tutorial_enabled":false})") << "Quillon" << "Zentrivo" << false << qint64(24);
        // A missing key leaves the tutorial on, but once a value is there, the text "true" and the
        // number 1 both count as off, while "on" counts as on.
        QTest::newRow("tutorial text true") << QByteArray(R"({"support_tutorial_enabled":"true"})") << "Quillon" << "Zentrivo" << false << qint64(24);
        QTest::newRow("tutorial 1") << QByteArray(R"({"support_tutorial_enabled":1})") << "Quillon" << "Zentrivo" << false << qint64(24);
        QTest::newRow("hours 8") << QByteArray(R"({"session_timeout_hours":8})") << "Quillon" << "Zentrivo" << true << qint64(8);
        // A fractional length is not cut to 8 but replaced by the default of 24.
        QTest::newRow("hours 8.5") << QByteArray(R"({"session_timeout_hours":8.5})") << "Quillon" << "Zentrivo" << true << qint64(24);
        QTest::newRow("hours text") << QByteArray(R"({"session_timeout_hours":"12"})") << "Quillon" << "Zentrivo" << true << qint64(12);
        // 1e15 is whole and fits a qint64, so this row shows an upper limit well below the integer
        // range.
        QTest::newRow("hours 1e15") << QByteArray(R"({"session_timeout_hours":1e15})") << "Quillon" << "Zentrivo" << true << qint64(24);
        QTest::newRow("hours largest integer text") << QByteArray(R"({"session_timeout_hours":"9223372036854775807"})") << "Quillon" << "Zentrivo" << true << qint64(24);
    }
    void brandingReading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, appName);
        QFETCH(QString, siteName);
        QFETCH(bool, tutorial);
        QFETCH(qint64, hours);
        const auto b = PlatformBrandingModel::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(b.appName, appName);
        QCOMPARE(b.siteName, siteName);
        QCOMPARE(b.supportTutorialEnabled, tutorial);
        QCOMPARE(b.sessionTimeoutHours, hours);
    }

    void brandingRoundTrip()
    {
        auto b = PlatformBrandingModel::fromJson(obj(R"({"app_name":"A","platform_logo":"/storage/l.png","support_phone":"+91 1","session_timeout_hours":6})"));
        const QJsonObject json = b.toJson();
        QCOMPARE(json.size(), 21);
        // value() gives Undefined for a missing key, which differs from Null, so this also shows
        // that unset fields are written out and not left off.
        QCOMPARE(json.value("login_button_text"), QJsonValue(QJsonValue::Null));
        QCOMPARE(PlatformBrandingModel::fromJson(json), b);
    }

    void fallBackOrder_data()
    {
        QTest::addColumn<QByteArray>("branding");
        QTest::addColumn<QByteArray>("landing");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QString>("expected");
        QTest::newRow("branding route") << QByteArray(R"({"success":true,"data":{"app_name":"FromBranding"}})")
                                        << QByteArray(R"({"data":{"branding":{"app_name":"FromLanding"}}})") << true << "FromBranding";
        QTest::newRow("branding success false, landing") << QByteArray(R"({"success":false,"data":{"app_name":"X"}})")
                                                         << QByteArray(R"({"data":{"branding":{"app_name":"FromLanding"}}})") << true << "FromLanding";
        // The landing reply is used although its own success is false; the branding route's reply
        // in the row above is not.
        QTest::newRow("html then landing") << QByteArray("<html>")
                                           << QByteArray(R"({"success":false,"data":{"branding":{"app_name":"FromLanding"}}})") << false << "FromLanding";
        QTest::newRow("landing without branding, stored") << QByteArray("{}") << QByteArray(R"({"data":{}})") << true << "Stored";
        QTest::newRow("nothing, defaults") << QByteArray("{}") << QByteArray("{}") << false << "Quillon";
    }
    void fallBackOrder()
    {
        QFETCH(QByteArray, branding);
        QFETCH(QByteArray, landing);
        QFETCH(bool, stored);
        QFETCH(QString, expected);
        if (stored)
            StorageService::savePlatformBranding(PlatformBrandingModel::fromJson({{"app_name", "Stored"}}));
        // A token is stored so that the header check below has something to catch: these public
        // calls must go out without it.
        QVERIFY(QCoro::waitFor(StorageService::saveToken("secret")));
        server().on("GET", "/api/public/branding", FakeResponse::raw(200, branding, "application/json"));
        server().on("GET", "/api/public/landing", FakeResponse::raw(200, landing, "application/json"));
        QCOMPARE(QCoro::waitFor(ApiService::fetchPublicBranding()).appName, expected);
        for (const auto &r : server().requests())
            QVERIFY(!r.hasHeader("Authorization"));
        // Names starting with "From" came from a reply, and such a reply must replace the stored
        // copy, as when "Stored" becomes "FromBranding".
        if (expected.startsWith("From"))
            QCOMPARE(StorageService::getPlatformBranding()->appName, expected);
    }

    void brandingTimesOutToDefaults()
    {
        // Both replies take 600 ms against a limit of 100, so neither can be used.
        ApiLimits::brandingMs = 100;
        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"app_name", "Late"}}}}, 600);
        server().onJson("GET", "/api/public/landing", 200, QJsonObject{}, 600);
        QCOMPARE(QCoro::waitFor(ApiService::fetchPublicBranding()).appName, QStringLiteral("Quillon"));
    }

    void sessionLengthLastWriterWins()
    {
        StorageService::saveSessionTimeoutHours(6); // the sign-in's length
        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"app_name", "A"}}}});
        // The model reports its default of 24 while storage keeps 6, so the fetch has to tell a
        // length that was given from one that was filled in.
        QCOMPARE(QCoro::waitFor(ApiService::fetchPublicBranding()).sessionTimeoutHours, qint64(24));
        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(6)); // no length given: kept

        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"session_timeout_hours", 0}}}});
        QCoro::waitFor(ApiService::fetchPublicBranding());
        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(6)); // 0 never stored

        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"session_timeout_hours", 1e15}}}});
        QCoro::waitFor(ApiService::fetchPublicBranding());
        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(6)); // no session that long: kept

        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"session_timeout_hours", 10}}}});
        QCoro::waitFor(ApiService::fetchPublicBranding());
        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(10));
    }

    void damagedStoredBrandingReadsAsAbsent()
    {
        // This is valid JSON but not an object, so it must read as no branding at all, not as a
        // model full of defaults.
        StorageService::savePlatformBrandingText("[1,2]");
        QVERIFY(!StorageService::getPlatformBranding());
        StorageService::savePlatformBrandingText("");
        QVERIFY(!StorageService::getPlatformBranding());
    }
};

// Runs on QCoreApplication, so no display is needed. The moc include has to follow because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBranding)
#include "tst_branding.moc"
