#pragma once
#include "models/LedgerTableModel.h"
#include "widgets/list/ActionsDelegate.h"
#include "widgets/list/RowActions.h"

#include <QFrame>
#include <QList>
#include <QPersistentModelIndex>
#include <QString>

class QLabel;
class QPushButton;
class RecordTableView;

// The two ledgers' table cells and card over LedgerTableModel, and their row actions.
namespace LedgerViews {

constexpr int minTableWidth = 960;

// The widths for the width the table has: below 960 it keeps 960 and scrolls sideways.
QList<qreal> columnWidths(LedgerTableModel::Kind kind, qreal availableWidth);
// The header, the cells' delegates and the widths of a ledger's table (the Action column's
// delegate included: it draws a badge in place of buttons where they do not apply).
void setUpTable(RecordTableView *table, const LedgerTableModel &model, const RowActions &actions);
// "edit" (also Enter) and "delete" (also the Delete key), neither for a test payment nor
// for an entry without an id; each runs its function for the row.
QList<RowActions::Action> rowActions(RowActions::Run edit, RowActions::Run remove);
bool actionAllowed(const QModelIndex &row);

} // namespace LedgerViews

// One ledger entry as a card: its number, the kind pill and the category, the description
// in full, the date, and at the right the amount above Edit and Delete (or the
// badge of an entry they do not apply to). The buttons are the ledger's row actions whose
// ids are the card's Button values, acting on the row the card shows.
class LedgerCard : public QFrame {
    Q_OBJECT
public:
    enum Button { edit, remove };

    LedgerCard(const RowActions &actions, QWidget *parent = nullptr);
    // `row` is the card's row of the list (for its actions); `position` its number.
    void setEntry(LedgerTableModel::Kind kind, int position, const LedgerEntry &entry, const QModelIndex &row);
    qint64 entryId() const { return m_id; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }

private:
    const RowActions &m_actions;
    QPersistentModelIndex m_row;
    qint64 m_id = 0;
    QLabel *m_number;
    QLabel *m_pill;
    QLabel *m_category;
    QLabel *m_mode;
    QLabel *m_description;
    QLabel *m_date;
    QLabel *m_amount;
    QLabel *m_badge;
    QList<QPushButton *> m_buttons;
    QPushButton *m_edit = nullptr;
    QPushButton *m_delete = nullptr;
};
