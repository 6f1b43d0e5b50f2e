#pragma once
#include <QDateTime>
#include <QJsonObject>
#include <QString>

// One payment recorded against an invoice.
struct InvoicePaymentModel {
    double amount = 0.0;
    QString paymentMode = QStringLiteral("Cash");
    // Null when the server sent no readable date.
    QDateTime createdAt;

    static InvoicePaymentModel fromJson(const QJsonObject &json);

    bool operator==(const InvoicePaymentModel &) const = default;
};
