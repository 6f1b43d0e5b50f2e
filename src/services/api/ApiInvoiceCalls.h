#pragma once
#include "models/InvoiceRules.h"
#include "services/api/ApiAnswer.h"
#include "services/api/ApiRequest.h"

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

    // What became of a payment. A payment moves money: an answer that does not say the
    // server refused it (no answer in time, a server error) leaves it unknown, and the
    // caller must not offer to send it again before the invoice was looked at afresh.
    enum class PaymentOutcome { recorded, refused, unknown };
    struct PaymentAnswer {
        PaymentOutcome outcome = PaymentOutcome::unknown;
        // The amount as sent, rounded to paise.
        double amount = 0.0;
        // The server's reason for a refusal, when it gave one.
        QString message;
    };
    // POST /pathology/invoices/{id}/payment {"amount", "payment_mode"}; the amount
    // rounded to paise. Any 2xx answer records it, a 4xx refuses it.
    static QCoro::Task<PaymentAnswer> recordPayment(qint64 invoiceId, double amount, QString paymentMode);
    static QJsonObject paymentBody(double amount, const QString &paymentMode);
    static PaymentAnswer readPaymentReply(const HttpReply &reply, double amountSent);
};
