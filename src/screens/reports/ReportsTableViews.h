#pragma once
#include <QList>

class RecordTableView;

// The reports table: its column rule and its delegates.
namespace ReportsTableViews {

constexpr int minTableWidth = 860;
constexpr int fixedColumnsWidth = 368;

// Below 860 the table keeps 860 and scrolls sideways; the four shared columns split what
// the fixed ones leave (24 %, 32 %, 24 %, 20 %).
QList<qreal> columnWidths(qreal availableWidth);

// Gives the list's table the reports' headings, delegates and widths (the action column
// is the list's own).
void setUpTable(RecordTableView *table);

} // namespace ReportsTableViews
