#pragma once
#include "widgets/list/ViewMode.h"

#include <optional>
#include "models/LedgerTableModel.h"

#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class FigureStrip;
class FinancialsProvider;
class ListPage;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class RowActions;

// Page 9 of the main frame: the profit-and-loss summary the server computes and the
// income and expense ledgers, fifty entries a page, as a table or as cards. Custom income
// and laboratory expenses are added, changed and deleted here; test payments are shown
// only.
//
// The page loads when it is first shown, and again on "Refresh" or F5. A failed reload
// keeps what was shown and says so; ledger entries the client could not read are left out
// with a notice.
class FinancialsScreen : public QWidget {
    Q_OBJECT
public:
    using Kind = LedgerTableModel::Kind;
    static constexpr int maxContentWidth = 1400;

    explicit FinancialsScreen(FinancialsProvider &financials, QWidget *parent = nullptr);
    ~FinancialsScreen() override;

    // The tab shown: 0 income, 1 expenses.
    int currentLedger() const;
    void selectLedger(int ledger);
    // As chosen; nothing until chosen, when the width decides.
    std::optional<ViewMode> chosenViewMode() const { return m_viewMode; }
    ViewMode effectiveViewMode() const;
    void setViewMode(ViewMode mode);
    LedgerTableModel *model(Kind kind) const { return kind == Kind::income ? m_incomeModel : m_expenseModel; }
    // The list a ledger stands on (its table, cards, count and pager), made when the ledger
    // is first shown or asked for.
    ListPage *list(Kind kind);

    // "Test: ₹1,234.50 | Custom: ₹0.00"; "---" for a figure not known.
    static QString splitLine(const Money &test, const Money &custom);
    // The delete question: ... "Rent" (₹12,000.00)?
    static QString deleteQuestion(const LedgerEntry &entry);

    void reload();
    // The add choice, then the entry form chosen.
    void openAddChoice();
    // The row actions, on the entry of the row they were pressed on. A test payment is
    // neither edited nor deleted; nor is an entry without an id of its own, and the page
    // says why.
    void editEntry(Kind kind, const LedgerEntry &entry);
    void deleteEntry(Kind kind, const LedgerEntry &entry);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Whether the entry may not be changed; for one without an id the page says why.
    bool refusesChange(const LedgerEntry &entry);
    QWidget *buildHeader();
    QWidget *buildSummary();
    QProgressBar *loadingBar();
    QFrame *skippedNotice();
    QWidget *buildTabs();
    ListPage *buildLedger(Kind kind);
    // Puts "+" beside the view switch of the ledger shown, once that ledger is built.
    void placeAdd();
    void refresh();
    // Hands each ledger shown, or shown before, the provider's entries.
    void fillLedgers();
    // The ledger's model takes the entries loaded, and every change of them from then on.
    void fillLedger(Kind kind);
    // The view chosen (or the width's) on the ledger shown; the other keeps the table,
    // whose rows cost far less than fifty card widgets.
    void applyViewMode();
    void firstLoad();
    QCoro::Task<void> chooseEntry();
    QCoro::Task<void> confirmDelete(Kind kind, LedgerEntry entry);

    FinancialsProvider &m_financials;
    std::optional<ViewMode> m_viewMode;
    bool m_firstLoadDone = false;
    bool m_incomeFilled = false;
    bool m_expenseFilled = false;
    bool m_applyingMode = false;
    QSet<QString> m_deletesUnderWay;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_column = nullptr;
    FigureStrip *m_summary = nullptr;
    QVBoxLayout *m_blocks = nullptr;
    QProgressBar *m_loadingBar = nullptr;
    QWidget *m_skippedHolder = nullptr;
    QFrame *m_skipped = nullptr;
    QLabel *m_skippedText = nullptr;
    QTabBar *m_tabs = nullptr;
    QStackedWidget *m_ledgers = nullptr;
    LedgerTableModel *m_incomeModel = nullptr;
    LedgerTableModel *m_expenseModel = nullptr;
    ListPage *m_incomeList = nullptr;
    ListPage *m_expenseList = nullptr;
    QPushButton *m_add = nullptr;
};
