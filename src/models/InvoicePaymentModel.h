#pragma once
#include "models/Money.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <optional>

// One payment recorded against an invoice.
struct InvoicePaymentModel {
    // Not known when the server sent no amount that can be read (missing, text such as
    // "1,000.00", below 0): the line shows "---", never 0.
    Money amount;
    // Empty when the server gave none: shown "---", never taken for cash.
    QString paymentMode;
    // Null when the server sent no readable date.
    QDateTime createdAt;

    static InvoicePaymentModel fromJson(const QJsonObject &json);

    bool operator==(const InvoicePaymentModel &) const = default;
};
