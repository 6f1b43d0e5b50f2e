#include "models/ReportPaymentChanges.h"

QJsonObject ReportPaymentChanges::toBody() const
{
    QJsonObject payload;
    const auto prices = [](const QMap<qint64, double> &map) {
        QJsonObject o;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            o.insert(QString::number(it.key()), it.value());
        return o;
    };
    if (!packagePrices.isEmpty())
        payload.insert(QStringLiteral("package_prices"), prices(packagePrices));
    if (!testPrices.isEmpty())
        payload.insert(QStringLiteral("test_prices"), prices(testPrices));
    if (discount)
        payload.insert(QStringLiteral("discount"), *discount);
    if (tax)
        payload.insert(QStringLiteral("tax"), *tax);
    if (addPayment && *addPayment > 0)
        payload.insert(QStringLiteral("add_payment"), *addPayment);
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
    for (const char *payment : {"add_payment", "payment_mode", "notes"})
        body.remove(QLatin1String(payment));
    return body;
}

} // namespace

bool ReportPaymentChanges::samePricingAs(const QJsonObject &body) const
{
    return reportPricingOf(body) == reportPricingOf(toBody());
}
