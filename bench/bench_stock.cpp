// The stock page over 5,000 items and 20,000 movements, against a bare QTableView over a
// QStandardItemModel holding the same rows and columns, written by plain Qt from the
// server's answer, searched over the same columns and paged 50 rows at a time through a
// proxy: the first page drawn, a keystroke in the search and a page of the movement log
// (the page scrolled down to it, as the desk does to read it). The page's tables stand as
// tall as their 50 rows inside the page's scroll area; the bare table stands in the room
// the page's table has in sight, with rows as tall, and each side draws what is in sight of
// its table. Each figure is the median of several rounds, the sides taken in turn.
#include "models/ListPageProxy.h"
#include "models/MovementsTableModel.h"
#include "models/StockTableModel.h"
#include "providers/InventoryProvider.h"
#include "providers/StateRegistry.h"
#include "services/api/ApiRequest.h"
#include "screens/inventory/InventoryScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"

#include "LabFixture.h"

#include "BenchHarness.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>

namespace {

constexpr int kItems = 5000;
constexpr int kMovements = 20000;
constexpr int kRounds = 7;
// The page may take at most this multiple of the bare table's time for each step.
constexpr double kAim = 1.5;

QJsonObject stockAnswer()
{
    QJsonArray items;
    const char *categories[] = {"Reagents", "Consumables", "Chemicals", "Kits"};
    for (int i = 1; i <= kItems; ++i)
        items.append(QJsonObject{{"id", i},
                                 {"name", QStringLiteral("Item %1 %2").arg(i).arg(i % 7 ? "reagent" : "kit")},
                                 {"category", categories[i % 4]},
                                 {"unit", "Kits"},
                                 {"current_stock", i % 40},
                                 {"reorder_level", 10},
                                 {"vendor", i % 5 ? QJsonValue(QStringLiteral("Vendor %1").arg(i % 50)) : QJsonValue()}});
    QJsonArray movements;
    for (int i = 1; i <= kMovements; ++i)
        movements.append(QJsonObject{{"id", i},
                                     {"stock_item_id", 1 + i % kItems},
                                     {"stock_item", QJsonObject{{"name", QStringLiteral("Item %1").arg(1 + i % kItems)}, {"unit", "Kits"}}},
                                     {"type", i % 3 ? "out" : "in"},
                                     {"quantity", 1 + i % 9},
                                     {"unit_price", i % 3 ? QJsonValue() : QJsonValue(125.5)},
                                     {"reason", "Routine Lab Consumption"},
                                     {"created_at", "2026-03-14T09:30:00Z"}});
    return QJsonObject{{"success", true}, {"data", items}, {"recent_movements", movements}};
}

// The items and the movements as a plain table shows them, read from the server's answer.
Bench::Texts bareItemTexts(const QJsonArray &answer)
{
    Bench::Texts texts;
    texts.reserve(answer.size());
    for (const QJsonValue &value : answer) {
        const QJsonObject it = value.toObject();
        const QString unit = it.value(QLatin1String("unit")).toString();
        const QString vendor = it.value(QLatin1String("vendor")).toString();
        texts << QStringList{QString::number(texts.size() + 1),
                             it.value(QLatin1String("name")).toString(),
                             it.value(QLatin1String("category")).toString(),
                             vendor.trimmed().isEmpty() ? QStringLiteral("---") : vendor,
                             QString::number(it.value(QLatin1String("current_stock")).toInt()) + QLatin1Char(' ') + unit,
                             QString::number(it.value(QLatin1String("reorder_level")).toInt()) + QLatin1Char(' ') + unit,
                             QStringLiteral("Stock In, Stock Out, Edit Item, Delete Item")};
    }
    return texts;
}
Bench::Texts bareLogTexts(const QJsonArray &answer)
{
    Bench::Texts texts;
    texts.reserve(answer.size());
    for (const QJsonValue &value : answer) {
        const QJsonObject m = value.toObject();
        const QJsonObject item = m.value(QLatin1String("stock_item")).toObject();
        const bool in = m.value(QLatin1String("type")).toString() == QLatin1String("in");
        const QJsonValue price = m.value(QLatin1String("unit_price"));
        const QDateTime when = QDateTime::fromString(m.value(QLatin1String("created_at")).toString(), Qt::ISODate).toLocalTime();
        texts << QStringList{QString::number(texts.size() + 1),
                             QLocale::c().toString(when, QStringLiteral("dd MMM yyyy, h:mm AP")),
                             item.value(QLatin1String("name")).toString(),
                             in ? QStringLiteral("STOCK IN") : QStringLiteral("STOCK OUT"),
                             (in ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(m.value(QLatin1String("quantity")).toInt())
                                 + QLatin1Char(' ') + item.value(QLatin1String("unit")).toString(),
                             price.isDouble() ? QStringLiteral("\u20B9") + QString::number(price.toDouble(), 'f', 2) : QStringLiteral("-"),
                             m.value(QLatin1String("reason")).toString(),
                             QStringLiteral("Delete Log Entry")};
    }
    return texts;
}

// The gate the fake server holds the page's reloads at.
std::shared_ptr<QSemaphore> reloadHeld;

// Lets a reload the page started on being shown end outside the timed work.
void settleLoads(InventoryProvider &provider)
{
    if (reloadHeld)
        Bench::settleHeld(*reloadHeld, [&] { return provider.isLoading(); }, 30, 20000);
    else
        Bench::settle([&] { return provider.isLoading(); }, 30, 5000);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    AppStyle::apply(app);
    bool ok = true;
    {
        LabFixture lab;
        lab.signIn();
        lab.server().onJson("GET", "/api/pathology/stock", 200, stockAnswer());
        InventoryProvider &provider = StateRegistry::instance().inventory();
        // The answer is large; its load is not what is measured here.
        ApiLimits::defaultMs = 120000;
        QElapsedTimer loading;
        loading.start();
        QCoro::waitFor(provider.fetchStock());
        std::printf("stock loaded in %lld ms\n", qlonglong(loading.elapsed()));
        if (provider.items().size() != kItems || provider.recentMovements().size() != kMovements) {
            std::printf("the stock did not load: %s\n", qPrintable(provider.loadError().value_or(QString())));
            return 1;
        }
        // The page reloads when first shown; those reloads bring the same stock, as a server
        // would, so that every round shows the page as a good load leaves it (a failed one
        // would add its notice to the client's page alone). Each is answered outside the
        // timed work.
        reloadHeld = lab.server().onJsonHeld("GET", "/api/pathology/stock", 200, stockAnswer());
        std::printf("stock page over %d items and %d movements, medians of %d rounds\n", kItems, kMovements, kRounds);

        const QJsonObject served = stockAnswer();
        const Bench::Texts itemTexts = bareItemTexts(served.value(QLatin1String("data")).toArray());
        const Bench::Texts logTexts = bareLogTexts(served.value(QLatin1String("recent_movements")).toArray());
        // Both sides say the same of every row (the client's models read here, outside every
        // timing, only to check the bare side's texts).
        {
            StockTableModel itemModel;
            itemModel.setItems(provider.items());
            ok = Bench::sameTexts("stock items", Bench::textsOf(itemModel), itemTexts) && ok;
            MovementsTableModel logModel;
            logModel.setMovements(provider.recentMovements());
            ok = Bench::sameTexts("movement log", Bench::textsOf(logModel), logTexts) && ok;
        }
        // What the page's search looks through: the name, the category and the vendor.
        const QList<int> searched{1, 2, 3};
        // What the page shows of its item table, from a page shown once and settled: the bare
        // table is given that room and those rows, and every round starts from that state.
        const Bench::InSight sight = [&] {
            InventoryScreen shown(provider);
            shown.resize(1300, 800);
            shown.show();
            Bench::draw(&shown);
            settleLoads(provider);
            Bench::finish();
            return Bench::inSightOf(*shown.findChild<RecordTableView *>(QStringLiteral("stockTable")));
        }();
        Bench::printInSight("the stock table", sight);

        Bench::BareRows itemRows(itemTexts);
        Bench::StepRows firstRows;
        // The sides take turns round by round, each starting settled, so that a spell of load
        // falls on both alike.
        const std::vector<double> first = Bench::mediansInTurn(kRounds, {
            [&] {
                settleLoads(provider);
                std::optional<InventoryScreen> screen;
                const double ms = Bench::timed([&] {
                    screen.emplace(provider);
                    screen->resize(1300, 800);
                    screen->show();
                    Bench::draw(&*screen);
                });
                firstRows.client.push_back(screen->findChild<ListPage *>(QStringLiteral("stockList"))->pages()->rowCount());
                return ms;
            },
            [&] {
                settleLoads(provider);
                return Bench::bareFirstPage(itemRows.model, searched, sight, firstRows.bare);
            },
        });
        const double clientFirst = first[0];
        const double bareFirst = first[1];
        ok = Bench::report("first page drawn", clientFirst, bareFirst, kAim, "bare QTableView", 22) && ok;
        ok = firstRows.same("first page drawn") && ok;

        InventoryScreen screen(provider);
        screen.resize(1300, 800);
        screen.show();
        Bench::draw(&screen);
        settleLoads(provider);
        ListPage *list = screen.findChild<ListPage *>(QStringLiteral("stockList"));
        auto *search = screen.findChild<QLineEdit *>(QStringLiteral("stockSearch"));
        auto *table = screen.findChild<RecordTableView *>(QStringLiteral("stockTable"));
        Bench::BareList bareItems(itemRows.model, searched, Bench::inSightOf(*table));
        bareItems.view.show();
        Bench::draw(&bareItems.view);

        const QStringList typed{"k", "ki", "kit", "kit ", "kit", "ki", "k", ""};
        // What is in sight of the table after each keystroke, for the bare table to draw the
        // same rows in the same room.
        QHash<QString, Bench::InSight> drawn;
        Bench::StepRows keyRows, keyPage;
        // The sides take turns round by round, each finishing its own late work within its
        // time, so that a spell of load falls on both alike and neither's lands in the other's.
        int clientKeyAt = 0, bareKeyAt = 0;
        const std::vector<double> keys = Bench::mediansInTurn(kRounds, {
            [&] {
                const QString text = typed[clientKeyAt++ % typed.size()];
                const double ms = Bench::timedToFrame(table, [&] {
                    search->setText(text);
                });
                drawn.insert(text, Bench::inSightOf(*table));
                keyRows.client.push_back(list->pages()->filteredCount());
                keyPage.client.push_back(list->pages()->rowCount());
                return ms;
            },
            [&] {
                const QString text = typed[bareKeyAt++ % typed.size()];
                Bench::lookLike(bareItems.view, drawn.value(text, Bench::inSightOf(*table)));
                const double ms = Bench::timedToFrame(&bareItems.view, [&] {
                    bareItems.search.setSearch(text);
                    bareItems.page.setPage(1);
                });
                keyRows.bare.push_back(bareItems.filteredCount());
                keyPage.bare.push_back(bareItems.shownRows());
                return ms;
            },
        });
        const double clientKey = keys[0];
        const double bareKey = keys[1];
        ok = Bench::report("search keystroke", clientKey, bareKey, kAim, "bare QTableView", 22) && ok;
        ok = keyRows.same("search keystroke") && ok;
        ok = keyPage.same("search keystroke, page") && ok;

        ListPage *logList = screen.findChild<ListPage *>(QStringLiteral("movementList"));
        auto *log = screen.findChild<RecordTableView *>(QStringLiteral("movementTable"));
        // The desk scrolls the page down to the log to read it.
        for (QWidget *up = log->parentWidget(); up; up = up->parentWidget()) {
            if (auto *scroll = qobject_cast<QScrollArea *>(up)) {
                scroll->ensureWidgetVisible(log, 0, 0);
                break;
            }
        }
        Bench::draw(&screen);
        Bench::finish();
        const Bench::InSight logSight = Bench::inSightOf(*log);
        Bench::printInSight("the movement log, scrolled to", logSight);
        if (logSight.size.isEmpty()) {
            std::printf("the movement log is not in sight\n");
            return 1;
        }
        Bench::BareList bareLog(logTexts, {}, logSight);
        bareLog.view.show();
        Bench::draw(&bareLog.view);
        Bench::StepRows logRows;
        int clientPage = 1, barePage = 1;
        const std::vector<double> logs = Bench::mediansInTurn(kRounds, {
            [&] {
                clientPage = clientPage % 400 + 1;
                const double ms = Bench::timedToFrame(log, [&] {
                    screen.setMovementsPage(clientPage);
                });
                logRows.client.push_back(logList->pages()->rowCount());
                return ms;
            },
            [&] {
                barePage = barePage % 400 + 1;
                const double ms = Bench::timedToFrame(&bareLog.view, [&] {
                    bareLog.page.setPage(barePage);
                });
                logRows.bare.push_back(bareLog.shownRows());
                return ms;
            },
        });
        const double clientLog = logs[0];
        const double bareLogPage = logs[1];
        ok = Bench::report("movement log page", clientLog, bareLogPage, kAim, "bare QTableView", 22) && ok;
        ok = logRows.same("movement log page") && ok;
    }
    StateRegistry::resetInstance();
    return ok ? 0 : 1;
}
