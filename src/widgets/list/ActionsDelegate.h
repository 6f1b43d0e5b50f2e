#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QList>
#include <QPointer>

class RowActions;

// The table's action column: one small square button per row action that has an icon,
// drawn in the action's tone and dimmed where the action may not be done for the row. A
// click on a button runs its action for the row (through RowActions, so a disabled one does
// nothing); the pointer over one shows its name. A row for which none of them may be done
// and whose cell says a word (ListRoles::PillText: "No Entry ID", "Auto-Synced") shows that
// word as a badge instead, and the pointer over it shows the cell's tooltip (why).
class ActionsDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    static constexpr int buttonSize = 26;
    static constexpr int buttonGap = 5;

    explicit ActionsDelegate(const RowActions &actions, QObject *parent = nullptr);

    // The places of the actions drawn, left to right, and their keys.
    QList<int> shown() const;
    QStringList keys() const;
    // The boxes of the buttons inside a cell.
    QList<QRect> buttonRects(const QRect &cell) const;
    // The place of the action whose button is at `pos` of a cell, -1 between buttons.
    int actionAt(const QRect &cell, const QPoint &pos) const;

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    bool showsBadge(const QModelIndex &index) const;
    void paintBadge(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    QPointer<const RowActions> m_actions;
};
