/*
 * Checks a laboratory's test catalogue from the editor's draft and the pasted CSV down to the
 * requests that reach a scripted server and the rows that come back to the table models. A slot
 * that talks to the server first registers the answers, then drives TestManagementState with
 * QCoro::waitFor, and last compares the state, the outcome and the recorded requests. The other
 * slots feed values straight into the drafts, the CSV functions, the range rules or a chain of
 * table model, filter proxy and page proxy. Slots with a _data partner run once per row of its
 * table. Request counts are compared exactly, so a run relies on starting with an empty request
 * record.
 */
#include "models/AgeWiseRangeRules.h"
#include "models/ListPageProxy.h"
#include "models/MasterPullSummary.h"
#include "models/TestCatalogCsv.h"
#include "models/TestEditorDraft.h"
#include "models/TestPickModel.h"
#include "models/TestsTableModel.h"
#include "providers/CatalogDeskProvider.h"
#include "providers/TestManagementState.h"
#include "services/ApiService.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QTest>

using Query = QList<QPair<QString, QString>>;
using Rules = QList<AgeWiseRangeModel>;
using Lines = QList<MasterPullSummary::Line>;
// QTest keeps the cells of a data table as QVariants, so a type used in addColumn and QFETCH must
// be known to the meta-type system; without these declarations the data slots below would not
// compile.
Q_DECLARE_METATYPE(TestEditorDraft)
Q_DECLARE_METATYPE(Rules)
Q_DECLARE_METATYPE(Lines)
Q_DECLARE_METATYPE(std::optional<qint64>)
Q_DECLARE_METATYPE(TestCatalogCsv::ImportRow)

namespace TestCatalogCsv {
// What a failed comparison of rows prints.
char *toString(const ImportRow &r)
{
    // A price that is not known prints as "none", so a failed comparison tells it apart from a
    // price of 0, a difference several import rows turn on.
    const QString price = r.price.known() ? r.price.plainText() : QStringLiteral("none");
    // QCOMPARE finds this function by argument-dependent lookup, which is why it sits in the
    // namespace of ImportRow. The array it returns is allocated by QTest::toString, and the caller
    // frees it.
    return QTest::toString(QStringList{r.department, r.testProfile, r.name, r.shortName, r.code, r.priceText, price, r.unit,
                                       r.normalRange, r.cellsRead ? QStringLiteral("read") : QStringLiteral("not read")}
                               .join(QStringLiteral(" | ")));
}
} // namespace TestCatalogCsv

namespace {

// Text that does not parse gives an empty object and no error, so a slip in a literal shows up
// only as a failed comparison later on.
QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

AgeWiseRangeModel rule(const QString &gender, const QString &range)
{
    // The age bounds and the min and max texts stay at the model's defaults. Expected bodies that
    // hold a rule are built with the same helper, so both sides carry the same defaults.
    AgeWiseRangeModel r;
    r.gender = gender;
    r.normalRange = range;
    return r;
}

TestModel test(qint64 id, const QString &name)
{
    // Everything but the id and name stays at its default: no master, no profile, no short name,
    // no price. Several slots depend on these gaps, so a default filled in here would change what
    // they check.
    TestModel t;
    t.id = id;
    t.name = name;
    return t;
}

QList<DepartmentModel> masters()
{
    // The order counts: a new draft takes the first master with a usable id, so drafts built from
    // this list are expected to send department_id 4. Master 9 is the one an edit or the desk
    // chooses.
    DepartmentModel a;
    a.id = 4;
    a.name = QStringLiteral("Haematology");
    DepartmentModel b;
    b.id = 9;
    b.name = QStringLiteral("Biochemistry");
    return {a, b};
}

QList<TestPackageModel> profiles()
{
    // Profile 21 lists test 77 and no other. The filter slots and derivedTexts() find test 77
    // through this list, not through a profile field on the test itself.
    TestPackageModel p;
    p.id = 21;
    p.name = QStringLiteral("Anaemia Profile");
    p.tests = {test(77, QStringLiteral("Serum Iron"))};
    return {p};
}

QList<SampleTypeModel> sampleTypes()
{
    // Sample type 5 is the only one listed, yet edits of tests that store 3 are expected to send 3
    // back, so this list does not limit which stored ids a draft keeps.
    SampleTypeModel s;
    s.id = 5;
    s.name = QStringLiteral("Serum");
    return {s};
}

TestCatalogCsv::ImportRow importRow(const QString &department, const QString &profile, const QString &name,
                                    const QString &shortName, const QString &code, const QString &priceText,
                                    std::optional<double> price, const QString &unit, const QString &range,
                                    bool cellsRead = true)
{
    // The braces fill the row by position, and eight of the ten values are strings, so a changed
    // member order would still compile and put values in the wrong fields. An empty price goes
    // through Money::ofRupees and becomes an amount that is not known, which differs from 0.
    return {department, profile, name, shortName, code, priceText, Money::ofRupees(price), unit, range, cellsRead};
}

} // namespace

// The test case proper. The base class supplies server() and the signed-in session and calls the
// two hooks; each private slot then builds its own state, drafts or models, so nothing but the
// server and the ApiLimits values is shared between slots.
class TestTestManagement : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // These limits are shared values and not members of the case, so they outlive it; finish()
        // has to undo whatever is set here.
        ApiLimits::defaultMs = 1500;
        ApiLimits::longMs = 1500;
    }
    void finish() override
    {
        ApiLimits::reset();
    }

private Q_SLOTS:
    // A master, profile or sample type the server sent without an id is never named in a
    // test's body: a new test opens on the first that has one, a pick without one goes as
    // null (department_id, test_package_id), and a list with an entry without one cannot
    // be put into the draft at all (sample_type_ids), so nothing goes as 0.
    void testBodyNamesOnlyRecordsWithIds()
    {
        // This profile keeps its default id and stands first in the list, so the draft has to pass
        // over it to reach profile 12.
        TestPackageModel nameless;
        nameless.name = QStringLiteral("Liver Profile");
        TestPackageModel profile;
        profile.id = 12;
        profile.name = QStringLiteral("Lipid Profile");
        TestEditorDraft added = TestEditorDraft::forNew({DepartmentModel{0, QStringLiteral("Unnumbered"), std::nullopt, 0, 0, {}},
                                                         DepartmentModel{4, QStringLiteral("Biochemistry"), std::nullopt, 0, 0, {}}},
                                                        {nameless, profile});
        // With masters 0 and 4 and profiles without an id and 12, the draft is expected to have
        // opened on 4 and 12 without anything being picked.
        added.name = QStringLiteral("Serum Iron");
        QJsonObject body = added.toBody();
        QCOMPARE(body.value("department_id"), QJsonValue(4));
        QCOMPARE(body.value("test_package_id"), QJsonValue(12));

        // RecordId::of answers nothing for 0 and for -1, so both assignments empty the draft's
        // choice, and the body then has to carry null in place of the 4 and 12 seen above.
        added.departmentId = RecordId::of(0);
        added.packageId = RecordId::of(-1);
        // allOf is all or nothing: one unusable id among {0, 3} empties the whole answer and does
        // not shorten it to {3}. The result must therefore be tested before it is dereferenced,
        // unless the ids are known to be usable as on the next line.
        QVERIFY(!RecordId::allOf({0, 3}));
        added.setSampleTypes(*RecordId::allOf({3}));
        body = added.toBody();
        QCOMPARE(body.value("department_id"), QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value("test_package_id"), QJsonValue(QJsonValue::Null));
        QCOMPARE(body.value("sample_type_ids"), QJsonValue(QJsonArray{3}));
        QCOMPARE(body.value("sample_type_id"), QJsonValue(3));
    }

    // A stored test that names a sample type by an id that is no record's cannot send it
    // back: the edit draft leaves it out, and its note names it, so that the form says so
    // before the desk saves the shorter list. A choice of the desk's replaces the list and
    // the note with it.
    void storedSampleTypesWithoutIds_data()
    {
        // The columns give the stored list and the stored single id, then what the body must send
        // for each, then the note the form shows.
        QTest::addColumn<QList<qint64>>("listed");
        QTest::addColumn<std::optional<qint64>>("single");
        QTest::addColumn<QJsonArray>("sentIds");
        QTest::addColumn<QJsonValue>("sentSingle");
        QTest::addColumn<QString>("note");
        // The wording for exactly one unreadable id, shared by the two rows whose only bad id is
        // 0. With several ids the sentence turns to the plural, as the last row spells out.
        const QString one = QStringLiteral("The sample type id 0 stored for this test could not be read: saving leaves it out "
                                           "of the test's sample types.");
        QTest::newRow("all readable") << QList<qint64>{3, 5} << std::optional<qint64>(3) << QJsonArray{3, 5} << QJsonValue(3)
                                      << QString();
        // No single id is stored here, yet 3 is sent as one: the single id in the body is the
        // first id left in the list, not a copy of the stored field.
        QTest::newRow("0 in the list") << QList<qint64>{0, 3} << std::optional<qint64>() << QJsonArray{3} << QJsonValue(3)
                                       << one;
        // The list itself is readable, so the note has to come from the single field. Looking only
        // at the list would drop this 0 without a word.
        QTest::newRow("the single id 0 beside a readable list")
            << QList<qint64>{3} << std::optional<qint64>(0) << QJsonArray{3} << QJsonValue(3) << one;
        QTest::newRow("the single id alone, below 0")
            << QList<qint64>{} << std::optional<qint64>(-2) << QJsonArray{} << QJsonValue(QJsonValue::Null)
            << QStringLiteral("The sample type id -2 stored for this test could not be read: saving leaves it out of the "
                              "test's sample types.");
        // The list is read before the single field and a repeated id is named once: 0, 4, -7, 0
        // with single -7 gives "0, -7" in the note and leaves 4 as the one id sent, in the list
        // and alone.
        QTest::newRow("several, each named once")
            << QList<qint64>{0, 4, -7, 0} << std::optional<qint64>(-7) << QJsonArray{4} << QJsonValue(4)
            << QStringLiteral("The sample type ids 0, -7 stored for this test could not be read: saving leaves them out of "
                              "the test's sample types.");
    }
    void storedSampleTypesWithoutIds()
    {
        QFETCH(QList<qint64>, listed);
        QFETCH(std::optional<qint64>, single);
        QFETCH(QJsonArray, sentIds);
        QFETCH(QJsonValue, sentSingle);
        QFETCH(QString, note);
        TestModel stored = test(31, QStringLiteral("Haemoglobin"));
        stored.sampleTypeIds = listed;
        stored.sampleTypeId = single;
        TestEditorDraft edit = *TestEditorDraft::forEdit(stored, sampleTypes());
        QCOMPARE(edit.unreadNote(), note);
        const QJsonObject body = edit.toBody();
        QCOMPARE(body.value("sample_type_ids"), QJsonValue(sentIds));
        QCOMPARE(body.value("sample_type_id"), sentSingle);

        // The choice replaces the list and does not add to it. In the last row the ids to send go
        // from [4] to [5], and the note empties because the list no longer stems from the stored
        // test.
        edit.chooseSampleType(RecordId::of(5));
        QCOMPARE(edit.unreadNote(), QString());
        QCOMPARE(edit.toBody().value("sample_type_ids"), QJsonValue(QJsonArray{5}));
    }

    // A test the server sent without a name or a code: the lists say so ("---" in the
    // booking's picker, the tests table's dash), and an edit sends back what was given,
    // not the sample name and code that once stood in ("Diagnostic Test", "TEST").
    void nameAndCodeNotGivenStayNotKnown()
    {
        // The answer holds an id and a price and nothing else. fromJson gives an optional, so it
        // is verified before it is dereferenced below.
        const std::optional<TestModel> read = TestModel::fromJson(QJsonObject{{"id", 44}, {"price", 150}});
        QVERIFY(read);
        QCOMPARE(read->name, QString());
        QCOMPARE(read->shortName, QString());
        TestsTableModel table;
        table.setRows({*read}, {});
        QCOMPARE(table.index(0, TestsTableModel::Name).data().toString(), QStringLiteral("\u2013"));
        TestPickModel picker;
        picker.setCatalogue({*read});
        // The picker's text goes on after the dashes and blanks, so only its beginning is
        // compared; the full text is printed if that fails.
        QVERIFY2(picker.index(0).data().toString().startsWith(QStringLiteral("---   ")), qPrintable(picker.index(0).data().toString()));
        // An edit sends the empty code as it was read. A new draft without a short name differs:
        // its body carries the code "TEST", as editorPayload_data() shows.
        const QJsonObject body = TestEditorDraft::forEdit(*read, sampleTypes())->toBody();
        QCOMPARE(body.value("name").toString(), QString());
        QCOMPARE(body.value("code").toString(), QString());
        QCOMPARE(body.value("short_name").toString(), QString());
    }

    // The tests list asks the server for the search, master and sample type that are set,
    // never the profile.
    void testsQueryKeys_data()
    {
        // In the three id columns 0 means that the filter is not set; the slot turns it into no
        // filter at all and does not pass 0 to the state.
        QTest::addColumn<QString>("search");
        QTest::addColumn<qint64>("department");
        QTest::addColumn<qint64>("sampleType");
        QTest::addColumn<qint64>("package");
        QTest::addColumn<Query>("expected");
        QTest::newRow("nothing set") << "" << qint64(0) << qint64(0) << qint64(0) << Query{};
        // Profile 21 is set but no query item is expected, because the profile is applied by the
        // filter over the loaded rows and not by the server.
        QTest::newRow("profile alone is local") << "" << qint64(0) << qint64(0) << qint64(21) << Query{};
        QTest::newRow("search untrimmed") << " hb " << qint64(0) << qint64(0) << qint64(0) << Query{{"search", " hb "}};
        // The ampersand separates query items, so it must be sent encoded; otherwise the server
        // would see "iron " as the search and a stray item after it. The expected order is search,
        // master, sample type.
        QTest::newRow("all three") << "iron & folate" << qint64(4) << qint64(5) << qint64(21)
                                   << Query{{"search", "iron & folate"}, {"department_id", "4"}, {"sample_type_id", "5"}};
    }
    void testsQueryKeys()
    {
        QFETCH(QString, search);
        QFETCH(qint64, department);
        QFETCH(qint64, sampleType);
        QFETCH(qint64, package);
        QFETCH(Query, expected);
        // An empty but successful list is enough here, since the slot looks at the request and not
        // at its answer.
        server().onJson("GET", "/api/pathology/tests", 200, QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        TestManagementState state;
        state.testsView.search = search;
        if (department)
            state.testsView.departmentFilter = department;
        if (sampleType)
            state.testsView.sampleTypeFilter = sampleType;
        if (package)
            state.testsView.packageFilter = package;
        // waitFor runs the event loop until the coroutine has finished, so the request is on
        // record when the next line reads it.
        QCoro::waitFor(state.fetchTests());
        const auto sent = server().requests("GET", "/api/pathology/tests");
        QCOMPARE(sent.size(), 1);
        Query got;
        // FullyDecoded undoes percent encoding but leaves a plus sign alone, so a blank sent as
        // "+" is turned back by hand. A search with a real plus sign would be misread by this
        // step; none of the rows has one.
        for (const auto &item : sent.first().queryItems().queryItems(QUrl::FullyDecoded))
            got.append({item.first, QString(item.second).replace(QLatin1Char('+'), QLatin1Char(' '))});
        QCOMPARE(got, expected);
        // A successful empty answer is a real list: the built-in examples must not appear for it,
        // unlike after a first load that fails.
        QVERIFY(state.tests().isEmpty());
    }

    // A failed reload keeps the tests shown; only a first load that fails shows the
    // built-in tests.
    void failedReloadKeepsTests()
    {
        // Answers are handed out in order: the first fetch gets one test, the second a 500.
        server().onSequence("GET", "/api/pathology/tests",
                            {FakeResponse::json(200, QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 8}, {"name", "ESR"}}}}}),
                             FakeResponse::json(500, QJsonObject{{"message", "down"}})});
        TestManagementState state;
        QCoro::waitFor(state.fetchTests());
        QCOMPARE(state.tests().size(), 1);
        QCoro::waitFor(state.fetchTests());
        QCOMPARE(state.tests().size(), 1);
        QCOMPARE(state.tests().first().name, QStringLiteral("ESR"));
        // The kept rows and the error exist side by side, so a caller that wants to know whether
        // the list is current has to look at the error and not at the number of rows.
        QVERIFY(state.testsError().has_value());

        // This replaces the sequence registered above for the same route, and the new state below
        // has no earlier success to fall back on.
        server().onJson("GET", "/api/pathology/tests", 500, QJsonObject{});
        TestManagementState fresh;
        QCoro::waitFor(fresh.fetchTests());
        // Twelve is the number of built-in examples, so adding or removing one means changing it
        // here and in builtInTestsAreNeverWritten().
        QCOMPARE(fresh.tests().size(), 12);
        QVERIFY(fresh.tests().first().isBuiltIn);
    }

    // When the server never gave the tests, the built-in examples stand in. Their ids are
    // those of real tests on the server, so no change or delete of one is ever sent, and
    // the catalogue views (the formula builder's operands, the specimen counts) take none
    // of them; a new test may still be added.
    void builtInTestsAreNeverWritten()
    {
        server().onJson("GET", "/api/pathology/tests", 500, QJsonObject{{"message", "Database offline"}});
        // Only the POST gets an answer at this point, because a new test is the one write this
        // slot expects to go out while the examples are shown.
        server().onJson("POST", "/api/pathology/tests", 201, QJsonObject{{"success", true}});
        TestManagementState state;
        // The desk provider works on the state through a pointer and follows its later loads, so
        // the state is declared first and outlives it.
        CatalogDeskProvider desk(&state);
        QCoro::waitFor(state.fetchTests());
        QVERIFY(state.showsBuiltInTests());
        QCOMPARE(state.testsLoad().status(), LoadStatus::failed);
        QCOMPARE(state.testsError(), std::optional<QString>(QStringLiteral("Database offline")));
        QCOMPARE(state.tests().size(), 12);
        // The same failed load gives two views: twelve rows in the page's state and none for the
        // catalogue views.
        QVERIFY(desk.tests().isEmpty());

        // The example has a usable record id, otherwise the dereference below would fail. The
        // refusal must therefore come from the row being built in, not from an id that is missing.
        const TestModel example = state.tests().first();
        const WriteOutcome deleted = QCoro::waitFor(state.deleteTest(*example.recordId()));
        QVERIFY(deleted.refused());
        QCOMPARE(deleted.message, TestManagementState::kBuiltInRefusal);
        TestEditorDraft edit = *TestEditorDraft::forEdit(example, {});
        edit.name = QStringLiteral("Renamed");
        QVERIFY(QCoro::waitFor(state.saveTest(edit)).refused());
        const auto bulk = QCoro::waitFor(state.deleteTests(state.tests().mid(0, 3)));
        QCOMPARE(bulk.deleted, 0);
        QCOMPARE(bulk.refused.size(), 3);
        // A refused line starts with the test's name and ends with the reason, so only the end is
        // compared with the shared refusal text.
        QVERIFY(bulk.refused.first().endsWith(TestManagementState::kBuiltInRefusal));
        // This looks at the whole record so far, so it has to stand before the new test is saved
        // below: that save adds a POST and would break the check.
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method == QLatin1String("GET"), qPrintable(r.method + QLatin1Char(' ') + r.path));

        // The draft does not come from an example and its master is 4, the first of masters(), so
        // the state lets it through even though the examples are still shown.
        TestEditorDraft added = TestEditorDraft::forNew(masters(), {});
        added.name = QStringLiteral("Serum Iron");
        QVERIFY(QCoro::waitFor(state.saveTest(added)).done());
        QCOMPARE(server().requests("POST", "/api/pathology/tests").size(), 1);

        // The laboratory's list replaces the examples everywhere.
        server().onJson("GET", "/api/pathology/tests", 200,
                        QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "ESR"}}}}});
        QCoro::waitFor(state.fetchTests());
        QVERIFY(!state.showsBuiltInTests());
        QCOMPARE(desk.tests().size(), 1);
        // The delete route is registered just before use. With the laboratory's own list loaded,
        // the same call that was refused above must now reach the server exactly once.
        server().onJson("DELETE", "/api/pathology/tests/1", 200, QJsonObject{{"success", true}});
        QVERIFY(QCoro::waitFor(state.deleteTest(*RecordId::of(1))).done());
        QCOMPARE(server().requests("DELETE", "/api/pathology/tests/1").size(), 1);
    }

    // The catalogue views see each list's load as the page's state holds it: a failed load
    // stays failed (no value), a failed reload keeps the list and says it failed.
    void deskTellsFailedFromEmpty()
    {
        // Three loads in a row: a failure with a message, an empty success, and a failure whose
        // body has no message.
        server().onSequence("GET", "/api/pathology/departments",
                            {FakeResponse::json(500, QJsonObject{{"message", "Database offline"}}),
                             FakeResponse::json(200, QJsonObject{{"success", true}, {"data", QJsonArray{}}}),
                             FakeResponse::json(502, QJsonObject{})});
        TestManagementState state;
        CatalogDeskProvider desk(&state);
        QCoro::waitFor(state.fetchDepartments());
        QCOMPARE(desk.masters().status(), LoadStatus::failed);
        // After a first load that failed there is no value at all, which is how a view can tell
        // "not known" from "none".
        QVERIFY(!desk.masters().hasValue());
        QCOMPARE(desk.masters().error(), std::optional<QString>(QStringLiteral("Database offline")));
        QCoro::waitFor(state.fetchDepartments());
        QCOMPARE(desk.masters().status(), LoadStatus::loaded);
        // An empty list counts as a value, so hasValue() must not be read as "has entries".
        QVERIFY(desk.masters().hasValue());
        QCoro::waitFor(state.fetchDepartments());
        QCOMPARE(desk.masters().status(), LoadStatus::failed);
        // Status failed together with a value means that the list of the last good load is still
        // there. Status alone does not say whether there is something to show.
        QVERIFY(desk.masters().hasValue());
        // The 502 answer carries no message, yet an error text is still expected, so a view has
        // something to print.
        QVERIFY(desk.masters().error().has_value());
    }

    // Three deletes, one after the other in selection order; one refused. Two are counted,
    // the refusal keeps the server's words, the selection is emptied and the list reloaded.
    void bulkDeleteOfThreeWithOneFailure()
    {
        server().onJson("GET", "/api/pathology/tests", 200, QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        server().onJson("DELETE", "/api/pathology/tests/{id}", 200, QJsonObject{{"success", true}});
        // The exact path has to win over the {id} pattern registered above, so the delete of test
        // 12 is refused while 11 and 13 succeed.
        server().onJson("DELETE", "/api/pathology/tests/12", 422, QJsonObject{{"message", "Test is used in bookings."}});
        TestManagementState state;
        state.setTestsForTesting({test(11, "ESR"), test(12, "CRP"), test(13, "LDH")});
        // The selection runs 13, 12, 11 against a list of 11, 12, 13, so the recorded order shows
        // which of the two the deletes follow.
        state.testsView.selectedIds = {13, 12, 11};
        const auto result = QCoro::waitFor(state.deleteTests(state.selectedShownTests()));
        QCOMPARE(result.deleted, 2);
        QCOMPARE(result.refused, QStringList{QStringLiteral("CRP: Test is used in bookings.")});
        // The 422 is a clear answer and belongs to the refused ones; unknown must stay empty
        // because no delete was left without an answer.
        QVERIFY(result.unknown.isEmpty());
        QStringList paths;
        // The list reload puts a GET on the same record, so the deletes are picked out by method
        // before their order is compared.
        for (const RecordedRequest &r : server().requests())
            if (r.method == QLatin1String("DELETE"))
                paths << r.path;
        QCOMPARE(paths, (QStringList{"/api/pathology/tests/13", "/api/pathology/tests/12", "/api/pathology/tests/11"}));
        QVERIFY(state.testsView.selectedIds.isEmpty());
        // The reload may still be under way when deleteTests() answers, so the check is repeated
        // while the event loop runs. One GET is expected for the three deletes, not one per
        // delete.
        QTRY_COMPARE(server().requests("GET", "/api/pathology/tests").size(), 1);
    }

    // Tests without a usable id are never deleted in bulk: nothing is sent for them, none is
    // counted as deleted, and each is named among those not deleted with the reason.
    void bulkDeleteSendsNothingForTestsWithoutAnId_data()
    {
        QTest::addColumn<qint64>("bad");
        QTest::newRow("id 0") << qint64(0);
        QTest::newRow("id -3") << qint64(-3);
    }
    void bulkDeleteSendsNothingForTestsWithoutAnId()
    {
        QFETCH(qint64, bad);
        server().onJson("GET", "/api/pathology/tests", 200, QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        server().onJson("DELETE", "/api/pathology/tests/{id}", 200, QJsonObject{{"success", true}});
        TestManagementState state;
        // Both tests carry the same bad id, so they can be told apart only by name; two refusals
        // are still expected, one for each test.
        state.setTestsForTesting({test(bad, "ESR"), test(bad, "CRP")});
        const auto result = QCoro::waitFor(state.deleteTests(state.tests()));
        QCOMPARE(result.deleted, 0);
        QCOMPARE(result.refused.size(), 2);
        // The answers registered above would have accepted a delete, so this refusal has to come
        // from the state itself.
        QVERIFY(result.refused.first().startsWith(QStringLiteral("ESR: The server sent this test without an id")));
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method != QLatin1String("DELETE"), qPrintable(r.path));
        // Neither is ever selected, so no bulk delete can name them.
        state.testsView.selectedIds = {bad};
        // The table is checked on three routes: setSelectedIds drops the bad id, setData answers
        // false for the tick, and the cell does not offer a check box to tick.
        TestsTableModel model;
        model.setRows(state.tests(), {});
        model.setSelectedIds(state.testsView.selectedIds);
        QVERIFY(model.selectedIds().isEmpty());
        QVERIFY(!model.setData(model.index(1, TestsTableModel::Select), Qt::Checked, Qt::CheckStateRole));
        QVERIFY(!(model.flags(model.index(1, TestsTableModel::Select)) & Qt::ItemIsUserCheckable));
    }

    // Only selected rows the view shows are deleted: an id hidden by the search or gone
    // from the list stays out.
    void bulkDeleteTakesOnlyShownSelection()
    {
        TestManagementState state;
        state.setTestsForTesting({test(11, "ESR"), test(12, "CRP"), test(13, "Serum LDH")});
        // Id 99 is selected but belongs to no test in the list, as happens when a test has gone
        // since it was ticked.
        state.testsView.selectedIds = {13, 99, 12, 11};
        // The letter r occurs in "ESR", "CRP" and "Serum LDH" whatever its case, so only 99 falls
        // out, and the rest keep the selection's order 13, 12, 11.
        state.testsView.search = QStringLiteral("r");
        QList<qint64> ids;
        for (const TestModel &t : state.selectedShownTests())
            ids << t.id;
        QCOMPARE(ids, (QList<qint64>{13, 12, 11}));
        // The selection is unchanged; only the search differs. Tests 11 and 12 stay selected but
        // hidden, and a delete now would take 13 alone.
        state.testsView.search = QStringLiteral("serum");
        ids.clear();
        for (const TestModel &t : state.selectedShownTests())
            ids << t.id;
        QCOMPARE(ids, QList<qint64>{13});
    }

    // The editor's payload: add and edit.
    void editorPayload_data()
    {
        QTest::addColumn<TestEditorDraft>("draft");
        QTest::addColumn<QJsonObject>("expected");

        // The body of a new draft on master 4 and profile 21 with nothing typed. The rows below
        // copy it and change just the keys they are about, so a key added to the payload has to be
        // added here too.
        const QJsonObject base = object(R"({"name":"","code":"TEST","short_name":"","print_heading":"",
            "sample_type_ids":[],"sample_type_id":null,"unit":"","default_value":"","test_method":"","normal_range":"",
            "age_wise_ranges":[],"min_range":"","max_range":"","machine_keyword":"","notes_comments":"","interpretation":"",
            "department_id":4,"test_package_id":21,"is_widal":false,"is_title_bold":false,"is_underline":false,"is_dlc_formula":false})");
        // A literal that does not parse would give an empty object; counting the 22 keys catches
        // that before the copies are made.
        QCOMPARE(base.size(), 22);

        TestEditorDraft add = TestEditorDraft::forNew(masters(), profiles());
        // Blanks around the name are cut off, and the notes are cut the same way while the line
        // break inside them stays.
        add.name = QStringLiteral("  Serum Iron ");
        add.notes = QStringLiteral(" line one\nline two ");
        QJsonObject addBody = base;
        addBody["name"] = "Serum Iron";
        addBody["notes_comments"] = "line one\nline two";
        QTest::newRow("add: first master and profile, code TEST") << add << addBody;

        TestEditorDraft picked = add;
        // Removing 7 from {7, 5} leaves 5, which then has to be sent both as the list and as the
        // single id. Had the single id been fixed when the list was set, it would still be 7.
        picked.setSampleTypes(*RecordId::allOf({7, 5}));
        picked.removeSampleType(*RecordId::of(7));
        // A typed short name serves as the code as well, so "FE" takes the place of "TEST" once
        // the blanks are cut off.
        picked.shortName = QStringLiteral(" FE ");
        picked.isWidal = true;
        QJsonObject pickedBody = addBody;
        pickedBody["sample_type_ids"] = QJsonArray{5};
        pickedBody["sample_type_id"] = 5;
        pickedBody["code"] = "FE";
        pickedBody["short_name"] = "FE";
        pickedBody["is_widal"] = true;
        QTest::newRow("add: chips and flags") << picked << pickedBody;

        // Without masters and profiles the draft has nothing to open on, and both ids go as null.
        TestEditorDraft none = TestEditorDraft::forNew({}, {});
        none.name = QStringLiteral("X");
        QJsonObject noneBody = base;
        noneBody["name"] = "X";
        noneBody["department_id"] = QJsonValue::Null;
        noneBody["test_package_id"] = QJsonValue::Null;
        QTest::newRow("add: no masters or profiles") << none << noneBody;

        TestModel stored = test(31, QStringLiteral("Haemoglobin"));
        stored.shortName = QStringLiteral("HB");
        stored.sampleTypeIds = {3, 5};
        stored.sampleTypeId = 3;
        stored.departmentId = 9;
        stored.unit = QStringLiteral("g/dL");
        stored.ageWiseRanges = {rule("Male", "13 - 17")};
        stored.isDlcFormula = true;
        TestEditorDraft edit = *TestEditorDraft::forEdit(stored, sampleTypes());
        // The short name is cleared after the draft was loaded, so the body sends an empty short
        // name but still the code "HB" the test came with. Working out the code from the field as
        // it stands would change it on the server.
        edit.shortName.clear();
        QJsonObject editBody = base;
        editBody["name"] = "Haemoglobin";
        editBody["code"] = "HB";
        editBody["short_name"] = "";
        editBody["unit"] = "g/dL";
        editBody["sample_type_ids"] = QJsonArray{3, 5};
        editBody["sample_type_id"] = 3;
        // Master 9 comes from the stored test; unlike a new draft, the edit does not move to the
        // first master of a list.
        editBody["department_id"] = 9;
        // The test is in no profile, and stays in none.
        editBody["test_package_id"] = QJsonValue::Null;
        editBody["age_wise_ranges"] = QJsonArray{rule("Male", "13 - 17").toJson()};
        editBody["is_dlc_formula"] = true;
        QTest::newRow("edit: loaded values, code keeps the loaded short name") << edit << editBody;

        TestEditorDraft cleared = edit;
        // Choosing nothing empties the list and sends null for the single id, so the earlier 3
        // does not linger in one of the two keys.
        cleared.chooseSampleType(std::nullopt);
        QJsonObject clearedBody = editBody;
        clearedBody["sample_type_ids"] = QJsonArray{};
        clearedBody["sample_type_id"] = QJsonValue::Null;
        QTest::newRow("edit: none chosen") << cleared << clearedBody;

        TestEditorDraft ranged = add;
        // The range field is empty in this draft, so setting the rules also writes their summary
        // into it: "M: 13.5 - 17.5 | F: 12.0 - 15.5". The rules themselves still go out in full
        // beside that text.
        ranged.setAgeWiseRanges({rule("Male", "13.5 - 17.5"), rule("Female", "12.0 - 15.5")});
        QJsonObject rangedBody = addBody;
        rangedBody["normal_range"] = "M: 13.5 - 17.5 | F: 12.0 - 15.5";
        rangedBody["age_wise_ranges"] = QJsonArray{rule("Male", "13.5 - 17.5").toJson(), rule("Female", "12.0 - 15.5").toJson()};
        QTest::newRow("add: rules fill an empty range") << ranged << rangedBody;
    }
    void editorPayload()
    {
        QFETCH(TestEditorDraft, draft);
        QFETCH(QJsonObject, expected);
        // The whole object is compared, so a key too many fails the row just as a missing or wrong
        // one does.
        QCOMPARE(draft.toBody(), expected);
    }

    // What keeps a form from being sent.
    void editorChecks()
    {
        TestEditorDraft add = TestEditorDraft::forNew({}, profiles());
        // A name of blanks counts as no name. No master is chosen either, so the one message has
        // to name both fields.
        add.name = QStringLiteral("   ");
        QCOMPARE(add.missing(), QStringLiteral("Please enter Test Parameter Name and Select Test Master"));
        add.name = QStringLiteral("ESR");
        // The name is now given and the master still missing, which is enough to hold the form
        // back.
        QVERIFY(!add.canSend());
        // For an edit with a blank name the draft cannot be sent and yet gives no message.
        // canSend() is therefore the check to go by; an empty missing() does not mean that the
        // form may go.
        TestEditorDraft edit = *TestEditorDraft::forEdit(test(3, "  "), {});
        QVERIFY(!edit.canSend());
        QVERIFY(edit.missing().isEmpty());
        // A test without a master is not filed under one nobody chose: the edit waits for
        // the desk's.
        edit.name = QStringLiteral("ESR");
        QCOMPARE(edit.departmentId, std::nullopt);
        QVERIFY(!edit.canSend());
        QCOMPARE(edit.missing(), TestEditorDraft::kNoMaster);
        // Choosing a master removes the last obstacle, and both the check and the message must
        // agree on that.
        edit.departmentId = RecordId::of(9);
        QVERIFY(edit.canSend());
        QVERIFY(edit.missing().isEmpty());
    }

    // A refused save answers the server's words; a save whose answer is lost is not known.
    void saveOutcomes()
    {
        // A 422 with a message is a definite no, so the outcome is refused and carries these words
        // unchanged.
        server().onJson("POST", "/api/pathology/tests", 422, QJsonObject{{"message", "The code has already been taken."}});
        // The body is plain text and not JSON, and a 502 comes from a gateway: the write may or
        // may not have reached the application, so it can be called neither done nor refused.
        server().on("PUT", "/api/pathology/tests/{id}", FakeResponse::raw(502, "bad gateway"));
        TestManagementState state;
        TestEditorDraft add = TestEditorDraft::forNew(masters(), {});
        add.name = QStringLiteral("ESR");
        const WriteOutcome refused = QCoro::waitFor(state.saveTest(add));
        QVERIFY(refused.refused());
        QCOMPARE(refused.message, QStringLiteral("The code has already been taken."));
        const WriteOutcome unknown = QCoro::waitFor(state.saveTest(*TestEditorDraft::forEdit(test(3, "ESR"), {})));
        QVERIFY(unknown.unknown());
        // A save whose result is not known must not be sent a second time, because the first may
        // have been carried out.
        QCOMPARE(server().requests("PUT", "/api/pathology/tests/3").size(), 1);
    }

    // Rows for the one-line summary of a rule list. A rule is written as the first letter of its
    // gender, a colon and its range, and rules are joined by " | "; a rule for "Both" gives its
    // range alone.
    void rangeSummary_data()
    {
        QTest::addColumn<Rules>("rules");
        QTest::addColumn<QString>("expected");
        QTest::newRow("male, female, both") << Rules{rule("Male", "a"), rule("Female", "b"), rule("Both", "c")} << "M: a | F: b | c";
        QTest::newRow("both alone") << Rules{rule("Both", "4.0 - 11.0")} << "4.0 - 11.0";
        // Ranges are taken over with their blanks: "M: " followed by " 1 " gives two blanks in a
        // row, and the separator adds another after it.
        QTest::newRow("untrimmed ranges") << Rules{rule("Male", " 1 "), rule("Both", "2 ")} << "M:  1  | 2 ";
        // The comparison with "Both" minds the letter case, so "both" is treated like a gender and
        // its first letter is used as written.
        QTest::newRow("lower-case both is a gender") << Rules{rule("both", "x")} << "b: x";
        QTest::newRow("none") << Rules{} << "";
    }
    void rangeSummary()
    {
        QFETCH(Rules, rules);
        QFETCH(QString, expected);
        QCOMPARE(AgeWiseRangeRules::summary(rules), expected);
    }

    // The range dialog's rows: what it starts with and what Save hands back.
    void rangeRows()
    {
        // Without stored rules the dialog opens on one row that takes over the test's present
        // range text for both genders, with 100 as the upper age.
        const Rules start = AgeWiseRangeRules::startingRows({}, QStringLiteral("13.5 - 17.5 g/dL"));
        QCOMPARE(start.size(), 1);
        QCOMPARE(start.first().gender, QStringLiteral("Both"));
        QCOMPARE(start.first().ageTo, 100.0);
        QCOMPARE(AgeWiseRangeRules::keptRows(start), start);
        // Without a range text the opening row is blank and is dropped again, so a dialog saved
        // untouched adds no rule.
        QVERIFY(AgeWiseRangeRules::keptRows(AgeWiseRangeRules::startingRows({}, QString())).isEmpty());
        AgeWiseRangeModel onlyMin = AgeWiseRangeRules::freshRow();
        // The two fields are judged differently: a single blank in min is enough to keep a row,
        // while a normal range of blanks counts as empty. Of these two rows only onlyMin stays.
        onlyMin.min = QStringLiteral(" ");
        AgeWiseRangeModel blank = AgeWiseRangeRules::freshRow();
        blank.normalRange = QStringLiteral("   ");
        QCOMPARE(AgeWiseRangeRules::keptRows({blank, onlyMin}), Rules{onlyMin});
        // An age that cannot be read falls back to the end of the scale it belongs to: 0 for the
        // lower age and 100 for the upper.
        QCOMPARE(AgeWiseRangeRules::readAgeFrom(QStringLiteral("abc")), 0.0);
        QCOMPARE(AgeWiseRangeRules::readAgeTo(QString()), 100.0);
        // The fraction is cut off and not rounded; rounding 1.5 would give 2.
        QCOMPARE(AgeWiseRangeRules::ageText(1.5), QStringLiteral("1"));
    }

    // The import's reading of pasted text.
    void csvParsing_data()
    {
        using TestCatalogCsv::ImportRow;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<ImportRow>>("expected");
        // The template offered to the user has to be read by the same parser, and this row pins
        // each of its three lines, so a change to the template needs a change here.
        QTest::newRow("sample template, three rows")
            << TestCatalogCsv::sampleTemplate()
            << QList<ImportRow>{importRow("Hematology", "Complete Hemogram Profile", "Hemoglobin (Hb)", "Hb", "HB01", "50.00", 50, "g/dL", "13.5 - 17.5 g/dL"),
                                importRow("Biochemistry", "Liver Function Test (LFT)", "Serum Bilirubin (Total)", "BIL-T", "BILT01", "40.00", 40, "mg/dL", "0.2 - 1.2 mg/dL"),
                                importRow("Serology", "Fever & Widal Profile", "Widal Slide Test", "WIDAL", "WIDAL01", "150.00", 150, "Titre", "Negative")};
        // The full layout, counting cells from 0: master 0, profile 1, name 2, short name 3, code
        // 5, price 6, unit 7, range 9. The commas in "1,250.00" are kept in the price text but
        // dropped for the amount, 1250.
        QTest::newRow("heading row skipped, quoted commas kept")
            << TestCatalogCsv::headingLine() + "\nBio,,\"Iron, Serum\",FE,,FE01,\"1,250.00\",ug/dL,,60 - 170\n"
            << QList<ImportRow>{importRow("Bio", "", "Iron, Serum", "FE", "FE01", "1,250.00", 1250, "ug/dL", "60 - 170")};
        // The line has seven cells, so there is no cell 9 and the range falls back to cell 6,
        // which is also the price: "40" appears in both. The same fallback explains the ranges
        // that equal the price in the rows below.
        QTest::newRow("doubled quote is one quote")
            << "Bio,,\"Tube 5\"\" long\",,,,40"
            << QList<ImportRow>{importRow("Bio", "", "Tube 5\" long", "", "", "40", 40, "", "40")};
        // Cells are trimmed, a CR at the line's end is dropped with them, and a line of blanks
        // gives no row. A line whose first cell is empty is left out even though other cells are
        // filled.
        QTest::newRow("empty first cell skipped, blank lines and CR ignored")
            << ",x,y\r\n\r\n   \n  Bio , P , ESR,,,,15  \r\n"
            << QList<ImportRow>{importRow("Bio", "P", "ESR", "", "", "15", 15, "", "15")};
        // With one cell there is no name to read, so the first cell serves as master and name
        // alike.
        QTest::newRow("single word is master and name, price 0") << "Urine"
            << QList<ImportRow>{importRow("Urine", "", "Urine", "", "", "", 0, "", "")};
        // No price cell, an empty one and one of blanks alike give 0, a known price. In the second
        // line cell 7 is missing as well, so the unit falls back to cell 5, the code "C2".
        QTest::newRow("missing or empty price is 0")
            << "Bio,P,ESR\nBio,P,CRP,C,,C2,\nBio,P,LDH,L,,C3,  ,U/L"
            << QList<ImportRow>{importRow("Bio", "P", "ESR", "", "", "", 0, "", ""),
                                importRow("Bio", "P", "CRP", "C", "C2", "", 0, "C2", ""),
                                importRow("Bio", "P", "LDH", "L", "C3", "", 0, "U/L", "")};
        // There is no cell 6, so the price is taken from cell 4. The rupee sign and the blank
        // after it are skipped when the amount is read, but the price text keeps them.
        QTest::newRow("five cells: price from cell 4")
            << "Bio,P,ESR,E,\u20B9 450"
            << QList<ImportRow>{importRow("Bio", "P", "ESR", "E", "", "\u20B9 450", 450, "", "")};
        // Cell 5 is the last one and serves twice, as the code and as the missing unit; the price
        // again comes from cell 4.
        QTest::newRow("six cells: code and unit from cell 5")
            << "Bio,P,ESR,E,90,mm/hr"
            << QList<ImportRow>{importRow("Bio", "P", "ESR", "E", "mm/hr", "90", 90, "mm/hr", "")};
        // Cell 6 exists, so it is read as the price even though it holds a range. "0 - 20" is no
        // amount, and the price stays not known; it is not cut short to 0.
        QTest::newRow("seven cells: range from cell 6")
            << "Bio,P,ESR,E,,C1,0 - 20"
            << QList<ImportRow>{importRow("Bio", "P", "ESR", "E", "C1", "0 - 20", std::nullopt, "C1", "0 - 20")};
        // The whole text has to be an amount: "12kg" is not read as 12 nor "1.2.3" as 1.2. The
        // price text is kept, so the row can still show what was written.
        QTest::newRow("unreadable prices are refused")
            << "Bio,,A,,,,1.2.3\nBio,,B,,,,abc\nBio,,C,,,,12kg"
            << QList<ImportRow>{importRow("Bio", "", "A", "", "", "1.2.3", std::nullopt, "", "1.2.3"),
                                importRow("Bio", "", "B", "", "", "abc", std::nullopt, "", "abc"),
                                importRow("Bio", "", "C", "", "", "12kg", std::nullopt, "", "12kg")};
        // A price past what money can be is not sent as written.
        QTest::newRow("price past any amount is refused")
            << "Bio,,A,,,,10000000000000\nBio,,B,,,,\"\u20B9 1,000,000,000,000.01\""
            << QList<ImportRow>{importRow("Bio", "", "A", "", "", "10000000000000", std::nullopt, "", "10000000000000"),
                                importRow("Bio", "", "B", "", "", "\u20B9 1,000,000,000,000.01", std::nullopt, "",
                                          "\u20B9 1,000,000,000,000.01")};
        // A quote out of place spoils its own line only; the lines after it stay rows.
        QTest::newRow("stray quote in a bare cell")
            << "Bio,,Tube 5\" long,T,,C1,50,cm\nBio,,ESR,E,,C2,90,mm/hr\nBio,,CRP,C,,C3,120,mg/L"
            << QList<ImportRow>{importRow("Bio", "", "Tube 5 long,T,,C1,50,cm", "", "", "", std::nullopt, "", "", false),
                                importRow("Bio", "", "ESR", "E", "C2", "90", 90, "mm/hr", "90"),
                                importRow("Bio", "", "CRP", "C", "C3", "120", 120, "mg/L", "120")};
        // From the open quote on, the commas no longer separate, so the rest of the line ends up
        // in the name cell. The row is marked as not read and has no known price, and the next
        // line starts afresh.
        QTest::newRow("quote left open at the end of a line")
            << "Bio,,\"Iron, Serum,FE,,FE01,50\nBio,,ESR,,,,90"
            << QList<ImportRow>{importRow("Bio", "", "Iron, Serum,FE,,FE01,50", "", "", "", std::nullopt, "", "", false),
                                importRow("Bio", "", "ESR", "", "", "90", 90, "", "90")};
        // Here the cells can still be told apart, and the price text is "50", but the price stays
        // not known because the row is marked as not read. Without that mark a misread line would
        // look like a good one.
        QTest::newRow("text after a closing quote")
            << "Bio,,\"Iron\" Serum,FE,,FE01,50"
            << QList<ImportRow>{importRow("Bio", "", "IronSerum", "FE", "FE01", "50", std::nullopt, "FE01", "50", false)};
        // Lines are separated before quotes are looked at, so this text gives two broken rows. In
        // the second, the open quote swallows the commas and leaves one cell, which then serves as
        // master and name, as with "Urine" above.
        QTest::newRow("a quote does not carry a cell over a line feed")
            << "Bio,,\"Line one\nline two\",,,,5"
            << QList<ImportRow>{importRow("Bio", "", "Line one", "", "", "", std::nullopt, "", "", false),
                                importRow("line two,,,,5", "", "line two,,,,5", "", "", "", std::nullopt, "", "", false)};
    }
    void csvParsing()
    {
        QFETCH(QString, text);
        QFETCH(QList<TestCatalogCsv::ImportRow>, expected);
        QCOMPARE(TestCatalogCsv::parse(text), expected);
    }

    // Every exported cell is quoted, quotes doubled, a formula's first sign guarded, line
    // breaks made blanks; the cell reads back as `back`.
    void exportEscapes_data()
    {
        // Three columns: the value, the exact cell written for it, and what splitRecord reads
        // back. The last differs from the first only where a line break was replaced by a blank.
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("back");
        QTest::newRow("plain") << "ESR" << "\"ESR\"" << "ESR";
        QTest::newRow("quote") << "5\" tube" << "\"5\"\" tube\"" << "5\" tube";
        QTest::newRow("comma and line break") << "a, b\nc" << "\"a, b c\"" << "a, b c";
        // CR and LF together count as one break and give one blank; a CR alone gives one too. The
        // quote at the end is doubled and then followed by the closing quote, hence three in a
        // row.
        QTest::newRow("carriage returns") << "a\r\nb\rc\"" << "\"a b c\"\"\"" << "a b c\"";
        // A spreadsheet would take a cell that starts with =, +, - or @ as a formula, so an
        // apostrophe is put in front, inside the quotes. Reading the cell back takes it off again.
        QTest::newRow("equals") << "=HYPERLINK(1)" << "\"'=HYPERLINK(1)\"" << "=HYPERLINK(1)";
        QTest::newRow("plus") << "+91" << "\"'+91\"" << "+91";
        QTest::newRow("minus") << "-5" << "\"'-5\"" << "-5";
        QTest::newRow("at") << "@SUM(A1)" << "\"'@SUM(A1)\"" << "@SUM(A1)";
        // A value that itself starts with an apostrophe gets a second one. Reading takes off just
        // one, so without the extra one the value's own apostrophe would be lost on import.
        QTest::newRow("apostrophe") << "'quoted" << "\"''quoted\"" << "'quoted";
        QTest::newRow("empty") << "" << "\"\"" << "";
    }
    void exportEscapes()
    {
        QFETCH(QString, value);
        QFETCH(QString, cell);
        QFETCH(QString, back);
        QCOMPARE(TestCatalogCsv::escapeCell(value), cell);
        // The cell is read as a whole record and must give a list of exactly one, which shows that
        // a comma inside the value did not split it.
        QCOMPARE(TestCatalogCsv::splitRecord(cell), QStringList{back});
    }

    // An export imports back with the tests' own values.
    void exportImportRoundTrip()
    {
        // Nearly each text of this test has something that could break a cell: quotes, commas, a
        // line break, or a first sign that needs the apostrophe.
        TestModel a = test(1, QStringLiteral("Tube 5\" long, \"special\""));
        a.departmentName = QStringLiteral("=Bio \"Chem\"");
        a.testPackageName = QStringLiteral("-Liver, Kidney");
        a.shortName = QStringLiteral("@T1");
        a.price = Money::ofRupees(1250.5);
        a.unit = QStringLiteral("+mg\n/dL");
        a.normalRange = QStringLiteral("'70 - 110'");
        a.notes = QStringLiteral("two\nlines");
        // The second test has no master, profile, code or price, so its line shows what the export
        // writes for values that are missing.
        TestModel b = test(2, QStringLiteral("ESR"));
        b.isWidal = true;
        const QString text = TestCatalogCsv::exportText({a, b});
        QVERIFY(text.startsWith(TestCatalogCsv::headingLine() + QLatin1Char('\n')));
        QVERIFY(text.endsWith(QLatin1Char('\n')));
        // The heading and two tests make three records. The line breaks in the unit and the notes
        // must not add more.
        QCOMPARE(TestCatalogCsv::records(text).size(), 3);

        const QList<TestCatalogCsv::ImportRow> rows = TestCatalogCsv::parse(text);
        // The parser skips the heading by itself, so an exported file can be pasted back whole.
        QCOMPARE(rows.size(), 2);
        // Line breaks inside values come back as blanks: each test stays one line.
        QCOMPARE(rows[0], importRow(*a.departmentName, *a.testPackageName, a.name, a.shortName, a.shortName, "1250.50", 1250.5,
                                    "+mg /dL", *a.normalRange));
        // A price not known goes out as an empty cell, never as 0.00; the import says so.
        QCOMPARE(rows[1], importRow("General", "", "ESR", "", "", "", 0, "", ""));
        // Record 0 is the heading, so 2 is the second test, and cell 13, counted from 0, carries
        // its Widal flag. The import row has no field for it, which is why the raw record is read
        // here.
        QCOMPARE(TestCatalogCsv::splitRecord(TestCatalogCsv::records(text).at(2)).at(13), QStringLiteral("Yes"));
        QCOMPARE(TestCatalogCsv::exportText({}), TestCatalogCsv::headingLine() + QLatin1Char('\n'));
    }

    // The import sends only what it parsed, as the route takes it.
    void importSendsRows()
    {
        // The message is a fixed answer and does not count what was sent: one row goes out below,
        // and the exact body is what proves it.
        server().onJson("POST", "/api/pathology/tests/import-json", 200, QJsonObject{{"success", true}, {"message", "2 imported"}});
        server().onJson("GET", "/api/pathology/tests", 200, QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        TestManagementState state;
        // The second line is not valid; it is never sent with a made-up price.
        const WriteOutcome outcome = QCoro::waitFor(
            state.importRows(TestCatalogCsv::parse(QStringLiteral("Bio,P,ESR,E,,C1,\"1,250\",mm/hr\nBio,P,Tube 5\" long,,,,40"))));
        // Leaving out the broken line does not make the import fail; the outcome tells how the
        // request went for the rows that were sent.
        QVERIFY(outcome.done());
        const auto sent = server().requests("POST", "/api/pathology/tests/import-json");
        QCOMPARE(sent.size(), 1);
        // The first line has eight cells, so its range falls back to cell 6: "1,250" goes out as
        // text in normal_range and as the number 1250 in price. Comparing the whole body also
        // shows that the second line is absent.
        QCOMPARE(sent.first().json(), object(R"({"tests":[{"department":"Bio","test_profile":"P","name":"ESR","short_name":"E",
            "code":"C1","price":1250,"unit":"mm/hr","normal_range":"1,250"}]})"));
        // One reload follows the import. It may end after importRows() has answered, so the count
        // is awaited.
        QTRY_COMPARE(server().requests("GET", "/api/pathology/tests").size(), 1);
    }

    // The result dialog's message and lines.
    void pullDialogLines_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message");
        QTest::addColumn<Lines>("lines");
        const auto line = [](const char *label, const char *counts) {
            return MasterPullSummary::Line{QString::fromLatin1(label), QString::fromLatin1(counts)};
        };
        // Without a message a fixed sentence is shown, and without stats there are no lines at
        // all, not four lines of zeros.
        QTest::newRow("no message, no stats") << object(R"({"success":true})")
                                              << "All Test Management data refreshed successfully from Super Admin!" << Lines{};
        // Once stats is an object the four lines appear in a fixed order, and a missing count
        // reads as 0. A count given as text, such as "12", is read as a number too.
        QTest::newRow("only test counts")
            << object(R"({"success":true,"message":"Synced.","stats":{"tests_added":3,"tests_updated":"12"}})") << "Synced."
            << Lines{line("Tests", "3 added, 12 refreshed"), line("Profiles", "0 added, 0 refreshed"),
                     line("Test Masters", "0 added, 0 refreshed"), line("Formulas", "0 added, 0 refreshed")};
        // Eight different numbers, so a count that lands in the wrong line or on the wrong side of
        // "added" and "refreshed" is noticed. Departments appear as "Test Masters" and
        // calculations as "Formulas".
        QTest::newRow("all counts")
            << object(R"({"success":true,"message":"Done","stats":{"tests_added":1,"tests_updated":2,"profiles_added":3,
                "profiles_updated":4,"departments_added":5,"departments_updated":6,"calculations_added":7,"calculations_updated":8}})")
            << "Done"
            << Lines{line("Tests", "1 added, 2 refreshed"), line("Profiles", "3 added, 4 refreshed"),
                     line("Test Masters", "5 added, 6 refreshed"), line("Formulas", "7 added, 8 refreshed")};
        // A list in place of the object is treated like missing stats, while the message beside it
        // is still used.
        QTest::newRow("stats not an object") << object(R"({"message":"ok","stats":[1]})") << "ok" << Lines{};
    }
    void pullDialogLines()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        QFETCH(Lines, lines);
        const MasterPullSummary summary = MasterPullSummary::fromAnswer(answer);
        QCOMPARE(summary.message, message);
        QCOMPARE(summary.lines, lines);
    }

    // A pull the server confirms reloads every list before it answers.
    void pullReloadsAllLists()
    {
        server().onJson("POST", "/api/pathology/tests/fetch-from-super-admin", 200,
                        QJsonObject{{"success", true}, {"stats", QJsonObject{{"tests_added", 2}}}});
        // The five lists the pull reloads. Each needs an answer before the pull starts, since the
        // reloads run inside it.
        for (const char *path : {"/api/pathology/tests", "/api/pathology/test-packages", "/api/pathology/sample-types",
                                 "/api/pathology/calculations", "/api/pathology/departments"})
            server().onJson("GET", path, 200, QJsonObject{{"success", true}, {"data", QJsonArray{}}});
        // A later registration replaces the empty list given in the loop, so a master in the state
        // shows that the reload's answer was taken in.
        server().onJson("GET", "/api/pathology/departments", 200,
                        QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "Bio"}}}}});
        TestManagementState state;
        const ApiService::MasterPullAnswer pulled = QCoro::waitFor(state.pullFromMaster());
        const WriteOutcome &outcome = pulled.outcome;
        QVERIFY(outcome.done());
        // The summary is read from the answer for the page, which reads no JSON.
        QCOMPARE(pulled.summary.lines.size(), 4);
        QCOMPARE(pulled.summary.lines.first(), (MasterPullSummary::Line{QStringLiteral("Tests"), QStringLiteral("2 added, 0 refreshed")}));
        // Read at once and without waiting: pullFromMaster() answers only when the reloads are
        // over. If they ran on after the answer, this and the next two checks could fail.
        QCOMPARE(state.departments().size(), 1);
        QVERIFY(!state.isLoading());
        QCOMPARE(server().requests("GET", "/api/pathology/calculations").size(), 1);

        server().onJson("POST", "/api/pathology/tests/fetch-from-super-admin", 403, QJsonObject{{"message", "Not allowed"}});
        const WriteOutcome refused = QCoro::waitFor(state.pullFromMaster()).outcome;
        QCOMPARE(refused.message, QStringLiteral("Not allowed"));
        // The count is still 1 from the first pull: a refused pull changed nothing on the server
        // and must not reload the lists.
        QCOMPARE(server().requests("GET", "/api/pathology/calculations").size(), 1);
    }

    // The tests table: filter, pages and the derived texts.
    void filterAndPages()
    {
        // 120 tests, of which 91 to 120 have a short name with "ZQ" and test 5 has it in its print
        // heading. That gives the 31 matches expected below, 30 by short name and one by heading.
        QList<TestModel> tests;
        for (int i = 1; i <= 120; ++i) {
            TestModel t = test(i, QStringLiteral("Test %1").arg(i));
            if (i > 90)
                t.shortName = QStringLiteral("ZQ%1").arg(i);
            if (i == 5) {
                t.printHeading = QStringLiteral("zq heading");
                t.sampleTypeIds = {3, 5};
                t.sampleTypeId = 3;
            }
            tests << t;
        }
        TestsTableModel model;
        model.setRows(tests, profiles());
        TestsFilterProxy filter;
        filter.setSourceModel(&model);
        ListPageProxy page;
        page.setSourceModel(&filter);
        page.setPositionColumn(TestsTableModel::Position);
        // Pages hold 50 rows, so page 3 has 120 - 100 = 20, and its first row is number 101. The
        // position counts over all pages and not within the page.
        page.setRequestedPage(3);
        QCOMPARE(page.rowCount(), 20);
        QCOMPARE(page.index(0, TestsTableModel::Position).data().toString(), QStringLiteral("101"));

        filter.setFilter({QStringLiteral("zq"), {}, {}, {}});
        QCOMPARE(filter.rowCount(), 31);
        // The 31 matches fit on one page, so page 1 is shown although page 3 was asked for. The
        // request is remembered, and page 3 comes back once the filter is cleared.
        QCOMPARE(page.shownPage(), 1);
        QCOMPARE(page.rowCount(), 31);
        filter.setFilter({});
        QCOMPARE(page.shownPage(), 3);

        // The values stand for search, master, profile and sample type, in that order. Test 5 has
        // 3 as its single sample type and 5 only in its list, so the filter must look through the
        // list.
        filter.setFilter({{}, {}, {}, qint64(5)});
        QCOMPARE(filter.rowCount(), 1);
        filter.setFilter({{}, {}, qint64(21), {}});
        QCOMPARE(filter.rowCount(), 1);   // test 77, which the profile lists
    }

    // Typing narrows the tests, and a server's filtered answer replaces them, each in one
    // layout change: the list's page above lays its rows out once, and the current row
    // stays on its test while that test is shown.
    void filterAndAnswerInOneLayout_data()
    {
        // For each step one row keeps the current test and one loses it. Both steps leave 40 of
        // 200 tests: the search those whose id divides by 5, the answer those with remainder 1.
        QTest::addColumn<QString>("step");
        QTest::addColumn<qint64>("current");
        QTest::addColumn<int>("shown");
        // The current row's test afterwards, 0 when it went.
        QTest::addColumn<qint64>("expected");
        QTest::newRow("search keeps the test") << "search" << qint64(15) << 40 << qint64(15);
        QTest::newRow("search drops the test") << "search" << qint64(14) << 40 << qint64(0);
        QTest::newRow("answer keeps the test") << "answer" << qint64(16) << 40 << qint64(16);
        QTest::newRow("answer drops the test") << "answer" << qint64(17) << 40 << qint64(0);
    }
    void filterAndAnswerInOneLayout()
    {
        QFETCH(QString, step);
        QFETCH(qint64, current);
        QFETCH(int, shown);
        QFETCH(qint64, expected);
        // Gives the tests 1, 1 + every, 1 + 2 * every and so on up to count. A remainder by 1 is 0
        // and never 1, so every == 1 needs its own condition to give the full list.
        const auto numbered = [](int count, int every) {
            QList<TestModel> tests;
            for (int i = 1; i <= count; ++i)
                if (i % every == 1 || every == 1)
                    tests << test(i, i % 5 == 0 ? QStringLiteral("Lipid %1").arg(i) : QStringLiteral("Test %1").arg(i));
            return tests;
        };
        TestsTableModel model;
        model.setRows(numbered(200, 1), profiles());
        TestsFilterProxy filter;
        filter.setSourceModel(&model);
        ListPageProxy page;
        page.setSourceModel(&filter);
        QItemSelectionModel selection(&page);
        // The 200 tests start unfiltered in id order, so test n is in row n - 1. The ids used, 14
        // to 17, lie on the first page, where the page proxy has a row for them.
        selection.setCurrentIndex(page.index(int(current) - 1, TestsTableModel::Name), QItemSelectionModel::ClearAndSelect);
        QCOMPARE(selection.currentIndex().data(TestsTableModel::TestIdRole).toLongLong(), current);

        // The spies are set up after the first rows are in place, so they count the signals of the
        // one step that follows.
        QSignalSpy layouts(&page, &QAbstractItemModel::layoutChanged);
        QSignalSpy removed(&filter, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(&filter, &QAbstractItemModel::rowsInserted);
        if (step == QLatin1String("search"))
            filter.setFilter({QStringLiteral("LIPID"), {}, {}, {}});
        else
            model.setRows(numbered(200, 5), profiles());
        // filteredCount() covers all pages, unlike rowCount(), which gives the rows of the page
        // shown.
        QCOMPARE(page.filteredCount(), shown);
        // One layout change and no rows removed or inserted: a model that reported the rows one
        // range at a time would make the page lay itself out again for each range and could move
        // the current row.
        QCOMPARE(layouts.count(), 1);
        QVERIFY(removed.isEmpty());
        QVERIFY(inserted.isEmpty());
        // A current index that has become invalid gives no data, which reads as 0; that is the 0
        // in the table above.
        QCOMPARE(selection.currentIndex().data(TestsTableModel::TestIdRole).toLongLong(), expected);
    }

    // The same filter over new rows and profiles: a test the profile now lists shows, one it
    // no longer lists goes, and the rest of the filter still holds.
    void filterFollowsNewProfiles()
    {
        TestsTableModel model;
        QList<TestModel> tests{test(77, QStringLiteral("Serum Iron")), test(78, QStringLiteral("Ferritin")),
                               test(79, QStringLiteral("Serum Ferritin"))};
        model.setRows(tests, profiles());
        TestsFilterProxy filter;
        filter.setSourceModel(&model);
        const TestsFilterProxy::Filter byProfile{{}, {}, qint64(21), {}};
        filter.setFilter(byProfile);
        QCOMPARE(filter.rowCount(), 1);
        QCOMPARE(filter.index(0, 0).data(TestsTableModel::TestIdRole).toLongLong(), 77);

        // profiles() returns by value, so this changes a copy and leaves the list handed to the
        // model earlier as it was.
        QList<TestPackageModel> changed = profiles();
        changed[0].tests = {test(78, QStringLiteral("Ferritin")), test(79, QStringLiteral("Serum Ferritin"))};
        model.setRows(tests, changed);
        // The filter is set again with the same value on purpose of the check: an equal filter
        // over changed profiles must still give the new answer, 78 and 79 in place of 77.
        filter.setFilter(byProfile);
        QCOMPARE(filter.rowCount(), 2);
        QCOMPARE(filter.index(0, 0).data(TestsTableModel::TestIdRole).toLongLong(), 78);

        // Search and profile must both hold: 77 has the word but has left the profile, 78 is in
        // the profile without the word, and 79 alone has both.
        filter.setFilter({QStringLiteral("serum"), {}, qint64(21), {}});
        QCOMPARE(filter.rowCount(), 1);
        QCOMPARE(filter.index(0, 0).data(TestsTableModel::TestIdRole).toLongLong(), 79);
    }

    // Each keystroke looks again only through the tests its answer may change for: after
    // every step the tests shown are those a filter set fresh shows.
    void searchesTypedInTurn_data()
    {
        // A step is a search to type, unless it starts with "master:", "change:" or "heading:".
        // Those set the master filter or replace the rows while the search stays as it was.
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("typing on") << QStringList{"s", "se", "ser", "serum 1"};
        QTest::newRow("typing back") << QStringList{"serum 1", "serum ", "ser", "s", ""};
        QTest::newRow("letter case between keystrokes") << QStringList{"SE", "sEr", "Seru"};
        QTest::newRow("short name and print heading") << QStringList{"q", "qz", "qz7", "qz", "head", "heading 1"};
        QTest::newRow("another word") << QStringList{"serum 1", "iron", "iron 2"};
        // "Iron 3" does not match "4", so it is not among the rows found first. After the change
        // its name holds "new 4", and narrowing the earlier result without regard to the new rows
        // would miss it.
        QTest::newRow("a changed test now holds the longer search") << QStringList{"4", "change:3", "new 4"};
        QTest::newRow("a changed test no longer holds the shorter search") << QStringList{"3 ser", "change:3", "3 s"};
        QTest::newRow("a changed heading after a longer search") << QStringList{"3", "heading:3", "3 p"};
        // While master 2 is set, fewer tests are shown. Once it is cleared, the answer for "1" has
        // to include the tests the master kept out.
        QTest::newRow("a test master between keystrokes") << QStringList{"1", "master:2", "11", "master:", "1"};
        // Searches come back in a different order, so an answer remembered from an earlier step
        // must still be right when it is used again.
        QTest::newRow("back and forth, and typed again") << QStringList{"se", "ser", "se", "", "se", "ser", "s", "serum 1", "ser"};
        QTest::newRow("a changed test answers a search typed again") << QStringList{"new", "4", "change:3", "new", "4"};
    }
    void searchesTypedInTurn()
    {
        QFETCH(QStringList, steps);
        // Test i is "Serum <i>" or "Iron <i>", short name "QZ<i>", and every third a print heading.
        const auto tests = [](int changed, const QString &changedName, const QString &changedHeading) {
            // The index i counts from 0 while ids start at 1, so "change:3" alters the test with
            // id 4. Masters run 1, 2, 3 in turn, and a changed index of -1 matches no test and
            // gives the plain list.
            QList<TestModel> list;
            for (int i = 0; i < 40; ++i) {
                TestModel t = test(i + 1, QStringLiteral("%1 %2").arg(i % 2 ? "Iron" : "Serum").arg(i));
                t.shortName = QStringLiteral("QZ%1").arg(i);
                t.departmentId = 1 + i % 3;
                if (i % 3 == 0)
                    t.printHeading = QStringLiteral("Heading %1").arg(i);
                if (i == changed && !changedName.isEmpty())
                    t.name = changedName;
                if (i == changed && !changedHeading.isEmpty())
                    t.printHeading = changedHeading;
                list << t;
            }
            return list;
        };
        TestsTableModel model;
        model.setRows(tests(-1, {}, {}), {});
        TestsFilterProxy typed;
        typed.setSourceModel(&model);
        TestsFilterProxy::Filter filter;
        const auto idsOf = [](const TestsFilterProxy &proxy) {
            QList<qint64> ids;
            for (int r = 0; r < proxy.rowCount(); ++r)
                ids << proxy.index(r, 0).data(TestsTableModel::TestIdRole).toLongLong();
            return ids;
        };
        for (const QString &step : steps) {
            if (step.startsWith(QLatin1String("master:"))) {
                // "master:" has seven characters: what follows is the id, and nothing after it
                // clears the master filter.
                filter.departmentId = step.size() > 7 ? std::optional<qint64>(step.mid(7).toLongLong()) : std::nullopt;
            } else if (step.startsWith(QLatin1String("change:"))) {
                // The test's name becomes "<n>:new 4": "4" finds it, "<n> s" no longer does.
                const int r = step.mid(7).toInt();
                model.setRows(tests(r, QString::number(r) + QStringLiteral(":new 4"), {}), {});
            } else if (step.startsWith(QLatin1String("heading:"))) {
                // The test's print heading becomes "<n> pro", which "<n> p" finds.
                const int r = step.mid(8).toInt();
                model.setRows(tests(r, {}, QString::number(r) + QStringLiteral(" pro")), {});
            } else {
                filter.search = step;
            }
            // This one proxy lives through all the steps and may build on its earlier results. The
            // proxy made next has none, so it looks through the full list and gives the answer to
            // compare with.
            typed.setFilter(filter);
            TestsFilterProxy fresh;
            fresh.setSourceModel(&model);
            fresh.setFilter(filter);
            // Ids are compared in row order, so a right set in the wrong order fails as well. A
            // failure leaves the slot at the first step that differs.
            QCOMPARE(idsOf(typed), idsOf(fresh));
        }
    }

    // The list's search and what the bulk delete counts as shown are one rule: a test a
    // search lists is the test the delete names, whatever letters the name is written in.
    void searchMatchesAlikeOnEveryRoute_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("search");
        QTest::addColumn<bool>("shown");
        QTest::newRow("capitals") << QStringLiteral("Glucose Fasting") << QStringLiteral("GLUCOSE") << true;
        // The capital sigma at the end of the name has the small form σ, while the search ends in
        // ς, the form used at a word's end. Lower-casing both sides would leave them different, so
        // the match needs case folding, which maps both to σ.
        QTest::newRow("final sigma") << QStringLiteral("ΟΜΑΔΑ ΑΙΜΑΤΟΣ") << QStringLiteral("αιματος") << true;
        // The name has the micro sign and the search the Greek letter mu: two code points that
        // look alike and become the same one when case is folded.
        QTest::newRow("micro sign for mu") << QStringLiteral("Vitamin B12 µg") << QStringLiteral("μg") << true;
        // The dotted capital stands on both sides, so the row asks only that a text still finds
        // itself; some case conversions turn this letter into two characters.
        QTest::newRow("dotted capital as written") << QStringLiteral("İnsulin") << QStringLiteral("İnsulin") << true;
        QTest::newRow("another word") << QStringLiteral("Glucose Fasting") << QStringLiteral("lipid") << false;
    }
    void searchMatchesAlikeOnEveryRoute()
    {
        QFETCH(QString, name);
        QFETCH(QString, search);
        QFETCH(bool, shown);
        const QList<TestModel> tests{test(7, name), test(8, QStringLiteral("Serum Iron"))};
        TestsTableModel model;
        model.setRows(tests, {});
        TestsFilterProxy list;
        list.setSourceModel(&model);
        list.setFilter({search, {}, {}, {}});
        QList<qint64> listed;
        for (int r = 0; r < list.rowCount(); ++r)
            listed << list.index(r, 0).data(TestsTableModel::TestIdRole).toLongLong();
        QCOMPARE(listed, shown ? QList<qint64>{7} : QList<qint64>{});

        TestManagementState state;
        state.setTestsForTesting(tests);
        // Both tests are selected, so the search alone decides what counts as shown, and the
        // result can be compared with the list's own rows.
        state.testsView.selectedIds = {7, 8};
        state.testsView.search = search;
        QList<qint64> counted;
        for (const TestModel &t : state.selectedShownTests())
            counted << t.id;
        QCOMPARE(counted, listed);
    }

    // Checks the texts the table works out and does not store. The master's name is shown in
    // capitals, with "GENERAL" for a test without one, and the profile is found by looking for the
    // test's id in the profiles' lists.
    void derivedTexts()
    {
        TestModel t = test(77, QStringLiteral("Serum Iron"));
        QCOMPARE(TestsTableModel::masterLabel(t), QStringLiteral("GENERAL"));
        t.departmentName = QStringLiteral("Bio chem");
        QCOMPARE(TestsTableModel::masterLabel(t), QStringLiteral("BIO CHEM"));
        QCOMPARE(TestsTableModel::profileName(t, profiles()), std::optional<QString>(QStringLiteral("Anaemia Profile")));
        // Test 1 is in no profile, and the answer is no value, not an empty text.
        QCOMPARE(TestsTableModel::profileName(test(1, "x"), profiles()), std::nullopt);
        // The sample type ids are empty here, so the label comes from the stored name alone.
        t.sampleTypeName = QStringLiteral("Serum");
        QCOMPARE(TestsTableModel::sampleTypeLabels(t), QStringList{QStringLiteral("Serum")});
    }
};

// Runs on a QCoreApplication, with no display needed, since item models, proxies and selection
// models work without a GUI. The class with Q_OBJECT is declared in this source file, so the
// generated moc code has to be included after it.
QTEST_GUILESS_MAIN(TestTestManagement)
#include "tst_testmanagement.moc"
