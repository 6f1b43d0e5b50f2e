/*
 * Checks how laboratory analytics and dashboard figures are read from JSON, fetched over HTTP and
 * written as text. The first tests feed JSON straight to AnalyticsDataModel and compare the
 * resulting fields, rows or audit cells. The call tests register an answer on the fake server,
 * await an ApiService call, and then check the recorded request or the model or error that came
 * back, so the answer has to be registered before the call starts. The sample laboratory test
 * checks that its figures agree with one another, and the last tests cover plain rules for text,
 * thresholds and chart sizes. A slot ending in _data supplies the rows that the slot of the same
 * name fetches by column name.
 */
#include "models/AnalyticsAuditModel.h"
#include "models/AnalyticsDataModel.h"
#include "models/AnalyticsRules.h"
#include "models/DashboardSummaryModel.h"
#include "models/FieldRead.h"
#include "models/UserModel.h"
#include "services/ApiService.h"
#include "services/Clock.h"
#include "services/StorageService.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"
#include "SampleLab.h"

#include <QCoroTask>
#include <QTest>

using Field = std::function<QString(const AnalyticsDataModel &)>;
// Qt Test carries column values by their metatype, so this std::function type has to be declared
// before a table can hold a getter in a column and QFETCH can take it out again.
Q_DECLARE_METATYPE(Field)

namespace {

// A whole answer of the analytics route, as a laboratory server sends it: the trend
// labels in calendar order (which a decoded object would sort away).
const QByteArray realisticAnswer = R"json({
  "success": true,
  "data": {
    "start_date": "2024-01-01", "end_date": "2024-03-31",
    "total_revenue": 184250.5, "total_bookings": 412, "avg_booking_value": "447.20",
    "total_income": 171352.97, "net_profit": 70254.72, "profit_margin": 41.0,
    "pending_payments": 12897.53,
    "revenue_trend": {"Jan 2024": 58200.0, "Feb 2024": 61050.5, "Mar 2024": 65000},
    "test_volume_data": {"Complete Blood Count (CBC)": 145, "Lipid Profile": 79, "HbA1c": 66},
    "daily_bookings_trend": {"Mon": 70, "Tue": 61, "Wed": 64, "Thu": 58, "Fri": 72, "Sat": 60, "Sun": 27},
    "tests": [
      {"rank": 1, "name": "Complete Blood Count (CBC)", "category": "Haematology", "price": 350,
       "bookings_count": 145, "revenue": 50750},
      {"rank": 2, "name": "Lipid Profile", "category": "Biochemistry", "price": 600,
       "bookings_count": 79, "revenue": 47400}
    ],
    "doctors": [
      {"name": "Dr. Kavita Menon", "specialization": "General Physician", "clinic": "Menon Family Clinic",
       "bookings_count": 87, "earned": 3869.26, "paid": 2901.95, "due": 967.31}
    ],
    "staff": [
      {"name": "Nisha Verma", "email": "nisha@lab.test", "role": "RECEPTIONIST", "bookings_count": 181, "percentage": 44}
    ],
    "stock": [
      {"name": "Glucose Reagent Kit", "category": "Reagents", "current_stock": 3, "reorder_level": 4,
       "unit": "Kits", "vendor": "Bioline Diagnostics", "is_low_stock": true}
    ]
  }
})json";

// Spells out by hand what realisticAnswer must be read as, so a change to a figure in one has to
// be made in the other too. The period fields stay unset here, and a test that compares a loaded
// answer fills them in first.
AnalyticsDataModel realisticModel()
{
    AnalyticsDataModel m;
    m.totalRevenue = Money::ofRupees(184250.5);
    m.totalBookings = 412;
    // The answer sends this figure as the text "447.20" while its neighbours are numbers; both
    // forms must end as the same amount.
    m.avgBookingValue = Money::ofRupees(447.2);
    m.totalIncome = Money::ofRupees(171352.97);
    m.netProfit = Money::ofRupees(70254.72);
    m.profitMargin = 41.0;
    m.pendingPayments = Money::ofRupees(12897.53);
    // The trend tables are lists of label and value pairs, so their order takes part in the
    // comparison. January must come before February here, although sorting the labels would put
    // "Feb 2024" first.
    m.revenueTrend = {{"Jan 2024", Money::ofRupees(58200)}, {"Feb 2024", Money::ofRupees(61050.5)},
                      {"Mar 2024", Money::ofRupees(65000)}};
    m.testVolumeData = {{"Complete Blood Count (CBC)", 145}, {"Lipid Profile", 79}, {"HbA1c", 66}};
    m.dailyBookingsTrend = {{"Mon", 70}, {"Tue", 61}, {"Wed", 64}, {"Thu", 58}, {"Fri", 72}, {"Sat", 60}, {"Sun", 27}};
    m.tests = {{1, "Complete Blood Count (CBC)", "Haematology", Money::ofRupees(350), 145, Money::ofRupees(50750)},
               {2, "Lipid Profile", "Biochemistry", Money::ofRupees(600), 79, Money::ofRupees(47400)}};
    m.doctors = {{"Dr. Kavita Menon", "General Physician", "Menon Family Clinic", 87, Money::ofRupees(3869.26),
                  Money::ofRupees(2901.95), Money::ofRupees(967.31)}};
    m.staff = {{"Nisha Verma", "nisha@lab.test", "RECEPTIONIST", 181, 44}};
    m.stock = {{"Glucose Reagent Kit", "Reagents", 3, 4, "Kits", QStringLiteral("Bioline Diagnostics"), true}};
    return m;
}

// Escapes, nesting, and look-alike keys inside strings and inner objects.
const QByteArray awkwardText = "{\"note\":\"\\\"revenue_trend\\\": {\\\"x\\\":1}\",\"data\":{\"meta\":{\"revenue_trend\":{\"z\":1}},"
                               "\"revenue_trend\":{\"W\\u00e9ek 2\":[1,{\"a\":\"}\"}],\"Week 1\":2,\"a\\\"b\":3}}}";

// Text that is not valid JSON, or whose top level is not an object, gives an empty object here
// without an error. A typing mistake in a table row would therefore test an empty answer, not the
// intended one.
QJsonObject object(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }

} // namespace

// LabCase supplies the fake server and the signed-in laboratory that the call tests use. Tests
// that count requests expect exactly the calls they made themselves, on each data row anew, so
// they depend on the server's record being empty when a row starts.
class TestAnalytics : public LabCase {
    Q_OBJECT

private Q_SLOTS:
    // ---- the record ----

    void realisticAnswerReads()
    {
        // The second argument is the path from the top of the answer to the object that holds the
        // figures. The raw text is needed as well as the decoded values, because the text alone
        // still has the labels in the order they were sent.
        const auto model = AnalyticsDataModel::fromJsonText(realisticAnswer, {"data"});
        QVERIFY(model);
        QCOMPARE(*model, realisticModel());

        // Read from the decoded object, the same figures arrive, with the labels sorted.
        const auto decoded = AnalyticsDataModel::fromJson(object(realisticAnswer).value("data").toObject());
        // QVERIFY leaves the test function when it fails, so the dereferences below are not
        // reached with an empty result. The same guard stands before the other dereferences of a
        // model.
        QVERIFY(decoded);
        QCOMPARE(decoded->totalRevenue, model->totalRevenue);
        QCOMPARE(decoded->tests, model->tests);
        // QJsonObject keeps its keys sorted, so January, February, March arrives as "Feb 2024",
        // "Jan 2024", "Mar 2024". Sorting a copy of the table read from text gives the same
        // sequence, and the amounts must have moved along with their labels.
        auto sorted = model->revenueTrend;
        std::sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        QCOMPARE(decoded->revenueTrend, sorted);
    }

    // Each row pairs a small JSON object with a getter and the text that getter must give. Going
    // through text lets amounts, counts and margins share one table, and it tells an amount that
    // is not known ("---") from a real zero ("₹0.00").
    void headlineFigures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<Field>("field");
        QTest::addColumn<QString>("expected");

        // Amounts as they are shown; an amount that cannot be read is not known, never 0.
        const Field revenue = [](const AnalyticsDataModel &m) { return m.totalRevenue.text(); };
        const Field bookings = [](const AnalyticsDataModel &m) { return QString::number(m.totalBookings); };
        const Field margin = [](const AnalyticsDataModel &m) { return QString::number(m.profitMargin); };
        const Field profit = [](const AnalyticsDataModel &m) { return m.netProfit.text(); };
        const Field average = [](const AnalyticsDataModel &m) { return m.avgBookingValue.text(); };
        const Field pending = [](const AnalyticsDataModel &m) { return m.pendingPayments.text(); };
        const Field income = [](const AnalyticsDataModel &m) { return m.totalIncome.text(); };

        // A null under the snake case key counts as not given, so the camel case key is tried next
        // and 5000 is used.
        QTest::newRow("snake null, camel used") << QByteArray(R"({"total_revenue":null,"totalRevenue":5000})") << revenue << "₹5,000.00";
        // Zero is a given value. A fallback that tested for a non-zero amount instead of a present
        // one would wrongly show ₹5,000.00 here.
        QTest::newRow("snake zero wins over camel") << QByteArray(R"({"total_revenue":0,"totalRevenue":5000})") << revenue << "₹0.00";
        QTest::newRow("camel only") << QByteArray(R"({"totalIncome":"9,100"})") << income << "₹9,100.00";
        QTest::newRow("rupee and commas") << QByteArray(R"({"total_revenue":"₹12,500"})") << revenue << "₹12,500.00";
        // Commas are dropped wherever they stand, so the lakh grouping 1,25,000.50 is read as
        // 125000.50 and written back in groups of three.
        QTest::newRow("lakh grouping") << QByteArray(R"({"total_revenue":"₹1,25,000.50"})") << revenue << "₹125,000.50";
        QTest::newRow("thousands separator") << QByteArray(R"({"total_revenue":"1,250.50"})") << revenue << "₹1,250.50";
        QTest::newRow("blanks around") << QByteArray(R"({"avg_booking_value":"  850.25 "})") << average << "₹850.25";
        // Net profit may be below zero. The text comes in with a plain hyphen and goes out with
        // the real minus sign, placed before the rupee sign.
        QTest::newRow("negative text") << QByteArray(R"({"net_profit":"-1,250.50"})") << profit << "−₹1,250.50";
        QTest::newRow("not a number") << QByteArray(R"({"total_revenue":"N/A"})") << revenue << "---";
        // Revenue below zero is treated as not known, unlike net profit in the row for negative
        // text, so the two fields cannot share one reading rule.
        QTest::newRow("negative revenue") << QByteArray(R"({"total_revenue":-500})") << revenue << "---";
        QTest::newRow("nothing given") << QByteArray("{}") << pending << "---";
        QTest::newRow("empty text") << QByteArray(R"({"total_revenue":""})") << revenue << "---";
        QTest::newRow("boolean") << QByteArray(R"({"total_revenue":true})") << revenue << "---";
        QTest::newRow("object") << QByteArray(R"({"total_revenue":{"amount":5}})") << revenue << "---";
        QTest::newRow("list") << QByteArray(R"({"total_revenue":[5]})") << revenue << "---";
        // Number parsers commonly accept "inf" as a value, so a successful parse is not enough:
        // the result must also be finite to count as an amount.
        QTest::newRow("infinity text") << QByteArray(R"({"pending_payments":"inf"})") << pending << "---";
        QTest::newRow("amount past the money limit") << QByteArray(R"({"total_revenue":1e300})") << revenue << "---";
        QTest::newRow("negative text past the limit") << QByteArray(R"({"net_profit":"-₹1e19"})") << profit << "---";
        // The limit itself still counts: 1,000,000,000,000 rupees is kept, and one rupee more, in
        // the next row, is not known.
        QTest::newRow("largest amount stays") << QByteArray(R"({"total_revenue":1000000000000})") << revenue << "₹1,000,000,000,000.00";
        QTest::newRow("just past the largest amount") << QByteArray(R"({"total_revenue":1000000000001})") << revenue << "---";
        QTest::newRow("margin with percent") << QByteArray(R"({"profit_margin":"12.5%"})") << margin << "12.5";
        QTest::newRow("margin with spaced percent") << QByteArray(R"({"profit_margin":" 23.5 %"})") << margin << "23.5";
        QTest::newRow("negative margin") << QByteArray(R"({"profitMargin":"-4%"})") << margin << "-4";
        QTest::newRow("margin number") << QByteArray(R"({"profit_margin":41.2})") << margin << "41.2";
        // The percent sign is dropped for margins alone. On an amount it makes the text
        // unreadable, so "12%" must not turn into twelve rupees.
        QTest::newRow("percent only on margins") << QByteArray(R"({"total_revenue":"12%"})") << revenue << "---";
        QTest::newRow("count number truncated") << QByteArray(R"({"total_bookings":12.9})") << bookings << "12";
        // Truncation goes toward zero, so -3.7 gives -3; rounding down would give -4.
        QTest::newRow("negative count truncated toward zero") << QByteArray(R"({"total_bookings":-3.7})") << bookings << "-3";
        QTest::newRow("count with separator") << QByteArray(R"({"total_bookings":"1,204"})") << bookings << "1204";
        QTest::newRow("count decimal text") << QByteArray(R"({"total_bookings":"15.7"})") << bookings << "15";
        // Counts accept separators but no currency sign. What cannot be read as a count becomes 0,
        // because a count here has no state for not known as an amount has.
        QTest::newRow("count with rupee") << QByteArray(R"({"total_bookings":"₹5"})") << bookings << "0";
        QTest::newRow("count camel") << QByteArray(R"({"totalBookings":"88"})") << bookings << "88";
        // 9.9e30 is far beyond the 64-bit range, which ends near 9.2e18. Converting such a double
        // to an integer is undefined in C++, so the range has to be checked before the conversion.
        QTest::newRow("count beyond range") << QByteArray(R"({"total_bookings":9.9e30})") << bookings << "0";
        QTest::newRow("count null") << QByteArray(R"({"total_bookings":null})") << bookings << "0";
    }
    // Runs one row: the getter from the row is applied to the model, so a new headline field needs
    // a getter and a row but no change here.
    void headlineFigures()
    {
        QFETCH(QByteArray, json);
        QFETCH(Field, field);
        QFETCH(QString, expected);
        const auto model = AnalyticsDataModel::fromJson(object(json));
        QVERIFY(model);
        QCOMPARE(field(*model), expected);
    }

    // The tables follow their own rules for unreadable values: a month keeps its label with an
    // unknown amount, a count falls to 0, and a value that is not an object gives an empty table
    // while the model as a whole stays readable.
    void trendTables()
    {
        // The months are in calendar order, which differs from sorted order (Apr, Feb, Jan, Jun,
        // Mar, May), so the comparison also shows whether the order of the text was kept. No path
        // is passed because the figures are at the top level.
        const QByteArray json = R"({
            "revenue_trend": {"Jan": 1200, "Feb": "1500.5", "Mar": "n/a", "Apr": "1,250.50", "May": null, "Jun": "₹2,000"},
            "test_volume_data": {"CBC": 12.7, "LFT": "12.7", "KFT": "1,204", "TSH": true, "HbA1c": "9"},
            "daily_bookings_trend": [3, 4, 5]
        })";
        const auto model = AnalyticsDataModel::fromJsonText(json);
        QVERIFY(model);
        // A month whose revenue cannot be read is not known, never a month of 0.
        const AnalyticsDataModel::MoneyTable revenue{{"Jan", Money::ofRupees(1200)}, {"Feb", Money::ofRupees(1500.5)},
                                                     {"Mar", Money()}, {"Apr", Money::ofRupees(1250.5)}, {"May", Money()},
                                                     {"Jun", Money::ofRupees(2000)}};
        QCOMPARE(model->revenueTrend, revenue);
        // A fraction is cut when it comes as a number (12.7 gives 12) but makes a text unreadable
        // ("12.7" gives 0). The headline count is read more leniently, where "15.7" gives 15, so
        // the two readers are not interchangeable.
        const AnalyticsDataModel::CountTable volume{{"CBC", 12}, {"LFT", 0}, {"KFT", 1204}, {"TSH", 0}, {"HbA1c", 9}};
        QCOMPARE(model->testVolumeData, volume);
        QVERIFY(model->dailyBookingsTrend.isEmpty());

        // Repeats the wrong-kind check on the path that starts from a decoded object, with a text
        // and a number in place of the tables.
        const auto notObjects = AnalyticsDataModel::fromJson(object(R"({"revenue_trend":"Jan:5","test_volume_data":7})"));
        QVERIFY(notObjects);
        QVERIFY(notObjects->revenueTrend.isEmpty());
        QVERIFY(notObjects->testVolumeData.isEmpty());
    }

    // The key scan works on raw text and must find the object at the exact path. The text holds
    // two decoys: a quoted copy of the key inside the note, and an object of the same name one
    // level too deep, under "meta". Taking either would give x or z as the labels.
    void keyOrderSurvivesAwkwardText()
    {
        const QByteArray text = awkwardText;
        QCOMPARE(FieldRead::Figures::keyOrder(text, {"data", "revenue_trend"}),
                 QStringList({QStringLiteral("Wéek 2"), "Week 1", "a\"b"}));
        QCOMPARE(FieldRead::Figures::keyOrder(text, {"data", "missing"}), QStringList());
        // Text that breaks off after the first entry gives an empty list and not the partial list
        // holding "a", so a cut answer does not pass for a short table.
        QCOMPARE(FieldRead::Figures::keyOrder("{\"data\":{\"revenue_trend\":{\"a\":1,", {"data", "revenue_trend"}), QStringList());
        QCOMPARE(FieldRead::Figures::keyOrder("<html>", {"data"}), QStringList());
    }

    // Rows made of odd values must stay in the list, with each field falling back by itself. One
    // unreadable field does not remove its row or disturb its neighbours.
    void hostileRows()
    {
        const QByteArray json = R"({
            "tests": [
                {"rank": "3", "name": null, "price": "1,250.50", "bookings_count": "12.7", "revenue": "₹2,000"},
                {"rank": 3.9, "name": 42, "category": false, "bookings_count": "1,204", "revenue": "lots"}
            ],
            "doctors": [
                {"name": "Dr. Rao", "clinic": null, "bookings_count": null, "earned": "2,500", "paid": 1000, "due": "1,500"},
                {}
            ],
            "staff": [
                {"name": "Nisha", "email": null, "role": "ADMIN", "bookings_count": "181", "percentage": "12.5%"},
                {"percentage": "40%", "bookings_count": [1]}
            ],
            "stock": [
                {"name": "EDTA tube", "current_stock": "1,200", "is_low_stock": 1, "vendor": null},
                {"is_low_stock": "true", "vendor": 5, "unit": null},
                {"is_low_stock": true, "reorder_level": "x"}
            ]
        })";
        const auto model = AnalyticsDataModel::fromJson(object(json));
        QVERIFY(model);

        // Names, categories, clinics, roles and units not given are empty, not known ("Unnamed
        // Test", "General", "Unknown Doctor", "General Physician", "Independent Practice",
        // "Staff Member", "STAFF" and "Units" once stood in for them).
        const QList<AnalyticsTestItem> tests{{0, "", "", Money::ofRupees(1250.5), 0, Money::ofRupees(2000)},
                                             {3, "42", "false", Money(), 1204, Money()}};
        // Rank takes a number, cut from 3.9 to 3, but not the text "3", which gives 0. Numbers and
        // booleans in a name or category become their text, "42" and "false", while null becomes
        // empty. An amount that is missing or reads "lots" is not known, and the row count "12.7"
        // gives 0 as in the trend tables.
        QCOMPARE(model->tests, tests);
        const QList<AnalyticsDoctorItem> doctors{
            {"Dr. Rao", "", "", 0, Money::ofRupees(2500), Money::ofRupees(1000), Money::ofRupees(1500)},
            {"", "", "", 0, Money(), Money(), Money()}};
        // An empty object still makes a row. Its bookings are 0 but its amounts are not known, so
        // it does not claim that nothing was earned or is due.
        QCOMPARE(model->doctors, doctors);
        // Percentages are whole numbers here: "12.5%" loses its sign and its fraction and gives
        // 12. A list in place of the booking count gives 0.
        const QList<AnalyticsStaffItem> staff{{"Nisha", "", "ADMIN", 181, 12}, {"", "", "", 0, 40}};
        QCOMPARE(model->staff, staff);
        // Only a JSON true sets the low stock flag; the number 1 and the text "true" leave it off.
        // The vendor is optional, so null or absent differs from a given value, and the number 5
        // is kept as the text "5".
        const QList<AnalyticsStockItem> stock{{"EDTA tube", "", 1200, 0, "", std::nullopt, false},
                                              {"", "", 0, 0, "", QStringLiteral("5"), false},
                                              {"", "", 0, 0, "", std::nullopt, true}};
        QCOMPARE(model->stock, stock);
    }

    // A name, category, clinic, role or unit the server left out, sent null or sent as an
    // object reads "---" in the audit lists and on their cards (a count goes without a
    // unit), never a stand-in such as "Unknown Doctor" or "Units".
    void auditRowsShowWhatWasNotGiven_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("detailStart");
        // The kind travels as an int, which Qt Test can already store in a column, and the test
        // casts it back to the enum.
        const int tests = int(AnalyticsAuditModel::Kind::tests);
        const int doctors = int(AnalyticsAuditModel::Kind::doctors);
        const int staff = int(AnalyticsAuditModel::Kind::staff);
        const int stock = int(AnalyticsAuditModel::Kind::stock);
        QTest::newRow("test, absent") << QByteArray(R"({"tests":[{"rank":1}]})") << tests << QList<int>{1, 2}
                                      << QStringList{"---", "---"} << "--- \u2022";
        QTest::newRow("test, null") << QByteArray(R"({"tests":[{"name":null,"category":null}]})") << tests
                                    << QList<int>{1, 2} << QStringList{"---", "---"} << "--- \u2022";
        QTest::newRow("doctor, absent") << QByteArray(R"({"doctors":[{}]})") << doctors << QList<int>{0, 1, 2}
                                        << QStringList{"---", "---", "---"} << "--- \u2022 ---";
        // An object or a list in a text field counts as not given, whereas a number or boolean
        // would be shown as its text. The empty object for the clinic shows that this depends on
        // the kind of value and not on its content.
        QTest::newRow("doctor, another kind")
            << QByteArray(R"({"doctors":[{"name":{"x":1},"specialization":[1],"clinic":{}}]})") << doctors
            << QList<int>{0, 1, 2} << QStringList{"---", "---", "---"} << "--- \u2022 ---";
        QTest::newRow("staff, null") << QByteArray(R"({"staff":[{"name":null,"email":null,"role":null}]})") << staff
                                     << QList<int>{0, 1, 2} << QStringList{"---", "---", "---"} << "--- \u2022 ---";
        // The two stock figures are known while the unit is not, so the cells read "3" and "5"
        // with nothing after them. A "---" behind the number would make a known count look
        // doubtful.
        QTest::newRow("stock, no unit") << QByteArray(R"({"stock":[{"current_stock":3,"reorder_level":5,"unit":null}]})")
                                        << stock << QList<int>{0, 1, 3, 4} << QStringList{"---", "---", "3", "5"}
                                        << "--- \u2022 Vendor: ---";
        QTest::newRow("stock, a unit given") << QByteArray(R"({"stock":[{"name":"EDTA","current_stock":3,"unit":"tubes"}]})")
                                             << stock << QList<int>{0, 3} << QStringList{"EDTA", "3 tubes"}
                                             << "--- \u2022 Vendor: ---";
    }
    // Follows one row from JSON through the record into the audit model, so it checks the reading
    // and the display together. The columns and cells lists are matched by position and have to be
    // the same length in a data row.
    void auditRowsShowWhatWasNotGiven()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, kind);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, cells);
        QFETCH(QString, detailStart);
        const auto data = AnalyticsDataModel::fromJson(object(json));
        QVERIFY(data);
        AnalyticsAuditModel audit{AnalyticsAuditModel::Kind(kind)};
        // The model is handed a pointer to the record. The record is declared before the model, so
        // it is destroyed after it and the pointer stays valid while cells are read.
        audit.setData(&*data);
        QCOMPARE(audit.rowCount(), 1);
        for (qsizetype i = 0; i < columns.size(); ++i)
            QCOMPARE(audit.index(0, columns.at(i)).data().toString(), cells.at(i));
        // The card text is taken from the first column through its own role. Its beginning alone
        // is compared, so whatever follows the prefix can differ from row to row.
        const QString detail = audit.index(0, 0).data(AnalyticsAuditModel::CardDetail).toString();
        QVERIFY2(detail.startsWith(detailStart), qPrintable(detail));
    }

    void rowListsMustHoldObjects_data()
    {
        // One element that is not an object makes the whole answer unreadable, because dropping it
        // silently would show a shorter list as if it were complete. A field that is not a list at
        // all, such as an object or null, does not.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        QTest::newRow("number among tests") << QByteArray(R"({"tests":[{"name":"CBC"},5]})") << false;
        QTest::newRow("text among doctors") << QByteArray(R"({"doctors":["Dr. Rao"]})") << false;
        QTest::newRow("null among staff") << QByteArray(R"({"staff":[null]})") << false;
        QTest::newRow("list among stock") << QByteArray(R"({"stock":[{"name":"x"},[1]]})") << false;
        QTest::newRow("tests as an object") << QByteArray(R"({"tests":{"name":"CBC"}})") << true;
        QTest::newRow("stock null") << QByteArray(R"({"stock":null})") << true;
        QTest::newRow("empty lists") << QByteArray(R"({"tests":[],"doctors":[],"staff":[],"stock":[]})") << true;
    }
    // Both ways into the record, from a decoded object and from raw text, must give the same
    // verdict for the same JSON.
    void rowListsMustHoldObjects()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QCOMPARE(bool(AnalyticsDataModel::fromJson(object(json))), readable);
        QCOMPARE(bool(AnalyticsDataModel::fromJsonText(json)), readable);
    }

    // ---- the calls ----

    void analyticsQuery_data()
    {
        // The expected target is the path with its encoded query, compared as sent, so the order
        // of the parameters and their escaping matter as well as their values.
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("target");
        QTest::newRow("both") << "2024-01-01" << "2024-01-31"
                              << "/api/pathology/analytics?start_date=2024-01-01&end_date=2024-01-31";
        QTest::newRow("start only") << "2024-01-01" << "" << "/api/pathology/analytics?start_date=2024-01-01";
        // The null string stands here for a missing start, where the row before uses an empty text
        // for the end; either way the parameter is left out entirely and not sent blank.
        QTest::newRow("end only") << QString() << "2024-01-31" << "/api/pathology/analytics?end_date=2024-01-31";
        QTest::newRow("neither") << "" << "" << "/api/pathology/analytics";
        // The ampersand becomes %26 and the equals sign %3D, so the whole text stays one
        // start_date value and no pathology_id parameter arises from it.
        QTest::newRow("text cannot add parameters") << "2024-01-01&pathology_id=9" << "2024-01-31"
                                                    << "/api/pathology/analytics?start_date=2024-01-01%26pathology_id%3D9&end_date=2024-01-31";
    }
    void analyticsQuery()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QString, target);
        // An empty data object is enough of an answer, since missing figures are still readable.
        // The test then looks at the request alone and ignores the result.
        server().onJson("GET", "/api/pathology/analytics", 200, QJsonObject{{"success", true}, {"data", QJsonObject()}});
        waitForAnswer(ApiService::loadAnalytics(start, end));
        QCOMPARE(server().requests().size(), 1);
        QCOMPARE(server().requests().constFirst().method, QStringLiteral("GET"));
        QCOMPARE(server().requests().constFirst().target, target);
    }

    // Both calls are checked in one loop, so a header dropped from one of them is noticed. The
    // size check before the loop matters: with no recorded requests the loop would pass without
    // comparing anything.
    void callsSendTheStandardHeaders()
    {
        // The user's id (3) and the laboratory's id (12) differ on purpose: the header must carry
        // 12, and mixing them up would show.
        QVERIFY(lab->signIn(QStringLiteral("tok-9"), {{"id", 3}, {"name", "Asha"}, {"pathology_id", 12}}));
        server().onJson("GET", "/api/pathology/analytics", 200, QJsonObject{{"success", true}, {"data", QJsonObject()}});
        server().onJson("GET", "/api/pathology/dashboard", 200, QJsonObject{{"success", true}, {"data", QJsonObject()}});
        waitForAnswer(ApiService::loadAnalytics("2024-01-01", "2024-01-31"));
        waitForAnswer(ApiService::loadDashboardSummary("today"));
        QCOMPARE(server().requests().size(), 2);
        for (const RecordedRequest &request : server().requests()) {
            QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
            QCOMPARE(request.header("X-Pathology-ID"), QByteArray("12"));
            QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        }
    }

    void analyticsAnswers_data()
    {
        // A row gives the status, body and delay of the server's answer and the message the caller
        // must see. Failures of status name the HTTP code, while a late answer or a body that is
        // no JSON object is reported as a network error.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QString>("message");   // a text ending in ": " is a prefix
        const QByteArray html = "<html><body><h1>500 Internal Server Error</h1></body></html>";
        QTest::newRow("500 html page") << 500 << html << 0 << "Failed to load analytics: HTTP 500";
        // On an error status the body is not used, even when it is JSON with a message. A refusal
        // sent with status 200 is different and keeps its own message, as
        // loadAnalyticsNeedsReadableFigures checks.
        QTest::newRow("403 json not read") << 403 << QByteArray(R"({"message":"Forbidden"})") << 0
                                           << "Failed to load analytics: HTTP 403";
        // The body is a complete, valid answer, so the delay of 1500 ms is the one thing that can
        // make this row fail.
        QTest::newRow("time limit") << 200 << realisticAnswer << 1500 << "Network error: ";
        QTest::newRow("200 html") << 200 << html << 0 << "Network error: ";
        QTest::newRow("200 empty") << 200 << QByteArray() << 0 << "Network error: ";
        QTest::newRow("200 list") << 200 << QByteArray("[1,2]") << 0 << "Network error: ";
    }
    void analyticsAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QString, message);
        // The limit must be lowered before the call starts. At 200 ms it lies well below the 1500
        // ms delay, which keeps the test short and leaves a wide margin on slow machines.
        ApiLimits::defaultMs = 200;
        server().on("GET", "/api/pathology/analytics", FakeResponse::raw(status, body, "text/html", delayMs));

        QElapsedTimer elapsed;
        elapsed.start();
        const auto answer = waitForAnswer(ApiService::loadAnalytics("2024-01-01", "2024-01-31"));
        // The late row answers after 1500 ms, so finishing within 1400 ms shows that the call gave
        // up by its own limit and did not wait for the server.
        QVERIFY(elapsed.elapsed() < 1400);
        QVERIFY(!answer);
        // The end of a network error depends on the cause, so only the prefix is fixed. The size
        // check still demands that some explanation follows it.
        if (message.endsWith(": "))
            QVERIFY2(answer.error().startsWith(message) && answer.error().size() > message.size(), qPrintable(answer.error()));
        else
            QCOMPARE(answer.error(), message);
    }

    // Sends the full answer through the HTTP call and expects the same record as a direct reading
    // of the text. The trend labels must still be in calendar order, which fails if the call
    // decodes the body and passes on the object in place of the text.
    void analyticsBodyHandedOverUnchanged()
    {
        server().on("GET", "/api/pathology/analytics", FakeResponse::raw(200, realisticAnswer, "application/json"));
        const auto answer = waitForAnswer(ApiService::loadAnalytics("2024-01-01", "2024-03-31"));
        QVERIFY2(answer, qPrintable(answer.error()));
        // The answer does not name its dates; the figures carry the ones they were asked for.
        AnalyticsDataModel expected = realisticModel();
        expected.periodStart = "2024-01-01";
        expected.periodEnd = "2024-03-31";
        QCOMPARE(answer.value(), expected);
    }

    void loadAnalyticsNeedsReadableFigures_data()
    {
        // These rows have status 200 and a JSON object as body, so the verdict rests on the
        // content. Three outcomes are told apart: a refusal with its own message, a refusal
        // without one, and a success whose figures cannot be read.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        QTest::newRow("server refusal keeps its message")
            << QByteArray(R"({"success":false,"message":"No laboratory selected"})") << "No laboratory selected";
        QTest::newRow("refusal without message")
            << QByteArray(R"({"success":false})") << "Failed to load analytics.";
        // Success has to be the JSON boolean true. The text "true" is treated as a refusal even
        // though figures are present beside it.
        QTest::newRow("success text is not success")
            << QByteArray(R"({"success":"true","data":{"total_revenue":5}})") << "Failed to load analytics.";
        // A missing data key is an error, whereas an empty data object, as used in analyticsQuery,
        // is accepted as figures that are simply not given.
        QTest::newRow("no figures at all")
            << QByteArray(R"({"success":true})") << "Failed to load analytics: the server's answer could not be read.";
        QTest::newRow("figures not an object")
            << QByteArray(R"({"success":true,"data":[]})") << "Failed to load analytics: the server's answer could not be read.";
        // One bad row makes the whole load fail, as in rowListsMustHoldObjects; the valid revenue
        // of 5 is not shown without its list.
        QTest::newRow("a test row that is a number")
            << QByteArray(R"({"success":true,"data":{"total_revenue":5,"tests":[{"name":"CBC"},7]}})")
            << "Failed to load analytics: the server's answer could not be read.";
    }
    void loadAnalyticsNeedsReadableFigures()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        server().on("GET", "/api/pathology/analytics", FakeResponse::raw(200, body, "application/json"));
        const auto answer = waitForAnswer(ApiService::loadAnalytics("2024-01-01", "2024-01-31"));
        QVERIFY(!answer);
        QCOMPARE(answer.error(), message);
    }

    void dashboardPeriodQuery_data()
    {
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("query");
        QTest::newRow("today") << "today" << "period=today";
        QTest::newRow("month") << "month" << "period=month";
        QTest::newRow("all") << "all" << "period=all";
        // An empty period is sent as a blank parameter, unlike the empty dates of the analytics
        // call, which are left out.
        QTest::newRow("empty still sent") << "" << "period=";
        QTest::newRow("text cannot add parameters") << "month&pathology_id=9" << "period=month%26pathology_id%3D9";
        // In this query a blank is written as a plus sign and the slash as %2F.
        QTest::newRow("blanks and slashes") << "last week/2" << "period=last+week%2F2";
    }
    void dashboardPeriodQuery()
    {
        QFETCH(QString, period);
        QFETCH(QString, query);
        server().onJson("GET", "/api/pathology/dashboard", 200, QJsonObject{{"success", true}, {"data", QJsonObject()}});
        waitForAnswer(ApiService::loadDashboardSummary(period));
        QCOMPARE(server().requests().size(), 1);
        const RecordedRequest request = server().requests().constFirst();
        QCOMPARE(request.method, QStringLiteral("GET"));
        QCOMPARE(request.path, QStringLiteral("/api/pathology/dashboard"));
        QCOMPARE(request.query, query);
        // A single query item proves that the ampersand in the period text did not split it into a
        // second parameter.
        QCOMPARE(request.queryItems().queryItems().size(), 1);
    }

    void dashboardAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QJsonObject>("data");   // the figures read; empty: a failure is expected
        QTest::addColumn<QString>("message");    // a text ending in ": " is a prefix

        // The counts agree with each other: 31 completed and 13 pending make the 44 bookings. The
        // same object serves as the body and as the expected data of several rows.
        const QJsonObject figures{{"total_patients", 41}, {"tests_conducted", 66}, {"total_revenue", 18250.5},
                                  {"total_bookings", 44}, {"completed_bookings", 31}, {"pending_reports", 13},
                                  {"recent_bookings", QJsonArray{QJsonObject{{"id", 17}, {"booking_no", "BK-17"}}}}};
        const QByteArray wrapped = QJsonDocument(QJsonObject{{"success", true}, {"data", figures}}).toJson();
        const QByteArray plain = QJsonDocument(figures).toJson();
        // With a null data key the figures are taken from the body itself, so the expected object
        // is the whole body, including that key.
        QJsonObject nullData = figures;
        nullData.insert("data", QJsonValue::Null);
        const QByteArray html = "<!DOCTYPE html><html><body>Server Error</body></html>";

        QTest::newRow("wrapped figures") << 200 << wrapped << 0 << figures << "";
        // A body without a data key and without a success flag is read as the figures themselves,
        // so absence of the flag is not a refusal.
        QTest::newRow("plain figures") << 200 << plain << 0 << figures << "";
        QTest::newRow("null data keeps whole body") << 200 << QJsonDocument(nullData).toJson() << 0 << nullData << "";
        // A count of 0 that the server did send is a real figure and must succeed. The expected
        // object is not empty, which is what steers the test into its success branch.
        QTest::newRow("zeros from the server are figures") << 200 << QByteArray(R"({"data":{"total_bookings":0}})") << 0
                                                           << QJsonObject{{"total_bookings", 0}} << "";
        QTest::newRow("500 html") << 500 << html << 0 << QJsonObject() << "Failed to load dashboard: HTTP 500";
        QTest::newRow("401 json") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << 0 << QJsonObject()
                                  << "Failed to load dashboard: HTTP 401";
        QTest::newRow("time limit") << 200 << wrapped << 1500 << QJsonObject() << "Network error: ";
        QTest::newRow("200 html") << 200 << html << 0 << QJsonObject() << "Network error: ";
        QTest::newRow("200 list") << 200 << QByteArray("[]") << 0 << QJsonObject() << "Network error: ";
        QTest::newRow("server says it failed") << 200 << QByteArray(R"({"success":false,"message":"Laboratory suspended"})") << 0
                                               << QJsonObject() << "Laboratory suspended";
        // The refusal is decided before data is looked at: a null data key would otherwise send
        // this body down the path that reads the whole body as figures.
        QTest::newRow("server failed without message") << 200 << QByteArray(R"({"success":false,"data":null})") << 0
                                                       << QJsonObject() << "Failed to load dashboard.";
        QTest::newRow("data not an object") << 200 << QByteArray(R"({"success":true,"data":[1,2]})") << 0 << QJsonObject()
                                            << "Failed to load dashboard: the server's answer could not be read.";
    }
    // Covers success and failure in one test; an empty data column means that a failure is
    // expected, so a success row must list at least one field.
    void dashboardAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QJsonObject, data);
        QFETCH(QString, message);
        ApiLimits::defaultMs = 200;
        // The body is labelled text/html even for the rows that must succeed, so the outcome may
        // not depend on the content type the server declares.
        server().on("GET", "/api/pathology/dashboard", FakeResponse::raw(status, body, "text/html", delayMs));

        QElapsedTimer elapsed;
        elapsed.start();
        const auto answer = waitForAnswer(ApiService::loadDashboardSummary("month"));
        QVERIFY(elapsed.elapsed() < 1400);
        if (!data.isEmpty()) {
            QVERIFY2(answer, qPrintable(answer.error()));
            // Compares one figure with the raw JSON value. The next comparison uses fromJson on
            // both sides and would not notice a misreading that is the same in both.
            QCOMPARE(answer.value().totalBookings, data.value("total_bookings").toInteger());
            QCOMPARE(answer.value(), DashboardSummaryModel::fromJson(data, Clock::instance().now()));
            return;
        }
        // A failure carries no figures that could be shown as a day of zeros.
        QVERIFY(!answer);
        if (message.endsWith(": "))
            QVERIFY2(answer.error().startsWith(message) && answer.error().size() > message.size(),
                     qPrintable(answer.error()));
        else
            QCOMPARE(answer.error(), message);
    }

    // ---- the sample laboratory ----

    void sampleLabAnswersReadableFigures()
    {
        // The sample laboratory is given the fake server, and it stays in scope to the end of the
        // test because requests are made right down to the last line.
        SampleLab::Options options;
        options.fixturesDir = QStringLiteral(QUILLON_FIXTURES_DIR);
        SampleLab sample(server(), options);

        // Read once, so the dates asked for and the labels expected below start from the same day.
        const QDate today = QDate::currentDate();
        // Both ends of the range count: 29 days back plus today makes 30 days, which is the number
        // of trend entries expected below.
        const auto month = waitForAnswer(ApiService::loadAnalytics(today.addDays(-29).toString(Qt::ISODate),
                                                                    today.toString(Qt::ISODate)));
        QVERIFY2(month, qPrintable(month.error()));
        const AnalyticsDataModel &m = month.value();
        QVERIFY(m.totalBookings > 0);
        QVERIFY(m.avgBookingValue.isPositive());
        QCOMPARE(m.revenueTrend.size(), 30);
        // A short range has one entry per day. Labels are compared in the C locale, so the month
        // names do not change with the language of the machine.
        QCOMPARE(m.revenueTrend.constFirst().first, QLocale::c().toString(today.addDays(-29), "dd MMM"));
        QCOMPARE(m.revenueTrend.constLast().first, QLocale::c().toString(today, "dd MMM"));
        // The sum starts from a known zero. A default Money is not known, which is a different
        // thing from no money, so it would be the wrong start for a total.
        Money trendSum = Money::ofPaise(0);
        for (const auto &entry : m.revenueTrend)
            trendSum += entry.second;
        // Daily amounts are rounded to whole paise, so their sum may differ slightly from the
        // total; up to 5 paise is accepted. The booking counts below are whole numbers and must
        // match exactly.
        QVERIFY(std::llabs((trendSum - m.totalRevenue).paise()) <= 5);
        qint64 bookingSum = 0;
        for (const auto &entry : m.dailyBookingsTrend)
            bookingSum += entry.second;
        QCOMPARE(bookingSum, m.totalBookings);
        QVERIFY(!m.tests.isEmpty() && !m.doctors.isEmpty() && !m.staff.isEmpty());
        QVERIFY(std::any_of(m.stock.cbegin(), m.stock.cend(), [](const AnalyticsStockItem &s) { return s.isLowStock; }));
        // Received and pending money together make up the revenue, within the same 5 paise. The
        // realistic answer keeps this too: 171,352.97 + 12,897.53 = 184,250.50.
        QVERIFY(std::llabs((m.totalIncome + m.pendingPayments - m.totalRevenue).paise()) <= 5);
        QVERIFY(m.netProfit.below(m.totalIncome) && m.profitMargin > 0 && m.profitMargin < 100);

        // A range of six months is labelled by month and year where the 30 days were labelled by
        // day, and the first entry must be the month in which the range starts.
        const auto year = waitForAnswer(ApiService::loadAnalytics(today.addMonths(-6).toString(Qt::ISODate),
                                                                   today.toString(Qt::ISODate)));
        QVERIFY(year);
        QCOMPARE(year.value().revenueTrend.constFirst().first, QLocale::c().toString(today.addMonths(-6), "MMM yyyy"));
        QCOMPARE(year.value().dailyBookingsTrend.constFirst().first, QStringLiteral("Mon"));

        // The periods are asked for from narrow to wide, and each must have at least as many
        // bookings as the one before, since today lies within the month and the month within the
        // whole.
        qint64 previous = 0;
        for (const QString period : {"today", "month", "all"}) {
            const auto summary = waitForAnswer(ApiService::loadDashboardSummary(period));
            QVERIFY2(summary, qPrintable(period));
            const DashboardSummaryModel &figures = summary.value();
            const qint64 bookings = figures.totalBookings;
            QVERIFY(bookings >= previous && bookings > 0);
            QCOMPARE(figures.completedBookings + figures.pendingReports, bookings);
            previous = bookings;
            // The recent bookings are optional, and a missing list is treated as empty. Only the
            // widest period has to contain some.
            const QList<RecentBookingModel> recent = figures.recentBookings.value_or(QList<RecentBookingModel>());
            QVERIFY(period != "all" || !recent.isEmpty());
            // Every booking's time was read as a time ("... ago" or its date), not kept as text.
            for (const RecentBookingModel &booking : recent)
                QVERIFY2(booking.timeText.endsWith(" ago") || QDate::fromString(booking.timeText, "d/M/yyyy").isValid(),
                         qPrintable(booking.timeText));
        }
        // A period the sample laboratory does not know must come back as a failure and not as a
        // dashboard of zeros.
        QVERIFY(!waitForAnswer(ApiService::loadDashboardSummary("decade")));
    }
    // ---- how the page writes figures ----

    void numberForms_data()
    {
        // The form picks the writer under test: full money text, the short label above a chart
        // bar, or a profit margin. The rupee and minus signs are given as escapes, so that the
        // minus sign U+2212 cannot be mistaken for a hyphen.
        QTest::addColumn<QString>("form");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // The page's amounts are written as every page writes money.
        QTest::newRow("grouped whole") << "money" << 1234567.0 << "\u20B91,234,567.00";
        QTest::newRow("a million") << "money" << 1000000.0 << "\u20B91,000,000.00";
        QTest::newRow("grouped fraction") << "money" << 1234.5 << "\u20B91,234.50";
        QTest::newRow("small") << "money" << 999.0 << "\u20B9999.00";
        QTest::newRow("zero") << "money" << 0.0 << "\u20B90.00";
        QTest::newRow("half") << "money" << 0.5 << "\u20B90.50";
        QTest::newRow("negative") << "money" << -9876543.21 << "\u2212\u20B99,876,543.21";
        QTest::newRow("negative loss") << "money" << -1500.0 << "\u2212\u20B91,500.00";
        // Short labels divide by the unit and keep at most one decimal: 120,000 / 100,000 = 1.2,
        // written as 1.2L.
        QTest::newRow("bar lakh") << "bar" << 120000.0 << "\u20B91.2L";
        QTest::newRow("bar thousands whole") << "bar" << 45000.0 << "\u20B945K";
        // From ten thousand up the decimal is dropped: 12,345 is 12.345 thousand and reads 12K.
        // Below that one decimal stays, so 9,050 reads 9.1K in the next row.
        QTest::newRow("bar thousands rounded") << "bar" << 12345.0 << "\u20B912K";
        QTest::newRow("bar under ten thousand") << "bar" << 9050.0 << "\u20B99.1K";
        // 9.96 thousand rounds to 10.0 at one decimal and must then read 10K, not 10.0K. The form
        // is therefore settled by the rounded value and not by the amount before rounding.
        QTest::newRow("bar rounds up to ten") << "bar" << 9960.0 << "\u20B910K";
        QTest::newRow("bar one lakh") << "bar" << 100000.0 << "\u20B91L";
        QTest::newRow("bar crore") << "bar" << 25000000.0 << "\u20B92.5Cr";
        QTest::newRow("bar under a thousand") << "bar" << 640.0 << "\u20B9640";
        // Halves go up: 640.5 gives 641, where rounding halves to the even number would give 640.
        QTest::newRow("bar half a rupee up") << "bar" << 640.5 << "\u20B9641";
        // A month that earned nothing shows a single dash, while a month whose revenue is not
        // known, built from NaN in the next row, shows three.
        QTest::newRow("bar nothing earned") << "bar" << 0.0 << "-";
        QTest::newRow("bar not known") << "bar" << qQNaN() << "---";
        QTest::newRow("margin whole") << "margin" << 12.0 << "12.0";
        QTest::newRow("margin half") << "margin" << 12.5 << "12.5";
        // A margin has at least one decimal, so 12 reads 12.0, but further decimals are kept and
        // not rounded away.
        QTest::newRow("margin not rounded") << "margin" << 33.333 << "33.333";
        QTest::newRow("margin loss") << "margin" << -4.0 << "-4.0";
    }
    void numberForms()
    {
        QFETCH(QString, form);
        QFETCH(double, value);
        QFETCH(QString, text);
        // The money rows include losses, so they are built with the signed constructor; the bar
        // rows hold no negative amounts and use the plain one.
        if (form == "money")
            QCOMPARE(Money::ofSignedRupees(value).text(), text);
        else if (form == "bar")
            QCOMPARE(AnalyticsRules::barLabel(Money::ofRupees(value)), text);
        else
            QCOMPARE(AnalyticsRules::marginText(value), text);
    }

    void auditRules()
    {
        using AnalyticsRules::Demand;
        // Checks both sides of the boundaries: 10 is high, 9 down to 3 is moderate, and 2 or less,
        // including a negative count, is low.
        QCOMPARE(AnalyticsRules::demand(10), Demand::high);
        QCOMPARE(AnalyticsRules::demand(9), Demand::moderate);
        QCOMPARE(AnalyticsRules::demand(3), Demand::moderate);
        QCOMPARE(AnalyticsRules::demand(2), Demand::low);
        QCOMPARE(AnalyticsRules::demand(-1), Demand::low);

        AnalyticsTestItem unranked;
        // A rank of 0 is what reading leaves when none was given. The position in the list then
        // stands in, counted from one, so index 2 shows 3. A given rank such as 7 is kept wherever
        // its row stands.
        unranked.rank = 0;
        QCOMPARE(AnalyticsRules::shownRank(unranked, 2), 3);
        AnalyticsTestItem ranked;
        ranked.rank = 7;
        QCOMPARE(AnalyticsRules::shownRank(ranked, 0), 7);

        AnalyticsStockItem stock;
        // Stock that has just reached the reorder level already counts as low: 5 against 5 is low,
        // 6 against 5 is not.
        stock.currentStock = 5;
        stock.reorderLevel = 5;
        QVERIFY(AnalyticsRules::isLowStock(stock));
        stock.currentStock = 6;
        QVERIFY(!AnalyticsRules::isLowStock(stock));
        // The server's flag is enough by itself: stock of 6 over a level of 5 counts as low once
        // the flag is set.
        stock.isLowStock = true;
        QVERIFY(AnalyticsRules::isLowStock(stock));

        QCOMPARE(AnalyticsRules::roleText("lab_admin"), "LAB ADMIN");
    }

    // Figures that stay after a failed load are named by their own period, and a failed
    // refresh of the same period is not called another period's.
    void staleMark_data()
    {
        // The asked period is the one whose load failed, and the shown period is the one the
        // figures on screen belong to. Whether the two texts are equal selects the wording,
        // "refreshed" or "loaded".
        QTest::addColumn<QString>("asked");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("text");
        QTest::newRow("another period")
            << "2025-03-01 to 2025-03-10" << "2025-03-10 to 2025-03-10" << "Failed to load analytics: HTTP 500"
            << "The figures for 2025-03-01 to 2025-03-10 could not be loaded: Failed to load analytics: HTTP 500. "
               "The figures shown are for 2025-03-10 to 2025-03-10.";
        QTest::newRow("same period refreshed")
            << "2025-03-01 to 2025-03-10" << "2025-03-01 to 2025-03-10" << "No access"
            << "The figures for 2025-03-01 to 2025-03-10 could not be refreshed: No access. "
               "The figures shown are from the last good load of this period.";
        // The error already ends in a full stop, and the finished sentence must not end in two.
        QTest::newRow("message with its own full stop")
            << "2025-01-01 to 2025-01-02" << "2025-03-10 to 2025-03-10" << "Failed to load analytics data."
            << "The figures for 2025-01-01 to 2025-01-02 could not be loaded: Failed to load analytics data. "
               "The figures shown are for 2025-03-10 to 2025-03-10.";
        // Without an error text the colon goes as well, so the sentence does not end in an empty
        // explanation.
        QTest::newRow("no message") << "2025-01-01 to 2025-01-02" << "2025-03-10 to 2025-03-10" << ""
                                    << "The figures for 2025-01-01 to 2025-01-02 could not be loaded. "
                                       "The figures shown are for 2025-03-10 to 2025-03-10.";
    }
    void staleMark()
    {
        QFETCH(QString, asked);
        QFETCH(QString, shown);
        QFETCH(QString, error);
        QFETCH(QString, text);
        QCOMPARE(AnalyticsRules::staleText(asked, shown, error), text);
    }

    void chartGeometry()
    {
        // A month without revenue, even when the highest value is 0 too, keeps a stub of 6 so the
        // bar remains visible, and the division by zero must not reach the result. The full height
        // is 120, so half of the highest value gives 60.
        QCOMPARE(AnalyticsRules::revenueBarHeight(0, 0), 6.0);
        QCOMPARE(AnalyticsRules::revenueBarHeight(50000, 100000), 60.0);
        QCOMPARE(AnalyticsRules::revenueBarHeight(100000, 100000), 120.0);
        // A negative value is held at the same minimum height, because a bar cannot be drawn with
        // a negative one.
        QCOMPARE(AnalyticsRules::revenueBarHeight(-10, 100), 6.0);
        // The minimum for these bars is 4.8 on a full height of 80, or 6 percent. The fuzzy
        // comparison is there because 4.8 has no exact form as a double.
        QVERIFY(qFuzzyCompare(AnalyticsRules::velocityBarHeight(0, 10), 4.8));
        QCOMPARE(AnalyticsRules::velocityBarHeight(5, 10), 40.0);
        QCOMPARE(AnalyticsRules::velocityBarHeight(10, 10), 80.0);
        // The limits are exclusive: a width of exactly 900 still gets 3 columns and exactly 600
        // gets 2, so both sides of each limit are checked.
        QCOMPARE(AnalyticsRules::cardColumns(901), 6);
        QCOMPARE(AnalyticsRules::cardColumns(900), 3);
        QCOMPARE(AnalyticsRules::cardColumns(601), 3);
        QCOMPARE(AnalyticsRules::cardColumns(600), 2);
        QCOMPARE(AnalyticsRules::share(1, 3), 1.0 / 3);
        // A share of an empty whole is 0 and not a division by zero, which would give infinity or
        // NaN for the page to draw.
        QCOMPARE(AnalyticsRules::share(1, 0), 0.0);
    }
};

// Starts a core application without a display, whose event loop the awaited calls need. The moc
// file has to be included below because the Q_OBJECT class is defined in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestAnalytics)
#include "tst_analytics.moc"
