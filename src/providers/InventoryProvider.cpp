/*
 * Keeps the stock snapshot in m_stock and takes writes through a request and a reload. Creating,
 * changing and moving stock first ask the draft for its problem and answer with a refusal, sending
 * nothing, if there is one; the deletes send at once. reloadAfterWrite is given fetchStock as its
 * reload, which drops an answer whose ticket is no longer current.
 */
#include "providers/InventoryProvider.h"

#include "providers/ReloadAfterWrite.h"

#include "models/StockRules.h"
#include "services/ApiService.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcStock, "quillon.stock")

InventoryProvider::InventoryProvider(QObject *parent) : QObject(parent) {}

qint64 InventoryProvider::lowStockCount() const
{
    return StockRules::lowStockCount(m_stock.value().loadedLowStockCount, items());
}

QCoro::Task<void> InventoryProvider::fetchStock()
{
    const quint64 ticket = m_stock.begin();
    Q_EMIT changed();
    // The object may be destroyed during the wait, so self is tested before m_stock is read again.
    QPointer<InventoryProvider> self(this);
    ApiAnswer<StockSnapshot> answer = co_await ApiService::loadStock();
    if (!self || !m_stock.isCurrent(ticket))
        co_return;
    if (!answer.ok())
        qCWarning(lcStock).noquote() << "Stock load failed:" << answer.error();
    m_stock.finish(ticket, std::move(answer));
    Q_EMIT changed();
}

QCoro::Task<WriteOutcome> InventoryProvider::createItem(StockItemDraft draft)
{
    // Set before problem() and toBody() run, so both treat the draft as an addition whatever mode
    // the caller left in it.
    draft.mode = StockItemDraft::Mode::add;
    if (const QString problem = draft.problem(); !problem.isEmpty())
        co_return WriteOutcome::refusedWith(problem);
    auto writing = ApiService::addItem(draft.toBody());
    co_return co_await reloadAfterWrite(this, &InventoryProvider::fetchStock, std::move(writing));
}

QCoro::Task<WriteOutcome> InventoryProvider::updateItem(StockItemDraft draft)
{
    draft.mode = StockItemDraft::Mode::edit;
    if (const QString problem = draft.problem(); !problem.isEmpty())
        co_return WriteOutcome::refusedWith(problem);
    // A change needs the id of its item. This test must stay ahead of the dereference below, since
    // reading an empty optional is undefined.
    if (!draft.itemId)
        co_return RecordId::refused();
    auto writing = ApiService::changeItem(*draft.itemId, draft.toBody());
    co_return co_await reloadAfterWrite(this, &InventoryProvider::fetchStock, std::move(writing));
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteItem(RecordId id)
{
    auto writing = ApiService::removeItem(id);
    co_return co_await reloadAfterWrite(this, &InventoryProvider::fetchStock, std::move(writing));
}

QCoro::Task<WriteOutcome> InventoryProvider::recordMovement(StockMovementDraft draft)
{
    if (const QString problem = draft.problem(); !problem.isEmpty())
        co_return WriteOutcome::refusedWith(problem);
    const bool stockIn = draft.direction == StockMovementDraft::Direction::in;
    if (!draft.itemId)
        co_return RecordId::refused();
    auto writing = ApiService::addMovement(*draft.itemId, stockIn, draft.toBody());
    co_return co_await reloadAfterWrite(this, &InventoryProvider::fetchStock, std::move(writing));
}

QCoro::Task<WriteOutcome> InventoryProvider::deleteMovement(RecordId id)
{
    auto writing = ApiService::removeMovement(id);
    co_return co_await reloadAfterWrite(this, &InventoryProvider::fetchStock, std::move(writing));
}

void InventoryProvider::reset()
{
    m_stock.reset();
    Q_EMIT changed();
}

// Only builds the address from ApiService's root; it sends no request and needs neither a provider
// object nor loaded stock.
QString InventoryProvider::stockExportAddress()
{
    return ApiService::rootUrl(QStringLiteral("/pathology/stock/export-pdf")).toString();
}
