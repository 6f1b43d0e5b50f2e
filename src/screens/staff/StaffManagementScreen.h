#pragma once
#include "widgets/list/ViewMode.h"
#include "models/StaffModel.h"

#include <QString>
#include <QWidget>

class ListPage;
class QBoxLayout;
class RowActions;
class StaffProvider;
class StaffTableModel;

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

    // The one chosen, else the one the window's width gives.
    ViewMode viewInEffect() const;
    void setViewMode(ViewMode mode);
    ListPage *list() const { return m_list; }

    void fetchStaff();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    QWidget *buildHeader();
    const StaffModel *accountAt(const QModelIndex &index) const;
    // The actions that write to an account: each says why, and opens nothing, for an
    // account the server sent without a usable id (refusedWithoutId answers true then).
    bool refusedWithoutId(const StaffModel &account);
    void openEdit(const StaffModel &account);
    void openReset(const StaffModel &account);
    void openPermissions(const StaffModel &account);
    void showPermissions(const StaffModel &account);
    void confirmDelete(StaffModel account);
    void confirmToggle(StaffModel account);

    StaffProvider &m_staff;
    QBoxLayout *m_headerLayout = nullptr;
    StaffTableModel *m_model = nullptr;
    RowActions *m_actions = nullptr;
    ListPage *m_list = nullptr;
};
