/*
 * Drives a ReportProvider against a fake HTTP server and checks the queries it sends, the rows and
 * counts it reads, and the state it is left in after failures, overtaken answers, writes and a
 * reset. A case registers its canned answers first, then starts a load with fetchReports or
 * setStatusFilter, waits for it to settle, and compares the provider's getters with the requests
 * the server recorded. Small builders make the JSON bodies, so a case spells out just the fields
 * it is about.
 */
#include "models/ReportModel.h"
#include "providers/ReportProvider.h"
#include "providers/StateRegistry.h"

#include "LabFixture.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QTest>

namespace {

// The booking's id is kept 100 away from the report's, so a mix-up of the two shows: report 7 has
// booking 107, and the approval path must still carry 7.
QJsonObject report(int id, const QString &status, const QString &bookingNo = QString())
{
    QJsonObject r{{"id", id}, {"booking_id", id + 100}, {"status", status}};
    // Without a booking number the row has no booking object at all, just the booking_id.
    if (!bookingNo.isEmpty())
        r.insert("booking", QJsonObject{{"id", id + 100}, {"booking_no", bookingNo}, {"patient", QJsonObject{{"name", "Asha Rao"}}}});
    return r;
}

// The default of one pending report is what cases that pass no stats expect to read back. An
// undefined value leaves the stats key out, which is a different answer from a stats object that
// lacks a count.
QJsonObject listBody(const QJsonArray &rows, const QJsonValue &stats = QJsonObject{{"pending", 1}})
{
    QJsonObject body{{"success", true}, {"data", rows}};
    if (!stats.isUndefined())
        body.insert("stats", stats);
    return body;
}

// Keeps the provider's order, so comparing with a list of ids checks the order of the rows as well
// as which ones are there.
QList<qint64> ids(const ReportProvider &p)
{
    QList<qint64> out;
    for (const ReportModel &r : p.reports())
        out << r.id;
    return out;
}

} // namespace

// Reloads are counted through listRequests, which picks out the GETs of the list path so that
// approvals and deletions do not add to the number. The exact counts need the server's record to
// start empty for every data row.
class TestReportProvider : public SignedInCase {
    Q_OBJECT

    QList<RecordedRequest> listRequests() const { return server().requests("GET", "/api/pathology/reports"); }

    // Both conditions are needed: a provider that has not started yet is not loading either, so
    // the second alone could pass before anything was read.
    void waitLoaded(ReportProvider &p)
    {
        QTRY_VERIFY(p.hasLoaded() && !p.isLoading());
    }

private Q_SLOTS:
    // "all" leaves the status out; the search goes as typed, blanks included.
    void queryForChipAndSearch_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("query");
        QTest::newRow("all, no search") << "all" << "" << "";
        QTest::newRow("pending chip") << "pending" << "" << "status=pending";
        QTest::newRow("approval chip with search") << "in_process" << "BK-12" << "search=BK-12&status=in_process";
        QTest::newRow("search untrimmed") << "all" << " Ravi " << "search=+Ravi+";
        // The expected query is compared as one exact string, so the order of the parameters and
        // their encoding count too. An unescaped "&" would end the search at "a" and start a new
        // parameter named "b".
        QTest::newRow("search with a sign") << "approved" << "a&b" << "search=a%26b&status=approved";
    }
    void queryForChipAndSearch()
    {
        QFETCH(QString, status);
        QFETCH(QString, search);
        QFETCH(QString, query);
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(1, "pending")}));
        ReportProvider provider;
        // The search goes in before the chip because exactly one request is expected and it has to
        // carry both. The rows with "all" expect a request as well, so choosing that status must
        // also load.
        provider.setSearchQuery(search);
        provider.setStatusFilter(status);   // a chip loads at once
        QTRY_COMPARE(listRequests().size(), 1);
        QCOMPARE(listRequests().first().query, query);
        waitLoaded(provider);
        QCOMPARE(ids(provider), QList<qint64>{1});
    }

    void readsListAndCounts_data()
    {
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QList<qint64>>("expected");
        // A count the server did not give, or gave unreadably, is not known (none), never 0.
        QTest::addColumn<std::optional<qint64>>("pending");
        // QTest checks that a streamed value has exactly the column's type, so a bare std::nullopt
        // would not fit; hence this typed constant and the spelled-out std::optional<qint64> in
        // the rows.
        const std::optional<qint64> none;
        QTest::newRow("list under data") << listBody({report(1, "pending"), report(2, "approved")}, QJsonObject{{"pending", 4}})
                                         << QList<qint64>{1, 2} << std::optional<qint64>(4);
        QTest::newRow("list under data.data")
            << QJsonObject{{"data", QJsonObject{{"data", QJsonArray{report(3, "pending")}}}}, {"stats", QJsonObject{{"pending", 2}}}}
            << QList<qint64>{3} << std::optional<qint64>(2);
        QTest::newRow("list under data.reports")
            << QJsonObject{{"data", QJsonObject{{"reports", QJsonArray{report(5, "pending")}}}}} << QList<qint64>{5} << none;
        QTest::newRow("no stats") << listBody({report(5, "pending")}, QJsonValue(QJsonValue::Undefined)) << QList<qint64>{5}
                                  << none;
        // The bare number 7 and the object whose id is "x" are skipped without losing their
        // neighbours, so 6 and 8 remain in order. The count of 1 comes from listBody's default.
        QTest::newRow("unreadable items left out")
            << listBody({report(6, "pending"), QJsonValue(7), QJsonObject{{"id", "x"}}, report(8, "in_process")})
            << QList<qint64>{6, 8} << std::optional<qint64>(1);
        // A chip's count as text still counts; one that is no count of anything is not known
        // and the chip shows none, as for a count that cannot be read.
        QTest::newRow("count as text") << listBody({report(1, "pending")}, QJsonObject{{"pending", " 7 "}})
                                       << QList<qint64>{1} << std::optional<qint64>(7);
        QTest::newRow("count unreadable") << listBody({report(1, "pending")}, QJsonObject{{"pending", "many"}})
                                          << QList<qint64>{1} << none;
        // 9.3e18 lies just past the largest qint64, about 9.22e18, where a plain cast from double
        // is undefined. 2^31 is one more than the largest 32-bit int, so a count that big is
        // refused although a qint64 could hold it.
        const QList<QPair<const char *, QJsonValue>> hostile{{"9.3e18", 9.3e18}, {"-9.3e18", -9.3e18}, {"1e308", 1e308},
                                                             {"-4", -4}, {"2^31", 2147483648.0}, {"text 1e308", "1e308"}};
        for (const auto &[name, count] : hostile)
            QTest::addRow("count %s", name) << listBody({report(1, "pending")}, QJsonObject{{"pending", count}})
                                            << QList<qint64>{1} << none;
    }
    void readsListAndCounts()
    {
        QFETCH(QJsonObject, body);
        QFETCH(QList<qint64>, expected);
        QFETCH(std::optional<qint64>, pending);
        server().onJson("GET", "/api/pathology/reports", 200, body);
        ReportProvider provider;
        // The task is not awaited; waitLoaded runs the event loop until the provider has taken in
        // the answer.
        auto load = provider.fetchReports();
        waitLoaded(provider);
        QCOMPARE(ids(provider), expected);
        QCOMPARE(provider.count("pending"), pending);
        // No row gives an approved count, so this must be unknown in every one of them; reading a
        // missing key as 0 would fail here.
        QCOMPARE(provider.count("approved"), std::nullopt);
    }

    // An answer that gives no counts keeps the last ones: it says nothing of them (the
    // list's quick reader once took it as counts of 0).
    void answerWithoutCountsKeepsTheLast()
    {
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(1, "pending")}, QJsonObject{{"pending", 4}}));
        ReportProvider provider;
        auto load = provider.fetchReports();
        waitLoaded(provider);
        QCOMPARE(provider.count("pending"), 4);
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(2, "pending")}, QJsonValue(QJsonValue::Undefined)));
        auto again = provider.fetchReports();
        // Waits for the new row rather than for waitLoaded, since the first load has already
        // satisfied hasLoaded. Once id 2 is there, the second answer has been applied.
        QTRY_COMPARE(ids(provider), QList<qint64>{2});
        QCOMPARE(provider.count("pending"), 4);
    }

    // A slow first answer that arrives after a quicker second one changes nothing.
    void onlyTheNewestAnswerIsApplied()
    {
        // The first answer is held back for 700 ms and the second is sent without a delay, so they
        // arrive in the reverse order of their requests.
        server().onSequence("GET", "/api/pathology/reports",
                            {FakeResponse::json(200, listBody({report(1, "pending")}, QJsonObject{{"pending", 9}}), 700),
                             FakeResponse::json(200, listBody({report(2, "approved")}, QJsonObject{{"approved", 1}}))});
        ReportProvider provider;
        auto first = provider.fetchReports();
        // The first request must have reached the server before the chip starts the second, or the
        // slow answer could go to the wrong one.
        QTRY_COMPARE(listRequests().size(), 1);
        provider.setStatusFilter("approved");
        QTRY_COMPARE(listRequests().size(), 2);
        QTRY_COMPARE(ids(provider), QList<qint64>{2});
        // Longer than the 700 ms delay, so the overtaken answer has had time to arrive and do harm
        // before the state is checked again.
        QTest::qWait(900);
        QCOMPARE(ids(provider), QList<qint64>{2});
        QCOMPARE(provider.count("approved"), 1);
        QCOMPARE(provider.count("pending"), std::nullopt);   // the newest answer did not count it
        QVERIFY(!provider.isLoading());
    }

    void failedReloadKeepsWhatWasShown()
    {
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(1, "pending")}));
        ReportProvider provider;
        auto load = provider.fetchReports();
        waitLoaded(provider);
        server().onJson("GET", "/api/pathology/reports", 500, QJsonObject{{"message", "Database is down"}});
        auto again = provider.fetchReports();
        // The rows are meant to stay the same, so the error is the only visible sign that the
        // second load has ended.
        QTRY_VERIFY(provider.loadError().has_value());
        QCOMPARE(ids(provider), QList<qint64>{1});
        QCOMPARE(provider.count("pending"), 1);
        QCOMPARE(*provider.loadError(), QStringLiteral("Database is down"));
    }

    void approvalReloadsWhateverTheAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("approved");
        QTest::newRow("approved") << 200 << true;
        QTest::newRow("refused") << 422 << false;
    }
    void approvalReloadsWhateverTheAnswer()
    {
        QFETCH(int, status);
        QFETCH(bool, approved);
        // The first answer serves the load started by the chip, the second the reload after the
        // approval. Only the second can say "approved", so the final status check proves the
        // reload was read.
        server().onSequence("GET", "/api/pathology/reports",
                            {FakeResponse::json(200, listBody({report(7, "in_process")})),
                             FakeResponse::json(200, listBody({report(7, approved ? "approved" : "in_process")}))});
        server().onJson("POST", "/api/pathology/reports/7/approve", status, QJsonObject{{"success", approved}});
        ReportProvider provider;
        provider.setStatusFilter("in_process");
        waitLoaded(provider);
        const WriteOutcome answer = QCoro::waitFor(provider.approveReport(*RecordId::of(7)));
        QCOMPARE(answer.done(), approved);
        QCOMPARE(server().requests("POST", "/api/pathology/reports/7/approve").size(), 1);
        QVERIFY(server().requests("POST", "/api/pathology/reports/7/approve").first().body.isEmpty());
        // Retries because the reload's request may reach the server after approveReport has
        // already given its outcome.
        QTRY_COMPARE(listRequests().size(), 2);
        // The reload keeps the chosen status.
        QCOMPARE(listRequests().last().query, QStringLiteral("status=in_process"));
        waitLoaded(provider);
        QCOMPARE(provider.reports().first().status, approved ? QStringLiteral("approved") : QStringLiteral("in_process"));
    }

    void deletionReloadsUnlessRefused_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<int>("loads");
        QTest::newRow("deleted") << QJsonObject{{"success", true}} << 2;
        // A refusal also comes with HTTP 200, so the success flag in the body decides the outcome,
        // not the status code.
        QTest::newRow("refused") << QJsonObject{{"success", false}, {"message", "Approved reports cannot be deleted"}} << 1;
        // No readable answer: the report may be gone, so the list shows what is there now.
        QTest::newRow("not known") << QJsonObject() << 2;
    }
    void deletionReloadsUnlessRefused()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(int, loads);
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(4, "pending")}));
        // The empty object stands for an answer that is not JSON at all: a 502 with an HTML page.
        if (answer.isEmpty())
            server().on("DELETE", "/api/reports/4", FakeResponse::raw(502, "<html>Bad gateway</html>"));
        else
            server().onJson("DELETE", "/api/reports/4", 200, answer);
        ReportProvider provider;
        auto load = provider.fetchReports();
        waitLoaded(provider);
        const WriteOutcome outcome = QCoro::waitFor(provider.deleteReport(*RecordId::of(4)));
        // For the empty object success reads as false and message as an empty string, so an
        // unknown outcome must be neither done nor carry a text.
        QCOMPARE(outcome.done(), answer.value("success").toBool());
        QCOMPARE(outcome.unknown(), answer.isEmpty());
        QCOMPARE(outcome.message, answer.value("message").toString());
        // A fixed wait, because the refused row must show that no second request comes. A retrying
        // compare would pass at 1 straight away and miss a late reload.
        QTest::qWait(200);
        QCOMPARE(listRequests().size(), loads);
    }

    // The next user sees nothing of the last.
    void endOfSessionEmptiesTheList()
    {
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(1, "pending")}));
        // This is the registry's shared provider, not a local one, so what is set here would
        // outlive the case if reset did not clear it.
        ReportProvider &provider = StateRegistry::instance().reports();
        provider.setSearchQuery("Asha");
        auto load = provider.fetchReports();
        waitLoaded(provider);
        QVERIFY(!provider.reports().isEmpty());
        provider.reset();
        QVERIFY(provider.reports().isEmpty());
        QCOMPARE(provider.searchQuery(), QString());
        QCOMPARE(provider.statusFilter(), QStringLiteral("all"));
        QCOMPARE(provider.count("pending"), std::nullopt);
    }
};

// Starts a QCoreApplication without a GUI, so nothing here may create widgets or pixmaps. The moc
// file is included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestReportProvider)
#include "tst_reportprovider.moc"
