/*
 * Drives an AnalyticsProvider through its public calls and checks the period it chooses, the
 * request it sends and the state it shows afterwards. A preset or a custom range fixes a start and
 * an end date and starts a load; the answer then fills the figures, or sets an error beside the
 * older ones. The fixture supplies the fake server and a clock that the tests move by hand. Where
 * the default period matters, the clock is set before the provider is constructed, because that
 * period is taken then.
 */
#include "providers/AnalyticsProvider.h"

#include "SignedInCase.h"

#include <QSignalSpy>
#include <QTest>

Q_DECLARE_METATYPE(FakeResponse)

namespace {
// QDateTime(day, time) means local time, so the instant falls on the given calendar day in
// whatever zone the test runs. A UTC instant close to midnight could format as the neighbouring
// date.
qint64 localMs(QDate day, QTime time) { return QDateTime(day, time).toMSecsSinceEpoch(); }

QJsonObject answer(double revenue)
{
    return QJsonObject{{"success", true}, {"data", QJsonObject{{"total_revenue", revenue}, {"total_bookings", 4}}}};
}
} // namespace

class TestAnalyticsProvider : public SignedInCase {
    Q_OBJECT

    LabFixture::Options options() const override { return LabFixture::Options{.quietSync = true, .manualClock = true}; }

private Q_SLOTS:
    // Nothing loads on its own; the default period is the thirty days before it was made,
    // and stays so when the clock moves on.
    void startsWithThirtyDaysAndLoadsNothing()
    {
        // Half past eleven at night, so the hour added below passes midnight into 1 April. An end
        // date still reading 31 March shows that the period was fixed at construction and is not
        // worked out on each reading. 31 March less 30 days is 1 March.
        lab->env().clock().setNow(localMs(QDate(2025, 3, 31), QTime(23, 30)));
        AnalyticsProvider analytics;
        lab->env().clock().advance(3600 * 1000);
        // Gives the event loop time to deliver a load that the constructor or the clock might have
        // started; without it the checks for absence would pass too early.
        QTest::qWait(30);
        QVERIFY(!analytics.figures().hasValue());
        QVERIFY(!analytics.figures().isLoading());
        QVERIFY(!analytics.figures().error());
        QCOMPARE(analytics.preset(), "30days");
        QCOMPARE(analytics.startDateFormatted(), "2025-03-01");
        QCOMPARE(analytics.endDateFormatted(), "2025-03-31");
        QVERIFY(server().requests("GET", "/api/pathology/analytics").isEmpty());
    }

    void presetSetsThePeriodAndAsksForIt_data()
    {
        // The clock at the moment the preset is applied, not when the provider was made.
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        const QDateTime march10(QDate(2025, 3, 10), QTime(9, 0));
        QTest::newRow("today") << march10 << "today" << "2025-03-10" << "2025-03-10";
        QTest::newRow("7 days: eight dates") << march10 << "7days" << "2025-03-03" << "2025-03-10";
        // Both ends count, so going back 30 days covers 31 dates, here the whole of March.
        QTest::newRow("30 days at the month's end") << QDateTime(QDate(2025, 3, 31), QTime(12, 0)) << "30days"
                                                    << "2025-03-01" << "2025-03-31";
        QTest::newRow("this month") << march10 << "this_month" << "2025-03-01" << "2025-03-10";
        QTest::newRow("this month on its first day") << QDateTime(QDate(2025, 3, 1), QTime(8, 0)) << "this_month"
                                                     << "2025-03-01" << "2025-03-01";
        // Created on 31 March: an unknown key keeps the default period.
        QTest::newRow("unknown key keeps the dates") << march10 << "quarter" << "2025-03-01" << "2025-03-31";
        QTest::newRow("keys are exact") << march10 << "Today" << "2025-03-01" << "2025-03-31";
    }
    void presetSetsThePeriodAndAsksForIt()
    {
        QFETCH(QDateTime, now);
        QFETCH(QString, key);
        QFETCH(QString, start);
        QFETCH(QString, end);
        server().onJson("GET", "/api/pathology/analytics", 200, answer(10));
        // Construction on 31 March gives a default period of 1 to 31 March, which no preset
        // applied on 10 March yields. An ignored key therefore shows up in the dates.
        lab->env().clock().setNow(localMs(QDate(2025, 3, 31), QTime(12, 0)));
        AnalyticsProvider analytics;
        lab->env().clock().setNow(now.toMSecsSinceEpoch());

        QSignalSpy changes(&analytics, &AnalyticsProvider::changed);
        analytics.applyPreset(key);
        // An unknown key is still stored as the preset and still starts a load, only with the
        // dates left as they were.
        QCOMPARE(analytics.preset(), key);
        QCOMPARE(analytics.startDateFormatted(), start);
        QCOMPARE(analytics.endDateFormatted(), end);
        // Nothing has run the event loop since applyPreset, so loading is set within the call
        // itself. One signal covers the new preset, dates and loading state together; the second
        // comes with the answer.
        QVERIFY(analytics.figures().isLoading());
        QCOMPARE(changes.size(), 1);
        QTRY_VERIFY(!analytics.figures().isLoading());
        QCOMPARE(changes.size(), 2);
        const auto sent = server().requests("GET", "/api/pathology/analytics");
        QCOMPARE(sent.size(), 1);
        // Compared as raw text, so the order of the two parameters and the year-month-day form are
        // part of what is checked.
        QCOMPARE(sent.first().query, "start_date=" + start + "&end_date=" + end);
        QVERIFY(analytics.figures().hasValue());
        QCOMPARE(analytics.figures().value().totalRevenue, Money::ofRupees(10.0));
        QCOMPARE(analytics.figuresPeriod(), start + " to " + end);
        QVERIFY(!analytics.isStale());
    }

    void customRange()
    {
        server().onJson("GET", "/api/pathology/analytics", 200, answer(10));
        AnalyticsProvider analytics;
        // The call starts the load by itself, and the dates come from the arguments, so the clock
        // is left alone here.
        analytics.setCustomRange(QDate(2025, 1, 1), QDate(2025, 1, 15));
        QCOMPARE(analytics.preset(), "custom");
        QCOMPARE(analytics.startDateFormatted(), "2025-01-01");
        QCOMPARE(analytics.endDateFormatted(), "2025-01-15");
        QTRY_VERIFY(analytics.figures().hasValue());
    }

    // A failure keeps the last good figures, says why, and marks them as another period's.
    // A failure keeps the last good figures with their own period and says why; they are
    // stale only when that period is not the one chosen.
    void failureKeepsFiguresAndMarksThemStale_data()
    {
        QTest::addColumn<FakeResponse>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("samePeriod");
        QTest::newRow("server error") << FakeResponse::json(500, QJsonObject{}) << "Failed to load analytics: HTTP 500" << false;
        // An empty message means that the wording is not checked, only that there is an error.
        QTest::newRow("no data") << FakeResponse::json(200, QJsonObject{{"success", true}}) << "" << false;
        QTest::newRow("refused") << FakeResponse::json(200, QJsonObject{{"success", false}, {"message", "No access"}})
                                 << "No access" << false;
        QTest::newRow("same period refreshed") << FakeResponse::json(500, QJsonObject{}) << "Failed to load analytics: HTTP 500"
                                               << true;
    }
    void failureKeepsFiguresAndMarksThemStale()
    {
        QFETCH(FakeResponse, failure);
        QFETCH(QString, message);
        QFETCH(bool, samePeriod);
        // The first load takes the good answer and the second one the row's failure, so every row
        // begins with figures of 25 on show.
        server().onSequence("GET", "/api/pathology/analytics", {FakeResponse::json(200, answer(25)), failure});
        lab->env().clock().setNow(localMs(QDate(2025, 3, 10), QTime(9, 0)));
        AnalyticsProvider analytics;
        QCoro::waitFor(analytics.fetchAnalytics());
        QVERIFY(analytics.figures().hasValue());
        // 10 March less 30 days: ten days lead back to 28 February, twenty more to 8 February.
        QCOMPARE(analytics.figuresPeriod(), "2025-02-08 to 2025-03-10");
        QVERIFY(!analytics.isStale());

        // Loading the same period again fails without making the figures stale, while choosing
        // January does. The range call gives nothing to wait on here, hence the polling below.
        if (samePeriod)
            QCoro::waitFor(analytics.fetchAnalytics());
        else
            analytics.setCustomRange(QDate(2025, 1, 1), QDate(2025, 1, 2));
        QTRY_VERIFY(!analytics.figures().isLoading());
        QVERIFY(analytics.figures().error());
        if (!message.isEmpty())
            QCOMPARE(*analytics.figures().error(), message);
        QVERIFY(analytics.figures().hasValue());
        QCOMPARE(analytics.figures().value().totalRevenue, Money::ofRupees(25.0));
        QCOMPARE(analytics.figuresPeriod(), "2025-02-08 to 2025-03-10");
        QCOMPARE(analytics.period(), samePeriod ? "2025-02-08 to 2025-03-10" : "2025-01-01 to 2025-01-02");
        QCOMPARE(analytics.isStale(), !samePeriod);
    }

    // A slow answer of an earlier period never lands after a newer load, good or not.
    void onlyTheNewestLoadIsApplied()
    {
        // The good answer is held back for 400 ms and the failure comes at once, so the older load
        // finishes last.
        server().onSequence("GET", "/api/pathology/analytics",
                            {FakeResponse::json(200, answer(1), 400), FakeResponse::json(500, QJsonObject{})});
        AnalyticsProvider analytics;
        analytics.applyPreset("today");
        // Lets the first request reach the server before the second is made, so that it is the one
        // to take the slow answer.
        QTest::qWait(50);
        analytics.applyPreset("7days");
        QTRY_VERIFY(!analytics.figures().isLoading());
        // Waits well past the 400 ms. Had the late answer been applied, the figures would now have
        // a value and the error might be gone.
        QTest::qWait(600);
        QVERIFY(!analytics.figures().hasValue());
        QVERIFY(analytics.figures().error());
        QCOMPARE(analytics.preset(), "7days");
    }
};

QTEST_GUILESS_MAIN(TestAnalyticsProvider)
#include "tst_analyticsprovider.moc"
