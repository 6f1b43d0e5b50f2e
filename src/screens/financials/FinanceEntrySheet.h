#pragma once
#include "models/FinanceEntryDraft.h"
#include "providers/FinancialsProvider.h"
#include "widgets/FormSheet.h"

#include <QPointer>
#include <optional>

class ModalOverlay;
class PaymentGuard;
class QLineEdit;

// The form of one income or expense entry: category, amount and an optional description.
// It adds an entry, or changes the one it was opened for.
//
// Save is taken once: while the request runs the save button spins and takes no second
// press. A refusal keeps the form open with the server's words; an answer that never came
// (or a server error) closes it and says the entry may have been saved, since the ledgers
// are reloaded. A new entry goes through the payment guard, as a payment does: with a key
// of its own, remembered while its outcome is not known, named by the form opened again,
// and sent again with its first key. Closed while its save runs, the form leaves the outcome to the page's
// message bar.
class FinanceEntrySheet : public FormSheet {
    Q_OBJECT
public:
    using Ledger = FinancialsProvider::Ledger;

    // `id`: the entry changed; none for a new one.
    FinanceEntrySheet(FinancialsProvider &financials, Ledger ledger, std::optional<RecordId> id, FinanceEntryDraft draft,
                      QWidget *parent = nullptr);

    // Opens the form as a dialog over the window of `page`, which hears the outcome.
    static ModalOverlay *openAdd(QWidget *page, FinancialsProvider &financials, Ledger ledger);
    static ModalOverlay *openEdit(QWidget *page, FinancialsProvider &financials, Ledger ledger, RecordId id, FinanceEntryDraft draft);

    // What the page's bar says after a save (and, refused, the form's own error box).
    QString successText() const;
    OutcomeWords outcomeWords() const;

    QLineEdit *categoryField() const { return m_category; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *descriptionField() const { return m_description; }
    FinanceEntryDraft draft() const;

    // The save, as the dialog's primary button runs it.
    void save();

protected:
    void primaryAction() override { save(); }

private:
    QCoro::Task<void> saveTask();
    static StandardDialog::Options dialogOptions(Ledger ledger, bool adding);

    FinancialsProvider &m_financials;
    Ledger m_ledger;
    std::optional<RecordId> m_id;
    QLineEdit *m_category = nullptr;
    QLineEdit *m_amount = nullptr;
    QLineEdit *m_description = nullptr;
    // New entries only: an entry changed moves no new money.
    PaymentGuard *m_guard = nullptr;
};
