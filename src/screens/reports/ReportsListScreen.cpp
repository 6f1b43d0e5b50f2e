#include "screens/reports/ReportsListScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/ReportListRules.h"
#include "models/ReportsTableModel.h"
#include "providers/ReportProvider.h"
#include "screens/reports/IncludedTestsDialog.h"
#include "screens/reports/ReportCard.h"
#include "screens/reports/ReportOutputActions.h"
#include "screens/reports/ReportsTableViews.h"
#include "screens/reports/ResultEntrySheet.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/RecordTableView.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

using namespace ReportListRules;

namespace {

constexpr int maxContentWidth = 1400;
constexpr int outerMargin = 16;

ReportsListScreen::PaymentEditorOpener &paymentEditor()
{
    static ReportsListScreen::PaymentEditorOpener opener;
    return opener;
}

struct ChipSpec {
    QString label;
    QString value;
};
const QList<ChipSpec> chipSpecs{{QStringLiteral("All Reports"), QStringLiteral("all")},
                                {QStringLiteral("Pending Entry"), QStringLiteral("pending")},
                                {QStringLiteral("Pending Approval"), QStringLiteral("in_process")},
                                {QStringLiteral("Approved / Released"), QStringLiteral("approved")}};

QLabel *textLabel(const QString &text, AppTheme::TextRole role, qreal size, QFont::Weight weight, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    AppStyle::setTextRole(label, role, size, weight);
    return label;
}

QPushButton *button(const QString &text, const QString &objectName, const QString &variant, QWidget *parent = nullptr)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(objectName);
    b->setAccessibleName(text);
    b->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(b, "variant", variant);
    return b;
}

int pageCount(int n) { return n == 0 ? 1 : (n + ReportsListScreen::pageSize - 1) / ReportsListScreen::pageSize; }

} // namespace

void ReportsListScreen::setPaymentEditorOpener(PaymentEditorOpener opener) { paymentEditor() = std::move(opener); }

bool ReportsListScreen::hasPaymentEditor() { return bool(paymentEditor()); }

ReportsListScreen::ReportsListScreen(ReportProvider &reports, QWidget *parent) : QWidget(parent), m_reports(reports)
{
    setObjectName(QStringLiteral("reportsScreen"));
    setAccessibleName(QStringLiteral("Reports"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("reportsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll);

    auto *page = new QWidget();
    page->setAutoFillBackground(false);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(outerMargin + 16, 20, outerMargin + 16, 20);
    auto *column = new QWidget(page);
    column->setObjectName(QStringLiteral("reportsColumn"));
    column->setMaximumWidth(maxContentWidth - 2 * (outerMargin + 16));
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *blocks = new QVBoxLayout(column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(14);
    centre->addWidget(column, 0, Qt::AlignTop);
    m_scroll->setWidget(page);

    blocks->addWidget(buildBanner());
    blocks->addWidget(buildChips());
    blocks->addWidget(buildSearch());
    blocks->addWidget(buildCountLine());
    blocks->addWidget(buildContent());
    blocks->addStretch(1);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, [this] { auto load = m_reports.fetchReports(); });

    // A failed reload keeps what was shown and says so once.
    connect(&m_reports, &ReportProvider::changed, this, [this, wasLoading = false]() mutable {
        const bool loading = m_reports.isLoading();
        if (wasLoading && !loading && m_reports.status() == LoadStatus::failed && m_reports.hasReports() && isVisible())
            MessageBar::show(this, QStringLiteral("The reports could not be refreshed; the list shows the last good load. ")
                                       + m_reports.loadError().value_or(QString()),
                             MessageBar::Kind::failure);
        wasLoading = loading;
        refresh();
    });
    refresh();
}

ReportsListScreen::~ReportsListScreen() = default;

void ReportsListScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_firstShown)
        return;
    m_firstShown = true;
    QPointer<ReportsListScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            auto load = self->m_reports.fetchReports();
    });
}

bool ReportsListScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        QPointer<ReportsListScreen> self(this);
        QMetaObject::invokeMethod(this, [self] {
            if (self && cardColumns(self->contentWidth()) != self->m_cardColumns)
                self->arrangeCards();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

int ReportsListScreen::contentWidth() const
{
    const int viewport = m_scroll->viewport()->width();
    return std::max(0, std::min(viewport, maxContentWidth) - 2 * (outerMargin + 16));
}

QWidget *ReportsListScreen::buildBanner()
{
    auto *banner = new QFrame();
    banner->setObjectName(QStringLiteral("reportsBanner"));
    auto *row = new QHBoxLayout(banner);
    row->setContentsMargins(22, 18, 22, 18);
    row->setSpacing(14);
    auto *icon = new QLabel(banner);
    icon->setPixmap(Icons::pixmap(QStringLiteral("assignment_turned_in"), QColor(0x5E, 0xEA, 0xD4), 30, devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(3);
    auto *title = new QLabel(QStringLiteral("Report Entry & Approval Workflow"), banner);
    title->setObjectName(QStringLiteral("reportsBannerTitle"));
    title->setFont(AppTheme::font(19, QFont::ExtraBold));
    title->setWordWrap(true);
    texts->addWidget(title);
    auto *line = new QLabel(QStringLiteral("Enter diagnostic parameters, review flags & approve patient reports"), banner);
    line->setObjectName(QStringLiteral("reportsBannerLine"));
    line->setFont(AppTheme::font(12.5, QFont::Medium));
    line->setWordWrap(true);
    texts->addWidget(line);
    row->addLayout(texts, 1);
    auto *refresh = button(QStringLiteral("Refresh"), QStringLiteral("reportsRefresh"), QStringLiteral("primary"), banner);
    refresh->setIcon(Icons::icon(QStringLiteral("refresh"), Qt::white));
    connect(refresh, &QPushButton::clicked, this, [this] { auto load = m_reports.fetchReports(); });
    row->addWidget(refresh);
    return banner;
}

QWidget *ReportsListScreen::buildChips()
{
    auto *scroll = new QScrollArea();
    scroll->setObjectName(QStringLiteral("reportChipsScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    AppStyle::setStyleProperty(scroll, "surface", QStringLiteral("clear"));
    scroll->viewport()->setAutoFillBackground(false);
    auto *strip = new QWidget();
    strip->setAutoFillBackground(false);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 2, 0, 2);
    row->setSpacing(8);
    for (const ChipSpec &spec : chipSpecs) {
        auto *chip = new QPushButton(spec.label, strip);
        chip->setObjectName(QStringLiteral("reportChip_") + spec.value);
        chip->setAccessibleName(spec.label);
        chip->setProperty("status", spec.value);
        chip->setProperty("label", spec.label);
        chip->setCheckable(true);
        chip->setAutoExclusive(true);
        chip->setCursor(Qt::PointingHandCursor);
        const QString value = spec.value;
        // A press on the chosen chip loads again too.
        connect(chip, &QPushButton::clicked, this, [this, value] { m_reports.setStatusFilter(value); });
        row->addWidget(chip);
        m_chips << chip;
    }
    row->addStretch(1);
    scroll->setWidget(strip);
    // Room for the sideways scroll bar of a narrow window below the chips, not over them.
    scroll->setFixedHeight(strip->sizeHint().height() + scroll->horizontalScrollBar()->sizeHint().height() + 4);
    return scroll;
}

QWidget *ReportsListScreen::buildSearch()
{
    m_search = new QLineEdit();
    m_search->setObjectName(QStringLiteral("reportsSearch"));
    m_search->setPlaceholderText(QStringLiteral("Search Patient, Booking # or phone..."));
    m_search->setAccessibleName(QStringLiteral("Search Patient, Booking # or phone..."));
    m_search->setClearButtonEnabled(true);
    m_search->addAction(Icons::icon(QStringLiteral("search"), AppTheme::hint), QLineEdit::LeadingPosition);
    m_search->setMinimumHeight(40);
    // Typing filters what is loaded; the next load sends the text as typed.
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) { m_reports.setSearchQuery(text); });
    return m_search;
}

QWidget *ReportsListScreen::buildCountLine()
{
    auto *line = new QWidget();
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    m_count = textLabel(QString(), AppTheme::TextRole::title, 14, QFont::Bold, line);
    m_count->setObjectName(QStringLiteral("reportsCount"));
    row->addWidget(m_count, 1);
    auto *modes = new QFrame(line);
    modes->setObjectName(QStringLiteral("viewModeSwitch"));
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(3, 3, 3, 3);
    modeRow->setSpacing(2);
    const QList<std::tuple<QString, QString, QString>> specs{
        {QStringLiteral("Table View"), QStringLiteral("table"), QStringLiteral("table_rows")},
        {QStringLiteral("Cards View"), QStringLiteral("cards"), QStringLiteral("grid_view")}};
    for (const auto &[label, mode, icon] : specs) {
        auto *b = new QPushButton(label, modes);
        b->setObjectName(QStringLiteral("viewMode_") + mode);
        b->setAccessibleName(label);
        b->setProperty("mode", mode);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setIcon(Icons::icon(icon, AppTheme::muted));
        const QString chosen = mode;
        connect(b, &QPushButton::clicked, this, [this, chosen] { setViewMode(chosen); });
        modeRow->addWidget(b);
        m_modeButtons << b;
    }
    row->addWidget(modes);
    return line;
}

QWidget *ReportsListScreen::buildContent()
{
    m_stack = new QStackedWidget();
    m_stack->setObjectName(QStringLiteral("reportsContent"));

    m_loading = new QFrame(m_stack);
    m_loading->setObjectName(QStringLiteral("reportsLoading"));
    AppStyle::setStyleProperty(m_loading, "surface", QStringLiteral("stateCard"));
    {
        auto *row = new QHBoxLayout(m_loading);
        row->setContentsMargins(16, 36, 16, 36);
        row->addStretch(1);
        row->addWidget(new BusySpinner(26, 2.6, AppTheme::primary, m_loading));
        row->addStretch(1);
    }
    m_stack->addWidget(m_loading);

    m_empty = new QFrame(m_stack);
    m_empty->setObjectName(QStringLiteral("reportsEmpty"));
    AppStyle::setStyleProperty(m_empty, "surface", QStringLiteral("stateCard"));
    {
        auto *column = new QVBoxLayout(m_empty);
        column->setContentsMargins(20, 32, 20, 32);
        column->setSpacing(8);
        auto *icon = new QLabel(m_empty);
        icon->setPixmap(Icons::pixmap(QStringLiteral("description"), AppTheme::hint, 46, devicePixelRatioF()));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        m_emptyText = textLabel(QString(), AppTheme::TextRole::title, 15, QFont::Bold, m_empty);
        m_emptyText->setObjectName(QStringLiteral("reportsEmptyText"));
        m_emptyText->setAlignment(Qt::AlignCenter);
        m_emptyText->setWordWrap(true);
        column->addWidget(m_emptyText);
        m_emptyHint = textLabel(QString(), AppTheme::TextRole::caption, 12.5, QFont::Normal, m_empty);
        m_emptyHint->setObjectName(QStringLiteral("reportsEmptyHint"));
        m_emptyHint->setAlignment(Qt::AlignCenter);
        m_emptyHint->setWordWrap(true);
        column->addWidget(m_emptyHint);
        auto *buttons = new QHBoxLayout();
        buttons->addStretch(1);
        auto *retry = button(QStringLiteral("Try Again"), QStringLiteral("reportsRetry"), QStringLiteral("outline"), m_empty);
        connect(retry, &QPushButton::clicked, this, [this] { auto load = m_reports.fetchReports(); });
        buttons->addWidget(retry);
        auto *create = button(QStringLiteral("Create New Booking"), QStringLiteral("createBookingButton"), QStringLiteral("primary"), m_empty);
        connect(create, &QPushButton::clicked, this, [this] { Router::go(this, Page::bookingWizard); });
        buttons->addWidget(create);
        buttons->addStretch(1);
        column->addSpacing(6);
        column->addLayout(buttons);
    }
    m_stack->addWidget(m_empty);

    m_tablePanel = new QFrame(m_stack);
    m_tablePanel->setObjectName(QStringLiteral("reportsTablePanel"));
    {
        auto *column = new QVBoxLayout(m_tablePanel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(10);
        m_model = new ReportsTableModel(this);
        m_table = ReportsTableViews::makeTable(
            m_model,
            [this](const QString &key, int row) {
                if (const ReportModel *report = m_model->reportAt(row))
                    runAction(key, *report);
            },
            m_tablePanel);
        // Enter (or a double click) on a row opens its result entry; the context menu
        // offers every action of the row by name.
        connect(m_table, &QAbstractItemView::activated, this, [this](const QModelIndex &index) {
            if (index.column() == ReportsTableModel::Actions)
                return;
            if (const ReportModel *report = m_model->reportAt(index.row()))
                openResultEntry(*report);
        });
        m_table->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_table, &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
            QModelIndex index = m_table->indexAt(pos);
            if (!index.isValid())
                index = m_table->currentIndex();
            const ReportModel *found = index.isValid() ? m_model->reportAt(index.row()) : nullptr;
            if (!found)
                return;
            const ReportModel report = *found;
            QMenu menu(m_table);
            for (const QString &key : ReportsTableModel::actionKeys(report, hasPaymentEditor())) {
                QAction *action = menu.addAction(ReportsTableModel::actionText(report, key));
                action->setObjectName(QStringLiteral("rowAction_") + key);
                connect(action, &QAction::triggered, this, [this, key, report] { runAction(key, report); });
            }
            menu.exec(m_table->viewport()->mapToGlobal(pos));
        });
        column->addWidget(m_table);
        m_tablePager = new TablePaginationBar(m_tablePanel);
        m_tablePager->setObjectName(QStringLiteral("reportsTablePager"));
        connect(m_tablePager, &TablePaginationBar::pageChanged, this, [this](int page) {
            m_currentPage = page;
            refreshContent();
        });
        column->addWidget(m_tablePager);
    }
    m_stack->addWidget(m_tablePanel);

    m_cardsPanel = new QWidget(m_stack);
    m_cardsPanel->setObjectName(QStringLiteral("reportsCards"));
    {
        auto *column = new QVBoxLayout(m_cardsPanel);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        m_cardGrid = new QGridLayout();
        m_cardGrid->setSpacing(12);
        column->addLayout(m_cardGrid);
        m_cardsPager = new TablePaginationBar(m_cardsPanel);
        m_cardsPager->setObjectName(QStringLiteral("reportsCardsPager"));
        connect(m_cardsPager, &TablePaginationBar::pageChanged, this, [this](int page) {
            m_currentPage = page;
            refreshContent();
        });
        column->addWidget(m_cardsPager);
    }
    m_stack->addWidget(m_cardsPanel);
    return m_stack;
}

void ReportsListScreen::setViewMode(const QString &mode)
{
    if (mode != QLatin1String("table") && mode != QLatin1String("cards"))
        return;
    m_viewMode = mode;
    refresh();
}

QList<ReportModel> ReportsListScreen::filteredReports() const
{
    return filtered(m_reports.reports(), m_reports.searchQuery(), m_reports.statusFilter());
}

QList<ReportModel> ReportsListScreen::pageReports() const
{
    const QList<ReportModel> all = filteredReports();
    const int n = int(all.size());
    const int page = std::clamp(m_currentPage, 1, pageCount(n));
    const int from = (page - 1) * pageSize;
    return all.mid(from, std::min(page * pageSize, n) - from);
}

void ReportsListScreen::refresh()
{
    if (m_search->text() != m_reports.searchQuery())
        m_search->setText(m_reports.searchQuery());
    refreshChips();
    for (QPushButton *b : std::as_const(m_modeButtons)) {
        const bool on = b->property("mode").toString() == m_viewMode;
        b->setChecked(on);
        if (b->property("segment").toString() != (on ? QLatin1String("on") : QLatin1String("off"))) {
            b->setIcon(Icons::icon(b->property("mode").toString() == QLatin1String("table") ? QStringLiteral("table_rows")
                                                                                            : QStringLiteral("grid_view"),
                                   on ? QColor(Qt::white) : AppTheme::muted));
            AppStyle::setStyleProperty(b, "segment", on ? QStringLiteral("on") : QStringLiteral("off"));
        }
    }
    refreshContent();
}

void ReportsListScreen::refreshChips()
{
    for (QPushButton *chip : std::as_const(m_chips)) {
        const QString value = chip->property("status").toString();
        const qint64 count = value == QLatin1String("all") ? m_reports.reports().size() : m_reports.count(value);
        const QString label = chip->property("label").toString();
        chip->setText(count > 0 ? label + QStringLiteral("   ") + QString::number(count) : label);
        chip->setAccessibleName(count > 0 ? label + QStringLiteral(", ") + QString::number(count) : label);
        const bool on = value == m_reports.statusFilter();
        chip->setChecked(on);
        const QString look = on ? QStringLiteral("on") : QStringLiteral("off");
        if (chip->property("reportChip").toString() != look) {
            chip->setFont(AppTheme::font(12.5, on ? QFont::Bold : QFont::Medium));
            AppStyle::setStyleProperty(chip, "reportChip", look);
        }
    }
}

void ReportsListScreen::refreshContent()
{
    const QList<ReportModel> all = filteredReports();
    const int n = int(all.size());
    const int page = std::clamp(m_currentPage, 1, pageCount(n));

    // The spinner stands in for the entries until there are entries to show. Before the
    // first answer, or while a chip's load runs and what was loaded before holds none of
    // its reports, nothing is known to be empty yet.
    if (!m_reports.hasLoaded() || (m_reports.isLoading() && n == 0)) {
        m_count->setText(QStringLiteral("Loading reports..."));
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    m_count->setText(countText(n));
    if (n == 0) {
        const bool failed = !m_reports.hasReports() && m_reports.loadError().has_value();
        m_emptyText->setText(failed ? QStringLiteral("The reports could not be loaded.") : QStringLiteral("No diagnostic reports found."));
        m_emptyHint->setText(failed ? m_reports.loadError().value_or(QString())
                                    : QStringLiteral("Patient bookings registered via 3-Step Wizard will automatically appear here "
                                                     "for report entry."));
        m_empty->findChild<QPushButton *>(QStringLiteral("reportsRetry"))->setVisible(failed);
        m_empty->findChild<QPushButton *>(QStringLiteral("createBookingButton"))->setVisible(!failed);
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    const QList<ReportModel> rows = pageReports();
    if (m_viewMode == QLatin1String("table")) {
        m_model->setOffersPayment(hasPaymentEditor());
        m_model->setRows(rows, (page - 1) * pageSize);
        m_tablePager->setState(n, page, pageSize);
        m_stack->setCurrentWidget(m_tablePanel);
        return;
    }
    while (m_cards.size() < rows.size())
        m_cards << new ReportCard(*this, m_cardsPanel);
    for (int i = 0; i < m_cards.size(); ++i) {
        if (i < rows.size())
            m_cards[i]->setReport(rows[i]);
        m_cards[i]->setVisible(i < rows.size());
    }
    arrangeCards();
    m_cardsPager->setState(n, page, pageSize);
    m_stack->setCurrentWidget(m_cardsPanel);
}

void ReportsListScreen::arrangeCards()
{
    m_cardColumns = cardColumns(contentWidth());
    for (ReportCard *card : std::as_const(m_cards))
        m_cardGrid->removeWidget(card);
    int placed = 0;
    for (ReportCard *card : std::as_const(m_cards)) {
        if (card->isHidden())
            continue;
        m_cardGrid->addWidget(card, placed / m_cardColumns, placed % m_cardColumns, Qt::AlignTop);
        ++placed;
    }
    for (int c = 0; c < 2; ++c)
        m_cardGrid->setColumnStretch(c, c < m_cardColumns ? 1 : 0);
}

void ReportsListScreen::runAction(const QString &key, const ReportModel &report)
{
    if (key == QLatin1String("tests"))
        showIncludedTests(report, report.booking ? report.booking->tests : QList<TestModel>(), std::nullopt);
    else if (key == QLatin1String("results"))
        openResultEntry(report);
    else if (key == QLatin1String("payment")) {
        if (hasPaymentEditor()) {
            QPointer<ReportsListScreen> self(this);
            paymentEditor()(this, report, [self] {
                if (self)
                    auto load = self->m_reports.fetchReports();
            });
        }
    } else if (key == QLatin1String("approve"))
        auto task = handleApprove(report);
    else if (key == QLatin1String("delete"))
        auto task = handleDelete(report);
    else if (key == QLatin1String("view"))
        Router::openReportDetail(this, report);
    else if (key == QLatin1String("print") || key == QLatin1String("pdf"))
        auto task = ReportOutputActions::showPrintFormatDialog(this, report);
    else if (key == QLatin1String("invoice"))
        auto task = ReportOutputActions::showReportInvoiceFormatDialog(this, report);
    else if (key == QLatin1String("whatsapp"))
        auto task = ReportOutputActions::handleWhatsApp(this, report);
    else if (key == QLatin1String("email"))
        ReportOutputActions::handleEmail(this, report);
}

void ReportsListScreen::openResultEntry(const ReportModel &report)
{
    QPointer<ReportsListScreen> self(this);
    ResultEntrySheet::open(this, report, [self] {
        if (self)
            auto load = self->m_reports.fetchReports();
    });
}

QCoro::Task<void> ReportsListScreen::handleApprove(ReportModel report)
{
    QPointer<ReportsListScreen> self(this);
    const QString number = report.booking ? report.booking->bookingNo : QString::number(report.bookingId);
    const std::optional<bool> yes = co_await StandardDialog::confirm(
        this, QStringLiteral("Approve & Release Report"),
        QStringLiteral("Are you sure you want to approve and release the diagnostic report for Booking #") + number
            + QStringLiteral("? This will generate the final digital signature and QR verification link."),
        QStringLiteral("Confirm Approval"), QStringLiteral("verified"));
    if (!self || !yes || !*yes)
        co_return;
    // The provider loads the list again whatever the answer.
    const WriteOutcome outcome = co_await self->m_reports.approveReport(report.id);
    if (!self)
        co_return;
    if (outcome.done())
        MessageBar::show(self, QStringLiteral("Report approved & released successfully!"), MessageBar::Kind::success);
    else if (outcome.refused())
        MessageBar::show(self, outcome.refusalText(QStringLiteral("Failed to approve report.")), MessageBar::Kind::failure);
    else
        MessageBar::show(self, QStringLiteral("No clear answer from the server: the report may have been approved. The list is "
                                              "being reloaded; check the report there."), MessageBar::Kind::plain, 8000);
}

QCoro::Task<void> ReportsListScreen::handleDelete(ReportModel report)
{
    QPointer<ReportsListScreen> self(this);
    const QString label = report.booking ? report.booking->bookingNo : QStringLiteral("BK-") + QString::number(report.id);
    const std::optional<bool> yes = co_await StandardDialog::confirm(
        this, QStringLiteral("Delete Report"),
        QStringLiteral("Are you sure you want to delete the test report for ") + patientName(report) + QStringLiteral(" (#") + label
            + QStringLiteral(")? This action cannot be undone."),
        QStringLiteral("Delete Report"), QStringLiteral("error"), true);
    if (!self || !yes || !*yes)
        co_return;
    const WriteOutcome outcome = co_await self->m_reports.deleteReport(report.id);
    if (!self)
        co_return;
    if (outcome.done())
        MessageBar::show(self, QStringLiteral("Report deleted successfully."), MessageBar::Kind::success, 4000);
    else if (outcome.refused())
        MessageBar::show(self, outcome.message.isEmpty() ? QStringLiteral("Failed to delete report.") : outcome.message,
                         MessageBar::Kind::failure);
    else
        MessageBar::show(self, QStringLiteral("No clear answer from the server: the report may have been deleted. The list is "
                                              "being reloaded; check it there."), MessageBar::Kind::plain, 8000);
}

void ReportsListScreen::showIncludedTests(const ReportModel &report, const QList<TestModel> &tests, const std::optional<QString> &title)
{
    IncludedTestsDialog::open(this, report, tests, title);
}
