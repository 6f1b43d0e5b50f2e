#pragma once
#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

// Changes to a report's billing as they are sent; only what is given goes into the body.
struct ReportPaymentChanges {
    QMap<qint64, double> packagePrices;   // package id -> new price
    QMap<qint64, double> testPrices;      // test id -> new price
    std::optional<double> discount;
    std::optional<double> tax;
    std::optional<double> addPayment;     // a payment to add; sent only above 0
    QString paymentMode;
    QString notes;

    QJsonObject toBody() const;
};
