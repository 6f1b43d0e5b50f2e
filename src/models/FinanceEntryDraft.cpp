/*
 * Turns the typed text of an entry into a request body; the validity check and the body both take
 * the figure from amount(), so they cannot disagree.
 */
#include "models/FinanceEntryDraft.h"


Money FinanceEntryDraft::amount() const
{
    const Money typed = Money::parse(amountText);
    return typed.isPositive() ? typed : Money();
}

bool FinanceEntryDraft::isValid() const { return !category.trimmed().isEmpty() && amount().known(); }

QJsonObject FinanceEntryDraft::toBody() const
{
    return QJsonObject{{QStringLiteral("category"), category.trimmed()},
                       {QStringLiteral("amount"), amount().json()},
                       {QStringLiteral("description"), description.trimmed()}};
}
