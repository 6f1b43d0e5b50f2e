/*
 * Shows four audit lists under a tab bar, with a switch between table and cards. All four models
 * exist from the constructor on and take each new load of figures, while a list is built only when
 * it comes into sight, its tab opens or list() asks for it. Until then a plain widget fills its
 * page, so that a tab's index fits the stack, m_models and m_lists alike. Figures, reload and
 * chosen view are kept in members: makeList hands them to a new list, and the setters pass later
 * changes to the lists already made.
 */
#include "screens/analytics/AnalyticsAuditTabs.h"

#include "config/AppTheme.h"
#include "models/AnalyticsAuditModel.h"
#include "models/ListRoles.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomCard.h"
#include "widgets/TabStops.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/PlainToneDelegate.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

namespace {
constexpr int contentHeight = 480;

// Shares the table's width among the columns of one kind of list, one width for each share. Only
// the ratio of the shares counts: for staff they add up to 7.6, so at 1520 available the first
// column gets 1520 * 1.6 / 7.6 = 320 and the second 400.
QList<qreal> widthsFor(AnalyticsAuditModel::Kind kind, qreal available)
{
    using Kind = AnalyticsAuditModel::Kind;
    QList<qreal> shares;
    qreal minimum = 840;
    switch (kind) {
    case Kind::tests:
        shares = {0.6, 2.4, 1.4, 1.2, 1.3, 1.5, 1.5};
        minimum = 880;
        break;
    case Kind::doctors:
        shares = {1.8, 1.5, 1.6, 1.1, 1.4, 1.1, 1.3};
        minimum = 880;
        break;
    case Kind::staff:
        shares = {1.6, 2.0, 1.3, 1.4, 1.3};
        break;
    case Kind::stock:
        shares = {1.8, 1.2, 1.5, 1.1, 1.1, 1.4};
        break;
    }
    qreal total = 0;
    for (qreal s : shares)
        total += s;
    // In less room than the minimum the columns add up to more than the table shows, and it
    // scrolls sideways instead of squeezing the text.
    const qreal width = std::max(available, minimum);
    QList<qreal> widths;
    for (qreal s : shares)
        widths << width * s / total;
    return widths;
}
} // namespace

// The order matters: setFigures goes through the models, so they must exist by then, and
// refreshFaces needs both buttons.
AnalyticsAuditTabs::AnalyticsAuditTabs(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("analyticsAuditTabs"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(10);

    auto *header = new QHBoxLayout();
    header->setSpacing(8);
    column->addLayout(header);
    m_tabs = new QTabBar(this);
    m_tabs->setObjectName(QStringLiteral("auditTabBar"));
    m_tabs->setAccessibleName(QStringLiteral("Audit lists"));
    m_tabs->setExpanding(false);
    m_tabs->setDrawBase(false);
    m_tabs->setUsesScrollButtons(true);
    // In a tab's text "&&" shows as one ampersand; a single one would mark a shortcut letter.
    for (const QString &name : {QStringLiteral("Test Volume && Demand"), QStringLiteral("Doctor Referrals Audit"),
                                QStringLiteral("Staff Efficiency Audit"), QStringLiteral("Inventory Stock Status")})
        m_tabs->addTab(name);
    header->addWidget(m_tabs, 1);

    auto *modeBox = new QFrame(this);
    modeBox->setObjectName(QStringLiteral("auditViewSwitch"));
    auto *modeRow = new QHBoxLayout(modeBox);
    modeRow->setContentsMargins(3, 3, 3, 3);
    modeRow->setSpacing(2);
    m_tableButton = new QPushButton(QStringLiteral("Table"), modeBox);
    m_cardsButton = new QPushButton(QStringLiteral("Cards"), modeBox);
    for (QPushButton *button : {m_tableButton, m_cardsButton}) {
        button->setObjectName(QStringLiteral("auditViewButton"));
        button->setAccessibleName(button->text() + QStringLiteral(" view"));
        button->setCheckable(true);
        modeRow->addWidget(button);
    }
    connect(m_tableButton, &QPushButton::clicked, this, [this] { setViewMode(ViewMode::Table); });
    connect(m_cardsButton, &QPushButton::clicked, this, [this] { setViewMode(ViewMode::Cards); });
    header->addWidget(modeBox, 0, Qt::AlignTop);

    m_pages = new QStackedWidget(this);
    m_pages->setFixedHeight(contentHeight);
    column->addWidget(m_pages);
    using Kind = AnalyticsAuditModel::Kind;
    const std::array<Kind, 4> kinds{Kind::tests, Kind::doctors, Kind::staff, Kind::stock};
    for (int i = 0; i < 4; ++i) {
        m_models[size_t(i)] = new AnalyticsAuditModel(kinds[size_t(i)], this);
        // A stand-in holds the tab's place until its list is first shown.
        m_pages->addWidget(new QWidget(m_pages));
    }
    setFigures(Loadable<AnalyticsDataModel>());
    // Connected only after the tabs are added: adding the first one makes it current and emits
    // this signal, which would build a list before there is a stack to put it in.
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int tab) {
        list(tab);
        m_pages->setCurrentIndex(tab);
    });
    refreshFaces();
}

void AnalyticsAuditTabs::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The lists stand at the foot of a page that scrolls: the first is made when it comes
    // into sight, which on most screens is only when the page is scrolled down to it. Until
    // then the widgets it stands in (and the window) say when it may have moved into sight.
    if (m_lists[size_t(currentTab())])
        return;
    // Goes from this widget up to and including its window, because a scroll moves an ancestor and
    // not this widget. A widget shown again finds its ancestors already in m_watched and adds only
    // new ones.
    for (QWidget *w = this; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        if (!m_watched.contains(w)) {
            w->installEventFilter(this);
            m_watched.append(w);
        }
    }
    lookIfInSight();
}

// Only listens: the base class answers false, so the watched widgets still get their events.
bool AnalyticsAuditTabs::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        lookIfInSight();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Gathers a burst of moves into one look: the first call posts it, and the others return until it
// has run. Posted with this widget as its context, the look is dropped if the widget is destroyed
// first.
void AnalyticsAuditTabs::lookIfInSight()
{
    if (m_lookPosted)
        return;
    m_lookPosted = true;
    // Looked at once the moves of this pass are done, and still before the pass paints:
    // a paint waits behind every other posted event.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the list is made, so that a move caused by making it can post a look
            // of its own.
            m_lookPosted = false;
            const int tab = currentTab();
            if (!m_lists[size_t(tab)] && listInSight())
                list(tab);
            // Asked again and not as an else, since opening a tab or calling list() may have made
            // the list meanwhile. The watch can then end for good: any other tab's list is made
            // when that tab opens.
            if (m_lists[size_t(tab)]) {
                for (const QPointer<QWidget> &w : std::as_const(m_watched))
                    if (w)
                        w->removeEventFilter(this);
                m_watched.clear();
            }
        },
        Qt::QueuedConnection);
}

bool AnalyticsAuditTabs::listInSight() const
{
    // The list's room, cut by every widget it stands in (a scroll area's viewport shows
    // only its part of the page).
    if (!m_pages->isVisible())
        return false;
    // Each step puts the parent's rectangle into the coordinates of m_pages and cuts `seen` with
    // it. With the lists 1200 below the top of a page in a viewport 700 high, the viewport covers
    // -1200 to -500 and nothing is left. Scrolled down by 600 it covers -600 to 100, and the top
    // 100 are in sight.
    QRect seen = m_pages->rect();
    QPoint offset;
    for (const QWidget *w = m_pages; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset -= w->pos();
        seen &= QRect(offset, w->parentWidget()->size());
    }
    return !seen.isEmpty();
}

// Asking has an effect: the list is built on the first call. An index out of range, such as the -1
// of a tab bar without a current tab, gives null.
ListPage *AnalyticsAuditTabs::list(int tab)
{
    if (tab < 0 || tab >= int(m_lists.size()))
        return nullptr;
    return m_lists[size_t(tab)] ? m_lists[size_t(tab)] : makeList(tab);
}

ListPage *AnalyticsAuditTabs::makeList(int i)
{
    AnalyticsAuditModel *model = m_models[size_t(i)];
    auto *list = new ListPage(m_pages);
    list->setObjectName(QStringLiteral("auditPage_%1").arg(i));
    // Laid out once, at the room it stands in.
    list->setGeometry(m_pages->contentsRect());
    QWidget *standIn = m_pages->widget(i);
    const bool current = m_pages->currentIndex() == i;
    m_pages->insertWidget(i, list);
    m_pages->removeWidget(standIn);
    delete standIn;
    if (current)
        m_pages->setCurrentIndex(i);
    // Stored before the setup below, so that a call of list() from within it finds this list and
    // does not build a second one.
    m_lists[size_t(i)] = list;
    // The tabs and the switch above are the lists' heading; the lists are short.
    list->setSearchRowVisible(false);
    list->setCountRowVisible(false);
    list->setPaged(false);
    list->setModel(model);
    list->setEmptyText(model->emptyText());
    list->setLoader(m_reload, [] {});
    list->setState(m_figures);
    // The cards are made when first shown or asked for.
    list->setCards(&AnalyticsAuditTabs::makeCard, &AnalyticsAuditTabs::fillCard, [i, name = m_tabs->tabText(i)](CardListView *cards) {
        cards->setObjectName(QStringLiteral("auditCards_%1").arg(i));
        cards->setAccessibleName(name);
    });

    RecordTableView *table = list->table();
    table->setObjectName(QStringLiteral("auditTable_%1").arg(i));
    table->setAccessibleName(m_tabs->tabText(i));
    table->setHeaderLook(AppTheme::font(12.5, QFont::Bold), AppTheme::tableHeadingDarkest);
    table->verticalHeader()->setDefaultSectionSize(52);
    table->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const AnalyticsAuditModel::Kind kind = model->kind();
    table->setColumnWidthRule([kind](qreal available) { return widthsFor(kind, available); });
    table->setItemDelegate(new PlainToneDelegate(table));
    // A column's own delegate goes before the table's; a negative pillColumn means that the list
    // has no pills.
    if (model->pillColumn() >= 0)
        table->setItemDelegateForColumn(model->pillColumn(), new PillDelegate(AppTheme::font(11, QFont::Bold), table));
    list->setViewFollowsWindow(tableFromWidth);
    // A view picked before this list was made reaches it here, as setViewMode only goes through
    // the lists that exist.
    if (m_chosenMode)
        list->chooseViewMode(*m_chosenMode);
    connect(list, &ListPage::viewModeChanged, this, [this] { refreshFaces(); });
    // Made after the rest of the window, the list would come last for Tab: it follows the
    // view switch, as if made with it.
    placeTabStopsAfter(m_cardsButton, list);
    return list;
}

AnalyticsAuditTabs::~AnalyticsAuditTabs() = default;

void AnalyticsAuditTabs::setFigures(const Loadable<AnalyticsDataModel> &figures)
{
    // Copied first, because the models are given the address of the member's value, not of the
    // caller's argument, which may not outlive the call.
    m_figures = figures;
    for (AnalyticsAuditModel *model : m_models)
        model->setData(&m_figures.value());
    for (ListPage *list : m_lists)
        if (list)
            list->setState(m_figures);
}

void AnalyticsAuditTabs::setReload(std::function<void()> reload)
{
    m_reload = std::move(reload);
    for (ListPage *list : m_lists)
        if (list)
            list->setLoader(m_reload, [] {});
}

// Worked out from the window and not from a list, so it has an answer before any list is made.
// Without a choice, a window 850 wide gives the table and one of 849 the cards.
ViewMode AnalyticsAuditTabs::viewMode() const
{
    if (m_chosenMode)
        return *m_chosenMode;
    const QWidget *top = window();
    return top && top->width() >= tableFromWidth ? ViewMode::Table : ViewMode::Cards;
}

void AnalyticsAuditTabs::setViewMode(ViewMode mode)
{
    // Nothing in this class clears the choice, so from here on the width no longer decides.
    m_chosenMode = mode;
    // The choice holds for every tab, whatever the window's width.
    for (ListPage *list : m_lists)
        if (list)
            list->chooseViewMode(mode);
    // A click has already toggled the button's own check, even on the view that was on, so both
    // buttons are set anew.
    refreshFaces();
}

int AnalyticsAuditTabs::currentTab() const { return m_tabs->currentIndex(); }

void AnalyticsAuditTabs::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (!m_chosenMode)
        refreshFaces();
}

// Keeps exactly one button on, in its checked state and in the property for the style. setChecked
// does not emit clicked, so this does not lead back to setViewMode.
void AnalyticsAuditTabs::refreshFaces()
{
    const bool table = viewMode() == ViewMode::Table;
    m_tableButton->setChecked(table);
    m_cardsButton->setChecked(!table);
    AppStyle::setStyleProperty(m_tableButton, "segment", table ? QStringLiteral("on") : QStringLiteral("off"));
    AppStyle::setStyleProperty(m_cardsButton, "segment", table ? QStringLiteral("off") : QStringLiteral("on"));
}

// Builds an empty card; the object names given here are how fillCard finds the labels again.
QWidget *AnalyticsAuditTabs::makeCard(QWidget *parent)
{
    auto *body = new QWidget();
    auto *row = new QHBoxLayout(body);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(16);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new QLabel(body);
    title->setObjectName(QStringLiteral("auditCardTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 14, QFont::DemiBold);
    auto *detail = new WrapLabel(body);
    detail->setObjectName(QStringLiteral("auditCardDetail"));
    detail->setWordWrap(true);
    AppStyle::setTextRole(detail, AppTheme::TextRole::caption, 12);
    texts->addWidget(title);
    texts->addWidget(detail);
    texts->addStretch(1);
    row->addLayout(texts, 1);
    auto *figures = new QVBoxLayout();
    figures->setSpacing(2);
    for (int i = 0; i < 3; ++i) {
        auto *figure = new QLabel(body);
        figure->setObjectName(QStringLiteral("auditCardFigure"));
        figure->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        figures->addWidget(figure);
    }
    figures->addStretch(1);
    row->addLayout(figures);
    auto *card = new CustomCard(body, QMargins(16, 12, 16, 12), parent);
    card->setObjectName(QStringLiteral("auditCard"));
    return card;
}

// The card must come from makeCard, as its labels are used without asking whether they were found.
// Texts, visibility and colours are all set each time, so nothing of an earlier row stays.
void AnalyticsAuditTabs::fillCard(QWidget *card, const QModelIndex &row)
{
    const QString title = row.data(AnalyticsAuditModel::CardTitle).toString();
    card->setAccessibleName(title);
    card->findChild<QLabel *>(QStringLiteral("auditCardTitle"))->setText(title);
    card->findChild<QLabel *>(QStringLiteral("auditCardDetail"))->setText(row.data(AnalyticsAuditModel::CardDetail).toString());
    const QStringList lines = row.data(AnalyticsAuditModel::CardFigures).toStringList();
    const QVariant accent = row.data(AnalyticsAuditModel::Accent);
    const Tone tone = accent.isValid() ? accent.value<Tone>() : Tone::quiet;
    // The first figure in the row's accent, a third (what is due) as a danger, the rest quiet.
    const AppTheme::TextRole lead = tone == Tone::gain   ? AppTheme::TextRole::success
                                    : tone == Tone::loss ? AppTheme::TextRole::danger
                                    : tone == Tone::link ? AppTheme::TextRole::accent
                                                       : AppTheme::TextRole::paragraph;
    const QList<QLabel *> figures = card->findChildren<QLabel *>(QStringLiteral("auditCardFigure"));
    for (int i = 0; i < figures.size(); ++i) {
        QLabel *figure = figures[i];
        // Past the end value() gives an empty text: with two lines the third label is emptied and
        // hidden. A fourth line would have no label.
        figure->setText(lines.value(i));
        figure->setVisible(i < lines.size());
        const AppTheme::TextRole role = i == 0 ? lead : i == 2 ? AppTheme::TextRole::danger : AppTheme::TextRole::paragraph;
        AppStyle::setTextRole(figure, role, 12.5, QFont::Bold);
    }
}
