#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// A change to a booking's payment as it is sent: the status chosen, the total paid so far
// and the mode. The amount is rounded to paise in the body; none sends 0 (nothing paid).
struct BookingPaymentDraft {
    QString status;                 // "paid", "partial" or "unpaid"
    std::optional<double> amount;   // the total paid so far
    QString mode;                   // as chosen; sent in lower case

    QJsonObject toBody() const;
};
