#pragma once
#include "models/StockItemModel.h"
#include "models/StockMovementModel.h"

#include <QList>
#include <QString>

// What the stock page shows of the loaded stock, worked out from the records alone.
namespace StockRules {

constexpr int pageSize = 50;

// At or below its reorder level (equal counts as low). An item whose level or stock is not
// known is not known to be low: it is not counted, and is drawn neither low nor in stock.
bool isLow(const StockItemModel &item);
qint64 countLow(const QList<StockItemModel> &items);
// The server's count when it is above 0, else the items' own.
qint64 lowStockCount(qint64 loadedCount, const QList<StockItemModel> &items);

// The items that pass the filter ("all" or "low_stock") and the search (trimmed; name,
// category or vendor in any case), in the loaded order.
bool isVisible(const StockItemModel &item, const QString &lowerQuery, bool lowOnly);
QList<StockItemModel> visible(const QList<StockItemModel> &items, const QString &query, const QString &filter);
// The same as positions in `items`.
QList<qsizetype> visibleIndexes(const QList<StockItemModel> &items, const QString &query, const QString &filter);

int pageCount(int rows);
int shownPage(int wanted, int rows);

// "Warning: 3 inventory item(s) are currently below their Reorder Level!"
QString bannerText(qint64 lowCount);
// "Showing 3 inventory items (Page 1 of 1)"
QString showingLine(int visibleCount, int page, int pages);
QString emptyText(const QString &query);
// The vendor when it holds anything but blanks, else "---".
QString vendorText(const StockItemModel &item);

// The movement log's texts.
bool isStockIn(const StockMovementModel &movement);
QString itemLabel(const StockMovementModel &movement);
QString typeLabel(const StockMovementModel &movement);
QString signedQuantity(const StockMovementModel &movement);
QString quantityWithUnit(const StockMovementModel &movement);
QString unitPriceText(const StockMovementModel &movement);
// "05 Mar 2024, 12:07 AM" on this computer's clock for a zoned time; "---" without one.
QString movementTime(const StockMovementModel &movement);

} // namespace StockRules
