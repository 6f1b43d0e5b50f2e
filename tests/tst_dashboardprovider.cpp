#include "providers/AuthProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/StateRegistry.h"
#include "services/OfflineSyncService.h"

#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include <QSignalSpy>
#include <QtTest>
#include <limits>

namespace {
QJsonObject summary(const QJsonObject &data) { return QJsonObject{{"success", true}, {"data", data}}; }

// 14:00 local time on 10 March 2025, so that the date texts do not depend on the zone.
QDateTime fixedNow() { return QDateTime(QDate(2025, 3, 10), QTime(14, 0), Qt::LocalTime); }

QString firstBarcode(const QVariantMap &entry)
{
    return entry.value("samples").toList().value(0).toMap().value("barcode").toString();
}
} // namespace

class TestDashboardProvider : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeLabServer> server;
    std::unique_ptr<TestEnvironment> env;

private Q_SLOTS:
    void init()
    {
        server = std::make_unique<FakeLabServer>();
        env = std::make_unique<TestEnvironment>(server->apiBase());
        OfflineSyncService::setProbeHostNameForTesting(QString());
        OfflineSyncService::startDelayMs = 60'000;
    }
    void cleanup()
    {
        StateRegistry::resetInstance();
        env.reset();
        server.reset();
    }

    void periodGoesIntoTheQuery_data()
    {
        QTest::addColumn<QString>("period");
        QTest::newRow("today") << "today";
        QTest::newRow("this month") << "month";
        QTest::newRow("all time") << "all";
    }
    void periodGoesIntoTheQuery()
    {
        QFETCH(QString, period);
        server->onJson("GET", "/api/pathology/dashboard", 200, summary({{"total_bookings", 3}}));
        DashboardProvider dashboard;
        dashboard.setPeriod(period);
        QCOMPARE(dashboard.period(), period);
        QTRY_VERIFY(dashboard.hasLoaded());
        const auto sent = server->requests("GET", "/api/pathology/dashboard");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().query, "period=" + period);
        QVERIFY(dashboard.figuresLoaded());
        QCOMPARE(dashboard.totalBookings(), 3);

        // The period already chosen, after a load: nothing more is asked.
        dashboard.setPeriod(period);
        QTest::qWait(50);
        QCOMPARE(server->requests("GET", "/api/pathology/dashboard").size(), 1);
    }

    void readsFiguresLeniently_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<qint64>("patients");
        QTest::addColumn<qint64>("tests");
        QTest::addColumn<double>("revenue");
        QTest::newRow("numbers") << QJsonObject{{"total_patients", 15}, {"tests_conducted", 40}, {"total_revenue", 2500.5}}
                                 << qint64(15) << qint64(40) << 2500.5;
        QTest::newRow("plain text") << QJsonObject{{"total_patients", "15"}, {"tests_conducted", "42.9"}, {"total_revenue", "2500.50"}}
                                    << qint64(15) << qint64(42) << 2500.5;
        QTest::newRow("grouped text") << QJsonObject{{"total_patients", "1,204"}, {"tests_conducted", "12%"}, {"total_revenue", "\u20B91,25,000.50"}}
                                      << qint64(1204) << qint64(12) << 125000.5;
        QTest::newRow("unreadable") << QJsonObject{{"total_patients", "abc"}, {"total_revenue", "n/a"}} << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("revenue past the money limit") << QJsonObject{{"total_revenue", 1e300}} << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("revenue text past the money limit")
            << QJsonObject{{"total_revenue", "\u20B9-1e300"}} << qint64(0) << qint64(0) << 0.0;
        QTest::newRow("total_tests when tests_conducted is null")
            << QJsonObject{{"tests_conducted", QJsonValue::Null}, {"total_tests", 12}} << qint64(0) << qint64(12) << 0.0;
        QTest::newRow("a present zero stays") << QJsonObject{{"tests_conducted", 0}, {"total_tests", 12}} << qint64(0) << qint64(0) << 0.0;
    }
    void readsFiguresLeniently()
    {
        QFETCH(QJsonObject, data);
        QFETCH(qint64, patients);
        QFETCH(qint64, tests);
        QFETCH(double, revenue);
        server->onJson("GET", "/api/pathology/dashboard", 200, summary(data));
        DashboardProvider dashboard;
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        QCOMPARE(dashboard.totalPatients(), patients);
        QCOMPARE(dashboard.testsConducted(), tests);
        QCOMPARE(dashboard.totalRevenue(), revenue);
    }

    // A failed load says it failed and never turns into a day of zeros.
    void failedLoadIsShownAsFailure()
    {
        server->onSequence("GET", "/api/pathology/dashboard",
                           {FakeResponse::json(200, summary({{"total_bookings", 7}, {"recent_bookings", QJsonArray{QJsonObject{{"id", 1}}}}})),
                            FakeResponse::json(500, QJsonObject{{"message", "boom"}}),
                            FakeResponse::json(500, QJsonObject{{"message", "boom"}})});
        DashboardProvider dashboard;
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        QVERIFY(!dashboard.loadError());

        QCoro::waitFor(dashboard.fetchDashboardMetrics(true));
        QVERIFY(dashboard.loadError());
        QVERIFY(dashboard.loadError()->contains("500"));
        QVERIFY(dashboard.figuresLoaded());           // the good figures of this period stay
        QCOMPARE(dashboard.totalBookings(), 7);
        QCOMPARE(dashboard.recentBookings().size(), 1);

        dashboard.setPeriod("month");                 // another period that fails to load
        QTRY_VERIFY(!dashboard.isLoading());
        QVERIFY(dashboard.loadError());
        QVERIFY(!dashboard.figuresLoaded());
    }

    void noSecondLoadWhileLoadingUnlessForced()
    {
        server->on("GET", "/api/pathology/dashboard", FakeResponse::json(200, summary({}), 300));
        DashboardProvider dashboard;
        QSignalSpy changes(&dashboard, &DashboardProvider::changed);
        auto first = dashboard.fetchDashboardMetrics();
        QVERIFY(dashboard.isLoading());
        const int announced = changes.size();
        auto skipped = dashboard.fetchDashboardMetrics();
        QCOMPARE(changes.size(), announced);
        auto forced = dashboard.fetchDashboardMetrics(true);
        QTRY_VERIFY(!dashboard.isLoading());
        QCOMPARE(server->requests("GET", "/api/pathology/dashboard").size(), 2);
    }

    void entryFromServerBooking_data()
    {
        QTest::addColumn<QJsonObject>("booking");
        QTest::addColumn<QString>("barcodeText");
        QTest::addColumn<QString>("bookingNo");
        QTest::addColumn<QString>("time");
        const QString created = QStringLiteral("created_at");
        auto ago = [](qint64 minutes) { return fixedNow().addSecs(-60 * minutes).toUTC().toString(Qt::ISODate); };
        QTest::newRow("first sample with a barcode")
            << QJsonObject{{"id", 5}, {"booking_no", "BK-5"}, {"barcode", "LAB5"}, {created, ago(0)},
                           {"samples", QJsonArray{QJsonObject{{"sample_type", QJsonObject{{"name", "Urine"}}}},
                                                  QJsonObject{{"sample_type", QJsonObject{{"name", "Serum"}}}, {"barcode", "S1"}},
                                                  QJsonObject{{"sampleType", QJsonObject{{"name", "EDTA"}}}, {"barcode", "S2"}}}}}
            << "Serum: S1" << "BK-5" << "1 min ago";
        QTest::newRow("booking barcode when no sample has one")
            << QJsonObject{{"id", 6}, {"barcode", "LAB778"}, {"samples", QJsonArray{QJsonObject{{"barcode", ""}}}}, {created, ago(2)}}
            << "Sample: LAB778" << "BK-6" << "2 mins ago";
        QTest::newRow("BC- and the id") << QJsonObject{{"id", 17}, {created, ago(59)}} << "Sample: BC-17" << "BK-17" << "59 mins ago";
        QTest::newRow("BC-000 without id") << QJsonObject{{created, ago(60)}} << "Sample: BC-000" << "BK-" << "1h ago";
        QTest::newRow("23h59") << QJsonObject{{"id", 1}, {created, ago(24 * 60 - 1)}} << "Sample: BC-1" << "BK-1" << "23h ago";
        QTest::newRow("24h") << QJsonObject{{"id", 1}, {created, ago(24 * 60)}} << "Sample: BC-1" << "BK-1" << "1d ago";
        QTest::newRow("29 days") << QJsonObject{{"id", 1}, {created, ago(29 * 24 * 60)}} << "Sample: BC-1" << "BK-1" << "29d ago";
        QTest::newRow("30 days: the date") << QJsonObject{{"id", 1}, {created, "2025-02-08 14:00:00"}} << "Sample: BC-1" << "BK-1" << "8/2/2025";
        QTest::newRow("future") << QJsonObject{{"id", 1}, {created, ago(-30)}} << "Sample: BC-1" << "BK-1" << "1 min ago";
        QTest::newRow("no time") << QJsonObject{{"id", 1}} << "Sample: BC-1" << "BK-1" << "Recent";
        QTest::newRow("not a date") << QJsonObject{{"id", 1}, {created, "yesterday"}} << "Sample: BC-1" << "BK-1" << "yesterday";
    }
    void entryFromServerBooking()
    {
        QFETCH(QJsonObject, booking);
        QFETCH(QString, barcodeText);
        QFETCH(QString, bookingNo);
        QFETCH(QString, time);
        const auto entry = DashboardProvider::entryFromBooking(booking, fixedNow());
        QVERIFY(entry);
        QCOMPARE(entry->value("barcode").toString(), barcodeText);
        QCOMPARE(entry->value("booking_no").toString(), bookingNo);
        QCOMPARE(entry->value("time").toString(), time);
        QVERIFY(!entry->value("samples").toList().isEmpty());
        QCOMPARE(entry->value("payment_status").toString(), "unpaid");
        QCOMPARE(entry->value("report_status").toString(), "pending");
        QCOMPARE(entry->value("patient_name").toString(), "Patient");
        QCOMPARE(entry->value("age").toLongLong(), 30);
    }

    void entryReadsPatientAmountAndStatuses()
    {
        const auto entry = DashboardProvider::entryFromBooking(
            {{"id", 9}, {"patient", QJsonObject{{"name", "Asha"}, {"gender", "Female"}, {"age", "41"}}}, {"net_amount", QJsonValue::Null},
             {"total_amount", "1,499.4"}, {"payment_status", "PAID"}, {"report_status", "Released"}},
            fixedNow());
        QVERIFY(entry);
        QCOMPARE(entry->value("patient_name").toString(), "Asha");
        QCOMPARE(entry->value("age").toLongLong(), 41);
        QCOMPARE(entry->value("amount").toDouble(), 1499.4);
        QCOMPARE(entry->value("amount_formatted").toString(), "\u20B91499");
        QCOMPARE(entry->value("payment_status").toString(), "paid");
        QCOMPARE(entry->value("report_status").toString(), "released");
        // A patient or sample type of the wrong kind leaves the booking out.
        QVERIFY(!DashboardProvider::entryFromBooking({{"patient", "Asha"}}, fixedNow()));
        QVERIFY(!DashboardProvider::entryFromBooking({{"samples", QJsonArray{QJsonObject{{"sample_type", "Serum"}, {"barcode", "S"}}}}}, fixedNow()));
    }

    // Rounding an amount past the integer range once printed ₹-9223372036854775808.
    void amountsPastTheLimit_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<double>("read");
        QTest::addColumn<QString>("shown");
        QTest::newRow("plain amount") << QJsonValue(1499.6) << 1499.6 << "\u20B91500";
        QTest::newRow("huge number") << QJsonValue(1e300) << 0.0 << "\u20B90";
        QTest::newRow("huge negative number") << QJsonValue(-1e300) << 0.0 << "\u20B90";
        QTest::newRow("just past the integer range") << QJsonValue(9.3e18) << 0.0 << "\u20B90";
        QTest::newRow("huge text") << QJsonValue("1e300") << 0.0 << "\u20B90";
        QTest::newRow("huge grouped text") << QJsonValue("\u20B99,300,000,000,000,000,000") << 0.0 << "\u20B90";
    }
    void amountsPastTheLimit()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(double, read);
        QFETCH(QString, shown);
        QCOMPARE(DashboardProvider::_toDouble(amount), read);
        QCOMPARE(DashboardProvider::_toDouble(amount.toVariant()), read);
        const auto entry = DashboardProvider::entryFromBooking({{"id", 3}, {"net_amount", amount}}, fixedNow());
        QVERIFY(entry);
        QCOMPARE(entry->value("amount").toDouble(), read);
        QCOMPARE(entry->value("amount_formatted").toString(), shown);
    }

    void amountTextOfNoAmount_data()
    {
        QTest::addColumn<double>("amount");
        QTest::newRow("1e300") << 1e300;
        QTest::newRow("-1e300") << -1e300;
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity();
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN();
    }
    void amountTextOfNoAmount()
    {
        QFETCH(double, amount);
        QCOMPARE(DashboardProvider::amountText(amount), "---");
        // A booking made here with such an amount shows no figure either.
        DashboardProvider dashboard;
        dashboard.addNewBookingDynamically(30, "S: 1", "BK-1", "Male", "Ravi", amount, amount);
        QCOMPARE(dashboard.recentBookings().first().toMap().value("amount_formatted").toString(), "---");
    }

    void bookingAddedHere_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sampleType");
        QTest::addColumn<QString>("sampleBarcode");
        QTest::newRow("fully paid") << "Blood, Urine: BC-42" << 500.0 << 500.0 << "paid" << "Blood, Urine" << "BC-42";
        QTest::newRow("part paid") << "a:b:c" << 200.0 << 500.0 << "partial" << "a" << "b:c";
        QTest::newRow("nothing paid") << "CODE" << 0.0 << 500.0 << "unpaid" << "Sample" << "CODE";
        QTest::newRow("no barcode") << "" << 500.0 << 500.0 << "paid" << "" << "";
    }
    void bookingAddedHere()
    {
        QFETCH(QString, barcode);
        QFETCH(double, paid);
        QFETCH(double, total);
        QFETCH(QString, status);
        QFETCH(QString, sampleType);
        QFETCH(QString, sampleBarcode);
        DashboardProvider dashboard;
        QSignalSpy changes(&dashboard, &DashboardProvider::changed);
        dashboard.addNewBookingDynamically(33, barcode, "BK-900", "Male", "Ravi", paid, total);
        QCOMPARE(changes.size(), 1);
        QCOMPARE(dashboard.totalBookings(), 1);
        QCOMPARE(dashboard.totalPatients(), 1);
        QCOMPARE(dashboard.pendingReports(), 1);
        QCOMPARE(dashboard.totalRevenue(), paid);
        const QVariantMap entry = dashboard.recentBookings().first().toMap();
        QCOMPARE(entry.value("payment_status").toString(), status);
        QCOMPARE(entry.value("report_status").toString(), "in_process");
        QCOMPARE(entry.value("time").toString(), "Just now");
        QCOMPARE(entry.value("barcode").toString(), barcode);
        const QVariantList samples = entry.value("samples").toList();
        QCOMPARE(samples.isEmpty(), barcode.isEmpty());
        if (!samples.isEmpty()) {
            QCOMPARE(samples.first().toMap().value("type").toString(), sampleType);
            QCOMPARE(firstBarcode(entry), sampleBarcode);
        }
    }

    void recentListReplacedOnlyWhenSent()
    {
        server->onSequence("GET", "/api/pathology/dashboard",
                           {FakeResponse::json(200, summary({{"recent_bookings", QJsonArray{QJsonObject{{"id", 1}}, 4, QJsonObject{{"id", 2}}}}})),
                            FakeResponse::json(200, summary({{"total_bookings", 1}})),
                            FakeResponse::json(200, summary({{"recent_bookings", QJsonArray{}}}))});
        DashboardProvider dashboard;
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        QCOMPARE(dashboard.recentBookings().size(), 2);   // the number is skipped
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        QCOMPARE(dashboard.recentBookings().size(), 2);
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        QVERIFY(dashboard.recentBookings().isEmpty());
    }

    void sessionEndEmptiesTheDashboard()
    {
        StateRegistry &registry = StateRegistry::instance();
        DashboardProvider &dashboard = registry.dashboard();
        registry.auth();
        dashboard.addNewBookingDynamically(30, "X", "BK-1", "Female", "Meera", 100, 100);
        dashboard.setPeriod("all");
        QCoro::waitFor(registry.auth().logout());
        QTRY_VERIFY(dashboard.recentBookings().isEmpty());
        QCOMPARE(dashboard.totalBookings(), 0);
        QCOMPARE(dashboard.period(), "today");
        QVERIFY(!dashboard.hasLoaded());
    }
};

QTEST_GUILESS_MAIN(TestDashboardProvider)
#include "tst_dashboardprovider.moc"
