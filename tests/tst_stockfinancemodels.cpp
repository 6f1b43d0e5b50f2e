/*
 * Checks how the stock and ledger models read loosely typed JSON, and what the edit forms and the
 * table then make of it. The thread through the tests is that a value which is missing or
 * unreadable stays recognisably unknown: it is shown as a placeholder, written back as null or
 * left out, and asked for again by a draft. Most slots take JSON from a table row, build a model
 * with fromJson, and follow it into toJson, StockRules, StockTableModel or a draft. No server is
 * involved and the slots share no state, so they can run in any order.
 */
#include "models/ExpenseModel.h"
#include "models/FieldRead.h"
#include "models/FinanceEntryDraft.h"
#include "models/IncomeModel.h"
#include "models/LedgerTableModel.h"
#include "models/StockItemDraft.h"
#include "models/StockItemModel.h"
#include "models/StockMovementModel.h"
#include "models/StockMovementDraft.h"
#include "models/StockRules.h"
#include "models/StockTableModel.h"

#include <QJsonDocument>
#include <QTimeZone>
#include <QTest>

namespace {
// Text that does not parse, or whose top level is not an object, gives an empty object. A typing
// slip in a row's JSON therefore looks like "all fields missing" and not like a parse error.
QJsonObject parse(const QByteArray &json) { return QJsonDocument::fromJson(json).object(); }
// A default-made QJsonValue is JSON null, so an empty optional matches the rows that expect null,
// while a stored 0 remains a number and does not.
QJsonValue orNone(const std::optional<double> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
// Keeps a text that is present but empty apart from one that was not given: the first becomes "",
// the second null.
QJsonValue orNone(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(); }
} // namespace

class TestStockFinanceModels : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A stock count or reorder level that is missing or no whole number is not known: never
    // 0 or 10 (which would call the item low, or not), and written back as null.
    void stockItemIntegers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QJsonValue>("stock");
        QTest::addColumn<QJsonValue>("reorder");
        const QJsonValue none;
        QTest::newRow("numbers") << QByteArray(R"({"current_stock": 40, "reorder_level": 5})") << QJsonValue(40) << QJsonValue(5);
        // Numbers sent as text are accepted, with blanks around them ignored: " 12 " is 12.
        // Writing the item back turns them into JSON numbers.
        QTest::newRow("texts") << QByteArray(R"({"current_stock": "25", "reorder_level": " 12 "})") << QJsonValue(25) << QJsonValue(12);
        // A fraction is not rounded or cut: 12.5 becomes unknown, since neither 12 nor 13 is what
        // the server said.
        QTest::newRow("real fraction") << QByteArray(R"({"current_stock": 12.5, "reorder_level": 2.5})") << none << none;
        // Text is judged by its form, so "12.00" is unknown although its value is whole. The next
        // row shows the difference from a JSON number, where 3.0 is accepted as 3.
        QTest::newRow("decimal text") << QByteArray(R"({"current_stock": "12.00", "reorder_level": "5.0"})") << none << none;
        // Decoded JSON keeps no difference between 3.0 and 3.
        QTest::newRow("whole value with fraction") << QByteArray(R"({"current_stock": 3.0})") << QJsonValue(3) << none;
        QTest::newRow("missing") << QByteArray("{}") << none << none;
        QTest::newRow("not numbers") << QByteArray(R"({"current_stock": "lots", "reorder_level": "n/a"})") << none << none;
        // The boolean true must not slip through as 1.
        QTest::newRow("null and boolean") << QByteArray(R"({"current_stock": null, "reorder_level": true})") << none << none;
        // Negative counts are whole numbers and are kept as they came, unlike negative money,
        // which is treated as unknown further down.
        QTest::newRow("negative") << QByteArray(R"({"current_stock": -4, "reorder_level": "-1"})") << QJsonValue(-4) << QJsonValue(-1);
        // A reorder level of 0 is a given value. Code that tests the number instead of the
        // optional would turn it into unknown.
        QTest::newRow("zero reorder level kept") << QByteArray(R"({"reorder_level": 0})") << none << QJsonValue(0);
    }
    void stockItemIntegers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QJsonValue, stock);
        QFETCH(QJsonValue, reorder);
        const StockItemModel item = StockItemModel::fromJson(parse(json));
        QCOMPARE(item.currentStock ? QJsonValue(*item.currentStock) : QJsonValue(), stock);
        QCOMPARE(item.reorderLevel ? QJsonValue(*item.reorderLevel) : QJsonValue(), reorder);
        // Reading and writing have to agree: what was read as unknown goes out as an explicit
        // null, and the key is not dropped.
        const QJsonObject back = item.toJson();
        QCOMPARE(back.value("current_stock"), stock.isUndefined() ? QJsonValue(QJsonValue::Null) : stock);
        QCOMPARE(back.value("reorder_level"), reorder.isUndefined() ? QJsonValue(QJsonValue::Null) : reorder);
    }

    // An item whose stock or reorder level is not known is not counted low, nor shown as in
    // stock; its level reads "---". The edit form asks for a level rather than sending a
    // made-up 10, and a level the desk types goes as typed.
    void stockLevelNotGiven_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("low");
        QTest::addColumn<QString>("stockText");
        QTest::addColumn<QString>("levelText");
        QTest::addColumn<int>("tone");
        QTest::newRow("both known, low") << QByteArray(R"({"id": 1, "name": "Kit", "current_stock": 4, "reorder_level": 5})") << true << "4"
                                         << "5" << int(Tone::danger);
        QTest::newRow("both known, in stock") << QByteArray(R"({"id": 1, "name": "Kit", "current_stock": 40, "reorder_level": 5})") << false
                                              << "40" << "5" << int(Tone::success);
        QTest::newRow("no level") << QByteArray(R"({"id": 1, "name": "Kit", "current_stock": 4})") << false << "4" << "---" << int(Tone::neutral);
        QTest::newRow("level null") << QByteArray(R"({"id": 1, "name": "Kit", "current_stock": 40, "reorder_level": null})") << false << "40"
                                    << "---" << int(Tone::neutral);
        QTest::newRow("no stock") << QByteArray(R"({"id": 1, "name": "Kit", "reorder_level": 5})") << false << "---" << "5" << int(Tone::neutral);
    }
    void stockLevelNotGiven()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, low);
        QFETCH(QString, stockText);
        QFETCH(QString, levelText);
        QFETCH(int, tone);
        const StockItemModel item = StockItemModel::fromJson(parse(json));
        QCOMPARE(StockRules::isLow(item), low);
        // The count and the low_stock filter must follow isLow. If one of them had its own rule,
        // the number shown and the rows listed could disagree.
        QCOMPARE(StockRules::countLow({item}), low ? 1 : 0);
        QCOMPARE(StockRules::visible({item}, QString(), "low_stock").size(), low ? 1 : 0);
        StockTableModel model;
        model.setRows({item});
        QCOMPARE(model.index(0, StockTableModel::CurrentStock).data().toString(), stockText);
        QCOMPARE(model.index(0, StockTableModel::ReorderLevel).data().toString(), levelText);
        // The tone is read through its own role on the stock cell, apart from the displayed text,
        // and compared as an int like the column that holds the expectation.
        QCOMPARE(int(model.index(0, StockTableModel::CurrentStock).data(ListRoles::PillTone).value<Tone>()), tone);

        StockItemDraft edit = StockItemDraft::forEdit(item);
        // The JSON rows give no category or unit, and problem() asks for both. They are filled in
        // first so that the reorder level is the one thing left that can be missing below.
        edit.category = QStringLiteral("Reagents");
        edit.unit = QStringLiteral("Kits");
        // With the level unknown the form's field is blank, the draft refuses to save and the body
        // has no reorder_level key at all. Typing 7 then clears the problem, so the common checks
        // below hold for both kinds of row.
        if (!item.reorderLevel) {
            QCOMPARE(edit.reorderLevel, QString());
            QCOMPARE(edit.problem(), StockItemDraft::kRequired);
            QVERIFY(!edit.toBody().contains("reorder_level"));
            edit.reorderLevel = QStringLiteral("7");
        }
        QCOMPARE(edit.problem(), QString());
        // The body holds a number although the form field is text: 5 for the rows that brought a
        // level, 7 for those where it was typed above.
        QCOMPARE(edit.toBody().value("reorder_level"), QJsonValue(item.reorderLevel ? *item.reorderLevel : 7));

        // A stock out of an item whose stock is not known is bounded by nothing made up.
        StockMovementDraft out = StockMovementDraft::forItem(item, StockMovementDraft::Direction::out);
        out.quantity = QStringLiteral("30");
        // Asking for 30 passes with a stock of 40, is turned down with a stock of 4, and passes
        // when the stock is unknown, because there is no figure to compare with.
        QCOMPARE(out.problem().isEmpty(), !item.currentStock || *item.currentStock >= 30);
    }

    // A new item's level cleared by the desk is asked for, never sent as 10.
    void aNewItemsClearedLevelIsAskedFor()
    {
        StockItemDraft add = StockItemDraft::forNew();
        add.name = QStringLiteral("Kit");
        add.category = QStringLiteral("Reagents");
        add.unit = QStringLiteral("Kits");
        QCOMPARE(add.problem(), QString());
        QCOMPARE(add.toBody().value("reorder_level"), QJsonValue(10));   // the visible "10" the form starts with
        // A field holding just a blank counts as empty, so a space cannot get past the required
        // check.
        add.reorderLevel = QStringLiteral(" ");
        QCOMPARE(add.problem(), StockItemDraft::kRequired);
        QVERIFY(!add.toBody().contains("reorder_level"));
    }

    void stockItemUnitCost_data()
    {
        QTest::addColumn<QJsonValue>("cost");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("text") << QJsonValue("45.50") << QJsonValue(45.5);
        QTest::newRow("number") << QJsonValue(40) << QJsonValue(40.0);
        QTest::newRow("padded text") << QJsonValue(" 7.25 ") << QJsonValue(7.25);
        QTest::newRow("empty text") << QJsonValue("") << QJsonValue();
        QTest::newRow("word") << QJsonValue("free") << QJsonValue();
        // The word parses as a double in Qt's number reading, so being parseable is not enough: a
        // cost also has to be a finite amount.
        QTest::newRow("not a number word") << QJsonValue("nan") << QJsonValue();
        // Grouped digits are turned down as a whole. Reading up to the comma would make 1 out of
        // 1,500.
        QTest::newRow("grouped digits") << QJsonValue("1,500") << QJsonValue();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QJsonValue();
        // A cost is money: below 0 or past the money limit it is not known, and is written
        // back as null.
        QTest::newRow("negative") << QJsonValue(-12) << QJsonValue();
        // This is a well-formed number, so the row fails on size and not on its spelling.
        QTest::newRow("past the money limit") << QJsonValue("2e12") << QJsonValue();
        QTest::newRow("to the paisa") << QJsonValue(7.5) << QJsonValue(7.5);
    }
    void stockItemUnitCost()
    {
        QFETCH(QJsonValue, cost);
        QFETCH(QJsonValue, expected);
        const StockItemModel item = StockItemModel::fromJson({{"unit_cost", cost}});
        QCOMPARE(orNone(item.unitCost.rupeesIfKnown()), expected);
        // A known cost is written as a JSON number whatever form it came in, so "45.50" goes back
        // as 45.5; an unknown one goes back as null.
        QCOMPARE(item.toJson().value("unit_cost"), expected.isUndefined() ? QJsonValue(QJsonValue::Null) : expected);
    }

    // A category or unit absent or null is not known; the edit form opened from such an item
    // holds none and refuses to save until both are typed, so nothing made up goes back.
    void stockTextsNotGivenAreNotSentBack_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("absent") << QByteArray(R"({"id": 3, "name": "Kit", "reorder_level": 5})");
        QTest::newRow("null") << QByteArray(R"({"id": 3, "name": "Kit", "category": null, "unit": null, "reorder_level": 5})");
    }
    void stockTextsNotGivenAreNotSentBack()
    {
        QFETCH(QByteArray, json);
        const StockItemModel item = StockItemModel::fromJson(parse(json));
        // A null QString equals an empty one in this comparison, so the check says that the text
        // is empty, not which of the two it is.
        QCOMPARE(item.category, QString());
        QCOMPARE(item.unit, QString());
        StockItemDraft draft = StockItemDraft::forEdit(item);
        // The JSON rows give a name and a reorder level, so the refusal can come only from the
        // missing category and unit. The test then fills in those two and nothing else.
        QCOMPARE(draft.problem(), StockItemDraft::kRequired);
        draft.category = QStringLiteral("Reagents");
        draft.unit = QStringLiteral("Kits");
        QCOMPARE(draft.problem(), QString());
        QCOMPARE(draft.toBody().value("unit").toString(), QStringLiteral("Kits"));
    }

    void stockItemDefaultsAndJson()
    {
        // An object without any keys still yields an item. The comparison below covers the whole
        // written object, so a key added to toJson() has to be added here as well.
        const StockItemModel empty = StockItemModel::fromJson({});
        // A category and unit not given are empty, not known ("General" and "Units" once stood in).
        QCOMPARE(empty.toJson(), (QJsonObject{{"id", 0}, {"name", ""}, {"category", ""}, {"unit", ""},
                                              {"current_stock", QJsonValue::Null}, {"reorder_level", QJsonValue::Null},
                                              {"vendor", QJsonValue::Null}, {"unit_cost", QJsonValue::Null}}));

        const StockItemModel item = StockItemModel::fromJson(parse(R"({"id": "31", "name": "EDTA vials 3 ml",
            "category": "Consumables", "unit": "Box", "current_stock": 14, "reorder_level": 20,
            "vendor": "Medisafe Supplies", "unit_cost": "380.00", "created_at": "2024-02-01"})"));
        QCOMPARE(item.id, 31);
        QCOMPARE(item.vendor.value_or(""), QStringLiteral("Medisafe Supplies"));
        // An item must survive being written and read again. This holds even though the id and the
        // cost came as text and go out as numbers.
        QCOMPARE(StockItemModel::fromJson(item.toJson()), item);
        QCOMPARE(item.toJson().value("unit_cost"), QJsonValue(380.0));
    }

    void movementItemAndReason_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QJsonValue>("unit");
        QTest::addColumn<QJsonValue>("reason");
        QTest::newRow("snake-case item") << QByteArray(R"({"stock_item": {"name": "Glucose kit", "unit": "Kit"}, "reason": "Monthly order"})")
                                         << QJsonValue("Glucose kit") << QJsonValue("Kit") << QJsonValue("Monthly order");
        // The item is looked for under stock_item first and then under stockItem. A null under the
        // first name must not end the search.
        QTest::newRow("null item, camel-case item") << QByteArray(R"({"stock_item": null, "stockItem": {"name": "Slides", "unit": "Pack"}})")
                                                    << QJsonValue("Slides") << QJsonValue("Pack") << QJsonValue();
        // A plain text is no item object either, so the camel-case one is used. Its unit, the
        // number 50, is turned into the text "50".
        QTest::newRow("text item, camel-case item") << QByteArray(R"({"stock_item": "Slides", "stockItem": {"name": "Slides", "unit": 50}})")
                                                    << QJsonValue("Slides") << QJsonValue("50") << QJsonValue();
        // Neither candidate is an object, so name and unit are unknown, yet the reason is still
        // found: the two lookups do not depend on each other.
        QTest::newRow("no item object") << QByteArray(R"({"stock_item": [1], "stockItem": "x", "notes": "Expired lot"})")
                                        << QJsonValue() << QJsonValue() << QJsonValue("Expired lot");
        QTest::newRow("null reason takes notes") << QByteArray(R"({"reason": null, "notes": "Used in QC"})")
                                                 << QJsonValue() << QJsonValue() << QJsonValue("Used in QC");
        // An empty reason was given and therefore wins over the notes. The fallback depends on the
        // reason being null or absent, not on it being blank.
        QTest::newRow("empty reason kept") << QByteArray(R"({"reason": "", "notes": "Used in QC"})")
                                           << QJsonValue() << QJsonValue() << QJsonValue("");
    }
    void movementItemAndReason()
    {
        QFETCH(QByteArray, json);
        QFETCH(QJsonValue, name);
        QFETCH(QJsonValue, unit);
        QFETCH(QJsonValue, reason);
        const StockMovementModel m = StockMovementModel::fromJson(parse(json));
        QCOMPARE(orNone(m.name), name);
        QCOMPARE(orNone(m.unit), unit);
        QCOMPARE(orNone(m.reason), reason);
    }

    void movementFields()
    {
        const StockMovementModel out = StockMovementModel::fromJson(parse(R"({"id": 88, "stock_item_id": "31",
            "type": "OUT", "quantity": "3", "unit_price": null, "created_at": "2024-06-10 14:05:30"})"));
        QCOMPARE(out.id, 88);
        QCOMPARE(out.stockItemId, 31);
        // The type is brought to lower case, so "OUT" from the server matches code that compares
        // with "out".
        QCOMPARE(out.type, QStringLiteral("out"));
        QCOMPARE(out.quantity, 3);
        QVERIFY(!out.unitPrice.known());
        QVERIFY(out.createdAt);
        QCOMPARE(*out.createdAt, QDateTime(QDate(2024, 6, 10), QTime(14, 5, 30), Qt::LocalTime));
        // QDateTime compares points in time, so on a machine running on UTC a UTC value would pass
        // the line above. The time spec is therefore checked as well.
        QCOMPARE(out.createdAt->timeSpec(), Qt::LocalTime);

        const StockMovementModel none = StockMovementModel::fromJson(parse(R"({"quantity": 2.5, "unit_price": "12.5",
            "created_at": "yesterday"})"));
        // Without a type the movement counts as "in".
        QCOMPARE(none.type, QStringLiteral("in"));
        // The fraction 2.5 is not a usable count, and for a movement that reads as 0. A stock item
        // keeps such a value as unknown instead.
        QCOMPARE(none.quantity, 0);
        QCOMPARE(none.unitPrice, Money::ofRupees(12.5));
        QCOMPARE(StockRules::unitPriceText(none), QStringLiteral("₹12.50"));
        // A price below 0 is no amount: shown as none, as a missing one is.
        const StockMovementModel negative = StockMovementModel::fromJson(parse(R"({"unit_price": -1250})"));
        QVERIFY(!negative.unitPrice.known());
        QCOMPARE(StockRules::unitPriceText(negative), QStringLiteral("-"));
        QVERIFY(!none.createdAt);
    }

    void isoTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        const QDate d(2024, 3, 5);
        // A date without a time is midnight, and a text without a zone is taken as local time.
        // Rows with Z or an offset expect UTC.
        QTest::newRow("date only") << "2024-03-05" << QDateTime(d, QTime(0, 0), Qt::LocalTime);
        QTest::newRow("blank for T") << "2024-03-05 14:30:15" << QDateTime(d, QTime(14, 30, 15), Qt::LocalTime);
        QTest::newRow("T, minutes only") << "2024-03-05T14:30" << QDateTime(d, QTime(14, 30), Qt::LocalTime);
        // Microseconds are kept to the millisecond, the finest step of QTime: .123456 becomes 123
        // ms.
        QTest::newRow("Z with microseconds") << "2024-03-05T14:30:15.123456Z" << QDateTime(d, QTime(14, 30, 15, 123), Qt::UTC);
        // The offset is subtracted to reach UTC: 14:30 less 5:30 is 09:00.
        QTest::newRow("offset") << "2024-03-05T14:30:00+05:30" << QDateTime(d, QTime(9, 0), Qt::UTC);
        // A negative offset is added, so 22:00 plus 3:00 is 01:00 on the next day, March 6. The
        // row also covers an offset without a colon after a blank-separated time.
        QTest::newRow("negative offset crossing the day") << "2024-03-05 22:00:00-0300" << QDateTime(QDate(2024, 3, 6), QTime(1, 0), Qt::UTC);
        QTest::newRow("compact") << "20240305T1430Z" << QDateTime(d, QTime(14, 30), Qt::UTC);
        QTest::newRow("not a date") << "yesterday" << QDateTime();
        // The year 2024 is a leap year, but February still ends on the 29th. The date has to be
        // turned down and not moved on to March 1.
        QTest::newRow("no such day") << "2024-02-30" << QDateTime();
        QTest::newRow("no such hour") << "2024-03-05 25:00" << QDateTime();
        QTest::newRow("day first") << "05/03/2024" << QDateTime();
        QTest::newRow("empty") << "" << QDateTime();
        // The text starts with a good date, so a parser that stopped at the first part it
        // understood would accept it. The whole text has to fit.
        QTest::newRow("trailing words") << "2024-03-05 at noon" << QDateTime();
    }
    void isoTimes()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        const auto parsed = FieldRead::parseIsoTime(text);
        // An invalid QDateTime in the table stands for "does not parse". The result is looked into
        // only when there is one.
        QCOMPARE(bool(parsed), expected.isValid());
        if (parsed) {
            QCOMPARE(*parsed, expected);
            QCOMPARE(parsed->timeSpec(), expected.timeSpec());
        }
    }

    void incomeAmounts_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("expected");
        // The shown text always has two decimals and groups thousands, so "1500.50" becomes
        // ₹1,500.50. Reading is plainer than writing: the shown form with its sign is not accepted
        // as input.
        QTest::newRow("text") << QJsonValue("1500.50") << "₹1,500.50";
        QTest::newRow("number") << QJsonValue(1500) << "₹1,500.00";
        QTest::newRow("fraction") << QJsonValue(99.99) << "₹99.99";
        QTest::newRow("empty text") << QJsonValue("") << "---";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "---";
        // Undefined marks the row in which the key is left out, which differs from the null row
        // above, where the key is present.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "---";
        QTest::newRow("with currency sign") << QJsonValue("₹1500") << "---";
        QTest::newRow("boolean") << QJsonValue(true) << "---";
        QTest::newRow("below 0") << QJsonValue(-250) << "---";
        QTest::newRow("past the money limit") << QJsonValue("2e12") << "---";
    }
    void incomeAmounts()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, expected);
        QJsonObject json;
        // The key is inserted just for defined values, so the "missing" row tests an object
        // without an amount.
        if (!amount.isUndefined())
            json.insert("amount", amount);
        QCOMPARE(IncomeModel::fromJson(json).amount.text(), expected);
        // Income and expense are run on the same JSON, so the two models cannot drift apart in how
        // they read money.
        QCOMPARE(ExpenseModel::fromJson(json).amount.text(), expected);
    }

    void incomeTypeAndDefaults_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("testPayment");
        QTest::newRow("no type") << QByteArray("{}") << "custom" << false;
        QTest::newRow("test payment") << QByteArray(R"({"type": "test_payment"})") << "test_payment" << true;
        // The type is kept as sent and compared with regard to case, so this one is no test
        // payment. Movement types, by contrast, are brought to lower case.
        QTest::newRow("upper case") << QByteArray(R"({"type": "TEST_PAYMENT"})") << "TEST_PAYMENT" << false;
        QTest::newRow("null type") << QByteArray(R"({"type": null})") << "custom" << false;
    }
    void incomeTypeAndDefaults()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, type);
        QFETCH(bool, testPayment);
        const IncomeModel income = IncomeModel::fromJson(parse(json));
        QCOMPARE(income.type, type);
        QCOMPARE(income.isTestPayment(), testPayment);
        // No category was sent: none is made up ("General Income" once stood in).
        QCOMPARE(income.category, QString());
    }

    // A category absent or null is not known; the edit form opened from
    // such an entry holds none and will not save until one is typed, so no made-up category
    // goes back to the server.
    void categoryNotGivenIsNotSentBack_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("absent") << QByteArray(R"({"id": 7, "amount": 1200})");
        QTest::newRow("null") << QByteArray(R"({"id": 7, "amount": 1200, "category": null})");
    }
    void categoryNotGivenIsNotSentBack()
    {
        QFETCH(QByteArray, json);
        const ExpenseModel expense = ExpenseModel::fromJson(parse(json));
        const IncomeModel income = IncomeModel::fromJson(parse(json));
        QCOMPARE(expense.category, QString());
        QCOMPARE(income.category, QString());
        // Both models are taken into the same LedgerEntry type, which makes the draft for the edit
        // form. The unknown category has to stay empty through both steps, from model to entry and
        // from entry to draft.
        LedgerEntry fromExpense;
        fromExpense.take(expense);
        LedgerEntry fromIncome;
        fromIncome.take(income);
        for (const FinanceEntryDraft &draft : {fromExpense.draft(), fromIncome.draft()}) {
            QCOMPARE(draft.category, QString());
            QVERIFY(!draft.isValid());
        }
        FinanceEntryDraft typed = fromExpense.draft();
        typed.category = QStringLiteral(" Rent ");
        // The amount of 1200 came with the JSON, so the category was all that kept this draft from
        // being valid.
        QVERIFY(typed.isValid());
        // Blanks around the typed category are removed when the body is made, so " Rent " is sent
        // as "Rent".
        QCOMPARE(typed.toBody().value("category").toString(), QStringLiteral("Rent"));
    }

    void ledgerRows()
    {
        const IncomeModel income = IncomeModel::fromJson(parse(R"({"id": "204", "type": "test_payment",
            "category": "Test Payment", "amount": "850.00", "date": "2024-07-01",
            "description": "Booking BK-1042"})"));
        QCOMPARE(income.id, 204);
        QCOMPARE(income.amount, Money::ofRupees(850));
        QCOMPARE(income.date.value_or(QDateTime()), QDateTime(QDate(2024, 7, 1), QTime(0, 0), Qt::LocalTime));
        QCOMPARE(income.description.value_or(""), QStringLiteral("Booking BK-1042"));

        const ExpenseModel expense = ExpenseModel::fromJson(parse(R"({"id": 7, "amount": 1200,
            "date": "2024-07-02T10:00:00.000000Z", "payment_mode": "upi", "description": null})"));
        QCOMPARE(expense.category, QString());   // not sent: not "General Expense"
        QCOMPARE(expense.paymentMode.value_or(""), QStringLiteral("upi"));
        // A null description is no description, which is not the same as an empty one. The field
        // is an optional for that reason.
        QVERIFY(!expense.description);
        // The Z in the text makes this 10:00 UTC, while the income entry above, with a bare date,
        // is midnight in local time.
        QCOMPARE(expense.date.value_or(QDateTime()), QDateTime(QDate(2024, 7, 2), QTime(10, 0), Qt::UTC));

        // One unreadable field does not spoil the entry: the id falls back to 0 and the date stays
        // unset, and the model is still returned.
        const ExpenseModel empty = ExpenseModel::fromJson(parse(R"({"date": "July 2nd", "id": "x"})"));
        QCOMPARE(empty.id, 0);
        QVERIFY(!empty.date);
        QVERIFY(!empty.paymentMode);
    }
};

// A QCoreApplication is enough here, since Qt's item models belong to the core library and the
// tests read cell data without showing a view.
QTEST_GUILESS_MAIN(TestStockFinanceModels)
#include "tst_stockfinancemodels.moc"
