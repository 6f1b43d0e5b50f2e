/*
 * Loads the invoice list and stores the answer only while its ticket is current. A good answer
 * first passes each invoice's figures to UnconfirmedPayments, then goes into m_list; a failed one
 * is logged and goes the same way, so its error can be shown. The receipt load is passed straight
 * through.
 */
#include "providers/InvoicesProvider.h"

#include "services/UnconfirmedPayments.h"
#include "services/ApiService.h"

#include <QLoggingCategory>
#include <QPointer>

Q_LOGGING_CATEGORY(lcInvoices, "quillon.invoices")

InvoicesProvider::InvoicesProvider(QObject *parent) : QObject(parent) {}

InvoicesProvider::~InvoicesProvider() = default;

// Searches only the loaded list and returns a copy, which stays valid when a later load replaces
// the rows.
std::optional<InvoiceModel> InvoicesProvider::invoice(qint64 id) const
{
    for (const InvoiceModel &inv : invoices())
        if (inv.id == id)
            return inv;
    return std::nullopt;
}

QCoro::Task<void> InvoicesProvider::fetchInvoices(QString search, QString status)
{
    const quint64 ticket = m_list.begin();
    Q_EMIT changed();
    QPointer<InvoicesProvider> self(this);
    ApiAnswer<InvoiceList> answer = co_await ApiService::loadInvoiceList(search, status);
    if (!self || !m_list.isCurrent(ticket))
        co_return;
    if (!answer.ok())
        qCWarning(lcInvoices).noquote() << "Invoices load failed:" << answer.error();
    // A payment not confirmed is settled by the server's figures once they moved.
    if (answer.ok())
        for (const InvoiceModel &inv : answer.value().invoices)
            UnconfirmedPayments::observe(UnconfirmedPayments::Subject::ofInvoice(inv), UnconfirmedPayments::Route::invoice,
                                         UnconfirmedPayments::figuresOf(inv));
    // The answer is moved away here, so the loop that reads its invoices has to come first.
    m_list.finish(ticket, std::move(answer));
    Q_EMIT changed();
}

void InvoicesProvider::reset()
{
    m_list.reset();
    Q_EMIT changed();
}

QCoro::Task<ApiAnswer<InvoicesProvider::ReceiptInvoice>> InvoicesProvider::loadReceiptInvoice(RecordId invoiceId)
{
    return ApiService::loadReceiptInvoice(invoiceId);
}
