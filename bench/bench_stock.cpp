// The stock page over 5,000 items and 20,000 movements, written by plain Qt from the
// server's answer into QStandardItemModels holding the same rows and columns, searched over
// the same columns and paged 50 rows at a time through a proxy. The first page drawn is
// judged against the same page in plain Qt (the heading with its two buttons, the low-stock
// warning, the search with its refresh, the filter chips, the count with its view switch,
// the item table and its pager, and under them the movement log's box with its heading,
// table and pager), the bare QTableView's figure printed beside it; a keystroke in the
// search and a page of the movement log (the page scrolled down to it, as the desk does to
// read it) are judged against a bare QTableView. The page's tables stand as tall as their
// 50 rows inside the page's scroll area, as the plain page's do; the bare table stands in
// the room the page's table has in sight, with rows as tall, and each side draws what is in
// sight of its table. Each figure is the median of several rounds, the sides taken in turn.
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
#include "SamePage.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonArray>
#include <QLineEdit>
#include <QLocale>
#include <QScrollArea>
#include <QToolButton>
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

// How many items stand at or under their reorder level, read from the server's answer.
int lowItems(const QJsonArray &answer)
{
    int low = 0;
    for (const QJsonValue &value : answer) {
        const QJsonObject it = value.toObject();
        const QJsonValue stock = it.value(QLatin1String("current_stock")), reorder = it.value(QLatin1String("reorder_level"));
        if (stock.isDouble() && reorder.isDouble() && stock.toInteger() <= reorder.toInteger())
            ++low;
    }
    return low;
}

// What the plain page says of the stock, worked out from the server's answer.
struct StockTold {
    int items = 0;
    int movements = 0;
    int low = 0;
};

// The items' cells in plain Qt, as the stock page draws them: the name in the accent, the
// category and the stock as pills (the stock red at or under its reorder level, else
// green), the four actions, the rest in quiet text.
void drawItems(Bench::Plain::Records &view)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells, Plain::Tone;
    auto *cells = new Cells(Plain::font(13, QFont::Normal), Plain::slate, &view);
    cells->setColumn(1, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Cells::line(p, Plain::inner(cell), Plain::font(13, QFont::Bold), Plain::hue::tealInk, index.data().toString());
    });
    cells->setColumn(2, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        Plain::pill(p, cell, index.data().toString(), Plain::font(11, QFont::Bold), Plain::toneGround(Tone::neutral), Plain::toneInk(Tone::neutral));
    });
    cells->setColumn(4, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const Tone tone = index.data(Plain::MarkRole).toBool() ? Tone::danger : Tone::success;
        Plain::pill(p, cell, index.data().toString(), Plain::font(11, QFont::Bold), Plain::toneGround(tone), Plain::toneInk(tone));
    });
    cells->setColumn(6, [](QPainter *p, const QRect &cell, const QModelIndex &) {
        Plain::actionButtons(p, cell,
                             {{QStringLiteral("add"), Plain::hue::greenInk},
                              {QStringLiteral("remove"), Plain::hue::red},
                              {QStringLiteral("edit"), Plain::hue::blueInk},
                              {QStringLiteral("delete"), Plain::hue::red}});
    });
    view.setItemDelegate(cells);
}

// The movement log's cells in plain Qt: the type as a pill (in green, out red) and the
// delete action, the rest in quiet text.
void drawMovements(Bench::Plain::Records &view)
{
    namespace Plain = Bench::Plain;
    using Plain::Cells, Plain::Tone;
    auto *cells = new Cells(Plain::font(13, QFont::Normal), Plain::slate, &view);
    cells->setColumn(3, [](QPainter *p, const QRect &cell, const QModelIndex &index) {
        const Tone tone = index.data().toString() == QLatin1String("STOCK IN") ? Tone::success : Tone::danger;
        Plain::pill(p, cell, index.data().toString(), Plain::font(11, QFont::Bold), Plain::toneGround(tone), Plain::toneInk(tone));
    });
    cells->setColumn(7, [](QPainter *p, const QRect &cell, const QModelIndex &) {
        Plain::actionButtons(p, cell, {{QStringLiteral("delete"), Plain::hue::red}});
    });
    view.setItemDelegate(cells);
}

// The page in plain Qt over the stock's rows: the same heading, warning, search, chips,
// count line, item table and pager, and the movement log's box with its table and pager,
// as the client's, each table as tall as its 50 rows in the same scrolling column.
struct SamePage {
    QWidget window;
    Bench::ColumnSearch search;
    Bench::PageWindow page;
    Bench::PageWindow logPage;
    QTableView *view = nullptr;
    QTableView *logView = nullptr;

    SamePage(QStandardItemModel &items, QStandardItemModel &log, const Bench::InSight &sight, const Bench::InSight &logSight,
             const StockTold &told)
    {
        namespace Plain = Bench::Plain;
        const QColor teal(0x0B, 0x81, 0x77), red(0xCC, 0x21, 0x21), amber(0xD4, 0x73, 0x06);
        window.setAccessibleName(QStringLiteral("Stock & Reagent Inventory"));
        const Plain::Column column(&window, QMargins(16, 12, 16, 12), 14, Plain::Column::Scrolling::listPage);
        // The column stands at the top of a window taller than it.
        column.column->parentWidget()->layout()->setAlignment(column.column, Qt::AlignTop);
        column.column->setMaximumWidth(1400);

        auto *heading = new QWidget(column.column);
        auto *headingLine = new QHBoxLayout(heading);
        headingLine->setContentsMargins(0, 0, 0, 0);
        headingLine->setSpacing(10);
        auto *titleRow = new QHBoxLayout();
        titleRow->setSpacing(12);
        titleRow->addWidget(Plain::iconLabel(QStringLiteral("inventory_2"), teal, 32, heading));
        auto *titles = new QVBoxLayout();
        titles->setSpacing(2);
        // The titles wrap in a narrow window, as the page's do.
        for (QLabel *words : {Plain::text(QStringLiteral("Stock & Reagent Inventory"), 22, QFont::Bold, heading, "heading"),
                              Plain::text(QStringLiteral("Live stock levels, reorder alerts & movement logs"), 12, QFont::Normal, heading,
                                          "caption")}) {
            words->setWordWrap(true);
            titles->addWidget(words);
        }
        titleRow->addLayout(titles, 1);
        headingLine->addLayout(titleRow, 1);
        auto *actions = new QWidget(heading);
        auto *buttons = new QHBoxLayout(actions);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(8);
        auto *report = Plain::button(QStringLiteral("Stock Report (PDF)"), actions, "variant", QStringLiteral("dangerOutline"),
                                     QStringLiteral("description"), red);
        report->setAccessibleName(report->text());
        buttons->addWidget(report);
        auto *add = Plain::button(QStringLiteral("Add Stock Item"), actions, "variant", QStringLiteral("accent"), QStringLiteral("add_circle"), Qt::white);
        add->setAccessibleName(add->text());
        buttons->addWidget(add);
        headingLine->addWidget(actions, 0, Qt::AlignLeft | Qt::AlignVCenter);
        column.blocks->addWidget(heading);

        auto *warning = new QFrame(column.column);
        warning->setObjectName(QStringLiteral("lowStockBanner"));
        auto *warningRow = new QHBoxLayout(warning);
        warningRow->setContentsMargins(14, 10, 14, 10);
        warningRow->setSpacing(10);
        warningRow->addWidget(Plain::iconLabel(QStringLiteral("error"), amber, 22, warning));
        auto *warningText = Plain::text(QStringLiteral("Warning: %1 inventory item(s) are currently below their Reorder Level!").arg(told.low),
                                        13, QFont::Normal, warning, "warning");
        warningText->setWordWrap(true);
        warningRow->addWidget(warningText, 1);
        auto *lowOnes = Plain::button(QStringLiteral("View Low Stock Items"), warning, "variant", QStringLiteral("dark"));
        lowOnes->setAccessibleName(lowOnes->text());
        warningRow->addWidget(lowOnes);
        column.blocks->addWidget(warning);

        auto *list = new QWidget(column.column);
        list->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        auto *listBlocks = new QVBoxLayout(list);
        listBlocks->setContentsMargins(0, 0, 0, 0);
        listBlocks->setSpacing(12);
        const Plain::SearchRow searchRow(QStringLiteral("Search item name or category..."), QStringLiteral("Search item name or category"),
                                         QStringLiteral("Refresh Inventory"), list);
        searchRow.refresh->setToolTip(QStringLiteral("Refresh Inventory (F5)"));
        QObject::connect(searchRow.field, &QLineEdit::textChanged, &search, [this](const QString &text) {
            search.setSearch(text);
            page.setPage(1);
        });
        listBlocks->addWidget(searchRow.row);
        listBlocks->addWidget(Plain::chips({QStringLiteral("All Items"), QStringLiteral("Low Stock Alerts (%1)").arg(told.low)},
                                           QStringLiteral("All Items"), QStringLiteral("Stock filter"), list));

        const int pages = std::max(1, (told.items + 49) / 50);
        listBlocks->addWidget(Plain::countRow(QStringLiteral("Showing %1 inventory items (Page 1 of %2)").arg(told.items).arg(pages), list,
                                              {}, QStringLiteral("Table"), QStringLiteral("Cards")));
        search.setColumns({1, 2, 3});
        search.setSourceModel(&items);
        page.setSourceModel(&search);
        // A list's rows: its table as tall as they are over `shown`, and its pager 8 under it.
        const auto rowsWithPager = [](QAbstractItemModel &shown, const Bench::InSight &heights, const QString &said, int total,
                                      QWidget *parent, QTableView *&table, Plain::Records *records) {
            auto *rows = new QVBoxLayout();
            rows->setSpacing(8);
            table = records;
            table->setAccessibleName(said);
            table->setModel(&shown);
            Plain::standAllRows(*table, heights);
            rows->addWidget(table);
            rows->addWidget(Plain::firstPager(total, parent));
            return rows;
        };
        auto *itemTable = new Plain::Records(list, Plain::font(11, QFont::Bold), Plain::hue::headingStrong);
        drawItems(*itemTable);
        listBlocks->addLayout(rowsWithPager(page, sight, QStringLiteral("Stock items"), told.items, list, view, itemTable));
        column.blocks->addWidget(list);

        auto *logBox = new QFrame(column.column);
        logBox->setProperty("surface", QStringLiteral("stateCard"));
        logBox->setAccessibleName(QStringLiteral("Recent Stock In / Stock Out Activity Log"));
        auto *logBlocks = new QVBoxLayout(logBox);
        logBlocks->setContentsMargins(14, 12, 14, 12);
        logBlocks->setSpacing(10);
        auto *logHeading = new QHBoxLayout();
        logHeading->addWidget(Plain::iconLabel(QStringLiteral("schedule"), Plain::slate, 22, logBox));
        logHeading->addWidget(Plain::text(QStringLiteral("Recent Stock In / Stock Out Activity Log"), 16, QFont::DemiBold, logBox, "title"), 1);
        logHeading->addWidget(Plain::text(QStringLiteral("%1 %2").arg(told.movements).arg(told.movements == 1 ? "log" : "logs"), 12,
                                          QFont::Normal, logBox, "caption"));
        logBlocks->addLayout(logHeading);
        logPage.setSourceModel(&log);
        auto *logTable = new Plain::Records(logBox, Plain::font(11, QFont::Bold), Plain::hue::mutedGround, Plain::slate);
        drawMovements(*logTable);
        logPage.setNumberedColumn(0);
        logBlocks->addLayout(rowsWithPager(logPage, logSight, QStringLiteral("Stock movements"), told.movements, logBox, logView, logTable));
        column.blocks->addWidget(logBox);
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
        Bench::BareRows itemRows(itemTexts), movementRows(logTexts);
        {
            // The plain page's headings, and which items stand at or under their reorder level.
            const Qt::Alignment centre = Qt::AlignCenter, left = Qt::AlignLeft | Qt::AlignVCenter;
            Bench::Plain::setHeadings(itemRows.model,
                                      {QStringLiteral("#"), QStringLiteral("Item Name"), QStringLiteral("Category"), QStringLiteral("Vendor"),
                                       QStringLiteral("Current Stock"), QStringLiteral("Reorder Level"), QStringLiteral("Stock Actions")},
                                      {left, left, centre, left, centre, left, centre});
            Bench::Plain::setHeadings(movementRows.model,
                                      {QStringLiteral("#"), QStringLiteral("Date & Time"), QStringLiteral("Stock Item"), QStringLiteral("Type"),
                                       QStringLiteral("Quantity"), QStringLiteral("Unit Price"), QStringLiteral("Reason / Notes"),
                                       QStringLiteral("Action")},
                                      {left, left, left, centre, left, left, left, centre});
            const QJsonArray items = served.value(QLatin1String("data")).toArray();
            for (int r = 0; r < items.size(); ++r) {
                const QJsonObject it = items[r].toObject();
                itemRows.model.item(r, 4)->setData(it.value(QLatin1String("current_stock")).toInteger()
                                                       <= it.value(QLatin1String("reorder_level")).toInteger(),
                                                   Bench::Plain::MarkRole);
            }
        }
        const StockTold told{int(itemTexts.size()), int(logTexts.size()), lowItems(served.value(QLatin1String("data")).toArray())};
        // What the page shows of its item table, from a page shown once and settled: the bare
        // table is given that room and those rows, and every round starts from that state. The
        // plain page is given the rows and heading of both of the page's tables, and shows
        // what the client's does before either is timed.
        Bench::InSight sight, movementSight;
        QSize pageSize;
        {
            InventoryScreen shown(provider);
            shown.resize(1300, 800);
            shown.show();
            Bench::draw(&shown);
            const Bench::Plain::Frame clientFrame =
                Bench::Plain::frameOf(shown, *shown.findChild<RecordTableView *>(QStringLiteral("stockTable")));
            settleLoads(provider);
            Bench::finish();
            pageSize = shown.size();
            const auto &table = *shown.findChild<RecordTableView *>(QStringLiteral("stockTable"));
            sight = Bench::inSightOf(table);
            movementSight = Bench::inSightOf(*shown.findChild<RecordTableView *>(QStringLiteral("movementTable")));
            SamePage same(itemRows.model, movementRows.model, sight, movementSight, told);
            Bench::Plain::showAt(same.window, pageSize);
            const Bench::Plain::Frame plainFrame = Bench::Plain::frameOf(same.window, *same.view);
            Bench::finish();
            if (!Bench::Plain::sameSight("the stock page", clientFrame, plainFrame))
                return 1;
        }
        Bench::printInSight("the stock table", sight);

        // The plain page shows as many rows as the client's in each of its tables, every round.
        Bench::StepRows firstRows, plainRows, plainLogRows;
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
                plainRows.client.push_back(firstRows.client.back());
                plainLogRows.client.push_back(screen->findChild<ListPage *>(QStringLiteral("movementList"))->pages()->rowCount());
                return ms;
            },
            [&] {
                settleLoads(provider);
                return Bench::Plain::timedFirstPage<SamePage>(
                    pageSize,
                    [&](SamePage &same) {
                        plainRows.bare.push_back(same.page.rowCount());
                        plainLogRows.bare.push_back(same.logPage.rowCount());
                    },
                    itemRows.model, movementRows.model, sight, movementSight, told);
            },
            [&] {
                settleLoads(provider);
                return Bench::bareFirstPage(itemRows.model, searched, sight, firstRows.bare);
            },
        });
        ok = Bench::Plain::reportPage("first page drawn", first[0], first[1], first[2], kAim) && ok;
        ok = firstRows.same("first page drawn") && plainRows.same("first page drawn, plain page") && ok;
        ok = plainLogRows.same("first page drawn, plain page's movement log") && ok;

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
