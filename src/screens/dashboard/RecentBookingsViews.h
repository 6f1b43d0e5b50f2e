#pragma once
#include <QList>
#include <QString>

class QWidget;
class RecordTableView;

// The dashboard's recent bookings as a table and as cards, both over
// RecentBookingsTableModel; this sets up their look.
namespace RecentBookingsViews {

constexpr int minTableWidth = 850;
constexpr int fixedColumnsWidth = 410;

// Widths of the eight columns for the width the table has: below 850 the table keeps 850
// and scrolls sideways; the three shared columns split what the fixed ones leave
// (22 %, 38 %, 40 %).
QList<qreal> columnWidths(qreal availableWidth);

// The list page's table over RecentBookingsTableModel: its column widths, fonts and
// colours, cell by cell.
void setUpTable(RecordTableView *table);

// A sample's barcode chip ("Serum: S1") as the cards show it.
QWidget *sampleChip(const QString &text, QWidget *parent);

} // namespace RecentBookingsViews
