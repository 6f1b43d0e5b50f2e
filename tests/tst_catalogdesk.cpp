/*
 * Exercises the drafts, formula strip, evaluator, selection and provider of a catalogue desk,
 * mostly by comparing the JSON body a save sends or the words a refusal shows. Most tests come in
 * pairs: a slot ending in _data fills a table, and QTest runs the slot of the plain name once per
 * row. Model tests build a draft, set its text fields and then read problem() and toBody().
 * Provider tests register the answers on server() first, wait for the coroutine with
 * QCoro::waitFor and then look at the recorded requests. The formula tests share the four tests of
 * someTests(), so the ids and names in their expected texts must agree with that list.
 */
#include "models/CalculationDraft.h"
#include "models/CatalogRules.h"
#include "models/CatalogSelection.h"
#include "models/FormulaEvaluator.h"
#include "models/FormulaToken.h"
#include "models/MasterDraft.h"
#include "models/ProfileDraft.h"
#include "models/SampleTypeDraft.h"
#include "models/WriteOutcome.h"
#include "providers/CatalogDeskProvider.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// outcomeWords_data puts a WriteOutcome in a table column, and QTest stores and fetches cells
// through Qt's metatype system.
Q_DECLARE_METATYPE(WriteOutcome)

namespace {

// Unwraps the ids in their given order, so a list of RecordId can be compared with a literal such
// as {8}.
QList<qint64> valuesOf(const QList<RecordId> &ids)
{
    QList<qint64> values;
    for (const RecordId &id : ids)
        values << id.value();
    return values;
}

// The fixed catalogue behind the formula tests. Changing a name breaks the expected human texts,
// and changing the order breaks profileDraft, which takes the entries at positions 1 and 2 (ids 7
// and 8). Id 99 must stay absent, since rows of readBack and simulator use it as an unknown
// operand.
QList<TestModel> someTests()
{
    QList<TestModel> tests;
    const QList<QPair<qint64, QString>> rows{{4, "Albumin"}, {7, "Total Bilirubin"}, {8, "Direct Bilirubin"}, {9, "Total Protein"}};
    for (const auto &[id, name] : rows) {
        TestModel t;
        t.id = id;
        t.name = name;
        tests << t;
    }
    return tests;
}

// A strip written as the keys pressed: "#7" taps operand 7, "=5" adds the constant 5,
// anything else is a key of the keypad.
QList<FormulaToken> strip(const QStringList &presses, QString *problem = nullptr)
{
    const QList<TestModel> tests = someTests();
    QList<FormulaToken> tokens;
    for (const QString &press : presses) {
        // Starts empty for each press, so a refusal is tied to the press that caused it. Tapping
        // an operand cannot set it; the other two branches can.
        std::optional<QString> refused;
        if (press.startsWith('#')) {
            // Only 4, 7, 8 and 9 can be tapped, because the operand's name is taken from
            // someTests().
            const qint64 id = press.mid(1).toLongLong();
            const auto t = std::find_if(tests.begin(), tests.end(), [id](const TestModel &m) { return m.id == id; });
            tokens << FormulaToken::param(id, t->name);
        } else if (press.startsWith('=')) {
            refused = FormulaStrip::appendNumberText(tokens, press.mid(1));
        } else {
            refused = FormulaStrip::pressKey(tokens, press);
        }
        // A refusal does not end the loop: later presses still act on the tokens, and a later
        // refusal replaces an earlier one. Without a problem pointer the refusal is dropped and
        // only the tokens show its effect.
        if (refused && problem)
            *problem = *refused;
    }
    return tokens;
}

// Builds the array a body is expected to hold. Comparing JSON arrays respects order, so the list
// must be given in the order it is sent.
QJsonArray ids(const QList<qint64> &list)
{
    QJsonArray out;
    for (qint64 id : list)
        out << id;
    return out;
}

} // namespace

// QTest calls the private slots as tests, while signedIn() stands outside the slot section and so
// is not run as one. A _data slot must keep the exact name of its test plus the suffix, or the
// test runs without its table.
class TestCatalogDesk : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // This limit is shared state, not a member of the case: bulkDeleteWithoutAnswerIsNotKnown
        // sets the same variable to 300 for itself.
        ApiLimits::defaultMs = 1500;
    }

private Q_SLOTS:
    // The strip to the three texts a save sends.
    void tokenStripToPayload_data()
    {
        // QFETCH looks a column up by name and checks its type, so a change here must be made in
        // tokenStripToPayload() as well. An empty problem means that no press was refused.
        QTest::addColumn<QStringList>("presses");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("human");
        QTest::addColumn<QList<qint64>>("operands");
        QTest::addColumn<QString>("problem");

        QTest::newRow("difference") << QStringList{"#7", "-", "#8"} << "[7] - [8]" << "Total Bilirubin - Direct Bilirubin"
                                    << QList<qint64>{7, 8} << "";
        // Albumin is tapped twice and appears twice in both texts, but the operand ids hold 4
        // once. The division key stays "/" in the expression and becomes the division sign in the
        // human text only.
        QTest::newRow("operand twice, once in ids")
            << QStringList{"(", "#4", "+", "#4", ")", "/", "=2"} << "( [4] + [4] ) / 2"
            << "( Albumin + Albumin ) \u00F7 2" << QList<qint64>{4} << "";
        // A constant may complete a number that still ends in its point: "0" and "." give "0.",
        // and the constant 5 turns that into 0.5.
        QTest::newRow("zero point five is one number") << QStringList{"#9", "*", "0", ".", "=5"} << "[9] * 0.5"
                                                       << "Total Protein \u00D7 0.5" << QList<qint64>{9} << "";
        // Digit keys behave differently from a constant: after the constant 1, the keys "0" and
        // "0" lengthen it to 100, whereas a second constant would be refused.
        QTest::newRow("digits extend a constant") << QStringList{"#9", "*", "=1", "0", "0"} << "[9] * 100"
                                                  << "Total Protein \u00D7 100" << QList<qint64>{9} << "";
        // The point gets a leading zero, so "." followed by the constant 25 reads 0.25 and not
        // .25.
        QTest::newRow("a lone point starts a number") << QStringList{"#9", "*", ".", "=25"} << "[9] * 0.25"
                                                      << "Total Protein \u00D7 0.25" << QList<qint64>{9} << "";
        // The first three presses make 1.5. The fourth is refused and leaves the strip as it was.
        QTest::newRow("second point refused") << QStringList{"=1", ".", "=5", "."} << "1.5" << "1.5" << QList<qint64>{}
                                              << "A number holds one decimal point at most.";
        // The refused word adds no token, so the strip ends in its operator and both texts show
        // the unfinished "+".
        QTest::newRow("word constant refused") << QStringList{"#4", "+", "=abc"} << "[4] +" << "Albumin +"
                                               << QList<qint64>{4}
                                               << "\"abc\" is not a number: use digits and at most one decimal point, such as 5, 100 or 0.05.";
        // Two numbers in a row would merge into one: the second is refused, the first stays.
        QTest::newRow("constant after a constant refused")
            << QStringList{"#7", "*", "=5", "=100"} << "[7] * 5" << "Total Bilirubin \u00D7 5" << QList<qint64>{7}
            << "Two numbers cannot stand side by side: put an operator between 5 and 100.";
        // A number typed with keys counts like an added constant: 0 followed by the constant 5
        // becomes neither 05 nor 5.
        QTest::newRow("constant after the zero key refused")
            << QStringList{"#7", "+", "0", "=5"} << "[7] + 0" << "Total Bilirubin + 0" << QList<qint64>{7}
            << "Two numbers cannot stand side by side: put an operator between 0 and 5.";
        QTest::newRow("constant after a decimal refused")
            << QStringList{"=0.5", "=2"} << "0.5" << "0.5" << QList<qint64>{}
            << "Two numbers cannot stand side by side: put an operator between 0.5 and 2.";
        // The counterpart of the refused rows: with "+" between them both constants stand, and
        // with no operand tapped the id list is empty.
        QTest::newRow("an operator between two constants")
            << QStringList{"=5", "+", "=100"} << "5 + 100" << "5 + 100" << QList<qint64>{} << "";
    }
    void tokenStripToPayload()
    {
        QFETCH(QStringList, presses);
        QFETCH(QString, expression);
        QFETCH(QString, human);
        QFETCH(QList<qint64>, operands);
        QFETCH(QString, problem);

        QString refused;
        // The name carries blanks at both ends so that the comparison with "Globulin" below shows
        // toBody() trimming it.
        CalculationDraft draft;
        draft.name = QStringLiteral("  Globulin ");
        draft.targetId = RecordId::of(9);
        draft.tokens = strip(presses, &refused);
        // A refusal that was not set is a null QString, which compares equal to the empty text in
        // the table.
        QCOMPARE(refused, problem);
        // The body is built for rows with a refused press too, even for the dangling "[4] +".
        // Building it does not depend on problem(); the caller has to ask that first.
        const QJsonObject body = draft.toBody();
        // Counting the keys catches an extra field that the comparisons below would not notice.
        QCOMPARE(body.keys().size(), 6);
        QCOMPARE(body.value("name").toString(), QStringLiteral("Globulin"));
        QCOMPARE(body.value("target_test_id").toInteger(), 9);
        // The key has to be present with a null value. For an absent key value() returns
        // undefined, and isNull() is false for that.
        QVERIFY(body.value("test_package_id").isNull());
        QCOMPARE(body.value("formula_expression").toString(), expression);
        QCOMPARE(body.value("formula_human").toString(), human);
        QCOMPARE(body.value("operand_test_ids").toArray(), ids(operands));
    }

    void unfinishedNumberIsNotSaved()
    {
        CalculationDraft draft;
        draft.name = QStringLiteral("Half");
        draft.targetId = RecordId::of(9);
        // Stops on "0.", a number with a point and no digit after it. The strip accepts this as a
        // step of typing, so it is problem() that has to hold the save back.
        draft.tokens = strip({"#9", "*", "0", "."});
        QCOMPARE(draft.problem(), std::optional<QString>(QStringLiteral("Finish the number \"0.\" before saving.")));
        // One more digit key turns "0." into 0.5, and with name and target already set nothing
        // else stands in the way.
        draft.tokens = strip({"#9", "*", "0", ".", "5"});
        QCOMPARE(draft.problem(), std::nullopt);
    }

    // A stored expression read back into a strip, and what saving it unchanged would send.
    void readBack_data()
    {
        // The expression column is the text after reading and writing again, which may differ from
        // the stored one in its blanks. Rows that are refused leave both texts empty, because
        // readBack() returns before it compares them.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("human");
        QTest::addColumn<bool>("refused");

        QTest::newRow("operands and operators") << "[7] - [8]" << "[7] - [8]" << "Total Bilirubin - Direct Bilirubin" << false;
        // Id 99 is not in someTests(). The operand is kept as [99] in the expression, so saving
        // loses nothing, and the human text falls back to "Parameter #99".
        QTest::newRow("unknown operand kept by id") << "[99] * 2" << "[99] * 2" << "Parameter #99 \u00D7 2" << false;
        // Here the number was stored as three pieces, "0", "." and "5". Reading joins them, so an
        // unchanged save sends 0.5.
        QTest::newRow("older keypad pieces join") << "[9] * 0 . 5" << "[9] * 0.5" << "Total Protein \u00D7 0.5" << false;
        QTest::newRow("a point joins the numbers around it") << "[9] * 12 . 5 + 1" << "[9] * 12.5 + 1"
                                                             << "Total Protein \u00D7 12.5 + 1" << false;
        // Joining needs a point between the pieces. Without one, 5 and 10 could be merged to 510
        // or have lost an operator, so the whole formula is refused.
        QTest::newRow("two numbers side by side refuse the edit") << "[7] + 5 10" << "" << "" << true;
        QTest::newRow("a number after the zero key refuses the edit") << "[9] * 0 5" << "" << "" << true;
        QTest::newRow("a number after a decimal refuses the edit") << "[9] * 0.5 2" << "" << "" << true;
        // The minus becomes a token of its own, so "-2" is written back as "- 2".
        QTest::newRow("signed constant") << "[4] * -2" << "[4] * - 2" << "Albumin \u00D7 - 2" << false;
        QTest::newRow("double blanks") << "[4]  + 1" << "[4] + 1" << "Albumin + 1" << false;
        // An empty formula reads as an empty strip and is not a refusal.
        QTest::newRow("empty") << "" << "" << "" << false;
        QTest::newRow("a word refuses the edit") << "[4] + abc" << "" << "" << true;
        // The letter makes 1e3 unreadable under the rule of digits and at most one point, even
        // though it is a number in other notations.
        QTest::newRow("exponent refuses the edit") << "[4] * 1e3" << "" << "" << true;
        QTest::newRow("a function refuses the edit") << "sqrt( [4] )" << "" << "" << true;
    }
    void readBack()
    {
        QFETCH(QString, stored);
        QFETCH(QString, expression);
        QFETCH(QString, human);
        QFETCH(bool, refused);

        CalculationModel calculation;
        calculation.id = 5;
        calculation.name = QStringLiteral("Rule");
        calculation.targetTestId = 9;
        calculation.formulaExpression = stored;
        QString refusal;
        const std::optional<CalculationDraft> draft = CalculationDraft::forEdit(calculation, someTests(), &refusal);
        // An empty optional is how forEdit() reports a refusal; the reason arrives through the
        // pointer.
        QCOMPARE(!draft, refused);
        if (refused) {
            QVERIFY(refusal.contains(QStringLiteral("cannot be read")));
            return;
        }
        QCOMPARE(FormulaStrip::expression(draft->tokens), expression);
        QCOMPARE(FormulaStrip::human(draft->tokens), human);
        // With no id the comparison sees 0 and fails with both numbers shown, instead of reading
        // an empty optional.
        QCOMPARE(draft->id ? draft->id->value() : 0, 5);
    }

    // A calculation the server sent without a name is edited without one: the form asks for
    // a name rather than saving a made-up "Calculation".
    void aNamelessCalculationIsAskedForAName()
    {
        // Target and formula are present and the name key is absent, so the name is the one thing
        // the draft can lack.
        const auto calculation = CalculationModel::fromJson(
            QJsonObject{{"id", 5}, {"target_test_id", 9}, {"formula_expression", "[4] + 1"}});
        QVERIFY(calculation);
        QCOMPARE(calculation->name, QString());
        QString refusal;
        std::optional<CalculationDraft> draft = CalculationDraft::forEdit(*calculation, someTests(), &refusal);
        QVERIFY(draft);
        // A missing name falls under the general message for an incomplete form. Setting the name
        // below clears it, which shows that nothing else was wanting.
        QCOMPARE(draft->problem(), std::optional<QString>(CalculationDraft::kIncomplete));
        draft->name = QStringLiteral("Globulin");
        QCOMPARE(draft->problem(), std::nullopt);
        QCOMPARE(draft->toBody().value("name"), QJsonValue("Globulin"));
    }

    // The simulator's value of a formula over inputs 4 → 10, 7 → 2.5, 8 → 0.
    void simulator_data()
    {
        // The value column is 0.0 in rows with a problem and is not compared there.
        QTest::addColumn<QString>("stored");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("problem");

        QTest::newRow("difference") << "[4] - [7]" << 7.5 << "";
        // 2.5 * 2 is taken first, so 10 + 5 gives 15. Working strictly from left to right would
        // give 25, the result of the next row with its parentheses.
        QTest::newRow("precedence") << "[4] + [7] * 2" << 15.0 << "";
        QTest::newRow("parentheses") << "( [4] + [7] ) * 2" << 25.0 << "";
        // (10 - 2.5) - 1 gives 6.5. Grouping from the right would give 10 - (2.5 - 1) = 8.5.
        QTest::newRow("left to right") << "[4] - [7] - 1" << 6.5 << "";
        QTest::newRow("division") << "[4] / 4" << 2.5 << "";
        // The leading minus applies to the operand alone: -10 + 3 is -7, while negating the whole
        // sum would give -13.
        QTest::newRow("sign") << "- [4] + 3" << -7.0 << "";
        QTest::newRow("decimal constant") << "[4] * 0.5" << 5.0 << "";
        QTest::newRow("division by zero") << "[4] / [8]" << 0.0 << "Division by zero";
        // The divisor has no zero in its text; it becomes zero when worked out, 2.5 - 2.5.
        QTest::newRow("division by zero in parentheses") << "[4] / ( [7] - 2.5 )" << 0.0 << "Division by zero";
        // Reading accepts the unknown operand, as in readBack. It fails at evaluation because the
        // inputs hold no entry for 99.
        QTest::newRow("missing input") << "[4] + [99]" << 0.0 << "No value for Parameter #99";
        QTest::newRow("open parenthesis") << "( [4] + 1" << 0.0 << "A parenthesis is not closed";
        QTest::newRow("dangling operator") << "[4] +" << 0.0 << "The formula ends too early";
        // The message names the token by its human text, not by "[7]".
        QTest::newRow("two operands side by side") << "[4] [7]" << 0.0 << "Unexpected \"Total Bilirubin\"";
    }
    void simulator()
    {
        QFETCH(QString, stored);
        QFETCH(double, value);
        QFETCH(QString, problem);

        const FormulaStrip::ReadBack back = FormulaStrip::readExpression(stored, someTests());
        // Reading must succeed in every row, including the open parenthesis and the dangling
        // operator. Reading refuses pieces it cannot understand; whether the pieces form a whole
        // formula is decided by evaluate().
        QVERIFY(!back.refusal);
        const FormulaEvaluator::Result result = FormulaEvaluator::evaluate(back.tokens, {{4, 10.0}, {7, 2.5}, {8, 0.0}});
        QCOMPARE(result.problem, problem);
        // The flag must agree with the message in both directions: set for a division by zero and
        // clear for the other problems and for good results.
        QCOMPARE(result.divisionByZero, problem == FormulaEvaluator::kDivisionByZero);
        // A missing value turns into -1e9, which no row expects, so it fails as an ordinary
        // mismatch.
        if (problem.isEmpty())
            QCOMPARE(result.value.value_or(-1e9), value);
        else
            QVERIFY(!result.ok());
    }

    // The body of a profile save, and what stops it.
    void profileDraft_data()
    {
        // The two sent columns matter for rows without a problem; the others leave them as
        // placeholders.
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("offer");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QJsonValue>("sentPrice");
        QTest::addColumn<QJsonValue>("sentOffer");

        // Blanks around the price are ignored, and both amounts go out as JSON numbers, not as the
        // typed text.
        QTest::newRow("add with offer") << false << " 967 " << "553.5" << "" << QJsonValue(967) << QJsonValue(553.5);
        // Amounts are kept to two decimals, so 100.456 is sent as 100.46. An empty offer is sent
        // as null.
        QTest::newRow("add rounds to paise") << false << "100.456" << "" << "" << QJsonValue(100.46) << QJsonValue(QJsonValue::Null);
        QTest::newRow("add unreadable price") << false << "12a" << ""
                                              << "The standard price \"12a\" is not an amount: use digits and at most one decimal point."
                                              << QJsonValue() << QJsonValue();
        QTest::newRow("edit unreadable price") << true << "12a" << ""
                                               << "The standard price \"12a\" is not an amount: use digits and at most one decimal point."
                                               << QJsonValue() << QJsonValue();
        // The comma is refused rather than dropped or read as a decimal point, so "1,200" can
        // become neither 1200 nor 1.2.
        QTest::newRow("offer with a comma") << true << "1500" << "1,200"
                                            << "The offer price \"1,200\" is not an amount: use digits and at most one decimal point, or leave it empty for no offer."
                                            << QJsonValue() << QJsonValue();
        // An edit names the missing price, while an add answers with one message for the whole
        // incomplete form, as the next row shows.
        QTest::newRow("edit empty price") << true << "  " << "" << "Please enter Standard Price" << QJsonValue() << QJsonValue();
        QTest::newRow("add empty price") << false << "" << "" << ProfileDraft::kAddIncomplete << QJsonValue() << QJsonValue();
    }
    void profileDraft()
    {
        QFETCH(bool, editing);
        QFETCH(QString, price);
        QFETCH(QString, offer);
        QFETCH(QString, problem);
        QFETCH(QJsonValue, sentPrice);
        QFETCH(QJsonValue, sentOffer);

        DepartmentModel master;
        master.id = 3;
        master.name = QStringLiteral("Biochemistry");
        TestPackageModel profile;
        profile.id = 12;
        profile.name = QStringLiteral("Liver Profile");
        profile.tests = someTests().mid(1, 2);
        // forEdit() returns an optional and forAdd() a plain draft. value() is fine here because
        // the profile has the usable id 12.
        ProfileDraft draft = editing ? ProfileDraft::forEdit(profile, {master}).value() : ProfileDraft::forAdd({master});
        draft.name = QStringLiteral(" Liver Profile ");
        draft.masterId = RecordId::of(3);
        draft.priceText = price;
        draft.offerText = offer;
        QCOMPARE(draft.problem().value_or(QString()), problem);
        if (!problem.isEmpty())
            return;
        const QJsonObject body = draft.toBody();
        QCOMPARE(body.value("name").toString(), QStringLiteral("Liver Profile"));
        QCOMPARE(body.value("price"), sentPrice);
        QCOMPARE(body.value("offer_price"), sentOffer);
        // The chosen master goes out under two keys, test_master_id and department_id, and the two
        // must agree.
        QCOMPARE(body.value("test_master_id").toInteger(), 3);
        QCOMPARE(body.value("department_id").toInteger(), 3);
        // The tests of a profile are sent with an edit and left out of an add.
        QCOMPARE(body.contains("test_ids"), editing);
    }

    // Editing opens on the master of the profile's name, else the profile's own master,
    // never on some other master that happens to come first.
    void profileMasterOnEdit_data()
    {
        // A 0 in departmentId means the profile has no master of its own, and a 0 in chosen means
        // the draft holds none.
        QTest::addColumn<QString>("departmentName");
        QTest::addColumn<qint64>("departmentId");
        QTest::addColumn<qint64>("chosen");

        QTest::newRow("by name") << "Haematology" << qint64(2) << qint64(2);
        // Names are compared with regard to case, so "haematology" matches no master and the
        // profile's own id 2 decides.
        QTest::newRow("name differs in case: own master") << "haematology" << qint64(2) << qint64(2);
        // Only masters 1 and 2 are passed in. Id 40 is kept all the same, so saving does not move
        // the profile to another master.
        QTest::newRow("own master not loaded is kept") << "Serology" << qint64(40) << qint64(40);
        QTest::newRow("no master at all") << "" << qint64(0) << qint64(0);
    }
    void profileMasterOnEdit()
    {
        QFETCH(QString, departmentName);
        QFETCH(qint64, departmentId);
        QFETCH(qint64, chosen);

        DepartmentModel first{1, QStringLiteral("Biochemistry"), std::nullopt, 0, 0, {}};
        DepartmentModel second{2, QStringLiteral("Haematology"), std::nullopt, 0, 0, {}};
        TestPackageModel profile;
        profile.id = 5;
        profile.name = QStringLiteral("CBC");
        profile.price = profile.ownPrice = Money::ofRupees(400.0);
        // An empty name or a zero id leaves the optional unset, as for a profile that came without
        // that field.
        if (!departmentName.isEmpty())
            profile.departmentName = departmentName;
        if (departmentId)
            profile.departmentId = departmentId;
        const ProfileDraft draft = ProfileDraft::forEdit(profile, {first, second}).value();
        QCOMPARE(draft.masterId ? draft.masterId->value() : 0, chosen);
        // Whole rupees are shown without decimals. Amounts with paise get two digits, such as
        // "499.50" in the next test.
        QCOMPARE(draft.priceText, QStringLiteral("400"));
        const QJsonValue sent = draft.toBody().value("test_master_id");
        // Without a master the body holds null, not an id of 0.
        QCOMPARE(sent.isNull(), chosen == 0);
    }

    // The edit form opens with the price and offer the server holds for the profile, and an
    // untouched save sends those back: never what its tests add up to, nor the price the
    // server worked out, nor no offer for an offer of 0. A profile saved with no price asks
    // for one.
    void profileEditSavesBackTheServersPrice_data()
    {
        // The profile is given as raw JSON so that parsing, draft and body are checked as one
        // path.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QJsonValue>("sent");   // undefined: refused
        QTest::addColumn<QString>("shownOffer");
        QTest::addColumn<QJsonValue>("sentOffer");
        // A fragment without outer braces: the rows put it after a text ending in a comma and add
        // the closing brace. The two prices add up to 400, a sum that must not turn up as the
        // profile's price.
        const char *tests = R"("tests":[{"id":1,"price":150},{"id":2,"price":250}])";
        const QJsonValue noOffer(QJsonValue::Null);
        QTest::newRow("its own price") << QByteArray(R"({"id":5,"name":"Liver","price":500,)") + tests + "}" << "500"
                                       << QJsonValue(500) << "" << noOffer;
        // The price arrives as text here. It is shown with two decimals and sent as the number
        // 499.5.
        QTest::newRow("its own price in paise") << QByteArray(R"({"id":5,"name":"Liver","price":"499.50"})") << "499.50"
                                                << QJsonValue(499.5) << "" << noOffer;
        QTest::newRow("no price: not the tests' 400") << QByteArray(R"({"id":5,"name":"Liver",)") + tests + "}" << ""
                                                      << QJsonValue(QJsonValue::Undefined) << "" << noOffer;
        QTest::newRow("only a worked-out price") << QByteArray(R"({"id":5,"name":"Liver","calculated_price":380,)") + tests + "}"
                                                 << "" << QJsonValue(QJsonValue::Undefined) << "" << noOffer;
        QTest::newRow("an offer in paise") << QByteArray(R"({"id":5,"name":"Liver","price":500,"offer_price":"449.5"})")
                                           << "500" << QJsonValue(500) << "449.50" << QJsonValue(449.5);
        // An offer of 0 is a real value: it is shown as "0" and sent as 0, whereas a missing offer
        // shows an empty field and sends null.
        QTest::newRow("an offer of 0") << QByteArray(R"({"id":5,"name":"Liver","price":500,"offer_price":0})") << "500"
                                       << QJsonValue(500) << "0" << QJsonValue(0);
    }
    void profileEditSavesBackTheServersPrice()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, shown);
        QFETCH(QJsonValue, sent);
        QFETCH(QString, shownOffer);
        QFETCH(QJsonValue, sentOffer);
        const auto profile = TestPackageModel::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(profile);
        const ProfileDraft draft = ProfileDraft::forEdit(*profile, {}).value();
        QCOMPARE(draft.priceText, shown);
        QCOMPARE(draft.offerText, shownOffer);
        // Undefined marks the rows in which the save is held back. They have no body to compare,
        // so the test ends after checking the message.
        if (sent.isUndefined()) {
            QCOMPARE(draft.problem().value_or(QString()), ProfileDraft::kNoPrice);
            return;
        }
        // The draft was made without any master and still has no problem, so an edit does not
        // demand one. An add does, as profileBodyIds shows.
        QVERIFY(!draft.problem());
        QCOMPARE(draft.toBody().value("price"), sent);
        QCOMPARE(draft.toBody().value("offer_price"), sentOffer);
    }

    // A profile the server sent without a name is not called "Checkup Package": its name is
    // not known, and the edit form asks for one rather than saving a made-up one.
    void aNamelessProfileIsAskedForAName()
    {
        // The name key is present with null. The price is set, so the name is the one thing the
        // form has to ask for.
        const auto profile = TestPackageModel::fromJson(QJsonObject{{"id", 5}, {"price", 500}, {"name", QJsonValue::Null}});
        QVERIFY(profile);
        QCOMPARE(profile->name, QString());
        ProfileDraft draft = ProfileDraft::forEdit(*profile, {}).value();
        QCOMPARE(draft.problem(), std::optional<QString>(ProfileDraft::kNoName));
        draft.name = QStringLiteral("Liver");
        QVERIFY(!draft.problem());
        QCOMPARE(draft.toBody().value("name"), QJsonValue("Liver"));
    }

    // A master or test without an id never reaches the profile's body: no department_id
    // of 0, and no test_ids list that would drop the test without one (the name alone
    // is sent).
    void profileBodyIds_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QList<qint64>>("masterIds");
        QTest::addColumn<QList<qint64>>("testIds");
        QTest::addColumn<QJsonValue>("sentMaster");
        QTest::addColumn<QJsonValue>("sentTests");   // undefined: not sent

        const QJsonValue none(QJsonValue::Null);
        // QJsonObject::value() returns undefined for an absent key, so this value checks that the
        // key is not in the body, while none checks for a key sent as null.
        const QJsonValue notSent(QJsonValue::Undefined);
        // An add starts on the first master with a usable id: 0 is passed over and 4 is taken.
        QTest::newRow("add: first master has no id") << false << QList<qint64>{0, 4} << QList<qint64>{} << QJsonValue(4) << notSent;
        QTest::newRow("add: no master has an id") << false << QList<qint64>{0, -1} << QList<qint64>{} << none << notSent;
        QTest::newRow("edit: every test has an id") << true << QList<qint64>{3} << QList<qint64>{7, 9} << QJsonValue(3)
                                                    << QJsonValue(QJsonArray{7, 9});
        // Sending [7] alone would tell the server that the other test is no longer in the profile.
        // One unusable id therefore leaves out the whole list.
        QTest::newRow("edit: a test without an id") << true << QList<qint64>{3} << QList<qint64>{7, 0} << QJsonValue(3) << notSent;
        QTest::newRow("edit: a test still being made") << true << QList<qint64>{3} << QList<qint64>{-1, 7} << QJsonValue(3) << notSent;
        // The master is found by name but has no usable id, and the profile has no own master to
        // fall back on, so null is sent. The test list is judged separately and still goes out.
        QTest::newRow("edit: master of its name has no id") << true << QList<qint64>{0} << QList<qint64>{7} << none
                                                            << QJsonValue(QJsonArray{7});
    }
    void profileBodyIds()
    {
        QFETCH(bool, editing);
        QFETCH(QList<qint64>, masterIds);
        QFETCH(QList<qint64>, testIds);
        QFETCH(QJsonValue, sentMaster);
        QFETCH(QJsonValue, sentTests);

        QList<DepartmentModel> masters;
        // The masters share one name, the same as the profile's departmentName, so an edit finds
        // its master by name and the id alone decides what is sent.
        for (qint64 id : masterIds)
            masters.append(DepartmentModel{id, QStringLiteral("Biochemistry"), std::nullopt, 0, 0, {}});
        TestPackageModel profile;
        profile.id = 12;
        profile.name = QStringLiteral("Liver Profile");
        profile.departmentName = QStringLiteral("Biochemistry");
        for (qint64 id : testIds) {
            TestModel test;
            test.id = id;
            test.name = QStringLiteral("Test %1").arg(id);
            profile.tests.append(test);
        }
        ProfileDraft draft = editing ? ProfileDraft::forEdit(profile, masters).value() : ProfileDraft::forAdd(masters);
        draft.name = QStringLiteral("Liver Panel");
        draft.priceText = QStringLiteral("500");
        const QJsonObject body = draft.toBody();
        QCOMPARE(body.value("department_id"), sentMaster);
        QCOMPARE(body.value("test_master_id"), sentMaster);
        QCOMPARE(body.value("test_ids"), sentTests);
        // Name and price are set at this point, so the message can only come from the missing
        // master.
        if (!editing && sentMaster.isNull())
            QCOMPARE(draft.problem().value_or(QString()), ProfileDraft::kAddIncomplete);
    }

    void profileReadsItsOwnMaster()
    {
        // The id of a nested department object ends up in departmentId. The second profile below
        // has a plain test_master_id instead, and that fills the same field.
        const auto profile = TestPackageModel::fromJson(
            QJsonDocument::fromJson(R"({"id": 3, "name": "Iron", "department": {"id": 6, "name": "Serology"}})").object());
        QVERIFY(profile);
        QCOMPARE(profile->departmentId, std::optional<qint64>(6));
        const auto plain = TestPackageModel::fromJson(QJsonDocument::fromJson(R"({"id": 3, "name": "Iron", "test_master_id": 8})").object());
        QCOMPARE(plain->departmentId, std::optional<qint64>(8));
    }

    // An entry the server listed without a usable id gives no edit draft: an edit could not
    // name it, and a draft without an id would go out as a new entry. With an id, the draft
    // names that entry.
    void editDraftsNameTheirEntry_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::newRow("0") << qint64(0);
        QTest::newRow("-3") << qint64(-3);
        QTest::newRow("12") << qint64(12);
    }
    void editDraftsNameTheirEntry()
    {
        QFETCH(qint64, id);
        // RecordId::of() gives an optional. It is empty for an id that cannot name an entry, and
        // the checks below follow that.
        const std::optional<RecordId> expected = RecordId::of(id);
        const DepartmentModel master{id, QStringLiteral("Biochemistry"), std::nullopt, 0, 0, {}};
        const SampleTypeModel type{id, QStringLiteral("Serum"), std::nullopt, std::nullopt};
        TestPackageModel profile;
        profile.id = id;
        profile.name = QStringLiteral("Liver Profile");
        CalculationModel calculation;
        calculation.id = id;
        calculation.name = QStringLiteral("Globulin");
        calculation.targetTestId = 9;
        calculation.formulaExpression = QStringLiteral("[4] + 1");
        QString refusal;
        const std::optional<CalculationDraft> formula = CalculationDraft::forEdit(calculation, someTests(), &refusal);

        // One check for the four draft types: a draft that exists must carry the expected id, and
        // a draft that is absent is right only if there was no usable id.
        const auto named = [&expected](const auto &draft) { return draft ? draft->id == expected : !expected; };
        QVERIFY(named(MasterDraft::forEdit(master)));
        QVERIFY(named(SampleTypeDraft::forEdit(type)));
        QVERIFY(named(ProfileDraft::forEdit(profile, {})));
        QVERIFY(named(formula));
        // The formula "[4] + 1" can be read, so a refusal here comes from the id alone, and its
        // text must be the one RecordId gives for that case.
        QCOMPARE(refusal, expected ? QString() : RecordId::reason(QStringLiteral("formula"), QStringLiteral("edited")));
    }

    void sampleTypeDraft()
    {
        SampleTypeModel type{4, QStringLiteral("Serum"), QStringLiteral("Standard Specimen Container"), QString()};
        SampleTypeDraft draft = SampleTypeDraft::forEdit(type).value();
        QCOMPARE(draft.guide, QStringLiteral("Standard Specimen Container"));
        draft.name = QStringLiteral("  Serum  ");
        // A guide of blanks is trimmed to an empty text and still sent, under the key description,
        // so clearing the field reaches the server.
        draft.guide = QStringLiteral(" ");
        QCOMPARE(draft.toBody(), (QJsonObject{{"name", "Serum"}, {"description", ""}}));
        // A name of blanks counts as no name.
        draft.name = QStringLiteral("   ");
        QCOMPARE(draft.problem(), std::optional<QString>(SampleTypeDraft::kNoName));
    }

    // A drag and the up/down keys, then the body the order save sends.
    void reorderBodyAfterDrag_data()
    {
        // A step of 0 makes the row a drag that uses from and to. Any other step is a key press,
        // and its to of -1 is not used.
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("step");
        QTest::addColumn<QList<qint64>>("sent");

        // The target is a gap counted in the list before the move. Taking 11 out moves the later
        // rows up by one, so gap 3 becomes position 2 and 11 lands between 13 and 14.
        QTest::newRow("first dropped after the third") << 0 << 3 << 0 << QList<qint64>{12, 13, 11, 14};
        QTest::newRow("last dropped first") << 3 << 0 << 0 << QList<qint64>{14, 11, 12, 13};
        QTest::newRow("dropped on itself") << 1 << 1 << 0 << QList<qint64>{11, 12, 13, 14};
        QTest::newRow("down from second") << 1 << -1 << 1 << QList<qint64>{11, 13, 12, 14};
        // A move past the end of the list leaves the order alone, and the unchanged order is still
        // sent.
        QTest::newRow("up from first changes nothing") << 0 << -1 << -1 << QList<qint64>{11, 12, 13, 14};
    }
    void reorderBodyAfterDrag()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, step);
        QFETCH(QList<qint64>, sent);

        // The answer must be registered before the provider sends its request.
        server().onJson("POST", "/api/pathology/test-packages/5/reorder-tests", 200, QJsonObject{{"success", true}});
        QList<qint64> order{11, 12, 13, 14};
        if (step == 0)
            CatalogRules::dropRow(order, from, to);
        else
            CatalogRules::moveRowBy(order, from, step);
        CatalogDeskProvider desk;
        // Both RecordId calls return optionals; they can be dereferenced because these ids are
        // positive literals.
        const WriteOutcome outcome = QCoro::waitFor(desk.storeTestOrder(*RecordId::of(5), *RecordId::allOf(order)));
        QVERIFY(outcome.done());
        const QList<RecordedRequest> requests = server().requests("POST", "/api/pathology/test-packages/5/reorder-tests");
        QCOMPARE(requests.size(), 1);
        // Comparing the whole object also shows that the body holds nothing besides test_ids.
        QCOMPARE(requests.first().json(), (QJsonObject{{"test_ids", ids(sent)}}));
    }

    void profileOrderRefusedKeepsServerWords()
    {
        // The status is 200 and the refusal stands in the body, so the outcome must follow the
        // success field and not the HTTP code alone.
        server().onJson("POST", "/api/pathology/departments/2/reorder-profiles", 200,
                        QJsonObject{{"success", false}, {"message", "Profiles belong to another master."}});
        CatalogDeskProvider desk;
        const WriteOutcome outcome = QCoro::waitFor(desk.storeProfileOrder(*RecordId::of(2), *RecordId::allOf({7, 6})));
        QVERIFY(outcome.refused());
        QCOMPARE(outcome.message, QStringLiteral("Profiles belong to another master."));
        QCOMPARE(server().requests("POST", "/api/pathology/departments/2/reorder-profiles").first().json(),
                 (QJsonObject{{"profile_ids", QJsonArray{7, 6}}}));
    }

    // Three ticked, one hidden by the search, one refused by the server: only the listed
    // ticked rows are deleted, the refusal is named, and the selection keeps only what is left.
    void bulkDeleteWithOneFailure()
    {
        QJsonArray rows;
        for (int id : {1, 2, 3, 4})
            rows << QJsonObject{{"id", id}, {"name", QStringLiteral("Type %1").arg(id)}};
        server().onJson("GET", "/api/pathology/sample-types", 200, QJsonObject{{"success", true}, {"data", rows}});
        server().onJson("DELETE", "/api/pathology/sample-types/1", 200, QJsonObject{{"success", true}});
        server().onJson("DELETE", "/api/pathology/sample-types/2", 422, QJsonObject{{"message", "Used by 3 tests."}});
        // The delete of 3 would succeed if it were sent, so a wrong request would not show up as a
        // failure. The request count near the end is what proves that it was not sent.
        server().onJson("DELETE", "/api/pathology/sample-types/3", 200, QJsonObject{{"success", true}});

        CatalogDeskProvider desk;
        // The list has to be loaded first, because nameOf() supplies "Type 2" for the report
        // below.
        QCoro::waitFor(desk.loadSampleTypes());
        QCOMPARE(desk.sampleTypes().value().size(), 4);

        CatalogSelection selection;
        selection.set(3, true);
        selection.set(1, true);
        selection.set(2, true);
        const QList<qint64> listed{1, 2, 4};   // the search hides 3
        // Row 4 is listed but not ticked, so not all listed rows are ticked.
        QVERIFY(!selection.allTicked(listed));
        // The result follows the order of the listed rows, 1 then 2, although 2 was ticked last
        // and 3 first.
        const QList<qint64> acted = selection.listedTicked(listed);
        QCOMPARE(acted, (QList<qint64>{1, 2}));

        const BulkDeleteReport report =
            QCoro::waitFor(desk.removeMany(CatalogDeskProvider::Entry::SampleType, RecordId::allOf(acted).value()));
        QCOMPARE(valuesOf(report.deleted), QList<qint64>{1});
        QCOMPARE(report.refused.size(), 1);
        QCOMPARE(report.refused.first().first.value(), 2);
        // A refusal with a status and a message is a known answer, so 2 must not be counted among
        // the ids whose fate is open.
        QVERIFY(report.unknown.isEmpty());
        QCOMPARE(report.text(QStringLiteral("sample type(s)"),
                             [&](RecordId id) { return desk.nameOf(CatalogDeskProvider::Entry::SampleType, id); }),
                 QStringLiteral("1 sample type(s) deleted. Not deleted: Type 2 (Used by 3 tests.)."));
        QCOMPARE(server().requests("DELETE", "/api/pathology/sample-types/3").size(), 0);
        // Removing only what was deleted keeps 3, hidden by the search, and 2, refused by the
        // server. They stay in the order in which they were ticked.
        selection.remove(report.deleted);
        QCOMPARE(selection.ids(), (QList<qint64>{3, 2}));
    }

    void bulkDeleteWithoutAnswerIsNotKnown()
    {
        ApiLimits::defaultMs = 300;
        // A 502 with an HTML page does not say whether the delete took place. The id therefore
        // belongs under unknown, not under deleted or refused, and the text says that it may have
        // been deleted.
        server().on("DELETE", "/api/pathology/test-packages/{id}", FakeResponse::raw(502, "<html>bad gateway</html>"));
        CatalogDeskProvider desk;
        const BulkDeleteReport report = QCoro::waitFor(desk.removeMany(CatalogDeskProvider::Entry::TestProfile, {*RecordId::of(8)}));
        QVERIFY(report.deleted.isEmpty());
        QCOMPARE(valuesOf(report.unknown), QList<qint64>{8});
        QVERIFY(report.text(QStringLiteral("test profile(s)"), [](RecordId) { return QStringLiteral("Lipid"); })
                    .contains(QStringLiteral("may have been deleted")));
    }

    void selectionComparesIds()
    {
        CatalogSelection selection;
        selection.setAll({1, 2, 3}, true);
        // As many other rows listed as are ticked: not all ticked.
        QVERIFY(!selection.allTicked({4, 5, 6}));
        selection.setAll({2, 3}, false);
        QCOMPARE(selection.ids(), QList<qint64>{1});
        // Only 1 is ticked by now and it is not in the list, so nothing is left. keepOnly()
        // narrows the selection and does not tick 2 or 3.
        selection.keepOnly({2, 3});
        QVERIFY(selection.isEmpty());
    }

    void sampleTypeRules_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tone");
        QTest::addColumn<QString>("container");

        // A container nobody named is not known: no tube is guessed from the name (an EDTA
        // tube for blood, a gel tube for serum once).
        QTest::newRow("serum and blood") << "Serum from Blood" << int(CatalogRules::SampleTone::Blood) << "---";
        // When several words match, the order of the rules decides: urine wins over serum here,
        // and blood wins over serum in the row above.
        QTest::newRow("urine and serum") << "Urine Serum" << int(CatalogRules::SampleTone::Urine) << "---";
        // The words are found whatever their case.
        QTest::newRow("capitals") << "WHOLE BLOOD" << int(CatalogRules::SampleTone::Blood) << "---";
        QTest::newRow("other") << "Synovial Fluid" << int(CatalogRules::SampleTone::Other) << "---";
    }
    void sampleTypeRules()
    {
        QFETCH(QString, name);
        QFETCH(int, tone);
        QFETCH(QString, container);
        const SampleTypeModel type{1, name, std::nullopt, std::nullopt};
        QCOMPARE(int(CatalogRules::sampleTone(type)), tone);
        QCOMPARE(CatalogRules::containerText(type), container);
        // A container made of blanks is shown like one that is not given at all.
        QCOMPARE(CatalogRules::containerText(SampleTypeModel{1, name, QStringLiteral(" "), std::nullopt}), container);
        QCOMPARE(CatalogRules::containerText(SampleTypeModel{1, name, QStringLiteral("Red top"), std::nullopt}), "Red top");
    }

    // What a delete and a formula's switch say of each outcome.
    void outcomeWords_data()
    {
        QTest::addColumn<bool>("switching");
        QTest::addColumn<WriteOutcome>("outcome");
        QTest::addColumn<QString>("said");
        // One refusal is used for both actions, so the rows show that the sentence around the
        // server's words comes from the action.
        const WriteOutcome inUse = WriteOutcome::refusedWith(QStringLiteral("Used by 3 tests."), 409);
        QTest::newRow("delete done") << false << WriteOutcome::doneWith() << "Formula deleted.";
        QTest::newRow("delete refused with words") << false << inUse << "LDL was not deleted: Used by 3 tests.";
        // Without words from the server the status code takes their place in the sentence.
        QTest::newRow("delete refused without") << false << WriteOutcome::refusedWith(QString(), 404) << "LDL was not deleted (HTTP 404)";
        QTest::newRow("delete not known") << false << WriteOutcome::unknownOutcome()
                                          << "The server did not answer: LDL may have been deleted. The list is reloaded.";
        // A switch that worked is shown by no message at all. The null QString equals an empty
        // text in the comparison.
        QTest::newRow("switch done says nothing") << true << WriteOutcome::doneWith() << QString();
        QTest::newRow("switch refused") << true << inUse << "The formula was not switched: Used by 3 tests.";
        QTest::newRow("switch not known") << true << WriteOutcome::unknownOutcome()
                                          << "The server did not answer: the formula may have been switched. The list is reloaded.";
    }
    void outcomeWords()
    {
        QFETCH(bool, switching);
        QFETCH(WriteOutcome, outcome);
        QFETCH(QString, said);
        // The delete words are made for one entry, with its name and the sentence for success,
        // while the switch words are fixed and need neither.
        const OutcomeWords words = switching ? CatalogRules::switchWords()
                                             : CatalogRules::deleteWords(QStringLiteral("LDL"), QStringLiteral("Formula deleted."));
        QCOMPARE(outcome.said(words), said);
    }
};

// Starts a QCoreApplication without a GUI, which gives the awaited provider calls their event
// loop. The moc file is included below because a class with Q_OBJECT is defined in this .cpp file
// and not in a header.
QTEST_GUILESS_MAIN(TestCatalogDesk)
#include "tst_catalogdesk.moc"
