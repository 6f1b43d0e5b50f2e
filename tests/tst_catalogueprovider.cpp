/*
 * Loads the laboratory's catalogue and doctors from a fake server and checks which requests are
 * sent, which lists remain and which failures are reported. Most tests set the server's routes,
 * take a provider from emptied() or loaded(), wait for fetchInitialData() and then read the lists.
 * A load asks first for the combined wizard data and turns to a list's own route only for what is
 * still empty. What an earlier load brought survives a later failure. The last tests skip that
 * load, hand tests over with syncWithTestsList() and check the filtered and grouped views.
 */
#include "services/ApiService.h"

#include "CatalogueLoads.h"

#include <QSignalSpy>
#include <QTest>

using namespace CatalogueLoads;

// The server, the request counter, the JSON builders and the sample lists come from CatalogueLoads
// and its Case base. Expected sizes below follow from those samples: two tests, one package, two
// departments and two doctors. Changing a sample means revisiting them.
class TestCatalogueProvider : public CatalogueLoads::Case {
    Q_OBJECT

private Q_SLOTS:
    // ---- Initial load ----------------------------------------------------------------

    void initialLoadAsksOnlyForWhatIsMissing_data()
    {
        QTest::addColumn<int>("wizardStatus");
        QTest::addColumn<QJsonObject>("wizardBody");
        QTest::addColumn<QList<int>>("requests");   // tests, profiles, doctors, masters
        // Same order as the requests column: tests, profiles, doctors, masters. The test for
        // unreadable wizard data further down puts masters before doctors.
        QTest::addColumn<QList<int>>("sizes");

        QTest::newRow("all four given") << 200 << wizard(kTests, kPackages, kDepartments, kDoctors)
                                        << QList<int>{0, 0, 0, 0} << QList<int>{2, 1, 2, 2};
        // An empty list is treated like a missing one and is asked for again. The doctors' own
        // route lists a single doctor, so the size 1 shows where it came from.
        QTest::newRow("doctors empty") << 200 << wizard(kTests, kPackages, kDepartments, QJsonArray())
                                       << QList<int>{0, 0, 1, 0} << QList<int>{2, 1, 1, 2};
        // A null list and a text where a list belongs both lead to the list's own request, and the
        // load carries on with the rest.
        QTest::newRow("profiles missing, masters not a list")
            << 200 << wizard(kTests, QJsonValue(), QJsonValue("none"), kDoctors) << QList<int>{0, 1, 0, 1}
            << QList<int>{2, 1, 2, 2};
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
        // The separate routes give one test and one doctor where the wizard gives two, so those
        // sizes tell the sources apart. Packages and departments have the same size from both, and
        // only the request counts tell them apart.
        server().onJson("GET", "/api/pathology/tests", 200, listBody({testJson(301, "Widal Test", "WID")}));
        server().onJson("GET", "/api/pathology/test-packages", 200, listBody({kPackages.at(0)}));
        server().onJson("GET", "/api/pathology/doctors", 200, listBody({doctorJson(9, "Dr. Iyer")}));
        server().onJson("GET", "/api/pathology/departments", 200, listBody(kDepartments));
        auto provider = CatalogueLoads::emptied(server());
        QVERIFY(provider);

        // The spy is attached after the provider is set up, so it counts only the signals of the
        // load under test.
        QSignalSpy changed(&provider->catalogue, &CatalogueProvider::changed);
        QCoro::waitFor(provider->catalogue.fetchInitialData());
        // Two signals per load, however many separate requests it took: with four extra requests
        // the number is still 2. A signal added for each list would break this.
        QCOMPARE(changed.size(), 2);
        QVERIFY(!provider->catalogue.isLoading());
        QCOMPARE(count("/api/pathology/bookings/wizard-data"), 1);
        const QList<int> sent{count("/api/pathology/tests"), count("/api/pathology/test-packages"),
                              count("/api/pathology/doctors"), count("/api/pathology/departments")};
        QCOMPARE(sent, requests);
        const QList<int> got{int(provider->catalogue.tests().size()), int(provider->catalogue.testPackages().size()),
                             int(provider->doctors.doctors().size()), int(provider->catalogue.departments().size())};
        QCOMPARE(got, sizes);
        // Tests from the server replace the built-in ones, which are marked by isBuiltIn.
        QVERIFY(!provider->catalogue.tests().first().isBuiltIn);
    }

    // Only the tests have a built-in replacement. Profiles, doctors and departments stay empty,
    // because nothing is invented for them.
    void everythingFailingGivesTheBuiltInTests()
    {
        // No route answers: every request meets a 404.
        auto provider = CatalogueLoads::emptied(server());
        QVERIFY(provider);
        QSignalSpy changed(&provider->catalogue, &CatalogueProvider::changed);
        QCoro::waitFor(provider->catalogue.fetchInitialData());
        QCOMPARE(changed.size(), 2);

        QCOMPARE(provider->catalogue.tests().size(), 12);
        QVERIFY(std::all_of(provider->catalogue.tests().cbegin(), provider->catalogue.tests().cend(),
                            [](const TestModel &t) { return t.isBuiltIn; }));
        QVERIFY(provider->catalogue.testPackages().isEmpty());
        QVERIFY(provider->doctors.doctors().isEmpty());
        QVERIFY(provider->catalogue.departments().isEmpty());

        // departments() is empty, yet activeDepartments() gives 12 entries: with no master to use,
        // it makes them from the categories of the built-in tests.
        const QList<DepartmentModel> masters = provider->catalogue.activeDepartments();
        QCOMPARE(masters.size(), 12);
        const QStringList categories{"Cardiac", "Lungs", "Thyroid", "Child", "Hormonal", "Liver",
                                     "Kidneys", "Diabetes", "Pregnancy", "Bones", "Widal / Fever", "Covid-19"};
        // The made-up masters are numbered from 1 in list order, so "Cardiac" has id 1 and
        // "Covid-19" id 12, with one test each. The size check above keeps categories[i] within
        // its bounds.
        for (int i = 0; i < masters.size(); ++i) {
            QCOMPARE(masters[i].id, i + 1);
            QCOMPARE(masters[i].name, categories[i]);
            QCOMPARE(masters[i].testsCount, 1);
        }
    }

    // The wizard's lists are read in the order tests, profiles, masters, doctors. The first
    // unreadable one ends the reading, and whatever was read before it stays.
    void unreadableWizardDataStopsTheLoad_data()
    {
        QTest::addColumn<QJsonObject>("wizardBody");
        QTest::addColumn<QList<int>>("sizes");   // tests, profiles, masters, doctors
        QTest::addColumn<bool>("builtIn");

        // The doctors come last, so the other three lists are already in place when the entry 5
        // stops the reading.
        QTest::newRow("doctor not an object") << wizard(kTests, kPackages, kDepartments, QJsonArray{5})
                                              << QList<int>{2, 1, 2, 0} << false;
        // The profiles come second: the two tests stay, while the masters and doctors are left
        // empty although their own data is good.
        QTest::newRow("profile unreadable")
            << wizard(kTests, QJsonArray{QJsonObject{{"id", "x"}}}, kDepartments, kDoctors) << QList<int>{2, 0, 0, 0}
            << false;
        // With an array where the data object belongs nothing can be read, not even the tests, so
        // the 12 built-in ones appear.
        QTest::newRow("data not an object")
            << QJsonObject{{"success", true}, {"data", QJsonArray{1, 2}}} << QList<int>{12, 0, 0, 0} << true;
    }
    void unreadableWizardDataStopsTheLoad()
    {
        QFETCH(QJsonObject, wizardBody);
        QFETCH(QList<int>, sizes);
        QFETCH(bool, builtIn);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, wizardBody);
        // Only the wizard's route is set. A request to another path would still be counted, so the
        // check for a single request below would notice it.
        auto provider = CatalogueLoads::emptied(server());
        QVERIFY(provider);
        QSignalSpy changed(&provider->catalogue, &CatalogueProvider::changed);
        QCoro::waitFor(provider->catalogue.fetchInitialData());
        QCOMPARE(changed.size(), 2);
        // The lists the reading never reached are not asked for one by one either.
        QCOMPARE(server().requestCount(), 1);
        const QList<int> got{int(provider->catalogue.tests().size()), int(provider->catalogue.testPackages().size()),
                             int(provider->catalogue.departments().size()), int(provider->doctors.doctors().size())};
        QCOMPARE(got, sizes);
        QCOMPARE(provider->catalogue.tests().first().isBuiltIn, builtIn);
    }

    // Unlike a first load that is refused, this one sends no request per list: the lists still
    // hold the earlier data, so none of them is missing.
    void laterFailureKeepsTheLists()
    {
        auto provider = CatalogueLoads::loaded(server());
        QVERIFY(provider);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 500, QJsonObject{});
        QCoro::waitFor(provider->catalogue.fetchInitialData());
        // Just the failing wizard request is expected here, which holds only while loaded() leaves
        // no request of its own in the count.
        QCOMPARE(server().requestCount(), 1);
        QCOMPARE(provider->catalogue.tests().size(), 2);
        QCOMPARE(provider->doctors.doctors().size(), 2);
        QCOMPARE(provider->catalogue.departments().size(), 2);
        QCOMPARE(provider->catalogue.testPackages().size(), 1);
    }

    // Two runs overlap, the first slow: a newer failure never costs the older good lists,
    // and an older good answer never replaces a newer good one.
    void overlappingRunsKeepTheNewestGoodLists_data()
    {
        QTest::addColumn<int>("secondStatus");
        QTest::addColumn<QList<qint64>>("testIds");
        QTest::addColumn<bool>("failedMeanwhile");   // the second's failure is shown while the first runs
        // The second run fails while the first is still waiting. Its error is visible for that
        // time, and the first run's good answer then fills the lists and clears it.
        QTest::newRow("newer fails fast: the older's lists") << 500 << QList<qint64>{101, 102} << true;
        // The second run's test 301 is in place before the first run's answer arrives, and that
        // late answer must not bring 101 and 102 back.
        QTest::newRow("newer good: the older's are dropped") << 200 << QList<qint64>{301} << false;
    }
    void overlappingRunsKeepTheNewestGoodLists()
    {
        QFETCH(int, secondStatus);
        QFETCH(QList<qint64>, testIds);
        QFETCH(bool, failedMeanwhile);
        auto provider = CatalogueLoads::emptied(server());
        QVERIFY(provider);
        const QJsonArray newerTests{testJson(301, "Widal Test", "WID")};
        // Answers are handed out in the order the requests arrive. The 800 holds the first one
        // back, so that the second run finishes before it.
        server().onSequence("GET", "/api/pathology/bookings/wizard-data",
                            {FakeResponse::json(200, wizard(kTests, kPackages, kDepartments, kDoctors), 800),
                             FakeResponse::json(secondStatus, wizard(newerTests, kPackages, kDepartments, kDoctors))});
        // With this route failing, the newer run cannot fill the tests from their own list, so its
        // failure remains a real one.
        server().onJson("GET", "/api/pathology/tests", 500, QJsonObject{});
        // A QCoro task starts running when it is called, so the first request is under way without
        // a wait here.
        auto first = provider->catalogue.fetchInitialData();
        // Without this wait the second run could reach the server first and take the slow answer,
        // which would swap the two roles.
        QVERIFY(server().waitForRequests(1));
        auto second = provider->catalogue.fetchInitialData();
        QCoro::waitFor(std::move(second));
        // Once the newer run has ended, loading is reported as over, although the older run is
        // still waiting for its answer.
        QVERIFY(!provider->catalogue.isLoading());
        QCOMPARE(provider->catalogue.catalogueError().has_value(), failedMeanwhile);
        QCoro::waitFor(std::move(first));
        QVERIFY(!provider->catalogue.isLoading());
        QList<qint64> ids;
        for (const TestModel &t : provider->catalogue.tests())
            ids << t.id;
        // Only the test ids show which run won; packages and doctors are the same in both answers,
        // so their sizes below merely show that nothing was lost.
        QCOMPARE(ids, testIds);
        QCOMPARE(provider->catalogue.testPackages().size(), 1);
        QCOMPARE(provider->doctors.doctors().size(), 2);
        QVERIFY(!provider->catalogue.catalogueError());
        QVERIFY(!provider->catalogue.testPackagesFailed() && !provider->doctors.doctorsFailed());
    }

    // A list the server could not give is told apart from a laboratory that has none.
    void failedListsAreToldFromEmptyOnes_data()
    {
        // Lists already present change the outcome: an empty list is asked for from its own route,
        // a filled one is kept. The column picks loaded() or emptied() as the starting point.
        QTest::addColumn<bool>("loadedBefore");
        QTest::addColumn<int>("wizardStatus");
        QTest::addColumn<QJsonObject>("wizardBody");
        QTest::addColumn<int>("listStatus");           // the profiles' and the doctors' own routes
        QTest::addColumn<QJsonObject>("listBody");
        QTest::addColumn<QList<bool>>("failed");      // profiles, doctors
        QTest::addColumn<QList<int>>("sizes");

        const QJsonObject none = listBody({});
        // The wizard's empty lists lead to the separate requests, and those answer with empty
        // lists as well. That is a valid answer, so nothing has failed.
        QTest::newRow("empty laboratory") << false << 200 << wizard(kTests, QJsonArray(), kDepartments, QJsonArray())
                                          << 200 << none << QList<bool>{false, false} << QList<int>{0, 0};
        QTest::newRow("own requests fail") << false << 500 << QJsonObject{} << 500 << QJsonObject{{"success", false}}
                                           << QList<bool>{true, true} << QList<int>{0, 0};
        // A name given as a number makes the entry unreadable for profiles and doctors alike.
        // Status 200 is not enough: an answer that cannot be read also counts as failed.
        QTest::newRow("own answers unreadable")
            << false << 500 << QJsonObject{} << 200 << listBody({QJsonObject{{"id", 1}, {"name", 5}}})
            << QList<bool>{true, true} << QList<int>{0, 0};
        // The separate routes would fail here, but they are not needed, so their state must not
        // mark the lists as failed.
        QTest::newRow("the wizard brings them") << false << 200 << wizard(kTests, kPackages, kDepartments, kDoctors)
                                                << 500 << QJsonObject{} << QList<bool>{false, false} << QList<int>{1, 2};
        // The doctors' own route would answer well, yet the reading stops at the bad entry and
        // does not ask it. The list is therefore empty because of a failure, not because the
        // laboratory has none.
        QTest::newRow("wizard doctors unreadable, never asked for")
            << false << 200 << wizard(kTests, kPackages, kDepartments, QJsonArray{5}) << 200 << none
            << QList<bool>{false, true} << QList<int>{1, 0};
        // The flag and the contents are separate: both lists are marked as failed while still
        // holding the earlier one profile and two doctors.
        QTest::newRow("after a good load the wizard fails") << true << 500 << QJsonObject{} << 200 << none
                                                            << QList<bool>{true, true} << QList<int>{1, 2};
        // Empty lists in a good answer do not wipe the earlier ones. The separate routes answer
        // 500 here, so flags that stay false show they were not asked.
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
        // From here on listBody is the row's object and hides the helper function of the same
        // name, so the routes below are given it directly.
        QFETCH(QJsonObject, listBody);
        QFETCH(QList<bool>, failed);
        QFETCH(QList<int>, sizes);
        auto provider = loadedBefore ? CatalogueLoads::loaded(server()) : CatalogueLoads::emptied(server());
        QVERIFY(provider);
        // The routes are set after the provider is made, so that a provider from loaded() has its
        // good load behind it before the answers change.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", wizardStatus, wizardBody);
        server().onJson("GET", "/api/pathology/test-packages", listStatus, listBody);
        server().onJson("GET", "/api/pathology/doctors", listStatus, listBody);
        QCoro::waitFor(provider->catalogue.fetchInitialData());
        QCOMPARE((QList<bool>{provider->catalogue.testPackagesFailed(), provider->doctors.doctorsFailed()}), failed);
        QCOMPARE((QList<int>{int(provider->catalogue.testPackages().size()), int(provider->doctors.doctors().size())}), sizes);

        // The next good load clears the failure; reset forgets it.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, wizard(kTests, kPackages, kDepartments, kDoctors));
        QCoro::waitFor(provider->catalogue.fetchInitialData());
        QVERIFY(!provider->catalogue.testPackagesFailed() && !provider->doctors.doctorsFailed());
        // Only the rows that saw a failure go on. Lists are filled by now, so a failing wizard
        // marks both as failed, and reset() then has something to forget.
        if (failed.contains(true)) {
            server().onJson("GET", "/api/pathology/bookings/wizard-data", 500, QJsonObject{});
            QCoro::waitFor(provider->catalogue.fetchInitialData());
            QVERIFY(provider->catalogue.testPackagesFailed() && provider->doctors.doctorsFailed());
            provider->reset();
            QVERIFY(!provider->catalogue.testPackagesFailed() && !provider->doctors.doctorsFailed());
        }
    }

    // Doctors read as the laboratory lists them: nothing made up stands in for a missing
    // name, and one doctor whose id is not a number does not cost the whole list.
    void doctorsAreReadByTheListingRule()
    {
        // Three cases in one list: a complete doctor, one whose id is text, and one with an id and
        // no name.
        const QJsonArray rows{QJsonObject{{"id", 7}, {"name", "Dr. Rao"}, {"rating", 4.5}},
                              QJsonObject{{"id", "doc-12"}, {"name", "Dr. Joshi"}}, QJsonObject{{"id", 9}}};
        // The same rows arrive once inside the wizard data and once from the doctors' own route,
        // so both readers are held to one rule.
        for (const bool fromWizard : {true, false}) {
            // In the second pass the wizard's doctors are empty, which makes the load ask the
            // separate route.
            server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                            wizard(kTests, kPackages, kDepartments, fromWizard ? rows : QJsonArray()));
            server().onJson("GET", "/api/pathology/doctors", 200, listBody(rows));
            auto provider = CatalogueLoads::emptied(server());
            QVERIFY(provider);
            QCoro::waitFor(provider->catalogue.fetchInitialData());
            QCOMPARE(count("/api/pathology/doctors"), fromWizard ? 0 : 1);
            QStringList shown;
            // A doctor becomes one line of id, name, specialization and rating. A missing number
            // is written "-" and a missing text leaves nothing between the bars: id 9 alone gives
            // "9|||-".
            for (const DoctorModel &d : provider->doctors.doctors())
                shown << QStringList{d.id ? QString::number(*d.id) : "-", d.name, d.specialization,
                                     d.rating ? QString::number(*d.rating) : "-"}.join('|');
            QCOMPARE(shown, (QStringList{"7|Dr. Rao||4.5", "-|Dr. Joshi||-", "9|||-"}));
            QVERIFY(!provider->doctors.doctorsFailed());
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
        // The category is matched exactly, so "liver" finds nothing, while the search text below
        // ignores case.
        QTest::newRow("category in other case") << "liver" << "" << QList<qint64>{};
        // "tsh" does not occur in the full name "Thyroid Stimulating Hormone", so the match has to
        // come from the short name.
        QTest::newRow("small letters find a capital short name") << "All" << "tsh" << QList<qint64>{3};
        QTest::newRow("name part") << "All" << "FUNCTION" << QList<qint64>{2};
        // Both conditions must hold: "hb" matches only the first test, which is not in the Thyroid
        // category.
        QTest::newRow("category and search") << "Thyroid" << "hb" << QList<qint64>{};
    }
    void filteredTests()
    {
        QFETCH(QString, category);
        QFETCH(QString, search);
        QFETCH(QList<qint64>, ids);
        auto provider = CatalogueLoads::emptied(server());
        QVERIFY(provider);
        QList<TestModel> tests;
        for (const QJsonObject &json : {testJson(1, "Haemoglobin", "HB"), testJson(2, "Liver Function Test", "LFT"),
                                        testJson(3, "Thyroid Stimulating Hormone", "TSH")})
            tests << *TestModel::fromJson(json);
        // Hands the list over directly, with no request to the server.
        provider->catalogue.syncWithTestsList(tests);
        QList<qint64> got;
        for (const TestModel &t : provider->catalogue.filteredTests(category, search))
            got << t.id;
        QCOMPARE(got, ids);
        // The filter does not affect the categories, so the answer is the same in every row, with
        // "All" in front.
        QCOMPARE(provider->catalogue.availableCategories(), (QStringList{"All", "General", "Liver", "Thyroid"}));
    }

    void activeDepartments_data()
    {
        QTest::addColumn<QJsonArray>("tests");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QList<qint64>>("counts");

        // Test 1 refers to master 4 by id; test 2 has no id and matches Haematology by name in
        // another case. The result follows the masters and not the tests, with 3 before 4. The
        // counts are the masters' own 0, since counting the tests would give 1 each.
        QTest::newRow("masters in use, by id or by name")
            << QJsonArray{testJson(1, "A", "A", 4), testJson(2, "B", "B", QJsonValue(), "HAEMATOLOGY")}
            << QStringList{"Haematology", "Biochemistry"} << QList<qint64>{3, 4} << QList<qint64>{0, 0};
        // Id 9 matches no loaded master, so departments are made from the tests. "Serology" and
        // "serology" become one group of 2 with the first spelling and id 9. The liver test has no
        // department id, and its group gets 2, its place in the list.
        QTest::newRow("no master used: made from the tests, names grouped in any case")
            << QJsonArray{testJson(1, "A", "A", 9, "Serology"), testJson(2, "B", "B", QJsonValue(), "serology"),
                          testJson(3, "Liver Panel", "LP")}
            << QStringList{"Serology", "Liver"} << QList<qint64>{9, 2} << QList<qint64>{2, 1};
        // Without tests no department is active, although two masters are loaded.
        QTest::newRow("no tests") << QJsonArray{} << QStringList{} << QList<qint64>{} << QList<qint64>{};
    }
    void activeDepartments()
    {
        QFETCH(QJsonArray, tests);
        QFETCH(QStringList, names);
        QFETCH(QList<qint64>, ids);
        QFETCH(QList<qint64>, counts);
        // Starts from a full load so that masters 3 and 4 are present; the row's tests then
        // replace the loaded ones.
        auto provider = CatalogueLoads::loaded(server());
        QVERIFY(provider);
        QList<TestModel> list;
        for (const QJsonValue &json : tests)
            list << *TestModel::fromJson(json.toObject());
        provider->catalogue.syncWithTestsList(list);
        QStringList gotNames;
        QList<qint64> gotIds, gotCounts;
        for (const DepartmentModel &m : provider->catalogue.activeDepartments()) {
            gotNames << m.name;
            gotIds << m.id;
            gotCounts << m.testsCount;
        }
        QCOMPARE(gotNames, names);
        QCOMPARE(gotIds, ids);
        QCOMPARE(gotCounts, counts);
    }

};

// The application object made here gives QCoro::waitFor the event loop it needs to wait for the
// network answers.
QTEST_GUILESS_MAIN(TestCatalogueProvider)
#include "tst_catalogueprovider.moc"
