// The income and expense page over 10,000 entries in each ledger, against a bare
// QTableView over a QStandardItemModel holding the same rows and columns, paged 50 rows at a
// time through a proxy: the first page drawn and a page change, for each ledger. The page's
// table stands as tall as its 50 rows inside a scroll area that shows some of them; the
// bare table stands in the room the page's table has in sight, with rows as tall, and each
// side draws what is in sight of its table. Each figure is the median of several rounds,
// the page's and the bare table's taken in turn.
#include "models/LedgerTableModel.h"
#include "providers/FinancialsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/financials/FinancialsScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/RecordTableView.h"

#include "LabFixture.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLocale>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace {

constexpr int kRows = 10000;
constexpr int kRounds = 7;
// The page may take at most this multiple of the bare table's time for each step.
constexpr double kAim = 1.5;

QJsonObject ledgers(int count)
{
    QJsonArray incomes, expenses;
    for (int i = 1; i <= count; ++i) {
        incomes.append(QJsonObject{{"id", i},
                                   {"type", i % 3 ? "custom" : "test_payment"},
                                   {"category", QStringLiteral("Income category %1").arg(i % 40)},
                                   {"amount", 100 + i % 900},
                                   {"date", "2026-03-14T09:30:00"},
                                   {"description", QStringLiteral("Receipt %1 for services at the front desk").arg(i)}});
        expenses.append(QJsonObject{{"id", i},
                                    {"category", QStringLiteral("Expense category %1").arg(i % 30)},
                                    {"amount", 50 + i % 500},
                                    {"payment_mode", i % 2 ? "bank_transfer" : "cash"},
                                    {"date", "2026-03-14T09:30:00"},
                                    {"description", QStringLiteral("Bill %1 from the vendor").arg(i)}});
    }
    return QJsonObject{{"success", true},
                       {"data", QJsonObject{{"total_income", 1}, {"total_test_income", 1}, {"total_custom_income", 0},
                                            {"total_expense", 1}, {"net_profit", 0}, {"incomes", incomes}, {"expenses", expenses}}}};
}

// What a plain table shows of a date and a payment mode; an amount shows as Money writes it.
QString bareDate(const std::optional<QDateTime> &date)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return date && date->isValid() ? english.toString(date->date(), QStringLiteral("dd MMM yyyy")) : QStringLiteral("-");
}
QString bareMode(const std::optional<QString> &mode)
{
    return !mode || mode->trimmed().isEmpty() ? QString() : QString(*mode).replace(QLatin1Char('_'), QLatin1Char(' ')).toUpper();
}

// The rows of each ledger as a plain table shows them, from the entries as read: the
// incomes' number, type, category, amount, date, description and action; the expenses'
// number, category, amount, mode, date, description and action.
Bench::Texts incomeTexts(const QList<IncomeModel> &rows)
{
    Bench::Texts texts;
    texts.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const IncomeModel &e = rows[r];
        const bool test = e.type == QLatin1String("test_payment");
        texts << QStringList{QString::number(r + 1), test ? "Test Payment" : "Custom Income", e.category, e.amount.text(),
                             bareDate(e.date), e.description.value_or(QString()), test ? "Auto-Synced" : "Edit Delete"};
    }
    return texts;
}
Bench::Texts expenseTexts(const QList<ExpenseModel> &rows)
{
    Bench::Texts texts;
    texts.reserve(rows.size());
    for (int r = 0; r < rows.size(); ++r) {
        const ExpenseModel &e = rows[r];
        texts << QStringList{QString::number(r + 1), e.category, e.amount.text(), bareMode(e.paymentMode),
                             bareDate(e.date), e.description.value_or(QString()), "Edit Delete"};
    }
    return texts;
}

// The bare table over every row of the ledger, made before any timing, a page of them shown.
struct Baseline {
    Bench::PageWindow page;
    QTableView view;

    Baseline(QStandardItemModel &model, const Bench::InSight &sight)
    {
        page.setSourceModel(&model);
        view.setModel(&page);
        Bench::lookLike(view, sight);
    }
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    {
        LabFixture lab;
        lab.signIn();
        // Twenty thousand entries take the fake server a while to send.
        ApiLimits::defaultMs = 120000;
        const QJsonValue answer = ledgers(kRows);
        lab.server().onJson("GET", "/api/pathology/financials", 200, answer);
        FinancialsProvider &provider = StateRegistry::instance().financials();
        QCoro::waitFor(provider.fetchFinancials());
        std::printf("financials page over %lld incomes and %lld expenses, medians of %d rounds taken in turn\n",
                    qlonglong(provider.incomes().size()), qlonglong(provider.expenses().size()), kRounds);
        if (provider.incomes().size() != kRows || provider.expenses().size() != kRows) {
            std::printf("the ledgers did not load\n");
            return 1;
        }
        // The page reloads when shown; those reloads bring the same ledgers, as a server
        // would, so that every round shows the page as a good load leaves it (a failed one
        // would add its notice to the client's page alone).
        const std::shared_ptr<QSemaphore> reloadHeld = lab.server().onJsonHeld("GET", "/api/pathology/financials", 200, answer);

        // Each page shown loads the ledgers again; those loads are answered and end outside
        // every timing, before the next round of either side.
        const auto settled = [&] { Bench::settleHeld(*reloadHeld, [&] { return provider.isLoading(); }); };
        for (int ledger = 0; ledger < 2; ++ledger) {
            const char *name = ledger == 0 ? "income" : "expense";
            const QString tableName = ledger == 0 ? QStringLiteral("incomeTable") : QStringLiteral("expenseTable");
            Bench::BareRows bareRows(ledger == 0 ? incomeTexts(provider.incomes()) : expenseTexts(provider.expenses()));
            // What the page shows of the ledger's table, from a page shown once and settled.
            const auto showPage = [&](FinancialsScreen &page) {
                page.selectLedger(ledger);
                page.setViewMode(ViewMode::Table);
                page.resize(1300, 800);
                page.show();
                Bench::draw(&page);
            };
            const Bench::InSight sight = [&] {
                FinancialsScreen shown(provider);
                showPage(shown);
                settled();
                Bench::finish();
                return Bench::inSightOf(*shown.findChild<RecordTableView *>(tableName));
            }();
            Bench::printInSight(name, sight);
            // First page drawn: the page made and shown over ledgers already loaded.
            Bench::StepRows firstRows;
            const std::vector<double> first = Bench::mediansInTurn(kRounds, {
                [&] {
                    settled();
                    std::optional<FinancialsScreen> screen;
                    const double ms = Bench::timed([&] {
                        screen.emplace(provider);
                        screen->selectLedger(ledger);
                        screen->setViewMode(ViewMode::Table);
                        screen->resize(1300, 800);
                        screen->show();
                        Bench::draw(&*screen);
                    });
                    firstRows.client.push_back(screen->findChild<RecordTableView *>(tableName)->model()->rowCount());
                    return ms;
                },
                [&] {
                    settled();
                    std::optional<Baseline> bare;
                    const double ms = Bench::timed([&] {
                        bare.emplace(bareRows.model, sight);
                        bare->view.show();
                        Bench::draw(&bare->view);
                    });
                    firstRows.bare.push_back(bare->page.rowCount());
                    return ms;
                },
            });
            const double clientFirst = first[0], bareFirst = first[1];
            ok = Bench::report((std::string(name) + ": first page drawn").c_str(), clientFirst, bareFirst, kAim, "bare QTableView", 30) && ok;
            ok = firstRows.same(name) && ok;

            FinancialsScreen screen(provider);
            showPage(screen);
            settled();
            // Both sides say the same of every row of the ledger
            const LedgerTableModel &model = *screen.model(ledger == 0 ? FinancialsScreen::Kind::income : FinancialsScreen::Kind::expense);
            // (but the actions, which the page draws as buttons and the bare table as words).
            const auto withoutActions = [](Bench::Texts texts) {
                for (QStringList &row : texts)
                    row.removeLast();
                return texts;
            };
            ok = Bench::sameTexts(name, withoutActions(Bench::textsOf(model)), withoutActions(Bench::textsOf(bareRows.model))) && ok;

            // A page change: the next fifty rows drawn, the table itself on both sides.
            auto *table = screen.findChild<RecordTableView *>(tableName);
            auto *pager = screen.findChild<TablePaginationBar *>(ledger == 0 ? QStringLiteral("incomePager") : QStringLiteral("expensePager"));
            Baseline bare(bareRows.model, Bench::inSightOf(*table));
            bare.view.show();
            Bench::draw(&bare.view);
            // Each side finishes its own step within its time (Bench::finish): the bare table
            // widens its row numbers' header a moment after a page is drawn and draws itself
            // again, late work that would otherwise land in whichever round comes next, now the
            // other side's.
            Bench::StepRows pageRows;
            int clientPageShown = 1, barePageShown = 1;
            const std::vector<double> pageTimes = Bench::mediansInTurn(kRounds, {
                [&] {
                    settled();
                    clientPageShown = clientPageShown % 150 + 1;
                    const double ms = Bench::timedToFrame(table, [&] {
                        Q_EMIT pager->pageChanged(clientPageShown);
                    });
                    pageRows.client.push_back(table->model()->rowCount());
                    return ms;
                },
                [&] {
                    settled();
                    barePageShown = barePageShown % 150 + 1;
                    const double ms = Bench::timedToFrame(&bare.view, [&] {
                        bare.page.setPage(barePageShown);
                    });
                    pageRows.bare.push_back(bare.page.rowCount());
                    return ms;
                },
            });
            const double clientPage = pageTimes[0], barePage = pageTimes[1];
            ok = Bench::report((std::string(name) + ": page change").c_str(), clientPage, barePage, kAim, "bare QTableView", 30) && ok;
            ok = pageRows.same(name) && ok;
        }
    }
    StateRegistry::resetInstance();
    return ok ? 0 : 1;
}
