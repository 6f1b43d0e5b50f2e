#pragma once
#include "models/RecordId.h"
#include "models/InvoicePaymentDraft.h"
#include "models/InvoiceRules.h"
#include "services/api/ApiAnswer.h"
#include "services/api/ApiRequest.h"
#include "models/WriteOutcome.h"

#include <QJsonObject>
#include <QString>

// The invoices page: the list with its totals, and payments against an invoice.
class ApiInvoiceCalls {
public:
    ApiInvoiceCalls() = delete;

    // GET /pathology/invoices with the search and the status when given ("all" sends no
    // status). The invoices and the metric totals, or the message to show.
    static QCoro::Task<ApiAnswer<InvoiceList>> loadInvoiceList(QString search = QString(), QString status = QString());
    static ApiAnswer<InvoiceList> readInvoiceList(const HttpReply &reply);

    // What became of a payment (WriteOutcome): done on a 2xx that does not say it failed;
    // refused on a 4xx or a 2xx whose body says {"success": false}, with the server's
    // words; not known without an answer, on a 3xx or 5xx, or on a 2xx whose body cannot
    // be read (an HTML page; an empty 204 is done). A payment moves money: one whose fate
    // is not known may have been taken, and the caller must not offer to send it again
    // before the invoice was looked at afresh.
    struct PaymentAnswer {
        WriteOutcome outcome;
        // The amount as sent.
        Money amount;
    };
    // POST /pathology/invoices/{id}/payment with the draft's body and the payment's
    // Idempotency-Key: the first try's key when the same payment is sent again
    // (UnconfirmedPayments), else (empty) a new one.
    static QCoro::Task<PaymentAnswer> recordPayment(RecordId invoiceId, InvoicePaymentDraft draft, QString key = QString());
    static PaymentAnswer readPaymentReply(const HttpReply &reply, Money amountSent);

    // One invoice for the receipt, and whether it is the copy stored at the last good
    // answer rather than the server's word of now.
    struct ReceiptInvoice {
        InvoiceModel invoice;
        bool stored = false;
    };
    // GET /pathology/invoices/{id}: the invoice under "data"."invoice" (else "data"), with
    // the laboratory's letterhead of "data"."lab_branding". A good answer is stored; when
    // the route gives none (no answer, another status, no JSON), the stored copy, marked
    // as such. The message to show when neither reads.
    static QCoro::Task<ApiAnswer<ReceiptInvoice>> loadReceiptInvoice(RecordId invoiceId);
    static ApiAnswer<ReceiptInvoice> readReceiptInvoice(const HttpReply &reply, RecordId invoiceId);
};
