// The income and expense page over 10,000 entries in each ledger, against a bare
// QTableView over a QStandardItemModel holding the same rows and columns, paged 50 rows at a
// time through a proxy: the first page drawn and a page change, for each ledger. The page's
// table stands as tall as its 50 rows, so for a page change the bare table is given the
// same size and draws the same rows. Each figure is the median of several rounds.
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
#include <QStandardItemModel>
#include <QTableView>
#include <algorithm>
#include <cstdio>
#include <functional>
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

// The bare table: every row of the ledger with the same texts, a page of them shown.
struct Baseline {
    QStandardItemModel model;
    Bench::PageWindow page;
    QTableView view;

    explicit Baseline(const LedgerTableModel &source, const QSize &size = QSize(1300, 800))
    {
        const int columns = source.columnCount();
        model.setColumnCount(columns);
        const QList<LedgerEntry> &entries = source.rows();
        for (int r = 0; r < entries.size(); ++r) {
            const LedgerEntry &e = entries[r];
            QList<QStandardItem *> items;
            for (int c = 0; c < columns; ++c) {
                QString text;
                switch (source.fieldAt(c)) {
                case LedgerTableModel::Field::Position: text = QString::number(r + 1); break;
                case LedgerTableModel::Field::TypeSource: text = e.locked ? "Test Payment" : "Custom Income"; break;
                case LedgerTableModel::Field::Category: text = e.category; break;
                case LedgerTableModel::Field::Amount: text = LedgerTableModel::money(e.amount); break;
                case LedgerTableModel::Field::PaymentMode: text = LedgerTableModel::modeText(e.paymentMode); break;
                case LedgerTableModel::Field::Date: text = LedgerTableModel::dateText(e.date); break;
                case LedgerTableModel::Field::Description: text = e.description; break;
                case LedgerTableModel::Field::Action: text = e.locked ? "Auto-Synced" : "Edit Delete"; break;
                }
                items << new QStandardItem(text);
            }
            model.appendRow(items);
        }
        page.setSourceModel(&model);
        view.setModel(&page);
        view.resize(size);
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
        lab.server().onJson("GET", "/api/pathology/financials", 200, ledgers(kRows));
        FinancialsProvider &provider = StateRegistry::instance().financials();
        QCoro::waitFor(provider.fetchFinancials());
        std::printf("financials page over %lld incomes and %lld expenses, medians of %d rounds\n",
                    qlonglong(provider.incomes().size()), qlonglong(provider.expenses().size()), kRounds);
        if (provider.incomes().size() != kRows || provider.expenses().size() != kRows) {
            std::printf("the ledgers did not load\n");
            return 1;
        }

        for (int ledger = 0; ledger < 2; ++ledger) {
            const char *name = ledger == 0 ? "income" : "expense";
            // First page drawn: the page made and shown over ledgers already loaded.
            const double clientFirst = Bench::medianOf(kRounds, [&] {
                return Bench::timed([&] {
                    FinancialsScreen screen(provider);
                    screen.selectLedger(ledger);
                    screen.setViewMode(ViewMode::Table);
                    screen.resize(1300, 800);
                    screen.show();
                    Bench::draw(&screen);
                });
            });
            FinancialsScreen screen(provider);
            screen.selectLedger(ledger);
            screen.setViewMode(ViewMode::Table);
            screen.resize(1300, 800);
            screen.show();
            Bench::draw(&screen);
            const LedgerTableModel &model = *screen.model(ledger == 0 ? FinancialsScreen::Kind::income : FinancialsScreen::Kind::expense);
            const double bareFirst = Bench::medianOf(kRounds, [&] {
                return Bench::timed([&] {
                    Baseline bare(model);
                    bare.view.show();
                    Bench::draw(&bare.view);
                });
            });
            ok = Bench::report((std::string(name) + ": first page drawn").c_str(), clientFirst, bareFirst, kAim, "bare QTableView", 30) && ok;

            // A page change: the next fifty rows drawn, the table itself on both sides.
            auto *table = screen.findChild<RecordTableView *>(ledger == 0 ? QStringLiteral("incomeTable") : QStringLiteral("expenseTable"));
            auto *pager = screen.findChild<TablePaginationBar *>(ledger == 0 ? QStringLiteral("incomePager") : QStringLiteral("expensePager"));
            int page = 1;
            const double clientPage = Bench::medianOf(kRounds, [&] {
                page = page % 150 + 1;
                return Bench::timed([&] {
                    Q_EMIT pager->pageChanged(page);
                    Bench::draw(table);
                });
            });
            Baseline bare(model, table->size());
            bare.view.show();
            Bench::draw(&bare.view);
            page = 1;
            const double barePage = Bench::medianOf(kRounds, [&] {
                page = page % 150 + 1;
                return Bench::timed([&] {
                    bare.page.setPage(page);
                    Bench::draw(&bare.view);
                });
            });
            ok = Bench::report((std::string(name) + ": page change").c_str(), clientPage, barePage, kAim, "bare QTableView", 30) && ok;
            ok = Bench::sameRows(name, table->model()->rowCount(), bare.page.rowCount()) && ok;
        }
    }
    StateRegistry::resetInstance();
    return ok ? 0 : 1;
}
