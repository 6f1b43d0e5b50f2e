#include "screens/testmanagement/TestManagementScreen.h"

#include "config/AppTheme.h"
#include "frame/PageHost.h"
#include "frame/PageTable.h"
#include "models/GivenText.h"
#include "models/MasterPullSummary.h"
#include "providers/TestManagementState.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/WrapLabel.h"

#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QShowEvent>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QHash<int, TestManagementScreen::TabFactory> &tabFactories()
{
    static QHash<int, TestManagementScreen::TabFactory> factories;
    return factories;
}

// Where a view still to come keeps its place.
QWidget *standIn(const QString &title, QWidget *parent)
{
    auto *label = new QLabel(title + QStringLiteral(" will be shown here."), parent);
    label->setObjectName(QStringLiteral("testManagementStandIn"));
    label->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(label, AppTheme::TextRole::caption);
    return label;
}

const QString kPullText = QStringLiteral("Fetch from Super Admin");

} // namespace

void TestManagementScreen::setTabFactory(int subTab, TabFactory make) { tabFactories().insert(subTab, std::move(make)); }

QString TestManagementScreen::tabTitle(int subTab) { return PageHost::testSubTabTitle(subTab); }

QString TestManagementScreen::tabIcon(int subTab)
{
    // The view's icon in the sidebar's menu, so that the heading's badge matches the entry.
    const std::span<const TestViewRow> views = PageTable::testViews();
    if (subTab >= 0 && subTab < int(views.size()))
        return views[subTab].icon.toString();
    const PageRow *row = PageTable::row(Page::testManagement);
    return row ? row->sidebarIcon.toString() : QString();
}

QString TestManagementScreen::tabSubtitle() const
{
    // A list not loaded yet, or whose load failed, is counted as not known.
    const auto n = [](const auto &load) { return GivenText::countOr(load.hasValue(), load.value().size()); };
    switch (m_subTab) {
    case 0: return QStringLiteral("Master units (") + n(m_state->departmentsLoad()) + QStringLiteral(") \u2022 Diagnostic departments");
    case 1: return QStringLiteral("Health profiles (") + n(m_state->packagesLoad()) + QStringLiteral(") \u2022 Multi-test packages");
    case 2: return QStringLiteral("Test catalog (") + n(m_state->testsLoad()) + QStringLiteral(") \u2022 Parameters & normal ranges");
    case 3: return QStringLiteral("Specimen types (") + n(m_state->sampleTypesLoad()) + QStringLiteral(") \u2022 Collection tubes");
    case 4: return QStringLiteral("Formula engine (") + n(m_state->calculationsLoad()) + QStringLiteral(") \u2022 Auto calculations");
    default: return QStringLiteral("Laboratory test parameters and profiles");
    }
}

int TestManagementScreen::viewTab() const { return m_subTab >= 0 && m_subTab <= 4 ? m_subTab : 0; }

TestManagementScreen::TestManagementScreen(TestManagementState *state, int subTab, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_subTab(subTab)
{
    m_state->setParent(this);
    setObjectName(QStringLiteral("testManagementScreen"));
    // Asked for before the page is built, so that the server works on the lists while the
    // views are made.
    auto load = m_state->loadAll();

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("testManagementHeader"));
    page->addWidget(header);
    // The bar runs the window's width; what it holds keeps to the page's centred column.
    auto *headerCentre = new QHBoxLayout(header);
    headerCentre->setContentsMargins(0, 0, 0, 0);
    auto *headerContent = new QWidget(header);
    headerContent->setMaximumWidth(maxContentWidth + 40);
    headerCentre->addWidget(headerContent);
    auto *headerRow = new QHBoxLayout(headerContent);
    headerRow->setContentsMargins(20, 14, 20, 14);
    headerRow->setSpacing(12);
    auto *badge = new QLabel(header);
    badge->setObjectName(QStringLiteral("testManagementBadge"));
    badge->setFixedSize(44, 44);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(Icons::pixmap(tabIcon(subTab), AppTheme::surface, 24, devicePixelRatioF()));
    headerRow->addWidget(badge);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    headerRow->addLayout(texts, 1);
    // A narrow window wraps the titles rather than cutting them.
    m_title = new WrapLabel(tabTitle(subTab), header);
    m_title->setWordWrap(true);
    m_title->setObjectName(QStringLiteral("testManagementTitle"));
    AppStyle::setTextRole(m_title, AppTheme::TextRole::heading);
    texts->addWidget(m_title);
    m_subtitle = new WrapLabel(header);
    m_subtitle->setWordWrap(true);
    m_subtitle->setObjectName(QStringLiteral("testManagementSubtitle"));
    AppStyle::setTextRole(m_subtitle, AppTheme::TextRole::caption);
    texts->addWidget(m_subtitle);

    m_pull = new QPushButton(Icons::icon(QStringLiteral("download"), AppTheme::warningIcon), kPullText, header);
    m_pull->setObjectName(QStringLiteral("masterPullButton"));
    m_pull->setProperty("tm", QStringLiteral("warning"));
    m_pull->setAccessibleName(kPullText);
    m_pull->setToolTip(kPullText);
    headerRow->addWidget(m_pull);
    connect(m_pull, &QPushButton::clicked, this, [this] { auto pull = pullFromMaster(); });

    m_refresh = new QToolButton(header);
    m_refresh->setObjectName(QStringLiteral("testManagementRefresh"));
    m_refresh->setProperty("tm", QStringLiteral("icon"));
    m_refresh->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::accent));
    m_refresh->setToolTip(QStringLiteral("Refresh Data"));
    m_refresh->setAccessibleName(QStringLiteral("Refresh Data"));
    headerRow->addWidget(m_refresh);
    connect(m_refresh, &QToolButton::clicked, this, [this] { auto load = m_state->loadAll(); });

    auto *bodyCentre = new QHBoxLayout;
    bodyCentre->setContentsMargins(0, 0, 0, 0);
    page->addLayout(bodyCentre, 1);
    m_body = new QStackedWidget(this);
    m_body->setObjectName(QStringLiteral("testManagementBody"));
    m_body->setMaximumWidth(maxContentWidth + 40);
    bodyCentre->addWidget(m_body);
    auto *spinnerPage = new QWidget(m_body);
    auto *spinnerLayout = new QVBoxLayout(spinnerPage);
    auto *spinner = new BusySpinner(36, 3, AppTheme::accent, spinnerPage);
    spinner->setAccessibleName(QStringLiteral("Loading"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_body->addWidget(spinnerPage);

    const int shown = viewTab();
    if (const TabFactory make = tabFactories().value(shown))
        m_tab = make(*this, m_body);
    if (!m_tab.view)
        m_tab.view = standIn(tabTitle(shown), m_body);
    m_body->addWidget(m_tab.view);
    // A list the view shows whole keeps room under its last card for the floating add
    // button; a paged list's pager keeps clear of it at its right end (TestsView).
    for (ListPage *list : m_tab.view->findChildren<ListPage *>())
        if (!list->isPaged())
            list->setCardsFootRoom(addButtonRoom);
    // Cards pass under the button at any place: they keep a lane beside it clear, so that
    // the buttons at their right end stand beside it. A view that scrolls as a whole keeps
    // the width its header has (a lane there cut its rows' names short): once its blocks
    // reach down to the button, the view ends above the button's band, so that no row, row
    // action or pager passes under the button, at rest or scrolled.
    for (QWidget *page : m_tab.view->findChildren<QWidget *>())
        if (page->property("addButtonFootRoom").toBool()) {
            m_footRooms << page;
            page->installEventFilter(this);
        }
    adoptLanes();

    m_add = new QToolButton(this);
    m_add->setObjectName(QStringLiteral("fab_add_test_mgmt"));
    m_add->setProperty("tm", QStringLiteral("fab"));
    m_add->setIcon(Icons::icon(QStringLiteral("add_circle"), AppTheme::surface));
    m_add->setIconSize(QSize(28, 28));
    m_add->setFixedSize(addButtonSize, addButtonSize);
    m_add->setAccessibleName(QStringLiteral("Add"));
    m_add->setToolTip(QStringLiteral("Add"));
    connect(m_add, &QToolButton::clicked, this, &TestManagementScreen::runAddAction);
    // The button follows the column, which a wide window centres.
    m_body->installEventFilter(this);

    connect(m_state, &TestManagementState::changed, this, &TestManagementScreen::refresh);
    refresh();
}

TestManagementScreen::~TestManagementScreen() = default;

void TestManagementScreen::refresh()
{
    m_subtitle->setText(tabSubtitle());
    // The lists loaded again on a return stay shown while they load: the view updates them
    // in place, as its own list says. Otherwise the view shows once the lists it draws have
    // answered; the others fill in as they come.
    if (!m_state->isLoading())
        m_reloadingOnReturn = false;
    const bool waiting = m_pulling || (!m_reloadingOnReturn && viewListsLoading());
    m_body->setCurrentIndex(m_state->isLoading() && waiting ? 0 : 1);
}

bool TestManagementScreen::viewListsLoading() const
{
    const TestManagementState &s = *m_state;
    switch (viewTab()) {
    case 0: return s.departmentsLoad().isLoading();
    case 1: return s.packagesLoad().isLoading() || s.departmentsLoad().isLoading();
    case 2: return s.testsLoad().isLoading() || s.packagesLoad().isLoading();
    case 3: return s.sampleTypesLoad().isLoading() || s.testsLoad().isLoading();
    case 4: return s.calculationsLoad().isLoading() || s.testsLoad().isLoading();
    default: return s.isLoading();
    }
}

void TestManagementScreen::runAddAction()
{
    // The general header has no add action of its own.
    if (m_subTab < 0 || m_subTab > 4 || !m_tab.add)
        return;
    m_tab.add();
}

void TestManagementScreen::keyPressEvent(QKeyEvent *event)
{
    // Inside the tests list its own F5 reloads (through the same load); anywhere else on the
    // page the key comes here.
    if (event->matches(QKeySequence::Refresh)) {
        m_refresh->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TestManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeAddButton();
}

bool TestManagementScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_body && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        placeAddButton();
    else if (event->type() == QEvent::Resize && m_lanes.contains(static_cast<QWidget *>(watched)))
        keepLanesBesideAddButton();
    else if ((event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest)
             && m_footRooms.contains(static_cast<QWidget *>(watched))) {
        // Rows came or went, or cards were made.
        adoptLanes();
        keepLanesBesideAddButton();
    }
    return QWidget::eventFilter(watched, event);
}

void TestManagementScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Hidden itself, not with the window or the frame around it: another page was chosen.
    if (!event->spontaneous() && isHidden())
        m_putAway = true;
}

void TestManagementScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_putAway)
        return;
    m_putAway = false;
    // The lists may have changed elsewhere meanwhile: show them as the server has them now.
    m_reloadingOnReturn = true;
    auto load = m_state->loadAll();
}

void TestManagementScreen::placeAddButton()
{
    // At the column's right edge rather than the window's corner, as far in as from the foot.
    m_add->move(m_body->geometry().right() + 1 - addButtonRoom, height() - addButtonRoom);
    m_add->raise();
    keepLanesBesideAddButton();
}

void TestManagementScreen::adoptLanes()
{
    for (CardListView *cards : m_tab.view->findChildren<CardListView *>())
        if (!m_lanes.contains(cards)) {
            m_lanes << cards;
            cards->installEventFilter(this);
        }
}

void TestManagementScreen::keepLanesBesideAddButton()
{
    constexpr int gap = 8;
    for (QWidget *page : std::as_const(m_footRooms)) {
        // The band the button takes at the foot of the view that holds the page's scroll
        // area: the scroll area ends above it. A page whose blocks end above the band keeps
        // none: its list stretches to the foot, with no empty band under it.
        QWidget *scroll = page->parentWidget() ? page->parentWidget()->parentWidget() : nullptr;
        QWidget *view = scroll ? scroll->parentWidget() : nullptr;
        if (!view || !view->layout())
            continue;
        const int bottom = view->mapTo(this, QPoint(0, view->height())).y();
        const int band = std::max(0, bottom - (m_add->y() - gap));
        const int blocks = page->layout() ? page->layout()->sizeHint().height() : 0;
        const int foot = blocks > view->height() - band ? band : 0;
        if (view->layout()->contentsMargins() != QMargins(0, 0, 0, foot))
            view->layout()->setContentsMargins(0, 0, 0, foot);
    }
    for (QWidget *scrolled : std::as_const(m_lanes)) {
        const int right = scrolled->mapTo(this, QPoint(scrolled->width(), 0)).x();
        const int lane = std::max(0, right - (m_add->x() - gap));
        if (scrolled->contentsMargins().right() != lane)
            scrolled->setContentsMargins(0, 0, lane, 0);
    }
}

QWidget *TestManagementScreen::makeEmptyState(const QString &message, QWidget *parent)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QStringLiteral("testManagementEmpty"));
    auto *column = new QVBoxLayout(panel);
    column->addStretch(1);
    auto *icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("testManagementEmptyIcon"));
    icon->setFixedSize(72, 72);
    icon->setAlignment(Qt::AlignCenter);
    icon->setPixmap(Icons::pixmap(QStringLiteral("inventory_2"), AppTheme::muted, 36, devicePixelRatioF()));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    auto *text = new WrapLabel(message, panel);
    text->setObjectName(QStringLiteral("testManagementEmptyText"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    AppStyle::setTextRole(text, AppTheme::TextRole::caption);
    column->addWidget(text);
    auto *pull = new QPushButton(Icons::icon(QStringLiteral("download"), AppTheme::warningIcon), kPullText, panel);
    pull->setObjectName(QStringLiteral("emptyMasterPullButton"));
    pull->setProperty("tm", QStringLiteral("warning"));
    pull->setAccessibleName(kPullText);
    column->addWidget(pull, 0, Qt::AlignHCenter);
    column->addStretch(1);
    connect(pull, &QPushButton::clicked, this, [this] { auto run = pullFromMaster(); });
    return panel;
}

QCoro::Task<void> TestManagementScreen::pullFromMaster()
{
    QPointer<TestManagementScreen> self(this);
    auto asking = StandardDialog::confirm(
        this, QStringLiteral("Refresh from Super Admin"),
        QStringLiteral("This will synchronize and refresh all test management data (Master Tests, Profiles/Packages, "
                       "Test Masters/Departments, Sample Types, and Calculation Formulas) from the Super Admin Master "
                       "Catalog into your laboratory while keeping custom pricing intact. Proceed?"),
        QStringLiteral("Fetch Now"), QStringLiteral("download"));
    const std::optional<bool> yes = co_await std::move(asking);
    if (!self || yes != true)
        co_return;
    // The pull and the reload after it keep the spinner up until all lists have answered.
    m_pulling = true;
    auto pulling = m_state->pullFromMaster();
    const TestManagementState::MasterPullAnswer answer = co_await std::move(pulling);
    if (!self)
        co_return;
    m_pulling = false;
    refresh();
    if (!answer.outcome.done()) {
        // A pull whose answer was lost may still have merged the catalogue: the lists were
        // reloaded to show whatever it did.
        WriteOutcomeBar::show(this, answer.outcome,
                              {QString(), QStringLiteral("Failed to fetch catalog from Super Admin"),
                               QStringLiteral("The server's answer did not arrive or could not be read; the catalog may "
                                              "have been refreshed. The lists were reloaded.")});
        co_return;
    }
    const MasterPullSummary &summary = answer.summary;
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    auto *message = new WrapLabel(summary.message, body);
    message->setObjectName(QStringLiteral("masterPullMessage"));
    message->setWordWrap(true);
    AppStyle::setTextRole(message, AppTheme::TextRole::paragraph);
    column->addWidget(message);
    if (!summary.lines.isEmpty()) {
        auto *box = new QFrame(body);
        box->setObjectName(QStringLiteral("masterPullStats"));
        auto *lines = new QVBoxLayout(box);
        for (const MasterPullSummary::Line &line : summary.lines) {
            auto *row = new QLabel(QStringLiteral("<b>%1: </b>%2").arg(line.label.toHtmlEscaped(), line.counts.toHtmlEscaped()), box);
            row->setObjectName(QStringLiteral("masterPullLine"));
            row->setAccessibleName(line.label + QStringLiteral(": ") + line.counts);
            AppStyle::setTextRole(row, AppTheme::TextRole::body);
            lines->addWidget(row);
        }
        column->addWidget(box);
    }
    StandardDialog::Options options;
    options.title = QStringLiteral("Sync & Refresh Complete!");
    options.icon = QStringLiteral("check_circle");
    options.iconColor = AppTheme::accent;
    options.iconBackground = AppTheme::accentSoft;
    options.body = body;
    options.primaryActionText = QStringLiteral("OK");
    options.onPrimaryAction = [body] { StandardDialog::closeWith(body, QVariant(true)); };
    StandardDialog::open(this, std::move(options));
}
