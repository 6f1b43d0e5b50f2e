// The income and expense page over 10,000 entries in each ledger, against the same page in
// plain Qt (the heading, the three figure cards, the ledgers' tabs, the count with its view
// switch and add button, the table and its pager) and against a bare QTableView, each over a
// QStandardItemModel holding the same rows and columns, paged 50 rows at a time through a
// proxy: the first page drawn, and a page change against the bare table, for each ledger.
// The page's table stands as tall as its 50 rows inside a scroll area that shows some of
// them, as the plain page's does; the bare table stands in the room the page's table has in
// sight, with rows as tall; each side draws what is in sight. Each figure is the median of
// several rounds, the sides taken in turn.
#include "models/LedgerTableModel.h"
#include "providers/FinancialsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/financials/FinancialsScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/RecordTableView.h"

#include "LabFixture.h"

#include "BenchHarness.h"
#include "SamePage.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLocale>
#include <QProgressBar>
#include <QSemaphore>
#include <QStandardItemModel>
#include <QTabBar>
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

// The description as the ledgers write it: on one line where it fits, else broken at a
// space onto a second line, cut short there where it still does not fit.
void ledgerLines(QPainter *p, const QRect &r, const QFont &font, const QColor &colour, const QString &words)
{
    const QFontMetrics fm(font);
    const QString text = words.simplified();
    p->setFont(font);
    p->setPen(colour);
    QString first = text, rest;
    if (fm.horizontalAdvance(text) > r.width()) {
        int cut = int(text.size());
        while (cut > 0 && fm.horizontalAdvance(text.left(cut)) > r.width())
            cut = int(text.lastIndexOf(QLatin1Char(' '), cut - 1));
        if (cut <= 0)
            cut = int(std::max<qsizetype>(1, fm.elidedText(text, Qt::ElideNone, r.width()).size()));
        first = text.left(cut);
        rest = text.mid(cut).trimmed();
    }
    if (rest.isEmpty()) {
        p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(first, Qt::ElideRight, r.width()));
        return;
    }
    const int top = r.center().y() - fm.height();
    p->drawText(QRect(r.left(), top, r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter, first);
    p->drawText(QRect(r.left(), top + fm.height(), r.width(), fm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                fm.elidedText(rest, Qt::ElideRight, r.width()));
}

// A ledger's cells in plain Qt, as the page draws them: the number; the income's source or
// the expense's mode as a pill; the category; the amount in green or red; the date; the
// description on up to two lines; Edit and Delete, or the "Auto-Synced" badge of a test
// payment.
void drawLedger(Bench::Plain::Records &view, int ledger)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells, Plain::Tone;
    auto *cells = new Cells(Plain::font(13, QFont::Normal), Plain::slate, &view);
    const bool income = ledger == 0;
    const int pills = income ? 1 : 3, category = income ? 2 : 1, amount = income ? 3 : 2;
    cells->setColumn(0, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Medium), Plain::slate, index.data().toString(), Qt::AlignCenter);
    });
    cells->setColumn(pills, [income](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const QString word = index.data().toString();
        const Tone tone = !income ? Tone::neutral : word == QLatin1String("Test Payment") ? Tone::info : Tone::success;
        Plain::pill(p, cell, word, Plain::font(11, QFont::ExtraBold), Plain::toneGround(tone), Plain::toneInk(tone));
    });
    cells->setColumn(category, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Bold), Plain::ink, index.data().toString());
    });
    cells->setColumn(amount, [income](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Bold), income ? Plain::hue::green : Plain::hue::red, index.data().toString());
    });
    cells->setColumn(5, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        ledgerLines(p, Plain::inner(cell), Plain::font(13, QFont::Normal), Plain::slate, index.data().toString());
    });
    cells->setColumn(6, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        p->setRenderHint(QPainter::Antialiasing);
        if (index.data().toString() != QLatin1String("Auto-Synced")) {
            Plain::actionButtons(p, cell, {{QStringLiteral("notes"), Plain::hue::blueInk}, {QStringLiteral("delete"), Plain::hue::red}});
            return;
        }
        const QString word = index.data().toString();
        const QFont badgeFont = Plain::font(11, QFont::Bold);
        const int w = QFontMetrics(badgeFont).horizontalAdvance(word) + 14 + 18;
        const QRect badge(cell.center().x() - w / 2, cell.center().y() - 12, w, 24);
        p->setPen(Qt::NoPen);
        p->setBrush(Plain::hue::mutedGround);
        p->drawRoundedRect(badge, 12, 12);
        p->drawPixmap(badge.left() + 7, badge.center().y() - 6, Plain::icon(QStringLiteral("lock"), Plain::slate, 12));
        p->setFont(badgeFont);
        p->setPen(Plain::slate);
        p->drawText(badge.adjusted(22, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, word);
    });
    view.setItemDelegate(cells);
}

// What a page of plain Qt shows of an amount: rupees, thousands grouped, to the paisa.
QString rupees(double amount)
{
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("\u20B9") + english.toString(amount, 'f', 2);
}

// The page in plain Qt over the ledger's rows: the same heading, figures, tabs, count line,
// table and pager as the client's, its table as tall as its 50 rows in the same column.
struct SamePage {
    QWidget window;
    Bench::PageWindow page;
    QTableView *view = nullptr;

    SamePage(QStandardItemModel &model, const Bench::InSight &sight, int ledger, const QJsonObject &totals, int entries)
    {
        namespace Plain = Bench::Plain;
        const QColor teal(0x0B, 0x81, 0x77), green(0x11, 0x81, 0x3A), red(0xCC, 0x21, 0x21);
        window.setAccessibleName(QStringLiteral("Income & Expense Summary (P&L)"));
        const Plain::Column column(&window, QMargins(28, 20, 28, 20), 14);
        column.column->setMaximumWidth(1400 - 56);

        auto *heading = new QWidget(column.column);
        auto *headingRow = new QHBoxLayout(heading);
        headingRow->setContentsMargins(0, 0, 0, 0);
        headingRow->setSpacing(10);
        headingRow->addWidget(Plain::iconLabel(QStringLiteral("payments"), teal, 28, heading));
        // The title wraps in a narrow window, as the page's does.
        QLabel *title = Plain::text(QStringLiteral("Income & Expense Summary (P&L)"), 22, QFont::Bold, heading, "heading");
        title->setWordWrap(true);
        headingRow->addWidget(title, 1);
        auto *refresh = Plain::button(QStringLiteral("Refresh"), heading, "variant", QStringLiteral("outline"), QStringLiteral("refresh"), teal);
        refresh->setFont(Plain::font(13, QFont::Bold));
        headingRow->addWidget(refresh);
        column.blocks->addWidget(heading);
        // The page loads the ledgers again as it shows: a thin bar under the heading says so.
        auto *loading = new QProgressBar(column.column);
        loading->setAccessibleName(QStringLiteral("Loading"));
        loading->setRange(0, 0);
        loading->setTextVisible(false);
        loading->setFixedHeight(3);
        column.blocks->addWidget(loading);
        // Where the page says that entries were left out; none are.
        column.blocks->addWidget(new QWidget(column.column));

        const double income = totals.value("total_income").toDouble(), expense = totals.value("total_expense").toDouble();
        const double net = totals.value("net_profit").toDouble();
        auto *figures = new QWidget(column.column);
        auto *figureRow = new QHBoxLayout(figures);
        figureRow->setContentsMargins(0, 0, 0, 0);
        figureRow->setSpacing(12);
        const QString split = QStringLiteral("Test: %1 | Custom: %2")
                                  .arg(rupees(totals.value("total_test_income").toDouble()), rupees(totals.value("total_custom_income").toDouble()));
        figureRow->addWidget(Plain::figureCard(QStringLiteral("Total Combined Income"), rupees(income), split,
                                               QStringLiteral("keyboard_arrow_down"), green, true, 24, figures));
        figureRow->addWidget(Plain::figureCard(QStringLiteral("Total Expenses"), rupees(expense), QStringLiteral("Custom Expense Entries"),
                                               QStringLiteral("keyboard_arrow_up"), red, true, 24, figures));
        figureRow->addWidget(Plain::figureCard(QStringLiteral("Net Profit / Loss"), rupees(net),
                                               net < 0 ? QStringLiteral("Net Deficit (Loss)") : QStringLiteral("Net Earnings (Profit)"),
                                               QStringLiteral("calculate"), teal, true, 24, figures));
        column.blocks->addWidget(figures);

        auto *tabs = new QTabBar(column.column);
        tabs->setObjectName(QStringLiteral("ledgerTabs"));
        tabs->setAccessibleName(QStringLiteral("Ledgers"));
        tabs->setDrawBase(false);
        tabs->setExpanding(false);
        tabs->addTab(QIcon(Plain::icon(QStringLiteral("list"), green, 16)), QStringLiteral("Income Ledger (%1)").arg(entries));
        tabs->addTab(QIcon(Plain::icon(QStringLiteral("receipt_long"), red, 16)), QStringLiteral("Expense Ledger (%1)").arg(entries));
        tabs->setFont(Plain::font(14, QFont::DemiBold));
        tabs->setCurrentIndex(ledger);
        // Styled now: the style sheet's padding makes the tabs taller than the size the
        // column would otherwise lay them out at.
        tabs->ensurePolished();
        column.blocks->addWidget(tabs);

        auto *list = new QWidget(column.column);
        auto *listBlocks = new QVBoxLayout(list);
        listBlocks->setContentsMargins(0, 0, 0, 0);
        listBlocks->setSpacing(12);
        auto *add = Plain::button(QString(), nullptr, nullptr, QString(), QStringLiteral("add_circle"), Qt::white, 28);
        add->setObjectName(QStringLiteral("fab_add_financial"));
        add->setAccessibleName(QStringLiteral("Add Financial Entry"));
        add->setFixedSize(56, 56);
        listBlocks->addWidget(Plain::countRow(QStringLiteral("%1 %2 Records").arg(entries).arg(ledger == 0 ? "Income" : "Expense"), list, {add}));
        page.setSourceModel(&model);
        auto *records = new Plain::Records(list, Plain::headingFont(11, QFont::ExtraBold, 0.4), Plain::hue::headingStrong);
        view = records;
        view->setAccessibleName(ledger == 0 ? QStringLiteral("Income Ledger") : QStringLiteral("Expense Ledger"));
        view->setModel(&page);
        drawLedger(*records, ledger);
        Plain::standAllRows(*view, sight);
        listBlocks->addWidget(view);
        listBlocks->addWidget(Plain::firstPager(model.rowCount(), list));
        column.blocks->addWidget(list);
        column.blocks->addStretch(1);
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
            // The headings over pills and buttons stand in the middle of their columns, as
            // the cells under them do; the others line up with their texts.
            constexpr Qt::Alignment middle = Qt::AlignCenter, start = Qt::AlignLeft | Qt::AlignVCenter;
            Bench::Plain::setHeadings(bareRows.model,
                                      ledger == 0 ? QStringList{"#", "Type Source", "Category", "Amount", "Date", "Description", "Action"}
                                                  : QStringList{"#", "Category", "Amount", "Payment Mode", "Date", "Description", "Action"},
                                      ledger == 0 ? QList<Qt::Alignment>{middle, middle, start, start, start, start, middle}
                                                  : QList<Qt::Alignment>{middle, start, start, middle, start, start, middle});
            // What the page shows of the ledger's table, from a page shown once and settled.
            const auto showPage = [&](FinancialsScreen &page) {
                page.selectLedger(ledger);
                page.setViewMode(ViewMode::Table);
                page.resize(1300, 800);
                page.show();
                Bench::draw(&page);
            };
            const QJsonObject totals = answer.toObject().value("data").toObject();
            Bench::InSight sight;
            {
                FinancialsScreen shown(provider);
                showPage(shown);
                const auto &table = *shown.findChild<RecordTableView *>(tableName);
                const Bench::Plain::Frame clientFrame = Bench::Plain::frameOf(shown, table);
                settled();
                Bench::finish();
                sight = Bench::inSightOf(table);
                // The plain page shows what the client's does before either is timed.
                SamePage same(bareRows.model, sight, ledger, totals, kRows);
                Bench::Plain::showAt(same.window, {1300, 800});
                const Bench::Plain::Frame plainFrame = Bench::Plain::frameOf(same.window, *same.view);
                Bench::finish();
                if (!Bench::Plain::sameSight(name, clientFrame, plainFrame))
                    return 1;
            }
            Bench::printInSight(name, sight);
            // First page drawn: the page made and shown over ledgers already loaded.
            Bench::StepRows firstRows, plainRows;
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
                    plainRows.client.push_back(firstRows.client.back());
                    return ms;
                },
                [&] {
                    settled();
                    return Bench::Plain::timedFirstPage<SamePage>(
                        {1300, 800}, [&](SamePage &same) { plainRows.bare.push_back(same.page.rowCount()); }, bareRows.model, sight,
                        ledger, totals, kRows);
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
            ok = Bench::Plain::reportPage((std::string(name) + ": first page drawn").c_str(), first[0], first[1], first[2], kAim) && ok;
            ok = firstRows.same(name) && plainRows.same(name) && ok;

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
