/*
 * Checks the catalogue calls of ApiService against a fake server. A case registers a reply, waits
 * for the call, then compares what was sent (verb, route, body, headers) and what was made of the
 * reply. Writes end as a WriteOutcome: Done, Refused, or Unknown when the write may or may not
 * have been carried out. Reads end as an ApiAnswer holding a list or a message, except plain
 * getters such as getTests, which gives a list from the server, the stored copy or the built-in
 * tests. Replies, time limits and stored copies must be in place before the call starts.
 */
#include "config/ApiConfig.h"
#include "models/UserModel.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryFile>
#include <QTest>

using WriteCall = std::function<QCoro::Task<WriteOutcome>()>;
// QTest::addColumn and QFETCH carry their values through Qt's meta-type system, so a type used as
// a column has to be declared to it.
Q_DECLARE_METATYPE(WriteCall)
Q_DECLARE_METATYPE(WriteOutcome::Kind)
Q_DECLARE_METATYPE(FakeResponse)

namespace {
// The summary of the last pull, beside its outcome.
MasterPullSummary lastPull;
// Reduces a pull to its outcome, so that it fits the WriteCall signature and can share rows with
// the order saves. The summary goes to lastPull, which the next pull overwrites, so read it before
// pulling again.
QCoro::Task<WriteOutcome> pulledOutcome()
{
    auto pulling = ApiService::pullMasterCatalogue();
    const ApiService::MasterPullAnswer answer = co_await std::move(pulling);
    lastPull = answer.summary;
    co_return answer.outcome;
}
} // namespace


namespace {
// Text that is no JSON object gives an empty object and no error, so a typo in a literal shows up
// as an odd reply rather than as a parse failure.
QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

// The two tests differ on purpose in shape: one price is a number and the other is text, and the
// second has a code but no short_name. Several cases rely on the ids 41 and 42 in this order.
const QByteArray kTwoTests = R"([
  {"id": 41, "name": "Haemoglobin", "short_name": "HB", "price": 150, "unit": "g/dL", "normal_range": "12 - 16"},
  {"id": 42, "name": "Fasting Blood Sugar", "code": "FBS", "price": "120.00", "unit": "mg/dL", "normal_range": "70 - 110"}
])";

QJsonArray array(const QByteArray &json) { return QJsonDocument::fromJson(json).array(); }

// Keeps the order of the list, so comparing ids also checks that the tests were not sorted or
// shuffled.
QList<qint64> idsOf(const QList<TestModel> &tests)
{
    QList<qint64> ids;
    for (const TestModel &t : tests)
        ids << t.id;
    return ids;
}
} // namespace

// The token and lab id used to sign in are the ones the header checks look for, as "Bearer tok-9"
// and "7". Change them together.
class TestCatalogCalls : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn(QStringLiteral("tok-9"), {{"id", 3}, {"name", "Asha"}, {"pathology_id", 7}}); }
    void signedIn() override
    {
        // Both limits start at 1500 ms, and the cases about late replies set their own values on
        // top. Some of them depend on these two limits being separate settings.
        ApiLimits::defaultMs = 1500;
        ApiLimits::longMs = 1500;
    }
    TestEnvironment &env() const { return lab->env(); }

    void storeCopy(const QByteArray &json)
    {
        // QVERIFY leaves this helper, not the calling case, so after a failed store the case still
        // runs on with the failure already recorded.
        QVERIFY(StorageService::cacheCatalog(StorageService::kCachedTests, json));
    }

private Q_SLOTS:
    // Changing calls: verb, route, body and what each status makes of the write.
    void changingCalls_data()
    {
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<WriteOutcome::Kind>("expected");
        QTest::addColumn<QByteArray>("body");

        using Entry = ApiService::Entry;
        using Kind = WriteOutcome::Kind;
        // The editor's test, as a new one and as the one it edits.
        TestEditorDraft test;
        test.name = "Serum Iron";
        test.shortName = "FE";
        test.setSampleTypes(*RecordId::allOf({3}));
        TestEditorDraft edited = test;
        // The edited id is what turns saveTest from a POST to the tests route into a PUT to
        // /tests/41; the rest of the draft is the same.
        edited.editedId = RecordId::of(41);
        const QJsonObject profile{{"name", "Iron Studies"}, {"price", 900}, {"offer_price", QJsonValue::Null},
                                  {"test_master_id", 2}, {"department_id", 2}, {"test_ids", QJsonArray{5, 4}}};
        // The expected bytes come from the same toBody and jsonBody that ApiService works with, so
        // the test and profile rows show that the right body goes out, not that its fields are
        // right. The rows with literal JSON below are the ones that pin the bytes themselves.
        const QByteArray testBody = ApiService::jsonBody(test.toBody());
        const QByteArray editedBody = ApiService::jsonBody(edited.toBody());
        const QByteArray profileBody = ApiService::jsonBody(profile);
        // Without an id the entry is created by POST, with one it is changed by PUT on its own
        // path. The inner lambda captures by copy because the call runs later, after this function
        // and its arguments are gone.
        const auto save = [](Entry entry, std::optional<qint64> id, QJsonObject body) {
            return WriteCall([=] { return ApiService::saveEntry(entry, RecordId::of(id), body); });
        };
        const auto remove = [](Entry entry, qint64 id) {
            return WriteCall([=] { return ApiService::removeEntry(entry, *RecordId::of(id)); });
        };

        QTest::newRow("create test 201") << WriteCall([=] { return ApiService::saveTest(test); }) << "POST" << "/api/pathology/tests" << 201 << Kind::Done << testBody;
        QTest::newRow("create test 200") << WriteCall([=] { return ApiService::saveTest(test); }) << "POST" << "/api/pathology/tests" << 200 << Kind::Done << testBody;
        QTest::newRow("create test 422") << WriteCall([=] { return ApiService::saveTest(test); }) << "POST" << "/api/pathology/tests" << 422 << Kind::Refused << testBody;
        QTest::newRow("update test 200") << WriteCall([=] { return ApiService::saveTest(edited); }) << "PUT" << "/api/pathology/tests/41" << 200 << Kind::Done << editedBody;
        QTest::newRow("update test 201") << WriteCall([=] { return ApiService::saveTest(edited); }) << "PUT" << "/api/pathology/tests/41" << 201 << Kind::Done << editedBody;
        QTest::newRow("delete test 200") << WriteCall([] { return ApiService::removeTest(*RecordId::of(41)); }) << "DELETE" << "/api/pathology/tests/41" << 200 << Kind::Done << QByteArray();
        QTest::newRow("delete test 204") << WriteCall([] { return ApiService::removeTest(*RecordId::of(41)); }) << "DELETE" << "/api/pathology/tests/41" << 204 << Kind::Done << QByteArray();
        // QJsonObject keeps its keys sorted, so "description" comes before "name" in the expected
        // bytes whatever order they are given in here.
        QTest::newRow("create sample type") << save(Entry::SampleType, std::nullopt, {{"name", "Serum"}, {"description", "Red top"}})
                                            << "POST" << "/api/pathology/sample-types" << 201 << Kind::Done << QByteArray(R"({"description":"Red top","name":"Serum"})");
        QTest::newRow("update sample type") << save(Entry::SampleType, 3, {{"name", "Plasma"}})
                                            << "PUT" << "/api/pathology/sample-types/3" << 200 << Kind::Done << QByteArray(R"({"name":"Plasma"})");
        QTest::newRow("delete sample type 404") << remove(Entry::SampleType, 3) << "DELETE" << "/api/pathology/sample-types/3" << 404 << Kind::Refused << QByteArray();
        // The entry's name does not tell its route: a test master goes to departments, and a test
        // profile goes to test-packages.
        QTest::newRow("create master") << save(Entry::TestMaster, std::nullopt, {{"name", "Serology"}})
                                       << "POST" << "/api/pathology/departments" << 200 << Kind::Done << QByteArray(R"({"name":"Serology"})");
        QTest::newRow("update master") << save(Entry::TestMaster, 2, {{"name", "Haematology"}})
                                       << "PUT" << "/api/pathology/departments/2" << 200 << Kind::Done << QByteArray(R"({"name":"Haematology"})");
        QTest::newRow("delete master") << remove(Entry::TestMaster, 2) << "DELETE" << "/api/pathology/departments/2" << 200 << Kind::Done << QByteArray();
        QTest::newRow("create calculation") << save(Entry::Calculation, std::nullopt, {{"name", "LDL"}})
                                            << "POST" << "/api/pathology/calculations" << 201 << Kind::Done << QByteArray(R"({"name":"LDL"})");
        QTest::newRow("update calculation") << save(Entry::Calculation, 8, {{"name", "LDL"}})
                                            << "PUT" << "/api/pathology/calculations/8" << 200 << Kind::Done << QByteArray(R"({"name":"LDL"})");
        QTest::newRow("delete calculation") << remove(Entry::Calculation, 8) << "DELETE" << "/api/pathology/calculations/8" << 200 << Kind::Done << QByteArray();
        QTest::newRow("toggle calculation, no body") << WriteCall([] { return ApiService::flipCalculation(*RecordId::of(8)); }) << "POST" << "/api/pathology/calculations/8/toggle" << 200 << Kind::Done << QByteArray();
        // A 500 is Unknown where a 404 or 422 is Refused: after an error inside the server nobody
        // can say whether the calculation was flipped. Sending the toggle again could flip it
        // back.
        QTest::newRow("toggle calculation 500") << WriteCall([] { return ApiService::flipCalculation(*RecordId::of(8)); }) << "POST" << "/api/pathology/calculations/8/toggle" << 500 << Kind::Unknown << QByteArray();
        QTest::newRow("create profile 201") << save(Entry::TestProfile, std::nullopt, profile) << "POST" << "/api/pathology/test-packages" << 201 << Kind::Done << profileBody;
        QTest::newRow("update profile 201") << save(Entry::TestProfile, 12, profile) << "PUT" << "/api/pathology/test-packages/12" << 201 << Kind::Done << profileBody;
        QTest::newRow("update profile 200") << save(Entry::TestProfile, 12, profile) << "PUT" << "/api/pathology/test-packages/12" << 200 << Kind::Done << profileBody;
        QTest::newRow("delete profile") << remove(Entry::TestProfile, 12) << "DELETE" << "/api/pathology/test-packages/12" << 200 << Kind::Done << QByteArray();
    }
    void changingCalls()
    {
        QFETCH(WriteCall, call);
        QFETCH(QString, method);
        QFETCH(QString, path);
        QFETCH(int, status);
        QFETCH(WriteOutcome::Kind, expected);
        QFETCH(QByteArray, body);
        // The body says success for each row, even those with 404, 422 or 500, so it is the status
        // that decides the expected kind here.
        server().onJson(method, path, status, QJsonObject{{"success", true}});
        QCOMPARE(QCoro::waitFor(call()).kind, expected);
        // One request exactly. A write that was quietly repeated could be carried out twice.
        QCOMPARE(server().requests().size(), 1);
        const RecordedRequest request = server().requests().constFirst();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, path);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        QCOMPARE(request.header("X-Pathology-ID"), QByteArray("7"));
    }

    // A creation whose answer comes after its time limit may have been made.
    void changingCallsAreNotKnownOnTimeout()
    {
        ApiLimits::defaultMs = 150;
        // The reply is held back 1000 ms against a limit of 150, so the 201 comes too late to be
        // seen. Refused would be the wrong answer here, as it would invite the user to create the
        // same test again.
        server().onJson("POST", "/api/pathology/tests", 201, QJsonObject{{"success", true}}, 1000);
        TestEditorDraft test;
        test.name = "X";
        QVERIFY(QCoro::waitFor(ApiService::saveTest(test)).unknown());
    }

    // The wizard's lists: read from the body's "data", else from the whole body, whatever
    // the body's own "success" says; a failed answer is the message to show.
    void wizardData_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");   // the tests read, or "error: " and the message

        QTest::newRow("wizard data without data key")
            << 200 << QByteArray(R"({"tests":[{"id":41,"name":"Haemoglobin"}],"doctors":[]})") << QStringList{"41 Haemoglobin"};
        QTest::newRow("wizard data with data, own success ignored")
            << 200 << QByteArray(R"({"success":false,"data":{"tests":[{"id":1,"name":"Iron"}]}})") << QStringList{"1 Iron"};
        // The body has no message, so the text shown is the call's own wording followed by the
        // status. The next row has one, and there the server's words replace the whole text.
        QTest::newRow("wizard data 500") << 500 << QByteArray(R"({"data":{}})")
                                         << QStringList{"error: Failed to load the test catalogue: HTTP 500"};
        QTest::newRow("wizard data refused in the server's words") << 503 << QByteArray(R"({"message":"Catalogue under maintenance"})")
                                                                    << QStringList{"error: Catalogue under maintenance"};
    }
    void wizardData()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        server().on("GET", "/api/pathology/bookings/wizard-data", FakeResponse::raw(status, body, "application/json"));
        const ApiAnswer<BookingWizardData> answer = waitForAnswer(ApiService::getBookingWizardData());
        QStringList lines;
        if (!answer)
            lines << "error: " + answer.error();
        else
            for (const TestModel &t : answer.value().tests.value_or(QList<TestModel>()))
                lines << QString::number(t.id) + ' ' + t.name;
        // The tests list is optional in the answer, and value_or turns a list that was not read
        // into no lines at all, which then fails against the expected line.
        QCOMPARE(lines, shown);
        if (answer)
            QCOMPARE(answer.value().unreadable, std::nullopt);
        QCOMPARE(server().requests().constLast().target, QStringLiteral("/api/pathology/bookings/wizard-data"));
    }

    // The lists of the test management page, each from its route (the tests list
    // narrowed on the server by what is given, encoded); an answer that is no list, or a
    // failed one, is no list.
    void typedListRoutes_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("listed");

        const QByteArray list = R"({"success":true,"data":[{"id":1,"name":"Serum"}]})";
        QTest::newRow("sample types") << "sample types" << "/api/pathology/sample-types" << 200 << list << true;
        QTest::newRow("calculations") << "calculations" << "/api/pathology/calculations" << 200 << list << true;
        QTest::newRow("profiles 500") << "profiles" << "/api/pathology/test-packages" << 500 << list << false;
        // A bare array is no list for these calls, although it holds one: the reply has to be an
        // object around the list. The wizard data is more lenient and does without its "data" key.
        QTest::newRow("masters as a bare array") << "masters" << "/api/pathology/departments" << 200 << QByteArray(R"([{"id":1}])")
                                                 << false;
        QTest::newRow("tests list, nothing given") << "tests" << "/api/pathology/tests" << 200 << list << true;
        QTest::newRow("tests list, search and master") << "tests sugar 3" << "/api/pathology/tests?search=sugar&department_id=3"
                                                       << 200 << list << true;
        // A space is sent as "+" and "&" as "%26". Left as it is, the "&" would end the search
        // value and start another parameter. The filters also keep a fixed order: search,
        // department, sample type.
        QTest::newRow("tests list, all three, encoded") << "tests T3 & T4, 3, 12"
                                                        << "/api/pathology/tests?search=T3+%26+T4&department_id=3&sample_type_id=12"
                                                        << 200 << list << true;
        QTest::newRow("tests list, sample type only") << "tests of type 5" << "/api/pathology/tests?sample_type_id=5" << 200 << list
                                                      << true;
    }
    void typedListRoutes()
    {
        QFETCH(QString, call);
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, listed);
        // The reply is registered under the part before the "?", while the full target with its
        // query is compared at the end. A wrong filter therefore still gets a reply, and fails on
        // the target.
        server().on("GET", target.section('?', 0, 0), FakeResponse::raw(status, body, "application/json"));
        // The row's text picks the call, and the last else takes whatever matches no branch. A new
        // row needs a branch of its own, or it will load the tests of sample type 5.
        bool ok = false;
        if (call == "sample types")
            ok = waitForAnswer(ApiService::loadSampleTypes()).ok();
        else if (call == "calculations")
            ok = waitForAnswer(ApiService::loadCalculations()).ok();
        else if (call == "profiles")
            ok = waitForAnswer(ApiService::loadTestPackages()).ok();
        else if (call == "masters")
            ok = waitForAnswer(ApiService::loadDepartments()).ok();
        else if (call == "tests")
            ok = waitForAnswer(ApiService::loadTestsList()).ok();
        else if (call == "tests sugar 3")
            ok = waitForAnswer(ApiService::loadTestsList("sugar", 3)).ok();
        else if (call == "tests T3 & T4, 3, 12")
            ok = waitForAnswer(ApiService::loadTestsList("T3 & T4", 3, 12)).ok();
        else
            ok = waitForAnswer(ApiService::loadTestsList(QString(), std::nullopt, 5)).ok();
        QCOMPARE(ok, listed);
        QCOMPARE(server().requests().constLast().target, target);
    }

    // The tests catalogue and its local copy.
    void getTestsFromServer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::newRow("flat list") << QByteArray(R"({"success":true,"data":)") + kTwoTests + "}";
        // Here the list sits one level deeper, in the "data" of a page object, and must be found
        // there just as in the flat form.
        QTest::newRow("paged list") << QByteArray(R"({"success":true,"data":{"current_page":1,"data":)") + kTwoTests + "}}";
    }
    void getTestsFromServer()
    {
        QFETCH(QByteArray, answer);
        // An older copy is stored first, so the case can show that a good answer replaces it as a
        // whole: id 99 must be gone afterwards.
        storeCopy(R"([{"id": 99, "name": "Old Test"}])");
        server().on("GET", "/api/pathology/tests", FakeResponse::raw(200, answer, "application/json"));
        const QList<TestModel> tests = QCoro::waitFor(ApiService::getTests());
        QCOMPARE(idsOf(tests), (QList<qint64>{41, 42}));
        // This test was sent with a code and no short_name, so the code has to stand in for it.
        QCOMPARE(tests[1].shortName, QStringLiteral("FBS"));
        // No category is sent either, so it has to be worked out from the other fields of the
        // test.
        QCOMPARE(tests[1].category.value_or(""), QStringLiteral("Diabetes"));
        QVERIFY(!tests[0].isBuiltIn);
        const auto copy = StorageService::getCachedCatalog(StorageService::kCachedTests);
        QVERIFY(copy);
        // The copy is the bare list, without the envelope or the page around it, and with the
        // values as they were sent: the price "120.00" is still text in it.
        QCOMPARE(QJsonDocument::fromJson(*copy).array(), array(kTwoTests));
    }

    void getTestsFallsBack_data()
    {
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QByteArray>("copy");          // empty: no copy stored
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("builtIn");

        const QByteArray copy = R"([{"id": 7, "name": "Serum Creatinine", "price": 250}, {"id": 8, "name": "Lipid Profile"}])";
        const QList<qint64> copyIds{7, 8};
        // The ids 7 and 8 of the stored copy occur among the built-in ones as well, so a row needs
        // both the full id list and the isBuiltIn flag to tell which source was used.
        const QList<qint64> builtIn{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        const QByteArray good = QByteArray(R"({"success":true,"data":)") + kTwoTests + "}";

        QTest::newRow("unreachable, copy") << false << 0 << QByteArray() << copy << copyIds << false;
        QTest::newRow("unreachable, no copy") << false << 0 << QByteArray() << QByteArray() << builtIn << true;
        // The body is a perfectly good list, but the status 500 alone makes it unusable.
        QTest::newRow("500, copy") << true << 500 << good << copy << copyIds << false;
        QTest::newRow("success false, copy") << true << 200 << QByteArray(R"({"success":false,"data":[]})") << copy << copyIds << false;
        // Success has to be the boolean true; the text "true" does not count.
        QTest::newRow("success as text, copy") << true << 200 << QByteArray(R"({"success":"true","data":[]})") << copy << copyIds << false;
        QTest::newRow("data an empty object, copy") << true << 200 << QByteArray(R"({"success":true,"data":{}})") << copy << copyIds << false;
        QTest::newRow("html, copy") << true << 200 << QByteArray("<html>maintenance</html>") << copy << copyIds << false;
        // One element with a text id spoils the whole answer. Keeping the good one alone would
        // replace the stored catalogue with a shortened one and lose tests without a word.
        QTest::newRow("one bad element, copy kept") << true << 200
            << QByteArray(R"({"success":true,"data":[{"id":50,"name":"Good"},{"id":"51","name":"Bad id"}]})") << copy << copyIds << false;
        QTest::newRow("one non-object element, copy kept") << true << 200
            << QByteArray(R"({"success":true,"data":[{"id":50,"name":"Good"},"junk"]})") << copy << copyIds << false;
        QTest::newRow("one bad element, no copy") << true << 200
            << QByteArray(R"({"success":true,"data":[{"id":50},{"name":5}]})") << QByteArray() << builtIn << true;
        QTest::newRow("copy unreadable") << false << 0 << QByteArray() << QByteArray("{not json") << builtIn << true;
        QTest::newRow("copy an object") << false << 0 << QByteArray() << QByteArray(R"({"id":1})") << builtIn << true;
        // The stored copy is held to the same rule as an answer: its first element is fine, the id
        // of the second is text, and so the built-in tests are used instead.
        QTest::newRow("copy with a bad element") << false << 0 << QByteArray() << QByteArray(R"([{"id":1},{"id":"2"}])") << builtIn << true;
    }
    void getTestsFallsBack()
    {
        QFETCH(bool, reachable);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QByteArray, copy);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, builtIn);

        // Points the service at a local port where nothing is expected to listen, so the request
        // fails without any reply. The other rows do get a reply, only not a usable one.
        if (!reachable)
            ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:9/api"));
        else
            server().on("GET", "/api/pathology/tests", FakeResponse::raw(status, answer, "application/json"));
        if (!copy.isEmpty())
            storeCopy(copy);

        const QList<TestModel> tests = QCoro::waitFor(ApiService::getTests());
        QCOMPARE(idsOf(tests), ids);
        for (const TestModel &t : tests)
            QCOMPARE(t.isBuiltIn, builtIn);
        // A failed or unusable answer never touches the copy.
        const auto stored = StorageService::getCachedCatalog(StorageService::kCachedTests);
        // No copy reads as empty bytes here, which matches the rows that stored none. For the
        // other rows the bytes must be unchanged, even where the copy itself could not be read.
        QCOMPARE(stored.value_or(QByteArray()), copy);
    }

    void typedGetters()
    {
        server().onJson("GET", "/api/pathology/departments", 200, object(R"({"success":true,"data":[{"id":2,"name":"Haematology","profiles":[{"id":12}]}]})"));
        const QList<DepartmentModel> masters = QCoro::waitFor(ApiService::getDepartments());
        QCOMPARE(masters.size(), 1);
        // The count comes from the nested profiles list, which has one entry; no count is sent.
        QCOMPARE(masters[0].profilesCount, 1);

        // An id sent as text makes the answer unusable, and this getter then gives an empty list.
        // Its caller cannot tell that from a lab without departments.
        server().onJson("GET", "/api/pathology/departments", 200, object(R"({"success":true,"data":[{"id":"2"}]})"));
        QVERIFY(QCoro::waitFor(ApiService::getDepartments()).isEmpty());

        server().onJson("GET", "/api/pathology/doctors", 200, object(R"({"success":true,"data":[]})"));
        // The load calls return an ApiAnswer, which does keep the two apart: here the list is
        // empty and the answer is still ok.
        const ApiAnswer<QList<DoctorModel>> doctors = waitForAnswer(ApiService::loadDoctors());
        QVERIFY(doctors.ok());
        QVERIFY(doctors.value().isEmpty());
        QCOMPARE(server().requests("GET", "/api/pathology/doctors").size(), 1);
    }

    void loadTestPackages_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        // Id 14 stands before 12 and must stay there, so the list may not be sorted by id. The
        // price shown is the offer price where there is one (899 instead of 999), and the normal
        // price otherwise.
        QTest::newRow("paged list in the server's order")
            << 200 << QByteArray(R"({"success":true,"data":{"data":[{"id":14,"name":"Lipid Profile","price":800},{"id":12,"name":"Fever Profile","price":999,"offer_price":899}]}})")
            << QStringList{"14 Lipid Profile ₹800.00", "12 Fever Profile ₹899.00"};
        QTest::newRow("a paged profile shows its offer price")
            << 200 << QByteArray(R"({"success":true,"data":{"data":[{"id":12,"name":"Fever Profile","price":999,"offer_price":899}]}})")
            << QStringList{"12 Fever Profile ₹899.00"};
        // The number 7 is no profile, and it fails the whole list instead of being skipped, so
        // nobody works on a list with a gap they cannot see.
        QTest::newRow("one unreadable profile fails the list")
            << 200 << QByteArray(R"({"success":true,"data":[{"id":12,"name":"Fever Profile"},7]})")
            << QStringList{"error: Failed to load test profiles: the server's answer could not be read."};
        // The status is 200, but success false makes it a failure, and the server's message is
        // shown without the call's own prefix.
        QTest::newRow("refusal keeps its message")
            << 200 << QByteArray(R"({"success":false,"message":"Unauthenticated."})") << QStringList{"error: Unauthenticated."};
        QTest::newRow("error page") << 500 << QByteArray("<html>oops</html>")
                                    << QStringList{"error: Failed to load test profiles: HTTP 500"};
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>")
                                  << QStringList{"error: Failed to load test profiles: the server's answer could not be read."};
    }
    void loadTestPackages()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        server().on("GET", "/api/pathology/test-packages", FakeResponse::raw(status, body, "application/json"));
        const ApiAnswer<QList<TestPackageModel>> answer = waitForAnswer(ApiService::loadTestPackages());
        QStringList lines;
        if (!answer)
            lines << "error: " + answer.error();
        else
            for (const TestPackageModel &p : answer.value())
                lines << QStringLiteral("%1 %2 %3").arg(p.id).arg(p.name).arg(p.displayPrice().text());
        QCOMPARE(lines, shown);
        QCOMPARE(server().requests("GET", "/api/pathology/test-packages").size(), 1);
    }

    // Import, master pull and ordering.
    void importTests_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        QTest::newRow("200 with the server's words") << 200 << QByteArray(R"({"success":true,"message":"12 tests imported","count":12})")
                                                     << Kind::Done << "12 tests imported";
        // The body outranks the status: a 201 that says success false is a refusal, and its
        // message is kept so that the user learns which row was at fault.
        QTest::newRow("201 with the server's own failure") << 201 << QByteArray(R"({"success":false,"message":"Row 3: no name"})")
                                                           << Kind::Refused << "Row 3: no name";
        QTest::newRow("422 with its message") << 422 << QByteArray(R"({"message":"The tests field is required."})")
                                              << Kind::Refused << "The tests field is required.";
        // An array has no success to read, so a 200 around it says nothing about whether the tests
        // were imported.
        QTest::newRow("200 not an object") << 200 << QByteArray(R"([1])") << Kind::Unknown << QString();
    }
    void importTests()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);
        server().on("POST", "/api/pathology/tests/import-json", FakeResponse::raw(status, answer, "application/json"));
        const QJsonArray rows{QJsonObject{{"department", "Biochemistry"}, {"test_profile", ""}, {"name", "Serum Iron"},
                                          {"short_name", "FE"}, {"code", "FE"}, {"price", 300}, {"unit", "ug/dL"},
                                          {"normal_range", "60 - 170"}}};
        const WriteOutcome outcome = QCoro::waitFor(ApiService::importTestRows(rows));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        // The rows go out as they were given, under the single key "tests". Blank values such as
        // test_profile are sent too and not dropped.
        QCOMPARE(server().requests().constLast().json(), (QJsonObject{{"tests", rows}}));
    }

    void uploadFromBytes()
    {
        server().onJson("POST", "/api/pathology/tests/import-excel", 200, object(R"({"success":true,"message":"Imported 40 tests"})"));
        // The length is given because the content holds a zero byte, where a QByteArray made from
        // the literal alone would stop. Four leading bytes, 18 characters of text with its spaces
        // and two final bytes make 24, so change the number along with the text.
        const QByteArray bytes("PK\x03\x04 spreadsheet bytes\x00\xff", 24);
        const WriteOutcome outcome = QCoro::waitFor(ApiService::uploadTestsSpreadsheet(bytes, QStringLiteral("lab tests.xlsx")));
        QVERIFY(outcome.done());
        QCOMPARE(outcome.message, QStringLiteral("Imported 40 tests"));

        const RecordedRequest request = server().requests().constLast();
        QCOMPARE(request.path, QStringLiteral("/api/pathology/tests/import-excel"));
        // The boundary differs from one request to the next, so the prefix is all that can be
        // compared.
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        QCOMPARE(request.header("X-Pathology-ID"), QByteArray("7"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.files.size(), 1);
        const RecordedRequest::FilePart part = request.files.constFirst();
        QCOMPARE(part.name, QStringLiteral("file"));
        QCOMPARE(part.filename, QStringLiteral("lab tests.xlsx"));
        QCOMPARE(part.contentType, QStringLiteral("application/octet-stream"));
        QCOMPARE(part.content, bytes);
    }

    // A picked file goes as it was read, under its own name.
    void uploadOfAPickedFile()
    {
        QTemporaryFile file(env().path() + QStringLiteral("/XXXXXX.csv"));
        QVERIFY(file.open());
        const QByteArray content = "name,code,price\nSerum Iron,FE,300\n";
        file.write(content);
        file.flush();
        // readAll starts at the current position, which is the end of the file after writing.
        // Without this seek the upload would be empty. The flush before it moves the buffered
        // bytes into the file.
        file.seek(0);
        server().onJson("POST", "/api/pathology/tests/import-excel", 201, object(R"({"success":true})"));
        QVERIFY(QCoro::waitFor(ApiService::uploadTestsSpreadsheet(file.readAll(), QStringLiteral("tests.csv"))).done());
        const RecordedRequest request = server().requests().constLast();
        QCOMPARE(request.files.size(), 1);
        QCOMPARE(request.files[0].filename, QStringLiteral("tests.csv"));
        QCOMPARE(request.files[0].content, content);
    }

    void uploadFileNameCannotBreakTheHeader()
    {
        server().onJson("POST", "/api/pathology/tests/import-excel", 200, object(R"({"success":true})"));
        // The folders are cut off up to the last slash, and each quote, carriage return and line
        // feed becomes an underscore. So x" turns into x_, "evil into _evil, and the line break
        // into two underscores before .csv. A quote left in place would end the file name, and the
        // text after it would be read as a second name for the part.
        QCoro::waitFor(ApiService::uploadTestsSpreadsheet("a,b\n", QStringLiteral("../../etc/x\"; name=\"evil\r\n.csv")));
        const RecordedRequest request = server().requests().constLast();
        QCOMPARE(request.files.size(), 1);
        QCOMPARE(request.files[0].name, QStringLiteral("file"));
        QCOMPARE(request.files[0].filename, QStringLiteral("x_; name=_evil__.csv"));
    }

    void uploadFailures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        // A refusal need not bring words along: there are errors in the body but no message, so
        // the outcome's message stays empty and the caller has to supply its own text.
        QTest::newRow("422 object without message") << 422 << QByteArray(R"({"errors":{"file":["bad"]}})") << 0 << Kind::Refused << QString();
        QTest::newRow("422 object with null message") << 422 << QByteArray(R"({"message":null})") << 0 << Kind::Refused << QString();
        QTest::newRow("413 with message") << 413 << QByteArray(R"({"message":"File too large"})") << 0 << Kind::Refused << "File too large";
        QTest::newRow("502 html") << 502 << QByteArray("<html>Bad Gateway</html>") << 0 << Kind::Unknown << QString();
        // An HTML page with status 200 is no confirmation. It may come from something in front of
        // the server, so the upload is neither done nor refused.
        QTest::newRow("200 html") << 200 << QByteArray("<html>ok</html>") << 0 << Kind::Unknown << QString();
        QTest::newRow("no headers in time") << 200 << QByteArray(R"({"success":true})") << 1200 << Kind::Unknown << QString();
    }
    void uploadFailures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, delayMs);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);
        // The last row's reply takes 1200 ms, which is within the default limit of 1500 but beyond
        // this one. Its Unknown therefore also shows that uploads run under longMs and not under
        // defaultMs.
        ApiLimits::longMs = 300;
        server().on("POST", "/api/pathology/tests/import-excel", FakeResponse::raw(status, answer, "application/json", delayMs));
        const WriteOutcome outcome = QCoro::waitFor(ApiService::uploadTestsSpreadsheet("x", QStringLiteral("t.xlsx")));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
    }

    void masterPull_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        // The outcome's own message stays empty for a pull that is done. The server's "Synced"
        // goes into the summary instead, where the test looks for it through lastPull.
        QTest::newRow("200 with stats") << 200 << QByteArray(R"({"success":true,"message":"Synced","stats":{"tests_added":40,"tests_updated":2}})")
                                        << Kind::Done << QString();
        QTest::newRow("404 with message") << 404 << QByteArray(R"({"message":"No master catalogue configured"})")
                                          << Kind::Refused << "No master catalogue configured";
        QTest::newRow("404 html") << 404 << QByteArray("<html>Not Found</html>") << Kind::Refused << QString();
        QTest::newRow("500 no json") << 500 << QByteArray("Server Error") << Kind::Unknown << QString();
        // A message sent as a number is turned into text rather than dropped.
        QTest::newRow("403 numeric message") << 403 << QByteArray(R"({"message":403})") << Kind::Refused << "403";
        QTest::newRow("200 html") << 200 << QByteArray("<html></html>") << Kind::Unknown << QString();
    }
    void masterPull()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);
        server().on("POST", "/api/pathology/tests/fetch-from-super-admin", FakeResponse::raw(status, answer, "application/json"));
        const WriteOutcome outcome = QCoro::waitFor(pulledOutcome());
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        if (outcome.done())
            QCOMPARE(lastPull.message, QStringLiteral("Synced"));
        const RecordedRequest request = server().requests().constLast();
        QVERIFY(request.body.isEmpty());
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
    }

    void masterPullTimeLimit()
    {
        // The reply takes 1200 ms, which the default limit of 5000 would allow and the long limit
        // of 200 does not. If the pull ran under defaultMs, it would end as Done and the case
        // would fail.
        ApiLimits::longMs = 200;
        ApiLimits::defaultMs = 5000;
        server().onJson("POST", "/api/pathology/tests/fetch-from-super-admin", 200, QJsonObject{{"success", true}}, 1200);
        QVERIFY(QCoro::waitFor(pulledOutcome()).unknown());
    }

    // The test order tries the server's four routes in turn, moving on only past a route
    // the server does not know (404).
    void reorderChain_data()
    {
        QTest::addColumn<QList<FakeResponse>>("answers");   // one per route, in order
        QTest::addColumn<int>("requests");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");

        using Kind = WriteOutcome::Kind;
        const auto json = [](int status, const char *body) { return FakeResponse::raw(status, body, "application/json"); };
        const FakeResponse notFound = json(404, R"({"message":"Route not found"})");
        // Later than the limit of 300 ms that reorderChain sets, so this one counts as no answer.
        const FakeResponse slow = FakeResponse::raw(200, R"({"success":true})", "application/json", 1200);

        QTest::newRow("404 then 200") << QList<FakeResponse>{notFound, json(200, R"({"success":true,"message":"Order saved"})")}
                                      << 2 << Kind::Done << QString();
        QTest::newRow("200 success without message") << QList<FakeResponse>{json(200, R"({"success":true})")} << 1 << Kind::Done
                                                     << QString();
        // An empty 200 is taken as a stored order, while the plain text in the next row is not:
        // words that cannot be read might mean anything.
        QTest::newRow("404 then 200 empty body") << QList<FakeResponse>{notFound, json(200, "")} << 2 << Kind::Done << QString();
        QTest::newRow("200 plain text") << QList<FakeResponse>{FakeResponse::raw(200, "Order saved", "text/plain")} << 1
                                        << Kind::Unknown << QString();
        QTest::newRow("204 no content") << QList<FakeResponse>{FakeResponse::raw(204, "")} << 1 << Kind::Done << QString();
        QTest::newRow("200 success false passed on") << QList<FakeResponse>{json(200, R"({"success":false,"message":"Profile locked"})")}
                                                     << 1 << Kind::Refused << "Profile locked";
        // An Unknown outcome carries no message here, so "Duplicate position" is dropped. The
        // chain also ends at this reply, since a route that answered 500 does exist and may have
        // stored the order.
        QTest::newRow("500 with message stops") << QList<FakeResponse>{json(500, R"({"message":"Duplicate position"})")}
                                                << 1 << Kind::Unknown << QString();
        QTest::newRow("500 without json stops") << QList<FakeResponse>{FakeResponse::raw(500, "oops")} << 1 << Kind::Unknown << QString();
        QTest::newRow("403 html") << QList<FakeResponse>{FakeResponse::raw(403, "<html>Forbidden</html>")} << 1 << Kind::Refused
                                  << QString();
        // The third route would answer with success, but must not be reached: the first request
        // may still be carried out after the limit has passed. The count of one request shows that
        // the chain stopped.
        QTest::newRow("no answer in time stops") << QList<FakeResponse>{slow, notFound, json(200, R"({"success":true})")}
                                                 << 1 << Kind::Unknown << QString();
        // When all the routes are unknown, the message is the call's own, because the server's
        // "Route not found" would tell the user nothing useful.
        QTest::newRow("all four 404") << QList<FakeResponse>{notFound, notFound, notFound, notFound} << 4 << Kind::Refused
                                      << "The server offers no route to store a test order.";
    }
    void reorderChain()
    {
        QFETCH(QList<FakeResponse>, answers);
        QFETCH(int, requests);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);
        ApiLimits::defaultMs = 300;
        // The order of this list is the order in which the routes have to be tried. The n-th
        // answer of a row belongs to the n-th route, and the n-th request sent must have gone
        // there.
        const QStringList routes{"/api/pathology/test-packages/12/reorder-tests", "/api/test-packages/12/reorder-tests",
                                 "/api/test-profile/12/reorder-tests", "/api/pathology/test-profile/12/reorder-tests"};
        for (int i = 0; i < answers.size(); ++i)
            server().on("POST", routes[i], answers[i]);

        const WriteOutcome outcome = QCoro::waitFor(ApiService::storeTestOrder(*RecordId::of(12), *RecordId::allOf({5, 3, 9})));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        const QList<RecordedRequest> sent = server().requests();
        QCOMPARE(sent.size(), requests);
        for (int i = 0; i < sent.size(); ++i) {
            QCOMPARE(sent[i].path, routes[i]);
            // Each attempt carries the same body, with the ids in the order given. Their position
            // is what is being saved, so a list sorted to 3, 5, 9 would store a different order.
            QCOMPARE(sent[i].json(), object(R"({"test_ids":[5,3,9]})"));
        }
    }

    // No answer at all: the order may have been stored, and no second route is tried.
    void reorderChainUnreachable()
    {
        ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:9/api"));
        QVERIFY(QCoro::waitFor(ApiService::storeTestOrder(*RecordId::of(12), *RecordId::allOf({1}))).unknown());
    }

    void reorderProfiles_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        QTest::newRow("200 success") << FakeResponse::raw(200, R"({"success":true})", "application/json") << Kind::Done << QString();
        QTest::newRow("200 empty body") << FakeResponse::raw(200, "", "application/json") << Kind::Done << QString();
        QTest::newRow("200 plain text") << FakeResponse::raw(200, "Order saved", "text/plain") << Kind::Unknown << QString();
        // A 2xx status is not enough: the object does not say success, so the order counts as not
        // saved, and there is no message to pass on.
        QTest::newRow("201 object without success") << FakeResponse::raw(201, R"({"saved":2})", "application/json") << Kind::Refused
                                                    << QString();
        QTest::newRow("200 success false") << FakeResponse::raw(200, R"({"success":false,"message":"Locked"})", "application/json")
                                           << Kind::Refused << "Locked";
        // Unlike the order of tests, the order of profiles has a single route, so a 404 ends the
        // call as a refusal. The request count checked below holds it to one attempt.
        QTest::newRow("404 no json, no other route") << FakeResponse::raw(404, "<html>Not Found</html>") << Kind::Refused << QString();
        QTest::newRow("403") << FakeResponse::raw(403, "") << Kind::Refused << QString();
        QTest::newRow("422 with message") << FakeResponse::raw(422, R"({"message":"Unknown profile 4"})", "application/json")
                                          << Kind::Refused << "Unknown profile 4";
    }
    void reorderProfiles()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);
        server().on("POST", "/api/pathology/departments/2/reorder-profiles", answer);
        const WriteOutcome outcome = QCoro::waitFor(ApiService::storeProfileOrder(*RecordId::of(2), *RecordId::allOf({12, 4})));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        QCOMPARE(server().requestCount(), 1);
        QCOMPARE(server().requests().constFirst().json(), object(R"({"profile_ids":[12,4]})"));
    }

    // The order saves and the catalogue pull are done only when the answer says
    // "success": true. A 2xx object without it is refused with its own words; a 2xx that is
    // no JSON object says nothing either way, except an empty answer to an order save.
    void confirmedWrites_data()
    {
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");

        using Kind = WriteOutcome::Kind;
        // The member "empty" is the kind expected for a 204 without a body, the one row where the
        // calls differ. An order save takes it as done, while a pull is Unknown without an answer
        // that confirms it.
        struct Call {
            const char *name;
            WriteCall call;
            QString path;
            Kind empty;
        };
        const QList<Call> calls{
            {"test order", [] { return ApiService::storeTestOrder(*RecordId::of(12), *RecordId::allOf({5, 3})); },
             QStringLiteral("/api/pathology/test-packages/12/reorder-tests"), Kind::Done},
            {"profile order", [] { return ApiService::storeProfileOrder(*RecordId::of(2), *RecordId::allOf({12, 4})); },
             QStringLiteral("/api/pathology/departments/2/reorder-profiles"), Kind::Done},
            {"pull", [] { return pulledOutcome(); },
             QStringLiteral("/api/pathology/tests/fetch-from-super-admin"), Kind::Unknown},
        };
        const auto json = [](int status, const char *body) { return FakeResponse::raw(status, body, "application/json"); };
        for (const Call &c : calls) {
            // Adds one row, tagged for instance "pull, 2xx html", and fills its first two columns;
            // the other three are streamed in after the call. The return type has to be spelled
            // out, as the lambda would otherwise try to return a copy of the QTestData. Nine
            // replies for three calls make 27 rows.
            const auto row = [&](const char *answer) -> QTestData & {
                return QTest::addRow("%s, %s", c.name, answer) << c.call << c.path;
            };
            row("success true") << json(200, R"({"success":true,"message":"Saved"})") << Kind::Done << QString();
            row("success missing") << json(200, R"({"status":"ok","stats":{"tests_added":1}})") << Kind::Refused << QString();
            row("success missing, with message") << json(201, R"({"message":"Queued for review"})") << Kind::Refused
                                                 << QStringLiteral("Queued for review");
            row("success false") << json(200, R"({"success":false,"message":"Profile locked"})") << Kind::Refused
                                 << QStringLiteral("Profile locked");
            // With no "message" in the body, the words are taken from "error".
            row("success as text") << json(200, R"({"success":"true","error":"Not saved"})") << Kind::Refused
                                   << QStringLiteral("Not saved");
            row("success as one") << json(200, R"({"success":1})") << Kind::Refused << QString();
            row("2xx html") << FakeResponse::raw(200, "<html><body>Welcome</body></html>") << Kind::Unknown << QString();
            row("204 empty") << FakeResponse::raw(204, "") << c.empty << QString();
            row("403 with message") << json(403, R"({"message":"Staff cannot change this"})") << Kind::Refused
                                    << QStringLiteral("Staff cannot change this");
        }
    }
    void confirmedWrites()
    {
        QFETCH(WriteCall, call);
        QFETCH(QString, path);
        QFETCH(FakeResponse, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);
        server().on("POST", path, answer);
        const WriteOutcome outcome = QCoro::waitFor(call());
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        // The outcome keeps the HTTP status of the reply, for refusals and unknown answers as well
        // as for writes that are done.
        QCOMPARE(outcome.status, answer.status);
        // A refusal or an answer not known holds no summary a caller could show.
        if (!outcome.done() && path.endsWith(QLatin1String("fetch-from-super-admin")))
            QVERIFY(lastPull.lines.isEmpty() && lastPull.message.isEmpty());
        // Whatever the reply, the write is sent to its route once and not tried there again.
        QCOMPARE(server().requests("POST", path).size(), 1);
    }

    void reorderProfilesUnreachable()
    {
        // With no reply at all, the order may or may not have been stored, so the outcome has to
        // be Unknown and not Refused.
        ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:9/api"));
        QVERIFY(QCoro::waitFor(ApiService::storeProfileOrder(*RecordId::of(2), *RecordId::allOf({1}))).unknown());
    }
};

QTEST_GUILESS_MAIN(TestCatalogCalls)
#include "tst_catalogcalls.moc"
