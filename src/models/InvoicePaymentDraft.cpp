#include "models/InvoicePaymentDraft.h"

#include "models/InvoiceRules.h"

double InvoicePaymentDraft::amountSent() const
{
    return InvoiceRules::toPaise(amount);
}

QJsonObject InvoicePaymentDraft::toBody() const
{
    return QJsonObject{{QStringLiteral("amount"), amountSent()}, {QStringLiteral("payment_mode"), mode}};
}
