#include "screens/financials/FinancialsScreen.h"

#include "config/AppTheme.h"
#include "models/FinanceEntryDraft.h"
#include "providers/FinancialsProvider.h"
#include "screens/financials/FinanceEntrySheet.h"
#include "screens/financials/LedgerViews.h"
#include "widgets/AppStyle.h"
#include "widgets/BusySpinner.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/RecordTableView.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int outerSide = 28;
constexpr int fabSize = 56;

// A summary card filled with its colour: the icon on a translucent square, then the
// title, the value and the subtitle, all in white.
class SummaryCard : public QFrame {
public:
    SummaryCard(const QColor &ground, const QString &icon, const QString &title, QLabel *&value, QLabel *&subtitle, QWidget *parent)
        : QFrame(parent), m_ground(ground)
    {
        setMinimumHeight(96);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(16, 14, 16, 14);
        row->setSpacing(14);
        auto *iconBox = new QLabel(this);
        iconBox->setObjectName(QStringLiteral("summaryIcon"));
        iconBox->setFixedSize(44, 44);
        iconBox->setAlignment(Qt::AlignCenter);
        iconBox->setPixmap(Icons::pixmap(icon, AppTheme::surface, 24, devicePixelRatioF()));
        row->addWidget(iconBox, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(2);
        auto *heading = new QLabel(title, this);
        AppStyle::setTextRole(heading, AppTheme::TextRole::onAccent, 12.5, QFont::Medium);
        texts->addWidget(heading);
        value = new QLabel(this);
        AppStyle::setTextRole(value, AppTheme::TextRole::onAccent, 24, QFont::ExtraBold);
        texts->addWidget(value);
        subtitle = new QLabel(this);
        subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        AppStyle::setTextRole(subtitle, AppTheme::TextRole::onAccent, 12);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        setProperty("title", title);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_ground);
        p.drawRoundedRect(QRectF(rect()), 16, 16);
        p.setBrush(AppTheme::onAccentWash);
        p.drawRoundedRect(QRectF(16, height() / 2.0 - 22, 44, 44), 10, 10);
    }

private:
    QColor m_ground;
};

QPushButton *outlineButton(const QString &text, const QString &objectName, const QString &icon = QString())
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::Bold));
    if (!icon.isEmpty())
        button->setIcon(Icons::icon(icon, AppTheme::teal));
    AppStyle::setStyleProperty(button, "variant", QStringLiteral("outline"));
    return button;
}

void setSegmentLook(QPushButton *button, bool on)
{
    const QString segment = on ? QStringLiteral("on") : QStringLiteral("off");
    if (button->property("segment").toString() == segment)
        return;
    button->setFont(AppTheme::font(13, on ? QFont::Bold : QFont::Medium));
    AppStyle::setStyleProperty(button, "segment", segment);
}

QString wholeRupees(const std::optional<double> &amount)
{
    return amount ? QStringLiteral("\u20B9") + QString::number(std::round(*amount), 'f', 0) : QStringLiteral("---");
}

} // namespace

FinancialsScreen::FinancialsScreen(FinancialsProvider &financials, QWidget *parent) : QWidget(parent), m_financials(financials)
{
    setObjectName(QStringLiteral("financialsScreen"));
    setAccessibleName(QStringLiteral("Income & Expense Summary (P&L)"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("financialsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    AppStyle::setStyleProperty(m_scroll, "surface", QStringLiteral("clear"));
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    outer->addWidget(m_scroll);

    auto *page = new QWidget();
    page->setObjectName(QStringLiteral("financialsPage"));
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(outerSide, 20, outerSide, 20 + fabSize);
    m_column = new QWidget(page);
    m_column->setObjectName(QStringLiteral("financialsColumn"));
    m_column->setMaximumWidth(maxContentWidth - 2 * outerSide);
    m_column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *blocks = new QVBoxLayout(m_column);
    blocks->setContentsMargins(0, 0, 0, 0);
    blocks->setSpacing(14);
    centre->addWidget(m_column, 0, Qt::AlignTop);
    m_scroll->setWidget(page);

    m_incomeModel = new LedgerTableModel(Kind::income, this);
    m_expenseModel = new LedgerTableModel(Kind::expense, this);

    blocks->addWidget(buildHeader());
    m_loadingBar = new QProgressBar();
    m_loadingBar->setObjectName(QStringLiteral("financialsLoadingBar"));
    m_loadingBar->setAccessibleName(QStringLiteral("Loading"));
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedHeight(3);
    blocks->addWidget(m_loadingBar);
    blocks->addWidget(buildLoadError());
    blocks->addWidget(buildSummary());
    blocks->addWidget(buildTabs());
    blocks->addWidget(buildCountLine());
    blocks->addWidget(buildContent());
    blocks->addStretch(1);

    m_add = new QPushButton(this);
    m_add->setObjectName(QStringLiteral("fab_add_financial"));
    m_add->setAccessibleName(QStringLiteral("Add Financial Entry"));
    m_add->setToolTip(QStringLiteral("Add Financial Entry"));
    m_add->setIcon(Icons::icon(QStringLiteral("add_circle"), AppTheme::surface));
    m_add->setIconSize(QSize(28, 28));
    m_add->setFixedSize(fabSize, fabSize);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, &FinancialsScreen::openAddChoice);

    auto *refreshKey = new QShortcut(QKeySequence(Qt::Key_F5), this);
    refreshKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(refreshKey, &QShortcut::activated, this, &FinancialsScreen::reload);
    auto *addKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    addKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(addKey, &QShortcut::activated, this, &FinancialsScreen::openAddChoice);
    connect(&m_financials, &FinancialsProvider::changed, this, &FinancialsScreen::refresh);
    arrange();
    refresh();
}

FinancialsScreen::~FinancialsScreen() = default;

void FinancialsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    refreshLedger();
    if (m_firstShown)
        return;
    m_firstShown = true;
    // The figures are loaded when the page first shows, after its first frame.
    QPointer<FinancialsScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->reload();
    });
}

void FinancialsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_add->move(width() - fabSize - 24, height() - fabSize - 24);
    m_add->raise();
    refreshLedger();
}

bool FinancialsScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize && !m_arrangeScheduled) {
        m_arrangeScheduled = true;
        QMetaObject::invokeMethod(this, [this] {
            m_arrangeScheduled = false;
            arrange();
        }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void FinancialsScreen::reload() { m_financials.requestReload(); }

int FinancialsScreen::currentLedger() const { return m_tabs->currentIndex(); }

void FinancialsScreen::selectLedger(int ledger) { m_tabs->setCurrentIndex(ledger); }

QString FinancialsScreen::effectiveViewMode() const
{
    if (!m_viewMode.isEmpty())
        return m_viewMode;
    const QWidget *frame = window();
    return (frame ? frame->width() : width()) >= 900 ? QStringLiteral("table") : QStringLiteral("cards");
}

void FinancialsScreen::setViewMode(const QString &mode)
{
    m_viewMode = mode;
    refreshLedger();
}

QString FinancialsScreen::summaryMoney(const std::optional<double> &amount)
{
    return amount ? QStringLiteral("\u20B9") + QString::number(*amount, 'f', 2) : QStringLiteral("---");
}

QString FinancialsScreen::splitLine(const std::optional<double> &test, const std::optional<double> &custom)
{
    return QStringLiteral("Test: %1 | Custom: %2").arg(wholeRupees(test), wholeRupees(custom));
}

QString FinancialsScreen::deleteQuestion(const LedgerEntry &entry)
{
    const QString amount = entry.amountKnown ? QStringLiteral("\u20B9") + QString::number(entry.amount, 'f', 2) : QStringLiteral("---");
    return QStringLiteral("Are you sure you want to delete \"%1\" (%2)?").arg(entry.category, amount);
}

void FinancialsScreen::arrange()
{
    const int width = std::max(0, std::min(m_scroll->viewport()->width(), maxContentWidth) - 2 * outerSide);
    const int columns = width >= 750 ? 3 : 2;
    if (columns == m_summaryColumns)
        return;
    m_summaryColumns = columns;
    for (QWidget *card : std::as_const(m_summaryCards))
        m_summaryGrid->removeWidget(card);
    if (columns == 3) {
        for (int i = 0; i < 3; ++i) {
            m_summaryGrid->addWidget(m_summaryCards[i], 0, i);
            m_summaryGrid->setColumnStretch(i, 1);
        }
    } else {
        m_summaryGrid->addWidget(m_summaryCards[0], 0, 0, 1, 2);
        m_summaryGrid->addWidget(m_summaryCards[1], 1, 0);
        m_summaryGrid->addWidget(m_summaryCards[2], 1, 1);
        m_summaryGrid->setColumnStretch(2, 0);
    }
    const bool wide = columns == 3;
    m_expenseSubtitle->setProperty("wide", wide);
    m_netSubtitle->setProperty("wide", wide);
    refresh();
}

void FinancialsScreen::refresh()
{
    const FinancialsTotals &totals = m_financials.totals();
    const bool wide = m_summaryColumns == 3;
    m_incomeValue->setText(summaryMoney(totals.income));
    m_incomeSplit->setText(splitLine(totals.testIncome, totals.customIncome));
    m_expenseValue->setText(summaryMoney(totals.expense));
    m_expenseSubtitle->setText(wide ? QStringLiteral("Custom Expense Entries") : QStringLiteral("Expenses"));
    m_netValue->setText(summaryMoney(totals.netProfit));
    if (!totals.netProfit)
        m_netSubtitle->setText(QStringLiteral("Not known"));
    else if (*totals.netProfit >= 0)
        m_netSubtitle->setText(wide ? QStringLiteral("Net Earnings (Profit)") : QStringLiteral("Profit"));
    else
        m_netSubtitle->setText(wide ? QStringLiteral("Net Deficit (Loss)") : QStringLiteral("Loss"));
    const QList<QLabel *> values{m_incomeValue, m_expenseValue, m_netValue};
    const QList<QLabel *> subtitles{m_incomeSplit, m_expenseSubtitle, m_netSubtitle};
    for (int i = 0; i < m_summaryCards.size(); ++i)
        m_summaryCards[i]->setAccessibleName(QStringLiteral("%1: %2, %3")
                                                 .arg(m_summaryCards[i]->property("title").toString(), values[i]->text(), subtitles[i]->text()));

    m_tabs->setTabText(0, QStringLiteral("Income Ledger (%1)").arg(m_financials.incomes().size()));
    m_tabs->setTabText(1, QStringLiteral("Expense Ledger (%1)").arg(m_financials.expenses().size()));

    m_loadingBar->setVisible(m_financials.isLoading() && m_financials.hasLoaded());
    const std::optional<QString> error = m_financials.loadError();
    m_loadError->setVisible(error.has_value() && !m_financials.isLoading());
    if (error) {
        m_loadErrorText->setText((m_financials.hasLoaded()
                                      ? QStringLiteral("The figures could not be refreshed; those shown are from the last good load. ")
                                      : QStringLiteral("The income and expenses could not be loaded. "))
                                 + *error);
        if (*error != m_reportedError && !m_financials.isLoading() && isVisible())
            MessageBar::show(this, QStringLiteral("Income and expenses could not be loaded: ") + *error, MessageBar::Kind::failure);
        m_reportedError = *error;
    } else {
        m_reportedError.clear();
    }
    const int skipped = m_financials.skippedRows();
    m_skipped->setVisible(skipped > 0);
    if (skipped > 0)
        m_skippedText->setText(QStringLiteral("%1 ledger %2 could not be read and %3 left out; the totals are the server's.")
                                   .arg(skipped)
                                   .arg(skipped == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
                                        skipped == 1 ? QStringLiteral("is") : QStringLiteral("are")));

    m_incomeModel->setIncomes(m_financials.incomes());
    m_expenseModel->setExpenses(m_financials.expenses());
    refreshLedger();
}

void FinancialsScreen::refreshLedger()
{
    if (!m_tabs)
        return;
    const bool income = currentLedger() == 0;
    LedgerTableModel *model = income ? m_incomeModel : m_expenseModel;
    const int n = model->totalRows();
    m_count->setText(QStringLiteral("%1 %2").arg(n).arg(income ? QStringLiteral("Income Records") : QStringLiteral("Expense Records")));

    const QString mode = effectiveViewMode();
    for (QPushButton *button : std::as_const(m_modeButtons)) {
        const bool on = button->property("mode").toString() == mode;
        button->setChecked(on);
        setSegmentLook(button, on);
        button->setIcon(Icons::icon(button->property("iconName").toString(), on ? AppTheme::surface : AppTheme::muted));
    }

    const bool firstLoad = !m_financials.hasLoaded() && (m_financials.isLoading() || !m_firstShown);
    m_loadingCard->setVisible(firstLoad);
    const bool rows = !firstLoad && n > 0;
    const bool table = mode == QLatin1String("table");
    m_incomeTable->setVisible(rows && income && table);
    m_expenseTable->setVisible(rows && !income && table);
    m_incomeCards->setVisible(rows && income && !table);
    m_expenseCards->setVisible(rows && !income && !table);
    // Cards are made only for the ledger shown as cards on a page on screen: fifty card
    // widgets cost far more than a table's rows.
    const auto attach = [this](CardListView *cards, LedgerTableModel *ledger) {
        const bool shown = isVisible() && cards->isVisibleTo(this);
        if (shown != (cards->model() == ledger))
            cards->setModel(shown ? ledger : nullptr);
    };
    attach(m_incomeCards, m_incomeModel);
    attach(m_expenseCards, m_expenseModel);
    m_pager->setVisible(rows);
    if (rows)
        m_pager->setState(n, model->shownPage(), LedgerTableModel::pageSize);
    const bool empty = !firstLoad && n == 0;
    m_empty->setVisible(empty);
    if (empty) {
        const bool failed = m_financials.loadError().has_value() && !m_financials.hasLoaded();
        m_emptyText->setText(failed ? QStringLiteral("The ledger could not be loaded. Press Retry above.")
                             : income ? QStringLiteral("No income records found.")
                                      : QStringLiteral("No expense records found."));
        m_emptyIcon->setPixmap(Icons::pixmap(income ? QStringLiteral("payments") : QStringLiteral("receipt_long"), AppTheme::hint, 44,
                                             devicePixelRatioF()));
    }
}

QWidget *FinancialsScreen::buildHeader()
{
    auto *header = new QWidget();
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("payments"), AppTheme::teal, 28, header));
    auto *title = new QLabel(QStringLiteral("Income & Expense Summary (P&L)"), header);
    title->setObjectName(QStringLiteral("financialsTitle"));
    AppStyle::setTextRole(title, AppTheme::TextRole::heading, 22, QFont::Bold);
    row->addWidget(title, 1);
    auto *refresh = outlineButton(QStringLiteral("Refresh"), QStringLiteral("financialsRefresh"), QStringLiteral("refresh"));
    refresh->setToolTip(QStringLiteral("Refresh (F5)"));
    connect(refresh, &QPushButton::clicked, this, &FinancialsScreen::reload);
    row->addWidget(refresh);
    return header;
}

QWidget *FinancialsScreen::buildSummary()
{
    auto *block = new QWidget();
    block->setObjectName(QStringLiteral("financialsSummary"));
    m_summaryGrid = new QGridLayout(block);
    m_summaryGrid->setContentsMargins(0, 0, 0, 0);
    m_summaryGrid->setSpacing(12);
    auto *income = new SummaryCard(AppTheme::success, QStringLiteral("keyboard_arrow_down"), QStringLiteral("Total Combined Income"),
                                   m_incomeValue, m_incomeSplit, block);
    income->setObjectName(QStringLiteral("summaryCard_income"));
    auto *expense = new SummaryCard(AppTheme::danger, QStringLiteral("keyboard_arrow_up"), QStringLiteral("Total Expenses"),
                                    m_expenseValue, m_expenseSubtitle, block);
    expense->setObjectName(QStringLiteral("summaryCard_expense"));
    auto *net = new SummaryCard(AppTheme::teal, QStringLiteral("calculate"), QStringLiteral("Net Profit / Loss"), m_netValue,
                                m_netSubtitle, block);
    net->setObjectName(QStringLiteral("summaryCard_net"));
    m_incomeValue->setObjectName(QStringLiteral("summaryValue_income"));
    m_incomeSplit->setObjectName(QStringLiteral("summarySplit"));
    m_expenseValue->setObjectName(QStringLiteral("summaryValue_expense"));
    m_netValue->setObjectName(QStringLiteral("summaryValue_net"));
    m_netSubtitle->setObjectName(QStringLiteral("summaryNetSubtitle"));
    m_summaryCards = {income, expense, net};
    for (QWidget *card : std::as_const(m_summaryCards))
        card->setFocusPolicy(Qt::TabFocus);
    return block;
}

QWidget *FinancialsScreen::buildLoadError()
{
    auto *holder = new QWidget();
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_loadError = new QFrame(holder);
    m_loadError->setObjectName(QStringLiteral("financialsLoadError"));
    auto *row = new QHBoxLayout(m_loadError);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("error"), AppTheme::danger, 20, m_loadError));
    m_loadErrorText = new QLabel(m_loadError);
    m_loadErrorText->setObjectName(QStringLiteral("financialsLoadErrorText"));
    AppStyle::setTextRole(m_loadErrorText, AppTheme::TextRole::danger);
    m_loadErrorText->setWordWrap(true);
    row->addWidget(m_loadErrorText, 1);
    auto *retry = outlineButton(QStringLiteral("Retry"), QStringLiteral("financialsRetry"));
    connect(retry, &QPushButton::clicked, this, &FinancialsScreen::reload);
    row->addWidget(retry);
    column->addWidget(m_loadError);

    m_skipped = new QFrame(holder);
    m_skipped->setObjectName(QStringLiteral("financialsSkipped"));
    auto *notice = new QHBoxLayout(m_skipped);
    notice->setContentsMargins(12, 10, 12, 10);
    notice->setSpacing(10);
    notice->addWidget(Icons::label(QStringLiteral("info"), AppTheme::warningIcon, 20, m_skipped));
    m_skippedText = new QLabel(m_skipped);
    m_skippedText->setObjectName(QStringLiteral("financialsSkippedText"));
    AppStyle::setTextRole(m_skippedText, AppTheme::TextRole::warning);
    m_skippedText->setWordWrap(true);
    notice->addWidget(m_skippedText, 1);
    column->addWidget(m_skipped);
    return holder;
}

QWidget *FinancialsScreen::buildTabs()
{
    m_tabs = new QTabBar();
    m_tabs->setObjectName(QStringLiteral("ledgerTabs"));
    m_tabs->setAccessibleName(QStringLiteral("Ledgers"));
    m_tabs->setDrawBase(false);
    m_tabs->setExpanding(false);
    m_tabs->addTab(Icons::icon(QStringLiteral("list"), AppTheme::success), QStringLiteral("Income Ledger (0)"));
    m_tabs->addTab(Icons::icon(QStringLiteral("receipt_long"), AppTheme::danger), QStringLiteral("Expense Ledger (0)"));
    m_tabs->setFont(AppTheme::font(13.5, QFont::DemiBold));
    connect(m_tabs, &QTabBar::currentChanged, this, [this] { refreshLedger(); });
    return m_tabs;
}

QWidget *FinancialsScreen::buildCountLine()
{
    auto *line = new QWidget();
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    m_count = new QLabel(line);
    m_count->setObjectName(QStringLiteral("ledgerCount"));
    AppStyle::setTextRole(m_count, AppTheme::TextRole::title, 15, QFont::Bold);
    row->addWidget(m_count, 1);
    auto *modes = new QFrame(line);
    modes->setObjectName(QStringLiteral("viewModeSwitch"));
    modes->setAccessibleName(QStringLiteral("View"));
    auto *modeRow = new QHBoxLayout(modes);
    modeRow->setContentsMargins(3, 3, 3, 3);
    modeRow->setSpacing(2);
    const QList<std::tuple<QString, QString, QString>> buttons{
        {QStringLiteral("Table View"), QStringLiteral("table"), QStringLiteral("table_rows")},
        {QStringLiteral("Cards View"), QStringLiteral("cards"), QStringLiteral("grid_view")}};
    for (const auto &[label, mode, icon] : buttons) {
        auto *button = new QPushButton(label, modes);
        button->setObjectName(QStringLiteral("viewMode_") + mode);
        button->setAccessibleName(label);
        button->setProperty("mode", mode);
        button->setProperty("iconName", icon);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setIconSize(QSize(16, 16));
        const QString chosen = mode;
        connect(button, &QPushButton::clicked, this, [this, chosen] { setViewMode(chosen); });
        modeRow->addWidget(button);
        m_modeButtons << button;
    }
    row->addWidget(modes);
    return line;
}

QWidget *FinancialsScreen::buildContent()
{
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("financialsContent"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);

    m_loadingCard = new QWidget(holder);
    m_loadingCard->setObjectName(QStringLiteral("financialsLoading"));
    {
        auto *row = new QHBoxLayout(m_loadingCard);
        row->setContentsMargins(16, 40, 16, 40);
        row->addStretch(1);
        row->addWidget(new BusySpinner(26, 2.6, AppTheme::teal, m_loadingCard));
        row->addStretch(1);
    }
    column->addWidget(m_loadingCard);

    for (Kind kind : {Kind::income, Kind::expense}) {
        LedgerTableModel *model = this->model(kind);
        RecordTableView *table = LedgerViews::makeTable(model, holder);
        table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        auto *actions = static_cast<LedgerActionsDelegate *>(table->itemDelegateForColumn(model->columnOf(LedgerTableModel::Field::Action)));
        connect(actions, &LedgerActionsDelegate::actionClicked, this, [this, kind](const QString &key, const QModelIndex &index) {
            runAction(kind, key, index.data(LedgerTableModel::EntryIdRole).toLongLong());
        });
        // Enter edits the row; Delete asks to delete it; the context menu offers both.
        connect(table, &QAbstractItemView::activated, this, [this, kind](const QModelIndex &index) {
            if (QApplication::mouseButtons() != Qt::NoButton)
                return;
            runAction(kind, QStringLiteral("edit"), index.data(LedgerTableModel::EntryIdRole).toLongLong());
        });
        auto *deleteKey = new QShortcut(QKeySequence(QKeySequence::Delete), table);
        deleteKey->setContext(Qt::WidgetShortcut);
        connect(deleteKey, &QShortcut::activated, this, [this, kind, table] {
            const QModelIndex current = table->currentIndex();
            if (current.isValid())
                runAction(kind, QStringLiteral("delete"), current.data(LedgerTableModel::EntryIdRole).toLongLong());
        });
        table->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(table, &QWidget::customContextMenuRequested, this, [this, kind, table](const QPoint &pos) {
            QModelIndex row = table->indexAt(pos);
            if (!row.isValid())
                row = table->currentIndex();
            if (!row.isValid() || row.data(LedgerTableModel::LockedRole).toBool())
                return;
            table->setCurrentIndex(row);
            const qint64 id = row.data(LedgerTableModel::EntryIdRole).toLongLong();
            QMenu menu(table);
            for (const auto &[key, text] : {std::pair{QStringLiteral("edit"), QStringLiteral("Edit")},
                                            std::pair{QStringLiteral("delete"), QStringLiteral("Delete")}}) {
                QAction *item = menu.addAction(text);
                item->setObjectName(QStringLiteral("rowAction_") + key);
                const QString chosen = key;
                connect(item, &QAction::triggered, this, [this, kind, chosen, id] { runAction(kind, chosen, id); });
            }
            menu.exec(table->viewport()->mapToGlobal(pos));
        });
        column->addWidget(table);
        (kind == Kind::income ? m_incomeTable : m_expenseTable) = table;

        auto *cards = new CardListView(
            [this, kind](QWidget *parent) -> QWidget * {
                auto *card = new LedgerCard(parent);
                connect(card, &LedgerCard::actionClicked, this, [this, kind](const QString &key, qint64 id) { runAction(kind, key, id); });
                return card;
            },
            [kind, model](QWidget *card, const QModelIndex &row) {
                const int position = (model->shownPage() - 1) * LedgerTableModel::pageSize + row.row() + 1;
                static_cast<LedgerCard *>(card)->setEntry(kind, position, model->entryAt(row.row()));
            },
            holder);
        cards->setObjectName(kind == Kind::income ? QStringLiteral("incomeCards") : QStringLiteral("expenseCards"));
        cards->setSpacing(8);
        column->addWidget(cards);
        (kind == Kind::income ? m_incomeCards : m_expenseCards) = cards;
    }

    m_empty = new QFrame(holder);
    m_empty->setObjectName(QStringLiteral("ledgerEmpty"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(20, 36, 20, 36);
    empty->setSpacing(8);
    m_emptyIcon = new QLabel(m_empty);
    m_emptyIcon->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyIcon);
    m_emptyText = new QLabel(m_empty);
    m_emptyText->setObjectName(QStringLiteral("ledgerEmptyText"));
    AppStyle::setTextRole(m_emptyText, AppTheme::TextRole::caption, 14);
    m_emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyText);
    column->addWidget(m_empty);

    m_pager = new TablePaginationBar(holder);
    m_pager->setObjectName(QStringLiteral("ledgerPager"));
    connect(m_pager, &TablePaginationBar::pageChanged, this, [this](int page) {
        model(currentLedger() == 0 ? Kind::income : Kind::expense)->setPage(page);
        refreshLedger();
    });
    column->addWidget(m_pager);
    return holder;
}

void FinancialsScreen::openAddChoice() { auto run = _chooseEntry(); }

QCoro::Task<void> FinancialsScreen::_chooseEntry()
{
    auto *body = new QWidget();
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    const QList<std::tuple<QString, QString, QString, QString, QColor>> entries{
        {QStringLiteral("income"), QStringLiteral("Add Custom Income"), QStringLiteral("Direct revenue, consulting or misc receipt"),
         QStringLiteral("add_circle"), AppTheme::success},
        {QStringLiteral("expense"), QStringLiteral("Add Lab Expense"), QStringLiteral("Rent, reagents, electricity, salaries, equipment"),
         QStringLiteral("receipt_long"), AppTheme::danger}};
    for (const auto &[key, title, detail, icon, colour] : entries) {
        auto *button = new QPushButton(title + QLatin1Char('\n') + detail, body);
        button->setObjectName(QStringLiteral("entryChoice_") + key);
        button->setAccessibleName(title);
        button->setAccessibleDescription(detail);
        button->setIcon(Icons::icon(icon, colour));
        button->setIconSize(QSize(24, 24));
        button->setCursor(Qt::PointingHandCursor);
        AppStyle::setStyleProperty(button, "variant", QStringLiteral("choice"));
        const QString chosen = key;
        connect(button, &QPushButton::clicked, button, [button, chosen] { StandardDialog::closeWith(button, chosen); });
        column->addWidget(button);
    }
    StandardDialog::Options options;
    options.title = QStringLiteral("Financial Entry Action");
    options.subtitle = QStringLiteral("Select transaction type to record");
    options.icon = QStringLiteral("account_balance_wallet");
    options.iconColor = AppTheme::teal;
    options.iconBackground = AppTheme::tealSoft;
    options.body = body;
    QPointer<FinancialsScreen> self(this);
    const std::optional<QVariant> chosen = co_await StandardDialog::show(this, std::move(options));
    if (!self || !chosen)
        co_return;
    const bool income = chosen->toString() == QLatin1String("income");
    FinanceEntrySheet::openAdd(this, m_financials, income ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense);
}

void FinancialsScreen::runAction(Kind kind, const QString &key, qint64 id)
{
    const LedgerTableModel *ledger = model(kind);
    const auto found = std::find_if(ledger->entries().cbegin(), ledger->entries().cend(), [id](const LedgerEntry &e) { return e.id == id; });
    if (found == ledger->entries().cend() || found->locked)
        return;
    const LedgerEntry entry = *found;
    const auto which = kind == Kind::income ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense;
    if (key == QLatin1String("edit")) {
        FinanceEntrySheet::openEdit(this, m_financials, which, entry.id,
                                    kind == Kind::income ? FinanceEntryDraft::fromIncome(entry.income)
                                                         : FinanceEntryDraft::fromExpense(entry.expense));
    } else if (key == QLatin1String("delete")) {
        auto run = _confirmDelete(kind, entry);
    }
}

QCoro::Task<void> FinancialsScreen::_confirmDelete(Kind kind, LedgerEntry entry)
{
    const bool income = kind == Kind::income;
    const QString deleteKey = QStringLiteral("%1:%2").arg(int(kind)).arg(entry.id);
    if (m_deletesUnderWay.contains(deleteKey))
        co_return;
    QPointer<FinancialsScreen> self(this);
    const std::optional<bool> yes = co_await StandardDialog::confirm(
        this, income ? QStringLiteral("Delete Income Record?") : QStringLiteral("Delete Expense Record?"), deleteQuestion(entry),
        QStringLiteral("Delete"), QStringLiteral("delete"), true);
    if (!self || !yes.value_or(false) || m_deletesUnderWay.contains(deleteKey))
        co_return;
    m_deletesUnderWay.insert(deleteKey);
    FinancialsProvider &financials = m_financials;
    const WriteOutcome outcome =
        co_await financials.deleteEntry(income ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense, entry.id);
    if (!self)
        co_return;
    m_deletesUnderWay.remove(deleteKey);
    const QString what = income ? QStringLiteral("income") : QStringLiteral("expense");
    switch (outcome.kind) {
    case WriteOutcome::Kind::Done:
        MessageBar::show(this, QStringLiteral("The %1 record \"%2\" was deleted.").arg(what, entry.category), MessageBar::Kind::success);
        break;
    case WriteOutcome::Kind::Refused:
        MessageBar::show(this,
                         QStringLiteral("The %1 record was not deleted: ").arg(what)
                             + outcome.refusalText(QStringLiteral("the server refused it")),
                         MessageBar::Kind::failure);
        break;
    case WriteOutcome::Kind::Unknown:
        MessageBar::show(this,
                         QStringLiteral("No clear answer from the server: the %1 record may have been deleted. The ledgers are reloaded.").arg(what),
                         MessageBar::Kind::failure, 8000);
        break;
    }
}
