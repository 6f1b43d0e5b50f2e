/*
 * Exercises the stored state of a signed-in session: token, user, session length, offline queue
 * and cached catalogs, reports and invoices. The storage calls are static or go through shared
 * instances, so a new TestEnvironment and a hand-driven clock are set up before a test body runs,
 * and time moves only when a test advances it. Tests save through StorageService or
 * OfflineQueueStore, or plant raw text and files, then read back through the getters and sometimes
 * straight from disk. Token calls and clearAll are coroutines, which the tests block on with
 * QCoro::waitFor before checking anything.
 */
#include "services/Clock.h"
#include "services/CredentialStore.h"
#include "services/OfflineQueueStore.h"
#include "services/StorageService.h"

#include "TestEnvironment.h"

#include <QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QSettings>
#include <QTest>

// Qt Test runs the private slots as tests. A slot ending in _data supplies rows to the slot with
// the same base name, and the column names there must match the QFETCH variables exactly.
class TestStorage : public QObject {
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env;

    static UserModel user(qint64 labId = 5)
    {
        // The parse result is dereferenced unchecked, so this JSON has to stay valid for
        // UserModel. The id must be a number: a row further down shows that a user with a text id
        // is rejected.
        return *UserModel::fromJson({{"id", 9}, {"name", "Meera"}, {"pathology_id", labId}});
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and again before each data row, so rows cannot
    // see what earlier rows stored. The manual clock makes expiry and queue ids exact instead of
    // dependent on real time.
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        env->useManualClock();
    }
    void cleanup() { env.reset(); }

    // The accepted range is 1 to 720 hours. A value outside it becomes the default 24 rather than
    // the nearest bound: 721 is stored as 24, not 720, and -3 as 24, not 1.
    void sessionHoursOutsideBoundsStoreTwentyFour_data()
    {
        QTest::addColumn<qint64>("given");
        QTest::addColumn<qint64>("stored");
        QTest::newRow("zero") << qint64(0) << qint64(24);
        QTest::newRow("negative") << qint64(-3) << qint64(24);
        QTest::newRow("one") << qint64(1) << qint64(1);
        QTest::newRow("twelve") << qint64(12) << qint64(12);
        QTest::newRow("thirty days") << qint64(720) << qint64(720);
        QTest::newRow("beyond thirty days") << qint64(721) << qint64(24);
        QTest::newRow("largest integer") << std::numeric_limits<qint64>::max() << qint64(24);
    }
    void sessionHoursOutsideBoundsStoreTwentyFour()
    {
        QFETCH(qint64, given);
        QFETCH(qint64, stored);
        // Saving reports success even for an out-of-range value, because the value is replaced and
        // not refused.
        QVERIFY(StorageService::saveSessionTimeoutHours(given));
        QCOMPARE(StorageService::getSessionTimeoutHours(), stored);
    }

    void sessionTiming_data()
    {
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<bool>("expired");
        QTest::addColumn<qint64>("remaining");
        QTest::newRow("just signed in") << qint64(24) << qint64(0) << false << qint64(1440);
        // The limit itself counts as expired: 24 h is 86,400,000 ms, and at that elapsed time the
        // session is over. One millisecond earlier it is still valid although 0 whole minutes
        // remain, so zero remaining minutes does not imply expiry.
        QTest::newRow("exactly 24 h") << qint64(24) << qint64(86'400'000) << true << qint64(0);
        QTest::newRow("one ms before") << qint64(24) << qint64(86'399'999) << false << qint64(0);
        // Two hours are 7,200,000 ms; less 30,001 leaves 7,169,999 ms, or about 119.49998 minutes,
        // reported as 119. The result must not be rounded up to 120.
        QTest::newRow("two hours, 30.001 s in") << qint64(2) << qint64(30'001) << false << qint64(119);
        // A negative advance moves the clock an hour back, before the login. The remaining time is
        // then capped at the full 120 minutes instead of growing to 180.
        QTest::newRow("login in the future") << qint64(2) << qint64(-3'600'000) << false << qint64(120);
        QTest::newRow("long past") << qint64(2) << qint64(99'000'000) << true << qint64(0);
    }
    void sessionTiming()
    {
        QFETCH(qint64, hours);
        QFETCH(qint64, elapsedMs);
        QFETCH(bool, expired);
        QFETCH(qint64, remaining);
        StorageService::saveSessionTimeoutHours(hours);
        // Saving the token also records the login time from the clock, so it has to happen before
        // the clock is advanced.
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        env->clock().advance(elapsedMs);
        QCOMPARE(StorageService::isSessionExpired(), expired);
        QCOMPARE(StorageService::getRemainingSessionMinutes(), remaining);
    }

    void noLoginTimeNeverExpires()
    {
        // Writes the user straight into the settings file, since signing in through saveToken
        // would also record a login time. The sync puts the text on disk before the service is
        // pointed at its folders again and reads it.
        QSettings ini(StorageService::settingsFilePath(), QSettings::IniFormat);
        ini.setValue("quillon_user", QString::fromUtf8(QJsonDocument(user().toJson()).toJson()));
        ini.sync();
        StorageService::setDirectoriesForTesting(env->path() + "/data", env->path() + "/cache");
        QVERIFY(StorageService::getUser());
        QVERIFY(!StorageService::getLoginTimestamp());
        // One billion milliseconds is about 277 hours, far beyond the default 24. With no login
        // time to count from, the session still reports its full 1440 minutes.
        env->clock().advance(1'000'000'000);
        QCOMPARE(StorageService::isSessionExpired(), false);
        QCOMPARE(StorageService::getRemainingSessionMinutes(), qint64(1440));
    }

    void saveUserKeepsLoginTime()
    {
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        const qint64 signedIn = *StorageService::getLoginTimestamp();
        env->clock().advance(60'000);
        // Saving the user a minute after sign-in must leave the login time alone; otherwise a
        // profile refresh would extend the session.
        StorageService::saveUser(user());
        QCOMPARE(*StorageService::getLoginTimestamp(), signedIn);
        QCOMPARE(StorageService::getUser()->name, QStringLiteral("Meera"));
    }

    void tokenNeverInTheSettingsFile()
    {
        const QString secret = "s3cr3t-token-value";
        QVERIFY(QCoro::waitFor(StorageService::saveToken(secret)));
        StorageService::saveUser(user());
        QCOMPARE(*QCoro::waitFor(StorageService::getToken()), secret);
        QCOMPARE(*QCoro::waitFor(StorageService::getToken()), secret); // a read leaves it in place
        // The token sits in CredentialStore under this key, so both ways of reading must agree.
        // Renaming the key on one side alone breaks this check.
        QCOMPARE(*QCoro::waitFor(CredentialStore::instance().read("quillon_token")), secret);
        QCOMPARE(*QCoro::waitFor(CredentialStore::instance().read("quillon_token")), secret);
        // Guards the two checks after it: they would pass on empty text without proving anything.
        // The user saved above gives the file some content.
        QVERIFY(!env->settingsText().isEmpty());
        QVERIFY(!env->settingsText().contains(secret));
        QVERIFY(!env->settingsText().contains("quillon_token"));
        // Nothing under the folders holds it either.
        QDirIterator it(env->path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY2(!f.readAll().contains(secret.toUtf8()), qPrintable(f.fileName()));
        }
    }

    // Each row plants one unreadable value in an otherwise empty store. The test then runs the
    // same full set of getters, so one bad entry must neither surface as data nor disturb the
    // others.
    void damagedValuesReadAsAbsent_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("user not json") << "quillon_user" << "{not json";
        QTest::newRow("user a list") << "quillon_user" << "[1]";
        QTest::newRow("user id as text") << "quillon_user" << R"({"id":"9"})";
        QTest::newRow("login time text") << "quillon_login_timestamp" << "yesterday";
        QTest::newRow("hours text") << "quillon_session_timeout_hours" << "many";
        QTest::newRow("hours beyond bounds") << "quillon_session_timeout_hours" << "9223372036854775807";
    }
    void damagedValuesReadAsAbsent()
    {
        QFETCH(QString, key);
        QFETCH(QString, text);
        QVERIFY(StorageService::setValue(key, text));
        QVERIFY(!StorageService::getUser());
        QVERIFY(!StorageService::getLoginTimestamp());
        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(24));
        QVERIFY(OfflineQueueStore::waiting().isEmpty());
        // An unreadable login time is treated like a missing one, so damage does not sign the user
        // out.
        QCOMPARE(StorageService::isSessionExpired(), false);
        // The bad text stays until something overwrites it.
        QCOMPARE(*StorageService::value(key), text);
    }

    void queueIdsAreUniqueWithinOneMillisecond()
    {
        // The clock stands still, so both entries are added in the same millisecond. The first id
        // is that millisecond as text and the second is one higher. The caller's own queue_id "x"
        // is overwritten.
        const QString a = OfflineQueueStore::add({{"endpoint", "e"}, {"queue_id", "x"}}, Clock::instance().nowMs());
        const QString b = OfflineQueueStore::add({{"endpoint", "e"}}, Clock::instance().nowMs());
        QVERIFY(!a.isEmpty());
        QVERIFY(a != b);
        QCOMPARE(a, QString::number(env->clock().nowMs()));
        QCOMPARE(b.toLongLong(), a.toLongLong() + 1);
        const auto queue = OfflineQueueStore::waiting();
        QCOMPARE(queue.size(), 2);
        QCOMPARE(queue[0]["queue_id"].toString(), a);
        QVERIFY(queue[0]["queued_at"].toString().contains('T'));

        QVERIFY(OfflineQueueStore::remove(a));
        const auto left = OfflineQueueStore::waiting();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left[0]["queue_id"].toString(), b);
    }

    void clearAllKeepsBrandingAndQueue()
    {
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        StorageService::saveUser(user());
        // Six differs from the default, so reading 24 after the clear shows that the setting
        // really was removed.
        StorageService::saveSessionTimeoutHours(6);
        StorageService::savePlatformBrandingText(R"({"app_name":"Lab One"})");
        OfflineQueueStore::add({{"endpoint", "e"}, {"pathology_id", 5}}, Clock::instance().nowMs());
        StorageService::cacheCatalog(StorageService::kCachedTests, "[]");
        StorageService::cacheCatalog(StorageService::patientsCacheKey(5), "[]");
        StorageService::cacheReportData(3, {{"id", 3}});
        StorageService::cacheInvoiceData(4, {{"id", 4}});
        StorageService::saveCachedReportPdf(3, "a4_with", "%PDF-1.4 x");
        StorageService::saveCachedInvoicePdf(4, "a4_with", "%PDF-1.4 y");

        // Clears the token, user, login time, session length, catalogs, and the report and invoice
        // copies. Platform branding and the offline queue stay, so work waiting to be sent is not
        // lost at sign-out.
        QCoro::waitFor(StorageService::clearAll());

        QVERIFY(!QCoro::waitFor(StorageService::getToken()));
        QVERIFY(!QCoro::waitFor(CredentialStore::instance().read("quillon_token")));
        QVERIFY(!StorageService::getUser());
        QVERIFY(!StorageService::getLoginTimestamp());
        QCOMPARE(StorageService::getSessionTimeoutHours(), qint64(24));
        QVERIFY(!StorageService::getCachedCatalog(StorageService::kCachedTests));
        QVERIFY(!StorageService::getCachedCatalog(StorageService::patientsCacheKey(5)));
        QVERIFY(!StorageService::getCachedReportData(3));
        QVERIFY(!StorageService::getCachedInvoiceData(4));
        QVERIFY(!StorageService::getCachedReportPdf(3, "a4_with"));
        QVERIFY(!StorageService::getCachedInvoicePdf(4, "a4_with"));
        QCOMPARE(*StorageService::getPlatformBrandingText(), QStringLiteral(R"({"app_name":"Lab One"})"));
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);
    }

    void cachesRoundTripAndLiveOutsideTheSettingsFile()
    {
        const QByteArray pdf = "%PDF-1.7\n\x00\x01\xff binary";
        StorageService::saveCachedReportPdf(12, "with_header_footer_a4", pdf);
        QCOMPARE(*StorageService::getCachedReportPdf(12, "with_header_footer_a4"), pdf);
        // The variant is part of the cache key: a copy saved for one layout is not returned for
        // another of the same report.
        QVERIFY(!StorageService::getCachedReportPdf(12, "without_header_footer_a4"));
        StorageService::cacheReportData(12, {{"id", 12}, {"patient", "R"}});
        QCOMPARE(StorageService::getCachedReportData(12)->value("patient").toString(), QStringLiteral("R"));
        QVERIFY(!env->settingsText().contains("cached_"));

        // A variant cannot lead the file out of the cache folder.
        StorageService::saveCachedInvoicePdf(1, "../../escape", pdf);
        // Saving and reading must turn the variant into a file name in the same way, or the copy
        // could no longer be found.
        QCOMPARE(*StorageService::getCachedInvoicePdf(1, "../../escape"), pdf);
        QVERIFY(!QFile::exists(env->path() + "/escape.cache"));
        QVERIFY(!QFile::exists(env->path() + "/cache/escape.cache"));

        StorageService::setValue("cached_pdf_5_v", "");
        QVERIFY(!StorageService::getCachedReportPdf(5, "v"));
        StorageService::setValue("cached_report_6", "<html>");
        QVERIFY(!StorageService::getCachedReportData(6));
    }

    // Copies go to disk as they came (no re-encoding), behind the caller; an earlier
    // version's base64 document still opens, and a copy handed over just before the cache
    // was emptied never lands afterwards.
    void copiesAreKeptAsTheyArrived_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<QByteArray>("opened");
        // Sized by the literal itself: the NUL inside must not end the document.
        static constexpr char pdfBytes[] = "%PDF-1.7\n\x00\x01\xff end";
        // sizeof counts the terminating NUL of the literal, hence the minus one.
        const QByteArray pdf(pdfBytes, sizeof pdfBytes - 1);
        QTest::newRow("a document as its own bytes") << "cached_pdf_3_with" << pdf << pdf;
        QTest::newRow("an earlier base64 copy") << "cached_pdf_3_with" << pdf.toBase64() << pdf;
        QTest::newRow("an invoice's earlier base64 copy") << "cached_invoice_pdf_4_with" << pdf.toBase64() << pdf;
        QTest::newRow("not base64, not a document") << "cached_pdf_3_with" << QByteArray("<html>") << QByteArray();
    }
    void copiesAreKeptAsTheyArrived()
    {
        QFETCH(QString, key);
        QFETCH(QByteArray, stored);
        QFETCH(QByteArray, opened);
        // The file is written directly, bypassing the save methods, so only the reading side is
        // tested. The folder is created first because nothing has been cached yet in this run.
        QFile file(QDir(StorageService::cacheDirectory()).filePath(key + ".cache"));
        QDir().mkpath(StorageService::cacheDirectory());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(stored);
        file.close();
        // Id and variant are fixed here and must match the keys in the rows: invoice 4 or report
        // 3, both "with". A row with another id would look up a different copy.
        const auto read = key.contains("invoice") ? StorageService::getCachedInvoicePdf(4, "with")
                                                  : StorageService::getCachedReportPdf(3, "with");
        QCOMPARE(read.value_or(QByteArray()), opened);
    }

    void detailAndDocumentWritesLandAsGiven()
    {
        // The uneven spacing is deliberate: parsing and writing the JSON again would change it, so
        // the byte comparison on disk would fail.
        const QByteArray text = R"({ "success": true,  "report": {"id": 12, "note": "as sent"} })";
        StorageService::cacheReportText(12, text);
        const QByteArray pdf = "%PDF-1.4 bytes";
        StorageService::saveCachedReportPdf(12, "with", pdf);
        // Read at once, before the writer is done: the copy just given.
        QCOMPARE(StorageService::getCachedReportData(12)->value("report").toObject().value("note").toString(), QStringLiteral("as sent"));
        QCOMPARE(*StorageService::getCachedReportPdf(12, "with"), pdf);
        // Writes finish in the background, so the files may be inspected only after this wait.
        StorageService::waitForCacheWrites();
        const auto onDisk = [](const QString &key) {
            QFile file(QDir(StorageService::cacheDirectory()).filePath(key + ".cache"));
            // A file that cannot be opened yields empty bytes, so a missing copy fails the
            // comparisons below.
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QCOMPARE(onDisk("cached_report_12"), text);
        QCOMPARE(onDisk("cached_pdf_12_with"), pdf);
        QCOMPARE(*StorageService::getCachedReportPdf(12, "with"), pdf);

        StorageService::saveCachedReportPdf(13, "with", pdf);
        // No wait comes between the save and the clear, so the write may still be pending. The
        // wait afterwards gives a late write its chance to land before the checks for absence.
        QCoro::waitFor(StorageService::clearAll());
        StorageService::waitForCacheWrites();
        QVERIFY(!StorageService::getCachedReportPdf(13, "with"));
        QVERIFY(!QFile::exists(QDir(StorageService::cacheDirectory()).filePath("cached_pdf_13_with.cache")));
    }
};

// Runs with a QCoreApplication and no GUI, which provides the event loop that QCoro::waitFor
// needs. The moc include must follow because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
