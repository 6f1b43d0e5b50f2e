#pragma once
#include "models/InvoiceRules.h"
#include "providers/Loadable.h"
#include "models/InvoiceModel.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

// The invoices page's list: the invoices of the last good answer with their totals. The
// page narrows them locally; a load sends the search text and the status it was given.
//
// Only the newest load's answer is applied. A failed load keeps the invoices and totals
// shown so far and says why (loadError), so a failure never passes for an empty list.
class InvoicesProvider : public QObject {
    Q_OBJECT
public:
    explicit InvoicesProvider(QObject *parent = nullptr);
    ~InvoicesProvider() override;

    const Loadable<InvoiceList> &listLoad() const { return m_list; }
    bool isLoading() const { return m_list.isLoading(); }
    // A good answer has arrived since the start or the last reset.
    bool hasLoaded() const { return m_list.hasValue(); }
    std::optional<QString> loadError() const { return m_list.error(); }
    const QList<InvoiceModel> &invoices() const { return m_list.value().invoices; }
    const InvoiceTotals &totals() const { return m_list.value().totals; }
    // The invoice with this id in the list, or none.
    std::optional<InvoiceModel> invoice(qint64 id) const;

    // Loads with the search text (empty: none) and the status ("all": none). Never fails
    // to its caller.
    QCoro::Task<void> fetchInvoices(QString search, QString status);

    // Back to the state of a new object (end of a session).
    void reset();

    // One invoice for its receipt, and whether it is the copy stored at the last good
    // answer; the message to show when neither reads. It touches no list state.
    using ReceiptInvoice = ::ReceiptInvoice;
    static QCoro::Task<ApiAnswer<ReceiptInvoice>> loadReceiptInvoice(RecordId invoiceId);

Q_SIGNALS:
    void changed();

private:
    Loadable<InvoiceList> m_list;
};
