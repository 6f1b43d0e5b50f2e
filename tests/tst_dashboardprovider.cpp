/*
 * Runs DashboardProvider against canned server answers and checks both the state it ends up with
 * and the requests it sends. State comes in two ways: loads, started by setPeriod or
 * fetchDashboardMetrics, and bookings added locally through addNewBookingDynamically, which adjust
 * the same counts, revenue and recent list. A slot ending in _data supplies the rows for the slot
 * of the same name. Loads finish asynchronously, so a case either waits on the returned task or
 * polls the provider before it compares. The last case uses the dashboard held by StateRegistry
 * instead of its own, because logout has to reach it.
 */
#include "providers/AuthProvider.h"
#include "providers/DashboardProvider.h"
#include "models/RecentBookingModel.h"
#include "providers/StateRegistry.h"

#include "SignedInCase.h"

#include <QSignalSpy>
#include <QTest>
#include <limits>

namespace {
// Wraps the figures in the success and data envelope, so that a case spells out just the fields it
// is about.
QJsonObject summary(const QJsonObject &data) { return QJsonObject{{"success", true}, {"data", data}}; }

} // namespace

class TestDashboardProvider : public LabCase {
    Q_OBJECT

private Q_SLOTS:
    void periodGoesIntoTheQuery_data()
    {
        QTest::addColumn<QString>("period");
        QTest::newRow("today") << "today";
        QTest::newRow("this month") << "month";
        QTest::newRow("all time") << "all";
    }
    // No fetch is called here: setPeriod alone has to start the load, and the polling below gives
    // the event loop time to finish it.
    void periodGoesIntoTheQuery()
    {
        QFETCH(QString, period);
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({{"total_bookings", 3}}));
        DashboardProvider dashboard;
        dashboard.setPeriod(period);
        QCOMPARE(dashboard.period(), period);
        QTRY_VERIFY(dashboard.hasLoaded());
        const auto sent = server().requests("GET", "/api/pathology/dashboard");
        QCOMPARE(sent.size(), 1);
        // The whole query is compared, so an extra parameter fails the case as much as a wrong
        // period does.
        QCOMPARE(sent.first().query, "period=" + period);
        QVERIFY(dashboard.figuresLoaded());
        QCOMPARE(dashboard.totalBookings(), 3);

        // The period already chosen, after a load: nothing more is asked.
        dashboard.setPeriod(period);
        // The absence of a request cannot be polled for, so the event loop runs for 50 ms to let
        // an unwanted one arrive before the count.
        QTest::qWait(50);
        QCOMPARE(server().requests("GET", "/api/pathology/dashboard").size(), 1);
    }

    // A failed load says it failed and never turns into a day of zeros.
    void failedLoadIsShownAsFailure()
    {
        // The answers are used up in order: one good load, one failure for the forced reload of
        // the same period, and one failure for the change to "month".
        server().onSequence("GET", "/api/pathology/dashboard",
                            {FakeResponse::json(200, summary({{"total_bookings", 7}, {"recent_bookings", QJsonArray{QJsonObject{{"id", 1}}}}})),
                             FakeResponse::json(500, QJsonObject{{"message", "boom"}}),
                             FakeResponse::json(500, QJsonObject{{"message", "boom"}})});
        DashboardProvider dashboard;
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        QVERIFY(!dashboard.loadError());

        QCoro::waitFor(dashboard.fetchDashboardMetrics(true));
        QVERIFY(dashboard.loadError());
        // The error text has to carry the HTTP status, not just the server's message "boom".
        QVERIFY(dashboard.loadError()->contains("500"));
        QVERIFY(dashboard.figuresLoaded());           // the good figures of this period stay
        QCOMPARE(dashboard.totalBookings(), 7);
        QCOMPARE(dashboard.recentBookings().size(), 1);

        dashboard.setPeriod("month");                 // another period that fails to load
        // setPeriod is not awaited, so the end of its load is seen through isLoading(). That flag
        // must already be up when setPeriod returns; otherwise this check passes at once and the
        // next one sees the error left by the reload before.
        QTRY_VERIFY(!dashboard.isLoading());
        QVERIFY(dashboard.loadError());
        // The figures still held belong to the former period, so they must not count as loaded for
        // "month".
        QVERIFY(!dashboard.figuresLoaded());
    }

    // A plain fetch during a load is dropped without a trace, while a forced one sends its own
    // request.
    void noSecondLoadWhileLoadingUnlessForced()
    {
        server().on("GET", "/api/pathology/dashboard", FakeResponse::json(200, summary({}), 300));
        DashboardProvider dashboard;
        QSignalSpy changes(&dashboard, &DashboardProvider::changed);
        // The tasks are kept without being awaited, so that the three calls overlap. The load has
        // to be marked as running before the call returns, as the next line checks.
        auto first = dashboard.fetchDashboardMetrics();
        QVERIFY(dashboard.isLoading());
        // Counted after the first call, so that what that call announced is not held against the
        // skipped one.
        const int announced = changes.size();
        auto skipped = dashboard.fetchDashboardMetrics();
        QCOMPARE(changes.size(), announced);
        auto forced = dashboard.fetchDashboardMetrics(true);
        QTRY_VERIFY(!dashboard.isLoading());
        // Two requests: the first call and the forced one. A third would mean that the plain call
        // in between was not dropped.
        QCOMPARE(server().requests("GET", "/api/pathology/dashboard").size(), 2);
    }

    // Values that Money::ofRupees cannot hold as an amount: far too large in either direction,
    // infinite, or not a number.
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
        QCOMPARE(RecentBookingModel::amountTextOf(Money::ofRupees(amount)), "---");
        // A booking made here with such an amount shows no figure either.
        DashboardProvider dashboard;
        dashboard.addNewBookingDynamically(30, "S: 1", "BK-1", "Male", "Ravi", Money::ofRupees(amount), Money::ofRupees(amount));
        QCOMPARE(dashboard.recentBookings().first().amountText, "---");
    }

    // A booking made here whose paid amount or total is not known is never shown as paid,
    // and the revenue it is added to is not known from then on. (Past the money limit, an
    // amount once passed as a number made the booking "paid" and the revenue a huge figure.)
    void bookingMadeHereWithAmountsNotKnown_data()
    {
        QTest::addColumn<Money>("paid");
        QTest::addColumn<Money>("total");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<std::optional<double>>("revenue");
        // Past the money limit, so this is an amount that is not known, which is different from a
        // known zero.
        const Money none = Money::ofRupees(1e300);
        // The text shown follows the paid amount, so it is "---" although the total of 500 is
        // known. Adding an unknown sum also makes the loaded 1000 unknown.
        QTest::newRow("paid not known") << none << Money::ofRupees(500) << "unpaid" << "---" << std::optional<double>();
        // With no total to compare with, 500 paid cannot count as full payment, so the status is
        // partial. The revenue needs just the paid amount: 1000 + 500 = 1500.
        QTest::newRow("total not known") << Money::ofRupees(500) << none << "partial" << "\u20B9500" << std::optional<double>(1500);
        QTest::newRow("neither known") << none << none << "unpaid" << "---" << std::optional<double>();
        // The status compares exact amounts, not the rounded text: 499.99 is shown as ₹500 but is
        // still less than 500, so the booking is partial.
        QTest::newRow("a paisa short") << Money::ofRupees(499.99) << Money::ofRupees(500) << "partial" << "\u20B9500"
                                       << std::optional<double>(1499.99);
        // A known zero total is fully covered by a known zero payment, so this is paid and the
        // revenue stays at 1000.
        QTest::newRow("nothing to pay") << Money::ofPaise(0) << Money::ofPaise(0) << "paid" << "\u20B90" << std::optional<double>(1000);
    }
    void bookingMadeHereWithAmountsNotKnown()
    {
        QFETCH(Money, paid);
        QFETCH(Money, total);
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(std::optional<double>, revenue);
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({{"total_revenue", 1000}}));
        DashboardProvider dashboard;
        // The load has to finish before the booking is added, since the revenue column counts from
        // the 1000 it brings.
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        dashboard.addNewBookingDynamically(33, "", "BK-902", "Male", "Ravi", paid, total);
        const RecentBookingModel &entry = dashboard.recentBookings().first();
        QCOMPARE(entry.paymentStatus, PaymentStatusText::read(status));
        QCOMPARE(entry.amountText, shown);
        QCOMPARE(dashboard.totalRevenue().rupeesIfKnown(), revenue);
    }

    void bookingAddedHere_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<double>("paid");
        QTest::addColumn<double>("total");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("sampleType");
        QTest::addColumn<QString>("sampleBarcode");
        // The text is split at the colon into type and barcode; the comma stays inside the type.
        QTest::newRow("fully paid") << "Blood, Urine: BC-42" << 500.0 << 500.0 << "paid" << "Blood, Urine" << "BC-42";
        // The first colon alone splits: "a:b:c" gives type "a" and barcode "b:c".
        QTest::newRow("part paid") << "a:b:c" << 200.0 << 500.0 << "partial" << "a" << "b:c";
        // A barcode made here without a type keeps none ("Sample" once stood in for it).
        QTest::newRow("nothing paid") << "CODE" << 0.0 << 500.0 << "unpaid" << "" << "CODE";
        // An empty barcode adds no sample at all, so the last two columns are not compared for
        // this row.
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
        dashboard.addNewBookingDynamically(33, barcode, "BK-900", "Male", "Ravi", Money::ofRupees(paid), Money::ofRupees(total));
        // The counts and the new entry change together under one signal, so a listener is not told
        // halfway through.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(dashboard.totalBookings(), 1);
        QCOMPARE(dashboard.totalPatients(), 1);
        QCOMPARE(dashboard.pendingReports(), 1);
        // No revenue was loaded: a booking made here does not make one up.
        QVERIFY(!dashboard.totalRevenue().known());
        const RecentBookingModel &entry = dashboard.recentBookings().first();
        QCOMPARE(entry.paymentStatus, PaymentStatusText::read(status));
        QCOMPARE(entry.reportStatus, "in_process");
        QCOMPARE(entry.timeText, "Just now");
        // The entry keeps the barcode text whole, while its samples hold the split parts.
        QCOMPARE(entry.barcode, barcode);
        QCOMPARE(entry.bookingNo, "BK-900");
        QCOMPARE(entry.patientName, "Ravi");
        QCOMPARE(entry.age, std::optional<qint64>(33));
        QCOMPARE(entry.samples.isEmpty(), barcode.isEmpty());
        if (!entry.samples.isEmpty()) {
            QCOMPARE(entry.samples.first().type, sampleType);
            QCOMPARE(entry.samples.first().barcode, sampleBarcode);
        }
    }

    // A booking made here adds what was paid to a revenue the server gave, and leaves one
    // that could not be read not known.
    void revenueFollowsABookingMadeHere_data()
    {
        QTest::addColumn<QJsonValue>("revenue");
        QTest::addColumn<std::optional<double>>("loaded");
        QTest::addColumn<std::optional<double>>("after");
        QTest::newRow("given") << QJsonValue(1000) << std::optional<double>(1000) << std::optional<double>(1250);
        // Text with a rupee sign and grouping is read as the number 1000, so the later sum works
        // as it does for a plain number.
        QTest::newRow("given as text") << QJsonValue("\u20B91,000") << std::optional<double>(1000) << std::optional<double>(1250);
        QTest::newRow("zero") << QJsonValue(0) << std::optional<double>(0) << std::optional<double>(250);
        QTest::newRow("missing") << QJsonValue() << std::optional<double>() << std::optional<double>();
        QTest::newRow("unreadable") << QJsonValue("n/a") << std::optional<double>() << std::optional<double>();
        QTest::newRow("below 0") << QJsonValue(-5) << std::optional<double>() << std::optional<double>();
    }
    void revenueFollowsABookingMadeHere()
    {
        QFETCH(QJsonValue, revenue);
        QFETCH(std::optional<double>, loaded);
        QFETCH(std::optional<double>, after);
        QJsonObject data{{"total_bookings", 2}};
        if (!revenue.isUndefined())
            data.insert("total_revenue", revenue);
        server().onJson("GET", "/api/pathology/dashboard", 200, summary(data));
        DashboardProvider dashboard;
        QCoro::waitFor(dashboard.fetchDashboardMetrics());
        // A revenue that cannot be read does not make the load fail; that one figure is not known
        // and the others still count.
        QVERIFY(dashboard.figuresLoaded());
        QCOMPARE(dashboard.totalRevenue().rupeesIfKnown(), loaded);
        // 250 is paid out of 500, so the revenue grows by the paid part: 1000 becomes 1250, not
        // 1500.
        dashboard.addNewBookingDynamically(33, "", "BK-901", "Male", "Ravi", Money::ofRupees(250), Money::ofRupees(500));
        QCOMPARE(dashboard.totalRevenue().rupeesIfKnown(), after);
    }

    // A list that is absent from an answer leaves the former list alone, while an empty list that
    // was sent clears it.
    void recentListReplacedOnlyWhenSent()
    {
        server().onSequence("GET", "/api/pathology/dashboard",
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

    // Logging out has to clear the shared dashboard, so that the next session does not start with
    // the figures of the last one.
    void sessionEndEmptiesTheDashboard()
    {
        StateRegistry &registry = StateRegistry::instance();
        DashboardProvider &dashboard = registry.dashboard();
        registry.auth();
        // Gives the dashboard something to lose: an entry, a count and, on the next line, a period
        // other than "today".
        dashboard.addNewBookingDynamically(30, "X", "BK-1", "Female", "Meera", Money::ofRupees(100), Money::ofRupees(100));
        dashboard.setPeriod("all");
        QCoro::waitFor(registry.auth().logout());
        // Polled because the dashboard may be emptied slightly after the logout task itself has
        // finished.
        QTRY_VERIFY(dashboard.recentBookings().isEmpty());
        QCOMPARE(dashboard.totalBookings(), 0);
        QCOMPARE(dashboard.period(), "today");
        QVERIFY(!dashboard.hasLoaded());
    }
};

// Starts the cases with an event loop but no GUI. The moc file is included below because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestDashboardProvider)
#include "tst_dashboardprovider.moc"
