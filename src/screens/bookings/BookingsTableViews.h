#pragma once
#include "models/ListRoles.h"
#include "widgets/list/RecordItemDelegate.h"

#include <QFont>
#include <QList>
#include <QString>

class QAbstractItemModel;
class QWidget;
class RecordTableView;

// The bookings table: its column widths and its cells.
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

// The look, the cells and the column widths of the list page's table over a
// BookingsTableModel; the action column is the list page's.
void setUpTable(RecordTableView *table);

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
