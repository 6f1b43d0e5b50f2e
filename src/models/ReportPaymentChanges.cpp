/*
 * Turns billing changes into the body a save sends, and compares two saves by the pricing part of
 * such bodies.
 */
#include "models/ReportPaymentChanges.h"

QJsonObject ReportPaymentChanges::toBody() const
{
    QJsonObject payload;
    const auto prices = [](const QMap<RecordId, Money> &map) {
        QJsonObject o;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            if (it.value().known())
                o.insert(it.key().text(), it.value().json());
        return o;
    };
    // Unknown prices are skipped, so a map holding nothing else adds no key rather than an empty
    // object.
    if (const QJsonObject given = prices(packagePrices); !given.isEmpty())
        payload.insert(QStringLiteral("package_prices"), given);
    if (const QJsonObject given = prices(testPrices); !given.isEmpty())
        payload.insert(QStringLiteral("test_prices"), given);
    // A known 0 is sent, unlike a payment of 0: an emptied discount or tax field arrives here as
    // 0.
    if (discount.known())
        payload.insert(QStringLiteral("discount"), discount.json());
    if (tax.known())
        payload.insert(QStringLiteral("tax"), tax.json());
    if (addPayment.isPositive())
        payload.insert(QStringLiteral("add_payment"), addPayment.json());
    if (!paymentMode.isEmpty())
        payload.insert(QStringLiteral("payment_mode"), paymentMode);
    if (!notes.isEmpty())
        payload.insert(QStringLiteral("notes"), notes);
    return payload;
}

namespace {

// What a save sends besides the payment: the prices, the discount and the tax.
QJsonObject reportPricingOf(QJsonObject body)
{
    // Works on its own copy, so the caller's body keeps its payment; removing a key that is absent
    // changes nothing.
    for (const char *payment : {"add_payment", "payment_mode", "notes"})
        body.remove(QLatin1String(payment));
    return body;
}

} // namespace

bool ReportPaymentChanges::samePricingAs(const QJsonObject &body) const
{
    return reportPricingOf(body) == reportPricingOf(toBody());
}
