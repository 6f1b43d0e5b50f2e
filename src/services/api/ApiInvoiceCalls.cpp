#include "services/api/ApiInvoiceCalls.h"

#include "models/FieldRead.h"

QCoro::Task<ApiAnswer<InvoiceList>> ApiInvoiceCalls::loadInvoiceList(QString search, QString status)
{
    const QueryList query{{QStringLiteral("search"), search},
                          {QStringLiteral("status"), status == QLatin1String("all") ? QString() : status}};
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/invoices"), query));
    co_return readInvoiceList(reply);
}

ApiAnswer<InvoiceList> ApiInvoiceCalls::readInvoiceList(const HttpReply &reply)
{
    const QString what = QStringLiteral("invoices");
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    if (!body || body->value(QLatin1String("success")) == QJsonValue(false))
        return ApiAnswer<InvoiceList>::failure(ApiRequest::loadFailureText(reply, what));
    if (auto list = InvoiceList::fromBody(*body))
        return ApiAnswer<InvoiceList>::success(std::move(*list));
    return ApiAnswer<InvoiceList>::failure(ApiRequest::unreadableAnswerText(what));
}

QJsonObject ApiInvoiceCalls::paymentBody(double amount, const QString &paymentMode)
{
    return QJsonObject{{QStringLiteral("amount"), InvoiceRules::toPaise(amount)}, {QStringLiteral("payment_mode"), paymentMode}};
}

QCoro::Task<ApiInvoiceCalls::PaymentAnswer> ApiInvoiceCalls::recordPayment(qint64 invoiceId, double amount, QString paymentMode)
{
    const QJsonObject body = paymentBody(amount, paymentMode);
    const QUrl url = ApiRequest::apiUrl(QStringLiteral("/pathology/invoices/%1/payment").arg(invoiceId));
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", url, body);
    co_return readPaymentReply(reply, body.value(QLatin1String("amount")).toDouble());
}

ApiInvoiceCalls::PaymentAnswer ApiInvoiceCalls::readPaymentReply(const HttpReply &reply, double amountSent)
{
    PaymentAnswer answer;
    answer.amount = amountSent;
    if (!reply.answered || reply.status < 200 || reply.status >= 500) {
        answer.outcome = PaymentOutcome::unknown;
        return answer;
    }
    if (reply.status < 300) {
        answer.outcome = PaymentOutcome::recorded;
        return answer;
    }
    if (reply.status < 400) {
        // A redirect did not reach the payment; nothing says whether it was taken.
        answer.outcome = PaymentOutcome::unknown;
        return answer;
    }
    answer.outcome = PaymentOutcome::refused;
    if (const auto body = ApiRequest::decodeObject(reply.body))
        if (const auto message = FieldRead::textForm(body->value(QLatin1String("message"))))
            answer.message = *message;
    return answer;
}
