#include "models/ReportPaymentDraft.h"

#include "models/FieldRead.h"

#include <QHash>
#include <QJsonArray>
#include <cmath>

namespace {

// A number under `key`: absent keeps the default; present, it must be a JSON number.
bool readNumber(const QJsonObject &o, const char *key, double &out, QString &error)
{
    const QJsonValue v = o.value(QLatin1String(key));
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isDouble() || !std::isfinite(v.toDouble())) {
        error = QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key));
        return false;
    }
    out = v.toDouble();
    return true;
}

bool readId(const QJsonObject &o, qint64 &out, QString &error)
{
    const QJsonValue v = o.value(QLatin1String("id"));
    if (v.isUndefined() || v.isNull())
        return true;
    // Prices are saved by id: one no record can have (not positive, past 2^53 - 1) would
    // save against nothing, so it fails the details as text or a fraction does.
    const std::optional<qint64> id = FieldRead::strictInteger(v);
    const std::optional<qint64> inRange = id ? FieldRead::idInRange(*id) : std::nullopt;
    if (!inRange) {
        error = QStringLiteral("\"id\" is not a whole number");
        return false;
    }
    out = *inRange;
    return true;
}

QString shown(const QJsonValue &v, const QString &absent)
{
    if (v.isUndefined() || v.isNull())
        return absent;
    if (v.isDouble())
        return QString::number(v.toDouble());
    return v.toVariant().toString();
}

// Prices are changed by id, so an id listed twice is one row, one field and one price: it
// keeps its first place and takes the later entry's name and price.
template <typename Item>
void keepOnePerId(QList<Item> &items, QHash<qint64, qsizetype> &placeOf, Item item)
{
    if (const auto found = placeOf.constFind(item.id); found != placeOf.cend()) {
        items[found.value()] = std::move(item);
        return;
    }
    placeOf.insert(item.id, items.size());
    items.append(std::move(item));
}

} // namespace

std::variant<ReportPaymentDetails, QString> ReportPaymentDetails::fromJson(const QJsonObject &data)
{
    ReportPaymentDetails d;
    QString error;
    const auto text = [&data](const char *key) -> std::optional<QString> {
        const QJsonValue v = data.value(QLatin1String(key));
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return shown(v, QString());
    };
    d.patientName = text("patient_name");
    d.bookingNo = text("booking_no");
    QHash<qint64, qsizetype> packageAt;
    QHash<qint64, qsizetype> testAt;

    for (const QJsonValue &v : data.value(QLatin1String("packages")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Package p;
        double count = 1;
        if (!readId(o, p.id, error) || !readNumber(o, "current_price", p.currentPrice, error)
            || !readNumber(o, "catalog_price", p.catalogPrice, error))
            return error;
        // Shown only; a count that is no number, or no count of anything (below 0, past
        // kCountLimit), reads as the default. A fraction is dropped.
        QString ignored;
        if (readNumber(o, "tests_count", count, ignored) && std::abs(count) < FieldRead::kExactWholeLimit) {
            if (const auto tests = FieldRead::countInRange(qint64(std::trunc(count))))
                p.testsCount = *tests;
        }
        p.name = shown(o.value(QLatin1String("name")), p.name);
        keepOnePerId(d.packages, packageAt, std::move(p));
    }
    for (const QJsonValue &v : data.value(QLatin1String("unassigned_tests")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Test t;
        if (!readId(o, t.id, error) || !readNumber(o, "price", t.price, error))
            return error;
        t.name = shown(o.value(QLatin1String("name")), t.name);
        keepOnePerId(d.unassignedTests, testAt, std::move(t));
    }
    if (!readNumber(data, "discount", d.discount, error) || !readNumber(data, "tax", d.tax, error)
        || !readNumber(data, "paid_amount", d.paidAmount, error))
        return error;
    for (const QJsonValue &v : data.value(QLatin1String("payments")).toArray()) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Payment p;
        QString ignored;
        readNumber(o, "amount", p.amount, ignored);
        p.paymentMode = shown(o.value(QLatin1String("payment_mode")), p.paymentMode);
        p.createdAt = shown(o.value(QLatin1String("created_at")), QString());
        p.transactionId = shown(o.value(QLatin1String("transaction_id")), QString());
        d.payments.append(p);
    }
    return d;
}

namespace ReportPaymentDraft {

std::optional<double> numberOf(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double paise(double amount)
{
    return std::round(amount * 100.0) / 100.0;
}

namespace {

double netOf(const QStringList &priceTexts, const QString &discountText, const QString &taxText, double *subtotal)
{
    double sum = 0;
    for (const QString &text : priceTexts)
        sum += numberOf(text).value_or(0);
    if (subtotal)
        *subtotal = sum;
    return std::max(0.0, sum - numberOf(discountText).value_or(0) + numberOf(taxText).value_or(0));
}

} // namespace

Figures figures(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                double paidBefore, const QString &amountText)
{
    Figures f;
    f.netPayable = netOf(priceTexts, discountText, taxText, &f.subtotal);
    f.totalPaid = paidBefore + numberOf(amountText).value_or(0);
    f.due = std::max(0.0, f.netPayable - f.totalPaid);
    return f;
}

QString fullDueText(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                    double paidBefore)
{
    const double remaining = std::max(0.0, netOf(priceTexts, discountText, taxText, nullptr) - paidBefore);
    return QString::number(paise(remaining), 'f', 2);
}

std::variant<ReportPaymentChanges, QString> changes(const Input &input)
{
    ReportPaymentChanges c;
    const auto price = [](const PriceField &field) -> std::variant<double, QString> {
        const auto value = numberOf(field.text);
        if (!value)
            return QStringLiteral("Enter a valid price for %1.").arg(field.name);
        if (*value < 0)
            return QStringLiteral("The price of %1 cannot be negative.").arg(field.name);
        return paise(*value);
    };
    for (const PriceField &field : input.packagePrices) {
        auto value = price(field);
        if (auto *message = std::get_if<QString>(&value))
            return *message;
        c.packagePrices.insert(field.id, std::get<double>(value));
    }
    for (const PriceField &field : input.testPrices) {
        auto value = price(field);
        if (auto *message = std::get_if<QString>(&value))
            return *message;
        c.testPrices.insert(field.id, std::get<double>(value));
    }

    // An emptied field means none of it: the figures counted 0, so 0 is what is sent.
    const auto adjustment = [](const QString &text, const QString &what) -> std::variant<double, QString> {
        if (text.trimmed().isEmpty())
            return 0.0;
        const auto value = numberOf(text);
        if (!value)
            return QStringLiteral("Enter a valid %1 amount.").arg(what);
        if (*value < 0)
            return QStringLiteral("The %1 cannot be negative.").arg(what);
        return paise(*value);
    };
    auto discount = adjustment(input.discount, QStringLiteral("discount"));
    if (auto *message = std::get_if<QString>(&discount))
        return *message;
    c.discount = std::get<double>(discount);
    auto tax = adjustment(input.tax, QStringLiteral("tax"));
    if (auto *message = std::get_if<QString>(&tax))
        return *message;
    c.tax = std::get<double>(tax);
    auto amount = adjustment(input.amount, QStringLiteral("payment"));
    if (auto *message = std::get_if<QString>(&amount))
        return *message;
    if (std::get<double>(amount) > 0)
        c.addPayment = std::get<double>(amount);

    c.paymentMode = input.paymentMode;
    c.notes = input.notes.trimmed();
    return c;
}

} // namespace ReportPaymentDraft
