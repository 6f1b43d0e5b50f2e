#pragma once
#include "models/Money.h"
#include "models/RecordId.h"

#include <QJsonObject>
#include <QMap>
#include <QString>

// Changes to a report's billing as they are sent; only what is given goes into the body,
// and an amount not known is not given.
struct ReportPaymentChanges {
    QMap<RecordId, Money> packagePrices;  // package id -> new price
    QMap<RecordId, Money> testPrices;     // test id -> new price
    Money discount;
    Money tax;
    Money addPayment;                     // a payment to add; sent only above 0
    QString paymentMode;
    QString notes;

    QJsonObject toBody() const;
    // Whether a save sent as `body` carried the same prices, discount and tax as these
    // changes: a payment sent again goes as it first went, so a change of prices would not
    // go with it.
    bool samePricingAs(const QJsonObject &body) const;
    bool samePricingAs(const ReportPaymentChanges &other) const { return samePricingAs(other.toBody()); }
};
