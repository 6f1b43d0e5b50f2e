#pragma once
#include "models/TestModel.h"

#include <QCoroTask>
#include <QWidget>
#include <utility>

class CardListView;
class LoadFailureBar;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class RecordTableView;
class StateView;
class TablePaginationBar;
class TestManagementScreen;
class TestManagementState;
class TestsFilterProxy;
class TestsPageProxy;
class TestsTableModel;

// The all-tests view of the test management page: a search and three filters over the
// loaded tests, fifty a page, as a table or as cards, with selection, bulk delete, and
// the editor, import and export. A failed load is said over the list with "Retry"; the
// built-in examples that stand in for a list the server never gave are marked as not the
// laboratory's, and nothing is written for them.
class TestsView : public QWidget {
    Q_OBJECT
public:
    TestsView(TestManagementScreen &screen, QWidget *parent = nullptr);

    void openAdd();
    void openEdit(const TestModel &test);
    void openImport();
    void openExport();
    // Asks, then deletes one test.
    QCoro::Task<void> confirmDelete(TestModel test);
    // Asks, naming each selected test the view shows, then deletes them one by one.
    QCoro::Task<void> confirmBulkDelete();

    TestsTableModel *model() const { return m_model; }
    TestsPageProxy *page() const { return m_page; }
    LoadFailureBar *failureBar() const { return m_failureBar; }

protected:
    // Keys of the table: Space ticks the row, Enter edits it, Delete deletes it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildFilterBar(QWidget *bar);
    void refreshLists();
    void refreshRows();
    void applyFilter();
    void refreshCounts();
    void refreshFailure();
    // The load failed and there is nothing of an earlier one to show.
    bool failedWithoutRows() const;
    // Says why a built-in example is not changed; true when `test` is one.
    bool refusedAsBuiltIn(const TestModel &test);
    void toggleSelection(int pageRow);
    TestModel testAt(int pageRow) const;

    TestManagementScreen &m_screen;
    TestManagementState &m_state;
    TestsTableModel *m_model;
    TestsFilterProxy *m_filter;
    TestsPageProxy *m_page;
    const void *m_shownTests = nullptr;
    const void *m_shownPackages = nullptr;

    QLineEdit *m_search = nullptr;
    QComboBox *m_master = nullptr;
    QComboBox *m_profile = nullptr;
    QComboBox *m_sampleType = nullptr;
    QLabel *m_total = nullptr;
    QCheckBox *m_pageBox = nullptr;
    QPushButton *m_bulkDelete = nullptr;
    QToolButton *m_display = nullptr;
    LoadFailureBar *m_failureBar = nullptr;
    QStackedWidget *m_body = nullptr;
    StateView *m_failed = nullptr;
    RecordTableView *m_table = nullptr;
    CardListView *m_cards = nullptr;
    TablePaginationBar *m_pager = nullptr;
    std::pair<int, int> m_pagerShown{-1, -1};
};
