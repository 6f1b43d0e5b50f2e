/*
 * Shows a laboratory's key figures and latest bookings for a chosen period, with shortcuts to
 * other pages. The blocks are built once in the constructor; afterwards two separate paths update
 * them. arrange() reacts to width and moves or relabels widgets, while refresh() reacts to the
 * dashboard provider and writes values, loading signs and the recent list. Loading starts after
 * the first show, and later from F5, the refresh button or the list's retry, and each time the
 * result comes back through the provider's changed signal. The session provider only supplies the
 * name in the title.
 */
#include "screens/dashboard/PathologyDashboardScreen.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "frame/Router.h"
#include "models/UserModel.h"
#include "providers/AuthProvider.h"
#include "providers/DashboardProvider.h"
#include "models/RecentBookingsTableModel.h"
#include "screens/dashboard/RecentBookingCard.h"
#include "screens/dashboard/RecentBookingsViews.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomCard.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FigureStrip.h"
#include "widgets/Icons.h"
#include "widgets/IconTile.h"
#include "widgets/StateView.h"
#include "widgets/ScrollingColumn.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// Limits the column in two places that must agree: the page's own layout and the width worked out
// in contentWidth().
constexpr int dashboardMaxWidth = 1400;
// The two sides add up to 32 on the left and on the right. The constructor uses the sum as the
// page margin and contentWidth() takes it off again, so a change must reach both.
constexpr int outerSide = 16;
constexpr int innerSide = 16;

// Keeps the hue and sets the alpha to 28 of 255, about 11 percent, so the tile behind an icon is a
// faint wash of the icon's own colour.
QColor tintOf(const QColor &color) { return QColor(color.red(), color.green(), color.blue(), 28); }

// The button is returned without a parent. The caller must give it one, as the callers here do
// with setParent(), or nothing owns it.
QPushButton *actionButton(const QString &text, bool filled, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::Bold));
    AppStyle::setStyleProperty(button, "variant", filled ? QStringLiteral("primary") : QStringLiteral("outline"));
    return button;
}

} // namespace

// The build methods fill the member pointers that arrange() and refresh() write through, so those
// two calls come last. Both providers are held as references and must outlive the screen.
PathologyDashboardScreen::PathologyDashboardScreen(DashboardProvider &dashboard, AuthProvider &auth, QWidget *parent)
    : QWidget(parent), m_dashboard(dashboard), m_auth(auth)
{
    setObjectName(QStringLiteral("dashboardScreen"));
    setAccessibleName(QStringLiteral("Dashboard"));
    // Every block elides or wraps, so the column takes the width it is given rather than
    // pushing the page wider than the window.
    const int side = outerSide + innerSide;
    const ScrollingColumn page(this, QStringLiteral("dashboard"), dashboardMaxWidth, QMargins(side, 20, side, 20), 16, true);
    m_scroll = page.scroll;
    page.arrangeOnResize([this] { arrange(); });
    m_column = page.column;
    m_blocks = page.blocks;

    // Every block is made once; a change of state or width only writes new values into it
    // or moves it, so that focus, sideways scroll and selection survive.
    auto *heading = AppStyle::label(QStringLiteral("Quick Access Shortcuts"), AppTheme::TextRole::title, nullptr, LabelLook(15, QFont::Bold));
    heading->setObjectName(QStringLiteral("shortcutsHeading"));
    m_blocks->addWidget(heading);
    m_blocks->addWidget(buildTopQuickAccessShortcuts());
    m_blocks->addSpacing(4);
    m_blocks->addWidget(_buildHeader());
    m_loadingBar = new QProgressBar();
    m_loadingBar->setObjectName(QStringLiteral("dashboardLoadingBar"));
    m_loadingBar->setAccessibleName(QStringLiteral("Loading"));
    // A range from 0 to 0 makes the bar run as a busy sign without a percentage, since the
    // progress of the load is not known.
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedHeight(3);
    m_blocks->addWidget(m_loadingBar);
    m_blocks->addWidget(buildMetrics());
    m_blocks->addSpacing(4);
    m_blocks->addWidget(buildRecent());
    m_blocks->addStretch(1);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    // The key works only while the focus is on this screen or a widget inside it, so F5 on another
    // page does not reload the dashboard.
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] { auto load = m_dashboard.fetchDashboardMetrics(true); });

    connect(&m_dashboard, &DashboardProvider::changed, this, &PathologyDashboardScreen::refresh);
    // Of the session only the laboratory's name shows here; the watchdog's regular
    // announcements must not touch anything else.
    connect(&m_auth, &AuthProvider::changed, this, &PathologyDashboardScreen::refreshTitle);
    arrange();
    refresh();
}

PathologyDashboardScreen::~PathologyDashboardScreen() = default;

// Puts a comma after every three digits counted from the right. The sign is taken off first and
// put back at the end, so -123456 becomes "-123,456" and not "-,123,456" in the way a counted
// minus sign would cause.
QString PathologyDashboardScreen::_formatNumber(qint64 number)
{
    const bool negative = number < 0;
    QString digits = QString::number(negative ? -number : number);
    // Works from right to left, so a comma already inserted does not shift the places still to
    // come. For 1234567 it inserts at 4 and then at 1, giving "1,234,567"; for 123 the start is 0
    // and nothing is inserted.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

// Shows the paise only when they matter: 125000 paise are a whole amount and take the short form
// with thousands separators, 125050 are not and take the full text. An unknown amount also takes
// the full text, and is tested first so that its paise are not read.
QString PathologyDashboardScreen::revenueText(const Money &revenue)
{
    const bool paise = !revenue.known() || revenue.paise() % 100 != 0;
    return paise ? revenue.text() : revenue.wholeText(Money::Grouping::thousands);
}

ViewMode PathologyDashboardScreen::viewMode() const { return m_recent->viewMode(); }

void PathologyDashboardScreen::setViewMode(ViewMode mode) { m_recent->setViewMode(mode); }

void PathologyDashboardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A show event comes each time the page returns to view, so the flag limits this automatic
    // load to the first one.
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame, so that the page shows before its load begins.
    QPointer<PathologyDashboardScreen> self(this);
    // A delay of 0 queues the call for the next turn of the event loop. With the screen as context
    // the call is dropped if the screen is destroyed before then.
    QTimer::singleShot(0, this, [self] {
        if (self)
            auto load = self->m_dashboard.fetchDashboardMetrics();
    });
}

// The width the blocks really have, which the breakpoints are measured against. A viewport of 1000
// gives 1000 - 64 = 936, one of 1600 is first cut to 1400 and gives 1336, and one narrower than 64
// gives 0 instead of a negative width.
int PathologyDashboardScreen::contentWidth() const
{
    const int viewport = m_scroll->viewport()->width();
    return std::max(0, std::min(viewport, dashboardMaxWidth) - 2 * (outerSide + innerSide));
}

// Sums up each choice that depends on width, so that two widths with the same key need the same
// arrangement. A new breakpoint used in arrange() must be added here too, or crossing it would go
// unnoticed. Widths of 500 and 600 agree in the last two parts: both are below 620 and at least
// 480.
QString PathologyDashboardScreen::layoutKey(int width)
{
    return QStringLiteral("%1|%2|%3|%4|%5")
        .arg(shortcutColumns(width))
        .arg(metricColumns(width))
        .arg(newBookingLabel(width))
        .arg(width < 620)
        .arg(width >= 480);
}

// Runs on every resize but does its work only when the layout key changes, so dragging the
// window's edge does not move widgets at each step. It moves and relabels the existing widgets and
// reads nothing from the dashboard provider.
void PathologyDashboardScreen::arrange()
{
    const int width = contentWidth();
    const QString key = layoutKey(width);
    if (key == m_layoutKey)
        return;
    m_layoutKey = key;

    // Cards fill row by row. With 2 columns the fourth card (i = 3) lands in row 1, column 1. Each
    // card is taken out of the grid before it is placed again, so it never holds two cells.
    const int shortcutCols = shortcutColumns(width);
    for (int i = 0; i < m_shortcutCards.size(); ++i) {
        m_shortcutGrid->removeWidget(m_shortcutCards[i]);
        m_shortcutGrid->addWidget(m_shortcutCards[i], i / shortcutCols, i % shortcutCols);
    }
    // Goes over all four possible columns, so that one used in a wider layout gives up its stretch
    // when the cards close up.
    for (int c = 0; c < 4; ++c)
        m_shortcutGrid->setColumnStretch(c, c < shortcutCols ? 1 : 0);

    // A narrow header stands its controls below the title, at the left.
    const bool stacked = width < 620;
    m_headerRow->setDirection(stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight);
    // Stacked controls are held at the left at their natural width; side by side, the empty
    // alignment lets them fill their cell again.
    m_headerRow->setAlignment(m_headerControls, stacked ? Qt::AlignLeft : Qt::Alignment());

    m_newBooking->setText(newBookingLabel(width));
    m_newBooking->setAccessibleName(m_newBooking->text());
    // A narrow block keeps only the icons of the view switch; the names stay for screen
    // readers and tool tips.
    const bool wideModes = width >= 480;
    // The two mode buttons belong to the list page and are found by object name, so these names
    // must match the ones it gives them. A name that matches nothing simply adds nothing to the
    // loop.
    for (QRadioButton *mode : m_recent->findChildren<QRadioButton *>(QStringLiteral("tableViewButton"))
                                  + m_recent->findChildren<QRadioButton *>(QStringLiteral("cardsViewButton"))) {
        mode->setToolTip(mode->accessibleName());
        // The text comes back from the accessible name, which stays put while the visible text is
        // emptied. That is why a block that was narrow can show its words again.
        mode->setText(wideModes ? mode->accessibleName() : QString());
    }
}

// Uses the laboratory's name only when there is a user, the user has a name for it and that name
// is not empty; in the other cases the title reads "Pathology Lab Overview". It is a separate step
// so that session changes can call it alone.
void PathologyDashboardScreen::refreshTitle()
{
    const AuthProvider &auth = m_auth;
    const QString labName = auth.user() && auth.user()->pathologyName && !auth.user()->pathologyName->isEmpty()
        ? *auth.user()->pathologyName
        : QStringLiteral("Pathology Lab");
    m_title->setText(labName + QStringLiteral(" Overview"));
}

// Writes the provider's whole present state into the widgets, whatever it was that changed.
// Calling it again without a change is harmless, which lets the period buttons call it directly
// after setting the period.
void PathologyDashboardScreen::refresh()
{
    refreshTitle();
    const bool loading = m_dashboard.isLoading();

    // The period stored on each button is compared with the provider's, so the provider and not
    // the last click decides which segment shows as chosen.
    for (QPushButton *button : std::as_const(m_periodButtons)) {
        const bool on = m_dashboard.period() == button->property("period").toString();
        button->setChecked(on);
        setSegmentLook(button, on);
    }
    // The spinner's box and the button have the same 36 by 36 size and exactly one of them is
    // visible, so the header does not shift when a load starts or ends.
    m_refreshSpinnerBox->setVisible(loading);
    m_refreshButton->setVisible(!loading);
    m_loadingBar->setVisible(loading);

    // Figures that were not loaded for this period are not shown as zeros.
    const bool loaded = m_dashboard.figuresLoaded();
    auto shown = [loaded](const QString &text) { return loaded ? text : QStringLiteral("---"); };
    // The values are matched to the cards by position alone. A figure added, removed or moved here
    // needs the same change in buildMetrics(), or numbers would appear under the wrong labels.
    const QStringList values{shown(_formatNumber(m_dashboard.totalPatients())),
                             shown(_formatNumber(m_dashboard.testsConducted())),
                             shown(revenueText(m_dashboard.totalRevenue())),
                             shown(_formatNumber(m_dashboard.totalBookings())),
                             shown(_formatNumber(m_dashboard.completedBookings())),
                             shown(_formatNumber(m_dashboard.pendingReports()))};
    for (int i = 0; i < values.size(); ++i)
        m_metrics->figure(i)->setValue(values[i]);

    refreshRecent();
}

void PathologyDashboardScreen::setSegmentLook(QPushButton *button, bool on)
{
    // Only on a change: the new font must meet the style sheet's rules, which apply over it
    // when the button is polished again.
    const QString segment = on ? QStringLiteral("on") : QStringLiteral("off");
    // A new button has no segment property yet, so it reads as an empty string, matches neither
    // "on" nor "off", and gets its look on the first call.
    if (button->property("segment").toString() == segment)
        return;
    button->setFont(AppTheme::font(12.5, on ? QFont::ExtraBold : QFont::Medium));
    AppStyle::setStyleProperty(button, "segment", segment);
}

// Feeds the recent list: rows first, then the load state, then the words for an empty list, which
// depend on the period.
void PathologyDashboardScreen::refreshRecent()
{
    const QList<RecentBookingModel> &entries = m_dashboard.recentBookings();
    // Equal rows are not set again, so a reload that brings nothing new leaves the list's
    // selection and scroll position alone.
    if (entries != m_recentModel->rows())
        m_recentModel->setRows(entries);
    const bool today = m_dashboard.period() == QLatin1String("today");
    // After a failed load the list is unknown, not empty; a failed reload over rows keeps
    // them under the bar that says the whole dashboard is from the last good load.
    m_recent->setState(m_dashboard.summaryLoad());

    m_recent->setEmptyText(today ? QStringLiteral("No recent patient bookings recorded for today.")
                                 : QStringLiteral("No recent patient bookings recorded for this period."));
    m_recent->stateView()->setEmptyHint(today ? QStringLiteral("Click below or switch to \"This Month\" or \"All Time\" to view previous records.")
                                              : QStringLiteral("Start by creating a new booking from the wizard."));
    // Offered only for today, where the wider period may still hold bookings. On "month" the
    // button would lead to the period already shown.
    m_viewThisMonth->setVisible(today);
}

void PathologyDashboardScreen::navigateToTabOrScreen(Page page) { Router::go(this, page); }

// Accepts an index of either the list page's model or the bookings model and returns the barcode
// of the booking's first sample. An empty string stands for "nothing to track", whether the index
// is invalid, the booking has no samples or the first one has no barcode.
QString PathologyDashboardScreen::sampleBarcode(const QModelIndex &row) const
{
    // The views show the list page's rows; the records are the model's.
    const QModelIndex source = row.model() == m_recentModel ? row : m_recent->sourceIndex(row);
    // The row is checked against the present rows as well, since the list may have been replaced
    // by a shorter one.
    if (!source.isValid() || source.row() >= m_recentModel->rows().size())
        return QString();
    const RecentBookingModel &booking = m_recentModel->rows().at(source.row());
    return booking.samples.isEmpty() ? QString() : booking.samples.first().barcode;
}

void PathologyDashboardScreen::trackSample(const QModelIndex &row)
{
    const QString barcode = sampleBarcode(row);
    // The action is disabled for rows without a barcode, and the check here covers a call that
    // arrives in spite of that.
    if (!barcode.isEmpty())
        Router::openSampleTracking(this, barcode);
}

// Makes the four cards and puts them in m_shortcutCards but not in the grid: arrange() places them
// once the width is known. Until it has run, the grid is empty.
QWidget *PathologyDashboardScreen::buildTopQuickAccessShortcuts()
{
    struct Tile {
        const char *key;
        QString label;
        QString icon;
        QColor color;
        Page page;
    };
    const QList<Tile> tiles{
        {"patientEntry", QStringLiteral("Patient Entry"), QStringLiteral("person_add"), AppTheme::infoBright, Page::bookingWizard},
        {"doctorsList", QStringLiteral("Doctor's List"), QStringLiteral("medical_services"), AppTheme::accentBright, Page::doctors},
        {"testReport", QStringLiteral("Test Report"), QStringLiteral("assignment"), AppTheme::highlight, Page::reports},
        {"listOfTest", QStringLiteral("List of Test"), QStringLiteral("biotech"), AppTheme::primaryBright, Page::testManagement},
    };
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("quickShortcuts"));
    m_shortcutGrid = new QGridLayout(block);
    m_shortcutGrid->setContentsMargins(0, 0, 0, 0);
    m_shortcutGrid->setSpacing(12);
    for (const Tile &t : tiles) {
        auto *inner = new QWidget();
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(new IconTile(t.icon, t.color, tintOf(t.color), 44, 24, 22, inner), 0, Qt::AlignHCenter);
        auto *label = new ElidedLabel(t.label, inner);
        label->setFont(AppTheme::font(13.5, QFont::DemiBold));
        label->setColor(AppTheme::ink);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        auto *card = new CustomCard(inner, QMargins(12, 14, 12, 14), block);
        card->setObjectName(QStringLiteral("shortcut_%1").arg(QLatin1String(t.key)));
        card->setAccessibleName(t.label);
        // Copied out because the list of tiles is local and gone by the time a card is tapped.
        const Page page = t.page;
        card->setOnTap([this, page] { navigateToTabOrScreen(page); });
        m_shortcutCards << card;
    }
    return block;
}

QWidget *PathologyDashboardScreen::_buildHeader()
{
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("dashboardHeader"));
    // arrange() turns this layout from a row into a column and back, so the title and the controls
    // are its two items and need not be rebuilt.
    m_headerRow = new QBoxLayout(QBoxLayout::LeftToRight, block);
    m_headerRow->setContentsMargins(0, 0, 0, 0);
    m_headerRow->setSpacing(10);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_title = new ElidedLabel(QString(), block);
    m_title->setObjectName(QStringLiteral("dashboardTitle"));
    m_title->setFont(AppTheme::font(20, QFont::ExtraBold));
    m_title->setColor(AppTheme::ink);
    texts->addWidget(m_title);
    auto *subtitle = AppStyle::label(QStringLiteral("Live Clinical Analytics & Diagnostics Tracking"), AppTheme::TextRole::caption, block, LabelLook(12.5));
    subtitle->setObjectName(QStringLiteral("dashboardSubtitle"));
    texts->addWidget(subtitle);
    m_headerRow->addLayout(texts, 1);

    // The period toggle and the refresh control share one widget, so that arrange() can align them
    // as a single item.
    m_headerControls = new QWidget(block);
    m_headerControls->setObjectName(QStringLiteral("dashboardHeaderControls"));
    auto *controls = new QHBoxLayout(m_headerControls);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->setSpacing(8);
    controls->addWidget(buildPeriodToggle());

    auto *spinner = new BusySpinner(20, 2.2, AppTheme::primary);
    spinner->setObjectName(QStringLiteral("refreshSpinner"));
    spinner->setAccessibleName(QStringLiteral("Refresh Dashboard Data"));
    spinner->setToolTip(QStringLiteral("Refresh Dashboard Data"));
    // The 8 pixel margins leave 36 - 16 = 20, the size of the spinner, inside a box as large as
    // the refresh button it takes turns with.
    m_refreshSpinnerBox = new QWidget(m_headerControls);
    m_refreshSpinnerBox->setFixedSize(36, 36);
    auto *l = new QHBoxLayout(m_refreshSpinnerBox);
    l->setContentsMargins(8, 8, 8, 8);
    l->addWidget(spinner);
    controls->addWidget(m_refreshSpinnerBox);

    m_refreshButton = new QToolButton(m_headerControls);
    m_refreshButton->setObjectName(QStringLiteral("refreshButton"));
    m_refreshButton->setAccessibleName(QStringLiteral("Refresh Dashboard Data"));
    m_refreshButton->setToolTip(QStringLiteral("Refresh Dashboard Data"));
    m_refreshButton->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::primary));
    m_refreshButton->setIconSize(QSize(22, 22));
    m_refreshButton->setFixedSize(36, 36);
    m_refreshButton->setCursor(Qt::PointingHandCursor);
    connect(m_refreshButton, &QToolButton::clicked, this, [this] { auto load = m_dashboard.fetchDashboardMetrics(true); });
    controls->addWidget(m_refreshButton);
    m_headerRow->addWidget(m_headerControls);
    return block;
}

// Each button carries its period as a property, which refresh() reads back to mark the chosen one.
// No button is checked here; the refresh() at the end of the constructor does that from the
// provider.
QWidget *PathologyDashboardScreen::buildPeriodToggle()
{
    auto *toggle = new QFrame();
    toggle->setObjectName(QStringLiteral("periodToggle"));
    auto *row = new QHBoxLayout(toggle);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    const QList<QPair<QString, QString>> segments{{QStringLiteral("Today"), QStringLiteral("today")},
                                                  {QStringLiteral("This Month"), QStringLiteral("month")},
                                                  {QStringLiteral("All Time"), QStringLiteral("all")}};
    for (const auto &[label, period] : segments) {
        auto *button = new QPushButton(label, toggle);
        button->setObjectName(QStringLiteral("periodButton_") + period);
        button->setAccessibleName(label);
        button->setProperty("period", period);
        button->setCheckable(true);
        // One choice of a few: exposed as radio buttons, and a click on the chosen one
        // leaves it chosen.
        button->setAutoExclusive(true);
        button->setCursor(Qt::PointingHandCursor);
        // A plain copy for the lambda: the binding refers to a local list, and names from a
        // structured binding cannot be captured before C++20.
        const QString chosen = period;
        connect(button, &QPushButton::clicked, this, [this, chosen] {
            m_dashboard.setPeriod(chosen);
            // A click on the chosen segment must not leave it unchecked.
            refresh();
        });
        row->addWidget(button);
        m_periodButtons << button;
    }
    return toggle;
}

QWidget *PathologyDashboardScreen::buildMetrics()
{
    struct Metric {
        QString key, label, icon;
        QColor color;
    };
    // In the order refresh() writes their values.
    const QList<Metric> metrics{
        {QStringLiteral("totalPatients"), QStringLiteral("Total Patients"), QStringLiteral("groups"), AppTheme::infoBright},
        {QStringLiteral("testsConducted"), QStringLiteral("Tests Conducted"), QStringLiteral("labs"), AppTheme::primaryBright},
        {QStringLiteral("totalRevenue"), QStringLiteral("Total Revenue"), QStringLiteral("currency_rupee"), AppTheme::successVivid},
        {QStringLiteral("totalBookings"), QStringLiteral("Total Bookings"), QStringLiteral("event_note"), AppTheme::highlight},
        {QStringLiteral("completedBookings"), QStringLiteral("Completed Bookings"), QStringLiteral("check_circle"),
         AppTheme::successBright},
        {QStringLiteral("pendingReports"), QStringLiteral("Pending Reports"), QStringLiteral("hourglass_empty"), AppTheme::dangerBright},
    };
    // The strip becomes a member here because refresh() later writes the values into it by index;
    // the cards start with only their labels and icons.
    m_metrics = new FigureStrip();
    m_metrics->setObjectName(QStringLiteral("metricBoxes"));
    m_metrics->setTextSizes(12.5, 16);
    // The strip is handed the same rule that layoutKey() uses and works out its own columns with
    // it, which is why arrange() does not place these cards.
    m_metrics->setColumnRule(&PathologyDashboardScreen::metricColumns);
    for (const Metric &m : metrics) {
        FigureCard *card = m_metrics->addFigure(m.label, m.color);
        card->setObjectName(QStringLiteral("metricBox_") + m.key);
        card->setIcon(m.icon);
        card->setValueInk();
        card->valueLabel()->setObjectName(QStringLiteral("metricValue_") + m.key);
        card->titleLabel()->setObjectName(QStringLiteral("metricLabel_") + m.key);
    }
    return m_metrics;
}

// Sets up the list page, its model and its row actions, and leaves the rows to refreshRecent().
// The order matters in places: the row actions must exist before the card factory can use them,
// and the model before anything asks for a barcode.
QWidget *PathologyDashboardScreen::buildRecent()
{
    m_recent = new ListPage(m_column);
    m_recent->setObjectName(QStringLiteral("recentBookings"));
    // The server sends only the latest bookings, and the dashboard scrolls as a whole.
    m_recent->setPaged(false);
    m_recent->setSearchRowVisible(false);
    m_recent->setGrowsWithRows(true);
    // The count is ignored on purpose of the heading: the label that would give a number of rows
    // serves as the block's fixed title.
    m_recent->setCountText([](int) { return QStringLiteral("Recent Lab Bookings"); });
    m_recent->countLabel()->setObjectName(QStringLiteral("recentTitle"));
    m_recent->countLabel()->setAccessibleName(QStringLiteral("Recent Lab Bookings"));
    m_recent->stateView()->setObjectName(QStringLiteral("recentState"));
    m_recent->stateView()->setLoadingText(QStringLiteral("Loading live dashboard bookings..."));
    m_recent->setFailureText([](const QString &error) {
        return QStringLiteral("The dashboard could not be refreshed; the figures shown are from the last good load. ") + error;
    });
    m_recent->stateView()->addEmptyAction(buildRecentEmptyActions());
    // The dashboard loads all its blocks at once, after its own first frame; "Retry" and
    // F5 load them again.
    m_recent->setLoader([this] { auto load = m_dashboard.fetchDashboardMetrics(true); }, [] {});

    // contentWidth() reads the scroll area, which the constructor has set before building the
    // blocks. The wording may change later, when arrange() finds another width.
    m_newBooking = actionButton(newBookingLabel(contentWidth()), true, QStringLiteral("newBookingButton"));
    m_newBooking->setParent(m_recent);
    connect(m_newBooking, &QPushButton::clicked, this, [this] { navigateToTabOrScreen(Page::bookingWizard); });
    m_recent->toolRow()->addSpacing(4);
    m_recent->toolRow()->addWidget(m_newBooking);

    m_recentModel = new RecentBookingsTableModel(this);
    m_recent->setModel(m_recentModel, RecentBookingsTableModel::Position);
    RecordTableView *table = m_recent->table();
    table->setObjectName(QStringLiteral("recentBookingsTable"));
    RecentBookingsViews::setUpTable(table);

    // The rows lead to the bookings page; "Track Sample" opens the tracking page of the
    // booking's first sample, over the frame, for a booking that carries a barcode.
    RowActions::Action track{QStringLiteral("track"), QStringLiteral("Track Sample"), {}, {}, Tone::neutral,
                             [this](const QModelIndex &row) { trackSample(row); }};
    // Uses the same lookup as trackSample(), so the action is enabled for exactly the rows on
    // which it would open a page.
    track.enabled = [this](const QModelIndex &row) { return !sampleBarcode(row).isEmpty(); };
    m_rowActions = new RowActions({{QStringLiteral("open"), QStringLiteral("Open"), {}, {}, Tone::neutral,
                                    [this](const QModelIndex &) { navigateToTabOrScreen(Page::bookings); }},
                                   track},
                                  this);
    m_recent->setRowActions(m_rowActions, -1, RowActions::Click::acts);
    // The cards and their scroll area are made when the cards first show.
    m_recent->setCardsScrollName(QStringLiteral("recentBookingsCardsScroll"));
    // The first function makes a card and the second fills it for a row. The static_cast holds
    // because the first makes nothing but RecentBookingCard; changing the type in one means
    // changing it in the other.
    m_recent->setCards([this](QWidget *parent) -> QWidget * { return new RecentBookingCard(*m_rowActions, parent); },
                       [](QWidget *card, const QModelIndex &row) { static_cast<RecentBookingCard *>(card)->setRow(row); },
                       [](CardListView *cards) { cards->setObjectName(QStringLiteral("recentBookingsCards")); });
    // The dashboard's own F5 reloads the whole page; two shortcuts for the same key in the
    // same place would leave the key doing nothing.
    for (QShortcut *key : m_recent->findChildren<QShortcut *>())
        if (key->key() == QKeySequence(Qt::Key_F5))
            key->setEnabled(false);
    return m_recent;
}

// Builds the buttons shown when there are no bookings. "View This Month" is kept as a member
// because refreshRecent() shows or hides it with the period, while the booking button stays in
// each case.
QWidget *PathologyDashboardScreen::buildRecentEmptyActions()
{
    auto *actions = new QWidget();
    actions->setObjectName(QStringLiteral("recentEmptyActions"));
    auto *buttons = new QHBoxLayout(actions);
    buttons->setContentsMargins(0, 6, 0, 0);
    buttons->setSpacing(10);
    m_viewThisMonth = actionButton(QStringLiteral("View This Month"), false, QStringLiteral("viewThisMonthButton"));
    m_viewThisMonth->setParent(actions);
    // Only the period is set here; the buttons, figures and list follow when the provider
    // announces the change.
    connect(m_viewThisMonth, &QPushButton::clicked, this, [this] { m_dashboard.setPeriod(QStringLiteral("month")); });
    buttons->addWidget(m_viewThisMonth);
    auto *book = actionButton(QStringLiteral("New Patient Booking"), true, QStringLiteral("emptyNewBookingButton"));
    book->setParent(actions);
    connect(book, &QPushButton::clicked, this, [this] { navigateToTabOrScreen(Page::bookingWizard); });
    buttons->addWidget(book);
    return actions;
}
