/*
 * Checks the finance code from the answer's JSON to the requests sent back, with a fake server in
 * place of the real one. The first tests pass JSON straight to the models, the ledger tables and
 * the entry drafts. The later ones drive the provider held by StateRegistry, then compare its
 * state with the requests the server recorded. Server routes are set before the call that uses
 * them, and QCoro::waitFor runs each call to its end before the checks. The request counts and the
 * hasLoaded check rely on each data row starting with an unloaded provider and an empty request
 * record.
 */
#include "models/FinanceEntryDraft.h"
#include "models/FinancialsModel.h"
#include "models/LedgerTableModel.h"
#include "providers/FinancialsProvider.h"
#include "providers/FinancialsReload.h"
#include "providers/StateRegistry.h"
#include "services/api/ApiFinanceCalls.h"

#include "AwaitAnswer.h"
#include "LabFixture.h"
#include "SignedInCase.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Loads GET this path itself; writes append "/income" or "/expense", plus "/7" when an existing
// entry is meant.
const QString ledgerPath = QStringLiteral("/api/pathology/financials");

// Wraps data in the envelope that a good load carries. The failed reload rows break it in two
// ways: success set to false, and success true with no data.
QJsonObject okBody(const QJsonObject &data) { return QJsonObject{{"success", true}, {"data", data}}; }

// Mixes numbers and numeric text on purpose, and the figures agree with each other: incomes 10 +
// 2.50 = 12.50, less the 4 expense, gives 8.5. The reload test counts on two incomes, one expense
// and an income total of 12.5, so a change here has to be carried over there.
QJsonObject sampleData()
{
    return QJsonObject{{"total_income", "12.50"},
                       {"total_test_income", 10},
                       {"total_custom_income", 2.5},
                       {"total_expense", 4},
                       {"net_profit", 8.5},
                       {"incomes", QJsonArray{QJsonObject{{"id", 1}, {"type", "test_payment"}, {"category", "Lab"}, {"amount", 10}},
                                              QJsonObject{{"id", 2}, {"category", "Consult"}, {"amount", "2.50"}}}},
                       {"expenses", QJsonArray{QJsonObject{{"id", 5}, {"category", "Rent"}, {"amount", 4}}}}};
}

using Totals = FinancialsTotals;
// A figure as the totals hold it: none is not known (the net profit may be below 0).
Money rs(std::optional<double> rupees = std::nullopt) { return Money::ofSignedRupees(rupees); }

} // namespace

class TestFinancials : public SignedInCase {
    Q_OBJECT

private Q_SLOTS:
    // ---- Reading the answer -----------------------------------------------------------

    void totals_data()
    {
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<Totals>("expected");
        QTest::newRow("numbers") << QJsonObject{{"total_income", 100}, {"total_test_income", 60}, {"total_custom_income", 40},
                                                {"total_expense", 30}, {"net_profit", 70}}
                                 << Totals{rs(100), rs(60), rs(40), rs(30), rs(70)};
        // Text is read like a number once the blanks around it are dropped, so " 2.5 " gives 2.5.
        // "0" must stay a known zero, distinct from the unknown figures in the next row.
        QTest::newRow("numeric text") << QJsonObject{{"total_income", "12.50"}, {"total_test_income", "10"}, {"total_custom_income", " 2.5 "},
                                                     {"total_expense", "0"}, {"net_profit", "-250.5"}}
                                      << Totals{rs(12.5), rs(10), rs(2.5), rs(0), rs(-250.5)};
        // A figure the client cannot read is not known, not 0.
        QTest::newRow("unreadable and missing") << QJsonObject{{"total_income", "n/a"}, {"total_expense", QJsonValue::Null}}
                                                << Totals{rs(), rs(), rs(), rs(), rs()};
        // A total below 0 is no amount; only the net profit may be (a loss).
        QTest::newRow("negative totals") << QJsonObject{{"total_income", -5}, {"total_test_income", "-1"}, {"total_custom_income", 0},
                                                        {"total_expense", -30}, {"net_profit", -35}}
                                         << Totals{rs(), rs(), rs(0), rs(), rs(-35)};
        // The limit works in both directions: 2e12 and -2e12 both become not known, even though
        // the net profit may be negative. The three figures left out of the JSON are not known
        // either.
        QTest::newRow("past the money limit") << QJsonObject{{"total_income", 2e12}, {"net_profit", -2e12}}
                                              << Totals{rs(), rs(), rs(), rs(), rs()};
    }
    void totals()
    {
        QFETCH(QJsonObject, data);
        QFETCH(Totals, expected);
        // The model comes back as something that can be empty, so it is tested before it is
        // dereferenced. Unreadable figures do not make it empty: the row where no total can be
        // read still has to yield a model.
        const auto model = FinancialsModel::fromBody(okBody(data));
        QVERIFY(model);
        QCOMPARE(model->totals, expected);
    }

    void ledgersAndSkippedRows_data()
    {
        QTest::addColumn<QJsonValue>("incomes");
        QTest::addColumn<QJsonValue>("expenses");
        QTest::addColumn<int>("incomeRows");
        QTest::addColumn<int>("expenseRows");
        QTest::addColumn<int>("skipped");
        const QJsonObject row{{"id", 1}, {"category", "Rent"}, {"amount", 10}};
        // The same row appears twice with the same id and both copies count, so reading does not
        // merge duplicates.
        QTest::newRow("both read") << QJsonValue(QJsonArray{row, row}) << QJsonValue(QJsonArray{row}) << 2 << 1 << 0;
        // One entry that is no record costs that entry, not the whole answer.
        QTest::newRow("a number among expenses") << QJsonValue(QJsonArray{row}) << QJsonValue(QJsonArray{row, 5, row}) << 1 << 2 << 1;
        // A ledger that is null instead of a list reads as empty and adds nothing to skippedRows,
        // which counts bad entries inside a list. The other ledger is still read in full.
        QTest::newRow("incomes not a list") << QJsonValue(QJsonValue::Null) << QJsonValue(QJsonArray{row}) << 0 << 1 << 0;
    }
    void ledgersAndSkippedRows()
    {
        QFETCH(QJsonValue, incomes);
        QFETCH(QJsonValue, expenses);
        QFETCH(int, incomeRows);
        QFETCH(int, expenseRows);
        QFETCH(int, skipped);
        const auto model = FinancialsModel::fromBody(
            okBody(QJsonObject{{"total_income", 5}, {"incomes", incomes}, {"expenses", expenses}}));
        QVERIFY(model);
        QCOMPARE(model->incomes.size(), incomeRows);
        QCOMPARE(model->expenses.size(), expenseRows);
        QCOMPARE(model->skippedRows, skipped);
        // The total comes from the answer's own total_income and not from adding up rows: it stays
        // 5 although each income row here is worth 10, and also when there are no rows.
        QCOMPARE(model->totals.income, rs(5));
    }

    // An entry's amount not known (read as tst_stockfinancemodels::incomeAmounts shows) is
    // "---" on the table and an empty field in the edit form, never 0.
    void unreadableAmountIsNotKnown_data()
    {
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("text") << QJsonValue("12.50") << "₹12.50";
        // Grouping belongs to the table only. The edit form gets plain text such as "1500.00",
        // because a draft refuses an amount with a comma in it.
        QTest::newRow("grouped on the table") << QJsonValue(125000.5) << "₹125,000.50";
        QTest::newRow("a word") << QJsonValue("abc") << "---";
        QTest::newRow("below 0") << QJsonValue(-40) << "---";
    }
    void unreadableAmountIsNotKnown()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, shown);
        QJsonObject json{{"id", 3}, {"category", "Rent"}};
        if (!amount.isUndefined())
            json.insert("amount", amount);
        const IncomeModel income = IncomeModel::fromJson(json);
        const ExpenseModel expense = ExpenseModel::fromJson(json);
        // The same JSON goes through both entry kinds, so incomes and expenses are held to one
        // display rule. The Amount column is looked up in each table by columnOf, which keeps the
        // check free of a fixed column number.
        LedgerTableModel incomes(LedgerTableModel::Kind::income);
        incomes.setIncomes({income});
        LedgerTableModel expenses(LedgerTableModel::Kind::expense);
        expenses.setExpenses({expense});
        for (LedgerTableModel *ledger : {&incomes, &expenses})
            QCOMPARE(ledger->index(0, ledger->columnOf(LedgerTableModel::Field::Amount)).data().toString(), shown);
        // The category is always "Rent", so whether the draft is valid turns on the amount alone:
        // "12.50" gives a valid draft, while "abc" and -40 give an invalid one with an empty
        // amount.
        const bool known = shown != kMoneyNotKnown;
        // The edit form starts from the row shown.
        QCOMPARE(incomes.recordAt(0)->draft().isValid(), known);
        QCOMPARE(expenses.recordAt(0)->draft().amountText.isEmpty(), !known);
    }

    // A failed reload keeps the figures shown and says why; it never shows all zeros.
    void failedReloadKeepsFigures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        // The three rows fail at different levels: the HTTP status, a 200 whose body says no, and
        // a 200 that claims success but brings no data. Each must count as a load error.
        QTest::newRow("server error") << 500 << QJsonObject{{"message", "down"}};
        QTest::newRow("success false") << 200 << QJsonObject{{"success", false}, {"message", "No access"}};
        QTest::newRow("no data") << 200 << QJsonObject{{"success", true}};
    }
    void failedReloadKeepsFigures()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        FinancialsProvider &provider = StateRegistry::instance().financials();
        // The two answers are used in order, so the first fetch fills the provider and the second
        // one fails. Without the good first load there would be no figures whose survival could be
        // checked.
        server().onSequence("GET", ledgerPath, {FakeResponse::json(200, okBody(sampleData())), FakeResponse::json(status, body)});
        QCoro::waitFor(provider.fetchFinancials());
        QCOMPARE(provider.totals().income, rs(12.5));
        QCoro::waitFor(provider.fetchFinancials());
        QVERIFY(provider.loadError().has_value());
        QCOMPARE(provider.totals().income, rs(12.5));
        QCOMPARE(provider.incomes().size(), 2);
        QCOMPARE(provider.expenses().size(), 1);
    }

    // ---- The entry drafts --------------------------------------------------------------

    void draft_data()
    {
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<double>("sent");
        QTest::newRow("plain") << "Rent" << "12000" << true << 12000.0;
        QTest::newRow("blanks around") << " Rent " << "  250.5 " << true << 250.5;
        // Amounts go out in whole paise with the half rounded up, so 10.005 becomes 10.01. A
        // double cannot hold 10.005 exactly, which makes this row sensitive to how the rounding is
        // done.
        QTest::newRow("rounded to paise") << "Rent" << "10.005" << true << 10.01;
        // Blanks do not count as a category, so three spaces are refused even with a good amount.
        // In the refused rows the 0.0 is only a filler, since the sent amount is compared for
        // valid drafts alone.
        QTest::newRow("blank category") << "   " << "100" << false << 0.0;
        QTest::newRow("zero") << "Rent" << "0" << false << 0.0;
        QTest::newRow("negative") << "Rent" << "-5" << false << 0.0;
        QTest::newRow("empty") << "Rent" << "" << false << 0.0;
        // The comma makes the whole text unreadable. It is refused rather than cut short to 1 or
        // taken as 1500.
        QTest::newRow("thousands comma") << "Rent" << "1,500" << false << 0.0;
    }
    void draft()
    {
        QFETCH(QString, category);
        QFETCH(QString, amount);
        QFETCH(bool, valid);
        QFETCH(double, sent);
        const FinanceEntryDraft draft{category, amount, QString()};
        QCOMPARE(draft.isValid(), valid);
        if (valid)
            QCOMPARE(draft.toBody().value("amount").toDouble(), sent);
    }

    // The edit form starts from the row as the server sent it; an amount it could not read
    // starts empty, so the form cannot be saved until one is typed.
    void draftFromRow_data()
    {
        QTest::addColumn<bool>("income");
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("amountText");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("valid");
        // The amount text always has two decimals, so 1500 becomes "1500.00" and "99.5" becomes
        // "99.50". A description missing from the row gives an empty text.
        QTest::newRow("expense") << false << QJsonObject{{"id", 5}, {"category", "Rent"}, {"amount", 1500}} << "1500.00" << ""
                                 << true;
        QTest::newRow("income with a note") << true << QJsonObject{{"id", 6}, {"category", "Rent"}, {"amount", "99.5"}, {"description", "March"}}
                                            << "99.50" << "March" << true;
        QTest::newRow("unreadable expense amount") << false << QJsonObject{{"id", 5}, {"category", "Rent"}, {"amount", "n/a"}} << ""
                                                   << "" << false;
        QTest::newRow("missing income amount") << true << QJsonObject{{"id", 6}, {"category", "Rent"}} << "" << "" << false;
    }
    void draftFromRow()
    {
        QFETCH(bool, income);
        QFETCH(QJsonObject, json);
        QFETCH(QString, amountText);
        QFETCH(QString, description);
        QFETCH(bool, valid);
        // LedgerEntry takes either kind of record, and the draft is then made from it in one way
        // for both ledgers.
        LedgerEntry entry;
        if (income)
            entry.take(IncomeModel::fromJson(json));
        else
            entry.take(ExpenseModel::fromJson(json));
        const FinanceEntryDraft draft = entry.draft();
        QCOMPARE(draft.category, QStringLiteral("Rent"));
        QCOMPARE(draft.amountText, amountText);
        QCOMPARE(draft.description, description);
        QCOMPARE(draft.isValid(), valid);
        // Closes the round trip from row to form to request: "99.5" is shown as "99.50" and sent
        // as the number 99.5, with category and description unchanged.
        if (valid)
            QCOMPARE(draft.toBody(), (QJsonObject{{"category", "Rent"}, {"amount", amountText.toDouble()}, {"description", description}}));
    }

    // ---- Writes and the reload that follows ---------------------------------------------

    // The add sends the draft's body and, when made or when its fate is not known, reloads
    // both ledgers before it answers; a refusal keeps the server's words and reloads nothing.
    void addThenReload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<int>("reloads");
        QTest::addColumn<QString>("message");
        QTest::newRow("201 with the new id") << 201 << QJsonObject{{"id", 9}} << WriteOutcome::Kind::Done << 1 << QString();
        QTest::newRow("200 success") << 200 << QJsonObject{{"success", true}} << WriteOutcome::Kind::Done << 1 << QString();
        QTest::newRow("refused") << 422 << QJsonObject{{"message", "Category is too long"}} << WriteOutcome::Kind::Refused << 0
                                 << "Category is too long";
        // The status alone does not decide the outcome: a 200 whose body has success false is a
        // refusal, just like the 422, and leads to no reload.
        QTest::newRow("2xx saying no") << 200 << QJsonObject{{"success", false}, {"message", "Closed period"}}
                                       << WriteOutcome::Kind::Refused << 0 << "Closed period";
        // After a 500 the entry may or may not have been stored, so the outcome is Unknown and not
        // Refused. The reload then shows which it was.
        QTest::newRow("server error") << 500 << QJsonObject{} << WriteOutcome::Kind::Unknown << 1 << QString();
    }
    void addThenReload()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(int, reloads);
        QFETCH(QString, message);
        server().onJson("GET", ledgerPath, 200, okBody(sampleData()));
        server().onJson("POST", ledgerPath + "/income", status, answer);
        FinancialsProvider &provider = StateRegistry::instance().financials();
        // The blanks around both texts must be gone from the body: " 250.5 " is sent as the number
        // 250.5. The empty description is still sent, as "".
        const FinanceEntryDraft draft{QStringLiteral(" Consultation "), QStringLiteral(" 250.5 "), QString()};
        // No record id means a new entry, which goes out as a POST. With an id, the same call
        // sends a PUT to that entry's path.
        const WriteOutcome outcome = QCoro::waitFor(provider.saveEntry(FinancialsProvider::Ledger::income, std::nullopt, draft));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        const auto posts = server().requests("POST", ledgerPath + "/income");
        // One POST in every row, also after the 500: repeating a write whose fate is unknown could
        // store the entry twice.
        QCOMPARE(posts.size(), 1);
        QCOMPARE(posts.first().json(), (QJsonObject{{"category", "Consultation"}, {"amount", 250.5}, {"description", ""}}));
        QCOMPARE(server().requests("GET", ledgerPath).size(), reloads);
        // The sole source of a load here is the reload after the write, so a refused add must
        // leave the provider unloaded.
        QCOMPARE(provider.hasLoaded(), reloads > 0);
    }

    void editAndDeleteRoutes_data()
    {
        QTest::addColumn<bool>("remove");
        QTest::addColumn<int>("ledger");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("path");
        // The ledger picks the path segment, and the id 7 must end up at the end of the path. It
        // travels through the table as an int and is cast back to the enum in the test.
        QTest::newRow("edit income") << false << int(FinancialsProvider::Ledger::income) << "PUT" << ledgerPath + "/income/7";
        QTest::newRow("edit expense") << false << int(FinancialsProvider::Ledger::expense) << "PUT" << ledgerPath + "/expense/7";
        QTest::newRow("delete income") << true << int(FinancialsProvider::Ledger::income) << "DELETE" << ledgerPath + "/income/7";
        QTest::newRow("delete expense") << true << int(FinancialsProvider::Ledger::expense) << "DELETE" << ledgerPath + "/expense/7";
    }
    // Any 2xx is done: a delete answered 204 reloads the ledgers.
    void editAndDeleteRoutes()
    {
        QFETCH(bool, remove);
        QFETCH(int, ledger);
        QFETCH(QString, method);
        QFETCH(QString, path);
        server().onJson("GET", ledgerPath, 200, okBody(sampleData()));
        // The empty body matters: a 204 has no JSON and so no success field to read, and the write
        // must still count as done.
        server().on(method, path, FakeResponse::raw(204, QByteArray(), "application/json"));
        FinancialsProvider &provider = StateRegistry::instance().financials();
        const auto which = FinancialsProvider::Ledger(ledger);
        // RecordId::of gives a value that may be empty. The delete needs an actual id and
        // dereferences it, while saveEntry takes it as it is, because there an empty one means a
        // new entry.
        const WriteOutcome outcome =
            remove ? QCoro::waitFor(provider.deleteEntry(which, *RecordId::of(7)))
                   : QCoro::waitFor(provider.saveEntry(which, RecordId::of(7), FinanceEntryDraft{"Rent", "1500.00", "March"}));
        QVERIFY(outcome.done());
        QCOMPARE(server().requests(method, path).size(), 1);
        if (!remove)
            QCOMPARE(server().requests(method, path).first().json(),
                     (QJsonObject{{"category", "Rent"}, {"amount", 1500}, {"description", "March"}}));
        QCOMPARE(server().requests("GET", ledgerPath).size(), 1);
    }

    // A booking made in the wizard asks the figures to reload once the state object exists.
    void bookingAsksForReload()
    {
        server().onJson("GET", ledgerPath, 200, okBody(sampleData()));
        // This request has to come before the first call to financials(), which brings the
        // provider into being. With no provider there is nothing to refresh, so no GET may go out.
        FinancialsReload::request();
        QCOMPARE(server().requests("GET", ledgerPath).size(), 0);
        FinancialsProvider &provider = StateRegistry::instance().financials();
        FinancialsReload::request();
        // request() gives nothing to wait on, so the event loop is run until the load has arrived.
        // The count of one then shows that the earlier request did not add a second GET.
        QTRY_VERIFY(provider.hasLoaded());
        QCOMPARE(server().requests("GET", ledgerPath).size(), 1);
    }
};

// The tests run on a QCoreApplication, without a GUI. Since the Q_OBJECT class is defined in a
// .cpp file, its moc file has to be included after it.
QTEST_GUILESS_MAIN(TestFinancials)
#include "tst_financials.moc"
