#include "models/BookingPaymentDraft.h"

QJsonObject BookingPaymentDraft::toBody() const
{
    QJsonObject body{{QStringLiteral("payment_status"), PaymentStatusText::write(status)}, {QStringLiteral("payment_mode"), mode.toLower()}};
    // Servers of both ages read the total: the older one as "amount".
    if (amount.known()) {
        body.insert(QStringLiteral("paid_amount"), amount.json());
        body.insert(QStringLiteral("amount"), amount.json());
    }
    return body;
}
