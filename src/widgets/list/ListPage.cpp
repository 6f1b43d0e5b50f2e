#include "widgets/list/ListPage.h"

#include "config/AppTheme.h"
#include "models/ListFilterProxy.h"
#include "models/ListPageProxy.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/LayoutSettle.h"
#include "widgets/StateView.h"
#include "widgets/TabStops.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/WrapLabel.h"
#include "widgets/list/ActionsDelegate.h"
#include "widgets/list/RecordItemDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The chips' row: one line of 12.5 px text in 6 px padding, and room for the focus border
// and the sideways scroll bar.
constexpr int chipStripHeight = 50;

QRadioButton *choice(const QString &text, const QString &objectName, const char *look, QWidget *parent)
{
    auto *button = new QRadioButton(text, parent);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(12.5, QFont::DemiBold));
    AppStyle::setStyleProperty(button, look, QStringLiteral("true"));
    return button;
}

// The tick column: the row's box, centred, as the model's check state says; a click in the
// cell ticks or unticks it through the list page. A row whose cell answers no check state
// takes no tick: it shows no box.
class TickBoxDelegate : public RecordItemDelegate {
public:
    TickBoxDelegate(ListPage *list, QObject *parent)
        : RecordItemDelegate(AppTheme::font(12), AppTheme::ink, parent), m_list(list)
    {
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        if (event->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton
            && option.rect.contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            if (!ListPage::takesTick(index))
                return true;
            m_list->setTicked(index, !m_list->isTicked(index));
            return true;
        }
        return RecordItemDelegate::editorEvent(event, model, option, index);
    }

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!ListPage::takesTick(index))
            return;
        QStyleOptionButton box;
        box.rect = QRect(option.rect.center().x() - 8, option.rect.center().y() - 8, 16, 16);
        box.state = QStyle::State_Enabled | (m_list->isTicked(index) ? QStyle::State_On : QStyle::State_Off);
        if (const QStyle *style = option.widget ? option.widget->style() : nullptr)
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, option.widget);
    }

private:
    ListPage *m_list;
};

} // namespace

ListPage::ListPage(QWidget *parent, Search search)
    : QWidget(parent), m_filter(new ListFilterProxy(this)), m_pages(new ListPageProxy(this)),
      m_countText([](int count) { return QString::number(count); })
{
    setObjectName(QStringLiteral("listPage"));
    // The rows scroll sideways and the chips scroll; the count line and the view switch
    // must not hold the whole window wider than a narrow desk screen or the drawer layout.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto *blocks = new QVBoxLayout(this);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(12);

    auto *f5 = new QShortcut(QKeySequence::Refresh, this);
    f5->setContext(Qt::WidgetWithChildrenShortcut);
    // As the refresh button does, where the page has one.
    connect(f5, &QShortcut::activated, this, [this] {
        if (m_refresh)
            m_refresh->click();
        else if (m_status != LoadStatus::loading)
            reload();
    });
    if (search == Search::row)
        ensureSearchRow();

    // The count, the view switch and the page's own buttons.
    auto *countRow = new QHBoxLayout();
    m_countRow = countRow;
    blocks->addLayout(countRow);
    m_count = new QLabel(this);
    m_count->setObjectName(QStringLiteral("listCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::title, 15, QFont::Bold);
    countRow->addWidget(m_count, 1);
    auto *toggle = new QFrame(this);
    m_switch = toggle;
    toggle->setObjectName(QStringLiteral("viewModeSwitch"));
    toggle->setAccessibleName(QStringLiteral("View mode"));
    countRow->addWidget(toggle, 0, Qt::AlignVCenter);
    auto *toggleRow = new QHBoxLayout(toggle);
    toggleRow->setContentsMargins(3, 3, 3, 3);
    toggleRow->setSpacing(2);
    m_tableMode = choice(QStringLiteral("Table View"), QStringLiteral("tableViewButton"), "viewMode", toggle);
    m_cardsMode = choice(QStringLiteral("Cards View"), QStringLiteral("cardsViewButton"), "viewMode", toggle);
    // The chosen view's button is filled: its icon turns to the words' colour on the fill (the
    // style draws a button's icon in one state only, so the icon itself is swapped).
    const auto tintModes = [this] {
        for (const auto &[button, icon] : {std::pair{m_tableMode, QStringLiteral("table_rows")},
                                           std::pair{m_cardsMode, QStringLiteral("grid_view")}})
            button->setIcon(Icons::icon(icon, button->isChecked() ? AppTheme::onAccent : AppTheme::inkSecondary));
    };
    tintModes();
    connect(m_tableMode, &QRadioButton::toggled, this, tintModes);
    connect(m_cardsMode, &QRadioButton::toggled, this, tintModes);
    auto *modes = new QButtonGroup(toggle);
    modes->addButton(m_tableMode);
    modes->addButton(m_cardsMode);
    toggleRow->addWidget(m_tableMode);
    toggleRow->addWidget(m_cardsMode);
    connect(m_tableMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setViewMode(ViewMode::Table);
    });
    connect(m_cardsMode, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            setViewMode(ViewMode::Cards);
    });
    m_tools = new QHBoxLayout();
    m_tools->setSpacing(4);
    countRow->addLayout(m_tools);

    // The rows, in the state view.
    m_state = new StateView(nullptr, this);
    m_state->setObjectName(QStringLiteral("listState"));
    blocks->addWidget(m_state, 1);
    connect(m_state, &StateView::retry, this, &ListPage::reload);
    auto *content = new QWidget(m_state);
    content->setObjectName(QStringLiteral("listContent"));
    m_state->setContent(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_views = new QStackedWidget(content);
    column->addWidget(m_views, 1);
    m_table = new RecordTableView(m_views);
    m_table->setObjectName(QStringLiteral("listTable"));
    m_views->addWidget(m_table);
    m_table->setFitsRows(false);
    m_table->setMouseTracking(true);
    m_table->setModel(m_pages);
    m_pager = new TablePaginationBar(content);
    m_pager->setObjectName(QStringLiteral("listPager"));
    column->addWidget(m_pager);
    // Where the rows stand as tall as they are, the room left over goes under the pager, which
    // so stays under the last row (setGrowsWithRows).
    column->addStretch(0);
    connect(m_pager, &TablePaginationBar::pageChanged, m_pages, &ListPageProxy::setRequestedPage);
    connect(m_pages, &ListPageProxy::pageChanged, this, [this] { refreshPage(); });

    m_tableMode->setChecked(true);
    refreshPage(true);
}

ListPage::~ListPage()
{
    // The proxies go with the children: what they say on the way out reaches no one.
    m_filter->blockSignals(true);
    m_pages->blockSignals(true);
}

QVBoxLayout *ListPage::blocks() const { return static_cast<QVBoxLayout *>(layout()); }

void ListPage::ensureSearchRow()
{
    if (m_searchRow)
        return;
    // The search and the refresh, under the banner; made late, they go back first in the
    // page's Tab order.
    const bool late = m_count != nullptr;
    m_searchRow = new QWidget(this);
    m_searchRow->setObjectName(QStringLiteral("listSearchRow"));
    blocks()->insertWidget(m_banner ? 1 : 0, m_searchRow);
    auto *searchRow = new QHBoxLayout(m_searchRow);
    m_searchLayout = searchRow;
    searchRow->setContentsMargins(0, 0, 0, 0);
    searchRow->setSpacing(8);
    m_search = new QLineEdit(m_searchRow);
    m_search->setObjectName(QStringLiteral("listSearch"));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::muted), QLineEdit::LeadingPosition);
    AppStyle::setStyleProperty(m_search, "field", QStringLiteral("sheet"));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_searchedByPage)
            return;
        m_filter->setSearch(text);
        routeRows();
    });
    searchRow->addWidget(m_search, 1);
    m_refresh = new QToolButton(m_searchRow);
    m_refresh->setObjectName(QStringLiteral("refreshButton"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh"));
    m_refresh->setToolTip(QStringLiteral("Refresh (F5)"));
    m_refresh->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::primary));
    m_refresh->setIconSize(QSize(20, 20));
    m_refresh->setCursor(Qt::PointingHandCursor);
    m_refresh->setEnabled(m_status != LoadStatus::loading);
    AppStyle::setRoundButton(m_refresh, 44);
    connect(m_refresh, &QToolButton::clicked, this, &ListPage::reload);
    searchRow->addWidget(m_refresh);
    if (late) {
        if (QWidget *before = lastTabStopBefore(this))
            QWidget::setTabOrder(before, m_search);
        QWidget::setTabOrder(m_search, m_refresh);
    }
    routeRows();
}

QHBoxLayout *ListPage::searchRow() const
{
    const_cast<ListPage *>(this)->ensureSearchRow();
    return m_searchLayout;
}

QLineEdit *ListPage::searchField() const
{
    const_cast<ListPage *>(this)->ensureSearchRow();
    return m_search;
}

QToolButton *ListPage::refreshButton() const
{
    const_cast<ListPage *>(this)->ensureSearchRow();
    return m_refresh;
}

QFrame *ListPage::ensureBanner()
{
    if (m_banner)
        return m_banner;
    // Above the search, hidden until the page gives it a title.
    m_banner = new QFrame(this);
    m_banner->setObjectName(QStringLiteral("listBanner"));
    m_banner->hide();
    blocks()->insertWidget(0, m_banner);
    auto *texts = new QVBoxLayout(m_banner);
    texts->setContentsMargins(20, 16, 20, 16);
    texts->setSpacing(4);
    m_bannerTitle = new WrapLabel(m_banner);
    m_bannerTitle->setObjectName(QStringLiteral("listBannerTitle"));
    m_bannerTitle->setFont(AppTheme::font(20, QFont::Bold));
    m_bannerTitle->setWordWrap(true);
    texts->addWidget(m_bannerTitle);
    m_bannerLine = new WrapLabel(m_banner);
    m_bannerLine->setObjectName(QStringLiteral("listBannerLine"));
    m_bannerLine->setFont(AppTheme::font(13, QFont::Normal));
    m_bannerLine->setWordWrap(true);
    texts->addWidget(m_bannerLine);
    return m_banner;
}

QScrollArea *ListPage::ensureChips()
{
    if (m_chipScroll)
        return m_chipScroll;
    // Under the search, hidden until the page gives chips; in the tab order after the
    // refresh, where it stands.
    m_chipScroll = new QScrollArea(this);
    m_chipScroll->setObjectName(QStringLiteral("listChipsScroll"));
    m_chipScroll->hide();
    if (QWidget *before = m_refresh ? m_refresh : lastTabStopBefore(this))
        QWidget::setTabOrder(before, m_chipScroll);
    blocks()->insertWidget(m_searchRow ? blocks()->indexOf(m_searchRow) + 1 : m_banner ? 1 : 0, m_chipScroll);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setWidgetResizable(true);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_chipScroll->setFixedHeight(chipStripHeight);
    m_chipStrip = new QWidget(m_chipScroll);
    m_chipStrip->setObjectName(QStringLiteral("listChips"));
    m_chipScroll->setWidget(m_chipStrip);
    auto *chipRow = new QHBoxLayout(m_chipStrip);
    chipRow->setContentsMargins(0, 2, 0, 2);
    chipRow->setSpacing(8);
    m_chips = new QButtonGroup(this);
    m_chips->setExclusive(true);
    routeRows();
    return m_chipScroll;
}

void ListPage::ensureTickRow()
{
    if (m_selectPage)
        return;
    // "Select page" and the bulk bar stand after the count, hidden until the page gives its
    // rows ticks; in the tab order before the view switch. Its words follow the rows
    // (refreshSelectPage).
    m_selectPage = new QCheckBox(QStringLiteral("Select page"), this);
    m_selectPage->setObjectName(QStringLiteral("selectPage"));
    m_selectPage->setAccessibleName(m_selectPage->text());
    m_selectPage->setCursor(Qt::PointingHandCursor);
    m_selectPage->hide();
    if (QWidget *before = m_chipScroll ? m_chipScroll : m_refresh ? m_refresh : lastTabStopBefore(this))
        QWidget::setTabOrder(before, m_selectPage);
    m_countRow->insertWidget(m_countRow->indexOf(m_count) + 1, m_selectPage, 0, Qt::AlignVCenter);
    connect(m_selectPage, &QCheckBox::toggled, this, [this](bool on) {
        if (!on && m_clearTicks) {
            m_clearTicks();
        } else {
            QList<QPersistentModelIndex> rows;
            for (int r = 0; r < m_pages->rowCount(); ++r)
                rows << QPersistentModelIndex(m_pages->index(r, m_tickColumn));
            for (const QPersistentModelIndex &row : std::as_const(rows))
                if (row.isValid() && isTicked(row) != on)
                    setTicked(row, on);
        }
        refreshSelectPage();
    });
    m_bulkBar = new QWidget(this);
    m_bulkBar->setObjectName(QStringLiteral("listBulkBar"));
    m_bulk = new QHBoxLayout(m_bulkBar);
    m_bulk->setContentsMargins(0, 0, 0, 0);
    m_bulk->setSpacing(6);
    m_bulkBar->hide();
    // Its actions come and go with the ticks; the bar follows them (refreshBulkBar, through
    // eventFilter).
    m_bulkBar->installEventFilter(this);
    m_countRow->insertWidget(m_countRow->indexOf(m_selectPage) + 1, m_bulkBar, 0, Qt::AlignVCenter);
}

void ListPage::refreshBulkBar()
{
    // Only while it holds an action to show: an empty bar still took a gap of the count row.
    bool holds = false;
    for (int i = 0; i < m_bulk->count() && !holds; ++i)
        if (const QWidget *action = m_bulk->itemAt(i)->widget())
            holds = !action->isHidden();
    m_bulkBar->setVisible(holds && m_tickColumn >= 0 && !m_count->isHidden());
}

QScrollArea *ListPage::ensureCardsScroll()
{
    if (m_cardsScroll)
        return m_cardsScroll;
    // The cards' page of the view stack, after the table's; in the tab order after it.
    m_cardsScroll = new QScrollArea(m_views);
    m_cardsScroll->setObjectName(m_cardsScrollName);
    QWidget::setTabOrder(m_table, m_cardsScroll);
    m_views->addWidget(m_cardsScroll);
    m_cardsScroll->setFrameShape(QFrame::NoFrame);
    m_cardsScroll->setWidgetResizable(true);
    m_cardsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(m_cardsScroll);
    holder->setObjectName(QStringLiteral("listCardsHolder"));
    m_cardsScroll->setWidget(holder);
    auto *cardsColumn = new QVBoxLayout(holder);
    cardsColumn->setContentsMargins(0, 0, m_grows ? 0 : 4, m_cardsFootRoom);
    cardsColumn->addStretch(1);
    if (m_grows) {
        m_cardsScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        holder->installEventFilter(this);
        fitCards();
    }
    ensureCards();
    return m_cardsScroll;
}

void ListPage::catchUp() const
{
    if (m_refreshPending)
        const_cast<ListPage *>(this)->refreshPage(true);
}

QLabel *ListPage::countLabel() const
{
    catchUp();
    return m_count;
}

TablePaginationBar *ListPage::pager() const
{
    catchUp();
    return m_pager;
}

StateView *ListPage::stateView() const
{
    catchUp();
    return m_state;
}

QFrame *ListPage::banner() const { return const_cast<ListPage *>(this)->ensureBanner(); }

QWidget *ListPage::chipStrip() const
{
    const_cast<ListPage *>(this)->ensureChips();
    return m_chipStrip;
}

QScrollArea *ListPage::cardsScroll() const { return const_cast<ListPage *>(this)->ensureCardsScroll(); }

void ListPage::setCardsScrollName(const QString &name)
{
    m_cardsScrollName = name;
    if (m_cardsScroll)
        m_cardsScroll->setObjectName(name);
}

QCheckBox *ListPage::selectPageBox() const
{
    const_cast<ListPage *>(this)->ensureTickRow();
    return m_selectPage;
}

QHBoxLayout *ListPage::bulkBar() const
{
    const_cast<ListPage *>(this)->ensureTickRow();
    return m_bulk;
}

void ListPage::setBanner(const QString &title, const QString &line)
{
    if (!m_banner && title.isEmpty())
        return;
    ensureBanner();
    m_bannerTitle->setText(title);
    m_bannerLine->setText(line);
    m_bannerLine->setVisible(!line.isEmpty());
    m_banner->setAccessibleName(title);
    m_banner->setVisible(!title.isEmpty());
}

void ListPage::setSearchHint(const QString &placeholder, const QString &accessibleName)
{
    ensureSearchRow();
    m_search->setPlaceholderText(placeholder);
    m_search->setAccessibleName(accessibleName);
}

void ListPage::setChips(const QList<Chip> &chips, const QString &name, const QString &namePrefix)
{
    ensureChips();
    m_chipStrip->setAccessibleName(name);
    m_chipPrefix = namePrefix;
    auto *row = static_cast<QHBoxLayout *>(m_chipStrip->layout());
    for (const Chip &chip : chips) {
        QRadioButton *button = choice(chip.label, namePrefix + chip.key, "statusChip", m_chipStrip);
        button->setProperty("chipKey", chip.key);
        m_chips->addButton(button);
        row->addWidget(button);
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            if (!on)
                return;
            const QString key = button->property("chipKey").toString();
            m_filter->setChip(key);
            Q_EMIT chipChanged(key);
        });
    }
    row->addStretch(1);
    if (!m_chips->buttons().isEmpty())
        m_chips->buttons().first()->setChecked(true);
    m_chipScroll->setVisible(!chips.isEmpty());
}

void ListPage::replaceChips(const QList<Chip> &chips)
{
    const QString chosen = chip();
    ensureChips();
    auto *row = static_cast<QHBoxLayout *>(m_chipStrip->layout());
    const QList<QAbstractButton *> old = m_chips->buttons();
    for (QAbstractButton *button : old) {
        m_chips->removeButton(button);
        delete button;
    }
    while (QLayoutItem *item = row->takeAt(0))
        delete item;
    const bool kept = std::any_of(chips.cbegin(), chips.cend(), [&chosen](const Chip &c) { return c.key == chosen; });
    setChips(chips, m_chipStrip->accessibleName(), m_chipPrefix);
    if (kept)
        setChip(chosen);
}

void ListPage::setPagerOnlyOverOnePage(bool on)
{
    m_pagerOverOnePage = on;
    refreshPage();
}

void ListPage::setChipText(const QString &key, const QString &text)
{
    if (!m_chips)
        return;
    for (QAbstractButton *button : m_chips->buttons()) {
        if (button->property("chipKey").toString() == key) {
            button->setText(text);
            button->setAccessibleName(text);
        }
    }
}

QString ListPage::chip() const { return m_filter->chip(); }

void ListPage::setChip(const QString &key)
{
    if (!m_chips)
        return;
    for (QAbstractButton *button : m_chips->buttons())
        if (button->property("chipKey").toString() == key)
            button->setChecked(true);
}

void ListPage::setModel(QAbstractItemModel *model, int positionColumn)
{
    if (m_model)
        disconnect(m_model, nullptr, this, nullptr);
    m_model = model;
    m_pages->setPositionColumn(positionColumn);
    routeRows();
    if (!model)
        return;
    // A tick may change on a row the page does not show (a selection emptied whole).
    connect(model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex &topLeft, const QModelIndex &bottomRight, const QList<int> &roles) {
                if (m_tickColumn < 0 || m_tickColumn < topLeft.column() || m_tickColumn > bottomRight.column()
                    || (!roles.isEmpty() && !roles.contains(Qt::CheckStateRole)))
                    return;
                refreshSelectPage();
                m_table->viewport()->update();
                Q_EMIT ticksChanged();
            });
}

void ListPage::setTicks(int column, std::function<void()> clearAll)
{
    m_tickColumn = column;
    m_clearTicks = std::move(clearAll);
    m_table->setItemDelegateForColumn(column, new TickBoxDelegate(this, m_table));
    m_table->installEventFilter(this);
    ensureTickRow();
    refreshBulkBar();
    keepInertColumns();
    refreshSelectPage();
}

void ListPage::setTicked(const QModelIndex &row, bool ticked)
{
    if (m_tickColumn < 0 || !row.isValid())
        return;
    const QModelIndex cell = row.siblingAtColumn(m_tickColumn);
    const_cast<QAbstractItemModel *>(cell.model())->setData(cell, ticked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
}

bool ListPage::isTicked(const QModelIndex &row) const
{
    return m_tickColumn >= 0 && row.isValid()
           && row.siblingAtColumn(m_tickColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

void ListPage::bindCardTick(QCheckBox *box, const QModelIndex &row)
{
    box->disconnect(this);
    {
        const QSignalBlocker quiet(box);
        box->setChecked(isTicked(row));
    }
    const QPersistentModelIndex target(row);
    connect(box, &QCheckBox::clicked, this, [this, target](bool on) {
        if (target.isValid())
            setTicked(target, on);
    });
}

bool ListPage::takesTick(const QModelIndex &cell) { return cell.isValid() && cell.data(Qt::CheckStateRole).isValid(); }

void ListPage::refreshSelectPage()
{
    if (m_tickColumn < 0)
        return;
    // A row of a record without an id (ListRoles::NoId) takes no tick, and is not asked for;
    // a row that takes none at all (takesTick) is not counted either. With no row to tick
    // the box is not offered.
    const int rows = m_pages->rowCount();
    int tickable = 0;
    bool all = true;
    for (int r = 0; r < rows && (all || tickable == 0); ++r) {
        const QModelIndex cell = m_pages->index(r, m_tickColumn);
        if (cell.data(ListRoles::NoId).toBool() || !takesTick(cell))
            continue;
        ++tickable;
        all = all && isTicked(cell);
    }
    const QSignalBlocker quiet(m_selectPage);
    m_selectPage->setChecked(all && tickable > 0);
    m_selectPage->setEnabled(tickable > 0);
    m_selectPage->setVisible(tickable > 0 && !m_count->isHidden());
    // The box ticks the rows shown: all those listed while they stand on one page, and
    // every list says so in the same words.
    const bool whole = !m_paged || m_pages->filteredCount() <= m_pages->pageSize();
    const QString words = whole ? QStringLiteral("Select all listed") : QStringLiteral("Select page");
    if (m_selectPage->text() != words) {
        m_selectPage->setText(words);
        m_selectPage->setAccessibleName(words);
    }
}

void ListPage::keepInertColumns()
{
    if (!m_actions)
        return;
    QList<int> inert;
    for (int column : {m_actionColumn, m_tickColumn})
        if (column >= 0)
            inert << column;
    m_actions->setInertColumns(inert);
}

void ListPage::setViewSwitchVisible(bool visible) { m_switch->setVisible(visible); }

void ListPage::setCards(CardListView::CardFactory make, CardListView::CardFiller fill, std::function<void(CardListView *)> prepare)
{
    m_makeCard = std::move(make);
    m_fillCard = std::move(fill);
    m_prepareCards = std::move(prepare);
    m_cards = nullptr;
    // Made now where the cards' view stands already; else when it is first shown or asked for.
    if (m_cardsScroll)
        ensureCards();
}

void ListPage::ensureCards()
{
    if (m_cards || !m_makeCard)
        return;
    // The scroll area, once made, makes the cards in it.
    if (!m_cardsScroll) {
        ensureCardsScroll();
        return;
    }
    QWidget *holder = m_cardsScroll->widget();
    m_cards = new CardListView(m_makeCard, m_fillCard, holder);
    m_cards->setObjectName(QStringLiteral("listCards"));
    static_cast<QVBoxLayout *>(holder->layout())->insertWidget(0, m_cards);
    m_cards->setPageSize(m_pages->pageSize());
    if (m_prepareCards)
        m_prepareCards(m_cards);
    if (m_viewMode == ViewMode::Cards)
        m_cards->setModel(m_pages);
}

CardListView *ListPage::cards() const
{
    const_cast<ListPage *>(this)->ensureCards();
    return m_cards;
}

void ListPage::setRowActions(RowActions *actions, int actionColumn, RowActions::Click click)
{
    m_actions = actions;
    m_actionColumn = actionColumn;
    actions->attachTo(m_table, click);
    keepInertColumns();
    if (actionColumn >= 0)
        m_table->setItemDelegateForColumn(actionColumn, new ActionsDelegate(*actions, m_table));
}

void ListPage::setPaged(bool paged)
{
    m_paged = paged;
    // Large enough for any list, small enough that counting pages cannot overflow.
    const int size = paged ? ListPageProxy::defaultPageSize : (1 << 28);
    m_pages->setPageSize(size);
    if (m_cards)
        m_cards->setPageSize(size);
    refreshPage();
}

void ListPage::setSearchRowVisible(bool visible)
{
    if (!visible && !m_searchRow)
        return;
    ensureSearchRow();
    m_searchRow->setVisible(visible);
    routeRows();
}

ListFilterProxy *ListPage::filter() const
{
    auto *self = const_cast<ListPage *>(this);
    self->m_filterAsked = true;
    self->routeRows();
    return m_filter;
}

void ListPage::routeRows()
{
    // The filter maps every row of the model once the pages ask for their count: over a
    // list that nothing can narrow (no search shown, no chips) that pass over thousands of
    // rows would only map each row onto itself before the first page shows.
    const bool narrowable = m_filterAsked || (m_searchRow && !m_searchRow->isHidden()) || m_chipScroll || !m_filter->search().isEmpty()
                            || (!m_filter->chip().isEmpty() && m_filter->chip() != ListFilterProxy::allChip);
    // Each change of source resets what stands above it: a list without a model yet takes
    // none.
    QAbstractItemModel *model = m_model.data();
    if (m_filter->sourceModel() != (narrowable ? model : nullptr))
        m_filter->setSourceModel(narrowable ? model : nullptr);
    QAbstractItemModel *rows = !model ? nullptr : narrowable ? static_cast<QAbstractItemModel *>(m_filter) : model;
    if (m_pages->sourceModel() != rows)
        m_pages->setSourceModel(rows);
}

void ListPage::setCardsFootRoom(int pixels)
{
    m_cardsFootRoom = pixels;
    if (!m_cardsScroll)
        return;
    QLayout *column = m_cardsScroll->widget()->layout();
    QMargins margins = column->contentsMargins();
    margins.setBottom(pixels);
    column->setContentsMargins(margins);
}

void ListPage::setGrowsWithRows(bool grows)
{
    m_grows = grows;
    m_table->setFitsRows(grows);
    auto *column = static_cast<QVBoxLayout *>(m_views->parentWidget()->layout());
    column->setStretchFactor(m_views, grows ? 0 : 1);
    column->setStretch(column->count() - 1, grows ? 1 : 0);
    if (!m_cardsScroll)
        return;
    m_cardsScroll->setVerticalScrollBarPolicy(grows ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    QWidget *holder = m_cardsScroll->widget();
    // The gap kept for the scroll bar goes with it.
    holder->layout()->setContentsMargins(0, 0, grows ? 0 : 4, 0);
    if (grows) {
        holder->installEventFilter(this);
        fitCards();
    } else {
        holder->removeEventFilter(this);
        m_cardsScroll->setMinimumHeight(0);
        m_cardsScroll->setMaximumHeight(QWIDGETSIZE_MAX);
    }
}

bool ListPage::eventFilter(QObject *watched, QEvent *event)
{
    // The bulk bar's actions are watched from the moment they are put in it: an action shown
    // or hidden shows or hides the bar, which a hidden bar would not otherwise hear of.
    if (watched == m_bulkBar && event->type() == QEvent::ChildAdded) {
        if (QObject *child = static_cast<QChildEvent *>(event)->child(); child->isWidgetType())
            child->installEventFilter(this);
    } else if (m_bulkBar && watched->parent() == m_bulkBar
               && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent)) {
        refreshBulkBar();
    }
    // Space ticks the current row.
    if (watched == m_table && m_tickColumn >= 0 && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Space && m_table->currentIndex().isValid()) {
        const QModelIndex current = m_table->currentIndex();
        setTicked(current, !isTicked(current));
        return true;
    }
    // The cards' holder asks for another height when cards come, go or wrap anew; the
    // scroll area around them follows once the burst is over.
    if (m_grows && m_cardsScroll && watched == m_cardsScroll->widget()
        && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) && !m_fitCardsScheduled) {
        m_fitCardsScheduled = true;
        QMetaObject::invokeMethod(this, [this] {
            m_fitCardsScheduled = false;
            fitCards();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void ListPage::fitCards()
{
    if (!m_grows || !m_cardsScroll)
        return;
    QWidget *holder = m_cardsScroll->widget();
    const int width = m_cardsScroll->viewport()->width();
    const int wanted = holder->hasHeightForWidth() ? holder->heightForWidth(width) : holder->sizeHint().height();
    const int height = std::max(0, wanted) + 2 * m_cardsScroll->frameWidth();
    if (m_cardsScroll->minimumHeight() != height || m_cardsScroll->maximumHeight() != height)
        m_cardsScroll->setFixedHeight(height);
}

void ListPage::setLoader(std::function<void()> load, std::function<void()> firstShow)
{
    m_load = std::move(load);
    m_firstShow = std::move(firstShow);
}

void ListPage::setEmptyText(const QString &text) { m_state->setEmptyText(text); }

void ListPage::setCountText(std::function<QString(int)> text)
{
    m_countText = std::move(text);
    refreshPage();
}

void ListPage::setFailureText(std::function<QString(const QString &)> text) { m_state->setKeptFailureText(std::move(text)); }

void ListPage::setSearchedByPage(bool byPage)
{
    m_searchedByPage = byPage;
    m_filter->setSearch(byPage || !m_search ? QString() : m_search->text());
}

void ListPage::reload()
{
    if (m_load)
        m_load();
}

void ListPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_followOwed)
        followWindow();
    // Before the first paint, so that it is drawn as it stands.
    if (m_refreshPending)
        refreshPage();
    else
        fitSwitch();
    // The list loads when the page first opens; the frame keeps the page alive, so coming
    // back shows what was loaded.
    if (m_shown)
        return;
    m_shown = true;
    if (m_firstShow)
        m_firstShow();
    else
        reload();
}

void ListPage::setState(LoadStatus status, bool hasValue, const std::optional<QString> &error, std::optional<bool> valueIsEmpty)
{
    m_status = status;
    m_hasValue = hasValue;
    m_error = error;
    m_valueEmpty = valueIsEmpty;
    if (m_refresh)
        m_refresh->setEnabled(status != LoadStatus::loading);
    refreshPage();
}

void ListPage::setViewMode(ViewMode mode)
{
    const ViewMode chosen = mode;
    const bool cards = chosen == ViewMode::Cards;
    (cards ? m_cardsMode : m_tableMode)->setChecked(true);
    m_views->setCurrentWidget(cards ? static_cast<QWidget *>(ensureCardsScroll()) : m_table);
    // The cards follow the rows only while they are seen.
    if (m_cards)
        m_cards->setModel(cards ? m_pages : nullptr);
    if (chosen == m_viewMode)
        return;
    m_viewMode = chosen;
    Q_EMIT viewModeChanged(m_viewMode);
}

QModelIndex ListPage::sourceIndex(const QModelIndex &index) const
{
    if (!index.isValid() || index.model() != m_pages)
        return {};
    const QModelIndex row = m_pages->mapToSource(index);
    return row.model() == m_filter ? m_filter->mapToSource(row) : row;
}

void ListPage::refreshFace()
{
    const int filtered = m_pages->filteredCount();
    const int rows = m_model ? m_model->rowCount() : 0;
    // The rows stay while a reload runs; the spinner shows only while none are listed yet
    // (a search the server answers lists none of the last answer's rows meanwhile).
    if (m_status == LoadStatus::loading && filtered == 0)
        m_state->setState(LoadStatus::loading, false, std::nullopt);
    else
        m_state->setState(m_status, m_hasValue, m_error, m_valueEmpty.value_or(rows == 0), filtered == 0);
}

void ListPage::refreshPage(bool unseenToo)
{
    // A page out of sight shows none of it: while it is built, and while another page
    // stands in front of it, what it will show is worked out once, as it shows. Only the
    // state view's face follows at once (cheap while unseen), so that the face it shows
    // is the one made visible with it, and no other face is shown and put away first.
    if (!unseenToo && !isVisible()) {
        refreshFace();
        m_refreshPending = true;
        return;
    }
    m_refreshPending = false;
    const int filtered = m_pages->filteredCount();
    // While the first load runs, or after it failed, the page claims no number: a "0" would
    // say the laboratory has none.
    const bool countKnown = m_hasValue || (m_status != LoadStatus::loading && m_status != LoadStatus::failed);
    m_count->setText(countKnown ? m_countText(filtered) : QString());
    fitSwitch();
    refreshFace();
    m_pager->setState(filtered, m_pages->shownPage(), m_pages->pageSize());
    m_pager->setVisible(m_paged && filtered > (m_pagerOverOnePage ? m_pages->pageSize() : 0));
    refreshSelectPage();
    // Another page, chip or search starts at the top; a reload of the same rows keeps
    // the place.
    const QString window = QStringLiteral("%1\n%2\n%3").arg(m_pages->shownPage()).arg(m_filter->chip(), m_filter->search());
    if (window != m_window) {
        m_window = window;
        if (m_cardsScroll)
            m_cardsScroll->verticalScrollBar()->setValue(0);
        m_table->scrollToTop();
    }
    // The count, the pager and the face may have changed their sizes: the page around them
    // is laid out for them before the next frame, not a level per turn of the event loop.
    settleLayoutsAbove(m_pager);
}

void ListPage::setViewFollowsWindow(int minWindowWidth)
{
    const bool first = m_tableMinWindowWidth <= 0;
    m_tableMinWindowWidth = minWindowWidth;
    // A click (or a key) in the switch is the user's choice; the page's own changes are not.
    if (first) {
        for (QRadioButton *button : {m_tableMode, m_cardsMode})
            connect(button, &QRadioButton::clicked, this, [this] { m_viewChosen = true; });
    }
    followWindow();
}

void ListPage::chooseViewMode(ViewMode mode)
{
    m_viewChosen = true;
    setViewMode(mode);
}

void ListPage::followWindow()
{
    if (m_tableMinWindowWidth <= 0 || m_viewChosen)
        return;
    // A window not yet shown has no width of its own yet: a page built at the default width
    // would make its cards only to set them aside when shown. The choice waits for the show.
    m_followOwed = !window()->testAttribute(Qt::WA_WState_Visible);
    if (m_followOwed)
        return;
    setViewMode(window()->width() >= m_tableMinWindowWidth ? ViewMode::Table : ViewMode::Cards);
}

void ListPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    followWindow();
    fitSwitch();
}

void ListPage::fitSwitch()
{
    // In a row too narrow for the count, the switch's words and the page's own buttons, the
    // words give way to the icons (the buttons keep their names, said and shown as tips)
    // rather than being cut. Measured only as it shows, in the style it shows in, and only
    // where the page shows the switch at all.
    if (!isVisible() || m_switch->isHidden())
        return;
    const int spacing = std::max(0, m_countRow->spacing());
    // The switch's width with its words: as it stands, or as it stood before it gave them up.
    if (!m_switchCompact)
        m_switchFullWidth = m_switch->sizeHint().width();
    int needed = (m_count->isHidden() ? 0 : m_count->fontMetrics().horizontalAdvance(m_count->text())) + spacing + m_switchFullWidth;
    for (const QWidget *beside : {static_cast<const QWidget *>(m_selectPage), static_cast<const QWidget *>(m_bulkBar)})
        if (beside && !beside->isHidden())
            needed += spacing + beside->sizeHint().width();
    for (int i = 0; i < m_tools->count(); ++i)
        if (const QWidget *tool = m_tools->itemAt(i)->widget(); tool && !tool->isHidden())
            needed += spacing + tool->sizeHint().width();
    const bool compact = needed > width();
    if (compact == m_switchCompact)
        return;
    m_switchCompact = compact;
    for (QRadioButton *mode : {m_tableMode, m_cardsMode}) {
        mode->setText(compact ? QString() : mode->accessibleName());
        mode->setToolTip(compact ? mode->accessibleName() : QString());
    }
}

void ListPage::setCountRowVisible(bool visible)
{
    m_count->setVisible(visible);
    m_switch->setVisible(visible);
    if (m_selectPage) {
        refreshSelectPage();
        refreshBulkBar();
    }
    for (int i = 0; i < m_tools->count(); ++i)
        if (QWidget *tool = m_tools->itemAt(i)->widget())
            tool->setVisible(visible);
}
