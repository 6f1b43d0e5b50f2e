#include "config/ApiConfig.h"
#include "models/UserModel.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QTest>
#include <limits>

using ResultCall = std::function<ApiResult()>;
using WriteCall = std::function<WriteOutcome()>;
Q_DECLARE_METATYPE(ResultCall)
Q_DECLARE_METATYPE(WriteCall)
Q_DECLARE_METATYPE(WriteOutcome::Kind)

namespace {
const QByteArray kHtml = "<!DOCTYPE html><html><body>Server Error</body></html>";
const QJsonObject kEntry{{"category", "Reagents"}, {"amount", 2450.75}, {"description", "CBC reagent pack"}};
} // namespace

class TestStockFinanceCalls : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn(QStringLiteral("lab-token"), {{"id", 2}, {"name", "Owner"}, {"pathology_id", 9}}); }

    QList<RecordedRequest> sent() const { return server().requests(); }

    static void addResultColumns()
    {
        QTest::addColumn<ResultCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QJsonObject>("expected");   // empty: a network error
    }

    void checkResultCall()
    {
        QFETCH(ResultCall, call);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QJsonObject, expected);

        server().on(method, "/api/*", FakeResponse::raw(status, answer, "application/json"));
        const ApiResult result = call();
        if (expected.isEmpty()) {
            QCOMPARE(result.success(), false);
            QVERIFY2(result.message().startsWith("Network error: "), qPrintable(result.message()));
        } else {
            QCOMPARE(result.map(), expected);
        }
        QCOMPARE(sent().size(), 1);
        const RecordedRequest request = sent().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer lab-token"));
        QCOMPARE(request.header("X-Pathology-ID"), QByteArray("9"));
    }

private Q_SLOTS:
    // ---- Stock --------------------------------------------------------------------

    void fetchStock_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QJsonObject>("expected");
        const QByteArray list = R"({"success":true,"data":[{"id":1,"name":"EDTA vials"}],"recent_movements":[],"alerts":{"low_stock_count":1}})";
        const QJsonObject failed{{"success", false}, {"data", QJsonArray()}, {"recent_movements", QJsonArray()}};
        QTest::newRow("200") << 200 << list << QJsonDocument::fromJson(list).object();
        QTest::newRow("500") << 500 << QByteArray(R"({"message":"Server Error"})") << failed;
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << failed;
        QTest::newRow("200 html") << 200 << kHtml << failed;
        QTest::newRow("200 list") << 200 << QByteArray("[]") << failed;
        QTest::newRow("201 is no success") << 201 << list << failed;
    }
    void fetchStock()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QJsonObject, expected);
        server().on("GET", "/api/pathology/stock", FakeResponse::raw(status, answer, "application/json"));
        QCOMPARE(QCoro::waitFor(ApiService::fetchStock()).map(), expected);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().target, QStringLiteral("/api/pathology/stock"));
    }

    void fetchStockTimeLimit()
    {
        ApiLimits::defaultMs = 200;
        server().onJson("GET", "/api/pathology/stock", 200, QJsonObject{{"success", true}}, 1500);
        QCOMPARE(QCoro::waitFor(ApiService::fetchStock()).map(),
                 (QJsonObject{{"success", false}, {"data", QJsonArray()}, {"recent_movements", QJsonArray()}}));
    }

    void stockChanges_data()
    {
        addResultColumns();
        const QJsonObject item{{"name", "EDTA vials 3 ml"}, {"category", "Consumables"}, {"unit", "Box"},
                               {"reorder_level", 10}, {"current_stock", 24}, {"vendor", QJsonValue::Null}};
        const QByteArray itemBody = ApiService::jsonBody(item);
        const QByteArray ok = R"({"success":true,"message":"Saved"})";
        const QJsonObject okMap{{"success", true}, {"message", "Saved"}};

        const ResultCall create = [item] { return QCoro::waitFor(ApiService::createStockItem(item)); };
        const ResultCall update = [item] { return QCoro::waitFor(ApiService::updateStockItem(31, item)); };
        QTest::newRow("create 201") << create << "POST" << "/api/pathology/stock" << itemBody << 201 << ok << okMap;
        QTest::newRow("create 422") << create << "POST" << "/api/pathology/stock" << itemBody << 422
                                    << QByteArray(R"({"message":"The name field is required."})")
                                    << QJsonObject{{"success", false}, {"message", "The name field is required."}};
        QTest::newRow("create 500 html") << create << "POST" << "/api/pathology/stock" << itemBody << 500 << kHtml << QJsonObject();
        QTest::newRow("update 200") << update << "PUT" << "/api/pathology/stock/31" << itemBody << 200 << ok << okMap;
        QTest::newRow("update 201 is a failure") << update << "PUT" << "/api/pathology/stock/31" << itemBody << 201 << QByteArray("{}")
                                                 << QJsonObject{{"success", false}, {"message", "Failed to update item"}};

        QTest::newRow("in with price and reason")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockIn(31, 12, "Monthly order", 380.5)); })
            << "POST" << "/api/pathology/stock/31/in" << QByteArray(R"({"quantity":12,"reason":"Monthly order","unit_price":380.5})")
            << 200 << ok << okMap;
        QTest::newRow("in with quantity only")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockIn(31, 5, QString(), std::nullopt)); })
            << "POST" << "/api/pathology/stock/31/in" << QByteArray(R"({"quantity":5})") << 200 << ok << okMap;
        QTest::newRow("in with free price")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockIn(31, 5, "Sample", 0.0)); })
            << "POST" << "/api/pathology/stock/31/in" << QByteArray(R"({"quantity":5,"reason":"Sample","unit_price":0})")
            << 200 << ok << okMap;
        QTest::newRow("in with a price that is no number")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockIn(31, 5, "Sample", std::numeric_limits<double>::quiet_NaN())); })
            << "POST" << "/api/pathology/stock/31/in" << QByteArray(R"({"quantity":5,"reason":"Sample"})") << 200 << ok << okMap;
        QTest::newRow("in with an endless price")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockIn(31, 5, "Sample", std::numeric_limits<double>::infinity())); })
            << "POST" << "/api/pathology/stock/31/in" << QByteArray(R"({"quantity":5,"reason":"Sample"})") << 200 << ok << okMap;
        QTest::newRow("in answered 201 is a failure")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockIn(31, 5, QString())); })
            << "POST" << "/api/pathology/stock/31/in" << QByteArray(R"({"quantity":5})") << 201 << QByteArray(R"({"success":true})")
            << QJsonObject{{"success", false}, {"message", "Failed to record stock in"}};
        QTest::newRow("in answered 201 with message")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockIn(31, 5, QString())); })
            << "POST" << "/api/pathology/stock/31/in" << QByteArray(R"({"quantity":5})") << 201 << QByteArray(R"({"message":"Recorded"})")
            << QJsonObject{{"success", false}, {"message", "Recorded"}};
        QTest::newRow("out with reason")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockOut(31, 3, "Used in QC run")); })
            << "POST" << "/api/pathology/stock/31/out" << QByteArray(R"({"quantity":3,"reason":"Used in QC run"})")
            << 200 << ok << okMap;
        QTest::newRow("out beyond stock")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockOut(31, 300, QString())); })
            << "POST" << "/api/pathology/stock/31/out" << QByteArray(R"({"quantity":300})") << 422
            << QByteArray(R"({"success":false,"message":"Insufficient stock"})")
            << QJsonObject{{"success", false}, {"message", "Insufficient stock"}};
        QTest::newRow("out 500 without message")
            << ResultCall([] { return QCoro::waitFor(ApiService::recordStockOut(31, 1, "x")); })
            << "POST" << "/api/pathology/stock/31/out" << QByteArray(R"({"quantity":1,"reason":"x"})") << 500 << QByteArray("{}")
            << QJsonObject{{"success", false}, {"message", "Failed to record stock out"}};
    }
    void stockChanges() { checkResultCall(); }

    void stockDeletes_data()
    {
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("target");
        QTest::addColumn<int>("status");
        QTest::addColumn<WriteOutcome::Kind>("expected");
        using Kind = WriteOutcome::Kind;
        const WriteCall item = [] { return QCoro::waitFor(ApiService::removeItem(31)); };
        const WriteCall movement = [] { return QCoro::waitFor(ApiService::removeMovement(88)); };
        QTest::newRow("item 200") << item << "/api/pathology/stock/31" << 200 << Kind::Done;
        QTest::newRow("item 204") << item << "/api/pathology/stock/31" << 204 << Kind::Done;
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
        server().onJson("DELETE", "/api/*", status, QJsonObject{{"success", status == 200}});
        QCOMPARE(call().kind, expected);
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().method, QStringLiteral("DELETE"));
        QCOMPARE(sent().first().target, target);
    }

    // No answer at all: the delete may have been made.
    void stockDeleteUnreachable()
    {
        ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");
        QVERIFY(QCoro::waitFor(ApiService::removeItem(31)).unknown());
        QVERIFY(QCoro::waitFor(ApiService::deleteEntry(ApiService::Ledger::expense, 4)).unknown());
        QVERIFY(QCoro::waitFor(ApiService::recordStockIn(31, 1, "x")).message().startsWith("Network error: "));
    }

    // ---- Income and expenses ------------------------------------------------------

    void fetchFinancials_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QJsonObject>("expected");
        const QByteArray ledgers = R"({"success":true,"data":{"total_income":5200.5,"total_test_income":4000,)"
                                   R"("total_custom_income":1200.5,"total_expense":1800,"net_profit":3400.5,"incomes":[],"expenses":[]}})";
        QTest::newRow("200") << 200 << ledgers << QJsonDocument::fromJson(ledgers).object();
        QTest::newRow("401") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << QJsonObject{{"success", false}};
        QTest::newRow("500 html") << 500 << kHtml << QJsonObject{{"success", false}};
        QTest::newRow("200 html") << 200 << kHtml << QJsonObject{{"success", false}};
        QTest::newRow("200 list") << 200 << QByteArray("[1]") << QJsonObject{{"success", false}};
    }
    void fetchFinancials()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QJsonObject, expected);
        server().on("GET", "/api/pathology/financials", FakeResponse::raw(status, answer, "application/json"));
        QCOMPARE(QCoro::waitFor(ApiService::fetchFinancials()).map(), expected);
        QCOMPARE(sent().first().target, QStringLiteral("/api/pathology/financials"));
    }

    void ledgerChanges_data()
    {
        addResultColumns();
        const QByteArray entry = ApiService::jsonBody(kEntry);
        const QByteArray ok = R"({"success":true,"data":{"id":61}})";
        const QJsonObject okMap{{"success", true}, {"data", QJsonObject{{"id", 61}}}};
        const ResultCall createIncome = [] { return QCoro::waitFor(ApiService::createIncome(kEntry)); };
        const ResultCall updateIncome = [] { return QCoro::waitFor(ApiService::updateIncome(61, kEntry)); };
        const ResultCall createExpense = [] { return QCoro::waitFor(ApiService::createExpense(kEntry)); };
        const ResultCall updateExpense = [] { return QCoro::waitFor(ApiService::updateExpense(7, kEntry)); };
        const QString income = "/api/pathology/financials/income";
        const QString expense = "/api/pathology/financials/expense";

        QTest::newRow("create income 201") << createIncome << "POST" << income << entry << 201 << ok << okMap;
        QTest::newRow("create income 422") << createIncome << "POST" << income << entry << 422 << QByteArray(R"({"message":null})")
                                           << QJsonObject{{"success", false}, {"message", "Failed to add income"}};
        QTest::newRow("update income 200") << updateIncome << "PUT" << income + "/61" << entry << 200 << ok << okMap;
        QTest::newRow("update income 403") << updateIncome << "PUT" << income + "/61" << entry << 403
                                           << QByteArray(R"({"message":"Test payments cannot be edited"})")
                                           << QJsonObject{{"success", false}, {"message", "Test payments cannot be edited"}};
        QTest::newRow("create expense 201") << createExpense << "POST" << expense << entry << 201 << ok << okMap;
        QTest::newRow("create expense 500 html") << createExpense << "POST" << expense << entry << 500 << kHtml << QJsonObject();
        QTest::newRow("update expense 201 is a failure") << updateExpense << "PUT" << expense + "/7" << entry << 201 << ok
                                                         << QJsonObject{{"success", false}, {"message", "Failed to update expense"}};
        QTest::newRow("update expense 201 with message") << updateExpense << "PUT" << expense + "/7" << entry << 201
                                                         << QByteArray(R"({"message":"Updated"})")
                                                         << QJsonObject{{"success", false}, {"message", "Updated"}};
    }
    void ledgerChanges() { checkResultCall(); }

    void ledgerDeletes_data()
    {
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
        QCOMPARE(QCoro::waitFor(ApiService::deleteEntry(income ? Ledger::income : Ledger::expense, income ? 61 : 7)).kind, expected);
        QCOMPARE(sent().first().target, income ? QStringLiteral("/api/pathology/financials/income/61")
                                               : QStringLiteral("/api/pathology/financials/expense/7"));
    }

    void ledgerTimeLimit()
    {
        ApiLimits::defaultMs = 200;
        server().onJson("POST", "/api/pathology/financials/expense", 201, QJsonObject{{"success", true}}, 1500);
        QElapsedTimer elapsed;
        elapsed.start();
        const ApiResult result = QCoro::waitFor(ApiService::createExpense(kEntry));
        QVERIFY(elapsed.elapsed() < 1400);
        QVERIFY2(result.message().startsWith("Network error: "), qPrintable(result.message()));
    }
};

QTEST_GUILESS_MAIN(TestStockFinanceCalls)
#include "tst_stockfinancecalls.moc"
