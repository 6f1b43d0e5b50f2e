/*
 * Builds one catalogue list from a Setup and shows it as a table or as cards over a single model.
 * Rows enter through setRows() and reach the views through the list page's filter and page
 * proxies, so a row number in a view is not a row number in the model; the code goes back through
 * the row's key or sourceIndex() before it reads a record. In the table the current row feeds the
 * action bar, while each card has buttons of its own. Ticks live in m_selection, which the model
 * reads and the button for deleting the selected rows counts. Loading, fetching and deleting are
 * left to the owner, who is told by signals.
 */
#include "screens/catalogue/CatalogueListFrame.h"

#include "config/AppTheme.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"
#include "widgets/StateView.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordItemDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/TitleDetailDelegate.h"
#include "widgets/WrapLabel.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The variant of an action's button: the delete reads as a danger.
QString catalogueActionLook(const RowActions::Action &action)
{
    return action.tone == Tone::danger ? QStringLiteral("dangerOutline") : QStringLiteral("rowAction");
}

} // namespace

// Turns work on an id into work on a row, as the row actions need it. The id is read from the
// row's key, so the index may come from the model or from a proxy above it. A key that is not a
// number gives 0.
std::function<void(const QModelIndex &)> CatalogueListFrame::onRecord(std::function<void(qint64 id)> work)
{
    return [work = std::move(work)](const QModelIndex &row) { work(row.data(ListRoles::RowKey).toString().toLongLong()); };
}

CatalogueListFrame::CatalogueListFrame(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    // The Delete key deletes the current row.
    for (RowActions::Action &action : m_setup.actions)
        if (action.tone == Tone::danger && action.shortcut.isEmpty())
            action.shortcut = QKeySequence::Delete;
    m_model = new CatalogTableModel(m_setup.headers, this);
    // Every action finds its record by the row's id: a row without a usable one offers none,
    // and says why, rather than reach another record that shares it.
    for (RowActions::Action &action : m_setup.actions)
        action = RowActions::needingId(std::move(action));
    // Made only after both passes above, so that it is given the actions with their Delete
    // shortcut and their need for an id.
    m_actions = new RowActions(m_setup.actions, this);

    m_list = new ListPage(this);
    m_list->setObjectName(m_setup.objectName + QStringLiteral("Page"));
    // The view searches and filters its rows, which are few: shown whole.
    m_list->setSearchedByPage(true);
    m_list->setPaged(false);
    m_list->setFailureText(&CatalogueListFrame::keptFailureText);
    // The search row stands in the catalogue's panel, with the view's filters and buttons.
    QWidget *searchBar = m_list->searchRow()->parentWidget();
    searchBar->setObjectName(QStringLiteral("catalogueFilterBar"));
    m_list->searchRow()->setContentsMargins(14, 12, 14, 12);
    m_list->searchRow()->setSpacing(10);
    // The page's header refreshes the catalogue; F5 in the list reloads the list.
    m_list->refreshButton()->hide();
    // Its view scrolls as a whole.
    m_list->setGrowsWithRows(true);
    m_list->setModel(m_model, CatalogTableModel::numberColumn);
    const QString countText = m_setup.countText;
    m_list->setCountText([countText](int n) { return countText.arg(n); });
    // The frame cannot load anything itself: a reload asked for in the list is passed on to the
    // owner as retry().
    m_list->setLoader([this] { Q_EMIT retry(); }, [] {});
    m_list->setEmptyText(m_setup.emptyText);
    QPushButton *pull = makePullButton(this);
    m_list->stateView()->addEmptyAction(pull);
    connect(pull, &QPushButton::clicked, this, &CatalogueListFrame::pullRequested);

    // The actions of the current row.
    m_actionBar = new QWidget(this);
    m_actionBar->setObjectName(QStringLiteral("rowActionBar"));
    auto *actionRow = new QHBoxLayout(m_actionBar);
    actionRow->setContentsMargins(0, 0, 0, 0);
    actionRow->setSpacing(8);
    m_actionTarget = new QLabel(m_actionBar);
    m_actionTarget->setObjectName(QStringLiteral("rowActionTarget"));
    AppStyle::setTextRole(m_actionTarget, AppTheme::TextRole::caption, 13);
    actionRow->addWidget(m_actionTarget, 1);
    // The buttons ask for their row when they need it instead of keeping one. Without a current
    // row currentRow() is -1, which gives an invalid index.
    m_actionButtons = m_actions->makeButtons(m_actionBar, [this] { return m_model->index(currentRow(), 0); });
    // Button i belongs to action i. The look is taken by position, so the two lists must keep the
    // same order.
    for (qsizetype i = 0; i < m_actionButtons.size(); ++i) {
        AppStyle::setStyleProperty(m_actionButtons[i], "variant", catalogueActionLook(m_setup.actions.at(i)));
        actionRow->addWidget(m_actionButtons[i]);
    }
    column->addWidget(m_list, 1);
    // Between the count line and the rows.
    if (auto *blocks = qobject_cast<QVBoxLayout *>(m_list->layout()))
        blocks->insertWidget(blocks->indexOf(m_list->stateView()), m_actionBar);

    if (m_setup.selectable) {
        m_list->setTicks(CatalogTableModel::tickColumn);
        m_list->selectPageBox()->setObjectName(QStringLiteral("selectAll"));
        m_deleteSelected = new QPushButton(m_list);
        m_deleteSelected->setObjectName(QStringLiteral("deleteSelected"));
        AppStyle::setStyleProperty(m_deleteSelected, "variant", QStringLiteral("danger"));
        connect(m_deleteSelected, &QPushButton::clicked, this, [this] {
            // A row without an id is never ticked (CatalogTableModel): every ticked one has one.
            QList<RecordId> ids;
            // The ticks are matched against the ids the model holds now, so a record that was
            // ticked earlier but is no longer listed is not sent for deletion.
            for (const qint64 ticked : m_selection.listedTicked(m_model->ids()))
                if (const std::optional<RecordId> id = RecordId::of(ticked))
                    ids << *id;
            if (!ids.isEmpty())
                Q_EMIT deleteSelected(ids);
        });
        m_list->bulkBar()->addWidget(m_deleteSelected);
        // The caption carries the number of ticked rows, so it is written again whenever a tick
        // changes.
        connect(m_list, &ListPage::ticksChanged, this, &CatalogueListFrame::refreshDeleteSelected);
    }
    // The list's own switch gives way to the single button below, which names the view it leads
    // to.
    m_list->setViewSwitchVisible(false);
    m_toggle = new QPushButton(m_list);
    m_toggle->setObjectName(QStringLiteral("viewToggle"));
    AppStyle::setStyleProperty(m_toggle, "variant", QStringLiteral("outline"));
    connect(m_toggle, &QPushButton::clicked, this, [this] { setTableMode(!m_tableMode); });
    m_list->toolRow()->addWidget(m_toggle);

    constexpr int rowHeight = 52;
    const int minWidth = m_setup.minTableWidth;
    const QList<qreal> weights = m_setup.weights;
    const bool selectable = m_setup.selectable;
    RecordTableView *table = m_list->table();
    // Rows of one height (a row holds one line of each cell): a list of thousands is laid
    // out without measuring every cell.
    table->setFixedRowHeight(rowHeight);
    // The rule runs again whenever the table asks for widths, long after this constructor, so it
    // holds copies of the setup's values. Example: minimum 800, weights 3 and 1, with ticks. At
    // 1000 available the two fixed columns take 88 and the remaining 912 are split into 684 and
    // 228. At 600 available the rule reckons with 800, and the table is wider than its space.
    table->setColumnWidthRule([minWidth, weights, selectable](qreal available) {
        const qreal w = std::max<qreal>(minWidth, available);
        const qreal fixed = (selectable ? 44 : 0) + 44;
        qreal total = 0;
        for (qreal weight : weights)
            total += weight;
        // The tick column comes first, then the number. Without ticks its width is 0 but its entry
        // stays, so that the widths after it still meet their columns.
        QList<qreal> widths{selectable ? 44.0 : 0.0, 44.0};
        // If the weights add up to 0 the division is by 1 instead, and these columns get no width.
        for (qreal weight : weights)
            widths << (w - fixed) * weight / (total > 0 ? total : 1);
        return widths;
    });
    table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::tableHeadingStrong);
    table->setObjectName(m_setup.objectName + QStringLiteral("Table"));
    table->setAccessibleName(m_setup.accessibleName);
    // The view does not own its delegates, so each has the table as parent and goes with it. The
    // two set for single columns below take precedence over this one.
    table->setItemDelegate(new RecordItemDelegate(AppTheme::font(13), AppTheme::ink, table));
    table->setItemDelegateForColumn(CatalogTableModel::numberColumn,
                                    new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(CatalogTableModel::firstOwnColumn,
                                    new TitleDetailDelegate(AppTheme::font(13.5, QFont::DemiBold), AppTheme::ink,
                                                            AppTheme::font(12), AppTheme::muted, table));
    // The column is hidden, not left out of the model: the column numbers are the same with and
    // without ticks.
    if (!m_setup.selectable)
        table->hideColumn(CatalogTableModel::tickColumn);
    // Enter, a double click, the context menu and the shortcuts; a click only chooses the
    // row, and a click on a tick only ticks it.
    m_list->setRowActions(m_actions, -1, RowActions::Click::selects);
    // A view gets a new selection model when its model is set, so this connection must come after
    // the list has been given its model above.
    connect(table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refreshActions(); });
    // A reset drops the current row without a currentChanged signal. Without this connection the
    // bar would go on naming a row that is no longer chosen.
    connect(m_list->pages(), &QAbstractItemModel::modelReset, this, [this] { refreshActions(); });

    // The cards' view is made when the cards first show.
    m_list->setCards([this](QWidget *p) { return makeCard(p); },
                     [this](QWidget *card, const QModelIndex &row) { fillCard(card, row); },
                     [name = m_setup.objectName + QStringLiteral("Cards")](CardListView *cards) { cards->setObjectName(name); });

    // A frame without ticks gives the model no selection to read.
    m_model->setSelection(m_setup.selectable ? &m_selection : nullptr, {});
    // These two calls need the list, the toggle and the action bar, so they stand at the end. A
    // new frame starts as a table.
    setTableMode(true);
    refreshDeleteSelected();
}

// Left to the base class, the children would be deleted in the order they were added, the model
// before the list, and only after this class's own members were gone.
CatalogueListFrame::~CatalogueListFrame()
{
    // The list goes before the model it shows, which the frame's answers to it read.
    delete m_list;
}

RecordTableView *CatalogueListFrame::table() const { return m_list->table(); }
CardListView *CatalogueListFrame::cards() const { return m_list->cards(); }
StateView *CatalogueListFrame::stateView() const { return m_list->stateView(); }

// Replacing the rows can lose the current row, so its id is noted first and looked up again
// afterwards. An id of 0 stands for no current row and is not looked up; a record missing from the
// new rows is simply not chosen again.
void CatalogueListFrame::setRows(QList<CatalogTableModel::Row> rows)
{
    const qint64 current = currentId();
    m_model->setRows(std::move(rows));
    if (current)
        setCurrentId(current);
    // Both are needed even when the same row is current again: the number of listed ticks, the
    // record's name and what its actions allow may have changed with the new rows.
    refreshDeleteSelected();
    refreshActions();
}

LoadFailureBar *CatalogueListFrame::failureBar() const { return m_list->stateView()->failureBar(); }

QLineEdit *CatalogueListFrame::searchField() const { return m_list->searchField(); }

QHBoxLayout *CatalogueListFrame::searchRow() const { return m_list->searchRow(); }

void CatalogueListFrame::setSearch(const QString &objectName, const QString &placeholder, const QString &accessibleName)
{
    m_list->searchField()->setObjectName(objectName);
    m_list->setSearchHint(placeholder, accessibleName);
}

// Each button goes in right before the refresh button, which is hidden but still holds its place
// in the row. Buttons added one after another therefore stand in the order of the calls.
QPushButton *CatalogueListFrame::addSearchButton(const QString &text, const QString &objectName, const QString &variant)
{
    QHBoxLayout *row = m_list->searchRow();
    auto *button = new QPushButton(text, row->parentWidget());
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    AppStyle::setStyleProperty(button, "variant", variant);
    // Before the list's refresh, which the page's header stands in for.
    row->insertWidget(row->indexOf(m_list->refreshButton()), button);
    return button;
}

QString CatalogueListFrame::keptFailureText(const QString &error)
{
    return QStringLiteral("The list could not be reloaded; it shows what was loaded before.\n") + error;
}

// Only makes the button; whoever asks for it connects the click, as the constructor here does with
// pullRequested().
QPushButton *CatalogueListFrame::makePullButton(QWidget *parent)
{
    const QString text = QStringLiteral("Fetch from Super Admin");
    auto *pull = new QPushButton(Icons::icon(QStringLiteral("download"), AppTheme::warningIcon), text, parent);
    pull->setObjectName(QStringLiteral("emptyMasterPullButton"));
    pull->setProperty("tm", QStringLiteral("warning"));
    pull->setAccessibleName(text);
    return pull;
}

// The mode is stored first because showActionBar() reads it. The button's text names the view a
// press leads to, not the one on show.
void CatalogueListFrame::setTableMode(bool table)
{
    m_tableMode = table;
    m_list->setViewMode(table ? ViewMode::Table : ViewMode::Cards);
    m_toggle->setText(table ? QStringLiteral("Switch to Card View") : QStringLiteral("Switch to Table View"));
    m_toggle->setAccessibleName(m_toggle->text());
    m_toggle->setToolTip(m_toggle->text());
    showActionBar();
}

// The bar belongs to the table alone: in card view each card carries its own action buttons.
void CatalogueListFrame::showActionBar()
{
    // Nothing listed (none loaded, none yet, none matching): no row to act on.
    m_actionBar->setVisible(m_tableMode && !m_setup.actions.isEmpty() && m_model->rowCount() > 0);
}

// Returns 0 when no row is current, the value setRows() takes as nothing to restore.
qint64 CatalogueListFrame::currentId() const
{
    const QModelIndex current = m_list->table()->currentIndex();
    return current.isValid() ? current.data(ListRoles::RowKey).toString().toLongLong() : 0;
}

// An id that is not in the model changes nothing, and neither does one whose row the filter or the
// page leaves out: the table then keeps the current row it has.
void CatalogueListFrame::setCurrentId(qint64 id)
{
    const int row = m_model->rowOf(id);
    if (row < 0)
        return;
    // From the model towards the view: first through the filter, then through the pages. The table
    // accepts only an index of the model it shows, which is the last of these.
    const QModelIndex shown = m_list->pages()->mapFromSource(
        m_list->filter()->mapFromSource(m_model->index(row, CatalogTableModel::firstOwnColumn)));
    if (shown.isValid())
        m_list->table()->setCurrentIndex(shown);
}

void CatalogueListFrame::refreshSelection()
{
    // The selection changed elsewhere: the ticks are read again, and the list follows.
    m_model->ticksChanged();
    refreshDeleteSelected();
}

// Returns at once in a frame without ticks, which has no such button. With two listed ticks the
// button reads "Delete Selected (2)"; with none it is hidden.
void CatalogueListFrame::refreshDeleteSelected()
{
    if (!m_deleteSelected)
        return;
    const qsizetype k = m_selection.listedTicked(m_model->ids()).size();
    m_deleteSelected->setVisible(k > 0);
    m_deleteSelected->setText(QStringLiteral("Delete Selected (%1)").arg(k));
    m_deleteSelected->setAccessibleName(m_deleteSelected->text());
}

// Gives the row in the model, not in the table, or -1 without a current row. If a search leaves
// only the model's row 5, that record is row 0 in the table and 5 here.
int CatalogueListFrame::currentRow() const
{
    const QModelIndex current = m_list->table()->currentIndex();
    // The base class is named because CatalogTableModel's own rowOf, used in setCurrentId(), looks
    // for an id, while this one looks for a key.
    return current.isValid() ? m_model->KeyedTableModel::rowOf(current.data(ListRoles::RowKey).toString()) : -1;
}

void CatalogueListFrame::refreshActions()
{
    showActionBar();
    const int row = currentRow();
    const bool has = row >= 0;
    m_actionTarget->setText(has ? m_model->rows()[row].name : QStringLiteral("Choose a row for its actions"));
    for (QPushButton *button : m_actionButtons) {
        // Also called without a current row: the invalid index lets the buttons follow that there
        // is nothing to act on. The row's name is read only when there is a row.
        m_actions->updateButton(button, m_model->index(row, 0));
        if (has)
            RowActions::describe({button}, m_model->rows()[row].name);
    }
}

// Builds the card's empty parts; fillCard() finds them again by the object names given here, so
// the names must match in both. The tick is made only in a selectable frame, and fillCard() allows
// for its absence.
QWidget *CatalogueListFrame::makeCard(QWidget *parent)
{
    auto *body = new QWidget();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *top = new QHBoxLayout();
    top->setSpacing(10);
    if (m_setup.selectable) {
        auto *tick = new QCheckBox(body);
        tick->setObjectName(QStringLiteral("cardTick"));
        top->addWidget(tick, 0, Qt::AlignTop);
    }
    auto *number = new QLabel(body);
    number->setObjectName(QStringLiteral("cardNumber"));
    AppStyle::setTextRole(number, AppTheme::TextRole::caption, 12, QFont::Bold);
    top->addWidget(number, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new WrapLabel(body);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 15, QFont::DemiBold);
    auto *detail = new WrapLabel(body);
    detail->setObjectName(QStringLiteral("cardDetail"));
    detail->setWordWrap(true);
    AppStyle::setTextRole(detail, AppTheme::TextRole::caption, 12);
    titles->addWidget(title);
    titles->addWidget(detail);
    top->addLayout(titles, 1);
    column->addLayout(top);
    auto *lines = new WrapLabel(body);
    lines->setObjectName(QStringLiteral("cardLines"));
    lines->setWordWrap(true);
    // Plain text keeps the line breaks that fillCard() puts between the lines, whatever characters
    // the values hold.
    lines->setTextFormat(Qt::PlainText);
    AppStyle::setTextRole(lines, AppTheme::TextRole::body, 13);
    column->addWidget(lines);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *card = new CustomCard(body, QMargins(16, 14, 16, 14), parent);
    card->setObjectName(QStringLiteral("catalogueCard"));
    // Made after the card, because the function needs it. The row is found at the time of use from
    // the key stored on the card, so the buttons stay right when the rows move or the card is
    // filled for another record.
    const QList<QPushButton *> actionButtons = m_actions->makeButtons(body, [this, card] {
        return m_model->index(m_model->KeyedTableModel::rowOf(card->property("rowKey").toString()), 0);
    });
    for (qsizetype i = 0; i < actionButtons.size(); ++i) {
        AppStyle::setStyleProperty(actionButtons[i], "variant", catalogueActionLook(m_setup.actions.at(i)));
        buttons->addWidget(actionButtons[i]);
    }
    column->addLayout(buttons);
    return card;
}

void CatalogueListFrame::fillCard(QWidget *card, const QModelIndex &index)
{
    // The index belongs to the list's proxies, so it is led back to the model's row first; its own
    // row number could name another record after a search.
    const CatalogTableModel::Row &row = m_model->rows()[m_list->sourceIndex(index).row()];
    card->setProperty("rowId", row.id);
    // The key the card's buttons use to find their row; it must be renewed with each fill.
    card->setProperty("rowKey", m_model->keyAt(m_list->sourceIndex(index).row()));
    card->setAccessibleName(row.name);
    if (auto *tick = card->findChild<QCheckBox *>(QStringLiteral("cardTick"))) {
        m_list->bindCardTick(tick, index);
        tick->setAccessibleName(QStringLiteral("Select %1").arg(row.name));
    }
    // positionOf() counts from 0, the card from 1: the first record reads "#1".
    card->findChild<QLabel *>(QStringLiteral("cardNumber"))->setText(QStringLiteral("#%1").arg(m_list->pages()->positionOf(index.row()) + 1));
    const QStringList &cells = m_model->cellsOf(row);
    card->findChild<QLabel *>(QStringLiteral("cardTitle"))->setText(cells.value(0));
    auto *detail = card->findChild<QLabel *>(QStringLiteral("cardDetail"));
    // value() gives an empty text when the row has no details, and the line is then hidden so that
    // it leaves no gap under the title.
    detail->setText(row.details.value(0));
    detail->setVisible(!row.details.value(0).isEmpty());
    QStringList lines;
    // Starts at 1 because cell 0 is already the title, and stops at the shorter of the two lists.
    // With the headers Name, Code, Price, the cells "CBC", "C1", "200" and a detail "per test" on
    // the last, the lines are "Code: C1" and "Price: 200 (per test)".
    for (qsizetype i = 1; i < cells.size() && i < m_setup.headers.size(); ++i) {
        QString line = m_setup.headers[i] + QStringLiteral(": ") + cells[i];
        if (!row.details.value(i).isEmpty())
            line += QStringLiteral(" (") + row.details[i] + QLatin1Char(')');
        lines << line;
    }
    card->findChild<QLabel *>(QStringLiteral("cardLines"))->setText(lines.join(QLatin1Char('\n')));
    // The search finds every button inside the card, so the action buttons are picked by the start
    // of their object name before they are updated.
    const QList<QPushButton *> buttons = card->findChildren<QPushButton *>();
    QList<QPushButton *> actionButtons;
    for (QPushButton *b : buttons)
        if (b->objectName().startsWith(QLatin1String("rowAction_")))
            actionButtons << b;
    // The actions are given an index of the model itself, the same kind the buttons' own function
    // in makeCard() returns.
    m_actions->updateButtons(actionButtons, m_model->index(m_list->sourceIndex(index).row(), 0));
    RowActions::describe(actionButtons, row.name);
}
