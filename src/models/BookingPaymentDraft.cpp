#include "models/BookingPaymentDraft.h"

#include <cmath>

QJsonObject BookingPaymentDraft::toBody() const
{
    const double paid = std::round(amount.value_or(0.0) * 100.0) / 100.0;
    // Servers of both ages read the total: the older one as "amount".
    return QJsonObject{{QStringLiteral("payment_status"), status},
                       {QStringLiteral("paid_amount"), paid},
                       {QStringLiteral("amount"), paid},
                       {QStringLiteral("payment_mode"), mode.toLower()}};
}
