#include "screens/inventory/InventoryScreen.h"

#include "config/AppTheme.h"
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
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ColumnCard.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A choice among a few: a radio button drawn as a chip (`kind` "statusChip") or as a part
// of the view switch ("viewMode").
QRadioButton *choiceButton(const QString &text, const QString &objectName, const char *kind, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(button, kind, true);
    return button;
}

void setSegment(QAbstractButton *button, bool on)
{
    if (button->isChecked() != on)
        button->setChecked(on);
}

QList<qreal> stockColumnWidths(qreal available)
{
    const qreal w = std::max<qreal>(880, available);
    const qreal r = w - 50 - 150 - 140;
    return {50, 0.40 * r, 0.25 * r, 0.35 * r, 150, 140};
}

QList<qreal> logColumnWidths(qreal available)
{
    const qreal w = std::max<qreal>(880, available);
    const qreal r = w - 50 - 170 - 100 - 110 - 100;
    return {50, 170, 0.5 * r, 100, 110, 100, 0.5 * r};
}

QFrame *section(QWidget *parent, const QString &name)
{
    auto *box = new QFrame(parent);
    box->setObjectName(name);
    AppStyle::setStyleProperty(box, "surface", QStringLiteral("stateCard"));
    return box;
}

} // namespace

InventoryScreen::InventoryScreen(InventoryProvider &inventory, QWidget *parent) : QWidget(parent), m_inventory(inventory)
{
    setObjectName(QStringLiteral("inventoryScreen"));
    setAccessibleName(QStringLiteral("Stock & Reagent Inventory"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    outer->addWidget(m_scroll);
    auto *pageWidget = new QWidget();
    m_scroll->setWidget(pageWidget);
    auto *centre = new QHBoxLayout(pageWidget);
    centre->setContentsMargins(16, 12, 16, 12);
    auto *columnWidget = new QWidget(pageWidget);
    columnWidget->setMaximumWidth(maxContentWidth);
    columnWidget->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    centre->addWidget(columnWidget, 0, Qt::AlignTop);
    auto *column = new QVBoxLayout(columnWidget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    column->addWidget(buildHeader());
    column->addWidget(buildBanner());
    column->addWidget(buildToolbar());
    m_loadError = new QLabel(columnWidget);
    m_loadError->setObjectName(QStringLiteral("stockLoadError"));
    m_loadError->setWordWrap(true);
    AppStyle::setTextRole(m_loadError, AppTheme::TextRole::danger);
    m_loadError->hide();
    column->addWidget(m_loadError);
    column->addWidget(buildStockList());
    column->addWidget(buildMovements());
    column->addStretch(1);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, &InventoryScreen::fetchStock);
    connect(&m_inventory, &InventoryProvider::changed, this, &InventoryScreen::refresh);
    refresh();
}

QWidget *InventoryScreen::buildHeader()
{
    auto *header = new QWidget(this);
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout();
    row->setSpacing(12);
    row->addWidget(Icons::label(QStringLiteral("inventory_2"), AppTheme::teal, 32, header));
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(QStringLiteral("Stock & Reagent Inventory"), header);
    AppStyle::setTextRole(title, AppTheme::TextRole::heading);
    titles->addWidget(title);
    auto *subtitle = new QLabel(QStringLiteral("Live stock levels, reorder alerts & movement logs"), header);
    AppStyle::setTextRole(subtitle, AppTheme::TextRole::caption);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);
    auto *actions = new QWidget(header);
    auto *buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(8);
    m_headerLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_headerLayout->setSpacing(10);
    m_headerLayout->addLayout(row, 1);
    m_headerLayout->addWidget(actions, 0, Qt::AlignLeft | Qt::AlignVCenter);

    m_refresh = new QPushButton(header);
    m_refresh->setObjectName(QStringLiteral("refreshInventory"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh Inventory"));
    m_refresh->setToolTip(QStringLiteral("Refresh Inventory (F5)"));
    m_refresh->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::teal));
    AppStyle::setStyleProperty(m_refresh, "variant", QStringLiteral("outline"));
    connect(m_refresh, &QPushButton::clicked, this, &InventoryScreen::fetchStock);
    buttons->addWidget(m_refresh);
    auto *report = new QPushButton(QStringLiteral("Stock Report (PDF)"), header);
    report->setObjectName(QStringLiteral("stockReportButton"));
    report->setAccessibleName(report->text());
    report->setIcon(Icons::icon(QStringLiteral("description"), AppTheme::danger));
    AppStyle::setStyleProperty(report, "variant", QStringLiteral("dangerOutline"));
    connect(report, &QPushButton::clicked, this, [this] {
        StockReportDialog::open(this, m_inventory.items(), m_inventory.lowStockCount());
    });
    buttons->addWidget(report);
    auto *add = new QPushButton(QStringLiteral("Add Stock Item"), header);
    add->setObjectName(QStringLiteral("addStockItemButton"));
    add->setAccessibleName(add->text());
    add->setIcon(Icons::icon(QStringLiteral("add_circle"), AppTheme::surface));
    AppStyle::setStyleProperty(add, "variant", QStringLiteral("teal"));
    connect(add, &QPushButton::clicked, this, [this] { StockItemSheet::openAdd(this, m_inventory); });
    buttons->addWidget(add);
    headerColumn->addLayout(m_headerLayout);
    return header;
}

QWidget *InventoryScreen::buildBanner()
{
    m_banner = new QFrame(this);
    m_banner->setObjectName(QStringLiteral("lowStockBanner"));
    auto *row = new QHBoxLayout(m_banner);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("error"), AppTheme::warningIcon, 22, m_banner));
    m_bannerText = new QLabel(m_banner);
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

QWidget *InventoryScreen::buildToolbar()
{
    auto *box = section(this, QStringLiteral("stockToolbar"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *row = new QHBoxLayout();
    row->setSpacing(8);
    m_toolbarLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_toolbarLayout->setSpacing(8);
    m_search = new QLineEdit(box);
    m_search->setObjectName(QStringLiteral("stockSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search item name or category..."));
    m_search->setAccessibleName(QStringLiteral("Search item name or category"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_searchQuery = text.trimmed();
        m_stockPage = 1;
        refresh();
    });
    m_toolbarLayout->addWidget(m_search, 1);
    auto *chips = new QButtonGroup(box);
    m_allChip = choiceButton(QStringLiteral("All Items"), QStringLiteral("stockChip_all"), "statusChip", box);
    m_lowChip = choiceButton(QStringLiteral("Low Stock Alerts"), QStringLiteral("stockChip_low"), "statusChip", box);
    for (QAbstractButton *chip : {m_allChip, m_lowChip}) {
        chips->addButton(chip);
        row->addWidget(chip, 1);
    }
    m_toolbarLayout->addLayout(row);
    connect(m_allChip, &QAbstractButton::clicked, this, [this] { setStockFilter(QStringLiteral("all")); });
    connect(m_lowChip, &QAbstractButton::clicked, this, [this] { setStockFilter(QStringLiteral("low_stock")); });
    column->addLayout(m_toolbarLayout);

    auto *line = new QHBoxLayout();
    m_showing = new QLabel(box);
    m_showing->setObjectName(QStringLiteral("stockShowing"));
    AppStyle::setTextRole(m_showing, AppTheme::TextRole::caption);
    line->addWidget(m_showing, 1);
    auto *modes = new QButtonGroup(box);
    for (const auto &[mode, text, icon] : {std::tuple{QStringLiteral("table"), QStringLiteral("Table"), QStringLiteral("table_rows")},
                                            std::tuple{QStringLiteral("cards"), QStringLiteral("Cards"), QStringLiteral("grid_view")}}) {
        auto *button = choiceButton(text, QStringLiteral("stockView_") + mode, "viewMode", box);
        button->setProperty("mode", mode);
        button->setIcon(Icons::icon(icon, AppTheme::slate));
        modes->addButton(button);
        const QString chosen = mode;
        connect(button, &QAbstractButton::clicked, this, [this, chosen] { setViewMode(chosen); });
        line->addWidget(button);
        m_modeButtons << button;
    }
    column->addLayout(line);
    return box;
}

QWidget *InventoryScreen::buildStockList()
{
    auto *content = new QWidget();
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    m_model = new StockTableModel(this);
    m_actions = new RowActions({{QStringLiteral("edit"), QStringLiteral("Edit Item")},
                                {QStringLiteral("in"), QStringLiteral("Stock In")},
                                {QStringLiteral("out"), QStringLiteral("Stock Out")},
                                {QStringLiteral("delete"), QStringLiteral("Delete Item")}},
                               [this](const QString &key, const QModelIndex &row) {
                                   if (const auto item = m_model->item(row))
                                       runAction(key, *item);
                               },
                               this);
    m_table = new RecordTableView(content);
    m_table->setObjectName(QStringLiteral("stockTable"));
    m_table->setAccessibleName(QStringLiteral("Stock items"));
    m_table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::slateDeep, AppTheme::surface);
    m_table->setItemDelegateForColumn(StockTableModel::Name, new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::tealInk, m_table));
    auto *pills = new PillDelegate(AppTheme::font(11, QFont::Bold), m_table);
    m_table->setItemDelegateForColumn(StockTableModel::Category, pills);
    m_table->setItemDelegateForColumn(StockTableModel::CurrentStock, pills);
    m_table->setModel(m_model);
    m_table->setColumnWidthRule(&stockColumnWidths);
    m_actions->attachTo(m_table);
    column->addWidget(m_table);
    m_cards = new CardListView(
        [this](QWidget *parent) -> QWidget * {
            return new ColumnCard(StockTableModel::Name,
                                  {StockTableModel::Category, StockTableModel::Vendor, StockTableModel::CurrentStock, StockTableModel::ReorderLevel},
                                  m_actions, parent);
        },
        [this](QWidget *card, const QModelIndex &row) {
            auto *c = static_cast<ColumnCard *>(card);
            c->setRow(row);
            if (const auto item = m_model->item(row))
                c->setTone(StockRules::isLow(*item) ? QStringLiteral("low") : QString());
        },
        content);
    m_cards->setObjectName(QStringLiteral("stockCards"));
    m_cards->setSpacing(10);
    column->addWidget(m_cards);
    m_pager = new TablePaginationBar(content);
    m_pager->setObjectName(QStringLiteral("stockPager"));
    connect(m_pager, &TablePaginationBar::pageChanged, this, &InventoryScreen::setStockPage);
    column->addWidget(m_pager);

    m_state = new StateView(content, this);
    m_state->setObjectName(QStringLiteral("stockState"));
    connect(m_state, &StateView::retry, this, &InventoryScreen::fetchStock);
    return m_state;
}

QWidget *InventoryScreen::buildMovements()
{
    auto *box = section(this, QStringLiteral("movementLog"));
    box->setAccessibleName(QStringLiteral("Recent Stock In / Stock Out Activity Log"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(14, 12, 14, 12);
    column->setSpacing(10);
    auto *heading = new QHBoxLayout();
    heading->addWidget(Icons::label(QStringLiteral("schedule"), AppTheme::slate, 22, box));
    auto *title = new QLabel(QStringLiteral("Recent Stock In / Stock Out Activity Log"), box);
    AppStyle::setTextRole(title, AppTheme::TextRole::title);
    heading->addWidget(title, 1);
    m_logCount = new QLabel(box);
    m_logCount->setObjectName(QStringLiteral("movementCount"));
    AppStyle::setTextRole(m_logCount, AppTheme::TextRole::caption);
    heading->addWidget(m_logCount);
    column->addLayout(heading);

    m_logModel = new MovementsTableModel(this);
    m_logActions = new RowActions({{QStringLiteral("delete"), QStringLiteral("Delete Log Entry")}},
                                  [this](const QString &, const QModelIndex &row) {
                                      if (const auto movement = m_logModel->movement(row))
                                          confirmDeleteMovement(*movement);
                                  },
                                  this);
    m_logTable = new RecordTableView(box);
    m_logTable->setObjectName(QStringLiteral("movementTable"));
    m_logTable->setAccessibleName(QStringLiteral("Stock movements"));
    m_logTable->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::mutedGround, AppTheme::slate);
    m_logTable->setItemDelegateForColumn(MovementsTableModel::Type, new PillDelegate(AppTheme::font(10.5, QFont::Bold), m_logTable));
    m_logTable->setModel(m_logModel);
    m_logTable->setColumnWidthRule(&logColumnWidths);
    // Reading the log must not start a delete: the delete is in the context menu and on the
    // Delete key only.
    m_logTable->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_logTable, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        QModelIndex row = m_logTable->indexAt(pos);
        if (!row.isValid())
            row = m_logTable->currentIndex();
        if (!row.isValid())
            return;
        QMenu menu(m_logTable);
        QAction *remove = menu.addAction(QStringLiteral("Delete Log Entry"));
        remove->setObjectName(QStringLiteral("rowAction_delete"));
        const QPersistentModelIndex target(row);
        connect(remove, &QAction::triggered, this, [this, target] { m_logActions->trigger(QStringLiteral("delete"), target); });
        menu.exec(m_logTable->viewport()->mapToGlobal(pos));
    });
    auto *deleteKey = new QShortcut(QKeySequence::Delete, m_logTable);
    deleteKey->setContext(Qt::WidgetShortcut);
    connect(deleteKey, &QShortcut::activated, this, [this] {
        if (m_logTable->currentIndex().isValid())
            m_logActions->trigger(QStringLiteral("delete"), m_logTable->currentIndex());
    });
    column->addWidget(m_logTable);
    m_logCards = new CardListView(
        [this](QWidget *parent) -> QWidget * {
            return new ColumnCard(MovementsTableModel::Item,
                                  {MovementsTableModel::Type, MovementsTableModel::Quantity, MovementsTableModel::UnitPrice,
                                   MovementsTableModel::Reason, MovementsTableModel::When},
                                  m_logActions, parent);
        },
        [](QWidget *card, const QModelIndex &row) { static_cast<ColumnCard *>(card)->setRow(row); }, box);
    m_logCards->setObjectName(QStringLiteral("movementCards"));
    m_logCards->setSpacing(6);
    column->addWidget(m_logCards);
    m_logEmpty = new QLabel(QStringLiteral("No recent stock movements recorded yet."), box);
    m_logEmpty->setObjectName(QStringLiteral("movementEmpty"));
    m_logEmpty->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(m_logEmpty, AppTheme::TextRole::caption);
    column->addWidget(m_logEmpty);
    m_logPager = new TablePaginationBar(box);
    m_logPager->setObjectName(QStringLiteral("movementPager"));
    connect(m_logPager, &TablePaginationBar::pageChanged, this, &InventoryScreen::setMovementsPage);
    column->addWidget(m_logPager);
    return box;
}

void InventoryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refresh();
    if (m_firstShown)
        return;
    m_firstShown = true;
    QPointer<InventoryScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->fetchStock();
    });
}

void InventoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The header's actions go under the title, and the chips under the search, when narrow.
    const int content = std::min(width(), maxContentWidth) - 32;
    m_headerLayout->setDirection(content >= 900 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    m_toolbarLayout->setDirection(content - 28 >= 650 ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_viewMode.isEmpty())
        refresh();
}

QString InventoryScreen::viewInEffect() const
{
    if (!m_viewMode.isEmpty())
        return m_viewMode;
    return window()->width() >= tableMinWindowWidth ? QStringLiteral("table") : QStringLiteral("cards");
}

void InventoryScreen::setViewMode(const QString &mode)
{
    m_viewMode = mode;
    refresh();
}

void InventoryScreen::setStockFilter(const QString &filter)
{
    m_stockFilter = filter;
    m_stockPage = 1;
    refresh();
}

void InventoryScreen::setStockPage(int page)
{
    m_stockPage = page;
    refresh();
}

void InventoryScreen::setMovementsPage(int page)
{
    m_movementsPage = page;
    refreshLog(viewInEffect() == QLatin1String("table"));
}

void InventoryScreen::fetchStock()
{
    auto load = m_inventory.fetchStock();
}

void InventoryScreen::refresh()
{
    const qint64 low = m_inventory.lowStockCount();
    m_banner->setVisible(low > 0);
    m_bannerText->setText(StockRules::bannerText(low));
    m_refresh->setEnabled(!m_inventory.isLoading());
    m_lowChip->setText(low > 0 ? QStringLiteral("Low Stock Alerts (%1)").arg(low) : QStringLiteral("Low Stock Alerts"));
    m_lowChip->setAccessibleName(m_lowChip->text());
    setSegment(m_allChip, m_stockFilter == QLatin1String("all"));
    setSegment(m_lowChip, m_stockFilter == QLatin1String("low_stock"));

    // The visible rows are worked out again only when the stock, the search or the filter changed.
    const QList<StockItemModel> &items = m_inventory.items();
    if (m_visibleFor.data != items.constData() || m_visibleFor.size != items.size() || m_visibleFor.query != m_searchQuery
        || m_visibleFor.filter != m_stockFilter) {
        m_visibleFor = {items.constData(), items.size(), m_searchQuery, m_stockFilter};
        m_visible = StockRules::visibleIndexes(items, m_searchQuery, m_stockFilter);
    }
    const int n = int(m_visible.size());
    const int pages = StockRules::pageCount(n);
    const int shown = StockRules::shownPage(m_stockPage, n);
    m_showing->setText(StockRules::showingLine(n, shown, pages));
    const QString view = viewInEffect();
    for (QAbstractButton *button : std::as_const(m_modeButtons))
        setSegment(button, button->property("mode").toString() == view);
    const int first = (shown - 1) * StockRules::pageSize;
    QList<StockItemModel> pageRows;
    pageRows.reserve(StockRules::pageSize);
    for (int i = first; i < std::min(n, first + StockRules::pageSize); ++i)
        pageRows.append(items[m_visible[i]]);
    m_model->setRows(pageRows, first + 1);
    const bool table = view == QLatin1String("table");
    m_table->setVisible(table);
    m_cards->setVisible(!table);
    // Cards are made only while they are in use: a page drawn as a table builds none.
    if (QAbstractItemModel *cardRows = table || !isVisible() ? nullptr : m_model; m_cards->model() != cardRows)
        m_cards->setModel(cardRows);
    m_pager->setVisible(n > StockRules::pageSize);
    m_pager->setState(n, shown, StockRules::pageSize);
    const Loadable<StockSnapshot> &stock = m_inventory.stock();
    m_state->setEmptyText(StockRules::emptyText(m_searchQuery));
    m_state->setState(stock.status(), stock.hasValue(), stock.error(), n == 0);

    const std::optional<QString> error = m_inventory.loadError();
    const bool staleShown = error && stock.hasValue() && !m_inventory.isLoading();
    m_loadError->setVisible(staleShown);
    if (staleShown)
        m_loadError->setText(QStringLiteral("The stock could not be refreshed; what is shown is from the last good load. ") + *error);
    refreshLog(table);
}

void InventoryScreen::refreshLog(bool table)
{
    const QList<StockMovementModel> &log = m_inventory.recentMovements();
    const int total = int(log.size());
    const int logShown = StockRules::shownPage(m_movementsPage, total);
    const int logFirst = (logShown - 1) * StockRules::pageSize;
    m_logModel->setRows(log.mid(logFirst, StockRules::pageSize), logFirst + 1);
    m_logCount->setText(QStringLiteral("%1 logs").arg(total));
    m_logEmpty->setVisible(total == 0);
    m_logTable->setVisible(total > 0 && table);
    m_logCards->setVisible(total > 0 && !table);
    if (QAbstractItemModel *cardRows = table || !isVisible() ? nullptr : m_logModel; m_logCards->model() != cardRows)
        m_logCards->setModel(cardRows);
    m_logPager->setVisible(total > StockRules::pageSize);
    m_logPager->setState(total, logShown, StockRules::pageSize);
}

void InventoryScreen::runAction(const QString &key, const StockItemModel &item)
{
    if (key == QLatin1String("in"))
        StockMovementSheet::open(this, m_inventory, item, StockMovementDraft::Direction::in);
    else if (key == QLatin1String("out"))
        StockMovementSheet::open(this, m_inventory, item, StockMovementDraft::Direction::out);
    else if (key == QLatin1String("edit"))
        StockItemSheet::openEdit(this, m_inventory, item);
    else if (key == QLatin1String("delete")) {
        QPointer<InventoryScreen> self(this);
        const qint64 id = item.id;
        StandardDialog::openConfirm(
            this, QStringLiteral("Delete Stock Item?"),
            QStringLiteral("Are you sure you want to delete \"%1\"? This will also remove its stock movement history.").arg(item.name),
            QStringLiteral("Delete"), QStringLiteral("delete"), true, [self, id](std::optional<bool> yes) {
                if (!self || !yes.value_or(false))
                    return;
                auto run = [](QPointer<InventoryScreen> page, qint64 itemId) -> QCoro::Task<void> {
                    const WriteOutcome outcome = co_await page->m_inventory.deleteItem(itemId);
                    if (page)
                        WriteOutcomeBar::show(page, outcome, QStringLiteral("Stock item deleted successfully!"),
                                              QStringLiteral("Failed to delete stock item"), QStringLiteral("the item may have been deleted"));
                }(self, id);
            });
    }
}

void InventoryScreen::confirmDeleteMovement(const StockMovementModel &movement)
{
    QPointer<InventoryScreen> self(this);
    const qint64 id = movement.id;
    StandardDialog::openConfirm(
        this, QStringLiteral("Delete Movement Log?"),
        QStringLiteral("Are you sure you want to delete this activity log record for \"%1\"?").arg(StockRules::itemLabel(movement)),
        QStringLiteral("Delete"), QStringLiteral("delete"), true, [self, id](std::optional<bool> yes) {
            if (!self || !yes.value_or(false))
                return;
            auto run = [](QPointer<InventoryScreen> page, qint64 movementId) -> QCoro::Task<void> {
                const WriteOutcome outcome = co_await page->m_inventory.deleteMovement(movementId);
                if (page)
                    WriteOutcomeBar::show(page, outcome, QStringLiteral("Movement log deleted successfully!"),
                                          QStringLiteral("Failed to delete movement log"), QStringLiteral("the log entry may have been deleted"));
            }(self, id);
        });
}
