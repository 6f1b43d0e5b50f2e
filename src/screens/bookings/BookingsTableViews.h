#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QFont>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QWidget;
class RecordTableView;

// The bookings table: its column widths, its cells and the six row actions drawn in the
// last column.
namespace BookingsTableViews {

constexpr int minTableWidth = 780;
constexpr int fixedColumnsWidth = 403;
constexpr int rowHeight = 60;
// Where the booking cell's time starts: after the clock and its gap.
constexpr int timeIndent = 16;

// The eight widths for the width the table has: below 780 the table stays 780 wide and
// scrolls sideways; the four shared columns split what the fixed ones leave
// (22.5 %, 32.5 %, 25 %, 20 %), except that the booking column is never narrower than
// its time needs (bookingColumnMinWidth): it takes the rest from the other three, and
// where they would fall below their share of the narrowest table, the table widens and
// scrolls sideways instead.
QList<qreal> columnWidths(qreal availableWidth);

// The booking column's width for the longest creation time a row can show
// ("28 Sep 2026, 12:00 PM" in the widest digits), with the clock before it and the cell's
// padding.
int bookingColumnMinWidth();
// The font of the booking cell's second line (its time).
QFont timeFont();

struct RowAction {
    QString key;
    QString tooltip;
    QString icon;
    QColor color;
};
// The actions of the last column, left to right.
const QList<RowAction> &rowActions();

// The table over a BookingsTableModel (through its proxies).
RecordTableView *makeTable(QAbstractItemModel *model, QWidget *parent);

} // namespace BookingsTableViews

// The cells of the booking, patient, doctor and billing columns: a first line and the
// second line of ListRoles::Detail under it; the booking number on a light-blue tag, the
// patient with the round initial, the doctor with a medical icon.
class BookingCellDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    explicit BookingCellDelegate(QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;
};

// Six small square buttons drawn in the actions cell. A click on one asks for its action
// (actionClicked); the pointer over one shows its tooltip.
class BookingActionsDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    static constexpr int buttonSize = 26;
    static constexpr int buttonGap = 5;

    explicit BookingActionsDelegate(QObject *parent = nullptr);

    // The boxes of the buttons inside a cell.
    static QList<QRect> buttonRects(const QRect &cell);

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void actionClicked(const QString &key, const QModelIndex &index);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
