/*
 * Decodes one payment from a JSON object through the shared field reader, starting from a default
 * model so a missing mode keeps its default.
 */
#include "models/InvoicePaymentModel.h"

#include "models/InvoiceModelRead.h"

InvoicePaymentModel InvoicePaymentModel::fromJson(const QJsonObject &json)
{
    RecordRead::JsonSource<InvoicePaymentRead::Count> in(json, InvoicePaymentRead::kKeys);
    InvoicePaymentModel payment;
    InvoicePaymentRead::read(in, payment);
    return payment;
}
