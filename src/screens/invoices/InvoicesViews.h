#pragma once
#include "widgets/list/RowActions.h"

#include <QList>
#include <QString>

class RecordTableView;

// The invoices table over InvoicesTableModel (through the list's filter and page): column
// widths, fonts and colours, and the row actions.
namespace InvoicesViews {

constexpr int minTableWidth = 840;
constexpr int fixedColumnsWidth = 263;   // "#", status and actions

// The nine widths for the width the table has: below 840 the table keeps 840 and
// scrolls sideways; the proportional columns share what the fixed ones leave.
QList<qreal> columnWidths(qreal availableWidth);

// Delegates, header look and widths of the list's table.
void setUpTable(RecordTableView *table);

// The row actions, in the order of the ACTIONS column: "breakdown" (the first: Enter),
// "print", "pay" and "whatsapp".
QList<RowActions::Action> rowActions();

} // namespace InvoicesViews
