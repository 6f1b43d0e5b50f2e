/*
 * Checks the arithmetic and the JSON boundary of a report's payment form: bill data read into
 * details, typed texts worked into figures, and typed texts turned into the body a save sends. The
 * reader and the save builder both return a variant holding either the result or a message text,
 * so a test settles which one it has before opening it. Amounts travel as Money, which can be not
 * known, and that state is followed from the incoming JSON through the sums to the outgoing body.
 * Most tests are tables: a function ending in _data fills named columns, and its partner fetches
 * them by the same names and types. The tests share no state, so their order does not matter.
 */
#include "models/ReportPaymentDraft.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Text that does not parse gives a null document, whose object is empty, so a typing slip in a
// fixture shows up as missing keys and not as a parse error here.
QJsonObject obj(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot's _data partner first, then the slot
// once per row. Each QFETCH must repeat a column's name and type exactly; a mismatch stops the
// test at run time, not at compile time.
class TestReportPayment : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The sum under test is subtotal minus discount plus tax for the net, earlier payments plus
    // the amount typed now for paid, and net minus paid for due.
    void figuresFollowTheFields_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<double>("paidBefore");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QList<double>>("figures");   // subtotal, net, paid, due
        // 500 + 250.50 gives 750.50; less 50 and plus 18 is 718.50; with 100 already paid and
        // nothing typed now, 618.50 is due.
        QTest::newRow("plain bill") << QStringList{"500", "250.50"} << "50" << "18" << 100.0 << ""
                                    << QList<double>{750.5, 718.5, 100, 618.5};
        QTest::newRow("nothing booked") << QStringList{} << "0.00" << "0.00" << 0.0 << "" << QList<double>{0, 0, 0, 0};
        // 100 - 500 + 10 would be -390, so the net stops at 0, and so does the due figure that is
        // worked from it. The subtotal keeps its full 100.
        QTest::newRow("discount above bill and tax: net never below 0")
            << QStringList{"100"} << "500" << "10" << 0.0 << "" << QList<double>{100, 0, 0, 0};
        // Paid is not cut down to the bill: 400 + 900 shows as 1300 against a net of 1000. Due
        // alone is held at 0.
        QTest::newRow("amount above what is left: due never below 0")
            << QStringList{"1000"} << "0" << "0" << 400.0 << "900" << QList<double>{1000, 1000, 1300, 0};
        // Blanks around a number are ignored, so " 200 " counts 200, while "abc", "x" and "ten"
        // add nothing. The figures go on working while a field is half typed; it is the save that
        // refuses such texts.
        QTest::newRow("unreadable texts count 0")
            << QStringList{"abc", " 200 "} << "" << "x" << 0.0 << "ten" << QList<double>{200, 200, 0, 200};
        QTest::newRow("a payment now") << QStringList{"300"} << "0" << "0" << 0.0 << "120.5"
                                       << QList<double>{300, 300, 120.5, 179.5};
        // As a save sends them: fractions of a paisa typed in each field add up to nothing.
        QTest::newRow("each field counts to the paisa") << QStringList{"0.004", "0.004", "100.006"} << "0.004" << "0.004"
                                                        << 0.0 << "0.004" << QList<double>{100.01, 100.01, 0, 100.01};
    }
    void figuresFollowTheFields()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, discount);
        QFETCH(QString, tax);
        QFETCH(double, paidBefore);
        QFETCH(QString, amount);
        QFETCH(QList<double>, figures);
        const auto f = ReportPaymentDraft::figures(prices, discount, tax, Money::ofRupees(paidBefore), amount);
        // The extra parentheses around the list are needed: QCOMPARE is a macro, and the
        // preprocessor would take the commas inside the braces as separators between its
        // arguments.
        QCOMPARE((QList<double>{f.subtotal.rupees(), f.netPayable.rupees(), f.totalPaid.rupees(), f.due.rupees()}), figures);
    }

    // The expected value is the text for the amount field, always with two decimals here, so 0 is
    // "0.00" and not an empty text.
    void payFullDueFillsWhatIsLeft_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<double>("paidBefore");
        QTest::addColumn<QString>("amount");
        // 1000 + 250 - 50 leaves 1200, and 400 of that was paid before, so 800.00 fills the field.
        QTest::newRow("part paid") << QStringList{"1000", "250"} << "50" << 400.0 << "800.00";
        // 150 paid on a bill of 100 would leave -50; the text stops at 0.00, so filling in the
        // full due can never propose a negative payment.
        QTest::newRow("nothing left") << QStringList{"100"} << "0" << 150.0 << "0.00";
        // Half a paisa goes up: 100.005 becomes 100.01.
        QTest::newRow("rounded to paise") << QStringList{"100.005"} << "0" << 0.0 << "100.01";
    }
    void payFullDueFillsWhatIsLeft()
    {
        QFETCH(QStringList, prices);
        QFETCH(QString, discount);
        QFETCH(double, paidBefore);
        QFETCH(QString, amount);
        QCOMPARE(ReportPaymentDraft::fullDueText(prices, discount, QStringLiteral("0"), Money::ofRupees(paidBefore)), amount);
    }

    // The prices are the same in all rows, set in the test itself; the columns vary what surrounds
    // them. Key order in the expected JSON is free, because QJsonObject keeps its keys sorted and
    // both sides are written out from such objects.
    void theSaveBodyIsWhatTheFiguresShow_data()
    {
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("tax");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QJsonObject>("body");
        // Notes lose their outer blanks, and prices are keyed by the record's id written as text,
        // since JSON object keys are strings.
        QTest::newRow("everything given")
            << "25.5" << "9" << "300" << "  UTR 123  "
            << obj(R"({"package_prices": {"3": 1200.0}, "test_prices": {"11": 150.25}, "discount": 25.5, "tax": 9,
                       "add_payment": 300, "payment_mode": "UPI", "notes": "UTR 123"})");
        // An empty amount leaves out add_payment and empty notes leave out notes, but discount and
        // tax are still sent as 0, so clearing a field overwrites the earlier value. The payment
        // mode goes along even without a payment.
        QTest::newRow("emptied discount and tax go as 0, no payment")
            << "" << "  " << "" << ""
            << obj(R"({"package_prices": {"3": 1200.0}, "test_prices": {"11": 150.25}, "discount": 0, "tax": 0,
                       "payment_mode": "UPI"})");
        // 10.005 is sent as 10.01 and 0.004 as 0. An amount typed as 0 is treated like an empty
        // one: no add_payment key at all.
        QTest::newRow("zero amount is no payment, amounts rounded to paise")
            << "10.005" << "0.004" << "0" << ""
            << obj(R"({"package_prices": {"3": 1200.0}, "test_prices": {"11": 150.25}, "discount": 10.01, "tax": 0,
                       "payment_mode": "UPI"})");
    }
    void theSaveBodyIsWhatTheFiguresShow()
    {
        QFETCH(QString, discount);
        QFETCH(QString, tax);
        QFETCH(QString, amount);
        QFETCH(QString, notes);
        QFETCH(QJsonObject, body);
        ReportPaymentDraft::Input input;
        // The row's fourth value, whether its figure was known at the start, is left off here and
        // so counts as known. The blanks around 1200 must not reach the body.
        input.packagePrices = {{RecordId::of(3), QStringLiteral("Lipid Profile"), QStringLiteral(" 1200 ")}};
        // 150.249 is rounded to 150.25 before it is sent, which is the number the expected bodies
        // carry.
        input.testPrices = {{RecordId::of(11), QStringLiteral("ESR"), QStringLiteral("150.249")}};
        input.discount = discount;
        input.tax = tax;
        input.amount = amount;
        input.paymentMode = QStringLiteral("UPI");
        input.notes = notes;
        const auto changes = ReportPaymentDraft::changes(input);
        // The refusal text becomes the failure message, so a failing row tells which field was
        // turned away. The check also has to come before std::get, which throws when the variant
        // holds the other type.
        QVERIFY2(std::holds_alternative<ReportPaymentChanges>(changes),
                 qPrintable(std::get_if<QString>(&changes) ? *std::get_if<QString>(&changes) : QString()));
        // Compared as sent: 9 and 9.0 are the same number on the wire.
        QCOMPARE(QJsonDocument(std::get<ReportPaymentChanges>(changes).toBody()).toJson(QJsonDocument::Compact),
                 QJsonDocument(body).toJson(QJsonDocument::Compact));
    }

    // Just one field is wrong in each row, so the message expected is the same whichever field is
    // checked first.
    void theSaveRefusesWhatItCannotSend_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable price") << "abc" << "0" << "" << "Enter a valid price for ESR.";
        // An emptied price is refused because the row's figure counts as known. With a figure that
        // was not known, a blank price is left out of the body without complaint, as
        // theSaveSendsNoUnknownFigure shows.
        QTest::newRow("emptied price") << "" << "0" << "" << "Enter a valid price for ESR.";
        // A negative number is readable but gets a message of its own, apart from the one for text
        // that is no number.
        QTest::newRow("negative price") << "-5" << "0" << "" << "The price of ESR cannot be negative.";
        QTest::newRow("negative discount") << "100" << "-1" << "" << "The discount cannot be negative.";
        QTest::newRow("unreadable discount") << "100" << "ten" << "" << "Enter a valid discount amount.";
        QTest::newRow("negative payment") << "100" << "0" << "-50" << "The payment cannot be negative.";
        QTest::newRow("unreadable payment") << "100" << "0" << "fifty" << "Enter a valid payment amount.";
    }
    void theSaveRefusesWhatItCannotSend()
    {
        QFETCH(QString, price);
        QFETCH(QString, discount);
        QFETCH(QString, amount);
        QFETCH(QString, message);
        ReportPaymentDraft::Input input;
        // The name given here is the one the price messages quote, which is how the desk can tell
        // the rows apart.
        input.testPrices = {{RecordId::of(11), QStringLiteral("ESR"), price}};
        input.discount = discount;
        // Tax is held at a valid 0 so that it can never be the reason for a refusal in this table.
        input.tax = QStringLiteral("0");
        input.amount = amount;
        const auto changes = ReportPaymentDraft::changes(input);
        QVERIFY(std::holds_alternative<QString>(changes));
        QCOMPARE(std::get<QString>(changes), message);
    }

    // One value of the wrong type in a price, an id or the paid amount turns down the whole bill,
    // with an error naming the key. An empty error column marks the row that must be read.
    void detailsReadNumbersOnlyAsNumbers_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("error");
        // The stray 5 among the packages is skipped because it is no object, leaving one package.
        // The count 4.7 loses its fraction and reads as 4, and the numeric transaction id 77
        // becomes the text "77".
        QTest::newRow("good") << obj(R"({"packages": [{"id": 3, "name": "Lipid", "current_price": 900, "catalog_price": 1000,
                                                        "tests_count": 4.7}, 5],
                                          "unassigned_tests": [{"id": 11, "price": 150}], "discount": 10, "tax": 0,
                                          "paid_amount": 200, "payments": [{"amount": 200, "transaction_id": 77}]})")
                              << "";
        QTest::newRow("price as text") << obj(R"({"unassigned_tests": [{"id": 11, "price": "150"}]})")
                                       << "\"price\" is not a number";
        QTest::newRow("id as text") << obj(R"({"packages": [{"id": "3"}]})") << "\"id\" is not a whole number";
        QTest::newRow("paid as text") << obj(R"({"paid_amount": "200"})") << "\"paid_amount\" is not a number";
        // Prices are saved by id: one that no record has is no id at all.
        for (const char *id : {"9.3e18", "-9.3e18", "1e308", "1.5", "0", "-3", "9007199254740993"})
            QTest::addRow("package id %s", id) << obj((QByteArray(R"({"packages": [{"id": )") + id + "}]}").constData())
                                               << "\"id\" is not a whole number";
        // 9.3e18 lies above the largest signed 64-bit number, about 9.22e18, so it has to be
        // refused before it is turned into an integer. Test ids follow the same rule as package
        // ids.
        QTest::newRow("test id 9.3e18") << obj(R"({"unassigned_tests": [{"id": 9.3e18, "price": 150}]})")
                                        << "\"id\" is not a whole number";
    }
    void detailsReadNumbersOnlyAsNumbers()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, error);
        const auto details = ReportPaymentDetails::fromJson(data);
        // Rows expecting an error end inside this branch; the checks after it are written for the
        // one good row and its exact values.
        if (!error.isEmpty()) {
            QVERIFY(std::holds_alternative<QString>(details));
            QCOMPARE(std::get<QString>(details), error);
            return;
        }
        QVERIFY(std::holds_alternative<ReportPaymentDetails>(details));
        const auto &d = std::get<ReportPaymentDetails>(details);
        QCOMPARE(d.packages.size(), 1);
        QCOMPARE(d.packages[0].testsCount, std::optional<qint64>(4));
        QCOMPARE(d.packages[0].currentPrice.rupeesIfKnown(), std::optional<double>(900.0));
        // A name and a payment's mode nobody gave are empty, not known ("Test" and "Cash" once
        // stood in for them).
        QCOMPARE(d.unassignedTests[0].name, "");
        // Comparing with an optional keeps a paid amount of 0 apart from one that is not known,
        // which would be an empty optional.
        QCOMPARE(d.paidAmount.rupeesIfKnown(), std::optional<double>(200.0));
        QCOMPARE(d.payments[0].paymentMode, "");
        QCOMPARE(d.payments[0].transactionId, "77");
    }

    // A profile's or test's name and a past payment's mode absent, null or of another kind
    // are not known: empty, never "Profile", "Test" or "Cash".
    void detailsTextsNotGiven_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::newRow("absent") << obj(R"({"packages": [{"id": 3}], "unassigned_tests": [{"id": 11}],
                                           "payments": [{"amount": 200}]})");
        QTest::newRow("null") << obj(R"({"packages": [{"id": 3, "name": null}], "unassigned_tests": [{"id": 11, "name": null}],
                                         "payments": [{"amount": 200, "payment_mode": null}]})");
        // An object or a list in place of a text is tolerated and read as empty, unlike a price of
        // the wrong type, which refuses the whole bill.
        QTest::newRow("another kind") << obj(R"({"packages": [{"id": 3, "name": {"n": 1}}],
                                                 "unassigned_tests": [{"id": 11, "name": [1]}],
                                                 "payments": [{"amount": 200, "payment_mode": {"m": "cash"}}]})");
    }
    void detailsTextsNotGiven()
    {
        QFETCH(QJsonObject, data);
        const auto details = ReportPaymentDetails::fromJson(data);
        QVERIFY(std::holds_alternative<ReportPaymentDetails>(details));
        const auto &d = std::get<ReportPaymentDetails>(details);
        // QCOMPARE on QString treats a null and an empty string as equal, so either form passes
        // here.
        QCOMPARE(d.packages.value(0).name, QString());
        QCOMPARE(d.unassignedTests.value(0).name, QString());
        QCOMPARE(d.payments.value(0).paymentMode, QString());
    }

    // The count of a package's tests is shown only: one that is missing, no number or no
    // count of anything is not known, never a made-up 1.
    void packageTestsCount_data()
    {
        QTest::addColumn<QJsonValue>("count");
        QTest::addColumn<QJsonValue>("shown");
        // Undefined stands for a key that is left out, and the default QJsonValue, which is null,
        // for a count that is not known.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QJsonValue();
        QTest::newRow("whole") << QJsonValue(12) << QJsonValue(12);
        // 0 is a real count and must stay apart from not known; a plain truth test on the number
        // would mix the two up.
        QTest::newRow("zero") << QJsonValue(0) << QJsonValue(0);
        // 2147483647 is 2^31 - 1 and still accepted; the row for 2147483648 shows that one more is
        // not.
        QTest::newRow("largest") << QJsonValue(2147483647.0) << QJsonValue(2147483647);
        QTest::newRow("text") << QJsonValue("12") << QJsonValue();
        QTest::newRow("past 2^31 - 1") << QJsonValue(2147483648.0) << QJsonValue();
        QTest::newRow("negative") << QJsonValue(-4) << QJsonValue();
        // C++ leaves the conversion of a double to an integer undefined when the value does not
        // fit, so the range must be checked on the double first. The next two rows press on the
        // same rule from below and from far above.
        QTest::newRow("9.3e18") << QJsonValue(9.3e18) << QJsonValue();
        QTest::newRow("-9.3e18") << QJsonValue(-9.3e18) << QJsonValue();
        QTest::newRow("1e308") << QJsonValue(1e308) << QJsonValue();
    }
    void packageTestsCount()
    {
        QFETCH(QJsonValue, count);
        QFETCH(QJsonValue, shown);
        QJsonObject package{{"id", 3}, {"name", "Lipid"}};
        // Leaving the key out is what makes the absent case differ from a key present with null.
        if (!count.isUndefined())
            package.insert("tests_count", count);
        const auto details = ReportPaymentDetails::fromJson(QJsonObject{{"packages", QJsonArray{package}}});
        QVERIFY(std::holds_alternative<ReportPaymentDetails>(details));
        const auto &d = std::get<ReportPaymentDetails>(details);
        QCOMPARE(d.packages.size(), 1);
        // The optional is folded into a JSON value, null when empty, so that one comparison covers
        // both whether the count is known and what it is.
        QCOMPARE(d.packages[0].testsCount ? QJsonValue(*d.packages[0].testsCount) : QJsonValue(), shown);
    }

    // A figure below 0 or past the money limit is no amount anyone billed: 0 and not known,
    // never a reason to turn the whole bill away.
    void detailsAmountsThatCannotBeRight_data()
    {
        // The flags and the amounts follow one order in the columns, in the arguments of bill and
        // in the list read back below. A new figure has to be added at the same place in all of
        // them.
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("known");   // package price, catalogue, test price, discount, tax, paid, payment
        QTest::addColumn<QString>("amounts");
        // The figures come in as text and not as numbers so that a row can also place null or a
        // quoted string in the JSON.
        const auto bill = [](const char *price, const char *catalog, const char *testPrice, const char *discount,
                             const char *tax, const char *paid, const char *payment) {
            return QJsonDocument::fromJson(QStringLiteral(R"({"packages": [{"id": 202, "current_price": %1, "catalog_price": %2}],
                "unassigned_tests": [{"id": 11, "price": %3}], "discount": %4, "tax": %5, "paid_amount": %6,
                "payments": [{"amount": %7}]})")
                                               .arg(price, catalog, testPrice, discount, tax, paid, payment)
                                               .toUtf8())
                .object();
        };
        QTest::newRow("all readable") << bill("900", "1000", "150", "10", "5", "200", "200") << "1111111"
                                      << "900 1000 150 10 5 200 200";
        // The limit applies to each figure separately: 2e12 and 1e13 fail just as 1e308 does, and
        // the bill itself is still read.
        QTest::newRow("past the money limit") << bill("1e308", "1e13", "1e308", "1e308", "2e12", "1e308", "1e308")
                                              << "0000000" << "0 0 0 0 0 0 0";
        // Even -0.01 is not known; it is not rounded or lifted to a known 0.
        QTest::newRow("below 0") << bill("-5", "-1", "-0.01", "-10", "-5", "-5", "-200") << "0000000" << "0 0 0 0 0 0 0";
        // 1e12 rupees is still accepted, so the limit itself belongs to the allowed range.
        QTest::newRow("the largest amount") << bill("1e12", "0", "0", "0", "0", "1e12", "1e12") << "1111111"
                                            << "1000000000000 0 0 0 0 1000000000000 1000000000000";
        QTest::newRow("null: not known") << bill("null", "null", "null", "null", "null", "null", "null") << "0000000"
                                         << "0 0 0 0 0 0 0";
        QTest::newRow("absent: not known") << QJsonObject{{"packages", QJsonArray{QJsonObject{{"id", 202}}}},
                                                          {"unassigned_tests", QJsonArray{QJsonObject{{"id", 11}}}},
                                                          {"payments", QJsonArray{QJsonObject{}}}}
                                           << "0000000" << "0 0 0 0 0 0 0";
        // A given 0 is known. Compared with the two rows before it the amounts are the same, and
        // the flags alone tell them apart.
        QTest::newRow("0: known") << bill("0", "0", "0", "0", "0", "0", "0") << "1111111" << "0 0 0 0 0 0 0";
        // A past payment's amount of the wrong type affects that amount alone, while a price or
        // paid_amount given as text refuses the whole bill.
        QTest::newRow("a payment's amount as text: not known") << bill("900", "1000", "150", "10", "5", "200", "\"200\"")
                                                               << "1111110" << "900 1000 150 10 5 200 0";
    }
    void detailsAmountsThatCannotBeRight()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, known);
        QFETCH(QString, amounts);
        const auto details = ReportPaymentDetails::fromJson(data);
        QVERIFY(std::holds_alternative<ReportPaymentDetails>(details));
        const auto &d = std::get<ReportPaymentDetails>(details);
        QCOMPARE(d.packages.size(), 1);
        QCOMPARE(d.unassignedTests.size(), 1);
        QCOMPARE(d.payments.size(), 1);
        const QList<Money> read{d.packages[0].currentPrice, d.packages[0].catalogPrice, d.unassignedTests[0].price, d.discount,
                                d.tax, d.paidAmount, d.payments[0].amount};
        QString shownFlags;
        for (const Money &a : read)
            shownFlags += a.known() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(shownFlags, known);
        QStringList shownAmounts;
        // The 'f' format without decimals writes 1e12 out in full; the default format would give
        // 1e+12 and miss the expected text.
        for (const Money &a : read)
            shownAmounts << QString::number(a.known() ? a.rupees() : 0, 'f', 0);
        QCOMPARE(shownAmounts.join(' '), amounts);
    }

    // A field that started from an unknown figure and is still blank leaves every sum it
    // enters not known; typed, it counts as any other. An unknown paid amount leaves the
    // paid and due figures not known.
    void figuresWithUnknownFigures_data()
    {
        QTest::addColumn<QString>("price");          // the package's field; its figure was not known
        QTest::addColumn<bool>("discountKnown");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<bool>("paidKnown");
        QTest::addColumn<QString>("known");          // subtotal, net, paid, due
        // Entries under a 0 flag are not compared, since such a figure is expected to read as the
        // not-known text. Known figures are compared as rupee text with two decimals, after the
        // grouping commas are taken out.
        QTest::addColumn<QList<double>>("figures");
        QTest::addColumn<QString>("fullDue");        // "-": not known
        QTest::newRow("price left blank") << "" << true << "0" << true << "0010" << QList<double>{150, 150, 100, 50} << "-";
        QTest::newRow("price of blanks") << "  " << true << "0" << true << "0010" << QList<double>{150, 150, 100, 50} << "-";
        // 900 + 150 is 1050, less 50 is 1000, and 100 paid before leaves 900. Once a price is
        // typed, nothing remains of its unknown start.
        QTest::newRow("price typed") << "900" << true << "50" << true << "1111" << QList<double>{1050, 1000, 100, 900}
                                     << "900.00";
        // A typed 0 is an answer and makes all four figures known: 150 - 100 leaves 50. A blank
        // field in the same place does not.
        QTest::newRow("price typed as 0") << "0" << true << "0" << true << "1111" << QList<double>{150, 150, 100, 50} << "50.00";
        // The subtotal of 1050 does not depend on the discount and stays known, as does the 100
        // paid; net and due are lost.
        QTest::newRow("discount not known, left blank") << "900" << false << "" << true << "1010"
                                                        << QList<double>{1050, 1050, 100, 950} << "-";
        QTest::newRow("discount not known, typed") << "900" << false << "50" << true << "1111"
                                                   << QList<double>{1050, 1000, 100, 900} << "900.00";
        QTest::newRow("paid not known") << "900" << true << "0" << false << "1100" << QList<double>{1050, 1050, 0, 1050} << "-";
        // The figures take 1e308 as 0 and stay known, in the same way as unreadable text. The save
        // is stricter and refuses the same price.
        QTest::newRow("a typed price past the money limit counts 0")
            << "1e308" << true << "0" << true << "1111" << QList<double>{150, 150, 100, 50} << "50.00";
    }
    void figuresWithUnknownFigures()
    {
        QFETCH(QString, price);
        QFETCH(bool, discountKnown);
        QFETCH(QString, discount);
        QFETCH(bool, paidKnown);
        QFETCH(QString, known);
        QFETCH(QList<double>, figures);
        QFETCH(QString, fullDue);
        ReportPaymentDraft::Input input;
        // The false marks the figure as not known at the start; together with a blank text it
        // makes the sums unknown. The test row below leaves the flag off and counts as known.
        input.packagePrices = {{RecordId::of(202), QStringLiteral("Lipid Profile"), price, false}};
        input.testPrices = {{RecordId::of(11), QStringLiteral("ESR"), QStringLiteral("150")}};
        input.discount = discount;
        input.discountKnown = discountKnown;
        input.tax = QStringLiteral("0");
        const Money paidBefore = paidKnown ? Money::ofRupees(100) : Money::notKnown();
        const auto f = ReportPaymentDraft::figures(input, paidBefore);
        const QList<Money> worked{f.subtotal, f.netPayable, f.totalPaid, f.due};
        QString shown;
        for (const Money &figure : worked)
            shown += figure.known() ? QLatin1Char('1') : QLatin1Char('0');
        QCOMPARE(shown, known);
        // A figure not known has no amount, so it is shown as "---".
        for (qsizetype i = 0; i < worked.size(); ++i)
            QCOMPARE(worked[i].known() ? worked[i].text().remove(QLatin1Char(',')) : worked[i].text(),
                     known[i] == QLatin1Char('1') ? QStringLiteral("₹") + QString::number(figures[i], 'f', 2) : kMoneyNotKnown);
        // With any part of the due unknown the optional is empty, so there is no text to put in
        // the amount field; "-" marks that in the table.
        QCOMPARE(ReportPaymentDraft::fullDueText(input, paidBefore).value_or(QStringLiteral("-")), fullDue);
    }

    // Nothing the desk did not type goes back for a figure that was not known: no null, no
    // made-up 0, no number past the money limit.
    void theSaveSendsNoUnknownFigure_data()
    {
        QTest::addColumn<QString>("price");   // the package's field; its figure was not known
        QTest::addColumn<QString>("tax");     // the tax field; its figure was not known
        QTest::addColumn<QString>("body");    // compact JSON, or the refusal
        // The only package has nothing to send, so the package_prices key goes too, not just its
        // entry. Tax is missing as well, where a known tax left blank would be sent as 0.
        QTest::newRow("left blank: left out") << "" << "" << R"({"discount":5,"payment_mode":"Cash","test_prices":{"11":150}})";
        QTest::newRow("typed: sent as typed")
            << " 1250.5 " << "18"
            << R"({"discount":5,"package_prices":{"202":1250.5},"payment_mode":"Cash","tax":18,"test_prices":{"11":150}})";
        // A typed 0 is sent for both fields, so a desk that means 0 can say so even though the old
        // figure was not known.
        QTest::newRow("typed 0: sent") << "0" << "0"
                                       << R"({"discount":5,"package_prices":{"202":0},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})";
        QTest::newRow("price typed past the money limit: refused") << "1e308" << "" << "Enter a valid price for Lipid Profile.";
        // A number of 309 nines is above the largest double, about 1.8e308, so reading it
        // overflows; it must end in the same refusal as any other invalid price.
        QTest::newRow("price of 309 digits: refused") << QString(309, QLatin1Char('9')) << ""
                                                      << "Enter a valid price for Lipid Profile.";
        // 5e12 is an ordinary double but above the 1e12 limit, so being readable is not enough for
        // a typed amount.
        QTest::newRow("tax typed past the money limit: refused") << "" << "5e12" << "Enter a valid tax amount.";
    }
    void theSaveSendsNoUnknownFigure()
    {
        QFETCH(QString, price);
        QFETCH(QString, tax);
        QFETCH(QString, body);
        ReportPaymentDraft::Input input;
        input.packagePrices = {{RecordId::of(202), QStringLiteral("Lipid Profile"), price, false}};
        input.testPrices = {{RecordId::of(11), QStringLiteral("ESR"), QStringLiteral("150")}};
        input.discount = QStringLiteral("5");
        input.tax = tax;
        input.taxKnown = false;
        input.paymentMode = QStringLiteral("Cash");
        const auto changes = ReportPaymentDraft::changes(input);
        // The column holds either a body or a message. If a row expecting a body is refused, this
        // comparison fails and prints the refusal beside the JSON.
        if (const QString *refusal = std::get_if<QString>(&changes)) {
            QCOMPARE(*refusal, body);
            return;
        }
        QCOMPARE(QString::fromUtf8(QJsonDocument(std::get<ReportPaymentChanges>(changes).toBody()).toJson(QJsonDocument::Compact)),
                 body);
    }

    // Prices are sent by id: an id listed twice is one row, in its first place, with the
    // later entry's name and price.
    void eachIdIsOneRow()
    {
        // The repeats are set apart by other rows, so merging has to look through the whole list
        // and not just at the neighbour. Test 12 is repeated unchanged and must also end as one
        // row.
        const auto details = ReportPaymentDetails::fromJson(obj(R"({
            "packages": [{"id": 3, "name": "Lipid", "current_price": 900}, {"id": 4, "name": "CBC", "current_price": 500},
                         {"id": 3, "name": "Lipid Profile", "current_price": 950}],
            "unassigned_tests": [{"id": 11, "name": "ESR", "price": 150}, {"id": 12, "name": "CRP", "price": 300},
                                 {"id": 11, "name": "ESR Westergren", "price": 175}, {"id": 12, "name": "CRP", "price": 300}]})"));
        QVERIFY(std::holds_alternative<ReportPaymentDetails>(details));
        const auto &d = std::get<ReportPaymentDetails>(details);
        QStringList packages, tests;
        for (const auto &p : d.packages)
            packages << QStringLiteral("%1 %2 %3").arg(p.id->value()).arg(p.name).arg(p.currentPrice.rupees());
        for (const auto &t : d.unassignedTests)
            tests << QStringLiteral("%1 %2 %3").arg(t.id->value()).arg(t.name).arg(t.price.rupees());
        // Id 3 stays ahead of 4 although its later entry came last, and it takes that entry's name
        // and its price of 950.
        QCOMPARE(packages, (QStringList{"3 Lipid Profile 950", "4 CBC 500"}));
        QCOMPARE(tests, (QStringList{"11 ESR Westergren 175", "12 CRP 300"}));
    }

    // A profile or test listed without an id (absent or null) is a row of its own, never
    // merged with another such row, and its price never goes out: no key names it.
    void rowsWithoutAnIdStayApartAndAreNotSent_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QStringList>("rows");   // id (or "-") and name, in order
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QByteArray>("body");
        // 900 + 500 + 600 makes 2000.00 although the body carries just the 600 of id 3.
        QTest::newRow("two profiles without an id")
            << obj(R"({"packages": [{"name": "Lipid", "current_price": 900}, {"id": null, "name": "Thyroid", "current_price": 500},
                                    {"id": 3, "name": "CBC", "current_price": 600}]})")
            << QStringList{"- Lipid", "- Thyroid", "3 CBC"} << "2000.00"
            << QByteArray(R"({"discount":0,"package_prices":{"3":600},"tax":0})");
        // Two rows of the same name stay separate, so both prices count: 150 + 200 + 300 is
        // 650.00. Merging by name would lose one of them.
        QTest::newRow("two tests without an id, of one name")
            << obj(R"({"unassigned_tests": [{"name": "ESR", "price": 150}, {"name": "ESR", "price": 200},
                                            {"id": 11, "name": "CRP", "price": 300}]})")
            << QStringList{"- ESR", "- ESR", "11 CRP"} << "650.00" << QByteArray(R"({"discount":0,"tax":0,"test_prices":{"11":300}})");
        // With no id to use as a key, both price maps disappear from the body. The unnamed test
        // shows as "- ", its blank being the separator before an empty name.
        QTest::newRow("nothing with an id")
            << obj(R"({"packages": [{"name": "Lipid", "current_price": 900}], "unassigned_tests": [{"price": 150}]})")
            << QStringList{"- Lipid", "- "} << "1050.00" << QByteArray(R"({"discount":0,"tax":0})");
    }
    void rowsWithoutAnIdStayApartAndAreNotSent()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QStringList, rows);
        QFETCH(QString, subtotal);
        QFETCH(QByteArray, body);
        const auto details = ReportPaymentDetails::fromJson(data);
        QVERIFY(std::holds_alternative<ReportPaymentDetails>(details));
        const auto &d = std::get<ReportPaymentDetails>(details);
        QStringList shown;
        ReportPaymentDraft::Input input;
        // The id is optional and must be tested before use; a dash stands in for a missing one.
        const auto idText = [](const std::optional<RecordId> &id) { return id ? id->text() : QStringLiteral("-"); };
        for (const auto &p : d.packages) {
            shown << idText(p.id) + QLatin1Char(' ') + p.name;
            // The rows go from the details into the input one by one, id and all, even when the id
            // is empty: figures need the price, and changes has to drop it by itself.
            input.packagePrices.append({p.id, p.name, p.currentPrice.plainText()});
        }
        for (const auto &t : d.unassignedTests) {
            shown << idText(t.id) + QLatin1Char(' ') + t.name;
            input.testPrices.append({t.id, t.name, t.price.plainText()});
        }
        QCOMPARE(shown, rows);
        // No payment mode is set on this input, which is why the expected bodies have no
        // payment_mode key.
        input.discount = QStringLiteral("0");
        input.tax = QStringLiteral("0");
        // Billed all the same: the figures count every row.
        QCOMPARE(ReportPaymentDraft::figures(input, Money::ofPaise(0)).subtotal.plainText(), subtotal);
        const auto changes = ReportPaymentDraft::changes(input);
        QVERIFY(std::holds_alternative<ReportPaymentChanges>(changes));
        QCOMPARE(QJsonDocument(std::get<ReportPaymentChanges>(changes).toBody()).toJson(QJsonDocument::Compact), body);
    }
};

// Runs the tests under QCoreApplication, so no display is needed. The include after it brings in
// the meta-object code, which a Q_OBJECT class defined in a .cpp needs in the same source.
QTEST_GUILESS_MAIN(TestReportPayment)
#include "tst_reportpayment.moc"
