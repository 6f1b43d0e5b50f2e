/*
 * Checks where SettingsProvider takes its branding and laboratory settings from when the server
 * answers late, fails or is not there, and what it reports after a save. A good answer replaces
 * what is held; a failed one leaves the earlier value or falls back to the laboratory of the
 * stored user. One path serves both the load and the save of the settings, so the save test counts
 * GET and POST requests apart.
 */
#include "config/ApiConfig.h"
#include "providers/SettingsProvider.h"
#include "services/StorageService.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>

class TestSettingsProvider : public LabCase {
    Q_OBJECT

private Q_SLOTS:
    void brandingStoredThenFetched()
    {
        StorageService::savePlatformBranding(PlatformBrandingModel::fromJson({{"app_name", "Stored Lab Cloud"}}));
        // The answer is held back 200 ms, so the stored name can be seen both before the fetch and
        // right after it starts.
        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"app_name", "Fresh"}}}}, 200);
        SettingsProvider settings;
        QCOMPARE(settings.branding().appName, QStringLiteral("Stored Lab Cloud"));
        // The task is kept and not waited for; QTRY_COMPARE below runs the event loop until the
        // answer is in.
        auto fetch = settings.fetchPublicBranding();
        QCOMPARE(settings.branding().appName, QStringLiteral("Stored Lab Cloud"));
        QTRY_COMPARE(settings.branding().appName, QStringLiteral("Fresh"));
    }

    void noServerNoStoreKeepsDefaults()
    {
        ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");
        SettingsProvider settings;
        QSignalSpy changed(&settings, &SettingsProvider::changed);
        auto fetch = settings.fetchPublicBranding();
        // Even a failed fetch announces itself once, which is what shows here that it has ended.
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(settings.branding().appName, QStringLiteral("Quillon"));
    }

    void settingsLoadFallsBackToTheUsersLaboratory()
    {
        // Both settings routes fail below, so the name can only come from this stored user's
        // laboratory, and the fallback leaves no error message.
        StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology", QJsonObject{{"name", "From User"}, {"phone", "98"}}}}));
        server().onJson("GET", "/api/pathology/settings", 500, QJsonObject{});
        server().onJson("GET", "/api/settings", 500, QJsonObject{{"message", "Down"}});
        SettingsProvider settings;
        QCoro::waitFor(settings.fetchSettings());
        QCOMPARE(settings.settings()->name, QStringLiteral("From User"));
        QVERIFY(!settings.message());
    }

    void failedReloadKeepsEarlierSettings()
    {
        server().onJson("GET", "/api/pathology/settings", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"name", "Good"}}}});
        SettingsProvider settings;
        QCoro::waitFor(settings.fetchSettings());
        server().onJson("GET", "/api/pathology/settings", 500, QJsonObject{});
        server().onJson("GET", "/api/settings", 503, QJsonObject{{"message", "Maintenance"}});
        QCoro::waitFor(settings.fetchSettings());
        QCOMPARE(settings.settings()->name, QStringLiteral("Good"));
        // Both routes failed the second time; the message shown is that of the second route, while
        // the settings of the first load stay.
        QCOMPARE(*settings.message(), QStringLiteral("Maintenance"));
    }

    void save_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("saved");
        QTest::addColumn<QString>("message");
        // A lower bound for the changed signals: rows that load the settings again expect one
        // more, 4 against 3.
        QTest::addColumn<int>("minAnnouncements");
        QTest::newRow("saved") << 200 << QJsonObject{{"success", true}} << true << "" << 4;
        QTest::newRow("refused without message") << 200 << QJsonObject{{"success", false}} << false << "Failed to save settings" << 3;
        QTest::newRow("refused with message") << 422 << QJsonObject{{"message", "Bad tax"}} << false << "Bad tax" << 3;
        // A lost answer may hide a save made: never "failed", and the settings load again.
        QTest::newRow("not known") << 503 << QJsonObject{{"message", "Upstream"}} << false
                                   << SettingsProvider::kSaveNotKnown << 4;
    }
    void save()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(bool, saved);
        QFETCH(QString, message);
        QFETCH(int, minAnnouncements);
        server().onJson("POST", "/api/pathology/settings", status, answer);
        server().onJson("GET", "/api/pathology/settings", 200, QJsonObject{{"success", true}, {"data", QJsonObject{{"name", "Saved"}}}});
        SettingsProvider settings;
        QSignalSpy changed(&settings, &SettingsProvider::changed);
        LabSettingsDraft draft;
        draft.name = QStringLiteral(" Saved ");
        // Rounded to two places when sent, so 5.555 goes as 5.56; the blanks around the name go
        // too.
        draft.defaultTax = 5.555;
        QCOMPARE(QCoro::waitFor(settings.saveSettings(draft)).done(), saved);
        // Only what the draft holds is sent.
        QCOMPARE(server().requests("POST", "/api/pathology/settings").constLast().json(),
                 (QJsonObject{{"name", "Saved"}, {"default_tax", 5.56}}));
        // Reads as (status < 500 && !saved) ? 0 : 1. A clear refusal loads nothing, while a save
        // made (200) and one not known (503) each load the settings once.
        QCOMPARE(server().requests("GET", "/api/pathology/settings").size(), status < 500 && !saved ? 0 : 1);
        QVERIFY(changed.count() >= minAnnouncements);
        QCOMPARE(settings.message().value_or(QString()), message);
        QCOMPARE(settings.isSaving(), false);
    }
};

QTEST_GUILESS_MAIN(TestSettingsProvider)
#include "tst_settingsprovider.moc"
