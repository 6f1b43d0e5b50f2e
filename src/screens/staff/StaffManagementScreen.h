#pragma once
#include "models/StaffModel.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

class CardListView;
class QBoxLayout;
class QAbstractButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class RecordTableView;
class RowActions;
class StaffProvider;
class StaffTableModel;
class StateView;
class TablePaginationBar;

// Page 11 of the main frame: the laboratory's staff accounts with a search, a status
// filter, fifty to a page as a table (windows from 900 wide) or as cards, and the row
// actions edit, password reset, permissions, activate or deactivate, and delete.
//
// A failed reload keeps the accounts shown and says so; a write that was refused says the
// server's words, one whose outcome is not known says the change may have been made.
class StaffManagementScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int maxContentWidth = 1400;
    static constexpr int tableMinWindowWidth = 900;

    explicit StaffManagementScreen(StaffProvider &staff, QWidget *parent = nullptr);

    // "table" or "cards": the one chosen, else the one the window's width gives.
    QString viewInEffect() const;
    void setViewMode(const QString &mode);
    int page() const { return m_page; }
    void setPage(int page);

    void fetchStaff();
    // The row and card actions: "edit", "reset", "permissions", "view", "toggle", "delete".
    void runAction(const QString &key, const StaffModel &account);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QWidget *buildHeader();
    QWidget *buildFilters();
    void confirmDelete(StaffModel account);
    void confirmToggle(StaffModel account);

    StaffProvider &m_staff;
    QString m_viewMode;   // empty: the width decides
    int m_page = 1;
    bool m_firstShown = false;
    QString m_reportedError;

    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_headerLayout = nullptr;
    QLineEdit *m_search = nullptr;
    QList<QAbstractButton *> m_chips;
    QLabel *m_count = nullptr;
    QList<QAbstractButton *> m_modeButtons;
    QLabel *m_loadError = nullptr;
    StateView *m_state = nullptr;
    StaffTableModel *m_model = nullptr;
    RowActions *m_actions = nullptr;
    RecordTableView *m_table = nullptr;
    CardListView *m_cards = nullptr;
    TablePaginationBar *m_pager = nullptr;
};
