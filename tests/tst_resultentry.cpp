/*
 * Turns report details into result entry rows and checks them, then checks what goes back to the
 * server on saving. Most cases build a JSON answer with detail(), testRow() and stored() and hand
 * it straight to ResultEntryModel::fromDetail, so no request is made. valuesToSend joins the
 * parsed rows with typed text into the map to save. The last two cases save and load through
 * ApiService against the fake server, where a good load has to come first because the failed one
 * is answered from its copy.
 */
#include "models/ResultEntryModel.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AwaitAnswer.h"
#include "LabFixture.h"
#include "SignedInCase.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Wraps booked tests and stored results as the answer for report 9: the tests sit under
// report.booking.tests, the results beside the booking. Passing {} for the results sends an empty
// list, which is not the same input as a report without the key.
QJsonObject detail(const QJsonArray &tests, const QJsonArray &results)
{
    return QJsonObject{{"success", true},
                       {"report", QJsonObject{{"id", 9}, {"booking", QJsonObject{{"tests", tests}}}, {"results", results}}}};
}

// A unit or range left out is still sent as a key with empty text, so a row made without a range
// tests empty text and not a missing key.
QJsonObject testRow(int id, const QString &name, const QString &unit = QString(), const QString &range = QString())
{
    return QJsonObject{{"id", id}, {"name", name}, {"unit", unit}, {"normal_range", range}};
}

// Takes the id as a QJsonValue so that a case can name a test by text, by a fraction or by a
// number too large for qint64.
QJsonObject stored(const QJsonValue &id, const QJsonValue &value) { return QJsonObject{{"test_id", id}, {"result_value", value}}; }

using Typed = QMap<qint64, QString>;

} // namespace

// Qt Test runs a slot once for each row its _data twin adds, and a failed QVERIFY or QCOMPARE
// leaves the slot at once. The checks therefore go from the model to its row count and then to a
// row's fields.
class TestResultEntry : public SignedInCase {
    Q_OBJECT

private Q_SLOTS:
    // What an input starts with: the stored value without blanks around it, shown as it is
    // stored ("none" and "null" are values someone typed); the server's "pending" is nothing.
    void prefill_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QString>("prefill");
        QTest::newRow("number with blanks") << QJsonValue(" 12.5 ") << "12.5";
        // A number is turned into text, and 0 has to survive as "0" and not be taken for an empty
        // value.
        QTest::newRow("zero") << QJsonValue(0) << "0";
        QTest::newRow("pending placeholder") << QJsonValue("  Pending ") << "";
        QTest::newRow("NONE as stored") << QJsonValue("NONE") << "NONE";
        QTest::newRow("null text as stored") << QJsonValue("null") << "null";
        QTest::newRow("JSON null is nothing") << QJsonValue(QJsonValue::Null) << "";
    }
    void prefill()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QString, prefill);
        const auto model = ResultEntryModel::fromDetail(detail({testRow(1, "Hb")}, {stored(1, value)}), std::nullopt, std::nullopt);
        QVERIFY(model);
        QCOMPARE(model->rows.size(), 1);
        QCOMPARE(model->rows.first().prefill, prefill);
    }

    void rowsFollowTheBookedTests()
    {
        // Four entries give two rows: the entry without an id is dropped and the second entry for
        // id 1 merges into the first, so the order is 1, 2 and the name of row 1 becomes
        // "Haemoglobin".
        const QJsonArray tests{testRow(1, "Hb", "g/dL", "13 - 17"), QJsonObject{{"name", "No id"}}, testRow(2, "WBC"),
                               QJsonObject{{"id", 1}, {"name", "Haemoglobin"}, {"unit", "g/dL"}}};
        const QJsonArray results{stored(1, "11"), stored(77, "5"), stored(2, "4000"), stored(2, "4500")};
        const auto model = ResultEntryModel::fromDetail(detail(tests, results), std::nullopt, std::nullopt);
        QVERIFY(model);
        QCOMPARE(model->rows.size(), 2);
        // A test booked twice keeps its first place and its later details.
        QCOMPARE(model->rows[0].testId, 1);
        QCOMPARE(model->rows[0].name, QStringLiteral("Haemoglobin"));
        QCOMPARE(model->rows[0].prefill, QStringLiteral("11"));
        // The later of two results for a test; a result for a test not booked is ignored.
        QCOMPARE(model->rows[1].prefill, QStringLiteral("4500"));
        // WBC was booked with empty text as its range, which is shown as three dashes.
        QCOMPARE(model->rows[1].range, QStringLiteral("---"));
        QVERIFY(!model->offlineCopy);
    }

    // A booked test the server sent without a name is not called "Parameter": its name is
    // not known.
    void aTestsNameNotGiven_data()
    {
        QTest::addColumn<QJsonObject>("test");
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << QJsonObject{{"id", 1}} << "";
        QTest::newRow("null") << QJsonObject{{"id", 1}, {"name", QJsonValue::Null}} << "";
        QTest::newRow("given") << QJsonObject{{"id", 1}, {"name", "Hb"}} << "Hb";
    }
    void aTestsNameNotGiven()
    {
        QFETCH(QJsonObject, test);
        QFETCH(QString, name);
        const auto model = ResultEntryModel::fromDetail(detail({test}, {}), std::nullopt, std::nullopt);
        QVERIFY(model);
        QCOMPARE(model->rows.size(), 1);
        QCOMPARE(model->rows.first().name, name);
    }

    // A booked test whose id is no id a record has (past 2^53 - 1, not positive, with a
    // fraction) is no row, as one without an id; an id written as text still is.
    void bookedTestIds_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<QList<qint64>>("rows");
        // Test 1 is booked beside the tried id in each case, so {1, 2} means the id was taken and
        // {1} means that entry alone was dropped.
        QTest::newRow("a number") << QJsonValue(2) << QList<qint64>{1, 2};
        QTest::newRow("text with blanks") << QJsonValue(" 2 ") << QList<qint64>{1, 2};
        // The largest qint64 is about 9.22e18, and casting a double beyond it is undefined in C++,
        // so the range has to be checked before the conversion.
        QTest::newRow("9.3e18") << QJsonValue(9.3e18) << QList<qint64>{1};
        QTest::newRow("-9.3e18") << QJsonValue(-9.3e18) << QList<qint64>{1};
        QTest::newRow("1e308") << QJsonValue(1e308) << QList<qint64>{1};
        QTest::newRow("1.5") << QJsonValue(1.5) << QList<qint64>{1};
        QTest::newRow("negative") << QJsonValue(-2) << QList<qint64>{1};
        QTest::newRow("text past 2^63") << QJsonValue("9300000000000000000") << QList<qint64>{1};
        QTest::newRow("text past 2^53") << QJsonValue("9007199254740993") << QList<qint64>{1};
    }
    void bookedTestIds()
    {
        QFETCH(QJsonValue, id);
        QFETCH(QList<qint64>, rows);
        const QJsonArray tests{testRow(1, "Hb"), QJsonObject{{"id", id}, {"name", "WBC"}}};
        const auto model = ResultEntryModel::fromDetail(detail(tests, {}), std::nullopt, std::nullopt);
        QVERIFY(model);
        QList<qint64> read;
        for (const ResultEntryRow &row : model->rows)
            read << row.testId;
        QCOMPARE(read, rows);
    }

    // Stored results that cannot be read prefill nothing and mark the entry, so that no
    // save sends blanks over them; none stored (absent, null, an empty list) is no fault.
    void unreadableResults_data()
    {
        QTest::addColumn<QJsonValue>("results");
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QString>("prefill");
        QTest::newRow("a list") << QJsonValue(QJsonArray{stored(1, "12")}) << false << "12";
        QTest::newRow("an empty list") << QJsonValue(QJsonArray()) << false << "";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << false << "";
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false << "";
        QTest::newRow("an object by test id") << QJsonValue(QJsonObject{{"1", "12"}}) << true << "";
        QTest::newRow("text") << QJsonValue("12") << true << "";
        // One bad item spoils the whole list: test 1 has a readable "12" here, but its prefill
        // stays empty too.
        QTest::newRow("an item that is no object") << QJsonValue(QJsonArray{stored(1, "12"), 5}) << true << "";
        QTest::newRow("an item naming no test") << QJsonValue(QJsonArray{stored(1, "12"), stored("Hb", "9")}) << true << "";
        // A test id past the ids any record has, or with a fraction, names no test either.
        QTest::newRow("test id 9.3e18") << QJsonValue(QJsonArray{stored(1, "12"), stored(9.3e18, "9")}) << true << "";
        QTest::newRow("test id -9.3e18") << QJsonValue(QJsonArray{stored(1, "12"), stored(-9.3e18, "9")}) << true << "";
        QTest::newRow("test id 1e308") << QJsonValue(QJsonArray{stored(1, "12"), stored(1e308, "9")}) << true << "";
        QTest::newRow("test id 1.5") << QJsonValue(QJsonArray{stored(1, "12"), stored(1.5, "9")}) << true << "";
        QTest::newRow("test id as text past 2^63")
            << QJsonValue(QJsonArray{stored(1, "12"), stored("9300000000000000000", "9")}) << true << "";
        QTest::newRow("test id as text past 2^53")
            << QJsonValue(QJsonArray{stored(1, "12"), stored("9007199254740993", "9")}) << true << "";
    }
    void unreadableResults()
    {
        QFETCH(QJsonValue, results);
        QFETCH(bool, unreadable);
        QFETCH(QString, prefill);
        // Built by hand because detail() always adds a results array, while these cases need other
        // types or no key.
        QJsonObject report{{"id", 9}, {"booking", QJsonObject{{"tests", QJsonArray{testRow(1, "Hb")}}}}};
        if (!results.isUndefined())
            report.insert("results", results);
        const auto model = ResultEntryModel::fromDetail(QJsonObject{{"success", true}, {"report", report}}, std::nullopt, std::nullopt);
        QVERIFY(model);
        QCOMPARE(model->resultsUnreadable, unreadable);
        QCOMPARE(model->rows.size(), 1);
        QCOMPARE(model->rows.first().prefill, prefill);
    }

    void rangeForThePatient_data()
    {
        // Two banded ranges apply, Both 0 to 12 years and Female 13 to 120, with the test's own 13
        // - 17 for everyone else. A woman of 30 falls in the second band and gets 12 - 15; a man
        // of 40 falls in neither and gets 13 - 17.
        QTest::addColumn<std::optional<QString>>("gender");
        QTest::addColumn<std::optional<qint64>>("age");
        QTest::addColumn<QString>("range");
        QTest::newRow("woman") << std::optional<QString>("Female") << std::optional<qint64>(30) << "12 - 15";
        QTest::newRow("child") << std::optional<QString>("Male") << std::optional<qint64>(5) << "11 - 13";
        QTest::newRow("man") << std::optional<QString>("male") << std::optional<qint64>(40) << "13 - 17";
        // The missing gender makes no difference at 5: the band for Both covers that age, and the
        // Female band starts at 13.
        QTest::newRow("child, no gender") << std::optional<QString>() << std::optional<qint64>(5) << "11 - 13";
        // Nothing is taken for what the booking does not give: the ranges it could be are named.
        QTest::newRow("woman, no age") << std::optional<QString>("Female") << std::optional<qint64>()
                                       << "depends on age (not given): Both 0–12 y: 11 - 13; Female 13–120 y: 12 - 15; "
                                          "Otherwise: 13 - 17";
        QTest::newRow("40, no gender") << std::optional<QString>() << std::optional<qint64>(40)
                                       << "depends on gender (not given): Female 13–120 y: 12 - 15; Otherwise: 13 - 17";
        // A gender that is neither male nor female is not counted as a miss of the Female band:
        // the ranges stay open and the text quotes what was given.
        QTest::newRow("40, another gender") << std::optional<QString>("Other") << std::optional<qint64>(40)
                                            << "depends on gender (given as “Other”): Female 13–120 y: 12 - 15; Otherwise: 13 - 17";
    }
    void rangeForThePatient()
    {
        QFETCH(std::optional<QString>, gender);
        QFETCH(std::optional<qint64>, age);
        QFETCH(QString, range);
        QJsonObject hb = testRow(1, "Hb", "g/dL", "13 - 17");
        hb.insert("age_wise_ranges", QJsonArray{
            QJsonObject{{"gender", "Both"}, {"age_from", 0}, {"age_to", 12}, {"unit", "Year"}, {"normal_range", "11 - 13"}},
            QJsonObject{{"gender", "Female"}, {"age_from", 13}, {"age_to", 120}, {"unit", "Year"}, {"normal_range", "12 - 15"}}});
        const auto model = ResultEntryModel::fromDetail(detail({hb}, {}), gender, age);
        QVERIFY(model);
        QCOMPARE(model->rows.first().range, range);
    }

    // Every booked id is sent; an untouched input sends back what the server holds, so a
    // save never wipes a stored result.
    void valuesToSend_data()
    {
        QTest::addColumn<QJsonArray>("results");
        QTest::addColumn<Typed>("typed");
        QTest::addColumn<Typed>("sent");
        const QJsonArray none;
        QTest::newRow("all empty") << none << Typed{} << Typed{{1, ""}, {2, ""}, {3, ""}};
        QTest::newRow("edited values trimmed") << none << Typed{{1, " 14.2 "}, {3, "Negative"}}
                                               << Typed{{1, "14.2"}, {2, ""}, {3, "Negative"}};
        // The stored " 13.1 " prefills "13.1". Typed text equal to the prefill counts as
        // untouched, so the stored text goes back with its blanks and not the trimmed form.
        QTest::newRow("prefilled, untouched") << QJsonArray{stored(1, " 13.1 "), stored(2, "none")} << Typed{{1, "13.1"}, {2, "none"}}
                                              << Typed{{1, " 13.1 "}, {2, "none"}, {3, ""}};
        // The prefill of "pending" is empty, so an empty input matches it and the placeholder is
        // sent back.
        QTest::newRow("pending placeholder untouched") << QJsonArray{stored(3, "pending")} << Typed{{3, ""}}
                                                       << Typed{{1, ""}, {2, ""}, {3, "pending"}};
        // Clearing is an edit: test 2 was prefilled "4000", the empty input differs from it, and
        // empty text is sent in its place.
        QTest::newRow("prefilled, edited and cleared") << QJsonArray{stored(1, "13.1"), stored(2, "4000")} << Typed{{1, "12.9"}, {2, ""}}
                                                       << Typed{{1, "12.9"}, {2, ""}, {3, ""}};
    }
    void valuesToSend()
    {
        QFETCH(QJsonArray, results);
        // The alias is needed here: QFETCH is a macro, and the comma in QMap<qint64, QString>
        // would split its argument in two.
        QFETCH(Typed, typed);
        QFETCH(Typed, sent);
        const auto model = ResultEntryModel::fromDetail(detail({testRow(1, "Hb"), testRow(2, "WBC"), testRow(3, "Dengue NS1")}, results),
                                                        std::nullopt, std::nullopt);
        QVERIFY(model);
        QCOMPARE(ResultEntryModel::valuesToSend(model->rows, typed), sent);
    }

    // The body a save sends, over the wire.
    void storeSendsEveryValue()
    {
        server().onJson("POST", "/api/pathology/reports/9/results", 200, QJsonObject{{"success", true}});
        QVERIFY(QCoro::waitFor(ApiService::storeReportResults(*RecordId::of(9), *ReportResultsDraft::of({{1, " 13.1 "}, {3, ""}}))).done());
        const auto requests = server().requests("POST", "/api/pathology/reports/9/results");
        QCOMPARE(requests.size(), 1);
        // Ids become text keys, and the empty value is sent rather than left out. The extra
        // parentheses keep the commas of the braces from splitting the macro's arguments.
        QCOMPARE(requests.first().json(), (QJsonObject{{"results", QJsonObject{{"1", " 13.1 "}, {"3", ""}}}}));
    }

    void loadMarksTheStoredCopy()
    {
        // This load must succeed first: it leaves the copy that the next load falls back on.
        server().onJson("GET", "/api/pathology/reports/9", 200, detail({testRow(1, "Hb")}, {stored(1, "12")}));
        ApiAnswer<ResultEntryModel> fresh = waitForAnswer(ApiService::loadResultEntry(*RecordId::of(9), std::nullopt, std::nullopt));
        QVERIFY(fresh.ok());
        QVERIFY(!fresh.value().offlineCopy);
        QCOMPARE(fresh.value().rows.first().prefill, QStringLiteral("12"));

        // Replaces the route's good answer with a gateway error page. The load still succeeds,
        // with the same row, but is marked as an offline copy.
        server().on("GET", "/api/pathology/reports/9", FakeResponse::raw(502, "<html>Bad gateway</html>"));
        ApiAnswer<ResultEntryModel> copy = waitForAnswer(ApiService::loadResultEntry(*RecordId::of(9), std::nullopt, std::nullopt));
        QVERIFY(copy.ok());
        QVERIFY(copy.value().offlineCopy);
        QCOMPARE(copy.value().rows.first().prefill, QStringLiteral("12"));

        // Report 10 was never loaded here and so has no copy to fall back on; the failure has to
        // come with a text.
        ApiAnswer<ResultEntryModel> none = waitForAnswer(ApiService::loadResultEntry(*RecordId::of(10), std::nullopt, std::nullopt));
        QVERIFY(!none.ok());
        QVERIFY(!none.error().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestResultEntry)
#include "tst_resultentry.moc"
