#include "models/InvoicePaymentModel.h"

#include "models/OrderRead.h"

InvoicePaymentModel InvoicePaymentModel::fromJson(const QJsonObject &json)
{
    InvoicePaymentModel p;
    p.amount = OrderRead::parseD(json.value(QLatin1String("amount")));
    if (auto mode = OrderRead::text(json, {QStringLiteral("payment_mode")}))
        p.paymentMode = *mode;
    p.createdAt = OrderRead::dateTime(json.value(QLatin1String("created_at")));
    return p;
}
