/*
 * Turns small JSON records, written as a server might send them, into packages, departments,
 * sample types and calculations, and checks what the models keep. A record goes through a static
 * fromJson, which gives an optional: empty when the record cannot be read, so the tests check it
 * before using the fields. The common rule under test is that a missing or malformed value stays
 * not known and is not replaced by an invented one. Prices are then followed into the text made by
 * CatalogRules, and one sample type into its edit draft. The tests share no state, so their order
 * does not matter.
 */
#include "models/CalculationModel.h"
#include "models/DepartmentModel.h"
#include "models/SampleTypeDraft.h"
#include "models/SampleTypeModel.h"
#include "models/CatalogRules.h"
#include "models/TestPackageModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Malformed JSON gives a null document, and its object() is simply empty. A typing slip in a row
// below therefore reads as {} and raises no error, so a row expecting "not known" would still
// pass. An array at the top level also ends up as an empty object.
QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
} // namespace

// Qt Test runs the private slots by name: a slot ending in _data fills a table, and the slot of
// the same name without the ending runs once for each row. Renaming one of a pair means renaming
// the other.
class TestCatalogRecords : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One complete package with number and text prices mixed on purpose: "999" and "400" are text,
    // 250 is a number. The department must come from the package's own object, Serology, although
    // the first test names Microbiology.
    void packageFromServer()
    {
        const auto p = TestPackageModel::fromJson(object(R"({
            "id": 12, "name": "Fever Profile", "price": "999", "offer_price": "899.00", "description": null,
            "department": {"id": 4, "name": "Serology"},
            "tests": [
              {"id": 41, "name": "Widal Test", "price": 250, "department": {"name": "Microbiology"}},
              {"id": 42, "name": "Malaria Antigen", "price": "400"}
            ],
            "tests_count": 2, "created_at": "2024-05-01"
        })"));
        // QVERIFY leaves the test at once when it fails, so the dereferences below are not reached
        // with an empty optional.
        QVERIFY(p);
        QCOMPARE(p->id, 12);
        QCOMPARE(p->name, QStringLiteral("Fever Profile"));
        // Comparing optionals keeps a price that is not known apart from a price of 0.
        QCOMPARE(p->price.rupeesIfKnown(), std::optional<double>(999.0));
        QCOMPARE(p->offerPrice.rupeesIfKnown(), std::optional<double>(899));
        // A description nobody wrote is none, never a made-up line about the package.
        QVERIFY(!p->description);
        // The "?" takes the place of a missing name, so a failure prints a readable difference and
        // no empty optional is dereferenced.
        QCOMPARE(p->departmentName.value_or("?"), QStringLiteral("Serology"));
        QCOMPARE(p->tests.size(), 2);
        QCOMPARE(p->tests[1].price, Money::ofRupees(400.0));
        QVERIFY(p->hasOffer());
        // 899 is below 999, so the offer becomes the price displayed, while the standard price
        // stays available beside it.
        QCOMPARE(p->displayPrice().text(), QStringLiteral("₹899.00"));
        QCOMPARE(p->originalPrice().text(), QStringLiteral("₹999.00"));
    }

    // A profile is priced only by what the server gave: its "price", else its
    // "calculated_price". The tests' prices add up to no price of the profile's: with none
    // given it is not known ("-"), and no offer is judged against it.
    void packagePrice_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("price");     // the standard price, "-" not known
        QTest::addColumn<QString>("own");       // "price" alone, "-" not given
        QTest::addColumn<bool>("hasOffer");
        QTest::addColumn<QString>("display");

        // A fragment, not a whole object: a row opens the brace and ends its own keys with a
        // comma, then adds "}" after it. The tests add up to 200 + 0 + 150 = 350, so a 350 in a
        // result would show that a sum had slipped in.
        const char *tests = R"("tests":[{"price":200},{"price":0},{"price":150}])";
        // A price of 0 counts as not given, which is why the "own" column is "-" and not "0".
        QTest::newRow("price 0 and priced tests: not known") << QByteArray(R"({"price":0,)") + tests + "}" << "-" << "-" << false << "-";
        QTest::newRow("no price, one test priced 250: not known")
            << QByteArray(R"({"tests":[{"price":250},{"name":"x"}]})") << "-" << "-" << false << "-";
        QTest::newRow("no price anywhere: not known") << QByteArray(R"({"tests":[{"name":"a"},{"name":"b"}]})") << "-" << "-" << false << "-";
        // The calculated price, sent as text, becomes the standard price, but ownPrice stays not
        // known: it reflects "price" alone. 300 also differs from the tests' sum of 350, so the
        // two sources cannot be confused.
        QTest::newRow("calculated price when no price of its own")
            << QByteArray(R"({"price":0,"calculated_price":"300",)") + tests + "}" << "300" << "-" << false << "300";
        // Text that is no number does not refuse the package. Both price keys are passed over, and
        // the result is the same as when neither is sent.
        QTest::newRow("unparsable prices: not known") << QByteArray(R"({"price":"x","calculated_price":"y",)") + tests + "}"
                                                      << "-" << "-" << false << "-";
        QTest::newRow("price as text") << QByteArray(R"({"price":"999"})") << "999" << "999" << false << "999";
        // The order of the sources matters even when the calculated price is lower: 400 is kept,
        // not 350.
        QTest::newRow("own price beats the calculated") << QByteArray(R"({"price":400,"calculated_price":350})") << "400" << "400"
                                                        << false << "400";
        QTest::newRow("offer below price") << QByteArray(R"({"price":500,"offer_price":450})") << "500" << "500" << true << "450";
        // An offer must be strictly below the price. At 500 against 500 there is no offer, and the
        // display falls back to the standard price.
        QTest::newRow("offer equal to price") << QByteArray(R"({"price":500,"offer_price":500})") << "500" << "500" << false << "500";
        QTest::newRow("offer above price") << QByteArray(R"({"price":500,"offer_price":600})") << "500" << "500" << false << "500";
        // An offer of 0 means no offer, not a free package: the display stays at 500.
        QTest::newRow("offer 0") << QByteArray(R"({"price":500,"offer_price":0})") << "500" << "500" << false << "500";
        QTest::newRow("offer text none") << QByteArray(R"({"price":500,"offer_price":"none"})") << "500" << "500" << false << "500";
        QTest::newRow("offer text 399.00") << QByteArray(R"({"price":500,"offer_price":"399.00"})") << "500" << "500" << true << "399";
        // With no standard price the offer of 100 is not displayed either, so displayPrice is not
        // known although an amount was sent.
        QTest::newRow("no price, no tests, an offer") << QByteArray(R"({"offer_price":100})") << "-" << "-" << false << "-";
        QTest::newRow("negative prices: not known") << QByteArray(R"({"price":-5,"tests":[{"price":-20}]})") << "-" << "-" << false << "-";
        // 1e308 is a valid double but lies outside what Money accepts, so it counts as not given
        // and the calculated price is used. That one is text in exponent form: "2e3" reads as
        // 2000.
        QTest::newRow("price past any amount billed: the calculated one")
            << QByteArray(R"({"price":1e308,"calculated_price":"2e3",)") + tests + "}" << "2000" << "-" << false << "2000";
        QTest::newRow("paise kept") << QByteArray(R"({"price":499.5})") << "499.5" << "499.5" << false << "499.5";
    }
    void packagePrice()
    {
        // QFETCH finds a column by the variable's name and type, so both have to match the
        // addColumn calls above.
        QFETCH(QByteArray, json);
        QFETCH(QString, price);
        QFETCH(QString, own);
        QFETCH(bool, hasOffer);
        QFETCH(QString, display);
        // QString::number writes a double with six significant digits by default: 999.0 gives
        // "999" and 499.5 gives "499.5". A row with an amount of 1000000 or more would come out in
        // exponent form, so expected texts would have to follow that.
        const auto shown = [](const Money &v) { return v.known() ? QString::number(v.rupees()) : QStringLiteral("-"); };
        const auto p = TestPackageModel::fromJson(object(json));
        QVERIFY(p);
        QCOMPARE(shown(p->price), price);
        QCOMPARE(shown(p->ownPrice), own);
        // originalPrice() has to agree with the price field in every row; an offer does not change
        // it.
        QCOMPARE(shown(p->originalPrice()), price);
        QCOMPARE(p->hasOffer(), hasOffer);
        QCOMPARE(shown(p->displayPrice()), display);
    }

    // A profile built on the client with no price of its own: its tests' prices make none,
    // and an offer cannot be judged against a price not known.
    void packageOfferAgainstTestSum()
    {
        // Built field by field without fromJson, so the rule is shown to lie in the package's
        // methods and not just in the reader.
        TestPackageModel p;
        TestModel a;
        a.price = Money::ofRupees(300);
        TestModel b;
        b.price = Money::ofRupees(200);
        p.tests = {a, b};
        // The tests cost 300 + 200 = 500 together, so 450 would pass as an offer if that sum were
        // used as the price.
        p.offerPrice = Money::ofRupees(450.0);
        QVERIFY(!p.originalPrice().known());
        QVERIFY(!p.hasOffer());
        QVERIFY(!p.displayPrice().known());
    }

    // A test of a profile's list: its own price when above 0, to the paisa; "Included" only
    // while the profile's price is known; else "Price not known".
    void profileTestPrice_data()
    {
        // An empty optional in either column means that no price was given, which is kept apart
        // from a given 0 in the rows below.
        QTest::addColumn<std::optional<double>>("test");
        QTest::addColumn<std::optional<double>>("profile");
        QTest::addColumn<QString>("shown");
        // The paise must survive: 350.75 is neither rounded to 351 nor cut to 350.
        QTest::newRow("own price") << std::optional<double>(350.75) << std::optional<double>(900) << "₹350.75";
        QTest::newRow("own price, profile not known") << std::optional<double>(350) << std::optional<double>() << "₹350.00";
        QTest::newRow("no own price, profile priced") << std::optional<double>() << std::optional<double>(900) << "Included";
        // A test at 0 is treated like a test without a price, so it reads "Included" and not
        // "₹0.00".
        QTest::newRow("0, profile priced") << std::optional<double>(0) << std::optional<double>(900) << "Included";
        QTest::newRow("no own price, profile not known") << std::optional<double>() << std::optional<double>() << "Price not known";
        QTest::newRow("0, profile not known") << std::optional<double>(0) << std::optional<double>() << "Price not known";
        // A negative price is not printed with its sign; with the profile's price not known
        // either, nothing is left to show.
        QTest::newRow("negative, profile not known") << std::optional<double>(-50) << std::optional<double>() << "Price not known";
    }
    void profileTestPrice()
    {
        QFETCH(std::optional<double>, test);
        QFETCH(std::optional<double>, profile);
        QFETCH(QString, shown);
        TestModel t;
        // ofRupees takes the optional as it is, so an empty one reaches the rule as a price not
        // known, without a detour through 0.
        t.price = Money::ofRupees(test);
        TestPackageModel p;
        p.price = Money::ofRupees(profile);
        p.tests = {t};
        QCOMPARE(CatalogRules::profileTestPrice(t, p), shown);
    }

    // The same wording rule, this time with a price that came through the reader. The -900 must be
    // dropped there: if it counted as a known price, the unpriced test would read "Included".
    void packageFromJsonNegativeProfilePrice()
    {
        const auto p = TestPackageModel::fromJson(object(R"({"price":-900,"tests":[{"name":"a"}]})"));
        QVERIFY(p);
        QCOMPARE(CatalogRules::profileTestPrice(p->tests.first(), *p), QStringLiteral("Price not known"));
    }

    // The package's department is read from an object with a name. Failing that, the first test's
    // department is used, and failing that there is none.
    void packageDepartmentName_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("department");   // "-" for none
        // A department sent as plain text is not taken as the name: "Biochemistry" is ignored and
        // the first test's "Haematology" is used.
        QTest::newRow("text department: first test's") << QByteArray(R"({"department":"Biochemistry","tests":[{"department":{"name":"Haematology"}}]})") << "Haematology";
        QTest::newRow("text department, no tests") << QByteArray(R"({"department":"Biochemistry"})") << "-";
        // An id alone does not name the department, so the search goes on to the tests just as
        // when the object is absent.
        QTest::newRow("object without name: first test's") << QByteArray(R"({"department":{"id":3},"tests":[{"department":{"name":"Serology"}}]})") << "Serology";
    }
    void packageDepartmentName()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, department);
        const auto p = TestPackageModel::fromJson(object(json));
        QVERIFY(p);
        QCOMPARE(p->departmentName.value_or("-"), department);
    }

    // Separates wrong values that refuse a whole record from those the reader passes over. The
    // models differ in strictness, so a row's expectation belongs to its own model and should not
    // be copied to another.
    void hostileRecords_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");

        // A null is treated like an absent key, so a record of nulls is still readable. The
        // master, sample type and calculation groups start with the same check.
        QTest::newRow("package: all null") << "package" << QByteArray(R"({"id":null,"name":null,"price":null,"tests":null,"department":null})") << true;
        QTest::newRow("package: id as text") << "package" << QByteArray(R"({"id":"12"})") << false;
        QTest::newRow("package: name as number") << "package" << QByteArray(R"({"name":12})") << false;
        QTest::newRow("package: tests not a list") << "package" << QByteArray(R"({"tests":{"0":{}}})") << false;
        // One bad entry refuses the whole package; the readable test with id 1 is not kept on its
        // own.
        QTest::newRow("package: a test not an object") << "package" << QByteArray(R"({"tests":[{"id":1},7]})") << false;
        QTest::newRow("package: a test unreadable") << "package" << QByteArray(R"({"tests":[{"id":"1"}]})") << false;
        // A numeric description refuses a package, while a sample type further down accepts one
        // and turns it into text.
        QTest::newRow("package: description as number") << "package" << QByteArray(R"({"description":3})") << false;
        QTest::newRow("package: department name as number") << "package" << QByteArray(R"({"department":{"name":3}})") << false;

        QTest::newRow("master: all null") << "master" << QByteArray(R"({"id":null,"name":null,"profiles":null,"tests_count":null})") << true;
        QTest::newRow("master: id as text") << "master" << QByteArray(R"({"id":"3"})") << false;
        QTest::newRow("master: count as text") << "master" << QByteArray(R"({"tests_count":"4"})") << false;
        // The largest qint64 is about 9.22e18, so 9.3e18 cannot be converted to one. The next row
        // checks the same at the negative end, through the other count key.
        QTest::newRow("master: count 9.3e18") << "master" << QByteArray(R"({"tests_count":9.3e18})") << false;
        QTest::newRow("master: count -9.3e18") << "master" << QByteArray(R"({"profiles_count":-9.3e18})") << false;
        QTest::newRow("master: count 1e308") << "master" << QByteArray(R"({"tests_count":1e308})") << false;
        // Counts must be whole: 1.5 refuses the record and is not rounded.
        QTest::newRow("master: count 1.5") << "master" << QByteArray(R"({"profiles_count":1.5})") << false;
        // -4 is a whole number that fits, so the record is read. The count itself is then dropped
        // in favour of the lists, as departmentCountsInRange checks.
        QTest::newRow("master: count negative") << "master" << QByteArray(R"({"tests_count":-4})") << true;
        QTest::newRow("master: profiles as text") << "master" << QByteArray(R"({"profiles":"[]"})") << false;
        QTest::newRow("master: a profile not an object") << "master" << QByteArray(R"({"profiles":[{"id":1},2]})") << false;

        QTest::newRow("sample type: all null") << "sample" << QByteArray(R"({"id":null,"name":null,"description":null,"container":null})") << true;
        QTest::newRow("sample type: name as number") << "sample" << QByteArray(R"({"name":1})") << false;
        QTest::newRow("sample type: container as number") << "sample" << QByteArray(R"({"container":1})") << false;
        // The same numeric container is refused in the row above. Here the description supplies
        // the container, so the bad value does not decide anything.
        QTest::newRow("sample type: description as number") << "sample" << QByteArray(R"({"description":7,"container":1})") << true;

        QTest::newRow("calculation: all null") << "calc" << QByteArray(R"({"id":null,"target_test":null,"operand_test_ids":null,"is_active":null})") << true;
        QTest::newRow("calculation: target id as text") << "calc" << QByteArray(R"({"target_test_id":"5"})") << false;
        QTest::newRow("calculation: formula as number") << "calc" << QByteArray(R"({"formula_expression":5})") << false;
        // A target test or an operand list of the wrong type counts as absent and the calculation
        // is still read, whereas a wrong type in target_test_id or formula_expression refuses it.
        QTest::newRow("calculation: target test as text") << "calc" << QByteArray(R"({"target_test":"Glucose"})") << true;
        QTest::newRow("calculation: operands not a list") << "calc" << QByteArray(R"({"operand_test_ids":"12"})") << true;
    }
    void hostileRecords()
    {
        QFETCH(QString, record);
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        const QJsonObject o = object(json);
        bool read = false;
        // The last branch takes whatever is not named before it, so a new record word needs its
        // own branch above the else, or its rows would go to the calculation reader.
        if (record == "package")
            read = TestPackageModel::fromJson(o).has_value();
        else if (record == "master")
            read = DepartmentModel::fromJson(o).has_value();
        else if (record == "sample")
            read = SampleTypeModel::fromJson(o).has_value();
        else
            read = CalculationModel::fromJson(o).has_value();
        QCOMPARE(read, readable);
    }

    // A count no department has (below 0, past 2^31 - 1) is not known: the lists sent with
    // it are counted instead, as when no count is sent.
    void departmentCountsInRange_data()
    {
        // Undefined marks a key that is left out of the record altogether, which the test builds
        // differently from a key with a value.
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<qint64>("tests");
        QTest::addColumn<qint64>("profiles");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << qint64(3) << qint64(1);
        // Zero is a real count and wins over the lists, although they hold three tests and one
        // profile.
        QTest::newRow("zero") << QJsonValue(0) << qint64(0) << qint64(0);
        QTest::newRow("largest") << QJsonValue(2147483647.0) << qint64(2147483647) << qint64(2147483647);
        QTest::newRow("negative") << QJsonValue(-4) << qint64(3) << qint64(1);
        QTest::newRow("past 2^31 - 1") << QJsonValue(2147483648.0) << qint64(3) << qint64(1);
        // 1e15 fits easily in a qint64, so this row shows that the limit is 2^31 - 1 and not
        // merely what the type can hold.
        QTest::newRow("1e15") << QJsonValue(1e15) << qint64(3) << qint64(1);
    }
    void departmentCountsInRange()
    {
        QFETCH(QJsonValue, count);
        QFETCH(qint64, tests);
        QFETCH(qint64, profiles);
        // The lists have different lengths, 3 and 1, so a fallback that counted the wrong list
        // would be noticed.
        QJsonObject json{{"tests", QJsonArray{QJsonObject(), QJsonObject(), QJsonObject()}},
                         {"profiles", QJsonArray{QJsonObject{{"id", 1}}}}};
        // One value goes under both keys, so the tests and profiles counts are held to the same
        // range.
        if (!count.isUndefined()) {
            json.insert("tests_count", count);
            json.insert("profiles_count", count);
        }
        const auto d = DepartmentModel::fromJson(json);
        QVERIFY(d);
        QCOMPARE(d->testsCount, tests);
        QCOMPARE(d->profilesCount, profiles);
    }

    // A master's profile is priced by the order amounts' rule: a price below 0, past what
    // money can be or not a number is "Price not known", never a figure with a minus sign.
    void masterProfilePrices_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<QString>("price");   // as the profile order lists it
        QTest::addColumn<QString>("offer");   // its plain text, empty when not known
        // The amount is padded to two decimals, "1200.5" to "₹1200.50", with no separator for the
        // thousands.
        QTest::newRow("price and offer") << QByteArray(R"({"price":"1200.5","offer_price":999})") << "₹1200.50" << "999.00";
        // Here an offer of 0 stays a known amount, "0.00". A package treats the same 0 as no
        // offer, so the two rules must not be merged.
        QTest::newRow("offer 0 kept") << QByteArray(R"({"price":500,"offer_price":0})") << "₹500.00" << "0.00";
        QTest::newRow("negative price") << QByteArray(R"({"price":-250})") << "Price not known" << "";
        // Price and offer are judged separately: the bad offer is dropped and the price of 500
        // remains.
        QTest::newRow("negative offer") << QByteArray(R"({"price":500,"offer_price":"-50"})") << "₹500.00" << "";
        QTest::newRow("past what money can be") << QByteArray(R"({"price":1e13,"offer_price":1e300})") << "Price not known" << "";
        // Text that is no number and a boolean both give a price not known; true is not read as 1,
        // and the master itself stays readable.
        QTest::newRow("not a number") << QByteArray(R"({"price":"abc","offer_price":true})") << "Price not known" << "";
    }
    void masterProfilePrices()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QString, price);
        QFETCH(QString, offer);
        // The row's profile is spliced into a one-entry list, so first() below refers to it.
        const auto d = DepartmentModel::fromJson(object(R"({"id": 4, "profiles": [)" + profile + "]}"));
        QVERIFY(d);
        QCOMPARE(CatalogRules::priceText(d->profiles.first().price), price);
        QCOMPARE(d->profiles.first().offerPrice.plainText(), offer);
    }

    // No counts are sent here, so they come from the lists' lengths: four empty test objects still
    // count as 4.
    void departmentFromServer()
    {
        const auto d = DepartmentModel::fromJson(object(R"({"id": 4, "name": "Serology", "description": "Antibody tests",
            "tests": [{}, {}, {}, {}], "profiles": [{"id": 12, "name": "Fever Profile", "price": "999", "offer_price": null},
            {"id": 9, "name": "Dengue Panel"}]})"));
        QVERIFY(d);
        QCOMPARE(d->testsCount, 4);
        QCOMPARE(d->profilesCount, 2);
        QCOMPARE(d->profiles.size(), 2);
        // Whole records are compared, so a field read wrongly cannot go unnoticed. The outer
        // parentheses keep the commas inside the braces from splitting the macro's arguments.
        QCOMPARE(d->profiles[0], (MasterProfile{12, "Fever Profile", Money::ofRupees(999.0), Money()})); // price as text read
        QCOMPARE(d->profiles[1], (MasterProfile{9, "Dengue Panel", Money(), Money()})); // order kept, no price made up
        QCOMPARE(d->description.value_or("?"), QStringLiteral("Antibody tests"));

        // A profile whose id cannot be read keeps none, so its order is never saved without it.
        const auto noId = DepartmentModel::fromJson(object(R"({"profiles": [{"id": "x", "name": "Loose", "offer_price": "450"}]})"));
        // A profile's unreadable id costs only that id, whereas an unreadable id of the department
        // itself refuses the record.
        QVERIFY(noId);
        QCOMPARE(noId->profiles, (QList<MasterProfile>{{std::nullopt, "Loose", Money(), Money::ofRupees(450.0)}}));

        // A profile the server sent without a name is not called "Profile": its name is not known.
        const auto nameless = DepartmentModel::fromJson(object(R"({"profiles": [{"id": 3}, {"id": 4, "name": null}]})"));
        QVERIFY(nameless);
        QCOMPARE(nameless->profiles.size(), 2);
        // QString() also equals an empty string here, so the check asks for an empty name, however
        // that emptiness is held.
        QCOMPARE(nameless->profiles[0].name, QString());
        QCOMPARE(nameless->profiles[1].name, QString());

        // Counts that are sent win over the lists: 17 beside a single listed test, and 3 without a
        // list of profiles at all.
        const auto counted = DepartmentModel::fromJson(object(R"({"tests_count": 17, "profiles_count": 3, "tests": [{}]})"));
        QVERIFY(counted);
        QCOMPARE(counted->testsCount, 17);
        QCOMPARE(counted->profilesCount, 3);
        QCOMPARE(counted->name, QString());

        // "tests" that is not a list counts as 0 and the department is still read. "profiles" of
        // the wrong type refuses it, as the hostile rows show.
        const auto empty = DepartmentModel::fromJson(object(R"({"tests": "many"})"));
        QVERIFY(empty);
        QCOMPARE(empty->testsCount, 0);
        QVERIFY(!empty->description);
    }

    // Container and notes each have their own sources, but a description that is not empty comes
    // before both.
    void sampleTypeContainer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("notes");
        QTest::newRow("description fills both") << QByteArray(R"({"description":"Sterile Urine Container","notes":"Early morning sample","container":"Cup"})")
                                                << "Sterile Urine Container" << "Sterile Urine Container";
        // An empty description counts as none, so the container and the notes are each taken from
        // their own key.
        QTest::newRow("empty description") << QByteArray(R"({"description":"","container":"Red top","notes":"Clot"})") << "Red top" << "Clot";
        // container_type is used when neither a description nor a container is sent. The notes are
        // then present but empty, which is why the column holds "" and not the "?" of a missing
        // value.
        QTest::newRow("container type") << QByteArray(R"({"container_type":"EDTA vial"})") << "EDTA vial" << "";
        // No container is made up ("Standard Specimen Container" once), and the edit form
        // starts without one.
        QTest::newRow("nothing") << QByteArray(R"({"id":2,"name":"Serum"})") << "?" << "";
        // The number becomes the text "5" and fills both fields like any other description.
        QTest::newRow("description as number") << QByteArray(R"({"description":5})") << "5" << "5";
    }
    void sampleTypeContainer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, container);
        QFETCH(QString, notes);
        const auto s = SampleTypeModel::fromJson(object(json));
        QVERIFY(s);
        QCOMPARE(s->container.value_or("?"), container);
        QCOMPARE(s->notes.value_or("?"), notes);
        // Only the "nothing" row gets here. The optional is const, so the id is set on a copy, and
        // the draft's guide must be empty and not hold some default container.
        if (!s->container) {
            SampleTypeModel listed = *s;
            listed.id = 1;
            QCOMPARE(SampleTypeDraft::forEdit(listed)->guide, QString());
        }
    }

    void calculationFromServer()
    {
        // The J in the raw string's delimiter is needed: the text contains )" after "Friedewald",
        // which would end a plain R"( string there.
        const auto c = CalculationModel::fromJson(object(R"J({"id": 3, "name": "LDL (Friedewald)", "target_test_id": 55,
            "target_test": {"id": 55, "name": "LDL Cholesterol"}, "test_package_id": null,
            "formula_expression": "[12] - [15] - ( [18] / 5 )", "formula_human": "Total Cholesterol - HDL - ( Triglycerides ÷ 5 )",
            "operand_test_ids": [12, "15", "x", 0, -3, 18], "is_active": 1})J"));
        QVERIFY(c);
        QCOMPARE(c->targetTestId, 55);
        QCOMPARE(c->targetTestName.value_or("?"), QStringLiteral("LDL Cholesterol"));
        // A null package id gives no id, not 0.
        QVERIFY(!c->testPackageId);
        // Operands are filtered one by one: 12 and 18 are numbers, "15" is text holding a number
        // and is converted, while "x", 0 and -3 are dropped. The order sent is kept.
        QCOMPARE(c->operandTestIds, (QList<qint64>{12, 15, 18}));
        QVERIFY(c->isActive);
        // The two escaped bytes are the UTF-8 form of the division sign. A hex escape swallows as
        // many hex digits as follow it, so the space before the 5 is needed to end it.
        QCOMPARE(c->formulaHuman, QString::fromUtf8("Total Cholesterol - HDL - ( Triglycerides \xC3\xB7 5 )"));
    }

    void calculationTargetName_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("name");
        QTest::newRow("object without name, then the flat key") << QByteArray(R"({"target_test":{"id":5},"target_test_name":"Glucose PP"})") << "Glucose PP";
        // A target nobody named is not known ("Target Test" once), nor is a calculation's name.
        QTest::newRow("neither") << QByteArray(R"({"target_test":{"id":5}})") << "?";
        // Plain text under target_test is not used as the name: "Urea" is passed over and the flat
        // key's "BUN" is taken.
        QTest::newRow("target as text is absent") << QByteArray(R"({"target_test":"Urea","target_test_name":"BUN"})") << "BUN";
    }
    void calculationTargetName()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, name);
        const auto c = CalculationModel::fromJson(object(json));
        QVERIFY(c);
        QCOMPARE(c->targetTestName.value_or("?"), name);
        // No row sends a "name", so the calculation's own name must stay empty and not borrow the
        // target's.
        QCOMPARE(c->name, QString());
    }

    // Active means exactly the number 1, the text "1" or the boolean true among the forms tried
    // here.
    void calculationActive_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<bool>("active");
        QTest::newRow("text 1") << QJsonValue("1") << true;
        QTest::newRow("integer 1") << QJsonValue(1) << true;
        QTest::newRow("true") << QJsonValue(true) << true;
        // The word "true" as text is not accepted, although the boolean is and the text "1" is.
        QTest::newRow("text true") << QJsonValue("true") << false;
        QTest::newRow("0") << QJsonValue(0) << false;
        QTest::newRow("text 0") << QJsonValue("0") << false;
        // A calculation is inactive unless the record says otherwise.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << false;
    }
    void calculationActive()
    {
        QFETCH(QJsonValue, value);
        QFETCH(bool, active);
        QJsonObject json;
        if (!value.isUndefined())
            json.insert("is_active", value);
        const auto c = CalculationModel::fromJson(json);
        QVERIFY(c);
        QCOMPARE(c->isActive, active);
    }
};

// Makes a main() with a QCoreApplication and no GUI. The moc file is included after it because a
// class with Q_OBJECT declared in a .cpp file needs its generated code in the same unit.
QTEST_GUILESS_MAIN(TestCatalogRecords)
#include "tst_catalogrecords.moc"
