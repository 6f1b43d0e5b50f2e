#pragma once
#include <QList>
#include <QString>

class RecordTableView;

// The invoices table over InvoicesTableModel (through the list's filter and page): column
// widths, fonts and colours.
namespace InvoicesViews {

constexpr int minTableWidth = 840;
constexpr int fixedColumnsWidth = 263;   // "#", status and actions

// The nine widths for the width the table has: below 840 the table keeps 840 and
// scrolls sideways; the proportional columns share what the fixed ones leave.
QList<qreal> columnWidths(qreal availableWidth);

// Delegates, header look and widths of the list's table.
void setUpTable(RecordTableView *table);

} // namespace InvoicesViews
