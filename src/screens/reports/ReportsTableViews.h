#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QList>
#include <QRect>
#include <functional>

class QAbstractItemModel;
class RecordTableView;

// The reports table: its column rule, its delegates and the row's action buttons.
namespace ReportsTableViews {

constexpr int minTableWidth = 860;
constexpr int fixedColumnsWidth = 368;
constexpr int actionSize = 28;
constexpr int actionGap = 3;

// Below 860 the table keeps 860 and scrolls sideways; the four shared columns split what
// the fixed ones leave (24 %, 32 %, 24 %, 20 %).
QList<qreal> columnWidths(qreal availableWidth);

// Calls `act(key, row)` when one of a row's action buttons is pressed.
using ActionHandler = std::function<void(const QString &key, int row)>;
RecordTableView *makeTable(QAbstractItemModel *model, ActionHandler act, QWidget *parent);

// Where each action button of a row stands in a cell.
QList<QRect> actionRects(const QRect &cell, int count);
// The colours and icon of an action by its key.
struct ActionLook {
    QColor ground;
    QColor ink;
    QString icon;
};
ActionLook actionLook(const QString &key);

} // namespace ReportsTableViews

// The main text over a quieter line (ListRoles::Detail), both elided.
class TwoLineDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    TwoLineDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    QFont m_detailFont;
    QColor m_detailColor;
};

// The row's compact action buttons, side by side and centred; a press on one runs it and
// its label shows as a tooltip.
class ReportActionsDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    ReportActionsDelegate(ReportsTableViews::ActionHandler act, QObject *parent = nullptr);

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    int hit(const QStyleOptionViewItem &option, const QModelIndex &index, const QPoint &pos) const;
    ReportsTableViews::ActionHandler m_act;
};
