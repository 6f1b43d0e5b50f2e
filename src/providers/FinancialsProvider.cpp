/*
 * Loads the finance figures into one Loadable and has each write followed by that same load. A
 * load takes a ticket, awaits the server and stores its answer only while the ticket is current,
 * with changed() emitted at both ends. installAsReload lets code that does not hold this object
 * start a load through FinancialsReload.
 */
#include "providers/FinancialsProvider.h"

#include "services/ApiService.h"

#include "providers/ReloadAfterWrite.h"

#include "providers/FinancialsReload.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcFinancials, "quillon.financials")

FinancialsProvider::FinancialsProvider(QObject *parent) : QObject(parent) {}

// An object that never installed itself leaves the handler alone, so destroying it does not take
// away another's reload.
FinancialsProvider::~FinancialsProvider()
{
    if (m_installed)
        FinancialsReload::setHandler({});
}

QCoro::Task<void> FinancialsProvider::fetchFinancials()
{
    const quint64 ticket = m_state.begin();
    Q_EMIT changed();
    QPointer<FinancialsProvider> self(this);
    ApiAnswer<FinancialsModel> answer = co_await ApiService::loadFinancials();
    if (!self || !m_state.isCurrent(ticket))
        co_return;
    // An answer with skipped rows is still stored, but only a whole one may settle payments in
    // doubt, since a sum without those rows could mislead. This comes before finish, which moves
    // the answer away.
    if (!answer.ok())
        qCWarning(lcFinancials).noquote() << "Financials load failed:" << answer.error();
    else if (answer.value().skippedRows > 0)
        qCWarning(lcFinancials) << "Financials: ledger entries left out as unreadable:" << answer.value().skippedRows;
    else
        UnconfirmedPayments::observeLedgers(answer.value());
    m_state.finish(ticket, std::move(answer));
    Q_EMIT changed();
}

void FinancialsProvider::requestReload()
{
    // A QCoro task starts when called and runs on after its handle is dropped, so nothing waits
    // here.
    auto load = fetchFinancials();
    Q_UNUSED(load);
}

QCoro::Task<WriteOutcome> FinancialsProvider::saveEntry(Ledger ledger, std::optional<RecordId> id, FinanceEntryDraft draft)
{
    co_return co_await reloadAfterWrite(this, &FinancialsProvider::fetchFinancials, ApiService::saveEntry(ledger, id, std::move(draft)));
}

QCoro::Task<WriteOutcome> FinancialsProvider::addEntry(Ledger ledger, UnconfirmedPayments::Payment entry)
{
    co_return co_await reloadAfterWrite(this, &FinancialsProvider::fetchFinancials, ApiService::addEntry(ledger, entry.body, entry.key));
}

Money FinancialsProvider::entryFigure(Ledger ledger, const FinanceEntryDraft &entry, const QDate &day) const
{
    // One skipped row is enough to make the figure unknown, because the row left out might be the
    // entry asked about.
    if (!hasLoaded() || skippedRows() > 0)
        return Money();
    return UnconfirmedPayments::ledgerFigure(routeOf(ledger), entry.category.trimmed(), entry.description.trimmed(), day,
                                             m_state.value());
}

UnconfirmedPayments::Route FinancialsProvider::routeOf(Ledger ledger)
{
    return ledger == Ledger::income ? UnconfirmedPayments::Route::income : UnconfirmedPayments::Route::expense;
}

QCoro::Task<WriteOutcome> FinancialsProvider::deleteEntry(Ledger ledger, RecordId id)
{
    co_return co_await reloadAfterWrite(this, &FinancialsProvider::fetchFinancials, ApiService::deleteEntry(ledger, id));
}

void FinancialsProvider::installAsReload()
{
    m_installed = true;
    QPointer<FinancialsProvider> self(this);
    FinancialsReload::setHandler([self] {
        if (self)
            self->requestReload();
    });
}

void FinancialsProvider::reset()
{
    m_state.reset();
    Q_EMIT changed();
}
