#include "models/BookingSelection.h"
#include "models/SelectedTestsTableModel.h"
#include "models/TestPickModel.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>

namespace {

TestModel test(qint64 id, double price, const QString &name = {}, const QString &sample = {})
{
    TestModel t;
    t.id = id;
    t.price = Money::ofRupees(price);
    t.name = name.isEmpty() ? QStringLiteral("Test %1").arg(id) : name;
    if (!sample.isEmpty())
        t.sampleTypeName = sample;
    return t;
}

TestPackageModel profile(qint64 id, double price, QList<TestModel> tests, std::optional<double> offer = std::nullopt)
{
    TestPackageModel p;
    p.id = id;
    p.name = QStringLiteral("Profile %1").arg(id);
    p.price = Money::ofRupees(price);
    p.offerPrice = Money::ofRupees(offer);
    p.tests = std::move(tests);
    return p;
}

// Fever: 1 + 2 at 500 (offer 350); Thyroid: 3 + 4 at 800; Liver: 2 + 5 at 600.
const QList<TestPackageModel> kCatalogue{profile(10, 500, {test(1, 300), test(2, 100)}, 350.0),
                                         profile(20, 800, {test(3, 500), test(4, 400)}),
                                         profile(30, 600, {test(2, 100), test(5, 700)}),
                                         profile(40, 0, {})};

// A test whose price could not be read, and a profile of 900 that holds it.
TestModel ferritin()
{
    TestModel t = test(6, 0, QStringLiteral("Ferritin"));
    t.price = Money::notKnown();
    return t;
}
TestPackageModel ironStudy() { return profile(50, 900, {test(1, 300), ferritin()}); }

// A profile the catalogue gave no price, of a test priced 250 and one of no price.
TestPackageModel vitaminPanel()
{
    TestModel unpricedTest = test(8, 0, QStringLiteral("Vitamin B12"));
    unpricedTest.price = Money::notKnown();
    TestPackageModel p = profile(60, 0, {test(7, 250), unpricedTest});
    p.price = Money::notKnown();
    return p;
}

using Build = std::function<void(BookingSelection &)>;

QList<qint64> idValues(const QList<RecordId> &ids)
{
    QList<qint64> values;
    for (const RecordId id : ids)
        values << id.value();
    return values;
}

} // namespace

Q_DECLARE_METATYPE(Build)

class TestBookingSelection : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void priceRule_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<QList<qint64>>("charged");
        QTest::addColumn<QStringList>("prices");
        QTest::newRow("single tests") << Build([](BookingSelection &s) { s.toggleTest(test(1, 300)); s.toggleTest(test(5, 700)); })
                                      << 1000.0 << QList<qint64>{} << QStringList{};
        QTest::newRow("complete profile: its offer") << Build([](BookingSelection &s) { s.addProfile(kCatalogue[0]); })
                                                     << 350.0 << QList<qint64>{10} << QStringList{};
        QTest::newRow("custom price beats the offer")
            << Build([](BookingSelection &s) { s.setCustomPrice(kCatalogue[0], Money::ofRupees(120.0)); }) << 120.0
            << QList<qint64>{10} << QStringList{"10=120"};
        QTest::newRow("custom price to the paise")
            << Build([](BookingSelection &s) {
                   s.setCustomPrice(kCatalogue[0], Money::parse("249.996"));
                   s.setCustomPrice(kCatalogue[1], Money::parse("99.994"));
               })
            << 349.99 << QList<qint64>{10, 20} << QStringList{"10=250", "20=99.99"};
        QTest::newRow("custom price of 0: the profile's tests are free")
            << Build([](BookingSelection &s) { s.setCustomPrice(kCatalogue[0], Money::ofPaise(0)); }) << 0.0
            << QList<qint64>{10} << QStringList{"10=0"};
        QTest::newRow("custom price not known: neither set nor added")
            << Build([](BookingSelection &s) { s.setCustomPrice(kCatalogue[0], Money::parse("12a")); }) << 0.0
            << QList<qint64>{} << QStringList{};
        QTest::newRow("profile missing a test: charged test by test")
            << Build([](BookingSelection &s) { s.addProfile(kCatalogue[1]); s.removeAt(1); }) << 500.0 << QList<qint64>{}
            << QStringList{};
        QTest::newRow("two complete profiles share a test: both in full, the test once")
            << Build([](BookingSelection &s) { s.addProfile(kCatalogue[0]); s.addProfile(kCatalogue[2]); })
            << 950.0 << QList<qint64>{10, 30} << QStringList{};
        QTest::newRow("tests of a profile picked one by one: not the profile")
            << Build([](BookingSelection &s) { s.toggleTest(test(1, 300)); s.toggleTest(test(2, 100)); }) << 400.0
            << QList<qint64>{} << QStringList{};
        QTest::newRow("removed profile: neither charged nor its price sent")
            << Build([](BookingSelection &s) {
                   s.setCustomPrice(kCatalogue[1], Money::ofRupees(650.0));
                   s.removeProfile(kCatalogue[1]);
                   s.toggleTest(test(5, 700));
               })
            << 700.0 << QList<qint64>{} << QStringList{};
        QTest::newRow("removed and added again: the custom price charged")
            << Build([](BookingSelection &s) {
                   s.setCustomPrice(kCatalogue[1], Money::ofRupees(650.0));
                   s.removeProfile(kCatalogue[1]);
                   s.addProfile(kCatalogue[1]);
               })
            << 650.0 << QList<qint64>{20} << QStringList{"20=650"};
        QTest::newRow("profile without tests adds nothing") << Build([](BookingSelection &s) { s.addProfile(kCatalogue[3]); })
                                                            << 0.0 << QList<qint64>{} << QStringList{};
        // A profile the server sent without an id is neither added nor priced, nor are its
        // tests: the booking could name it by no id of its own.
        QTest::newRow("profiles without an id: neither added nor priced")
            << Build([](BookingSelection &s) {
                   QVERIFY(!s.addProfile(profile(0, 500, {test(1, 300), test(2, 100)})));
                   QVERIFY(!s.setCustomPrice(profile(-3, 800, {test(3, 500)}), Money::ofRupees(90.0)));
                   QVERIFY(s.tests.isEmpty() && s.packageIds.isEmpty() && s.customPrices.isEmpty());
                   QVERIFY(s.addProfile(kCatalogue[1]));
               })
            << 800.0 << QList<qint64>{20} << QStringList{};
    }
    void priceRule()
    {
        QFETCH(Build, build);
        QFETCH(double, subtotal);
        QFETCH(QList<qint64>, charged);
        QFETCH(QStringList, prices);
        BookingSelection selection;
        build(selection);
        const BookingSelection::Pricing pricing = selection.price(kCatalogue);
        QCOMPARE(pricing.subtotal.rupeesIfKnown(), std::optional<double>(subtotal));
        QCOMPARE(idValues(pricing.chargedProfiles), charged);
        QStringList sent;
        const QMap<RecordId, Money> chargedPrices = selection.chargedPrices(kCatalogue);
        for (auto it = chargedPrices.cbegin(); it != chargedPrices.cend(); ++it)
            sent << QStringLiteral("%1=%2").arg(it.key().text()).arg(it.value().rupees());
        QCOMPARE(sent, prices);
    }

    // A test whose price the catalogue did not give leaves the subtotal not known wherever
    // it is charged at its own price (never the priced part's sum); inside a complete
    // profile its price is not needed.
    void unpricedTests_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("subtotal");   // empty: not known
        QTest::addColumn<QList<qint64>>("unpriced");
        QTest::newRow("charged at its own price")
            << Build([](BookingSelection &s) { s.toggleTest(test(1, 300)); s.toggleTest(ferritin()); }) << ""
            << QList<qint64>{6};
        QTest::newRow("its profile not complete")
            << Build([](BookingSelection &s) { s.addProfile(ironStudy()); s.removeAt(0); }) << "" << QList<qint64>{6};
        QTest::newRow("inside a complete profile") << Build([](BookingSelection &s) { s.addProfile(ironStudy()); })
                                                   << "900.00" << QList<qint64>{};
    }
    void unpricedTests()
    {
        QFETCH(Build, build);
        QFETCH(QString, subtotal);
        QFETCH(QList<qint64>, unpriced);
        BookingSelection selection;
        build(selection);
        const BookingSelection::Pricing pricing = selection.price(kCatalogue + QList<TestPackageModel>{ironStudy()});
        QCOMPARE(pricing.subtotal.plainText(), subtotal);
        QList<qint64> ids;
        for (const TestModel &t : pricing.unpriced)
            ids << t.id;
        QCOMPARE(ids, unpriced);
        QCOMPARE(pricing.known(), unpriced.isEmpty());
    }

    // A profile whose price the catalogue never gave is charged at no guess: the subtotal
    // is not known while it is charged as a whole, until the desk sets its price for the
    // booking.
    void unpricedProfiles_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("subtotal");   // empty: not known
        QTest::addColumn<QList<qint64>>("unpricedProfiles");
        QTest::addColumn<QList<qint64>>("unpricedTests");
        QTest::newRow("charged as a whole") << Build([](BookingSelection &s) { s.addProfile(vitaminPanel()); }) << ""
                                            << QList<qint64>{60} << QList<qint64>{};
        QTest::newRow("beside a priced profile")
            << Build([](BookingSelection &s) { s.addProfile(kCatalogue[1]); s.addProfile(vitaminPanel()); }) << ""
            << QList<qint64>{60} << QList<qint64>{};
        QTest::newRow("a price of this booking's own")
            << Build([](BookingSelection &s) { s.setCustomPrice(vitaminPanel(), Money::ofRupees(275.0)); }) << "275.00"
            << QList<qint64>{} << QList<qint64>{};
        QTest::newRow("not complete: its tests at their own prices")
            << Build([](BookingSelection &s) { s.addProfile(vitaminPanel()); s.removeAt(1); }) << "250.00" << QList<qint64>{}
            << QList<qint64>{};
    }
    void unpricedProfiles()
    {
        QFETCH(Build, build);
        QFETCH(QString, subtotal);
        QFETCH(QList<qint64>, unpricedProfiles);
        QFETCH(QList<qint64>, unpricedTests);
        BookingSelection selection;
        build(selection);
        const QList<TestPackageModel> catalogue = kCatalogue + QList<TestPackageModel>{vitaminPanel()};
        const BookingSelection::Pricing pricing = selection.price(catalogue);
        QCOMPARE(pricing.subtotal.plainText(), subtotal);
        QList<qint64> profiles;
        for (const TestPackageModel &p : pricing.unpricedProfiles)
            profiles << p.id;
        QCOMPARE(profiles, unpricedProfiles);
        QList<qint64> tests;
        for (const TestModel &t : pricing.unpriced)
            tests << t.id;
        QCOMPARE(tests, unpricedTests);
        QCOMPARE(pricing.known(), unpricedProfiles.isEmpty() && unpricedTests.isEmpty());
        QCOMPARE(selection.profilePrice(vitaminPanel()).known(), selection.customPrices.contains(*RecordId::of(60)));
    }

    void groupsNeverDuplicate()
    {
        BookingSelection selection;
        selection.toggleTest(test(2, 100));
        selection.addProfile(kCatalogue[0]);
        QList<qint64> ids;
        for (const TestModel &t : selection.tests)
            ids << t.id;
        QCOMPARE(ids, (QList<qint64>{2, 1}));
        QVERIFY(selection.isFullySelected(kCatalogue[0].tests));
        // Taking the other profile out takes the shared test with it.
        selection.addProfile(kCatalogue[2]);
        selection.removeProfile(kCatalogue[2]);
        ids.clear();
        for (const TestModel &t : selection.tests)
            ids << t.id;
        QCOMPARE(ids, QList<qint64>{1});
        QCOMPARE(idValues(selection.packageIds), QList<qint64>{10});
        QVERIFY(!selection.isFullySelected({}));
    }

    void sampleTypesInOrder()
    {
        BookingSelection selection;
        selection.toggleTest(test(1, 1, "A", "Serum"));
        selection.toggleTest(test(2, 1, "B"));
        selection.toggleTest(test(3, 1, "C", "Serum"));
        selection.toggleTest(test(4, 1, "D", "Urine"));
        // A sample type the catalogue did not give is "---" ("Blood" once stood in for it).
        QCOMPARE(selection.distinctSampleTypes(), (QStringList{"Serum", "---", "Urine"}));
    }

    void searchNarrowsAndWidens_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("letter by letter") << QStringList{"l", "li", "lip"} << QStringList{"Lipid Profile"};
        QTest::newRow("short name, any case") << QStringList{"T", "TS", "tsh"} << QStringList{"Thyroid Stimulating Hormone"};
        QTest::newRow("by test master") << QStringList{"bio"} << QStringList{"Lipid Profile", "Thyroid Stimulating Hormone"};
        QTest::newRow("back to a wider search") << QStringList{"lip", "li", "l"}
                                                << QStringList{"Lipid Profile", "Liver Function", "Haemoglobin",
                                                               "Thyroid Stimulating Hormone"};
        QTest::newRow("emptied") << QStringList{"hb", ""}
                                 << QStringList{"Lipid Profile", "Liver Function", "Haemoglobin", "Thyroid Stimulating Hormone"};
        QTest::newRow("no match across two fields") << QStringList{"lipid\nl"} << QStringList{};
    }
    void searchNarrowsAndWidens()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, names);
        TestModel lipid = test(1, 500, "Lipid Profile");
        lipid.shortName = "LIPID";
        lipid.departmentName = "Biochemistry";
        TestModel liver = test(2, 600, "Liver Function");
        liver.shortName = "LFT";
        TestModel hb = test(3, 120, "Haemoglobin");
        hb.shortName = "HB";
        TestModel tsh = test(4, 400, "Thyroid Stimulating Hormone");
        tsh.shortName = "TSH";
        tsh.departmentName = "Biochemistry";
        TestPickModel model;
        model.setCatalogue({lipid, liver, hb, tsh});
        for (const QString &text : typed)
            model.setSearch(text);
        QStringList shown;
        for (int row = 0; row < model.rowCount(); ++row)
            shown << model.testAt(row)->name;
        QCOMPARE(shown, names);
    }

    void checkBoxAsksForTheToggle()
    {
        TestPickModel model;
        model.setCatalogue({test(1, 100, "Haemoglobin"), test(2, 200, "ESR")});
        model.setSelectedIds({2});
        QCOMPARE(model.index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model.index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QSignalSpy toggled(&model, &TestPickModel::toggleRequested);
        QVERIFY(model.setData(model.index(0), Qt::Checked, Qt::CheckStateRole));
        QCOMPARE(toggled.size(), 1);
        QCOMPARE(toggled.first().first().toLongLong(), 1);
        // The model shows the booking's choice, not the click, until the owner says so.
        QCOMPARE(model.index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Category and sample type not given: "---" ("General" and "Blood" once stood in).
        QCOMPARE(model.index(0).data().toString(), "Haemoglobin   ₹100\n--- • Sample: --- • Range: ---");
    }

    // The wizard's lists show the range the patient typed so far chooses: an age left empty
    // or a gender not picked is not taken for one, and the final list's cut cell holds the
    // whole text in its tip.
    void rangeFollowsThePatientTyped_data()
    {
        QTest::addColumn<QString>("gender");
        QTest::addColumn<std::optional<qint64>>("age");
        QTest::addColumn<QString>("range");
        QTest::newRow("both given") << "Female" << std::optional<qint64>(34) << "12 - 15";
        QTest::newRow("age left empty") << "Male" << std::optional<qint64>()
                                        << "depends on age (not given): Both 0–12 y: 11 - 13; Male 12–100 y: 13 - 17";
        QTest::newRow("gender not picked") << "" << std::optional<qint64>(34)
                                           << "depends on gender (not given): Female 12–100 y: 12 - 15; Male 12–100 y: 13 - 17";
        QTest::newRow("a child, gender not picked") << "" << std::optional<qint64>(6) << "11 - 13";
    }
    void rangeFollowsThePatientTyped()
    {
        QFETCH(QString, gender);
        QFETCH(std::optional<qint64>, age);
        QFETCH(QString, range);
        TestModel hb = test(1, 100, "Haemoglobin");
        AgeWiseRangeModel child;
        child.ageTo = 12;
        child.normalRange = "11 - 13";
        AgeWiseRangeModel woman;
        woman.gender = "Female";
        woman.ageFrom = 12;
        woman.normalRange = "12 - 15";
        AgeWiseRangeModel man = woman;
        man.gender = "Male";
        man.normalRange = "13 - 17";
        hb.ageWiseRanges = {child, woman, man};
        hb.normalRange = "11 - 17";

        TestPickModel pick;
        pick.setCatalogue({hb});
        pick.setPatient(gender, age);
        QCOMPARE(pick.index(0).data(TestPickModel::RangeRole).toString(), range);
        SelectedTestsTableModel chosen;
        chosen.setTests({hb});
        chosen.setPatient(gender, age);
        const QModelIndex cell = chosen.index(0, SelectedTestsTableModel::Range);
        QCOMPARE(cell.data().toString(), range);
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), range);
    }
};

QTEST_GUILESS_MAIN(TestBookingSelection)
#include "tst_bookingselection.moc"
