#include "screens/catalogue/CatalogueListFrame.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomCard.h"
#include "widgets/Icons.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/RecordItemDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/TitleDetailDelegate.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

CatalogueListFrame::CatalogueListFrame(Setup setup, QWidget *parent) : QWidget(parent), m_setup(std::move(setup))
{
    setObjectName(m_setup.objectName);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    m_model = new CatalogTableModel(m_setup.headers, this);
    QList<RowActions::Action> actions = m_setup.actions;
    for (RowActions::Action &action : actions)
        if (!action.run)
            action.run = [this, key = action.key](const QModelIndex &row) { Q_EMIT rowAction(key, m_model->idAt(row.row())); };
    m_actions = new RowActions(actions, this);

    m_failureBar = new LoadFailureBar(this);
    m_failureBar->hide();
    connect(m_failureBar, &LoadFailureBar::retry, this, &CatalogueListFrame::retry);
    column->addWidget(m_failureBar);

    // The count, the bulk delete and the view switch.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("listHeaderStrip"));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(0, 0, 0, 0);
    stripRow->setSpacing(10);
    m_count = new QLabel(strip);
    m_count->setObjectName(QStringLiteral("listCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::title, 15, QFont::Bold);
    stripRow->addWidget(m_count, 1);
    if (m_setup.selectable) {
        m_selectAll = new QCheckBox(QStringLiteral("Select all listed"), strip);
        m_selectAll->setObjectName(QStringLiteral("selectAll"));
        m_selectAll->setAccessibleName(m_selectAll->text());
        connect(m_selectAll, &QCheckBox::toggled, this, [this](bool on) {
            if (m_settingAll)
                return;
            m_selection.setAll(m_model->ids(), on);
            refreshSelection();
        });
        stripRow->addWidget(m_selectAll);
        m_deleteSelected = new QPushButton(strip);
        m_deleteSelected->setObjectName(QStringLiteral("deleteSelected"));
        AppStyle::setStyleProperty(m_deleteSelected, "variant", QStringLiteral("danger"));
        connect(m_deleteSelected, &QPushButton::clicked, this, [this] {
            const QList<qint64> ids = m_selection.listedTicked(m_model->ids());
            if (!ids.isEmpty())
                Q_EMIT deleteSelected(ids);
        });
        stripRow->addWidget(m_deleteSelected);
    }
    m_toggle = new QPushButton(strip);
    m_toggle->setObjectName(QStringLiteral("viewToggle"));
    AppStyle::setStyleProperty(m_toggle, "variant", QStringLiteral("outline"));
    connect(m_toggle, &QPushButton::clicked, this, [this] { setTableMode(!m_tableMode); });
    stripRow->addWidget(m_toggle);
    column->addWidget(strip);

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
    m_actionButtons = m_actions->makeButtons(m_actionBar, [this] { return m_model->index(m_model->rowOf(currentId()), 0); });
    for (QPushButton *button : m_actionButtons) {
        AppStyle::setStyleProperty(button, "variant",
                                   button->objectName() == QStringLiteral("rowAction_") + m_setup.deleteKey ? QStringLiteral("dangerOutline")
                                                                                                           : QStringLiteral("rowAction"));
        actionRow->addWidget(button);
    }
    column->addWidget(m_actionBar);

    // The table.
    m_stack = new QStackedWidget();
    m_state = new StateView(m_stack, this);
    m_state->setEmptyText(m_setup.emptyText);
    QPushButton *pull = makePullButton(this);
    m_state->addEmptyAction(pull);
    connect(pull, &QPushButton::clicked, this, &CatalogueListFrame::pullRequested);
    connect(m_state, &StateView::retry, this, &CatalogueListFrame::retry);
    column->addWidget(m_state, 1);

    constexpr int rowHeight = 52;
    const int minWidth = m_setup.minTableWidth;
    const QList<qreal> weights = m_setup.weights;
    const bool selectable = m_setup.selectable;
    m_table = new RecordTableView(m_stack);
    m_table->setFitsRows(false);
    // Rows of one height (a row holds one line of each cell): a list of thousands is laid
    // out without measuring every cell.
    m_table->setFixedRowHeight(rowHeight);
    m_table->setColumnWidthRule([minWidth, weights, selectable](qreal available) {
        const qreal w = std::max<qreal>(minWidth, available);
        const qreal fixed = (selectable ? 44 : 0) + 44;
        qreal total = 0;
        for (qreal weight : weights)
            total += weight;
        QList<qreal> widths{selectable ? 44.0 : 0.0, 44.0};
        for (qreal weight : weights)
            widths << (w - fixed) * weight / (total > 0 ? total : 1);
        return widths;
    });
    m_table->setHeaderLook(AppTheme::font(11, QFont::Bold), AppTheme::slateDeep, AppTheme::surface);
    m_table->setObjectName(m_setup.objectName + QStringLiteral("Table"));
    m_table->setAccessibleName(m_setup.accessibleName);
    m_table->setItemDelegate(new RecordItemDelegate(AppTheme::font(13), AppTheme::ink, m_table));
    m_table->setItemDelegateForColumn(CatalogTableModel::tickColumn, new QStyledItemDelegate(m_table));
    m_table->setItemDelegateForColumn(CatalogTableModel::numberColumn,
                                      new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::slate, m_table));
    m_table->setItemDelegateForColumn(CatalogTableModel::firstOwnColumn,
                                      new TitleDetailDelegate(AppTheme::font(13.5, QFont::DemiBold), AppTheme::ink,
                                                              AppTheme::font(12), AppTheme::muted, m_table));
    m_table->setModel(m_model);
    if (!m_setup.selectable)
        m_table->hideColumn(CatalogTableModel::tickColumn);
    // Enter, a double click and the context menu; a click only chooses the row, and a
    // click on a tick only ticks it.
    m_actions->attachTo(m_table, RowActions::Click::selects);
    m_actions->setInertColumns({CatalogTableModel::tickColumn});
    connect(m_table->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { refreshActions(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { refreshActions(); });
    m_table->installEventFilter(this);
    m_stack->addWidget(m_table);

    // The cards, a page at a time.
    m_cardPage = new QWidget(m_stack);
    auto *cardColumn = new QVBoxLayout(m_cardPage);
    cardColumn->setContentsMargins(0, 0, 0, 0);
    m_cards = new CardListView([this](QWidget *p) { return makeCard(p); },
                               [this](QWidget *card, const QModelIndex &row) { fillCard(card, row); }, m_cardPage);
    m_cards->setObjectName(m_setup.objectName + QStringLiteral("Cards"));
    // The cards scroll inside the page; their own height is kept.
    auto *cardScroll = new QScrollArea(m_cardPage);
    cardScroll->setWidgetResizable(true);
    cardScroll->setFrameShape(QFrame::NoFrame);
    auto *cardHolder = new QWidget();
    auto *holderColumn = new QVBoxLayout(cardHolder);
    holderColumn->setContentsMargins(0, 0, 0, 0);
    holderColumn->addWidget(m_cards);
    holderColumn->addStretch(1);
    cardScroll->setWidget(cardHolder);
    cardColumn->addWidget(cardScroll, 1);
    m_pager = new TablePaginationBar(m_cardPage);
    connect(m_pager, &TablePaginationBar::pageChanged, this, [this](int page) {
        m_cards->setPage(page);
        refreshPage();
    });
    cardColumn->addWidget(m_pager);
    m_stack->addWidget(m_cardPage);

    m_model->setSelection(m_setup.selectable ? &m_selection : nullptr, [this] { refreshSelection(); });
    setTableMode(true);
    refreshSelection();
}

void CatalogueListFrame::setRows(QList<CatalogTableModel::Row> rows)
{
    const qint64 current = currentId();
    m_model->setRows(std::move(rows));
    m_count->setText(m_setup.countText.arg(m_model->rowCount()));
    if (current)
        setCurrentId(current);
    refreshPage();
    refreshSelection();
    refreshActions();
}

void CatalogueListFrame::setLoadState(LoadStatus status, bool hasValue, const std::optional<QString> &error, bool loadedEmpty)
{
    showLoad(m_state, m_failureBar, status, hasValue, error, loadedEmpty, m_model->rowCount() == 0);
}

void CatalogueListFrame::showLoad(StateView *view, LoadFailureBar *bar, LoadStatus status, bool hasValue,
                                  const std::optional<QString> &error, bool loadedEmpty, bool listedEmpty)
{
    const bool failed = status == LoadStatus::failed;
    // An empty list kept through a failed reload is not known to be empty any more.
    if (failed && (!hasValue || loadedEmpty)) {
        view->setState(LoadStatus::failed, false, error);
        bar->hide();
        return;
    }
    view->setState(status, hasValue, error, listedEmpty);
    if (failed)
        bar->setText(QStringLiteral("The list could not be reloaded; it shows what was loaded before.\n")
                     + error.value_or(StateView::defaultErrorText()));
    bar->setVisible(failed);
}

QPushButton *CatalogueListFrame::makePullButton(QWidget *parent)
{
    const QString text = QStringLiteral("Fetch from Super Admin");
    auto *pull = new QPushButton(Icons::icon(QStringLiteral("download"), AppTheme::warningIcon), text, parent);
    pull->setObjectName(QStringLiteral("emptyMasterPullButton"));
    pull->setProperty("tm", QStringLiteral("amber"));
    pull->setAccessibleName(text);
    return pull;
}

void CatalogueListFrame::setTableMode(bool table)
{
    m_tableMode = table;
    // The cards are made on their first showing: a table-only visit makes none.
    if (!table && !m_cards->model())
        m_cards->setModel(m_model);
    m_stack->setCurrentWidget(table ? static_cast<QWidget *>(m_table) : m_cardPage);
    m_toggle->setText(table ? QStringLiteral("Switch to Card View") : QStringLiteral("Switch to Table View"));
    m_toggle->setAccessibleName(m_toggle->text());
    m_toggle->setToolTip(m_toggle->text());
    refreshPage();
}

qint64 CatalogueListFrame::currentId() const
{
    const QModelIndex current = m_table->currentIndex();
    return current.isValid() ? m_model->idAt(current.row()) : 0;
}

void CatalogueListFrame::setCurrentId(qint64 id)
{
    const int row = m_model->rowOf(id);
    if (row >= 0)
        m_table->setCurrentIndex(m_model->index(row, CatalogTableModel::firstOwnColumn));
}

void CatalogueListFrame::refreshSelection()
{
    m_model->ticksChanged();
    if (!m_setup.selectable)
        return;
    const QList<qint64> listed = m_model->ids();
    m_settingAll = true;
    m_selectAll->setChecked(m_selection.allTicked(listed));
    m_selectAll->setEnabled(!listed.isEmpty());
    m_settingAll = false;
    const qsizetype k = m_selection.listedTicked(listed).size();
    m_deleteSelected->setVisible(k > 0);
    m_deleteSelected->setText(QStringLiteral("Delete Selected (%1)").arg(k));
    m_deleteSelected->setAccessibleName(m_deleteSelected->text());
    // Cards show their ticks too.
    for (QWidget *card : m_cards->cards())
        if (auto *tick = card->findChild<QCheckBox *>(QStringLiteral("cardTick"))) {
            const QSignalBlocker block(tick);
            tick->setChecked(m_selection.contains(tick->property("rowId").toLongLong()));
        }
}

void CatalogueListFrame::refreshActions()
{
    const int row = m_model->rowOf(currentId());
    const bool has = row >= 0;
    m_actionTarget->setText(has ? m_model->rows()[row].name : QStringLiteral("Choose a row for its actions"));
    for (QPushButton *button : m_actionButtons) {
        button->setEnabled(has);
        if (has)
            RowActions::describe({button}, m_model->rows()[row].name);
    }
    m_actionBar->setVisible(m_tableMode && !m_setup.actions.isEmpty());
}

void CatalogueListFrame::refreshPage()
{
    const int total = m_model->rowCount();
    const int pages = TablePaginationBar::pageCount(total, m_cards->pageSize());
    const int page = std::min(m_cards->page(), std::max(0, pages - 1));
    if (page != m_cards->page())
        m_cards->setPage(page);
    m_pager->setState(total, page + 1, m_cards->pageSize());
    m_pager->setVisible(!m_tableMode && pages > 1);
    if (m_actionBar)
        m_actionBar->setVisible(m_tableMode && !m_setup.actions.isEmpty());
}

bool CatalogueListFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QModelIndex current = m_table->currentIndex();
        if (current.isValid()) {
            const qint64 id = m_model->idAt(current.row());
            if (key->key() == Qt::Key_Delete && !m_setup.deleteKey.isEmpty()) {
                Q_EMIT rowAction(m_setup.deleteKey, id);
                return true;
            }
            if (key->key() == Qt::Key_Space && m_setup.selectable) {
                m_selection.set(id, !m_selection.contains(id));
                refreshSelection();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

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
        connect(tick, &QCheckBox::toggled, this, [this, tick](bool on) {
            m_selection.set(tick->property("rowId").toLongLong(), on);
            refreshSelection();
        });
        top->addWidget(tick, 0, Qt::AlignTop);
    }
    auto *number = new QLabel(body);
    number->setObjectName(QStringLiteral("cardNumber"));
    AppStyle::setTextRole(number, AppTheme::TextRole::caption, 12, QFont::Bold);
    top->addWidget(number, 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = new QLabel(body);
    title->setObjectName(QStringLiteral("cardTitle"));
    title->setWordWrap(true);
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 15, QFont::DemiBold);
    auto *detail = new QLabel(body);
    detail->setObjectName(QStringLiteral("cardDetail"));
    detail->setWordWrap(true);
    AppStyle::setTextRole(detail, AppTheme::TextRole::caption, 12);
    titles->addWidget(title);
    titles->addWidget(detail);
    top->addLayout(titles, 1);
    column->addLayout(top);
    auto *lines = new QLabel(body);
    lines->setObjectName(QStringLiteral("cardLines"));
    lines->setWordWrap(true);
    lines->setTextFormat(Qt::PlainText);
    AppStyle::setTextRole(lines, AppTheme::TextRole::body, 13);
    column->addWidget(lines);
    auto *buttons = new QHBoxLayout();
    buttons->addStretch(1);
    auto *card = new CustomCard(body, QMargins(16, 14, 16, 14), parent);
    card->setObjectName(QStringLiteral("catalogueCard"));
    const QList<QPushButton *> actionButtons = m_actions->makeButtons(body, [this, card] {
        return m_model->index(m_model->rowOf(card->property("rowId").toLongLong()), 0);
    });
    for (QPushButton *button : actionButtons) {
        AppStyle::setStyleProperty(button, "variant",
                                   button->objectName() == QStringLiteral("rowAction_") + m_setup.deleteKey ? QStringLiteral("dangerOutline")
                                                                                                           : QStringLiteral("rowAction"));
        buttons->addWidget(button);
    }
    column->addLayout(buttons);
    return card;
}

void CatalogueListFrame::fillCard(QWidget *card, const QModelIndex &index)
{
    const CatalogTableModel::Row &row = m_model->rows()[index.row()];
    card->setProperty("rowId", row.id);
    card->setAccessibleName(row.name);
    if (auto *tick = card->findChild<QCheckBox *>(QStringLiteral("cardTick"))) {
        tick->setProperty("rowId", row.id);
        tick->setAccessibleName(QStringLiteral("Select %1").arg(row.name));
        const QSignalBlocker block(tick);
        tick->setChecked(m_selection.contains(row.id));
    }
    card->findChild<QLabel *>(QStringLiteral("cardNumber"))->setText(QStringLiteral("#%1").arg(index.row() + 1));
    card->findChild<QLabel *>(QStringLiteral("cardTitle"))->setText(row.cells.value(0));
    auto *detail = card->findChild<QLabel *>(QStringLiteral("cardDetail"));
    detail->setText(row.details.value(0));
    detail->setVisible(!row.details.value(0).isEmpty());
    QStringList lines;
    for (qsizetype i = 1; i < row.cells.size() && i < m_setup.headers.size(); ++i) {
        QString line = m_setup.headers[i] + QStringLiteral(": ") + row.cells[i];
        if (!row.details.value(i).isEmpty())
            line += QStringLiteral(" (") + row.details[i] + QLatin1Char(')');
        lines << line;
    }
    card->findChild<QLabel *>(QStringLiteral("cardLines"))->setText(lines.join(QLatin1Char('\n')));
    const QList<QPushButton *> buttons = card->findChildren<QPushButton *>();
    QList<QPushButton *> actionButtons;
    for (QPushButton *b : buttons)
        if (b->objectName().startsWith(QLatin1String("rowAction_")))
            actionButtons << b;
    RowActions::describe(actionButtons, row.name);
}
