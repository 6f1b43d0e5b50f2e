/*
 * Checks how a lab test is read from server JSON, which reference range it gives for a patient,
 * and which category, tint and icon its name leads to. Most checks are tables: a slot ending in
 * `_data` fills the rows, and QTest then runs the slot of the same name once for each row. The two
 * range tables share one body, which parses the row's JSON and asks the model for a range. Other
 * slots compare whole objects: a typical server answer, a very long list read by two different
 * readers, an age rule written out and read back, and the built-in tests.
 */
#include "config/AppTheme.h"
#include "models/AgeWiseRangeModel.h"
#include "models/ListTextRead.h"
#include "models/TestModel.h"
#include "services/ApiService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that doesn't parse gives an empty object and no error, so a slip in a literal shows up
// later as missing fields rather than as a parse failure here.
QJsonObject object(const char *json) { return QJsonDocument::fromJson(json).object(); }

// Only a JSON string counts as given, so null becomes nullopt. A blank string stays present, which
// is how the row with the gender "  " reaches the resolver as text and not as a missing value.
std::optional<QString> optText(const QJsonValue &v)
{
    return v.isString() ? std::optional<QString>(v.toString()) : std::nullopt;
}
} // namespace

// QTest finds the slots through the meta-object and runs the private ones in the order they are
// declared. `rangeOfTheRow` stands outside the slots section, so it runs only when a slot calls it
// with a current data row.
class TestTestModel : public QObject {
    Q_OBJECT

    // The range a row's test (`test`, its JSON) resolves for the row's gender and age (none
    // where the row gives none) against the row's `expected`.
    static void rangeOfTheRow()
    {
        // QFETCH looks a column up by the variable's name and type, so both range tables have to
        // declare the same four columns with these exact types.
        QFETCH(QByteArray, test);
        QFETCH(QJsonValue, gender);
        QFETCH(QJsonValue, age);
        QFETCH(QString, expected);
        const auto model = TestModel::fromJson(QJsonDocument::fromJson(test).object());
        // A failed QVERIFY returns from this function at once, so the model is dereferenced below
        // only when the JSON was readable.
        QVERIFY(model);
        // An age of 0 is a given age: QJsonValue(0) is a number and becomes 0 years, while a null
        // value becomes nullopt. Testing the value for zero instead of its kind would turn
        // newborns into patients of unknown age.
        const std::optional<qint64> years = age.isDouble() ? std::optional<qint64>(age.toInteger()) : std::nullopt;
        QCOMPARE(model->resolveNormalRange(optText(gender), years), expected);
    }

private Q_SLOTS:
    // Reference range for a patient.
    void resolveNormalRange_data()
    {
        QTest::addColumn<QByteArray>("test");      // server object of the test
        QTest::addColumn<QJsonValue>("gender");    // string, or null for none
        QTest::addColumn<QJsonValue>("age");       // whole years, or null for none
        QTest::addColumn<QString>("expected");

        // Both ends of a band belong to it, so 30 takes "A" and 31 falls through to the test's own
        // `normal_range`.
        const QByteArray adultChild = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Both","age_from":0,"from_unit":"Year","age_to":30,"to_unit":"Year","normal_range":"A"}]})";
        QTest::newRow("upper bound is inclusive (30 y)") << adultChild << QJsonValue() << QJsonValue(30) << "A";
        QTest::newRow("just above the upper bound") << adultChild << QJsonValue() << QJsonValue(31) << "plain";

        const QByteArray lower = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Both","age_from":5,"from_unit":"Year","age_to":10,"to_unit":"Year","normal_range":"5-10"}]})";
        QTest::newRow("lower bound is inclusive") << lower << QJsonValue() << QJsonValue(5) << "5-10";
        QTest::newRow("below the lower bound") << lower << QJsonValue() << QJsonValue(4) << "plain";

        const QByteArray months = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Both","age_from":1,"from_unit":"Month","age_to":12,"to_unit":"Month","normal_range":"infant"}]})";
        // Ages arrive in whole years but bands may be in other units. With the factors in
        // `convertToDays_data`, 12 months are 365.25 days, the same as 1 year, so the patient sits
        // exactly on the inclusive upper end. An age of 0 years is 0 days and stays below the
        // 30.4375 days of 1 month.
        QTest::newRow("12 months reach 1 year exactly") << months << QJsonValue() << QJsonValue(1) << "infant";
        QTest::newRow("0 years is below 1 month") << months << QJsonValue() << QJsonValue(0) << "plain";

        const QByteArray days = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Both","age_from":0,"from_unit":"Day","age_to":28,"to_unit":" days ","normal_range":"neonate"},
            {"gender":"Both","age_from":0,"from_unit":" MONTHS","age_to":400,"to_unit":"Days","normal_range":"under 400 d"}]})";
        // Age 0 lies in both bands, and the first one listed gives the answer.
        QTest::newRow("day units, newborn") << days << QJsonValue() << QJsonValue(0) << "neonate";
        // One year is 365.25 days, past 28 days and within 400. Were " days " not trimmed, it
        // would count as an unknown unit and so as years; the first band would then reach 28 years
        // and wrongly give "neonate".
        QTest::newRow("units trimmed and lower-cased") << days << QJsonValue() << QJsonValue(1) << "under 400 d";

        // Rules without units are read as years, hence the "y" in the text. These bands stop at
        // 40, so an older patient would get the plain range, and the expected text names it as
        // "Otherwise".
        const QByteArray noAge = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Both","age_from":0,"age_to":18,"normal_range":"child"},
            {"gender":"Both","age_from":18,"age_to":40,"normal_range":"adult"}]})";
        // No age is never taken for one: the bands it could be in are named.
        QTest::newRow("no age: every band it could be in") << noAge << QJsonValue("Male") << QJsonValue()
                                                          << "depends on age (not given): Both 0–18 y: child; Both 18–40 y: adult; "
                                                             "Otherwise: plain";

        const QByteArray sexed = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Male","age_from":0,"age_to":100,"normal_range":"13-17"},
            {"gender":"Both","age_from":0,"age_to":100,"normal_range":"12-16"}]})";
        // A rule for the other gender is skipped and the search goes on down the list, so a woman
        // of 30 passes the Male rule and takes the Both rule after it.
        QTest::newRow("female skips a Male rule for a later Both") << sexed << QJsonValue("Female") << QJsonValue(30) << "12-16";
        QTest::newRow("gender F is female too") << sexed << QJsonValue("F") << QJsonValue(30) << "12-16";
        QTest::newRow("gender compared without case") << sexed << QJsonValue("MALE") << QJsonValue(30) << "13-17";
        // A gender that is neither male nor female is handled like a missing one, except that the
        // text quotes it as it was given. Read as male the patient gets 13-17, read as female
        // 12-16, so both are named.
        QTest::newRow("another gender: the ranges of either")
            << sexed << QJsonValue("other") << QJsonValue(30)
            << "depends on gender (given as “other”): Male 0–100 y: 13-17; Both 0–100 y: 12-16";
        QTest::newRow("no gender: the ranges of either") << sexed << QJsonValue() << QJsonValue(30)
                                                         << "depends on gender (not given): Male 0–100 y: 13-17; Both 0–100 y: 12-16";

        const QByteArray oddSpelling = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"m","age_from":0,"age_to":100,"normal_range":"odd"}]})";
        // The short spelling works for the patient but not for the rule: a patient given as "m" is
        // male in the Female-only row below, while a rule spelt "m" excludes nobody, not even a
        // woman.
        QTest::newRow("a rule spelt m conflicts with nobody") << oddSpelling << QJsonValue("Female") << QJsonValue(30) << "odd";

        const QByteArray femaleOnly = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Female","age_from":0,"age_to":100,"normal_range":"F range"}]})";
        QTest::newRow("male patient skips a Female rule") << femaleOnly << QJsonValue("m") << QJsonValue(30) << "plain";

        const QByteArray both = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Both","age_from":0,"age_to":100,"normal_range":"first"},
            {"gender":"Both","age_from":20,"age_to":40,"normal_range":"narrower"}]})";
        // At 30 both bands fit and the order of the list decides. Sorting the rules by width or by
        // starting age would change which range a patient gets.
        QTest::newRow("earlier rule wins, never the narrower") << both << QJsonValue("Male") << QJsonValue(30) << "first";

        const QByteArray emptyFirst = R"({"normal_range":"plain","age_wise_ranges":[
            {"gender":"Both","age_from":0,"age_to":100,"normal_range":""},
            {"gender":"Both","age_from":0,"age_to":100,"normal_range":"second"}]})";
        // A fitting rule with no text doesn't end the search. It hands over to the next fitting
        // rule, here "second", before the plain range is considered.
        QTest::newRow("matching rule with empty range is passed over") << emptyFirst << QJsonValue() << QJsonValue(30) << "second";

        const QByteArray noneFits = R"({"age_wise_ranges":[
            {"gender":"Both","age_from":60,"age_to":100,"normal_range":"elderly"}]})";
        // With no fitting rule and no `normal_range` key the answer is an empty string, not an
        // error.
        QTest::newRow("no rule fits and no plain range") << noneFits << QJsonValue() << QJsonValue(30) << "";

        // Covers the defaults of a sparse rule: a missing gender fits everybody, "90" as text is
        // read as a number, missing units mean years, and a missing `age_to` means 100, itself
        // inclusive.
        const QByteArray unitless = R"({"normal_range":"plain","age_wise_ranges":[{"age_from":"90","normal_range":"old"}]})";
        QTest::newRow("rule without units or age_to: 90 to 100 years") << unitless << QJsonValue() << QJsonValue(100) << "old";
        QTest::newRow("past the default 100 years") << unitless << QJsonValue() << QJsonValue(101) << "plain";

        QTest::newRow("no rules: the plain range") << QByteArray(R"({"normal_range":"70 - 110"})") << QJsonValue("Male")
                                                   << QJsonValue(40) << "70 - 110";
    }
    // QTest pairs this slot with its rows by name alone, so renaming it means renaming
    // `resolveNormalRange_data` as well.
    void resolveNormalRange() { rangeOfTheRow(); }

    // A range is chosen only by the age and gender that were given. When what is missing
    // leaves more than one range possible, each is named by its band and none is taken for
    // the patient's; when every patient that could be meant comes to one range, it is the
    // range.
    void rangeChosenOnlyByWhatWasGiven_data()
    {
        // The column names and types repeat those of the first range table because `rangeOfTheRow`
        // fetches them for both.
        QTest::addColumn<QByteArray>("test");
        QTest::addColumn<QJsonValue>("gender");    // string, or null for none
        QTest::addColumn<QJsonValue>("age");       // whole years, or null for none
        QTest::addColumn<QString>("expected");

        // Children of either gender, then women in two bands and men in one; the child band
        // and the adult bands share the age of 12, which the child band, listed first, takes.
        const QByteArray hb = R"({"normal_range":"12 - 17","age_wise_ranges":[
            {"gender":"Both","age_from":0,"age_to":12,"unit":"Year","normal_range":"11.0 - 13.5"},
            {"gender":"Female","age_from":12,"age_to":60,"unit":"Year","normal_range":"12.0 - 15.5"},
            {"gender":"Female","age_from":60,"age_to":100,"unit":"Year","normal_range":"11.5 - 15.0"},
            {"gender":"Male","age_from":12,"age_to":100,"unit":"Year","normal_range":"13.0 - 17.0"}]})";
        QTest::newRow("woman of 30") << hb << QJsonValue("Female") << QJsonValue(30) << "12.0 - 15.5";
        QTest::newRow("man of 30") << hb << QJsonValue("male") << QJsonValue(30) << "13.0 - 17.0";
        QTest::newRow("F of 70") << hb << QJsonValue("F") << QJsonValue(70) << "11.5 - 15.0";
        // An age of 110 is beyond the last band, which ends at 100, so the plain range applies.
        QTest::newRow("past every band: the plain range") << hb << QJsonValue("Female") << QJsonValue(110) << "12 - 17";
        QTest::newRow("child of 5, no gender: one band for both") << hb << QJsonValue() << QJsonValue(5) << "11.0 - 13.5";
        // Age 12 also lies in the Female 12–60 and Male 12–100 bands, but a man and a woman both
        // meet the Both 0–12 band first. Each of them comes to 11.0 - 13.5, so the missing gender
        // doesn't matter.
        QTest::newRow("12, no gender: the earlier band for both") << hb << QJsonValue() << QJsonValue(12) << "11.0 - 13.5";
        // Bands for the other gender are left out, and the rest keep the order of the list. No
        // "Otherwise" is expected here, since together the bands run from 0 to 100, even though an
        // age of 110 would get the plain range.
        QTest::newRow("woman, no age")
            << hb << QJsonValue("Female") << QJsonValue()
            << "depends on age (not given): Both 0–12 y: 11.0 - 13.5; Female 12–60 y: 12.0 - 15.5; Female 60–100 y: 11.5 - 15.0";
        QTest::newRow("man, no age") << hb << QJsonValue("Male") << QJsonValue()
                                     << "depends on age (not given): Both 0–12 y: 11.0 - 13.5; Male 12–100 y: 13.0 - 17.0";
        // At 40 a woman gets 12.0 - 15.5 and a man 13.0 - 17.0. The child band can't apply at that
        // age, so it isn't named.
        QTest::newRow("40, no gender") << hb << QJsonValue() << QJsonValue(40)
                                       << "depends on gender (not given): Female 12–60 y: 12.0 - 15.5; Male 12–100 y: 13.0 - 17.0";
        // A gender of spaces alone counts as not given, so the text says so and doesn't quote the
        // blanks.
        QTest::newRow("40, a blank gender") << hb << QJsonValue("  ") << QJsonValue(40)
                                            << "depends on gender (not given): Female 12–60 y: 12.0 - 15.5; Male 12–100 y: 13.0 - 17.0";
        QTest::newRow("40, a gender neither male nor female")
            << hb << QJsonValue("Unknown") << QJsonValue(40)
            << "depends on gender (given as “Unknown”): Female 12–60 y: 12.0 - 15.5; Male 12–100 y: 13.0 - 17.0";
        // The gender matters only when it changes the answer: at 5 the Both band covers every
        // reading of "Unknown", so a single range comes back and no explanation.
        QTest::newRow("a gender of another word for a child: one band for both")
            << hb << QJsonValue("Unknown") << QJsonValue(5) << "11.0 - 13.5";
        // When both are missing they share one "(not given)". In the next row they are missing for
        // different reasons, so age and gender each carry their own bracket.
        QTest::newRow("neither given")
            << hb << QJsonValue() << QJsonValue()
            << "depends on age and gender (not given): Both 0–12 y: 11.0 - 13.5; Female 12–60 y: 12.0 - 15.5; "
               "Female 60–100 y: 11.5 - 15.0; Male 12–100 y: 13.0 - 17.0";
        QTest::newRow("no age and another gender")
            << hb << QJsonValue("Other") << QJsonValue()
            << "depends on age (not given) and gender (given as “Other”): Both 0–12 y: 11.0 - 13.5; Female 12–60 y: 12.0 - 15.5; "
               "Female 60–100 y: 11.5 - 15.0; Male 12–100 y: 13.0 - 17.0";

        // A band for women laid over one for everybody: it is the women's only where it fits.
        const QByteArray laid = R"({"age_wise_ranges":[
            {"gender":"Female","age_from":18,"age_to":60,"normal_range":"A"},
            {"gender":"Both","age_from":0,"age_to":100,"normal_range":"B"}]})";
        // At 30 a woman takes A, while a man skips that rule and takes B, so both are named. The
        // wider band is shown with its full 0–100 and isn't cut down to the part left over. At 70
        // the women's band no longer fits, and both genders come to B.
        QTest::newRow("laid over: 30, no gender") << laid << QJsonValue() << QJsonValue(30)
                                                  << "depends on gender (not given): Female 18–60 y: A; Both 0–100 y: B";
        QTest::newRow("laid over: man of 30") << laid << QJsonValue("Male") << QJsonValue(30) << "B";
        QTest::newRow("laid over: 70, no gender") << laid << QJsonValue() << QJsonValue(70) << "B";
        // The gender is known here, yet the age still decides: a woman of 30 gets A and one of 70
        // gets B.
        QTest::newRow("laid over: woman, no age") << laid << QJsonValue("Female") << QJsonValue()
                                                  << "depends on age (not given): Female 18–60 y: A; Both 0–100 y: B";

        // Bands that agree leave nothing to choose.
        const QByteArray agree = R"({"age_wise_ranges":[
            {"gender":"Male","age_from":0,"age_to":100,"normal_range":"4 - 10"},
            {"gender":"Female","age_from":0,"age_to":100,"normal_range":"4 - 10"}]})";
        // What counts is the text of the ranges, not which band they came from. Two different
        // bands with "4 - 10" leave one possible answer, so it is returned as it stands.
        QTest::newRow("bands that agree, neither given") << agree << QJsonValue() << QJsonValue() << "4 - 10";

        // Women's band alone and no plain range: a man has none.
        const QByteArray womenOnly = R"({"age_wise_ranges":[
            {"gender":"Female","age_from":18,"age_to":60,"normal_range":"A"}]})";
        // A possible outcome of no range at all still has to be shown, or A would seem to hold for
        // everybody. Inside the explanation it is written as "---", while the man in the next row,
        // whose result is certain, gets an empty string.
        QTest::newRow("women's band alone: 30, no gender") << womenOnly << QJsonValue() << QJsonValue(30)
                                                           << "depends on gender (not given): Female 18–60 y: A; Otherwise: ---";
        QTest::newRow("women's band alone: man of 30") << womenOnly << QJsonValue("M") << QJsonValue(30) << "";

        // Bands in days and months are named in theirs.
        const QByteArray infants = R"({"normal_range":"p","age_wise_ranges":[
            {"gender":"Both","age_from":0,"from_unit":"Day","age_to":28,"to_unit":"Days","normal_range":"neonate"},
            {"gender":"Both","age_from":28,"from_unit":"Day","age_to":12,"to_unit":"Month","normal_range":"infant"},
            {"gender":"Both","age_from":0.5,"age_to":100,"normal_range":"p"}]})";
        // A unit shared by both ends is written once, as in "0–28 d". Ends in different units each
        // carry their own, as in "28 d–12 mo". The start of 0.5 keeps its fraction and isn't
        // rounded to a whole year.
        QTest::newRow("infants, no age")
            << infants << QJsonValue("Female") << QJsonValue()
            << "depends on age (not given): Both 0–28 d: neonate; Both 28 d–12 mo: infant; Both 0.5–100 y: p";
        // Five years are 1826.25 days, past both the 28 days and the 12 months (365.25 days), so
        // only the last band fits and the missing gender changes nothing.
        QTest::newRow("infants, 5 years") << infants << QJsonValue() << QJsonValue(5) << "p";
    }
    void rangeChosenOnlyByWhatWasGiven() { rangeOfTheRow(); }

    void resolveWithoutPlainRange()
    {
        // A row built directly has no normal range at all.
        TestModel t;
        t.id = 3;
        t.name = QStringLiteral("Ferritin");
        // Both arguments are left at their defaults here. QCOMPARE treats a null and an empty
        // QString as equal, so this checks for no text and not for nullness.
        QCOMPARE(t.resolveNormalRange(), QString());
    }

    void convertToDays_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("days");
        QTest::newRow("day") << "Day" << 10.0 << 10.0;
        // A month is a twelfth of a year of 365.25 days, 30.4375 days, so 12 months and 1 year
        // meet without a gap. Taking 30 days instead would give 360 and leave a patient of 1 year
        // outside a band that ends at 12 months.
        QTest::newRow("month") << "Month" << 12.0 << 365.25;
        QTest::newRow("year") << "Year" << 2.0 << 730.5;
        // A unit that isn't recognised is neither rejected nor guessed at: 1 "weeks" comes out as
        // 365.25 days. The empty unit takes the same path.
        QTest::newRow("unknown is years") << "weeks" << 1.0 << 365.25;
        QTest::newRow("empty is years") << "" << 1.0 << 365.25;
    }
    void convertToDays()
    {
        QFETCH(QString, unit);
        QFETCH(double, value);
        QFETCH(double, days);
        // QCOMPARE compares doubles with a small relative tolerance, so the conversion need not
        // match to the last bit.
        QCOMPARE(TestModel::convertToDays(unit, value), days);
    }

    void category_data()
    {
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("icon");
        // A name may hold words that point to more than one category, and the order in which they
        // are tried settles it. This row pins Thyroid as the winner, so reordering the checks can
        // move existing tests to another category.
        QTest::newRow("thyroid before child") << QJsonValue("Pediatric Thyroid Panel") << "Thyroid" << "#fff4e5" << "bubble_chart";
        QTest::newRow("uric acid is bones") << QJsonValue("uric acid") << "Bones" << "#eceff1" << "accessibility_new";
        QTest::newRow("serum uric acid") << QJsonValue("Serum Uric Acid") << "Bones" << "#eceff1" << "accessibility_new";
        // "Blood" decides nothing by itself: Blood Urea goes to Kidneys, Blood Sugar (Random) to
        // Diabetes and Complete Blood Count to General.
        QTest::newRow("blood urea") << QJsonValue("Blood Urea") << "Kidneys" << "#ffede6" << "water_drop";
        QTest::newRow("free t4") << QJsonValue("Free T4") << "Thyroid" << "#fff4e5" << "bubble_chart";
        QTest::newRow("cholesterol") << QJsonValue("LDL CHOLESTEROL") << "Cardiac" << "#ffe8ec" << "favorite";
        QTest::newRow("respiratory") << QJsonValue("Respiratory Panel") << "Lungs" << "#e6faf3" << "air";
        QTest::newRow("child") << QJsonValue("Child Growth Panel") << "Child" << "#f2efff" << "child_care";
        QTest::newRow("hormone") << QJsonValue("Hormone Profile") << "Hormonal" << "#e8f4ff" << "biotech";
        QTest::newRow("bilirubin") << QJsonValue("Bilirubin Total") << "Liver" << "#e8f5e9" << "medication_liquid";
        QTest::newRow("sugar") << QJsonValue("Blood Sugar (Random)") << "Diabetes" << "#fce4ec" << "bloodtype";
        QTest::newRow("beta hcg") << QJsonValue("Beta HCG") << "Pregnancy" << "#fff8e1" << "pregnant_woman";
        QTest::newRow("vitamin d") << QJsonValue("Vitamin D3") << "Bones" << "#eceff1" << "accessibility_new";
        QTest::newRow("malaria") << QJsonValue("Peripheral Smear for Malaria") << "Widal / Fever" << "#e0f7fa" << "thermostat";
        QTest::newRow("rt-pcr") << QJsonValue("SARS RT-PCR") << "Covid-19" << "#ffebee" << "coronavirus";
        // Keywords match inside longer words too, so a short new keyword may catch names that have
        // nothing to do with it.
        QTest::newRow("plain substring, no word boundary") << QJsonValue("Ultrasound Chestnut") << "Lungs" << "#e6faf3" << "air";
        QTest::newRow("none: general") << QJsonValue("Complete Blood Count") << "General" << "#f2efff" << "science";
        QTest::newRow("non-ASCII name") << QJsonValue("Schilddr\u00FCse TSH") << "Thyroid" << "#fff4e5" << "bubble_chart";
        QTest::newRow("non-ASCII name, no keyword") << QJsonValue("\u00C9preuve") << "General" << "#f2efff" << "science";
        // The keyword comes after 200 other characters with no space before it, so the search has
        // to cover the whole name and ignore case.
        QTest::newRow("long name") << QJsonValue(QString(200, QLatin1Char('x')) + "GLUCOSE") << "Diabetes" << "#fce4ec" << "bloodtype";
        // The fallback category is filled in even when the name is null, so the checks below can
        // rely on a category and an icon being present.
        QTest::newRow("no name: not known, general") << QJsonValue() << "General" << "#f2efff" << "science";
    }
    void category()
    {
        QFETCH(QJsonValue, name);
        QFETCH(QString, category);
        QFETCH(QString, colour);
        QFETCH(QString, icon);
        QJsonObject json{{"id", 1}};
        // `QJsonValue()` is null and not undefined, so the row without a name still inserts the
        // key, as `"name": null`.
        if (!name.isUndefined())
            json.insert("name", name);
        const auto t = TestModel::fromJson(json);
        QVERIFY(t);
        // The "?" stands in for an absent value, so a missing category fails as a readable
        // mismatch. QCOMPARE then leaves the slot, and the dereferences below are not reached.
        QCOMPARE(t->category.value_or("?"), category);
        // The card's tint is the theme's for the category.
        QCOMPARE(AppTheme::categoryTint(*t->category).name(), colour);
        // `QColor::name()` gives #rrggbb without the alpha, so a see-through tint would pass the
        // comparison above. Opacity therefore needs its own check.
        QCOMPARE(AppTheme::categoryTint(*t->category).alpha(), 255);
        QCOMPARE(t->categoryIcon.value_or("?"), icon);
        // Another category name falls back like General.
        QCOMPARE(AppTheme::categoryTint("Unknown").name(), QStringLiteral("#f2efff"));
        QCOMPARE(TestModel::getCategoryIcon("Unknown"), QStringLiteral("science"));
    }

    void realisticServerObject()
    {
        // Mixes the forms a server may send for the same kind of value: numbers as text, nulls,
        // flags as 0, 1 or true, and a rule with a single `unit` beside one with separate units
        // for its two ends.
        const auto t = TestModel::fromJson(object(R"({
            "id": 41, "name": "Haemoglobin", "short_name": "HB", "code": "HGB", "price": "150.00",
            "unit": "g/dL", "normal_range": "12 - 16",
            "age_wise_ranges": [
              {"gender": "Male", "age_from": 18, "from_unit": "Year", "age_to": 100, "to_unit": "Year",
               "normal_range": "13 - 17", "min": 13, "max": "17"},
              {"gender": "Female", "age_from": "18", "unit": "Year", "age_to": 100, "normal_range": "12 - 15"}
            ],
            "department_id": 2, "department": {"id": 2, "name": "Haematology"},
            "sample_type_id": null, "sample_type_ids": [3, "4", "x"],
            "sample_types": [{"id": 4, "name": "Serum"}, {"id": 7, "name": "Urine"}, {"id": 8}, "junk"],
            "print_heading": "COMPLETE BLOOD COUNT", "default_value": null, "test_method": "Photometry",
            "min_range": 4, "max_range": "18.5", "machine_keyword": "HGB", "notes_comments": null, "notes": "Fasting not needed",
            "interpretation": "Low values suggest anaemia.", "test_package_ids": [9, 10],
            "testPackage": {"name": "CBC"}, "is_widal": 0, "is_title_bold": 1, "is_underline": true, "is_dlc_formula": "1",
            "created_at": "2024-05-01T10:00:00Z"
        })"));
        QVERIFY(t);
        QCOMPARE(t->id, 41);
        QCOMPARE(t->name, QStringLiteral("Haemoglobin"));
        QCOMPARE(t->shortName, QStringLiteral("HB"));
        QCOMPARE(t->price, Money::ofRupees(150.0));
        QCOMPARE(t->unit.value_or("?"), QStringLiteral("g/dL"));
        QCOMPARE(t->ageWiseRanges.size(), 2);
        // Limits are kept as text whatever their JSON kind, so the number 13 is read as "13".
        QCOMPARE(t->ageWiseRanges[0].min.value_or("?"), QStringLiteral("13"));
        QCOMPARE(t->ageWiseRanges[1].ageFrom, 18.0);
        // This rule has only `unit`, which then serves for both ends.
        QCOMPARE(t->ageWiseRanges[1].fromUnit, QStringLiteral("Year"));
        QCOMPARE(t->ageWiseRanges[1].toUnit, QStringLiteral("Year"));
        // A limit that wasn't sent stays absent, which is different from a present but empty one.
        QVERIFY(!t->ageWiseRanges[1].min);
        QCOMPARE(t->departmentId, std::optional<qint64>(2));
        QCOMPARE(t->departmentName.value_or("?"), QStringLiteral("Haematology"));
        // The listed ids come first: 3, then "4" read as a number, while "x" is dropped. The
        // entries of `sample_types` then add what is new: 4 is already there, 7 is added, and the
        // entry with id 8 has no name and adds neither an id nor a name.
        QCOMPARE(t->sampleTypeIds, (QList<qint64>{3, 4, 7}));
        QCOMPARE(t->sampleTypeNames, (QStringList{"Serum", "Urine"}));
        // With `sample_type_id` null, the first id of the combined list stands in. The single name
        // is likewise filled from the first of the listed names.
        QCOMPARE(t->sampleTypeId, std::optional<qint64>(3));
        QCOMPARE(t->sampleTypeName.value_or("?"), QStringLiteral("Serum"));
        QCOMPARE(t->printHeading.value_or("?"), QStringLiteral("COMPLETE BLOOD COUNT"));
        QVERIFY(!t->defaultValue);
        QCOMPARE(t->minRange.value_or("?"), QStringLiteral("4"));
        QCOMPARE(t->maxRange.value_or("?"), QStringLiteral("18.5"));
        // `notes_comments` is null here, so the text comes from `notes`.
        QCOMPARE(t->notes.value_or("?"), QStringLiteral("Fasting not needed"));
        // Only the first entry of `test_package_ids` becomes the package id; the 10 is not kept in
        // it.
        QCOMPARE(t->testPackageId, std::optional<qint64>(9));
        QCOMPARE(t->testPackageName.value_or("?"), QStringLiteral("CBC"));
        QVERIFY(!t->isWidal);
        QVERIFY(t->isTitleBold);
        QVERIFY(t->isUnderline);
        QVERIFY(!t->isDlcFormula);   // the text "1" is not a flag
        QVERIFY(!t->isBuiltIn);
        // A woman of 25 fits the second rule, which starts at 18. A boy of 10 is too young for the
        // Male rule and gets the test's own range.
        QCOMPARE(t->resolveNormalRange(QStringLiteral("Female"), 25), QStringLiteral("12 - 15"));
        QCOMPARE(t->resolveNormalRange(QStringLiteral("Male"), 10), QStringLiteral("12 - 16"));
    }

    void directKeysBeatTheLists()
    {
        // The id sent directly goes to the front of the ids, giving 5 and then 6. The direct name
        // fills only `sampleTypeName` and isn't added to the listed names, which stay just
        // "Plasma".
        const auto t = TestModel::fromJson(object(R"({"sample_type_id": 5, "sample_type": {"name": "Whole Blood"},
            "sample_types": [{"id": 6, "name": "Plasma"}]})"));
        QVERIFY(t);
        QCOMPARE(t->sampleTypeId, std::optional<qint64>(5));
        QCOMPARE(t->sampleTypeIds, (QList<qint64>{5, 6}));
        QCOMPARE(t->sampleTypeName.value_or("?"), QStringLiteral("Whole Blood"));
        QCOMPARE(t->sampleTypeNames, QStringList{"Plasma"});

        // Without a `sample_types` list the single name becomes a list of one. The camel-case key
        // is accepted too, and no id is made up for a type that has only a name.
        const auto single = TestModel::fromJson(object(R"({"sampleType": {"name": "Swab"}})"));
        QVERIFY(single);
        QCOMPARE(single->sampleTypeNames, QStringList{"Swab"});
        QCOMPARE(single->sampleTypeName.value_or("?"), QStringLiteral("Swab"));
        QVERIFY(!single->sampleTypeId);
    }

    // A test with tens of thousands of sample types reads each id once, in the order first
    // met, by both readers of the catalogue.
    void manySampleTypes()
    {
        // At this size, searching the whole list again for each entry would take on the order of
        // billions of comparisons, so a reader needs a hashed lookup to finish quickly. The set
        // `seen` does the same for the expected result.
        constexpr int kTypes = 80000;
        QJsonArray listed;
        for (int i = 0; i < 40; ++i)
            listed.append(i % 7 + 1);   // ids 1..7, repeated: the list keeps its repeats
        QJsonArray types;
        QList<qint64> expected;
        for (int i = 0; i < 40; ++i)
            expected.append(i % 7 + 1);
        // The set starts with the listed ids, so entries of `sample_types` with ids 1 to 7 add
        // nothing. Repeats are dropped only among what the entries add, never from the 40 listed
        // ids.
        QSet<qint64> seen(expected.cbegin(), expected.cend());
        for (int i = 0; i < kTypes; ++i) {
            // Every third id comes again later, and the first seven are already listed.
            const qint64 id = i % 3 == 2 ? i / 2 + 1 : i + 1;
            types.append(QJsonObject{{"id", id}, {"name", QStringLiteral("Type %1").arg(i)}});
            if (!seen.contains(id)) {
                seen.insert(id);
                expected.append(id);
            }
        }
        const QJsonObject json{{"id", 5}, {"name", "Panel"}, {"sample_type_ids", listed}, {"sample_types", types}};

        const auto t = TestModel::fromJson(json);
        QVERIFY(t);
        QCOMPARE(t->sampleTypeIds.size(), expected.size());
        QCOMPARE(t->sampleTypeIds, expected);
        // Names are not tied to the ids: an entry whose id is a repeat still adds its name, so
        // there is one name for each entry.
        QCOMPARE(t->sampleTypeNames.size(), kTypes);
        QCOMPARE(t->sampleTypeId, std::optional<qint64>(1));

        // The catalogue reader takes the raw bytes of a whole answer, so the same object is
        // wrapped in the `success` and `data` envelope. Its row must equal the one from
        // `fromJson`, so a change to how one reader treats a field has to be made in the other
        // too.
        const QByteArray answer = R"({"success":true,"data":[)" + QJsonDocument(json).toJson(QJsonDocument::Compact) + "]}";
        const auto fast = ListTextRead::catalogueTests(answer);
        QCOMPARE(int(fast.outcome), int(ListTextRead::Outcome::Rows));
        // The count is checked first because `first()` may not be called on an empty list.
        QCOMPARE(fast.rows.size(), 1);
        QVERIFY(fast.rows.first() == *t);
    }

    // Readings of single fields, from a hostile server: wrong kinds, nulls, numbers as text.
    void hostileFields_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("readable");
        // Several fields can be checked in one row: their names are separated by "|", and
        // `expected` holds the values in the same order with the same separator. Rows that are not
        // readable leave both empty.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");   // text form of the field as read

        // The first three values are empty and not "?", so a null `unit` is read as present but
        // empty, not as absent.
        QTest::newRow("all null: not known") << QByteArray(R"({"id":null,"name":null,"short_name":null,"unit":null,"price":null,"normal_range":null})")
                                            << true << "name|shortName|unit|price" << "|||not known";
        // The code stands in when the short name is null.
        QTest::newRow("short name null, code") << QByteArray(R"({"short_name":null,"code":"CBC"})") << true << "shortName" << "CBC";
        QTest::newRow("price as decimal text") << QByteArray(R"({"price":"450.50"})") << true << "price" << "450.5";
        // A price that cannot be read, or cannot be right, is not known: never 0, never
        // taken off a total.
        QTest::newRow("price N/A") << QByteArray(R"({"price":"N/A"})") << true << "price" << "not known";
        QTest::newRow("price as object") << QByteArray(R"({"price":{"amount":5}})") << true << "price" << "not known";
        QTest::newRow("price absent") << QByteArray(R"({"name":"ESR"})") << true << "price" << "not known";
        QTest::newRow("price below 0") << QByteArray(R"({"price":-50})") << true << "price" << "not known";
        QTest::newRow("price below 0 as text") << QByteArray(R"({"price":"-50"})") << true << "price" << "not known";
        // Grouped digits are not stripped: "1,200.00" is unknown and is not read as 1 or 1200.
        QTest::newRow("price with grouping") << QByteArray(R"({"price":"1,200.00"})") << true << "price" << "not known";
        QTest::newRow("price past any amount billed") << QByteArray(R"({"price":1e13})") << true << "price" << "not known";
        // Zero is a real price and has to stay distinct from an unknown one.
        QTest::newRow("price 0") << QByteArray(R"({"price":0})") << true << "price" << "0";
        QTest::newRow("min range number") << QByteArray(R"({"min_range":4,"max_range":true})") << true << "minRange|maxRange" << "4|true";
        // Text that looks like a list is not parsed, and the test stays readable with no rules.
        QTest::newRow("age-wise not an array") << QByteArray(R"({"age_wise_ranges":"[]"})") << true << "rules" << "0";
        // An element that isn't an object is skipped, while an object with only a gender counts as
        // a rule, with defaults for the rest.
        QTest::newRow("age-wise non-object skipped") << QByteArray(R"({"age_wise_ranges":[1,null,{"gender":"Male"}]})") << true << "rules" << "1";
        QTest::newRow("sample ids not an array") << QByteArray(R"({"sample_type_ids":"3,4","sample_types":{"id":2}})") << true << "sampleTypeIds" << "";
        // A flag is set only by true or the number 1. The text "true" and the number 2 both leave
        // it off, which gives 1, 0, 0, 1.
        QTest::newRow("flags") << QByteArray(R"({"is_widal":true,"is_title_bold":"true","is_underline":2,"is_dlc_formula":1})")
                               << true << "flags" << "1001";
        QTest::newRow("empty package ids") << QByteArray(R"({"test_package_ids":[]})") << true << "testPackageId" << "";

        // From here on a wrong kind makes the whole test unreadable, unlike the price or the lists
        // above, where only the value is lost. Null is still accepted for the id, as the first row
        // shows, but the text "4" is not.
        QTest::newRow("id as text") << QByteArray(R"({"id":"4"})") << false << "" << "";
        QTest::newRow("fractional id") << QByteArray(R"({"id":4.5})") << false << "" << "";
        QTest::newRow("name as number") << QByteArray(R"({"name":5})") << false << "" << "";
        QTest::newRow("unit as number") << QByteArray(R"({"unit":3})") << false << "" << "";
        QTest::newRow("department id as text") << QByteArray(R"({"department_id":"3"})") << false << "" << "";
        QTest::newRow("department as text") << QByteArray(R"({"department":"Biochemistry"})") << false << "" << "";
        QTest::newRow("sample type as text") << QByteArray(R"({"sample_type":"Serum"})") << false << "" << "";
        // One bad field inside a rule rejects the whole test, whereas a list element that isn't an
        // object is merely skipped.
        QTest::newRow("rule gender as number") << QByteArray(R"({"age_wise_ranges":[{"gender":1}]})") << false << "" << "";
        // Package ids are stricter than sample type ids: "4" in `sample_type_ids` is read as 4,
        // but "9" here makes the test unreadable.
        QTest::newRow("package id list of text") << QByteArray(R"({"test_package_ids":["9"]})") << false << "" << "";
        QTest::newRow("notes as number") << QByteArray(R"({"notes_comments":5})") << false << "" << "";
    }
    void hostileFields()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, readable);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        const auto t = TestModel::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(bool(t), readable);
        // An unreadable row has nothing more to compare; the line above has already checked that
        // this was expected.
        if (!t)
            return;
        QStringList got;
        // A name without a branch below adds nothing to `got`, so a row for a new field needs a
        // branch here as well.
        for (const QString &f : field.split('|')) {
            if (f == "name") got << t->name;
            else if (f == "shortName") got << t->shortName;
            else if (f == "unit") got << t->unit.value_or("?");
            else if (f == "price") got << (t->price.known() ? QString::number(t->price.rupees()) : QStringLiteral("not known"));
            else if (f == "minRange") got << t->minRange.value_or("?");
            else if (f == "maxRange") got << t->maxRange.value_or("?");
            else if (f == "rules") got << QString::number(t->ageWiseRanges.size());
            else if (f == "sampleTypeIds") {
                // The ids are joined with commas so that "|" still separates one field from the
                // next.
                QStringList ids;
                for (qint64 id : t->sampleTypeIds)
                    ids << QString::number(id);
                got << ids.join(',');
            } else if (f == "flags")
                got << QString("%1%2%3%4").arg(int(t->isWidal)).arg(int(t->isTitleBold)).arg(int(t->isUnderline)).arg(int(t->isDlcFormula));
            else if (f == "testPackageId") got << (t->testPackageId ? QString::number(*t->testPackageId) : QString());
        }
        QCOMPARE(got.join('|'), expected);
    }

    void ageWiseRuleToJson()
    {
        const AgeWiseRangeModel fresh;   // the editor's new rule
        // All eight keys are written even for an untouched rule, and absent limits go out as "".
        // Comparing objects ignores the order of the keys.
        QCOMPARE(fresh.toJson(), object(R"({"gender":"Both","age_from":0,"from_unit":"Year","age_to":100,
                                            "to_unit":"Year","normal_range":"","min":"","max":""})"));
        // The start's unit is read from `unit_from` but written back as `from_unit`. An `age_to`
        // that is no number falls back to 100, and the number 9 becomes the text "9".
        const auto read = AgeWiseRangeModel::fromJson(object(R"({"gender":"Female","age_from":"1.5","unit_from":"Month",
            "age_to":"x","to_unit":"Day","normal_range":"4-6","max":9})"));
        QVERIFY(read);
        QCOMPARE(read->ageTo, 100.0);
        QCOMPARE(read->toJson(), object(R"({"gender":"Female","age_from":1.5,"from_unit":"Month","age_to":100,
                                            "to_unit":"Day","normal_range":"4-6","min":"","max":"9"})"));
        // Read back, the written "" is a present min.
        AgeWiseRangeModel expected = *read;
        expected.min = QString();
        QCOMPARE(AgeWiseRangeModel::fromJson(read->toJson()), std::optional<AgeWiseRangeModel>(expected));
        // A unit of the wrong kind makes the rule itself unreadable, which is what makes a test
        // with such a rule unreadable too.
        QVERIFY(!AgeWiseRangeModel::fromJson(object(R"({"from_unit":2})")));
    }

    void builtInTests()
    {
        const QList<TestModel> tests = ApiService::getFallbackTests();
        QCOMPARE(tests.size(), 12);
        QStringList categories;
        for (int i = 0; i < tests.size(); ++i) {
            const TestModel &t = tests[i];
            // The ids are the positions counted from 1, so inserting a test in the middle of the
            // list would renumber those after it.
            QCOMPARE(t.id, i + 1);
            QVERIFY(t.isBuiltIn);
            // The stored category has to agree with what the name alone would give, so renaming a
            // built-in test may require changing its category too.
            QCOMPARE(t.category.value_or("?"), TestModel::detectCategory(t.name));
            categories << *t.category;
            // Tests read by `fromJson` carry an icon, but the built-in ones leave it unset, so
            // code that shows them can't count on `categoryIcon` having a value.
            QVERIFY(!t.categoryIcon);
            QVERIFY(!t.departmentId);
            QVERIFY(t.ageWiseRanges.isEmpty());
        }
        // Each built-in test stands for a different category, in this fixed order, and none falls
        // back to General.
        QCOMPARE(categories, (QStringList{"Cardiac", "Lungs", "Thyroid", "Child", "Hormonal", "Liver", "Kidneys",
                                          "Diabetes", "Pregnancy", "Bones", "Widal / Fever", "Covid-19"}));
        // The two escaped bytes are the UTF-8 form of the micro sign U+00B5. The Greek letter mu
        // looks alike but is another character and would not compare equal.
        QCOMPARE(tests[2].unit.value_or(""), QString::fromUtf8("\xC2\xB5IU/mL"));
        QCOMPARE(tests[7].name, QStringLiteral("Diabetes (HbA1c & Fasting)"));
        QCOMPARE(tests[11].shortName, QStringLiteral("COV19"));
        QCOMPARE(tests[11].price, Money::ofRupees(35.0));
        QCOMPARE(tests[10].normalRange.value_or(""), QStringLiteral("< 1:80"));
    }
};

// The guiless main creates a QCoreApplication, so the tests run without a display; the tints need
// no more than that, as QColor is a plain value. The moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestTestModel)
#include "tst_testmodel.moc"
