#include "screens/financials/FinancialsScreen.h"

#include "config/AppTheme.h"
#include "models/FinanceEntryDraft.h"
#include "models/GivenText.h"
#include "providers/FinancialsProvider.h"
#include "screens/financials/FinanceEntrySheet.h"
#include "screens/financials/LedgerViews.h"
#include "widgets/AppStyle.h"
#include "widgets/FigureStrip.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/WriteOutcomeBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/ScrollingColumn.h"
#include "widgets/StateView.h"
#include "widgets/TablePaginationBar.h"
#include "models/ListPageProxy.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"
#include "widgets/WrapLabel.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <cmath>

namespace {

constexpr int financialsOuterSide = 28;
constexpr int fabSize = 56;

QPushButton *outlineButton(const QString &text, const QString &objectName, const QString &icon = QString())
{
    auto *button = new QPushButton(text);
    button->setObjectName(objectName);
    button->setAccessibleName(text);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppTheme::font(13, QFont::Bold));
    if (!icon.isEmpty())
        button->setIcon(Icons::icon(icon, AppTheme::accent));
    AppStyle::setStyleProperty(button, "variant", QStringLiteral("outline"));
    return button;
}

} // namespace

FinancialsScreen::FinancialsScreen(FinancialsProvider &financials, QWidget *parent) : QWidget(parent), m_financials(financials)
{
    setObjectName(QStringLiteral("financialsScreen"));
    setAccessibleName(QStringLiteral("Income & Expense Summary (P&L)"));
    const ScrollingColumn page(this, QStringLiteral("financials"), maxContentWidth, QMargins(financialsOuterSide, 20, financialsOuterSide, 20), 14);
    m_scroll = page.scroll;
    m_column = page.column;
    auto *blocks = page.blocks;

    m_incomeModel = new LedgerTableModel(Kind::income, this);
    m_expenseModel = new LedgerTableModel(Kind::expense, this);

    blocks->addWidget(buildHeader());
    // The loading bar and the notice of skipped entries are made when first needed (most
    // loads need neither): made hidden, they would still be styled as the page first shows.
    m_blocks = blocks;
    m_skippedHolder = new QWidget();
    auto *skippedColumn = new QVBoxLayout(m_skippedHolder);
    skippedColumn->setContentsMargins(0, 0, 0, 0);
    skippedColumn->setSpacing(8);
    blocks->addWidget(m_skippedHolder);
    blocks->addWidget(buildSummary());
    blocks->addWidget(buildTabs());
    m_ledgers = new QStackedWidget(m_column);
    m_ledgers->setObjectName(QStringLiteral("ledgers"));
    // Each ledger's place, until it is first shown or asked for: a ledger never shown costs
    // neither its widgets nor their polish when the page shows.
    for (int ledger = 0; ledger < 2; ++ledger) {
        auto *standIn = new QWidget(m_ledgers);
        standIn->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
        m_ledgers->addWidget(standIn);
    }
    blocks->addWidget(m_ledgers);
    blocks->addStretch(1);

    // "+" stands beside the shown ledger's view switch rather than floating over it: a
    // floating button hid the pager's Next and the last card's amount.
    m_add = new QPushButton(this);
    m_add->hide();
    m_add->setObjectName(QStringLiteral("fab_add_financial"));
    m_add->setAccessibleName(QStringLiteral("Add Financial Entry"));
    m_add->setToolTip(QStringLiteral("Add Financial Entry"));
    m_add->setIcon(Icons::icon(QStringLiteral("add_circle"), AppTheme::surface));
    m_add->setIconSize(QSize(28, 28));
    m_add->setFixedSize(fabSize, fabSize);
    m_add->setCursor(Qt::PointingHandCursor);
    connect(m_add, &QPushButton::clicked, this, &FinancialsScreen::openAddChoice);

    auto *addKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    addKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(addKey, &QShortcut::activated, this, &FinancialsScreen::openAddChoice);
    connect(&m_financials, &FinancialsProvider::changed, this, &FinancialsScreen::refresh);
    refresh();
    applyViewMode();
}

FinancialsScreen::~FinancialsScreen() = default;

void FinancialsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    list(currentLedger() == 0 ? Kind::income : Kind::expense);
    applyViewMode();
    fillLedgers();
}

void FinancialsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyViewMode();
}

void FinancialsScreen::keyPressEvent(QKeyEvent *event)
{
    // Inside a ledger its list answers F5 (and reloads through its loader); anywhere else
    // on the page the key comes here.
    if (event->matches(QKeySequence::Refresh)) {
        reload();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FinancialsScreen::reload() { m_financials.requestReload(); }

void FinancialsScreen::firstLoad()
{
    // The figures are loaded when the page first shows, whichever ledger shows first.
    if (m_firstLoadDone)
        return;
    m_firstLoadDone = true;
    reload();
}

int FinancialsScreen::currentLedger() const { return m_tabs->currentIndex(); }

void FinancialsScreen::selectLedger(int ledger) { m_tabs->setCurrentIndex(ledger); }

ViewMode FinancialsScreen::effectiveViewMode() const
{
    if (m_viewMode)
        return *m_viewMode;
    const QWidget *frame = window();
    return (frame ? frame->width() : width()) >= 900 ? ViewMode::Table : ViewMode::Cards;
}

void FinancialsScreen::setViewMode(ViewMode mode)
{
    m_viewMode = mode;
    applyViewMode();
}

void FinancialsScreen::applyViewMode()
{
    if (!m_ledgers)
        return;
    const ViewMode mode = effectiveViewMode();
    m_applyingMode = true;
    for (ListPage *list : {m_incomeList, m_expenseList}) {
        if (!list)
            continue;
        const bool shown = list == m_ledgers->currentWidget();
        list->setViewMode(shown && isVisible() ? mode : ViewMode::Table);
        // The ledger not shown takes no room: the pager stays under the shown one's rows.
        list->setSizePolicy(QSizePolicy::Preferred, shown ? QSizePolicy::Preferred : QSizePolicy::Ignored);
    }
    m_applyingMode = false;
}

QString FinancialsScreen::splitLine(const Money &test, const Money &custom)
{
    return QStringLiteral("Test: %1 | Custom: %2").arg(test.text(), custom.text());
}

QString FinancialsScreen::deleteQuestion(const LedgerEntry &entry)
{
    return QStringLiteral("Are you sure you want to delete \"%1\" (%2)?").arg(entry.category, entry.amount.text());
}

void FinancialsScreen::refresh()
{
    const FinancialsTotals &totals = m_financials.totals();
    const bool wide = m_summary->columns() == 3;
    FigureCard *income = m_summary->figure(0);
    FigureCard *expense = m_summary->figure(1);
    FigureCard *net = m_summary->figure(2);
    income->setValue(totals.income.text());
    income->setHint(splitLine(totals.testIncome, totals.customIncome));
    expense->setValue(totals.expense.text());
    expense->setHint(wide ? QStringLiteral("Custom Expense Entries") : QStringLiteral("Expenses"));
    net->setValue(totals.netProfit.text());
    // A loss is never drawn in the colour of a gain: the card takes the loss tone.
    const bool loss = totals.netProfit.isNegative();
    net->setAccent(loss ? AppTheme::danger : AppTheme::accent);
    if (!totals.netProfit.known())
        net->setHint(QStringLiteral("Not known"));
    else if (!loss)
        net->setHint(wide ? QStringLiteral("Net Earnings (Profit)") : QStringLiteral("Profit"));
    else
        net->setHint(wide ? QStringLiteral("Net Deficit (Loss)") : QStringLiteral("Loss"));

    // A tab's text set again lays the whole bar out again, even the same text.
    // Before the ledgers were ever given (loading, or the load failed) they are not counted.
    const bool counted = m_financials.hasLoaded();
    const QString tabTexts[] = {QStringLiteral("Income Ledger (%1)").arg(GivenText::countOr(counted, m_financials.incomes().size())),
                                QStringLiteral("Expense Ledger (%1)").arg(GivenText::countOr(counted, m_financials.expenses().size()))};
    for (int tab = 0; tab < 2; ++tab) {
        if (m_tabs->tabText(tab) != tabTexts[tab])
            m_tabs->setTabText(tab, tabTexts[tab]);
    }

    const bool reloading = m_financials.isLoading() && m_financials.hasLoaded();
    if (reloading || m_loadingBar)
        loadingBar()->setVisible(reloading);
    const int skipped = m_financials.skippedRows();
    if (skipped > 0 || m_skipped)
        skippedNotice()->setVisible(skipped > 0);
    if (skipped > 0)
        m_skippedText->setText(QStringLiteral("%1 ledger %2 could not be read and %3 left out; the totals are the server's.")
                                   .arg(skipped)
                                   .arg(skipped == 1 ? QStringLiteral("entry") : QStringLiteral("entries"),
                                        skipped == 1 ? QStringLiteral("is") : QStringLiteral("are")));

    fillLedgers();
    // Each ledger shows the load's state: its rows, or the failure with "Retry", and a
    // failed reload over the rows kept says so above them.
    for (Kind kind : {Kind::income, Kind::expense}) {
        if (ListPage *ledger = kind == Kind::income ? m_incomeList : m_expenseList)
            ledger->setState(m_financials.state());
    }
}

void FinancialsScreen::fillLedgers()
{
    if (!m_financials.hasLoaded())
        return;
    // A ledger takes its entries when it is first made to be shown (the page shown, its tab
    // chosen), not while the page is made nor while another ledger is shown; from then on at
    // every change.
    for (Kind kind : {Kind::income, Kind::expense}) {
        if (kind == Kind::income ? m_incomeFilled : m_expenseFilled)
            fillLedger(kind);
    }
}

void FinancialsScreen::fillLedger(Kind kind)
{
    (kind == Kind::income ? m_incomeFilled : m_expenseFilled) = true;
    if (!m_financials.hasLoaded())
        return;
    if (kind == Kind::income)
        m_incomeModel->setIncomes(m_financials.incomes());
    else
        m_expenseModel->setExpenses(m_financials.expenses());
}

QWidget *FinancialsScreen::buildHeader()
{
    auto *header = new QWidget();
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("payments"), AppTheme::accent, 28, header));
    // A narrow window wraps the title rather than cutting it.
    auto *title = new WrapLabel(QStringLiteral("Income & Expense Summary (P&L)"), header);
    title->setWordWrap(true);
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
    struct Summary {
        QString key, title, icon;
        QColor ground;
    };
    const QList<Summary> summaries{
        {QStringLiteral("income"), QStringLiteral("Total Combined Income"), QStringLiteral("keyboard_arrow_down"), AppTheme::success},
        {QStringLiteral("expense"), QStringLiteral("Total Expenses"), QStringLiteral("keyboard_arrow_up"), AppTheme::danger},
        {QStringLiteral("net"), QStringLiteral("Net Profit / Loss"), QStringLiteral("calculate"), AppTheme::accent},
    };
    m_summary = new FigureStrip();
    m_summary->setObjectName(QStringLiteral("financialsSummary"));
    m_summary->setTextSizes(12.5, 24);
    // Narrower, the income with its split leads on a row of its own.
    m_summary->setColumnRule([](int width) { return width >= 750 ? 3 : 2; });
    m_summary->setShortRowFirst(true);
    for (const Summary &s : summaries) {
        FigureCard *card = m_summary->addFigure(s.title, s.ground, FigureCard::Look::filled);
        card->setObjectName(QStringLiteral("summaryCard_") + s.key);
        card->setIcon(s.icon);
        card->valueLabel()->setObjectName(QStringLiteral("summaryValue_") + s.key);
    }
    m_summary->figure(0)->hintLabel()->setObjectName(QStringLiteral("summarySplit"));
    m_summary->figure(2)->hintLabel()->setObjectName(QStringLiteral("summaryNetSubtitle"));
    // The short forms of the hints follow the number of columns.
    connect(m_summary, &FigureStrip::arranged, this, &FinancialsScreen::refresh);
    return m_summary;
}

QProgressBar *FinancialsScreen::loadingBar()
{
    if (m_loadingBar)
        return m_loadingBar;
    m_loadingBar = new QProgressBar();
    m_loadingBar->setObjectName(QStringLiteral("financialsLoadingBar"));
    m_loadingBar->setAccessibleName(QStringLiteral("Loading"));
    m_loadingBar->setRange(0, 0);
    m_loadingBar->setTextVisible(false);
    m_loadingBar->setFixedHeight(3);
    m_loadingBar->hide();
    // Under the header, over the notice.
    m_blocks->insertWidget(m_blocks->indexOf(m_skippedHolder), m_loadingBar);
    return m_loadingBar;
}

QFrame *FinancialsScreen::skippedNotice()
{
    if (m_skipped)
        return m_skipped;
    m_skipped = new QFrame(m_skippedHolder);
    m_skipped->setObjectName(QStringLiteral("financialsSkipped"));
    auto *notice = new QHBoxLayout(m_skipped);
    notice->setContentsMargins(12, 10, 12, 10);
    notice->setSpacing(10);
    notice->addWidget(Icons::label(QStringLiteral("info"), AppTheme::warningIcon, 20, m_skipped));
    m_skippedText = new WrapLabel(m_skipped);
    m_skippedText->setObjectName(QStringLiteral("financialsSkippedText"));
    AppStyle::setTextRole(m_skippedText, AppTheme::TextRole::warning);
    m_skippedText->setWordWrap(true);
    notice->addWidget(m_skippedText, 1);
    m_skipped->hide();
    m_skippedHolder->layout()->addWidget(m_skipped);
    return m_skipped;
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
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int ledger) {
        list(ledger == 0 ? Kind::income : Kind::expense);
        m_ledgers->setCurrentIndex(ledger);
        placeAdd();
        fillLedgers();
        applyViewMode();
    });
    return m_tabs;
}

ListPage *FinancialsScreen::list(Kind kind)
{
    const int index = kind == Kind::income ? 0 : 1;
    ListPage *&built = kind == Kind::income ? m_incomeList : m_expenseList;
    if (!built) {
        // Its rows and the load's state come first: a ledger made over none would lay out,
        // and show, its empty face on the way to them.
        fillLedger(kind);
        built = buildLedger(kind);
        built->setState(m_financials.state());
        QWidget *standIn = m_ledgers->widget(index);
        m_ledgers->insertWidget(index, built);
        // Taking out the stand-in shown would show its neighbour first.
        if (m_ledgers->currentWidget() == standIn)
            m_ledgers->setCurrentWidget(built);
        m_ledgers->removeWidget(standIn);
        delete standIn;
        built->toolRow()->addSpacing(4);
        applyViewMode();
    }
    placeAdd();
    return built;
}

void FinancialsScreen::placeAdd()
{
    // The one "+" goes with the ledger shown.
    auto *shown = qobject_cast<ListPage *>(m_ledgers->currentWidget());
    if (!shown || m_add->parentWidget() == shown)
        return;
    if (auto *held = qobject_cast<ListPage *>(m_add->parentWidget()))
        held->toolRow()->removeWidget(m_add);
    shown->toolRow()->addWidget(m_add);
    m_add->show();
}

ListPage *FinancialsScreen::buildLedger(Kind kind)
{
    const bool income = kind == Kind::income;
    const QString name = income ? QStringLiteral("income") : QStringLiteral("expense");
    LedgerTableModel *model = this->model(kind);
    // The page's own header refreshes; the ledgers are too short a list to search.
    auto *list = new ListPage(m_ledgers, ListPage::Search::none);
    list->setObjectName(name + QStringLiteral("List"));
    list->setModel(model, model->columnOf(LedgerTableModel::Field::Position));
    list->setLoader([this] { reload(); }, [this] { firstLoad(); });
    list->setEmptyText(kind == Kind::income ? QStringLiteral("No income records found.") : QStringLiteral("No expense records found."));
    list->setFailureText([](const QString &error) {
        return QStringLiteral("The figures could not be refreshed; those shown are from the last good load. ") + error;
    });
    list->setCountText([income](int count) {
        return QStringLiteral("%1 %2").arg(count).arg(income ? QStringLiteral("Income Records") : QStringLiteral("Expense Records"));
    });
    list->countLabel()->setObjectName(name + QStringLiteral("Count"));
    list->pager()->setObjectName(name + QStringLiteral("Pager"));
    list->stateView()->setObjectName(name + QStringLiteral("State"));

    // Enter edits the row, Delete asks to delete it, the context menu and the Action
    // column offer both; a test payment has neither, nor has an entry without an id. The
    // action takes the entry of its own row: ids repeat across the income ledger's kinds.
    const auto onEntry = [this, kind, model, list](void (FinancialsScreen::*act)(Kind, const LedgerEntry &)) {
        return [this, kind, model, list, act](const QModelIndex &row) {
            const QModelIndex source = list->sourceIndex(row);
            if (const LedgerEntry *entry = source.isValid() ? model->recordAt(source.row()) : nullptr)
                (this->*act)(kind, LedgerEntry(*entry));
        };
    };
    auto *actions = new RowActions(LedgerViews::rowActions(onEntry(&FinancialsScreen::editEntry), onEntry(&FinancialsScreen::deleteEntry)), list);
    LedgerViews::setUpTable(list->table(), *model, *actions);
    list->setRowActions(actions, -1, RowActions::Click::selects);
    actions->setInertColumns({model->columnOf(LedgerTableModel::Field::Action)});
    // The page scrolls as a whole, the summary above the ledger: the table and the cards
    // take the height of all their rows.
    list->setGrowsWithRows(true);

    list->setCards([actions](QWidget *parent) -> QWidget * { return new LedgerCard(*actions, parent); },
                   [kind, model, list](QWidget *card, const QModelIndex &row) {
                       const QModelIndex source = list->sourceIndex(row);
                       if (const LedgerEntry *entry = source.isValid() ? model->recordAt(source.row()) : nullptr)
                           static_cast<LedgerCard *>(card)->setEntry(kind, list->pages()->positionOf(row.row()) + 1, *entry, row);
                   },
                   [name](CardListView *cards) {
                       cards->setObjectName(name + QStringLiteral("Cards"));
                       cards->setSpacing(8);
                   });
    connect(list, &ListPage::viewModeChanged, this, [this](ViewMode mode) {
        // A choice of the person's: it holds for both ledgers, whatever the width.
        if (m_applyingMode)
            return;
        setViewMode(mode);
    });
    return list;
}

void FinancialsScreen::openAddChoice() { auto run = chooseEntry(); }

QCoro::Task<void> FinancialsScreen::chooseEntry()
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
    options.iconColor = AppTheme::accent;
    options.iconBackground = AppTheme::accentSoft;
    options.body = body;
    QPointer<FinancialsScreen> self(this);
    const std::optional<QVariant> chosen = co_await StandardDialog::show(this, std::move(options));
    if (!self || !chosen)
        co_return;
    const bool income = chosen->toString() == QLatin1String("income");
    FinanceEntrySheet::openAdd(this, m_financials, income ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense);
}

bool FinancialsScreen::refusesChange(const LedgerEntry &entry)
{
    if (entry.locked)
        return true;
    if (!entry.hasId()) {
        // Any route would name another entry, or none: nothing is sent.
        MessageBar::show(this, LedgerTableModel::kNoIdReason, MessageBar::Kind::failure);
        return true;
    }
    return false;
}

void FinancialsScreen::editEntry(Kind kind, const LedgerEntry &entry)
{
    const std::optional<RecordId> id = entry.recordId();
    if (refusesChange(entry) || !id)
        return;
    const auto which = kind == Kind::income ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense;
    FinanceEntrySheet::openEdit(this, m_financials, which, *id, entry.draft());
}

void FinancialsScreen::deleteEntry(Kind kind, const LedgerEntry &entry)
{
    if (!refusesChange(entry))
        auto run = confirmDelete(kind, entry);
}

QCoro::Task<void> FinancialsScreen::confirmDelete(Kind kind, LedgerEntry entry)
{
    // deleteEntry has refused an entry without an id, with its reason.
    const std::optional<RecordId> id = entry.recordId();
    if (!id)
        co_return;
    const bool income = kind == Kind::income;
    const QString deleteKey = QStringLiteral("%1:%2").arg(int(kind)).arg(entry.id);
    if (m_deletesUnderWay.contains(deleteKey))
        co_return;
    QPointer<FinancialsScreen> self(this);
    const std::optional<bool> yes = co_await StandardDialog::confirm(
        this, income ? QStringLiteral("Delete Income Record?") : QStringLiteral("Delete Expense Record?"), deleteQuestion(entry),
        QStringLiteral("Delete"), QStringLiteral("delete"), true);
    if (!yes.value_or(false) || !self || m_deletesUnderWay.contains(deleteKey))
        co_return;
    m_deletesUnderWay.insert(deleteKey);
    FinancialsProvider &financials = m_financials;
    const WriteOutcome outcome =
        co_await financials.deleteEntry(income ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense, *id);
    if (!self)
        co_return;
    m_deletesUnderWay.remove(deleteKey);
    const QString what = income ? QStringLiteral("income") : QStringLiteral("expense");
    WriteOutcomeBar::show(this, outcome,
                          OutcomeWords::withMaybe(QStringLiteral("The %1 record \"%2\" was deleted.").arg(what, entry.category),
                                                  QStringLiteral("The %1 record was not deleted").arg(what),
                                                  QStringLiteral("the %1 record may have been deleted").arg(what)));
}
