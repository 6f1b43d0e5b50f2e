#include "screens/dashboard/PathologyDashboardScreen.h"

#include "config/AppTheme.h"
#include "models/UserModel.h"
#include "providers/AuthProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/StateRegistry.h"
#include "screens/dashboard/RecentBookingsViews.h"
#include "widgets/BusySpinner.h"
#include "widgets/CustomCard.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/NavigationShell.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int maxContentWidth = 1400;
constexpr int outerSide = 16;
constexpr int innerSide = 16;

QLabel *textLabel(const QString &text, qreal size, QFont::Weight weight, const QColor &color, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setFont(AppTheme::font(size, weight));
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(color)));
    return label;
}

QLabel *iconIn(const QString &icon, const QColor &color, const QColor &ground, int box, int size, int radius, QWidget *parent = nullptr)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(box, box);
    label->setAlignment(Qt::AlignCenter);
    label->setPixmap(Icons::pixmap(icon, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    label->setStyleSheet(QStringLiteral("background-color: rgba(%1, %2, %3, %4); border-radius: %5px;")
                             .arg(ground.red()).arg(ground.green()).arg(ground.blue()).arg(ground.alpha()).arg(radius));
    return label;
}

QColor tintOf(const QColor &color) { return QColor(color.red(), color.green(), color.blue(), 28); }

QString segmentStyle(bool on, int radius)
{
    return on ? QStringLiteral("QPushButton { color: #FFFFFF; background-color: %1; border: none; border-radius: %2px; padding: 6px 12px; }")
                    .arg(AppTheme::css(AppTheme::primary))
                    .arg(radius)
              : QStringLiteral("QPushButton { color: %1; background: transparent; border: none; border-radius: %2px; padding: 6px 12px; }"
                               "QPushButton:hover { background-color: %3; }")
                    .arg(AppTheme::css(AppTheme::muted))
                    .arg(radius)
                    .arg(AppTheme::css(AppTheme::primarySoft));
}

QPushButton *actionButton(const QString &text, bool filled, const QString &objectName)
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::Bold));
    button->setStyleSheet(filled ? QStringLiteral("QPushButton { color: #FFFFFF; background-color: %1; border: none; border-radius: 10px; padding: 8px 14px; }"
                                                  "QPushButton:hover { background-color: %2; }")
                                       .arg(AppTheme::css(AppTheme::primary), AppTheme::css(AppTheme::primaryDeep))
                                 : QStringLiteral("QPushButton { color: %1; background: #FFFFFF; border: 1.5px solid %1; border-radius: 10px; padding: 8px 14px; }"
                                                  "QPushButton:hover { background-color: %2; }")
                                       .arg(AppTheme::css(AppTheme::primary), AppTheme::css(AppTheme::primarySoft)));
    return button;
}

// A white frame with a light border and corners of 10, for the loading, empty and failure states.
QFrame *stateCard(const QString &objectName)
{
    auto *card = new QFrame();
    card->setObjectName(objectName);
    card->setStyleSheet(QStringLiteral("QFrame#%1 { background-color: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 10px; }").arg(objectName));
    return card;
}

} // namespace

PathologyDashboardScreen::PathologyDashboardScreen(QWidget *parent)
    : QWidget(parent), m_dashboard(StateRegistry::instance().dashboard())
{
    setObjectName(QStringLiteral("dashboardScreen"));
    setAccessibleName(QStringLiteral("Dashboard"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; border: none; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(m_scroll);

    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("dashboardPage"));
    page->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(outerSide + innerSide, 8 + 12, outerSide + innerSide, 8 + 12);
    m_column = new QWidget(page);
    m_column->setObjectName(QStringLiteral("dashboardColumn"));
    m_column->setMaximumWidth(maxContentWidth - 2 * (outerSide + innerSide));
    // Every block elides or wraps, so the column takes the width it is given rather than
    // pushing the page wider than the window.
    m_column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_blocks = new QVBoxLayout(m_column);
    m_blocks->setContentsMargins(0, 0, 0, 0);
    m_blocks->setSpacing(16);
    centre->addWidget(m_column, 0, Qt::AlignTop);
    m_scroll->setWidget(page);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] { auto load = m_dashboard.fetchDashboardMetrics(true); });

    connect(&m_dashboard, &DashboardProvider::changed, this, &PathologyDashboardScreen::scheduleRebuild);
    connect(&StateRegistry::instance().auth(), &AuthProvider::changed, this, &PathologyDashboardScreen::scheduleRebuild);
    rebuild();
}

PathologyDashboardScreen::~PathologyDashboardScreen() = default;

QString PathologyDashboardScreen::_formatNumber(qint64 number)
{
    const bool negative = number < 0;
    QString digits = QString::number(negative ? -number : number);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}

QString PathologyDashboardScreen::_formatNumber(double number)
{
    if (!std::isfinite(number))
        return QStringLiteral("0");
    if (number == std::trunc(number) && std::fabs(number) < 9.2e18)
        return _formatNumber(static_cast<qint64>(number));
    const QString fixed = QString::number(number, 'f', 2);
    const qsizetype dot = fixed.indexOf(QLatin1Char('.'));
    const QString whole = fixed.left(dot);
    const bool negative = whole.startsWith(QLatin1Char('-'));
    QString digits = negative ? whole.mid(1) : whole;
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (negative ? QStringLiteral("-") : QString()) + digits + fixed.mid(dot);
}

void PathologyDashboardScreen::setViewMode(const QString &mode)
{
    if (mode == m_viewMode)
        return;
    m_viewMode = mode;
    rebuild();
}

void PathologyDashboardScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first frame, so that the page shows before its load begins.
    QPointer<PathologyDashboardScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            auto load = self->m_dashboard.fetchDashboardMetrics();
    });
}

int PathologyDashboardScreen::contentWidth() const
{
    const int viewport = m_scroll->viewport()->width();
    return std::max(0, std::min(viewport, maxContentWidth) - 2 * (outerSide + innerSide));
}

void PathologyDashboardScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const int width = contentWidth();
    const QString key = QStringLiteral("%1|%2|%3").arg(shortcutColumns(width)).arg(metricColumns(width)).arg(newBookingLabel(width));
    if (key != m_layoutKey)
        scheduleRebuild();
}

void PathologyDashboardScreen::scheduleRebuild()
{
    if (m_rebuildScheduled)
        return;
    m_rebuildScheduled = true;
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void PathologyDashboardScreen::rebuild()
{
    m_rebuildScheduled = false;
    const int width = contentWidth();
    m_layoutKey = QStringLiteral("%1|%2|%3").arg(shortcutColumns(width)).arg(metricColumns(width)).arg(newBookingLabel(width));

    while (QLayoutItem *item = m_blocks->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    auto *heading = textLabel(QStringLiteral("Quick Access Shortcuts"), 15, QFont::Bold, AppTheme::ink);
    heading->setObjectName(QStringLiteral("shortcutsHeading"));
    m_blocks->addWidget(heading);
    m_blocks->addWidget(_buildTopQuickAccessShortcuts(width));
    m_blocks->addSpacing(4);
    m_blocks->addWidget(_buildHeader());
    if (m_dashboard.isLoading()) {
        auto *bar = new QProgressBar();
        bar->setObjectName(QStringLiteral("dashboardLoadingBar"));
        bar->setAccessibleName(QStringLiteral("Loading"));
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setFixedHeight(3);
        bar->setStyleSheet(QStringLiteral("QProgressBar { background-color: #E2E8F0; border: none; }"
                                          "QProgressBar::chunk { background-color: %1; }").arg(AppTheme::css(AppTheme::primary)));
        m_blocks->addWidget(bar);
    }
    if (m_dashboard.loadError())
        m_blocks->addWidget(_buildLoadError());
    m_blocks->addWidget(_buildMetrics(width));
    m_blocks->addSpacing(4);
    m_blocks->addWidget(_buildRecentHeader(width));
    m_blocks->addWidget(_buildRecentContent());
    m_blocks->addStretch(1);
}

void PathologyDashboardScreen::_navigateToTabOrScreen(int page) { NavigationShell::selectTab(this, page); }

QWidget *PathologyDashboardScreen::_buildTopQuickAccessShortcuts(int width)
{
    struct Tile {
        const char *key;
        QString label;
        QString icon;
        QColor color;
        int page;
    };
    const QList<Tile> tiles{
        {"patientEntry", QStringLiteral("Patient Entry"), QStringLiteral("person_add"), QColor(0x25, 0x63, 0xEB), 1},
        {"doctorsList", QStringLiteral("Doctor's List"), QStringLiteral("medical_services"), QColor(0x0D, 0x94, 0x88), 7},
        {"testReport", QStringLiteral("Test Report"), QStringLiteral("assignment"), QColor(0xEA, 0x58, 0x0C), 4},
        {"listOfTest", QStringLiteral("List of Test"), QStringLiteral("biotech"), QColor(0x7C, 0x3A, 0xED), 6},
    };
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("quickShortcuts"));
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    const int columns = shortcutColumns(width);
    for (int i = 0; i < tiles.size(); ++i) {
        const Tile &t = tiles[i];
        auto *inner = new QWidget();
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(iconIn(t.icon, t.color, tintOf(t.color), 44, 24, 22, inner), 0, Qt::AlignHCenter);
        auto *label = new ElidedLabel(t.label, inner);
        label->setFont(AppTheme::font(13.5, QFont::DemiBold));
        label->setColor(AppTheme::ink);
        label->setAlignment(Qt::AlignCenter);
        column->addWidget(label);
        auto *card = new CustomCard(inner, QMargins(12, 14, 12, 14));
        card->setObjectName(QStringLiteral("shortcut_%1").arg(QLatin1String(t.key)));
        card->setAccessibleName(t.label);
        const int page = t.page;
        card->setOnTap([this, page] { _navigateToTabOrScreen(page); });
        grid->addWidget(card, i / columns, i % columns);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return block;
}

QWidget *PathologyDashboardScreen::_buildHeader()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const QString labName = auth.user() && auth.user()->pathologyName && !auth.user()->pathologyName->isEmpty()
        ? *auth.user()->pathologyName
        : QStringLiteral("Pathology Lab");

    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("dashboardHeader"));
    const bool stacked = contentWidth() < 620;
    QBoxLayout *row = stacked ? static_cast<QBoxLayout *>(new QVBoxLayout(block)) : new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    auto *title = new ElidedLabel(labName + QStringLiteral(" Overview"));
    title->setObjectName(QStringLiteral("dashboardTitle"));
    title->setFont(AppTheme::font(20, QFont::ExtraBold));
    title->setColor(AppTheme::ink);
    texts->addWidget(title);
    auto *subtitle = textLabel(QStringLiteral("Live Clinical Analytics & Diagnostics Tracking"), 12.5, QFont::Normal, AppTheme::muted);
    subtitle->setObjectName(QStringLiteral("dashboardSubtitle"));
    texts->addWidget(subtitle);
    row->addLayout(texts, 1);

    auto *controls = new QHBoxLayout();
    controls->setSpacing(8);
    controls->addWidget(_buildPeriodToggle());
    if (m_dashboard.isLoading()) {
        auto *spinner = new BusySpinner(20, 2.2, AppTheme::primary);
        spinner->setObjectName(QStringLiteral("refreshSpinner"));
        spinner->setAccessibleName(QStringLiteral("Refresh Dashboard Data"));
        spinner->setToolTip(QStringLiteral("Refresh Dashboard Data"));
        auto *box = new QWidget();
        box->setFixedSize(36, 36);
        auto *l = new QHBoxLayout(box);
        l->setContentsMargins(8, 8, 8, 8);
        l->addWidget(spinner);
        controls->addWidget(box);
    } else {
        auto *refresh = new QToolButton();
        refresh->setObjectName(QStringLiteral("refreshButton"));
        refresh->setAccessibleName(QStringLiteral("Refresh Dashboard Data"));
        refresh->setToolTip(QStringLiteral("Refresh Dashboard Data"));
        refresh->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::primary));
        refresh->setIconSize(QSize(22, 22));
        refresh->setFixedSize(36, 36);
        refresh->setCursor(Qt::PointingHandCursor);
        refresh->setStyleSheet(QStringLiteral("QToolButton { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 10px; }"
                                              "QToolButton:hover { background-color: %1; }").arg(AppTheme::css(AppTheme::primarySoft)));
        connect(refresh, &QToolButton::clicked, this, [this] { auto load = m_dashboard.fetchDashboardMetrics(true); });
        controls->addWidget(refresh);
    }
    if (stacked)
        controls->addStretch(1);
    row->addLayout(controls);
    return block;
}

QWidget *PathologyDashboardScreen::_buildPeriodToggle()
{
    auto *toggle = new QFrame();
    toggle->setObjectName(QStringLiteral("periodToggle"));
    toggle->setStyleSheet(QStringLiteral("QFrame#periodToggle { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 10px; }"));
    auto *row = new QHBoxLayout(toggle);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    const QList<QPair<QString, QString>> segments{{QStringLiteral("Today"), QStringLiteral("today")},
                                                  {QStringLiteral("This Month"), QStringLiteral("month")},
                                                  {QStringLiteral("All Time"), QStringLiteral("all")}};
    for (const auto &[label, period] : segments) {
        const bool on = m_dashboard.period() == period;
        auto *button = new QPushButton(label, toggle);
        button->setObjectName(QStringLiteral("periodButton_") + period);
        button->setAccessibleName(label);
        button->setCheckable(true);
        button->setChecked(on);
        button->setCursor(Qt::PointingHandCursor);
        button->setFont(AppTheme::font(12.5, on ? QFont::ExtraBold : QFont::Medium));
        button->setStyleSheet(segmentStyle(on, 8));
        const QString chosen = period;
        connect(button, &QPushButton::clicked, this, [this, chosen] { m_dashboard.setPeriod(chosen); });
        row->addWidget(button);
    }
    return toggle;
}

QWidget *PathologyDashboardScreen::_metricBox(const QString &key, const QString &label, const QString &value, const QString &icon,
                                              const QColor &tint)
{
    auto *inner = new QWidget();
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto *top = new QHBoxLayout();
    top->setSpacing(8);
    top->addWidget(iconIn(icon, tint, tintOf(tint), 34, 20, 9, inner));
    auto *valueLabel = new ElidedLabel(value, inner);
    valueLabel->setObjectName(QStringLiteral("metricValue_") + key);
    valueLabel->setFont(AppTheme::font(16, QFont::ExtraBold));
    valueLabel->setColor(AppTheme::ink);
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    top->addWidget(valueLabel, 1);
    column->addLayout(top);
    auto *name = new ElidedLabel(label, inner);
    name->setObjectName(QStringLiteral("metricLabel_") + key);
    name->setFont(AppTheme::font(12.5, QFont::Medium));
    name->setColor(AppTheme::muted);
    column->addWidget(name);
    auto *card = new CustomCard(inner, QMargins(14, 14, 14, 14));
    card->setObjectName(QStringLiteral("metricBox_") + key);
    card->setAccessibleName(label + QStringLiteral(": ") + value);
    return card;
}

QWidget *PathologyDashboardScreen::_buildMetrics(int width)
{
    // Figures that were not loaded for this period are not shown as zeros.
    const bool loaded = m_dashboard.figuresLoaded();
    auto shown = [loaded](const QString &text) { return loaded ? text : QStringLiteral("---"); };
    struct Metric {
        QString key, label, value, icon;
        QColor color;
    };
    const QList<Metric> metrics{
        {QStringLiteral("totalPatients"), QStringLiteral("Total Patients"), shown(_formatNumber(m_dashboard.totalPatients())),
         QStringLiteral("groups"), QColor(0x25, 0x63, 0xEB)},
        {QStringLiteral("testsConducted"), QStringLiteral("Tests Conducted"), shown(_formatNumber(m_dashboard.testsConducted())),
         QStringLiteral("labs"), QColor(0x7C, 0x3A, 0xED)},
        {QStringLiteral("totalRevenue"), QStringLiteral("Total Revenue"),
         shown(QStringLiteral("\u20B9") + _formatNumber(m_dashboard.totalRevenue())), QStringLiteral("currency_rupee"),
         QColor(0x05, 0x96, 0x69)},
        {QStringLiteral("totalBookings"), QStringLiteral("Total Bookings"), shown(_formatNumber(m_dashboard.totalBookings())),
         QStringLiteral("event_note"), QColor(0xEA, 0x58, 0x0C)},
        {QStringLiteral("completedBookings"), QStringLiteral("Completed Bookings"),
         shown(_formatNumber(m_dashboard.completedBookings())), QStringLiteral("check_circle"), QColor(0x16, 0xA3, 0x4A)},
        {QStringLiteral("pendingReports"), QStringLiteral("Pending Reports"), shown(_formatNumber(m_dashboard.pendingReports())),
         QStringLiteral("hourglass_empty"), QColor(0xDC, 0x26, 0x26)},
    };
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("metricBoxes"));
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(12);
    const int columns = metricColumns(width);
    for (int i = 0; i < metrics.size(); ++i) {
        const Metric &m = metrics[i];
        grid->addWidget(_metricBox(m.key, m.label, m.value, m.icon, m.color), i / columns, i % columns);
    }
    for (int c = 0; c < columns; ++c)
        grid->setColumnStretch(c, 1);
    return block;
}

QWidget *PathologyDashboardScreen::_buildLoadError()
{
    auto *banner = new QFrame();
    banner->setObjectName(QStringLiteral("dashboardLoadError"));
    banner->setStyleSheet(QStringLiteral("QFrame#dashboardLoadError { background-color: %1; border: 1px solid #FECACA; border-radius: 10px; }")
                              .arg(AppTheme::css(AppTheme::errorSoft)));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    auto *icon = new QLabel(banner);
    icon->setPixmap(Icons::pixmap(QStringLiteral("error"), AppTheme::danger, 20, banner->devicePixelRatioF()));
    icon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    row->addWidget(icon);
    const QString message = (m_dashboard.figuresLoaded() ? QStringLiteral("The dashboard could not be refreshed; the figures shown are from the last good load. ")
                                                         : QStringLiteral("The dashboard figures could not be loaded. "))
        + *m_dashboard.loadError();
    auto *text = textLabel(message, 13, QFont::Medium, AppTheme::danger, banner);
    text->setObjectName(QStringLiteral("dashboardLoadErrorText"));
    text->setWordWrap(true);
    text->setStyleSheet(text->styleSheet() + QStringLiteral(" border: none;"));
    row->addWidget(text, 1);
    auto *retry = actionButton(QStringLiteral("Try Again"), false, QStringLiteral("dashboardRetry"));
    connect(retry, &QPushButton::clicked, this, [this] { auto load = m_dashboard.fetchDashboardMetrics(true); });
    row->addWidget(retry);
    return banner;
}

QWidget *PathologyDashboardScreen::_buildRecentHeader(int width)
{
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("recentHeader"));
    auto *row = new QHBoxLayout(block);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    auto *icon = new QLabel(block);
    icon->setPixmap(Icons::pixmap(QStringLiteral("receipt_long"), AppTheme::primary, 22, block->devicePixelRatioF()));
    row->addWidget(icon);
    auto *title = new ElidedLabel(QStringLiteral("Recent Lab Bookings"), block);
    title->setFont(AppTheme::font(16, QFont::Bold));
    title->setColor(AppTheme::ink);
    row->addWidget(title, 1);

    auto *modes = new QFrame(block);
    modes->setObjectName(QStringLiteral("viewModeSwitch"));
    modes->setStyleSheet(QStringLiteral("QFrame#viewModeSwitch { background: #FFFFFF; border: 1px solid #E2E8F0; border-radius: 10px; }"));
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(3, 3, 3, 3);
    modeRow->setSpacing(2);
    const QList<std::tuple<QString, QString, QString, QString>> buttons{
        {QStringLiteral("Table View"), QStringLiteral("table"), QStringLiteral("table_rows"), QStringLiteral("viewModeTable")},
        {QStringLiteral("Cards View"), QStringLiteral("cards"), QStringLiteral("grid_view"), QStringLiteral("viewModeCards")}};
    for (const auto &[label, value, iconName, objectName] : buttons) {
        const bool on = m_viewMode == value;
        auto *button = new QPushButton(width >= 480 ? label : QString(), modes);
        button->setObjectName(objectName);
        button->setAccessibleName(label);
        button->setToolTip(label);
        button->setCheckable(true);
        button->setChecked(on);
        button->setCursor(Qt::PointingHandCursor);
        button->setIcon(Icons::icon(iconName, on ? QColor(Qt::white) : AppTheme::muted));
        button->setIconSize(QSize(16, 16));
        button->setFont(AppTheme::font(12.5, on ? QFont::ExtraBold : QFont::Medium));
        button->setStyleSheet(segmentStyle(on, 8));
        const QString mode = value;
        connect(button, &QPushButton::clicked, this, [this, mode] { setViewMode(mode); });
        modeRow->addWidget(button);
    }
    row->addWidget(modes);

    auto *newBooking = actionButton(newBookingLabel(width), true, QStringLiteral("newBookingButton"));
    connect(newBooking, &QPushButton::clicked, this, [this] { _navigateToTabOrScreen(1); });
    row->addWidget(newBooking);
    return block;
}

QWidget *PathologyDashboardScreen::_buildRecentContent()
{
    const QVariantList &entries = m_dashboard.recentBookings();
    if (m_dashboard.isLoading() && entries.isEmpty()) {
        auto *card = stateCard(QStringLiteral("recentLoadingCard"));
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(16, 28, 16, 28);
        row->setSpacing(12);
        row->addStretch(1);
        row->addWidget(new BusySpinner(22, 2.4, AppTheme::primary, card));
        auto *text = textLabel(QStringLiteral("Loading live dashboard bookings..."), 13.5, QFont::Medium, AppTheme::slate, card);
        text->setStyleSheet(text->styleSheet() + QStringLiteral(" border: none;"));
        row->addWidget(text);
        row->addStretch(1);
        return card;
    }
    const auto toBookings = [this] { _navigateToTabOrScreen(3); };
    if (!entries.isEmpty()) {
        return m_viewMode == QLatin1String("table") ? RecentBookingsViews::buildTable(entries, toBookings)
                                                    : RecentBookingsViews::buildCards(entries, toBookings);
    }

    const bool failed = m_dashboard.loadError().has_value();
    const bool today = m_dashboard.period() == QLatin1String("today");
    auto *card = stateCard(QStringLiteral("recentEmptyState"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(20, 28, 20, 28);
    column->setSpacing(8);
    auto *icon = new QLabel(card);
    icon->setPixmap(Icons::pixmap(failed ? QStringLiteral("cloud_off") : QStringLiteral("inbox"), AppTheme::hint, 44, card->devicePixelRatioF()));
    icon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    // After a failed load the list is unknown, not empty.
    const QString line = failed ? QStringLiteral("Recent bookings could not be loaded.")
                         : today ? QStringLiteral("No recent patient bookings recorded for today.")
                                 : QStringLiteral("No recent patient bookings recorded for this period.");
    const QString hint = failed ? QStringLiteral("Check the connection and press \"Try Again\".")
                         : today ? QStringLiteral("Click below or switch to \"This Month\" or \"All Time\" to view previous records.")
                                 : QStringLiteral("Start by creating a new booking from the wizard.");
    auto *first = textLabel(line, 14.5, QFont::Bold, AppTheme::ink, card);
    first->setObjectName(QStringLiteral("emptyStateText"));
    first->setAlignment(Qt::AlignCenter);
    first->setWordWrap(true);
    first->setStyleSheet(first->styleSheet() + QStringLiteral(" border: none;"));
    column->addWidget(first);
    auto *second = textLabel(hint, 12.5, QFont::Normal, AppTheme::muted, card);
    second->setObjectName(QStringLiteral("emptyStateHint"));
    second->setAlignment(Qt::AlignCenter);
    second->setWordWrap(true);
    second->setStyleSheet(second->styleSheet() + QStringLiteral(" border: none;"));
    column->addWidget(second);
    auto *buttons = new QHBoxLayout();
    buttons->setSpacing(10);
    buttons->addStretch(1);
    if (today && !failed) {
        auto *month = actionButton(QStringLiteral("View This Month"), false, QStringLiteral("viewThisMonthButton"));
        connect(month, &QPushButton::clicked, this, [this] { m_dashboard.setPeriod(QStringLiteral("month")); });
        buttons->addWidget(month);
    }
    auto *book = actionButton(QStringLiteral("New Patient Booking"), true, QStringLiteral("emptyNewBookingButton"));
    connect(book, &QPushButton::clicked, this, [this] { _navigateToTabOrScreen(1); });
    buttons->addWidget(book);
    buttons->addStretch(1);
    column->addSpacing(6);
    column->addLayout(buttons);
    return card;
}
