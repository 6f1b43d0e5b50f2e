/*
 * Turns a payout into its JSON request body, with the mode passed on unchanged.
 */
#include "models/PayoutDraft.h"

QJsonObject PayoutDraft::toBody() const
{
    QJsonObject body{{QStringLiteral("payment_mode"), mode}, {QStringLiteral("remarks"), kRemarks}};
    if (amount.known())
        body.insert(QStringLiteral("amount"), amount.json());
    return body;
}
