/*
 * Drives a LabProvider against a fake HTTP server and checks its lists, error flags, signals and
 * the requests it sends. JSON builders at the top make the server's answers. Two helper methods
 * then hand each test a provider that is either empty or loaded with known lists, with the request
 * log cleared so that counts start at zero. The usual path is to set routes, run a coroutine to
 * its end with QCoro::waitFor, then compare the provider's state with the server's log. Routes
 * must be in place before the call that uses them, and a fresh server is built for every data row.
 */
#include "providers/LabProvider.h"
#include "services/ApiService.h"

#include "LabFixture.h"

#include <QSignalSpy>
#include <QTest>
#include <optional>

namespace {

// The default department is a JSON null, not undefined, so a row made without one still carries
// "department_id": null. Only an explicitly undefined value leaves the key out.
QJsonObject testJson(qint64 id, const QString &name, const QString &shortName, QJsonValue departmentId = {},
                     const QString &departmentName = QString())
{
    QJsonObject t{{"id", id}, {"name", name}, {"short_name", shortName}, {"price", 150}};
    if (!departmentId.isUndefined())
        t.insert("department_id", departmentId);
    // The nested department object is added for a non-empty name alone, which lets a test offer an
    // id, a name, both or neither.
    if (!departmentName.isEmpty())
        t.insert("department", QJsonObject{{"name", departmentName}});
    return t;
}

QJsonObject doctorJson(qint64 id, const QString &name, double unpaid = 0, double paid = 0,
                       const QString &specialization = QStringLiteral("Pathologist"))
{
    // The id is padded to five digits to make the phone number distinct per doctor: id 7 gives
    // 9845000007 and id 55 gives 9845000055.
    return QJsonObject{{"id", id},
                       {"name", name},
                       {"specialization", specialization},
                       {"phone", QStringLiteral("98450%1").arg(id, 5, 10, QLatin1Char('0'))},
                       {"unpaid_commission", unpaid},
                       {"paid_commission", paid}};
}

// The department ids 3 and 4 match the two entries of kDepartments below, so both masters are in
// use whenever these tests are loaded. Many expected sizes (2 tests, 1 profile, 2 departments, 2
// doctors) rest on these four arrays; a row added here changes them.
const QJsonArray kTests{testJson(101, "Haemoglobin", "HB", 3), testJson(102, "Lipid Profile", "LIPID", 4)};
const QJsonArray kPackages{QJsonObject{{"id", 201}, {"name", "Full Body Check"}, {"price", 999}}};
const QJsonArray kDepartments{QJsonObject{{"id", 3}, {"name", "Haematology"}},
                              QJsonObject{{"id", 4}, {"name", "Biochemistry"}}};
// Doctor 7 has money owed and money paid, which the payout, delete and update tests use to see
// whether a row is restored whole. Doctor 8 has neither.
const QJsonArray kDoctors{doctorJson(7, "Dr. Rao", 1000, 200), doctorJson(8, "Dr. Sen")};

// The parts are plain JSON values and not arrays, so a test can pass null or a string where a list
// belongs and see how the provider copes.
QJsonObject wizard(const QJsonValue &tests, const QJsonValue &packages, const QJsonValue &departments,
                   const QJsonValue &doctors)
{
    return QJsonObject{{"success", true},
                       {"data", QJsonObject{{"tests", tests}, {"test_packages", packages},
                                            {"departments", departments}, {"doctors", doctors}}}};
}

QJsonObject listBody(const QJsonArray &items) { return QJsonObject{{"success", true}, {"data", items}}; }

// A doctor without an id shows up as 0 here, which keeps the row visible in a comparison instead
// of dropping it.
QList<qint64> idsOf(const QList<DoctorModel> &doctors)
{
    QList<qint64> ids;
    for (const DoctorModel &d : doctors)
        ids << d.id.value_or(0);
    return ids;
}

} // namespace

// Qt Test calls init and cleanup around each data row, so no route, request or sign-in carries
// over from one row to the next. The providers are locals of the test functions and are destroyed
// before cleanup takes the server away.
class TestLabProvider : public QObject {
    Q_OBJECT

    std::optional<LabFixture> lab;
    // Valid only between init and cleanup, while the optional holds a fixture.
    FakeLabServer &server() const { return lab->server(); }

    // Counts GET requests alone; a POST to the same path, as when a doctor is added, is not
    // included.
    int count(const QString &path) { return server().requests("GET", path).size(); }

    // A provider whose first load has ended, then emptied, so that a test watches one run
    // from the start.
    std::unique_ptr<LabProvider> emptiedProvider()
    {
        // Building the provider is enough to set a load going, so routes that a test has already
        // registered may be asked here too. That is why the log is cleared only after this load
        // has ended.
        auto provider = std::make_unique<LabProvider>();
        // The wait runs the event loop, which the pending replies need. After 5000 ms without an
        // end the result is null, so callers check the pointer before using it.
        if (!QTest::qWaitFor([&] { return !provider->isLoading(); }, 5000))
            return nullptr;
        // The reset comes after the wait; done earlier, answers still on their way could fill the
        // lists again.
        provider->reset();
        server().clearRequests();
        return provider;
    }

    // A provider loaded with the four lists and the given doctor routes.
    std::unique_ptr<LabProvider> loadedProvider()
    {
        // The route is set before the provider is built and stays registered afterwards. A test
        // that wants another answer must replace it after this method returns, or it would be
        // overwritten here.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, wizard(kTests, kPackages, kDepartments, kDoctors));
        auto provider = emptiedProvider();
        if (provider)
            QCoro::waitFor(provider->fetchInitialData());
        // Drops the load's own requests, so a later requestCount() covers just what the test
        // itself causes.
        server().clearRequests();
        return provider;
    }

private Q_SLOTS:
    // A failed check leaves init at once, so signing in is tried only when the server is running.
    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        QVERIFY(lab->signIn());
    }
    void cleanup() { lab.reset(); }

    // ---- Initial load ----------------------------------------------------------------

    void initialLoadAsksOnlyForWhatIsMissing_data()
    {
        QTest::addColumn<int>("wizardStatus");
        QTest::addColumn<QJsonObject>("wizardBody");
        QTest::addColumn<QList<int>>("requests");   // tests, profiles, doctors, masters
        QTest::addColumn<QList<int>>("sizes");

        QTest::newRow("all four given") << 200 << wizard(kTests, kPackages, kDepartments, kDoctors)
                                        << QList<int>{0, 0, 0, 0} << QList<int>{2, 1, 2, 2};
        // An empty list counts as missing: the doctors' own route is asked once and its single
        // doctor is used.
        QTest::newRow("doctors empty") << 200 << wizard(kTests, kPackages, kDepartments, QJsonArray())
                                       << QList<int>{0, 0, 1, 0} << QList<int>{2, 1, 1, 2};
        // A null and a string are both treated as absent lists. Each leads to one request to that
        // list's own route, while the tests and doctors from the wizard answer are kept.
        QTest::newRow("profiles missing, masters not a list")
            << 200 << wizard(kTests, QJsonValue(), QJsonValue("none"), kDoctors) << QList<int>{0, 1, 0, 1}
            << QList<int>{2, 1, 2, 2};
        // With no wizard data at all, each of the four lists is asked for on its own: one test,
        // one profile, one doctor and two departments come back.
        QTest::newRow("wizard refused") << 500 << QJsonObject{{"message", "down"}} << QList<int>{1, 1, 1, 1}
                                        << QList<int>{1, 1, 1, 2};
    }
    void initialLoadAsksOnlyForWhatIsMissing()
    {
        QFETCH(int, wizardStatus);
        QFETCH(QJsonObject, wizardBody);
        QFETCH(QList<int>, requests);
        QFETCH(QList<int>, sizes);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", wizardStatus, wizardBody);
        // The own routes give one test and one doctor where the wizard gives two, so the sizes
        // show which source was used. Profiles and departments have the same size from both, and
        // there only the request counts tell.
        server().onJson("GET", "/api/pathology/tests", 200, listBody({testJson(301, "Widal Test", "WID")}));
        server().onJson("GET", "/api/pathology/test-packages", 200, listBody({kPackages.at(0)}));
        server().onJson("GET", "/api/pathology/doctors", 200, listBody({doctorJson(9, "Dr. Iyer")}));
        server().onJson("GET", "/api/pathology/departments", 200, listBody(kDepartments));
        auto provider = emptiedProvider();
        QVERIFY(provider);

        // The spy is attached after the emptying, so it sees this run alone. Two signals are
        // expected in every row, whether no list or all four had to be fetched separately.
        QSignalSpy changed(provider.get(), &LabProvider::changed);
        QCoro::waitFor(provider->fetchInitialData());
        QCOMPARE(changed.size(), 2);
        QVERIFY(!provider->isLoading());
        QCOMPARE(count("/api/pathology/bookings/wizard-data"), 1);
        const QList<int> sent{count("/api/pathology/tests"), count("/api/pathology/test-packages"),
                              count("/api/pathology/doctors"), count("/api/pathology/departments")};
        QCOMPARE(sent, requests);
        const QList<int> got{int(provider->tests().size()), int(provider->testPackages().size()),
                             int(provider->doctors().size()), int(provider->departments().size())};
        QCOMPARE(got, sizes);
        // Real tests came from one of the two routes in every row, so the built-in fallback must
        // not have been used.
        QVERIFY(!provider->tests().first().isBuiltIn);
    }

    void everythingFailingGivesTheBuiltInTests()
    {
        // No route answers: every request meets a 404.
        auto provider = emptiedProvider();
        QVERIFY(provider);
        QSignalSpy changed(provider.get(), &LabProvider::changed);
        QCoro::waitFor(provider->fetchInitialData());
        QCOMPARE(changed.size(), 2);

        QCOMPARE(provider->tests().size(), 12);
        QVERIFY(std::all_of(provider->tests().cbegin(), provider->tests().cend(),
                            [](const TestModel &t) { return t.isBuiltIn; }));
        QVERIFY(provider->testPackages().isEmpty());
        QVERIFY(provider->doctors().isEmpty());
        QVERIFY(provider->departments().isEmpty());

        // With no department masters loaded, the departments are derived from the built-in tests:
        // one per test, in the tests' order.
        const QList<DepartmentModel> masters = provider->activeDepartments();
        QCOMPARE(masters.size(), 12);
        const QStringList categories{"Cardiac", "Lungs", "Thyroid", "Child", "Hormonal", "Liver",
                                     "Kidneys", "Diabetes", "Pregnancy", "Bones", "Widal / Fever", "Covid-19"};
        for (int i = 0; i < masters.size(); ++i) {
            // Derived departments without a server id are numbered by position from 1, so
            // "Cardiac" is 1 and "Covid-19" is 12.
            QCOMPARE(masters[i].id, i + 1);
            QCOMPARE(masters[i].name, categories[i]);
            QCOMPARE(masters[i].testsCount, 1);
        }
    }

    // The lists are read in the order of the sizes column, and the first unreadable entry ends the
    // reading. What was read before it is kept and what comes after stays empty.
    void unreadableWizardDataStopsTheLoad_data()
    {
        QTest::addColumn<QJsonObject>("wizardBody");
        QTest::addColumn<QList<int>>("sizes");   // tests, profiles, masters, doctors
        QTest::addColumn<bool>("builtIn");

        // The doctors come last, so the three lists before them survive: 2 tests, 1 profile, 2
        // masters, then 0 doctors.
        QTest::newRow("doctor not an object") << wizard(kTests, kPackages, kDepartments, QJsonArray{5})
                                              << QList<int>{2, 1, 2, 0} << false;
        // The bad profile stops the reading right after the tests. The departments and doctors in
        // the same answer are good, yet both end with size 0.
        QTest::newRow("profile unreadable")
            << wizard(kTests, QJsonArray{QJsonObject{{"id", "x"}}}, kDepartments, kDoctors) << QList<int>{2, 0, 0, 0}
            << false;
        // Nothing could be read, not even the tests, so the 12 built-in ones step in.
        QTest::newRow("data not an object")
            << QJsonObject{{"success", true}, {"data", QJsonArray{1, 2}}} << QList<int>{12, 0, 0, 0} << true;
    }
    void unreadableWizardDataStopsTheLoad()
    {
        QFETCH(QJsonObject, wizardBody);
        QFETCH(QList<int>, sizes);
        QFETCH(bool, builtIn);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, wizardBody);
        auto provider = emptiedProvider();
        QVERIFY(provider);
        QSignalSpy changed(provider.get(), &LabProvider::changed);
        QCoro::waitFor(provider->fetchInitialData());
        QCOMPARE(changed.size(), 2);
        // The lists the reading never reached are not asked for one by one either.
        QCOMPARE(server().requestCount(), 1);
        const QList<int> got{int(provider->tests().size()), int(provider->testPackages().size()),
                             int(provider->departments().size()), int(provider->doctors().size())};
        QCOMPARE(got, sizes);
        QCOMPARE(provider->tests().first().isBuiltIn, builtIn);
    }

    // On a provider that already holds lists, a failed wizard request costs nothing and is not
    // followed by requests for the single lists. On an empty provider the same 500 leads to four
    // more requests, as the "wizard refused" row shows.
    void laterFailureKeepsTheLists()
    {
        auto provider = loadedProvider();
        QVERIFY(provider);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 500, QJsonObject{});
        QCoro::waitFor(provider->fetchInitialData());
        QCOMPARE(server().requestCount(), 1);
        QCOMPARE(provider->tests().size(), 2);
        QCOMPARE(provider->doctors().size(), 2);
        QCOMPARE(provider->departments().size(), 2);
        QCOMPARE(provider->testPackages().size(), 1);
    }

    // Two runs overlap, the first slow: a newer failure never costs the older good lists,
    // and an older good answer never replaces a newer good one.
    void overlappingRunsKeepTheNewestGoodLists_data()
    {
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QList<qint64>>("testIds");
        QTest::addColumn<bool>("failedMeanwhile");   // the second's failure is shown while the first runs
        // The second run fails while the first is still waiting, so an error is visible for a
        // time. When the first then brings tests 101 and 102, they are taken and the error is
        // cleared.
        QTest::newRow("newer fails fast: the older's lists") << 500 << QList<qint64>{101, 102} << true;
        // The second run's test 301 is in place before the first answers, so the older 101 and 102
        // must not overwrite it.
        QTest::newRow("newer good: the older's are dropped") << 200 << QList<qint64>{301} << false;
    }
    void overlappingRunsKeepTheNewestGoodLists()
    {
        QFETCH(int, secondStatus);
        QFETCH(QList<qint64>, testIds);
        QFETCH(bool, failedMeanwhile);
        auto provider = emptiedProvider();
        QVERIFY(provider);
        const QJsonArray newerTests{testJson(301, "Widal Test", "WID")};
        // The answers are handed out in order of arrival: the first request gets the delayed one,
        // the second gets its answer at once and so overtakes it.
        server().onSequence("GET", "/api/pathology/bookings/wizard-data",
                            {FakeResponse::json(200, wizard(kTests, kPackages, kDepartments, kDoctors), 800),
                             FakeResponse::json(secondStatus, wizard(newerTests, kPackages, kDepartments, kDoctors))});
        // Keeps the failing second run from getting tests through their own route, which would
        // hide the failure.
        server().onJson("GET", "/api/pathology/tests", 500, QJsonObject{});
        auto first = provider->fetchInitialData();
        // The second run may start only after the first request has reached the server; otherwise
        // the two could arrive in the other order and swap their answers.
        QVERIFY(server().waitForRequests(1));
        auto second = provider->fetchInitialData();
        QCoro::waitFor(std::move(second));
        // The loading state follows the newest run: it is over here although the first request is
        // still unanswered.
        QVERIFY(!provider->isLoading());
        QCOMPARE(provider->catalogueError().has_value(), failedMeanwhile);
        QCoro::waitFor(std::move(first));
        QVERIFY(!provider->isLoading());
        QList<qint64> ids;
        for (const TestModel &t : provider->tests())
            ids << t.id;
        QCOMPARE(ids, testIds);
        QCOMPARE(provider->testPackages().size(), 1);
        QCOMPARE(provider->doctors().size(), 2);
        QVERIFY(!provider->catalogueError());
        QVERIFY(!provider->testPackagesFailed() && !provider->doctorsFailed());
    }

    // A list the server could not give is told apart from a laboratory that has none.
    void failedListsAreToldFromEmptyOnes_data()
    {
        QTest::addColumn<bool>("loadedBefore");
        QTest::addColumn<int>("wizardStatus");
        QTest::addColumn<QJsonObject>("wizardBody");
        QTest::addColumn<int>("listStatus");           // the profiles' and the doctors' own routes
        QTest::addColumn<QJsonObject>("listBody");
        QTest::addColumn<QList<bool>>("failed");      // profiles, doctors
        QTest::addColumn<QList<int>>("sizes");

        const QJsonObject none = listBody({});
        // Both sources answer properly and have nothing, so the lists are empty without counting
        // as failed.
        QTest::newRow("empty laboratory") << false << 200 << wizard(kTests, QJsonArray(), kDepartments, QJsonArray())
                                          << 200 << none << QList<bool>{false, false} << QList<int>{0, 0};
        QTest::newRow("own requests fail") << false << 500 << QJsonObject{} << 500 << QJsonObject{{"success", false}}
                                           << QList<bool>{true, true} << QList<int>{0, 0};
        // The request succeeds, but a number stands where the name should be. An answer that
        // cannot be read counts as a failure, just like a 500.
        QTest::newRow("own answers unreadable")
            << false << 500 << QJsonObject{} << 200 << listBody({QJsonObject{{"id", 1}, {"name", 5}}})
            << QList<bool>{true, true} << QList<int>{0, 0};
        // The own routes would fail, but the wizard has filled both lists, so they have no effect
        // on the flags.
        QTest::newRow("the wizard brings them") << false << 200 << wizard(kTests, kPackages, kDepartments, kDoctors)
                                                << 500 << QJsonObject{} << QList<bool>{false, false} << QList<int>{1, 2};
        // The doctors' own route would give a proper empty list and clear the flag. It stays set
        // because the unreadable wizard data ended the load first.
        QTest::newRow("wizard doctors unreadable, never asked for")
            << false << 200 << wizard(kTests, kPackages, kDepartments, QJsonArray{5}) << 200 << none
            << QList<bool>{false, true} << QList<int>{1, 0};
        // The flags report the latest load and not the content: both are set while the older
        // lists, 1 profile and 2 doctors, stay usable.
        QTest::newRow("after a good load the wizard fails") << true << 500 << QJsonObject{} << 200 << none
                                                            << QList<bool>{true, true} << QList<int>{1, 2};
        // Empty lists in a good wizard answer do not replace the older ones, and as the load
        // itself succeeded, neither flag is set.
        QTest::newRow("after a good load the wizard leaves them out")
            << true << 200 << wizard(kTests, QJsonArray(), kDepartments, QJsonArray()) << 500 << QJsonObject{}
            << QList<bool>{false, false} << QList<int>{1, 2};
    }
    void failedListsAreToldFromEmptyOnes()
    {
        QFETCH(bool, loadedBefore);
        QFETCH(int, wizardStatus);
        QFETCH(QJsonObject, wizardBody);
        QFETCH(int, listStatus);
        QFETCH(QJsonObject, listBody);
        QFETCH(QList<bool>, failed);
        QFETCH(QList<int>, sizes);
        auto provider = loadedBefore ? loadedProvider() : emptiedProvider();
        QVERIFY(provider);
        // These routes are set after the provider is made because loadedProvider registers a
        // wizard answer of its own.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", wizardStatus, wizardBody);
        server().onJson("GET", "/api/pathology/test-packages", listStatus, listBody);
        server().onJson("GET", "/api/pathology/doctors", listStatus, listBody);
        QCoro::waitFor(provider->fetchInitialData());
        // The extra parentheses are needed: the preprocessor would otherwise take the commas
        // inside the braces as separators between macro arguments.
        QCOMPARE((QList<bool>{provider->testPackagesFailed(), provider->doctorsFailed()}), failed);
        QCOMPARE((QList<int>{int(provider->testPackages().size()), int(provider->doctors().size())}), sizes);

        // The next good load clears the failure; reset forgets it.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, wizard(kTests, kPackages, kDepartments, kDoctors));
        QCoro::waitFor(provider->fetchInitialData());
        QVERIFY(!provider->testPackagesFailed() && !provider->doctorsFailed());
        // By now a good load has filled both lists in every row, so a failing wizard sets both
        // flags even where the row itself had only one. That gives reset something to clear.
        if (failed.contains(true)) {
            server().onJson("GET", "/api/pathology/bookings/wizard-data", 500, QJsonObject{});
            QCoro::waitFor(provider->fetchInitialData());
            QVERIFY(provider->testPackagesFailed() && provider->doctorsFailed());
            provider->reset();
            QVERIFY(!provider->testPackagesFailed() && !provider->doctorsFailed());
        }
    }

    // Doctors read as the laboratory lists them: nothing made up stands in for a missing
    // name, and one doctor whose id is not a number does not cost the whole list.
    void doctorsAreReadByTheListingRule()
    {
        const QJsonArray rows{QJsonObject{{"id", 7}, {"name", "Dr. Rao"}, {"rating", 4.5}},
                              QJsonObject{{"id", "doc-12"}, {"name", "Dr. Joshi"}}, QJsonObject{{"id", 9}}};
        // The same rows are served once in the wizard answer and once by the doctors' own route,
        // which the empty wizard list makes the provider ask. Both ways must read them alike.
        for (const bool fromWizard : {true, false}) {
            server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                            wizard(kTests, kPackages, kDepartments, fromWizard ? rows : QJsonArray()));
            server().onJson("GET", "/api/pathology/doctors", 200, listBody(rows));
            auto provider = emptiedProvider();
            QVERIFY(provider);
            QCoro::waitFor(provider->fetchInitialData());
            QCOMPARE(count("/api/pathology/doctors"), fromWizard ? 0 : 1);
            QStringList shown;
            // Each doctor becomes id|name|specialization|rating, with a dash for an id or rating
            // that was not given. This tells a missing rating from a rating of 0.
            for (const DoctorModel &d : provider->doctors())
                shown << QStringList{d.id ? QString::number(*d.id) : "-", d.name, d.specialization,
                                     d.ratingGiven ? QString::number(d.rating) : "-"}.join('|');
            // The id "doc-12" is not a number, so that row keeps its name and shows a dash for the
            // id. The row with id 9 alone keeps an empty name.
            QCOMPARE(shown, (QStringList{"7|Dr. Rao||4.5", "-|Dr. Joshi||-", "9|||-"}));
            QVERIFY(!provider->doctorsFailed());
        }
    }

    // ---- Catalogue views -------------------------------------------------------------

    void filteredTests_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::newRow("everything") << "All" << "" << QList<qint64>{1, 2, 3};
        QTest::newRow("category") << "Liver" << "" << QList<qint64>{2};
        // The category must match exactly, while the search text below ignores case.
        QTest::newRow("category in other case") << "liver" << "" << QList<qint64>{};
        QTest::newRow("small letters find a capital short name") << "All" << "tsh" << QList<qint64>{3};
        QTest::newRow("name part") << "All" << "FUNCTION" << QList<qint64>{2};
        // Both conditions must hold: "hb" finds test 1, but that one is not in the Thyroid
        // category, so nothing is left.
        QTest::newRow("category and search") << "Thyroid" << "hb" << QList<qint64>{};
    }
    void filteredTests()
    {
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QList<qint64>, ids);
        auto provider = emptiedProvider();
        QVERIFY(provider);
        QList<TestModel> tests;
        // None of the three has a department, so their categories come from the names: "Liver
        // Function Test" falls under Liver, the third under Thyroid, and Haemoglobin under
        // General.
        for (const QJsonObject &json : {testJson(1, "Haemoglobin", "HB"), testJson(2, "Liver Function Test", "LFT"),
                                        testJson(3, "Thyroid Stimulating Hormone", "TSH")})
            tests << *TestModel::fromJson(json);
        provider->syncWithTestsList(tests);
        provider->setCategory(category);
        provider->setSearchQuery(search);
        QList<qint64> got;
        for (const TestModel &t : provider->filteredTests())
            got << t.id;
        QCOMPARE(got, ids);
        // The categories come from the whole list and not the filtered one, so every row expects
        // the same four, with "All" first.
        QCOMPARE(provider->availableCategories(), (QStringList{"All", "General", "Liver", "Thyroid"}));
    }

    void activeDepartments_data()
    {
        QTest::addColumn<QJsonArray>("tests");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("counts");

        // Test 1 points to master 4 by id and test 2 to master 3 by name in capitals. The masters
        // are then listed in their own order, and their counts stay 0 instead of being taken from
        // the tests.
        QTest::newRow("masters in use, by id or by name")
            << QJsonArray{testJson(1, "A", "A", 4), testJson(2, "B", "B", QJsonValue(), "HAEMATOLOGY")}
            << QStringList{"Haematology", "Biochemistry"} << QList<qint64>{3, 4} << QList<qint64>{0, 0};
        // Department 9 matches no master. "Serology" and "serology" form one group with the first
        // spelling, id 9 and count 2. The liver test has no department, so its group is named from
        // the test and numbered 2 by its position.
        QTest::newRow("no master used: made from the tests, names grouped in any case")
            << QJsonArray{testJson(1, "A", "A", 9, "Serology"), testJson(2, "B", "B", QJsonValue(), "serology"),
                          testJson(3, "Liver Panel", "LP")}
            << QStringList{"Serology", "Liver"} << QList<qint64>{9, 2} << QList<qint64>{2, 1};
        // The two masters are loaded, yet without tests no department is active.
        QTest::newRow("no tests") << QJsonArray{} << QStringList{} << QList<qint64>{} << QList<qint64>{};
    }
    void activeDepartments()
    {
        QFETCH(QJsonArray, tests);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, counts);
        // The provider must be loaded and not just emptied, because the rows depend on masters 3
        // and 4 being present.
        auto provider = loadedProvider();
        QVERIFY(provider);
        QList<TestModel> list;
        for (const QJsonValue &json : tests)
            list << *TestModel::fromJson(json.toObject());
        provider->syncWithTestsList(list);
        QStringList gotNames;
        QList<qint64> gotIds, gotCounts;
        for (const DepartmentModel &m : provider->activeDepartments()) {
            gotNames << m.name;
            gotIds << m.id;
            gotCounts << m.testsCount;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotCounts, counts);
    }

    // ---- Doctors ---------------------------------------------------------------------

    void addReplacesTheProvisionalRow_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("saved") << 201;
        QTest::newRow("refused") << 500;
    }
    void addReplacesTheProvisionalRow()
    {
        QFETCH(int, status);
        auto provider = loadedProvider();
        QVERIFY(provider);
        const QJsonObject saved = doctorJson(55, "Dr. Nair");
        // The delay keeps both creations unanswered while the provisional rows are examined. One
        // route serves both requests, so both get the same doctor 55.
        server().onJson("POST", "/api/pathology/doctors", status, QJsonObject{{"success", status == 201}, {"data", saved}}, 300);
        QSignalSpy failed(provider.get(), &LabProvider::failed);

        auto first = provider->addDoctorDynamically("Dr. Nair", "Pathologist", "City Clinic", saved["phone"].toString(),
                                                    std::nullopt, std::nullopt, "flat", 250);
        auto second = provider->addDoctorDynamically("Dr. Bose", "Radiologist", "Care Centre", "9845012345",
                                                     std::nullopt, std::nullopt, "percentage", 10);
        // The new rows are listed as soon as the calls return, before any answer: 2 loaded plus 2
        // provisional make 4.
        const QList<DoctorModel> shown = provider->doctors();
        QCOMPARE(shown.size(), 4);
        // New doctors go to the front, so the one added second is at index 0. Their ids are
        // negative and differ, which keeps them apart from each other and from the server's
        // positive ids.
        const qint64 bose = shown[0].id.value();
        const qint64 nair = shown[1].id.value();
        QVERIFY(bose < 0 && nair < 0 && bose != nair);
        // The call passes neither a rating nor a fee of this size; 4.9 and 500 are what a
        // provisional row is filled with.
        QCOMPARE(shown[1].rating, 4.9);
        QCOMPARE(shown[1].consultationFee, 500.0);
        QCOMPARE(shown[1].unpaidCommission, 0.0);

        // Nothing aimed at a row the server has not confirmed leaves the client.
        QCoro::waitFor(provider->updateDoctorDynamically(nair, "Dr. N", "Pathologist", "", "1", std::nullopt,
                                                         std::nullopt, "flat", 1));
        QCOMPARE(provider->lastError(), LabProvider::kProvisionalDoctor);
        for (const WriteOutcome &outcome : {QCoro::waitFor(provider->removeDoctor(nair)),
                                            QCoro::waitFor(provider->payCommission(nair, "cash", 100))}) {
            QVERIFY(outcome.refused());
            QCOMPARE(outcome.message, LabProvider::kProvisionalDoctor);
        }
        QCOMPARE(provider->doctors().size(), 4);

        QCoro::waitFor(first);
        QCoro::waitFor(second);
        // Counts requests of every method, so an update, delete or payout sent for a provisional
        // id would show up here.
        QCOMPARE(server().requestCount(), 2);   // the two creations only
        QCOMPARE(server().requests("POST", "/api/pathology/doctors").size(), 2);
        // The three refused calls on the provisional row raise the signal once between them. When
        // the server refuses the creations as well, each adds one more: 1 + 2 = 3.
        QCOMPARE(failed.size(), status == 201 ? 1 : 3);
        if (status == 201) {
            // Both answers carry doctor 55; it is listed once.
            QCOMPARE(idsOf(provider->doctors()), (QList<qint64>{55, 7, 8}));
        } else {
            // Both provisional rows are taken out again, and the loaded doctors keep their order.
            QCOMPARE(idsOf(provider->doctors()), (QList<qint64>{7, 8}));
            QCOMPARE(provider->lastError(), LabProvider::kDoctorNotAdded);
        }
    }

    void deleteComesBackWhenRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::addColumn<int>("reloads");
        // The outcome kind is stored as an int so that the column and the comparison need no
        // registration or printing support for the enum.
        QTest::newRow("deleted") << 200 << int(WriteOutcome::Kind::Done) << QList<qint64>{8} << std::optional<QString>() << 0;
        // After a 500 the client cannot tell whether the doctor was deleted, so the list is
        // fetched again and decides. It still has doctor 7, and as the reload worked, no error
        // remains.
        QTest::newRow("server error: not known, reloaded") << 500 << int(WriteOutcome::Kind::Unknown) << QList<qint64>{7, 8}
                                                           << std::optional<QString>() << 1;
        // A 404 is a definite answer: the row is put back locally without a reload, and the status
        // is added to the message.
        QTest::newRow("not found") << 404 << int(WriteOutcome::Kind::Refused) << QList<qint64>{7, 8}
                                   << std::optional<QString>(LabProvider::kDoctorNotDeleted + " (HTTP 404)") << 0;
    }
    void deleteComesBackWhenRefused()
    {
        QFETCH(int, status);
        QFETCH(int, kind);
        QFETCH(QList<qint64>, ids);
        QFETCH(std::optional<QString>, error);
        QFETCH(int, reloads);
        auto provider = loadedProvider();
        QVERIFY(provider);
        // The delayed answer leaves time to see that the row disappears at once, before the server
        // has replied.
        server().onJson("DELETE", "/api/pathology/doctors/7", status, QJsonObject{}, 200);
        server().onJson("GET", "/api/pathology/doctors", 200, listBody(kDoctors));
        auto deleting = provider->removeDoctor(7);
        QCOMPARE(idsOf(provider->doctors()), QList<qint64>{8});
        QCOMPARE(int(QCoro::waitFor(deleting).kind), kind);
        QCOMPARE(server().requests("DELETE", "/api/pathology/doctors/7").size(), 1);
        QCOMPARE(idsOf(provider->doctors()), ids);
        QCOMPARE(provider->lastError(), error);
        QCOMPARE(count("/api/pathology/doctors"), reloads);
        // The row must come back whole, with its 1000 unpaid, whether it was restored locally or
        // reloaded.
        if (ids.size() == 2)
            QCOMPARE(provider->doctors().first().unpaidCommission, 1000.0);
    }

    void payoutFlow_data()
    {
        QTest::addColumn<int>("payoutStatus");
        QTest::addColumn<int>("reloadStatus");
        QTest::addColumn<int>("kind");
        QTest::addColumn<double>("unpaidAfter");
        QTest::addColumn<double>("paidAfter");
        QTest::addColumn<std::optional<QString>>("error");

        // The server's figures after the reload: unpaid 0 and paid 1200 when it recorded it.
        QTest::newRow("recorded") << 201 << 200 << int(WriteOutcome::Kind::Done) << 0.0 << 1200.0 << std::optional<QString>();
        // The reload brings the server's unchanged 1000 and 200, which replace the estimate, while
        // the message still says that the payout was not recorded.
        QTest::newRow("server error: not known, no second route") << 500 << 200 << int(WriteOutcome::Kind::Unknown) << 1000.0 << 200.0
                                                       << std::optional<QString>(LabProvider::kPayoutNotRecorded);
        // The server confirmed the payout, so the local figures stay although they could not be
        // refreshed; the error speaks of the reload alone.
        QTest::newRow("recorded, reload fails: estimate kept") << 201 << 500 << int(WriteOutcome::Kind::Done) << 0.0 << 1700.0
                                                               << std::optional<QString>(ApiService::kDoctorsNotLoaded);
        // Without a confirmation or a fresh list, the figures go back to those before the call.
        // The reload's error is the later one and is what remains.
        QTest::newRow("not known, reload fails: estimate undone") << 500 << 500 << int(WriteOutcome::Kind::Unknown) << 1000.0 << 200.0
                                                                << std::optional<QString>(ApiService::kDoctorsNotLoaded);
    }
    void payoutFlow()
    {
        QFETCH(int, payoutStatus);
        QFETCH(int, reloadStatus);
        QFETCH(int, kind);
        QFETCH(double, unpaidAfter);
        QFETCH(double, paidAfter);
        QFETCH(std::optional<QString>, error);
        auto provider = loadedProvider();
        QVERIFY(provider);
        server().onJson("POST", "/api/pathology/doctors/7/payout", payoutStatus, QJsonObject{{"success", payoutStatus == 201}}, 200);
        // This second route would accept the payout, so a provider that tried it after a failure
        // would be noticed below. After an unknown result, a second attempt could pay the doctor
        // twice.
        server().onJson("POST", "/api/doctors/7/payout", 200, QJsonObject{{"success", true}});
        // The server's list agrees with its payout answer: changed figures for doctor 7 if it was
        // recorded, the old ones if not.
        const QJsonArray after{payoutStatus == 201 ? doctorJson(7, "Dr. Rao", 0, 1200) : doctorJson(7, "Dr. Rao", 1000, 200),
                               doctorJson(8, "Dr. Sen")};
        server().onJson("GET", "/api/pathology/doctors", reloadStatus, listBody(after));

        auto settling = provider->payCommission(7, "upi", 1500);
        // The local estimate while the server works: never below 0 unpaid.
        QCOMPARE(provider->doctors().first().unpaidCommission, 0.0);
        // The estimate adds the whole amount: 200 + 1500 = 1700, although only 1000 was owed. The
        // server's figure after recording is 1200, so the two can be told apart once the reload is
        // done.
        QCOMPARE(provider->doctors().first().paidCommission, 1700.0);
        QCOMPARE(int(QCoro::waitFor(settling).kind), kind);

        const auto payouts = server().requests("POST", "/api/pathology/doctors/7/payout");
        QCOMPARE(payouts.size(), 1);
        QCOMPARE(payouts.first().json().value("amount").toDouble(), 1500.0);
        QCOMPARE(payouts.first().json().value("payment_mode").toString(), "upi");
        QVERIFY(server().requests("POST", "/api/doctors/7/payout").isEmpty());
        QCOMPARE(count("/api/pathology/doctors"), 1);   // the closing reload
        QCOMPARE(provider->doctors().size(), 2);
        QCOMPARE(provider->doctors().first().unpaidCommission, unpaidAfter);
        QCOMPARE(provider->doctors().first().paidCommission, paidAfter);
        QCOMPARE(provider->lastError(), error);
    }

    void reloadTellsFailureFromEmpty_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<bool>("failed");
        QTest::newRow("new list") << 200 << listBody({doctorJson(9, "Dr. Iyer")}) << QList<qint64>{9} << false;
        // A proper empty answer replaces the list; only a failure keeps the old doctors.
        QTest::newRow("truly empty") << 200 << listBody({}) << QList<qint64>{} << false;
        QTest::newRow("server error") << 500 << QJsonObject{} << QList<qint64>{7, 8} << true;
        // A name of the wrong type makes the whole answer unreadable, so the two old doctors stay.
        QTest::newRow("unreadable doctor") << 200 << listBody({QJsonObject{{"id", 7}, {"name", 5}}}) << QList<qint64>{7, 8} << true;
        // An id that is not a number is tolerated: the doctor is listed without one, and idsOf
        // shows it as 0.
        QTest::newRow("id in words") << 200 << listBody({QJsonObject{{"id", "seven"}}}) << QList<qint64>{0} << false;
        // The status 200 is not enough; the body's own "success": false makes it a failure.
        QTest::newRow("success false") << 200 << QJsonObject{{"success", false}} << QList<qint64>{7, 8} << true;
    }
    void reloadTellsFailureFromEmpty()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QList<qint64>, ids);
        QFETCH(bool, failed);
        auto provider = loadedProvider();
        QVERIFY(provider);
        server().onJson("GET", "/api/pathology/doctors", status, body);
        QCoro::waitFor(provider->fetchDoctors());
        QCOMPARE(idsOf(provider->doctors()), ids);
        // The message and the flag are checked together, because a failed reload must set both and
        // a good one neither.
        QCOMPARE(provider->lastError().has_value(), failed);
        QCOMPARE(provider->doctorsFailed(), failed);
    }

    void updateKeepsPhotoAndUndoesWhenRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("nameAfter");
        QTest::newRow("saved") << 200 << "Dr. Rao (server)";
        QTest::newRow("refused") << 500 << "Dr. Rao";
    }
    void updateKeepsPhotoAndUndoesWhenRefused()
    {
        QFETCH(int, status);
        QFETCH(QString, nameAfter);
        auto provider = loadedProvider();
        QVERIFY(provider);
        QJsonObject saved = doctorJson(7, "Dr. Rao (server)");
        // The refused row gets the same body with the saved doctor, so the outcome must follow
        // from the status and not from the data.
        server().onJson("PUT", "/api/pathology/doctors/7", status, QJsonObject{{"data", saved}}, 200);
        auto updating = provider->updateDoctorDynamically(7, "Dr. R. Rao", "Pathologist", "Lab", "1", std::nullopt,
                                                          std::nullopt, "flat", 300);
        // The edit shows at once, before the answer, and leaves the commission figures of the row
        // alone.
        QCOMPARE(provider->doctors().first().name, "Dr. R. Rao");
        QCOMPARE(provider->doctors().first().unpaidCommission, 1000.0);
        QCoro::waitFor(updating);
        const auto sent = server().requests("PUT", "/api/pathology/doctors/7");
        QCOMPARE(sent.size(), 1);
        // An absent key would read as undefined, which is not equal to null. The check therefore
        // holds only if "image" was really sent, as null.
        QCOMPARE(sent.first().json().value("image"), QJsonValue(QJsonValue::Null));
        QCOMPARE(sent.first().json().value("commission_value").toDouble(), 300.0);
        // When saved, the server's version of the name replaces the typed one; when refused, the
        // name from before the edit returns.
        QCOMPARE(provider->doctors().first().name, nameAfter);
        QCOMPARE(provider->lastError().has_value(), status != 200);
    }

    void availableSpecializations()
    {
        // Six doctors cover the cases: the repeated "Pathologist" is listed once, the empty text
        // is left out, and a doctor whose specialization is "All" adds no second "All".
        // "pathologist" stays separate because case counts. The order is that of first appearance.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                        wizard(kTests, kPackages, kDepartments,
                               QJsonArray{doctorJson(1, "a", 0, 0, "Pathologist"), doctorJson(2, "b", 0, 0, ""),
                                          doctorJson(3, "c", 0, 0, "Cardiologist"), doctorJson(4, "d", 0, 0, "All"),
                                          doctorJson(5, "e", 0, 0, "Pathologist"), doctorJson(6, "f", 0, 0, "pathologist")}));
        auto provider = emptiedProvider();
        QVERIFY(provider);
        QCoro::waitFor(provider->fetchInitialData());
        QCOMPARE(provider->availableSpecializations(), (QStringList{"All", "Pathologist", "Cardiologist", "pathologist"}));
    }
};

// The guiless main gives the tests a core application with the event loop that the network replies
// and coroutines need, without a display. The moc output is included after it because the Q_OBJECT
// class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestLabProvider)
#include "tst_labprovider.moc"
