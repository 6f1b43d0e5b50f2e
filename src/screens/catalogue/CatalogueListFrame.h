#pragma once
#include "models/CatalogSelection.h"
#include "models/CatalogTableModel.h"
#include "providers/Loadable.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RowActions.h"

#include <QWidget>
#include <functional>

class CardListView;
class LoadFailureBar;
class QHBoxLayout;
class QLineEdit;
class QLabel;
class QPushButton;
class RecordTableView;
class StateView;

// The body shared by the catalogue lists, on a ListPage: a count line, "Select all listed"
// and "Delete Selected (k)" while rows are ticked, the switch between table and cards, the
// list in a state view, and the actions of the current row as real buttons (also on Enter,
// the context menu and, for deleting, the Delete key). The search field is the list's; the
// view reads it and lists the rows it matches by its own rules, so the list is shown
// whole. Ticks are kept by record id (CatalogSelection). The load's state is the list's
// state view's to show. The empty face offers the pull of the master catalogue. Without rows
// the actions of the current row are not offered.
class CatalogueListFrame : public QWidget {
    Q_OBJECT
public:
    struct Setup {
        QString objectName;
        QString accessibleName;        // of the table
        QStringList headers;           // the view's own columns
        QList<qreal> weights;          // share of the free width per own column
        int minTableWidth = 900;
        bool selectable = true;
        QString countText;             // "%1" is the number of listed rows
        QString emptyText;
        // The first runs on Enter; one of Tone::danger deletes, on the Delete key too.
        QList<RowActions::Action> actions;
    };

    // An action's work on the record its row lists, by the record's id.
    static std::function<void(const QModelIndex &)> onRecord(std::function<void(qint64 id)> work);

    CatalogueListFrame(Setup setup, QWidget *parent = nullptr);
    ~CatalogueListFrame() override;

    CatalogTableModel *model() const { return m_model; }
    ListPage *list() const { return m_list; }
    RecordTableView *table() const;
    CardListView *cards() const;
    StateView *stateView() const;
    CatalogSelection &selection() { return m_selection; }

    // The listed rows and the state of their load (a list).
    template <typename T>
    void show(QList<CatalogTableModel::Row> rows, const Loadable<T> &load);
    void setRows(QList<CatalogTableModel::Row> rows);
    LoadFailureBar *failureBar() const;
    // The search field (its object name and words the view's) and the row beside it for
    // the view's filters and buttons.
    QLineEdit *searchField() const;
    QHBoxLayout *searchRow() const;
    void setSearch(const QString &objectName, const QString &placeholder, const QString &accessibleName);
    // A button of the view's at the end of the search row, in the look `variant` names.
    QPushButton *addSearchButton(const QString &text, const QString &objectName, const QString &variant);

    // The words of a catalogue list kept through a failed reload.
    static QString keptFailureText(const QString &error);
    // The empty face's button that pulls the master catalogue.
    static QPushButton *makePullButton(QWidget *parent);

    bool isTableMode() const { return m_tableMode; }
    void setTableMode(bool table);
    // The id of the row the actions bar acts on; 0 without one.
    qint64 currentId() const;
    // The model's row of the table's current row (by its key), -1 without one.
    int currentRow() const;
    void setCurrentId(qint64 id);
    void refreshSelection();

Q_SIGNALS:
    // The ticked rows that are listed now, in ticking order.
    void deleteSelected(const QList<RecordId> &ids);
    // "Retry" after a failed load.
    void retry();
    // "Fetch from Super Admin" on the empty face.
    void pullRequested();

private:
    QWidget *makeCard(QWidget *parent);
    void fillCard(QWidget *card, const QModelIndex &row);
    void refreshActions();
    void refreshDeleteSelected();
    // The actions bar stands over rows only, in the table.
    void showActionBar();
    // What a row action does: the view acts on the row's record.

    Setup m_setup;
    CatalogSelection m_selection;
    CatalogTableModel *m_model;
    RowActions *m_actions;
    ListPage *m_list;
    QPushButton *m_deleteSelected = nullptr;
    QPushButton *m_toggle;
    QWidget *m_actionBar;
    QLabel *m_actionTarget;
    QList<QPushButton *> m_actionButtons;
    bool m_tableMode = true;
};

template <typename T>
void CatalogueListFrame::show(QList<CatalogTableModel::Row> rows, const Loadable<T> &load)
{
    setRows(std::move(rows));
    m_list->setState(load);
}
