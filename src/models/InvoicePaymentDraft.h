#pragma once
#include <QJsonObject>
#include <QString>

// A payment against an invoice as it is sent: the amount, rounded to paise, and the mode.
struct InvoicePaymentDraft {
    double amount = 0.0;
    QString mode;

    // The amount as the body carries it.
    double amountSent() const;
    QJsonObject toBody() const;
};
