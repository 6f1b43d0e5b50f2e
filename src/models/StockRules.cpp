/*
 * Turns loaded stock and movement records into what the stock page shows: which rows pass, how
 * they are paged and the texts beside them. Counting and the low-stock filter both go through
 * isLow, so they agree on what low means. visible and visibleIndexes prepare the query once and
 * test each item with isVisible. Nothing here keeps state, so the calls may come in any order.
 */
#include "models/StockRules.h"

#include "models/DateText.h"

#include <algorithm>

namespace StockRules {

bool isLow(const StockItemModel &item)
{
    // Tests that both values are there, not that they are above 0: stock 0 at level 0 is low. With
    // level 10, stock 10 is low and 11 is not.
    return item.reorderLevel && item.currentStock && *item.currentStock <= *item.reorderLevel;
}

qint64 countLow(const QList<StockItemModel> &items)
{
    return std::count_if(items.cbegin(), items.cend(), isLow);
}

qint64 lowStockCount(qint64 loadedCount, const QList<StockItemModel> &items)
{
    // A loaded 0 may also stand for a count that could not be read, so the items decide then: 0
    // with two low items gives 2.
    return loadedCount > 0 ? loadedCount : countLow(items);
}

bool isVisible(const StockItemModel &item, const QString &lowerQuery, bool lowOnly)
{
    if (lowOnly && !isLow(item))
        return false;
    if (lowerQuery.isEmpty())
        return true;
    return item.name.contains(lowerQuery, Qt::CaseInsensitive) || item.category.contains(lowerQuery, Qt::CaseInsensitive)
        || (item.vendor && item.vendor->contains(lowerQuery, Qt::CaseInsensitive));
}

QList<StockItemModel> visible(const QList<StockItemModel> &items, const QString &query, const QString &filter)
{
    const QString lower = query.trimmed().toLower();
    const bool lowOnly = filter == QLatin1String("low_stock");
    QList<StockItemModel> rows;
    for (const StockItemModel &item : items)
        if (isVisible(item, lower, lowOnly))
            rows.append(item);
    return rows;
}

QList<qsizetype> visibleIndexes(const QList<StockItemModel> &items, const QString &query, const QString &filter)
{
    // Same preparation as in visible, so both pick the same items. The positions hold only for
    // this list in this order.
    const QString lower = query.trimmed().toLower();
    const bool lowOnly = filter == QLatin1String("low_stock");
    QList<qsizetype> rows;
    rows.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i)
        if (isVisible(items[i], lower, lowOnly))
            rows.append(i);
    return rows;
}

int pageCount(int rows)
{
    // Rounds up: 50 rows give 99 / 50 = 1 page, 51 give 100 / 50 = 2. No rows would give 0, so 1
    // is the floor.
    return std::max(1, (rows + pageSize - 1) / pageSize);
}

int shownPage(int wanted, int rows)
{
    // std::clamp needs its upper bound not below its lower one, which the floor in pageCount
    // ensures. Page 5 of 60 rows becomes page 2.
    return std::clamp(wanted, 1, pageCount(rows));
}

QString bannerText(qint64 lowCount)
{
    return QStringLiteral("Warning: %1 inventory item(s) are currently below their Reorder Level!").arg(lowCount);
}

QString showingLine(int visibleCount, int page, int pages)
{
    return QStringLiteral("Showing %1 inventory items (Page %2 of %3)").arg(visibleCount).arg(page).arg(pages);
}

QString emptyText(const QString &query)
{
    return query.isEmpty() ? QStringLiteral("No inventory items added yet.")
                           : QStringLiteral("No inventory items match \"%1\"").arg(query);
}

QString vendorText(const StockItemModel &item)
{
    return item.vendor && !item.vendor->trimmed().isEmpty() ? *item.vendor : QStringLiteral("---");
}

bool isStockIn(const StockMovementModel &movement)
{
    return movement.type == QLatin1String("in");
}

QString itemLabel(const StockMovementModel &movement)
{
    return movement.name ? *movement.name : QStringLiteral("Item #%1").arg(movement.stockItemId);
}

QString typeLabel(const StockMovementModel &movement)
{
    // Any type other than exactly "in" reads as stock out, here and in signedQuantity.
    return isStockIn(movement) ? QStringLiteral("STOCK IN") : QStringLiteral("STOCK OUT");
}

QString signedQuantity(const StockMovementModel &movement)
{
    return (isStockIn(movement) ? QStringLiteral("+") : QStringLiteral("-")) + QString::number(movement.quantity);
}

QString quantityWithUnit(const StockMovementModel &movement)
{
    return signedQuantity(movement) + u' ' + movement.unit.value_or(QString());
}

QString unitPriceText(const StockMovementModel &movement)
{
    return movement.unitPrice.known() ? movement.unitPrice.text() : QStringLiteral("-");
}

QString movementTime(const StockMovementModel &movement)
{
    return movement.createdAt ? DateText::dayAndTime(*movement.createdAt) : QStringLiteral("---");
}

} // namespace StockRules
