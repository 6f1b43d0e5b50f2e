#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>

// A payment against an invoice as it is sent: the amount, to the paisa, and the mode. An
// amount not known is never sent: the body then carries none.
struct InvoicePaymentDraft {
    Money amount;
    QString mode;

    QJsonObject toBody() const;
};
