#include "models/InvoicePaymentModel.h"

#include "models/FieldRead.h"

InvoicePaymentModel InvoicePaymentModel::fromJson(const QJsonObject &json)
{
    InvoicePaymentModel p;
    p.amount = FieldRead::Order::parseD(json.value(QLatin1String("amount")));
    if (auto mode = FieldRead::Order::text(json, {QStringLiteral("payment_mode")}))
        p.paymentMode = *mode;
    p.createdAt = FieldRead::Order::dateTime(json.value(QLatin1String("created_at")));
    return p;
}
