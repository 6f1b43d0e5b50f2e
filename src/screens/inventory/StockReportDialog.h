#pragma once
#include "models/StockItemModel.h"

#include <QList>
#include <QString>

class ModalOverlay;
class QWidget;

// A read-only summary of the whole stock: the counts, the address at which the server
// offers the report as a PDF (shown as text, never opened or fetched) and every item with
// its quantity on hand.
namespace StockReportDialog {

// The server's web address (the API base without "/api") and the export path.
QString exportAddress();
ModalOverlay *open(QWidget *context, const QList<StockItemModel> &items, qint64 lowStockCount);

} // namespace StockReportDialog
