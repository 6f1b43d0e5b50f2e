/*
 * Turns a payment draft into its request body, with the mode present even when empty.
 */
#include "models/InvoicePaymentDraft.h"

QJsonObject InvoicePaymentDraft::toBody() const
{
    QJsonObject body{{QStringLiteral("payment_mode"), mode}};
    if (amount.known())
        body.insert(QStringLiteral("amount"), amount.json());
    return body;
}
