#pragma once
#include "models/Money.h"
#include "models/PaymentStatus.h"

#include <QJsonObject>
#include <QString>

// A change to a booking's payment as it is sent: the status chosen, the total paid so far
// and the mode. An amount not known is left out of the body: nothing the desk did not give
// goes as a figure (nothing paid is a known 0).
struct BookingPaymentDraft {
    PaymentStatus status = PaymentStatus::unknown;   // paid, partial or unpaid
    Money amount;                   // the total paid so far
    QString mode;                   // as chosen; sent in lower case

    QJsonObject toBody() const;
};
