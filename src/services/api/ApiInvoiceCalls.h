#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "models/InvoicePaymentDraft.h"
#include "models/InvoiceRules.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <QJsonObject>
#include <QString>

// The invoices page: the list with its totals, and the invoice a receipt shows.
class ApiInvoiceCalls {
public:
    ApiInvoiceCalls() = delete;

    // GET /pathology/invoices with the search and the status when given ("all" sends no
    // status). The invoices and the metric totals, or the message to show.
    static QCoro::Task<ApiAnswer<InvoiceList>> loadInvoiceList(QString search = QString(), QString status = QString());
    static ApiAnswer<InvoiceList> readInvoiceList(const HttpReply &reply);

    using ReceiptInvoice = ::ReceiptInvoice;
    // GET /pathology/invoices/{id}: the invoice under "data"."invoice" (else "data"), with
    // the laboratory's letterhead of "data"."lab_branding". A good answer is stored; when
    // the route gives none (no answer, another status, no JSON), the stored copy, marked
    // as such. The message to show when neither reads.
    static QCoro::Task<ApiAnswer<ReceiptInvoice>> loadReceiptInvoice(RecordId invoiceId);
    static ApiAnswer<ReceiptInvoice> readReceiptInvoice(const HttpReply &reply, RecordId invoiceId);
};
