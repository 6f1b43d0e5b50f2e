#include "screens/analytics/AnalyticsScreen.h"

#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "models/AnalyticsRules.h"
#include "providers/AnalyticsProvider.h"
#include "screens/analytics/AnalyticsAuditTabs.h"
#include "screens/analytics/AnalyticsCharts.h"
#include "services/Clock.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FigureStrip.h"
#include "widgets/Icons.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr int analyticsMaxWidth = 1150;

struct Preset {
    const char *key;
    const char *label;
};
constexpr Preset presets[] = {{"today", "Today"}, {"7days", "7 Days"}, {"30days", "30 Days"}, {"this_month", "This Month"}};

} // namespace

AnalyticsScreen::AnalyticsScreen(AnalyticsProvider &analytics, QWidget *parent) : QWidget(parent), m_analytics(analytics)
{
    setObjectName(QStringLiteral("analyticsScreen"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("analyticsScroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    outer->addWidget(m_scroll);

    auto *page = new QWidget(m_scroll);
    page->setObjectName(QStringLiteral("analyticsPage"));
    m_scroll->setWidget(page);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 14, 16, 14);
    m_column = new QWidget(page);
    m_column->setMaximumWidth(analyticsMaxWidth);
    m_column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    centre->addWidget(m_column, 0, Qt::AlignTop);
    auto *blocks = new QVBoxLayout(m_column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(14);
    blocks->addWidget(buildHeader());
    blocks->addWidget(buildFilterBar());

    m_state = new StateView(nullptr, m_column);
    m_state->setObjectName(QStringLiteral("analyticsState"));
    // Figures kept through a failed load say which period they are for, so they never pass
    // for the period on screen.
    m_state->setKeptFailureText([this](const QString &error) {
        return AnalyticsRules::staleText(m_analytics.period(), m_analytics.figuresPeriod(), error);
    });
    // The face goes up while the content is still empty, and the content is made in its
    // place: it then appears with the page, polished and laid out when the page shows,
    // rather than when the face changes while the page is still being built.
    m_state->setState(m_analytics.shownFigures());
    auto *content = new QWidget(m_state);
    m_state->setContent(content);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(0, 0, 0, 0);
    contentColumn->setSpacing(14);
    contentColumn->addWidget(buildCards(content));
    contentColumn->addWidget(buildCharts(content));
    auto *auditCard = new QFrame(content);
    auditCard->setObjectName(QStringLiteral("analyticsPanel"));
    auto *auditLayout = new QVBoxLayout(auditCard);
    auditLayout->setContentsMargins(0, 0, 0, 0);
    m_audit = new AnalyticsAuditTabs(auditCard);
    auditLayout->addWidget(m_audit);
    contentColumn->addWidget(auditCard);
    blocks->addWidget(m_state);
    blocks->addStretch(1);
    connect(m_state, &StateView::retry, this, [this] { auto load = m_analytics.fetchAnalytics(); });

    // F5 inside an audit list is the list's; it loads the figures again as the page does.
    m_audit->setReload([this] { auto load = m_analytics.fetchAnalytics(); });
    connect(&m_analytics, &AnalyticsProvider::changed, this, &AnalyticsScreen::refresh);
    refresh();
}

AnalyticsScreen::~AnalyticsScreen() = default;

QWidget *AnalyticsScreen::buildHeader()
{
    auto *header = new QWidget(m_column);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    auto *title = AppStyle::label(QStringLiteral("Data Analytics & Lab Intelligence"), AppTheme::TextRole::heading, header);
    title->setObjectName(QStringLiteral("analyticsTitle"));
    title->setWordWrap(true);
    titles->addWidget(title);
    auto *subtitle = AppStyle::label(QStringLiteral("Real-time financial performance & staff metrics."), AppTheme::TextRole::caption, header);
    subtitle->setWordWrap(true);
    titles->addWidget(subtitle);
    row->addLayout(titles, 1);

    auto *refreshButton = new QToolButton(header);
    refreshButton->setObjectName(QStringLiteral("analyticsRefresh"));
    refreshButton->setIcon(Icons::icon(QStringLiteral("refresh"), AppTheme::inkSecondary));
    refreshButton->setAccessibleName(QStringLiteral("Refresh"));
    refreshButton->setToolTip(QStringLiteral("Refresh (F5)"));
    connect(refreshButton, &QToolButton::clicked, this, [this] { auto load = m_analytics.fetchAnalytics(); });
    row->addWidget(refreshButton, 0, Qt::AlignVCenter);

    auto *report = new QPushButton(QStringLiteral("PDF Intelligence Report"), header);
    report->setObjectName(QStringLiteral("analyticsReportButton"));
    report->setIcon(Icons::icon(QStringLiteral("description"), AppTheme::danger));
    report->setAccessibleName(report->text());
    connect(report, &QPushButton::clicked, this, &AnalyticsScreen::openReportDialog);
    row->addWidget(report, 0, Qt::AlignVCenter);
    return header;
}

QWidget *AnalyticsScreen::buildFilterBar()
{
    auto *bar = new QFrame(m_column);
    bar->setObjectName(QStringLiteral("analyticsPanel"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(14, 10, 14, 10);
    row->setSpacing(8);
    row->addWidget(AppStyle::label(QStringLiteral("Period: "), AppTheme::TextRole::label, bar));
    m_periodBox = new QPushButton(bar);
    m_periodBox->setObjectName(QStringLiteral("analyticsPeriodBox"));
    m_periodBox->setIcon(Icons::icon(QStringLiteral("today"), AppTheme::accent));
    m_periodBox->setLayoutDirection(Qt::RightToLeft);
    connect(m_periodBox, &QPushButton::clicked, this, &AnalyticsScreen::openRangePicker);
    row->addWidget(m_periodBox);
    row->addStretch(1);
    for (const Preset &preset : presets) {
        auto *chip = new QPushButton(QString::fromLatin1(preset.label), bar);
        chip->setObjectName(QStringLiteral("analyticsPreset"));
        chip->setProperty("preset", QString::fromLatin1(preset.key));
        chip->setCheckable(true);
        chip->setAccessibleName(chip->text());
        const QString key = QString::fromLatin1(preset.key);
        connect(chip, &QPushButton::clicked, this, [this, key] { m_analytics.applyPreset(key); });
        row->addWidget(chip);
        m_presetChips << chip;
    }
    return bar;
}

QWidget *AnalyticsScreen::buildCards(QWidget *parent)
{
    // The band and the icon in the card's accent, its figure and hint in the accent's words.
    struct Card {
        const char *key, *label, *badge, *icon;
        QColor accent, words;
    };
    const Card cards[] = {
        {"totalRevenue", "TOTAL NET REVENUE", "Billed Sales", "currency_rupee", AppTheme::accent, AppTheme::accent},
        {"totalBookings", "TOTAL PATIENT BOOKINGS", "Patient Visits", "event_note", AppTheme::chartSeries(1), AppTheme::chartSeriesText(1)},
        {"avgBookingValue", "AVG BOOKING VALUE", "Revenue / Visit", "analytics", AppTheme::info, AppTheme::info},
        {"totalIncome", "COMBINED INCOME", "Tests + Custom", "account_balance_wallet", AppTheme::success, AppTheme::success},
        {"netProfit", "NET PROFIT / LOSS", "", "payments", AppTheme::success, AppTheme::success},
        {"pendingPayments", "PENDING DUE BALANCES", "Uncollected", "hourglass_empty", AppTheme::warningBright, AppTheme::warningText},
    };
    m_cards = new FigureStrip(parent);
    m_cards->setObjectName(QStringLiteral("analyticsCards"));
    m_cards->setTextSizes(11, 20);
    m_cards->setColumnRule([](int width) { return AnalyticsRules::cardColumns(std::min(width, analyticsMaxWidth)); });
    for (const Card &c : cards) {
        const QString key = QString::fromLatin1(c.key);
        FigureCard *card = m_cards->addFigure(QString::fromLatin1(c.label), c.accent, FigureCard::Look::striped);
        card->setObjectName(QStringLiteral("indicatorCard"));
        card->setIcon(QString::fromLatin1(c.icon));
        if (c.words != c.accent)
            card->setTextColour(c.words);
        card->setHint(QString::fromLatin1(c.badge));
        card->titleLabel()->setObjectName(QStringLiteral("indicatorTitle"));
        card->valueLabel()->setObjectName(QStringLiteral("indicatorValue_") + key);
        card->hintLabel()->setObjectName(QStringLiteral("indicatorBadge"));
    }
    return m_cards;
}

QFrame *AnalyticsScreen::chartCard(QWidget *parent, const QString &objectName, const QString &title, const QString &note,
                                   const std::function<QWidget *(QWidget *card)> &makeChart)
{
    auto *card = new QFrame(parent);
    card->setObjectName(QStringLiteral("analyticsPanel"));
    card->setProperty("chart", objectName);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 14, 16, 14);
    column->setSpacing(12);
    auto *head = new QHBoxLayout();
    auto *titleLabel = AppStyle::label(title, AppTheme::TextRole::title, card);
    titleLabel->setWordWrap(true);
    head->addWidget(titleLabel, 1);
    if (!note.isEmpty()) {
        auto *badge = AppStyle::label(note, AppTheme::TextRole::caption, card);
        badge->setObjectName(QStringLiteral("chartNote"));
        head->addWidget(badge);
    }
    column->addLayout(head);
    QWidget *chart = makeChart(card);
    // A chart that can grow fills its card when the card beside it is taller.
    if (chart->sizePolicy().verticalPolicy() == QSizePolicy::Fixed) {
        column->addWidget(chart);
        column->addStretch(1);
    } else {
        column->addWidget(chart, 1);
    }
    return card;
}

QWidget *AnalyticsScreen::buildCharts(QWidget *parent)
{
    auto *block = new QWidget(parent);
    m_chartGrid = new QGridLayout(block);
    m_chartGrid->setContentsMargins(0, 0, 0, 0);
    m_chartGrid->setSpacing(14);
    m_revenueCard = chartCard(block, QStringLiteral("revenue"), QStringLiteral("Monthly Revenue Trend (12 Months)"),
                              QStringLiteral("Live Stream"), [this](QWidget *card) { return m_revenueChart = new RevenueTrendChart(card); });
    m_topTestsCard = chartCard(block, QStringLiteral("topTests"), QStringLiteral("Top 5 Test Volume Share"), QString(),
                               [this](QWidget *card) { return m_topTestsChart = new TopTestsChart(card); });
    auto *velocity = chartCard(block, QStringLiteral("velocity"), QStringLiteral("Daily Patient Booking Velocity (14 Days)"),
                               QStringLiteral("Peak demand velocity"), [this](QWidget *card) { return m_velocityChart = new VelocityChart(card); });
    m_chartGrid->addWidget(velocity, 2, 0, 1, 5);
    return block;
}

void AnalyticsScreen::keyPressEvent(QKeyEvent *event)
{
    // Inside an audit list its own F5 loads; anywhere else on the page the key comes here.
    if (event->key() == Qt::Key_F5) {
        auto load = m_analytics.fetchAnalytics();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AnalyticsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void AnalyticsScreen::arrange()
{
    const int width = std::min(m_column->width(), analyticsMaxWidth);
    const int sideBySide = width >= 800 ? 1 : 0;
    if (sideBySide != m_sideBySide) {
        m_sideBySide = sideBySide;
        m_chartGrid->removeWidget(m_revenueCard);
        m_chartGrid->removeWidget(m_topTestsCard);
        if (sideBySide) {
            // Each card as tall as its chart, whichever is taller.
            m_chartGrid->addWidget(m_revenueCard, 0, 0, 1, 3, Qt::AlignTop);
            m_chartGrid->addWidget(m_topTestsCard, 0, 3, 1, 2, Qt::AlignTop);
        } else {
            m_chartGrid->addWidget(m_revenueCard, 0, 0, 1, 5);
            m_chartGrid->addWidget(m_topTestsCard, 1, 0, 1, 5);
        }
        for (int c = 0; c < 5; ++c)
            m_chartGrid->setColumnStretch(c, 1);
    }
}

void AnalyticsScreen::refresh()
{
    const AnalyticsProvider &a = m_analytics;
    m_periodBox->setText(a.startDateFormatted() + QStringLiteral(" to ") + a.endDateFormatted());
    m_periodBox->setAccessibleName(QStringLiteral("Period: ") + m_periodBox->text() + QStringLiteral(", choose dates"));
    for (QPushButton *chip : std::as_const(m_presetChips)) {
        const bool on = chip->property("preset").toString() == a.preset();
        chip->setChecked(on);
        AppStyle::setStyleProperty(chip, "selected", on);
    }

    const Loadable<AnalyticsDataModel> figures = a.shownFigures();
    m_state->setState(figures);

    const AnalyticsDataModel &d = figures.value();
    const QStringList values{d.totalRevenue.text(), QString::number(d.totalBookings), d.avgBookingValue.text(),
                             d.totalIncome.text(), d.netProfit.text(), d.pendingPayments.text()};
    const bool loss = d.netProfit.isNegative();
    FigureCard *net = m_cards->figure(4);
    net->setAccent(loss ? AppTheme::danger : AppTheme::success);
    net->setHint(AnalyticsRules::marginText(d.profitMargin) + QStringLiteral("% Margin"));
    for (int i = 0; i < values.size(); ++i) {
        FigureCard *card = m_cards->figure(i);
        card->setValue(values[i]);
        if (a.isStale())
            card->setAccessibleName(card->spokenText() + QStringLiteral(" (figures for ") + a.figuresPeriod() + QLatin1Char(')'));
    }
    m_revenueChart->setEntries(d.revenueTrend);
    m_topTestsChart->setEntries(d.testVolumeData);
    m_velocityChart->setEntries(d.dailyBookingsTrend);
    m_audit->setFigures(figures);
    arrange();
}

QString AnalyticsScreen::exportAddress() const
{
    return ApiConfig::rootUrl() + QStringLiteral("/pathology/analytics/export-pdf?start_date=") + m_analytics.startDateFormatted()
           + QStringLiteral("&end_date=") + m_analytics.endDateFormatted();
}

void AnalyticsScreen::openReportDialog()
{
    const AnalyticsProvider &a = m_analytics;
    const AnalyticsDataModel &d = a.figures().value();
    auto *body = new QFrame();
    body->setObjectName(QStringLiteral("reportSummaryBox"));
    auto *lines = new QVBoxLayout(body);
    lines->setContentsMargins(14, 12, 14, 12);
    lines->setSpacing(8);
    auto addLine = [&](const QString &name, const QString &text) {
        auto *label = AppStyle::label(text, AppTheme::TextRole::body, body);
        label->setObjectName(name);
        // Read-only lines: the mouse selects and copies them, and no caret stands in them.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setAccessibleName(text);
        lines->addWidget(label);
        return label;
    };
    addLine(QStringLiteral("reportPeriod"), QStringLiteral("Report Period: ") + a.period());
    addLine(QStringLiteral("reportRevenue"), QStringLiteral("Total Net Revenue: ") + d.totalRevenue.text());
    addLine(QStringLiteral("reportBookings"), QStringLiteral("Total Bookings: ") + QString::number(d.totalBookings));
    // Figures of another period (the report's failed to load, or is still loading) say whose they are.
    const QString figuresNote = AnalyticsRules::reportFiguresNote(a.period(), a.figuresPeriod());
    if (!figuresNote.isEmpty()) {
        QLabel *note = addLine(QStringLiteral("reportFiguresPeriod"), figuresNote);
        note->setWordWrap(true);
        AppStyle::setTextRole(note, AppTheme::TextRole::danger);
    }
    auto *rule = new QFrame(body);
    rule->setFrameShape(QFrame::HLine);
    rule->setObjectName(QStringLiteral("dialogDivider"));
    lines->addWidget(rule);
    // The address is shown whole, wrapped at its slashes, so that it can be read and copied.
    auto *link = AppStyle::label(QStringLiteral("PDF Link: ") + exportAddress(), AppTheme::TextRole::caption, body);
    link->setObjectName(QStringLiteral("reportLink"));
    link->setWordWrap(true);
    link->setTextInteractionFlags(Qt::TextSelectableByMouse);
    link->setAccessibleName(link->text());
    lines->addWidget(link);

    StandardDialog::Options options;
    options.title = QStringLiteral("Lab Intelligence PDF Report");
    options.icon = QStringLiteral("description");
    options.iconColor = AppTheme::danger;
    options.iconBackground = AppTheme::dangerSoft;
    options.body = body;
    options.secondaryActionText = QStringLiteral("Close");
    options.size = StandardDialogSize::medium;
    StandardDialog::open(this, options);
}

void AnalyticsScreen::openRangePicker()
{
    const QDate today = Clock::instance().now().date();
    auto *body = new QWidget();
    auto *form = new QGridLayout(body);
    form->setContentsMargins(0, 0, 0, 0);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(12);
    form->setColumnStretch(1, 1);
    auto makeDate = [&](const QString &name, const QDate &value) {
        auto *edit = new QDateEdit(body);
        edit->setObjectName(name);
        edit->setCalendarPopup(true);
        edit->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        edit->setDateRange(QDate(2020, 1, 1), Clock::instance().now().addSecs(365 * 24 * 3600).date());
        edit->setDate(value.isValid() ? value : today);
        edit->setMinimumWidth(240);
        return edit;
    };
    QDateEdit *from = makeDate(QStringLiteral("rangeFrom"), m_analytics.startDate().date());
    QDateEdit *to = makeDate(QStringLiteral("rangeTo"), m_analytics.endDate().date());
    auto *fromLabel = new QLabel(QStringLiteral("From"), body);
    auto *toLabel = new QLabel(QStringLiteral("To"), body);
    fromLabel->setBuddy(from);
    toLabel->setBuddy(to);
    from->setAccessibleName(QStringLiteral("From"));
    to->setAccessibleName(QStringLiteral("To"));
    form->addWidget(fromLabel, 0, 0, Qt::AlignVCenter);
    form->addWidget(from, 0, 1);
    form->addWidget(toLabel, 1, 0, Qt::AlignVCenter);
    form->addWidget(to, 1, 1);
    // The last day never comes before the first.
    connect(from, &QDateEdit::dateChanged, to, [to](const QDate &d) {
        if (to->date() < d)
            to->setDate(d);
    });
    connect(to, &QDateEdit::dateChanged, from, [from](const QDate &d) {
        if (from->date() > d)
            from->setDate(d);
    });

    StandardDialog::Options options;
    options.title = QStringLiteral("Choose the period");
    options.icon = QStringLiteral("today");
    options.body = body;
    options.primaryActionText = QStringLiteral("Apply");
    options.secondaryActionText = QStringLiteral("Cancel");
    QPointer<AnalyticsScreen> self(this);
    options.onPrimaryAction = [self, from, to] {
        if (!self)
            return;
        const QDate start = from->date();
        const QDate end = to->date();
        StandardDialog::closeWith(from, true);
        self->m_analytics.setCustomRange(start, end);
    };
    StandardDialog::open(this, options);
}
