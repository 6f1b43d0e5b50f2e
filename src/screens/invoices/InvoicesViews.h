#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QList>
#include <QString>

class QAbstractItemModel;
class QWidget;
class RecordTableView;

// The invoices table over InvoicesTableModel (through its filter and page): column
// widths, fonts and colours, and the row actions painted as icon buttons.
namespace InvoicesViews {

constexpr int minTableWidth = 840;
constexpr int fixedColumnsWidth = 263;   // "#", status and actions

// The nine widths for the width the table has: below 840 the table keeps 840 and
// scrolls sideways; the proportional columns share what the fixed ones leave.
QList<qreal> columnWidths(qreal availableWidth);

RecordTableView *makeTable(QAbstractItemModel *model, QWidget *parent);

// The icon of a row action ("breakdown", "print", "pay", "whatsapp").
QString actionIcon(const QString &key);

} // namespace InvoicesViews

// The ACTIONS cell: one small square icon button per key of the row's ActionsRole, the
// action's label as its tooltip. A click on a button announces its key.
class InvoiceActionsDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    static constexpr int buttonSize = 28;
    static constexpr int gap = 4;

    explicit InvoiceActionsDelegate(QObject *parent = nullptr);

    // The key of the button at `pos` in a cell of `cell`, empty when none.
    static QString keyAt(const QRect &cell, const QPoint &pos, const QModelIndex &index);
    static QList<QRect> buttonRects(const QRect &cell, int count);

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
