/*
 * Runs the stock, income and expense calls of ApiService against a fake server and checks both
 * sides of the exchange: the request that went out and how the reply was read. The write tests
 * work from tables whose rows hold a closure, the request it must produce, a canned reply and the
 * expected outcome; a data function fills the rows and checkWriteCall plays them. The load tests
 * check whether a reply is accepted or turned down. Routes are registered before the call runs,
 * and a write without a clear answer must come out as unknown, neither done nor refused.
 */
#include "config/ApiConfig.h"
#include "models/FinanceEntryDraft.h"
#include "models/FinancialsModel.h"
#include "models/StockMovementDraft.h"
#include "models/StockSnapshot.h"
#include "models/UserModel.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QTest>
#include <limits>

using WriteCall = std::function<WriteOutcome()>;
// Test tables carry their cells through Qt's meta-type system, so the closure type and the outcome
// kind are declared to it here, outside any namespace, before a column uses them.
Q_DECLARE_METATYPE(WriteCall)
Q_DECLARE_METATYPE(WriteOutcome::Kind)

namespace {
// A body that is not JSON. Paired with 200 it shows that a good status alone does not make a load
// succeed; paired with 500 it shows that markup never ends up in the outcome's message.
const QByteArray kHtml = "<!DOCTYPE html><html><body>Server Error</body></html>";
} // namespace

// The token and pathology id given to signIn are the ones checkWriteCall later looks for in the
// request headers, so the two places have to change together.
class TestStockFinanceCalls : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn(QStringLiteral("lab-token"), {{"id", 2}, {"name", "Owner"}, {"pathology_id", 9}}); }

    QList<RecordedRequest> sent() const { return server().requests(); }

    // Sets the column layout shared by stockChanges and ledgerChanges. The names and types must
    // match the QFETCH lines of checkWriteCall, and the order here is the order in which each row
    // streams its values.
    static void addWriteColumns()
    {
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");
    }

    // Plays one table row. A failed QCOMPARE returns from this helper and not from the slot that
    // called it, so the slots have this call as their last statement; code added after it would
    // still run on a failure.
    void checkWriteCall()
    {
        QFETCH(WriteCall, call);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);

        // The route takes any path under /api, so a call that goes to the wrong target still gets
        // its answer and then fails on the target comparison, which names the path. The method is
        // matched exactly.
        server().on(method, "/api/*", FakeResponse::raw(status, answer, "application/json"));
        // The closure starts the coroutine and blocks in QCoro::waitFor, which keeps events
        // running until the reply has been read, so the recorded request is complete on the next
        // lines.
        const WriteOutcome outcome = call();
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        // One write must lead to one request, also after a 500: a silent second POST could book
        // the same movement or entry twice. The check also ends the test before first() is used on
        // an empty list.
        QCOMPARE(sent().size(), 1);
        const RecordedRequest request = sent().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        // Bodies are compared byte for byte, so spacing and number format count too. QJsonObject
        // writes its keys in sorted order, which is why the expected texts run quantity, reason,
        // unit_price.
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer lab-token"));
        QCOMPARE(request.header("X-Pathology-ID"), QByteArray("9"));
    }

    // A stock movement of item 31 as its form sends it.
    static WriteCall movement(StockMovementDraft::Direction direction, const QString &quantity, const QString &price,
                              const QString &note)
    {
        StockMovementDraft draft;
        draft.direction = direction;
        draft.itemId = RecordId::of(31);
        // The row "out beyond stock" asks for 300 against these 100. This helper never asks the
        // draft for its problem(), so the request still leaves and the server's refusal can be
        // tested.
        draft.available = 100;
        draft.quantity = quantity;
        draft.unitPrice = price;
        draft.note = note;
        const bool in = direction == StockMovementDraft::Direction::in;
        // The draft is captured by value because the closure runs in checkWriteCall, long after
        // this function has returned. toBody() is also called only then.
        return [draft, in] { return QCoro::waitFor(ApiService::addMovement(*RecordId::of(31), in, draft.toBody())); };
    }

private Q_SLOTS:
    // ---- Stock --------------------------------------------------------------------

    void loadStock_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("items");   // -1: a failure
        const QByteArray list = R"({"success":true,"data":[{"id":1,"name":"EDTA vials"}],"recent_movements":[],"alerts":{"low_stock_count":1}})";
        QTest::newRow("200") << 200 << list << 1;
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})") << -1;
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << -1;
        QTest::newRow("200 html") << 200 << kHtml << -1;
        // Valid JSON, but an array where an object is expected: it must count as a failure and not
        // as an empty stock list.
        QTest::newRow("200 list") << 200 << QByteArray("[]") << -1;
        // The body is the good one from the first row, so the status alone causes the failure.
        // Loads are stricter here than writes, for which 201 is done.
        QTest::newRow("201 is no success") << 201 << list << -1;
    }
    void loadStock()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, items);
        server().on("GET", "/api/pathology/stock", FakeResponse::raw(status, answer, "application/json"));
        const ApiAnswer<StockSnapshot> stock = waitForAnswer(ApiService::loadStock());
        QCOMPARE(stock.ok(), items >= 0);
        // The snapshot is read only after a success; for the failure rows there is no value to
        // look into.
        if (items >= 0)
            QCOMPARE(stock.value().items.size(), items);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().target, QStringLiteral("/api/pathology/stock"));
    }

    void loadStockTimeLimit()
    {
        // The limit is a shared setting read by the call, so it is lowered first. With 200 ms
        // allowed and the answer held back for 1500 ms, the load has to give up and report a
        // failure although the reply would have been a 200.
        ApiLimits::defaultMs = 200;
        server().onJson("GET", "/api/pathology/stock", 200, QJsonObject{{"success", true}}, 1500);
        QVERIFY(!waitForAnswer(ApiService::loadStock()).ok());
    }

    void stockChanges_data()
    {
        addWriteColumns();
        using Kind = WriteOutcome::Kind;
        using Direction = StockMovementDraft::Direction;
        const QJsonObject item{{"name", "EDTA vials 3 ml"}, {"category", "Consumables"}, {"unit", "Box"},
                               {"reorder_level", 10}, {"current_stock", 24}, {"vendor", QJsonValue::Null}};
        // The expected body comes from the service's own serialiser, so the item rows prove that
        // the object is sent unchanged, null vendor included, and not how JSON is laid out. The
        // movement rows below spell out their bytes.
        const QByteArray itemBody = ApiService::jsonBody(item);
        const QByteArray ok = R"({"success":true,"message":"Saved"})";

        const WriteCall create = [item] { return QCoro::waitFor(ApiService::addItem(item)); };
        const WriteCall update = [item] { return QCoro::waitFor(ApiService::changeItem(*RecordId::of(31), item)); };
        QTest::newRow("create 201") << create << "POST" << "/api/pathology/stock" << itemBody << 201 << ok << Kind::Done << QString();
        QTest::newRow("create 422") << create << "POST" << "/api/pathology/stock" << itemBody << 422
                                    << QByteArray(R"({"message":"The name field is required."})")
                                    << Kind::Refused << "The name field is required.";
        // A server error does not tell whether the item was stored before things broke, so the
        // outcome is unknown and not refused, and the HTML page yields no message.
        QTest::newRow("create 500 html") << create << "POST" << "/api/pathology/stock" << itemBody << 500 << kHtml
                                         << Kind::Unknown << QString();
        QTest::newRow("update 200") << update << "PUT" << "/api/pathology/stock/31" << itemBody << 200 << ok << Kind::Done << QString();
        // The body has no success flag and the status is not the usual one for an update, yet the
        // write counts as done: any check added on the body would break this row.
        QTest::newRow("update 201 is done") << update << "PUT" << "/api/pathology/stock/31" << itemBody << 201 << QByteArray("{}")
                                            << Kind::Done << QString();

        const QString in = "/api/pathology/stock/31/in";
        QTest::newRow("in with price and reason")
            << movement(Direction::in, "12", "380.5", "Monthly order") << "POST" << in
            << QByteArray(R"({"quantity":12,"reason":"Monthly order","unit_price":380.5})") << 200 << ok << Kind::Done << QString();
        // With the note left blank the body carries a stock reason text instead, and with the
        // price left blank the unit_price key is absent, not null or 0.
        QTest::newRow("in with quantity only")
            << movement(Direction::in, "5", "", "") << "POST" << in
            << QByteArray(R"({"quantity":5,"reason":"Stock Purchase / Receipt"})") << 200 << ok << Kind::Done << QString();
        // A typed 0 is a real price and is sent, unlike the blank field in the row above. Testing
        // the price for being non-zero instead of for being present would lose it.
        QTest::newRow("in with free price")
            << movement(Direction::in, "5", "0", "Sample") << "POST" << in
            << QByteArray(R"({"quantity":5,"reason":"Sample","unit_price":0})") << 200 << ok << Kind::Done << QString();
        // QString's number parsing accepts "nan" and "inf" as doubles, but JSON has no way to
        // write them. This row and the next make sure the key is dropped while the rest of the
        // movement still goes out.
        QTest::newRow("in with a price that is no number")
            << movement(Direction::in, "5", "nan", "Sample") << "POST" << in
            << QByteArray(R"({"quantity":5,"reason":"Sample"})") << 200 << ok << Kind::Done << QString();
        QTest::newRow("in with an endless price")
            << movement(Direction::in, "5", "inf", "Sample") << "POST" << in
            << QByteArray(R"({"quantity":5,"reason":"Sample"})") << 200 << ok << Kind::Done << QString();
        QTest::newRow("in answered 201 is done")
            << movement(Direction::in, "5", "", "x") << "POST" << in << QByteArray(R"({"quantity":5,"reason":"x"})") << 201
            << QByteArray(R"({"success":true})") << Kind::Done << QString();
        // A message that comes with a success is not passed on: the outcome's message stays empty
        // here, as it does for the "Saved" replies.
        QTest::newRow("in answered 201 with message")
            << movement(Direction::in, "5", "", "x") << "POST" << in << QByteArray(R"({"quantity":5,"reason":"x"})") << 201
            << QByteArray(R"({"message":"Recorded"})") << Kind::Done << QString();
        const QString out = "/api/pathology/stock/31/out";
        QTest::newRow("out with reason")
            << movement(Direction::out, "3", "", "Used in QC run") << "POST" << out
            << QByteArray(R"({"quantity":3,"reason":"Used in QC run"})") << 200 << ok << Kind::Done << QString();
        // A 422 is a clear no from the server, so the outcome is refused and carries the server's
        // own words for the user.
        QTest::newRow("out beyond stock")
            << movement(Direction::out, "300", "", "x") << "POST" << out << QByteArray(R"({"quantity":300,"reason":"x"})") << 422
            << QByteArray(R"({"success":false,"message":"Insufficient stock"})") << Kind::Refused << "Insufficient stock";
        QTest::newRow("out 500 without message")
            << movement(Direction::out, "1", "", "x") << "POST" << out << QByteArray(R"({"quantity":1,"reason":"x"})") << 500
            << QByteArray("{}") << Kind::Unknown << QString();
    }
    void stockChanges() { checkWriteCall(); }

    void stockDeletes_data()
    {
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<WriteOutcome::Kind>("expected");
        using Kind = WriteOutcome::Kind;
        const WriteCall item = [] { return QCoro::waitFor(ApiService::removeItem(*RecordId::of(31))); };
        const WriteCall movement = [] { return QCoro::waitFor(ApiService::removeMovement(*RecordId::of(88))); };
        QTest::newRow("item 200") << item << "/api/pathology/stock/31" << 200 << Kind::Done;
        QTest::newRow("item 204") << item << "/api/pathology/stock/31" << 204 << Kind::Done;
        // A 404 is a definite answer and counts as refused, while the 500 of the movement row
        // below leaves open whether the delete took place.
        QTest::newRow("item 404") << item << "/api/pathology/stock/31" << 404 << Kind::Refused;
        QTest::newRow("movement 200") << movement << "/api/pathology/stock/movements/88" << 200 << Kind::Done;
        QTest::newRow("movement 500") << movement << "/api/pathology/stock/movements/88" << 500 << Kind::Unknown;
    }
    void stockDeletes()
    {
        QFETCH(WriteCall, call);
        QFETCH(QString, target);
        QFETCH(int, status);
        QFETCH(WriteOutcome::Kind, expected);
        // The flag is true for 200 alone, so the 204 row is set up with success false and must
        // still be done: the status decides.
        server().onJson("DELETE", "/api/*", status, QJsonObject{{"success", status == 200}});
        QCOMPARE(call().kind, expected);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().method, QStringLiteral("DELETE"));
        QCOMPARE(sent().first().target, target);
    }

    // No answer at all: the delete may have been made.
    void stockDeleteUnreachable()
    {
        // Nothing is expected to listen on this port, so the connection fails without any HTTP
        // status. All three writes must then say unknown, since a refusal would tell the user that
        // nothing changed.
        ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");
        QVERIFY(QCoro::waitFor(ApiService::removeItem(*RecordId::of(31))).unknown());
        QVERIFY(QCoro::waitFor(ApiService::deleteEntry(ApiService::Ledger::expense, *RecordId::of(4))).unknown());
        QVERIFY(QCoro::waitFor(ApiService::addMovement(*RecordId::of(31), true, {{"quantity", 1}})).unknown());
    }

    // ---- Income and expenses ------------------------------------------------------

    void loadFinancials_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("loaded");
        // The figures agree with each other: 4000 + 1200.5 = 5200.5 income, less 1800 expense
        // leaves 3400.5. Keep them consistent when editing, as the test compares income and net
        // profit.
        const QByteArray ledgers = R"({"success":true,"data":{"total_income":5200.5,"total_test_income":4000,)"
                                   R"("total_custom_income":1200.5,"total_expense":1800,"net_profit":3400.5,"incomes":[],"expenses":[]}})";
        QTest::newRow("200") << 200 << ledgers << true;
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << false;
        QTest::newRow("500 html") << 500 << kHtml << false;
        QTest::newRow("200 html") << 200 << kHtml << false;
        QTest::newRow("200 list") << 200 << QByteArray("[1]") << false;
    }
    void loadFinancials()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, loaded);
        server().on("GET", "/api/pathology/financials", FakeResponse::raw(status, answer, "application/json"));
        const ApiAnswer<FinancialsModel> ledgers = waitForAnswer(ApiService::loadFinancials());
        QCOMPARE(ledgers.ok(), loaded);
        if (loaded) {
            QCOMPARE(ledgers.value().totals.income, Money::ofRupees(5200.5));
            QCOMPARE(ledgers.value().totals.netProfit, Money::ofRupees(3400.5));
        }
        QCOMPARE(sent().first().target, QStringLiteral("/api/pathology/financials"));
    }

    void ledgerChanges_data()
    {
        addWriteColumns();
        using Kind = WriteOutcome::Kind;
        using Ledger = ApiService::Ledger;
        const FinanceEntryDraft draft{"Reagents", "2450.75", "CBC reagent pack"};
        const QByteArray entry = ApiService::jsonBody(draft.toBody());
        const QByteArray ok = R"({"success":true,"data":{"id":61}})";
        // The optional id picks the request: without one saveEntry sends a POST to the ledger's
        // path, with one it sends a PUT and appends the id, as in /income/61.
        const WriteCall createIncome = [draft] { return QCoro::waitFor(ApiService::saveEntry(Ledger::income, std::nullopt, draft)); };
        const WriteCall updateIncome = [draft] { return QCoro::waitFor(ApiService::saveEntry(Ledger::income, RecordId::of(61), draft)); };
        const WriteCall createExpense = [draft] { return QCoro::waitFor(ApiService::saveEntry(Ledger::expense, std::nullopt, draft)); };
        const WriteCall updateExpense = [draft] { return QCoro::waitFor(ApiService::saveEntry(Ledger::expense, RecordId::of(7), draft)); };
        const QString income = "/api/pathology/financials/income";
        const QString expense = "/api/pathology/financials/expense";

        QTest::newRow("create income 201") << createIncome << "POST" << income << entry << 201 << ok << Kind::Done << QString();
        // A null message must become an empty text, not the word "null", and the refusal itself
        // still stands.
        QTest::newRow("create income 422") << createIncome << "POST" << income << entry << 422 << QByteArray(R"({"message":null})")
                                           << Kind::Refused << QString();
        QTest::newRow("update income 200") << updateIncome << "PUT" << income + "/61" << entry << 200 << ok << Kind::Done << QString();
        QTest::newRow("update income 403") << updateIncome << "PUT" << income + "/61" << entry << 403
                                           << QByteArray(R"({"message":"Test payments cannot be edited"})")
                                           << Kind::Refused << "Test payments cannot be edited";
        QTest::newRow("create expense 201") << createExpense << "POST" << expense << entry << 201 << ok << Kind::Done << QString();
        QTest::newRow("create expense 500 html") << createExpense << "POST" << expense << entry << 500 << kHtml
                                                 << Kind::Unknown << QString();
        QTest::newRow("update expense 201 is done") << updateExpense << "PUT" << expense + "/7" << entry << 201 << ok
                                                    << Kind::Done << QString();
        QTest::newRow("update expense 201 with message") << updateExpense << "PUT" << expense + "/7" << entry << 201
                                                         << QByteArray(R"({"message":"Updated"})") << Kind::Done << QString();
    }
    void ledgerChanges() { checkWriteCall(); }

    void ledgerDeletes_data()
    {
        // The ledger is given as a bool because ApiService::Ledger is not declared as a meta-type
        // in this test, unlike the outcome kind.
        QTest::addColumn<bool>("income");
        QTest::addColumn<int>("status");
        QTest::addColumn<WriteOutcome::Kind>("expected");
        using Kind = WriteOutcome::Kind;
        QTest::newRow("income 200") << true << 200 << Kind::Done;
        QTest::newRow("income 204") << true << 204 << Kind::Done;
        QTest::newRow("income 403") << true << 403 << Kind::Refused;
        QTest::newRow("expense 200") << false << 200 << Kind::Done;
        QTest::newRow("expense 404") << false << 404 << Kind::Refused;
    }
    void ledgerDeletes()
    {
        QFETCH(bool, income);
        QFETCH(int, status);
        QFETCH(WriteOutcome::Kind, expected);
        using Ledger = ApiService::Ledger;
        server().onJson("DELETE", "/api/*", status, QJsonObject{{"success", status == 200}});
        // The two ledgers use different ids, 61 and 7, so a mix-up of ledger or id shows in the
        // target compared below.
        QCOMPARE(QCoro::waitFor(ApiService::deleteEntry(income ? Ledger::income : Ledger::expense, *RecordId::of(income ? 61 : 7))).kind,
                 expected);
        QCOMPARE(sent().first().target, income ? QStringLiteral("/api/pathology/financials/income/61")
                                               : QStringLiteral("/api/pathology/financials/expense/7"));
    }

    void ledgerTimeLimit()
    {
        ApiLimits::defaultMs = 200;
        server().onJson("POST", "/api/pathology/financials/expense", 201, QJsonObject{{"success", true}}, 1500);
        QElapsedTimer elapsed;
        elapsed.start();
        const WriteOutcome outcome = QCoro::waitFor(
            ApiService::saveEntry(ApiService::Ledger::expense, std::nullopt, FinanceEntryDraft{"Reagents", "2450.75", "CBC reagent pack"}));
        // The answer is held back for 1500 ms, so returning before 1400 proves that the 200 ms
        // limit ended the wait and not the reply. The 1200 ms between limit and bound leave room
        // for a slow machine.
        QVERIFY(elapsed.elapsed() < 1400);
        // The POST may have reached the server before the wait ended, so the entry may exist:
        // reporting a refusal would invite a second, duplicate entry.
        QVERIFY(outcome.unknown());
    }
};

// Runs the slots under a QCoreApplication, which gives the network calls their event loop without
// needing a display. The moc include after it is required because the Q_OBJECT class is defined in
// this source file.
QTEST_GUILESS_MAIN(TestStockFinanceCalls)
#include "tst_stockfinancecalls.moc"
