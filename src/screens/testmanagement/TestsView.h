#pragma once
#include "models/TestModel.h"

#include <QCoroTask>
#include <QWidget>

class ListPage;
class LoadFailureBar;
class QComboBox;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QToolButton;
class RowActions;
class TestManagementScreen;
class TestManagementState;
class TestsFilterProxy;
class TestsTableModel;

// The all-tests view of the test management page: a search and three filters over the
// loaded tests, fifty a page, as a table or as cards (a ListPage), with ticks, bulk
// delete, and the editor, import and export. A failed load is said over the list with
// "Retry"; the built-in examples that stand in for a list the server never gave are marked
// as not the laboratory's, and nothing is written for them.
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
    // The list: its table, cards, pager and state faces. Space ticks the current row,
    // Enter edits it, Delete deletes it.
    ListPage *list() const { return m_list; }
    LoadFailureBar *failureBar() const;

private:
    void buildFilterBar(QWidget *bar);
    void refreshLists();
    void refreshRows();
    void applyFilter();
    void refreshCounts();
    void refreshFailure();
    void makeRowActions();
    QWidget *makeCard(QWidget *parent);
    void fillCard(QWidget *card, const QModelIndex &row);
    // The row actions, one function each.
    void editRow(const QModelIndex &row);
    void deleteRow(const QModelIndex &row);
    // The load failed and there is nothing of an earlier one to show.
    // Says why a built-in example, or a test without a usable id, is neither edited nor
    // deleted; true then.
    bool refusedAsBuiltIn(const TestModel &test);
    // The test of a row of the list (an index of its table or cards).
    TestModel testAt(const QModelIndex &row) const;

    TestManagementScreen &m_screen;
    TestManagementState &m_state;
    TestsTableModel *m_model;
    TestsFilterProxy *m_filter;
    const void *m_shownTests = nullptr;
    const void *m_shownPackages = nullptr;

    QLineEdit *m_search = nullptr;
    QComboBox *m_master = nullptr;
    QComboBox *m_profile = nullptr;
    QComboBox *m_sampleType = nullptr;
    QPushButton *m_bulkDelete = nullptr;
    QToolButton *m_display = nullptr;
    ListPage *m_list = nullptr;
    RowActions *m_actions = nullptr;
};
