/*
 * Builds one scrolling page of header, low-stock banner, stock list and movement log over an
 * InventoryProvider, and turns clicks into sheets, dialogs and writes. Data flows one way:
 * fetchStock starts a load, the provider's changed signal calls refresh, and refresh fills both
 * table models and hands the load state to both lists. The two lists share one stock snapshot, and
 * m_shownStock remembers which version of it they hold. Row actions map the clicked index back to
 * a model record before they open anything. The blocks must exist before the first refresh, which
 * writes to them unchecked.
 */
#include "screens/inventory/InventoryScreen.h"

#include "config/AppTheme.h"
#include "models/CountText.h"
#include "models/ListPageProxy.h"
#include "models/MovementsTableModel.h"
#include "models/StockRules.h"
#include "models/StockTableModel.h"
#include "providers/InventoryProvider.h"
#include "screens/inventory/StockItemSheet.h"
#include "screens/inventory/StockMovementSheet.h"
#include "screens/inventory/StockReportDialog.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/StandardDialog.h"
#include "widgets/ScrollingColumn.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WrapLabel.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ColumnCard.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The fixed columns take 490 and the three flexible ones share the rest as 40, 25 and 35 percent.
// At 1000 wide that leaves 510, split into 204, 127.5 and 178.5, and the seven widths add up to
// 1000 again. Below 880 the columns stop shrinking and together exceed what is available.
QList<qreal> stockColumnWidths(qreal available)
{
    const qreal w = std::max<qreal>(880, available);
    // The numbers subtracted here must be the fixed widths of the list below, or the sum no longer
    // matches w.
    const qreal r = w - 50 - 150 - 140 - 150;
    return {50, 0.40 * r, 0.25 * r, 0.35 * r, 150, 140, 150};
}

// Same scheme for the eight log columns: 642 is fixed and two equal columns halve the rest, so
// 1000 leaves 358, or 179 each, and the floor of 880 leaves 119 each.
QList<qreal> logColumnWidths(qreal available)
{
    const qreal w = std::max<qreal>(880, available);
    // The action column holds the delete, or the "No Entry ID" badge of an entry without an id.
    const qreal r = w - 50 - 170 - 100 - 110 - 100 - 112;
    return {50, 170, 0.5 * r, 100, 110, 100, 0.5 * r, 112};
}

QFrame *section(QWidget *parent, const QString &name)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    AppStyle::setStyleProperty(box, "surface", QStringLiteral("stateCard"));
    return box;
}

} // namespace

// Builds the blocks from top to bottom, then fills them once by hand, since the changed signal
// tells only of later changes and not of stock the provider already holds.
InventoryScreen::InventoryScreen(InventoryProvider &inventory, QWidget *parent) : QWidget(parent), m_inventory(inventory)
{
    setObjectName(QStringLiteral("inventoryScreen"));
    setAccessibleName(QStringLiteral("Stock & Reagent Inventory"));
    // The column may grow to 1432: 1400 of content plus the left and right margins of 16 each.
    const ScrollingColumn page(this, QStringLiteral("stock"), maxContentWidth + 32, QMargins(16, 12, 16, 12), 14, true);
    m_scroll = page.scroll;
    // The blocks are made in the column that shows them: moved in afterwards, each would be
    // styled a second time.
    m_column = page.column;
    QVBoxLayout *column = page.blocks;

    column->addWidget(buildHeader());
    column->addWidget(buildBanner());
    // This must run before buildMovements: the log reads m_list's view mode and connects to its
    // signal.
    column->addWidget(buildStockList());
    column->addWidget(buildMovements());
    column->addStretch(1);

    connect(&m_inventory, &InventoryProvider::changed, this, &InventoryScreen::refresh);
    refresh();
}

// Lays the titles and the buttons into m_headerLayout, a box layout kept as a member so that
// resizeEvent can turn it from a row into a column.
QWidget *InventoryScreen::buildHeader()
{
    auto *header = new QWidget(m_column);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(Icons::label(QStringLiteral("inventory_2"), AppTheme::accent, 32, header));
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    // A narrow window wraps the titles rather than cutting them.
    auto *title = new WrapLabel(QStringLiteral("Stock & Reagent Inventory"), header);
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::heading);
    titles->addWidget(title);
    auto *subtitle = new WrapLabel(QStringLiteral("Live stock levels, reorder alerts & movement logs"), header);
    subtitle->setWordWrap(true);
    AppStyle::setTextRole(subtitle, AppTheme::TextRole::caption);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    // The buttons sit in a widget of their own, so both move as one piece when the header's
    // direction turns.
    auto *actions = new QWidget(header);
    auto *buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_headerLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_headerLayout->setSpacing(10);
    m_headerLayout->addLayout(row, 1);
    m_headerLayout->addWidget(actions, 0, Qt::AlignLeft | Qt::AlignVCenter);

    auto *report = new QPushButton(QStringLiteral("Stock Report (PDF)"), header);
    report->setObjectName(QStringLiteral("stockReportButton"));
    report->setAccessibleName(report->text());
    report->setIcon(Icons::icon(QStringLiteral("description"), AppTheme::danger));
    AppStyle::setStyleProperty(report, "variant", QStringLiteral("dangerOutline"));
    // The items and the count are read at the click, and from the provider, so the report gets the
    // whole stock whatever search or chip narrows the list.
    connect(report, &QPushButton::clicked, this, [this] {
        StockReportDialog::open(this, m_inventory.items(), m_inventory.lowStockCount());
    });
    buttons->addWidget(report);
    auto *add = new QPushButton(QStringLiteral("Add Stock Item"), header);
    add->setObjectName(QStringLiteral("addStockItemButton"));
    add->setAccessibleName(add->text());
    add->setIcon(Icons::icon(QStringLiteral("add_circle"), AppTheme::surface));
    AppStyle::setStyleProperty(add, "variant", QStringLiteral("accent"));
    connect(add, &QPushButton::clicked, this, [this] { StockItemSheet::openAdd(this, m_inventory); });
    buttons->addWidget(add);
    headerColumn->addLayout(m_headerLayout);
    return header;
}

// The banner is built once and without a text; refresh writes the text and shows or hides the
// frame.
QWidget *InventoryScreen::buildBanner()
{
    m_banner = new QFrame(m_column);
    m_banner->setObjectName(QStringLiteral("lowStockBanner"));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("error"), AppTheme::warningIcon, 22, m_banner));
    m_bannerText = new WrapLabel(m_banner);
    m_bannerText->setObjectName(QStringLiteral("lowStockBannerText"));
    m_bannerText->setWordWrap(true);
    AppStyle::setTextRole(m_bannerText, AppTheme::TextRole::warning);
    row->addWidget(m_bannerText, 1);
    auto *view = new QPushButton(QStringLiteral("View Low Stock Items"), m_banner);
    view->setObjectName(QStringLiteral("viewLowStock"));
    view->setAccessibleName(view->text());
    AppStyle::setStyleProperty(view, "variant", QStringLiteral("dark"));
    connect(view, &QPushButton::clicked, this, [this] { setStockFilter(QStringLiteral("low_stock")); });
    row->addWidget(view);
    return m_banner;
}

QWidget *InventoryScreen::buildStockList()
{
    m_list = new ListPage(m_column);
    m_list->setObjectName(QStringLiteral("stockList"));
    // The page scrolls as a whole, the movement log under the items.
    m_list->setGrowsWithRows(true);
    m_list->searchField()->setObjectName(QStringLiteral("stockSearch"));
    m_list->setSearchHint(QStringLiteral("Search item name or category..."), QStringLiteral("Search item name or category"));
    m_list->refreshButton()->setObjectName(QStringLiteral("refreshInventory"));
    m_list->refreshButton()->setAccessibleName(QStringLiteral("Refresh Inventory"));
    m_list->refreshButton()->setToolTip(QStringLiteral("Refresh Inventory (F5)"));
    // The first value of each pair is the chip's key. The banner's button and refresh name the
    // low-stock chip by low_stock, so a key changed here must change there too.
    m_list->setChips({{QStringLiteral("all"), QStringLiteral("All Items")}, {QStringLiteral("low_stock"), QStringLiteral("Low Stock Alerts")}},
                     QStringLiteral("Stock filter"), QStringLiteral("stockChip_"));
    m_list->countLabel()->setObjectName(QStringLiteral("stockShowing"));
    m_list->setCountText([this](int count) {
        return StockRules::showingLine(count, m_list->pages()->shownPage(), m_list->pages()->pageCount());
    });
    m_list->stateView()->setObjectName(QStringLiteral("stockState"));
    m_list->setEmptyText(StockRules::emptyText(QString()));
    // The empty text depends on the search, so it is made anew with each edit; trimming makes a
    // search of spaces alone count as none.
    connect(m_list->searchField(), &QLineEdit::textChanged, this,
            [this](const QString &text) { m_list->setEmptyText(StockRules::emptyText(text.trimmed())); });
    m_list->setFailureText([](const QString &error) {
        return QStringLiteral("The stock could not be refreshed; what is shown is from the last good load. ") + error;
    });
    m_list->pager()->setObjectName(QStringLiteral("stockPager"));
    m_model = new StockTableModel(this);
    m_list->setModel(m_model, StockTableModel::Position);
    m_list->setLoader([this] { fetchStock(); });

    // Each acts on a copy of the row's item: it may reload the list under the row.
    const auto onItem = [this](auto act) {
        // The handler keeps its own copy of act, so it can run long after this function has
        // returned; an index without an item behind it runs nothing.
        return [this, act](const QModelIndex &row) {
            if (const StockItemModel *item = itemAt(row))
                act(StockItemModel(*item));
        };
    };
    // Each writes to the item by its id: an item the server sent without a usable one shows
    // the "No Entry ID" badge, and its actions say why.
    const auto needingId = &RowActions::needingId;
    m_actions = new RowActions(
        {needingId({QStringLiteral("in"), QStringLiteral("Stock In"), {}, QStringLiteral("add"), Tone::success,
                    onItem([this](const StockItemModel &item) { openMovement(item, StockMovementDraft::Direction::in); })}),
         needingId({QStringLiteral("out"), QStringLiteral("Stock Out"), {}, QStringLiteral("remove"), Tone::danger,
                    onItem([this](const StockItemModel &item) { openMovement(item, StockMovementDraft::Direction::out); })}),
         needingId({QStringLiteral("edit"), QStringLiteral("Edit Item"), {}, QStringLiteral("edit"), Tone::info,
                    onItem([this](const StockItemModel &item) { openEditItem(item); })}),
         needingId({QStringLiteral("delete"), QStringLiteral("Delete Item"), {}, QStringLiteral("delete"), Tone::danger,
                    onItem([this](const StockItemModel &item) { confirmDeleteItem(item); })})},
        this);
    RecordTableView *table = m_list->table();
    table->setObjectName(QStringLiteral("stockTable"));
    table->setAccessibleName(QStringLiteral("Stock items"));
    table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::tableHeadingStrong);
    // Every cell paints its row's stripe; the plain ones too.
    table->setItemDelegate(new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    // A column's own delegate takes precedence over the table's. The view does not take ownership
    // of delegates, so the table is given as their parent.
    table->setItemDelegateForColumn(StockTableModel::Name, new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::accentInk, table));
    auto *pills = new PillDelegate(AppTheme::font(11, QFont::Bold), table);
    table->setItemDelegateForColumn(StockTableModel::Category, pills);
    table->setItemDelegateForColumn(StockTableModel::CurrentStock, pills);
    table->setColumnWidthRule(&stockColumnWidths);
    // The action column, the cards and the context menu act; a click, Enter or a double
    // click on a row only selects it, since none of its actions is a mere look.
    m_list->setRowActions(m_actions, StockTableModel::Actions);
    QList<int> stockColumns;
    for (int c = 0; c < StockTableModel::ColumnCount; ++c)
        stockColumns << c;
    m_actions->setInertColumns(stockColumns);

    // The first function makes a card, the second puts a row into it and the third sets up the
    // view that holds the cards. m_actions is read when a card is made, not here.
    m_list->setCards(
        [this](QWidget *parent) -> QWidget * {
            return new ColumnCard(StockTableModel::Name,
                                  {StockTableModel::Category, StockTableModel::Vendor, StockTableModel::CurrentStock, StockTableModel::ReorderLevel},
                                  m_actions, parent);
        },
        [this](QWidget *card, const QModelIndex &row) {
            // The cast holds because the function above makes nothing but ColumnCards; a second
            // kind of card there would break it.
            auto *c = static_cast<ColumnCard *>(card);
            c->setRow(row);
            // The tone is set for normal items too: a card given a normal row after a low one
            // would otherwise stay marked low.
            if (const StockItemModel *item = itemAt(row))
                c->setTone(StockRules::isLow(*item) ? QStringLiteral("low") : QString());
        },
        [](CardListView *cards) {
            cards->setObjectName(QStringLiteral("stockCards"));
            cards->setSpacing(10);
        });
    // This page's switch says "Table" and "Cards".
    for (const auto &[name, text] : {std::pair{"tableViewButton", "Table"}, std::pair{"cardsViewButton", "Cards"}}) {
        if (auto *button = m_list->findChild<QRadioButton *>(QLatin1String(name))) {
            button->setText(QLatin1String(text));
            button->setAccessibleName(QLatin1String(text));
        }
    }
    m_list->setViewFollowsWindow(tableMinWindowWidth);
    return m_list;
}

// Builds the log as a second ListPage without a search or a count row; the count stands in the
// heading instead, where refreshLog writes it.
QWidget *InventoryScreen::buildMovements()
{
    auto *box = section(m_column, QStringLiteral("movementLog"));
    box->setAccessibleName(QStringLiteral("Recent Stock In / Stock Out Activity Log"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout();
    heading->addWidget(Icons::label(QStringLiteral("schedule"), AppTheme::inkSecondary, 22, box));
    auto *title = new WrapLabel(QStringLiteral("Recent Stock In / Stock Out Activity Log"), box);
    AppStyle::setTextRole(title, AppTheme::TextRole::title);
    heading->addWidget(title, 1);
    m_logCount = new QLabel(box);
    m_logCount->setObjectName(QStringLiteral("movementCount"));
    AppStyle::setTextRole(m_logCount, AppTheme::TextRole::caption);
    heading->addWidget(m_logCount);
    column->addLayout(heading);

    // The log comes with the stock: the items' refresh, F5 and "Retry" load both, and the
    // log shows in the view the items are shown in.
    m_log = new ListPage(box, ListPage::Search::none);
    m_log->setObjectName(QStringLiteral("movementList"));
    m_log->setGrowsWithRows(true);
    m_log->setCountRowVisible(false);
    m_log->stateView()->setObjectName(QStringLiteral("movementState"));
    m_log->setEmptyText(QStringLiteral("No recent stock movements recorded yet."));
    m_log->setFailureText([](const QString &error) {
        return QStringLiteral("The movement log could not be refreshed; what is shown is from the last good load. ") + error;
    });
    m_log->pager()->setObjectName(QStringLiteral("movementPager"));
    m_logModel = new MovementsTableModel(this);
    m_log->setModel(m_logModel, MovementsTableModel::Position);
    m_log->setLoader([this] { fetchStock(); }, [] {});

    m_logActions = new RowActions({RowActions::needingId(
                                      {QStringLiteral("delete"), QStringLiteral("Delete Log Entry"), QKeySequence(QKeySequence::Delete),
                                       QStringLiteral("delete"), Tone::danger, [this](const QModelIndex &row) {
                                           // The index belongs to the list's view and recordAt
                                           // wants a row of the model, so it is mapped first. With
                                           // the view's own row number another entry could be
                                           // found, and the wrong one deleted.
                                           const QModelIndex source = m_log->sourceIndex(row);
                                           // Unlike the item actions this passes the model's
                                           // record itself; confirmDeleteMovement takes the id and
                                           // the label from it before the dialog opens and keeps
                                           // no reference.
                                           if (const StockMovementModel *movement =
                                                   source.isValid() ? m_logModel->recordAt(source.row()) : nullptr)
                                               confirmDeleteMovement(*movement);
                                       }})},
                                  this);
    RecordTableView *table = m_log->table();
    table->setObjectName(QStringLiteral("movementTable"));
    table->setAccessibleName(QStringLiteral("Stock movements"));
    table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::tableHeadingSoft, AppTheme::onTableHeadingSoft);
    table->setItemDelegate(new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(MovementsTableModel::Type, new PillDelegate(AppTheme::font(10.5, QFont::Bold), table));
    table->setColumnWidthRule(&logColumnWidths);
    m_log->setRowActions(m_logActions, MovementsTableModel::Action, RowActions::Click::selects);
    // Reading the log must not start a delete: Enter and a double click do nothing; the
    // delete is in the action column, the context menu, on the Delete key and on the cards.
    QList<int> everyColumn;
    for (int c = 0; c < MovementsTableModel::ColumnCount; ++c)
        everyColumn << c;
    m_logActions->setInertColumns(everyColumn);
    m_log->setCards(
        [this](QWidget *parent) -> QWidget * {
            return new ColumnCard(MovementsTableModel::Item,
                                  {MovementsTableModel::Type, MovementsTableModel::Quantity, MovementsTableModel::UnitPrice,
                                   MovementsTableModel::Reason, MovementsTableModel::When},
                                  m_logActions, parent);
        },
        [](QWidget *card, const QModelIndex &row) { static_cast<ColumnCard *>(card)->setRow(row); },
        [](CardListView *cards) {
            cards->setObjectName(QStringLiteral("movementCards"));
            cards->setSpacing(6);
        });
    // The signal tells only of later changes, so the log first takes over the mode the items have
    // now.
    m_log->setViewMode(m_list->viewMode());
    connect(m_list, &ListPage::viewModeChanged, m_log, &ListPage::setViewMode);
    column->addWidget(m_log);
    return box;
}

// Picks the header's direction anew at each resize. The limit of 900 is reached when the screen is
// 932 wide: 931 gives a content width of 899 and stacks the buttons under the titles.
void InventoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header's actions go under the title when narrow.
    const int content = std::min(width(), maxContentWidth) - 32;
    m_headerLayout->setDirection(content >= 900 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

ViewMode InventoryScreen::viewInEffect() const { return m_list->viewMode(); }

// Only the stock list is told; the log follows through the viewModeChanged connection made in
// buildMovements.
void InventoryScreen::setViewMode(ViewMode mode) { m_list->chooseViewMode(mode); }

// Takes a chip key, all or low_stock, not the chip's visible text, which changes with the count.
void InventoryScreen::setStockFilter(const QString &filter) { m_list->setChip(filter); }

int InventoryScreen::movementsPage() const { return m_log->pages()->shownPage(); }

void InventoryScreen::setMovementsPage(int page) { m_log->pages()->setRequestedPage(page); }

// Starts a load and returns without its result: rows, banner and error text follow when the
// provider signals changed and refresh runs.
void InventoryScreen::fetchStock()
{
    auto load = m_inventory.fetchStock();
}

void InventoryScreen::refresh()
{
    // The count comes from the provider, so a search or a chip in the list does not alter the
    // banner.
    const qint64 low = m_inventory.lowStockCount();
    m_banner->setVisible(low > 0);
    m_bannerText->setText(StockRules::bannerText(low));
    // With 3 low items the chip reads "Low Stock Alerts (3)"; with 0 the number is dropped. Only
    // the text changes, the key stays low_stock.
    m_list->setChipText(QStringLiteral("low_stock"),
                        low > 0 ? QStringLiteral("Low Stock Alerts (%1)").arg(low) : QStringLiteral("Low Stock Alerts"));
    const Loadable<StockSnapshot> &stock = m_inventory.stock();
    // The rows are kept by item: selection, current row, cards and scroll stay on them. A
    // change that brings no new stock (a load starting, a failed reload) only changes the
    // lists' faces: thousands of items and movements are not matched again.
    const bool newStock = stock.hasValue() && stock.valueVersion() != m_shownStock;
    // If three signals in a row find versions 4, 4 and 5, the models are filled at the first and
    // the third only.
    if (newStock) {
        m_shownStock = stock.valueVersion();
        m_model->setItems(m_inventory.items());
    }
    // The state goes over on every signal, new rows or not, since it carries the loading and the
    // failure that the list shows.
    m_list->setState(stock);
    // newStock is handed on because refreshLog could not find it out itself: m_shownStock already
    // holds the new version by now.
    refreshLog(newStock);
}

// Turns an index of the list into the item behind it, or null when it maps to no row. The pointer
// leads into the model, so a caller that may cause a reload has to copy the item first, as onItem
// does.
const StockItemModel *InventoryScreen::itemAt(const QModelIndex &index) const
{
    const QModelIndex source = m_list->sourceIndex(index);
    return source.isValid() ? m_model->recordAt(source.row()) : nullptr;
}

// Does for the log what refresh does for the items. The count is taken from the model after it was
// filled, so it covers all the loaded movements and not just the page shown; after a failed reload
// it still counts the old ones.
void InventoryScreen::refreshLog(bool newStock)
{
    const Loadable<StockSnapshot> &stock = m_inventory.stock();
    if (newStock)
        m_logModel->setMovements(m_inventory.recentMovements());
    m_logCount->setText(CountText::of(m_logModel->rowCount(), QStringLiteral("log"), QStringLiteral("logs")));
    m_log->setState(stock);
}

// The id is tested here although the row actions are wrapped in needingId, because this method is
// public and can be called without them.
void InventoryScreen::openMovement(const StockItemModel &item, StockMovementDraft::Direction direction)
{
    if (!WriteOutcomeBar::refusedWithoutId(this, item.recordId().has_value(), StockTableModel::noIdReason()))
        StockMovementSheet::open(this, m_inventory, item, direction);
}

// Same guard as openMovement: refusedWithoutId returns true when it has turned the request down,
// so the sheet opens only on false.
void InventoryScreen::openEditItem(const StockItemModel &item)
{
    if (!WriteOutcomeBar::refusedWithoutId(this, item.recordId().has_value(), StockTableModel::noIdReason()))
        StockItemSheet::openEdit(this, m_inventory, item);
}

// Asks first and deletes later. The callback outlives this call, so it keeps a copy of the id and
// nothing that refers to the item.
void InventoryScreen::confirmDeleteItem(const StockItemModel &item)
{
    const std::optional<RecordId> id = item.recordId();
    // The second test makes sure that the id exists where it is dereferenced below, whatever
    // refusedWithoutId answered.
    if (WriteOutcomeBar::refusedWithoutId(this, id.has_value(), StockTableModel::noIdReason()) || !id)
        return;
    // The answer comes later and the screen may be gone by then; the QPointer turns null instead
    // of dangling.
    QPointer<InventoryScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("Delete Stock Item?"),
        QStringLiteral("Are you sure you want to delete \"%1\"? This will also remove its stock movement history.").arg(item.name),
        QStringLiteral("Delete"), QStringLiteral("delete"), true, [self, id = *id](std::optional<bool> yes) {
            // A dialog that ends without an answer counts as a no.
            if (!yes.value_or(false) || !self)
                return;
            // The page and the id are parameters because those are copied into the coroutine's
            // frame. Captures would live in the lambda, a temporary that dies at the end of this
            // statement, and would dangle after the co_await.
            auto run = [](QPointer<InventoryScreen> page, RecordId itemId) -> QCoro::Task<void> {
                // The callback has just tested self and a QCoro task starts running at the call,
                // so page is still valid here.
                const WriteOutcome outcome = co_await page->m_inventory.deleteItem(itemId);
                // The screen may have been destroyed during the wait, so page is tested again
                // before the outcome is shown on it.
                if (page)
                    WriteOutcomeBar::show(page, outcome, QStringLiteral("Stock item deleted successfully!"),
                                          QStringLiteral("Failed to delete stock item"), QStringLiteral("the item may have been deleted"));
            }(self, id);
        });
}

// Follows confirmDeleteItem step by step, with the log's own reason and wording. The movement may
// be the model's own record, which a reload can replace while the dialog is open, so the id and
// the label are taken from it up front.
void InventoryScreen::confirmDeleteMovement(const StockMovementModel &movement)
{
    const std::optional<RecordId> id = movement.recordId();
    if (WriteOutcomeBar::refusedWithoutId(this, id.has_value(), MovementsTableModel::noIdReason()) || !id)
        return;
    QPointer<InventoryScreen> self(this);
    StandardDialog::openConfirm(
        this, QStringLiteral("Delete Movement Log?"),
        QStringLiteral("Are you sure you want to delete this activity log record for \"%1\"?").arg(StockRules::itemLabel(movement)),
        QStringLiteral("Delete"), QStringLiteral("delete"), true, [self, id = *id](std::optional<bool> yes) {
            if (!yes.value_or(false) || !self)
                return;
            // Parameters instead of captures, as in confirmDeleteItem. The task in run is dropped
            // when the callback ends, and the coroutine goes on by itself.
            auto run = [](QPointer<InventoryScreen> page, RecordId movementId) -> QCoro::Task<void> {
                const WriteOutcome outcome = co_await page->m_inventory.deleteMovement(movementId);
                // With the page gone only the message is left out; the deletion has already been
                // requested.
                if (page)
                    WriteOutcomeBar::show(page, outcome, QStringLiteral("Movement log deleted successfully!"),
                                          QStringLiteral("Failed to delete movement log"), QStringLiteral("the log entry may have been deleted"));
            }(self, id);
        });
}
