#pragma once
#include "models/StockItemDraft.h"
#include "models/StockMovementDraft.h"
#include "models/StockSnapshot.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QObject>

// The laboratory's stock items and recent movements, and the low-stock count.
//
// A failed load keeps the items, the movements and the low-stock count shown so far and
// says why (loadError): an outage never makes stock, or a warning about it, disappear.
// Every write answers what became of it; one that was done or whose outcome is not known
// reloads the stock before it answers.
class InventoryProvider : public QObject {
    Q_OBJECT
public:
    explicit InventoryProvider(QObject *parent = nullptr);

    const Loadable<StockSnapshot> &stock() const { return m_stock; }
    const QList<StockItemModel> &items() const { return m_stock.value().items; }
    const QList<StockMovementModel> &recentMovements() const { return m_stock.value().movements; }
    bool isLoading() const { return m_stock.isLoading(); }
    std::optional<QString> loadError() const { return m_stock.error(); }
    qint64 lowStockCount() const;

    QCoro::Task<void> fetchStock();
    QCoro::Task<WriteOutcome> createItem(StockItemDraft draft);
    QCoro::Task<WriteOutcome> updateItem(StockItemDraft draft);
    QCoro::Task<WriteOutcome> deleteItem(RecordId id);
    // Sends nothing (refused with the draft's problem) when the draft does not pass its checks.
    QCoro::Task<WriteOutcome> recordMovement(StockMovementDraft draft);
    QCoro::Task<WriteOutcome> deleteMovement(RecordId id);

    void reset();

    // Where the server renders the stock report as a PDF.
    static QString stockExportAddress();

Q_SIGNALS:
    void changed();

private:
    Loadable<StockSnapshot> m_stock;
};
