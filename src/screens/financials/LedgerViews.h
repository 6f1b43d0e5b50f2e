#pragma once
#include "models/LedgerTableModel.h"
#include "widgets/list/RecordItemDelegate.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <functional>

class QLabel;
class QPushButton;
class RecordTableView;

// The two ledgers' table and cards over LedgerTableModel.
namespace LedgerViews {

constexpr int minTableWidth = 960;

// The widths for the width the table has: below 960 it keeps 960 and scrolls sideways.
QList<qreal> columnWidths(LedgerTableModel::Kind kind, qreal availableWidth);
RecordTableView *makeTable(LedgerTableModel *model, QWidget *parent);

} // namespace LedgerViews

// The Action cell: Edit and Delete as small square icon buttons, or the "Auto-Synced"
// badge of a test payment. A click on a button announces "edit" or "delete".
class LedgerActionsDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    static constexpr int buttonSize = 28;
    static constexpr int gap = 6;

    explicit LedgerActionsDelegate(QObject *parent = nullptr);

    static QList<QRect> buttonRects(const QRect &cell);
    // "edit", "delete" or empty for a point of a cell.
    static QString keyAt(const QRect &cell, const QPoint &pos, const QModelIndex &index);

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void actionClicked(const QString &key, const QModelIndex &index);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;
};

// One ledger entry as a card: its number, the kind pill and the category, the description
// in full, the date, and at the right the amount above Edit and Delete (or the
// "Auto-Synced" badge of a test payment).
class LedgerCard : public QFrame {
    Q_OBJECT
public:
    explicit LedgerCard(QWidget *parent = nullptr);
    void setEntry(LedgerTableModel::Kind kind, int position, const LedgerEntry &entry);
    qint64 entryId() const { return m_id; }
    QPushButton *editButton() const { return m_edit; }
    QPushButton *deleteButton() const { return m_delete; }

Q_SIGNALS:
    void actionClicked(const QString &key, qint64 id);

private:
    qint64 m_id = 0;
    QLabel *m_number;
    QLabel *m_pill;
    QLabel *m_category;
    QLabel *m_mode;
    QLabel *m_description;
    QLabel *m_date;
    QLabel *m_amount;
    QLabel *m_badge;
    QPushButton *m_edit;
    QPushButton *m_delete;
};
