#pragma once
#include "services/UnconfirmedPayments.h"
#include "models/FinanceEntryDraft.h"
#include "models/FinancialsModel.h"
#include "providers/Loadable.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

// The laboratory's profit-and-loss view: the totals the server computes and both ledgers.
// It loads nothing when made; the financials page loads it when first shown and on
// refresh, and anything else may ask for a reload without waiting (requestReload).
//
// Only the newest load's good answer is shown; a failed load keeps what was shown and says
// why (loadError). Every change that was made, or may have been made (no clear answer),
// is followed by a reload; a refused one changes nothing.
class FinancialsProvider : public QObject {
    Q_OBJECT
public:
    using Ledger = ::Ledger;
    // What an entry without a category or a valid amount is refused with; nothing is sent.
    static inline const QString &kEntryNotValid = FinanceEntryDraft::notValidText;

    explicit FinancialsProvider(QObject *parent = nullptr);
    ~FinancialsProvider() override;

    const Loadable<FinancialsModel> &state() const { return m_state; }
    bool isLoading() const { return m_state.isLoading(); }
    bool hasLoaded() const { return m_state.hasValue(); }
    std::optional<QString> loadError() const { return m_state.error(); }
    const FinancialsTotals &totals() const { return m_state.value().totals; }
    const QList<IncomeModel> &incomes() const { return m_state.value().incomes; }
    const QList<ExpenseModel> &expenses() const { return m_state.value().expenses; }
    int skippedRows() const { return m_state.value().skippedRows; }
    // The figure an entry in doubt is settled by (UnconfirmedPayments::ledgerFigure), as the
    // ledgers last loaded show it; not known before a whole load.
    Money entryFigure(Ledger ledger, const FinanceEntryDraft &entry, const QDate &day) const;

    // Loads both ledgers and the totals; never fails to its caller.
    QCoro::Task<void> fetchFinancials();
    // Starts a load and returns at once.
    void requestReload();

    // Adds an entry (no id) or changes one; reloads unless refused, and answers after the
    // reload. An entry listed without an id has no id to change it by: its page never
    // offers the change, so it is never sent as a new one.
    QCoro::Task<WriteOutcome> saveEntry(Ledger ledger, std::optional<RecordId> id, FinanceEntryDraft draft);
    // Sends a new entry that its form's payment guard began sending (its body, its key) and
    // loads the ledgers again unless it was refused.
    QCoro::Task<WriteOutcome> addEntry(Ledger ledger, UnconfirmedPayments::Payment entry);
    static UnconfirmedPayments::Route routeOf(Ledger ledger);
    QCoro::Task<WriteOutcome> deleteEntry(Ledger ledger, RecordId id);

    // Makes this object the one that answers FinancialsReload::request() (a booking made in
    // the wizard), until it is destroyed.
    void installAsReload();

    // Back to the state of a new object (end of a session).
    void reset();

Q_SIGNALS:
    void changed();

private:
    Loadable<FinancialsModel> m_state;
    bool m_installed = false;
};
