#include "models/ReportPaymentDraft.h"

#include "models/FieldRead.h"
#include "models/Overpayment.h"

#include <QJsonArray>
#include <QMap>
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

// An amount under `key`, read as readNumber reads it. One absent, null, below 0 or past
// kAmountLimit is no figure anyone billed: not known, so that it is neither shown nor sent
// back.
bool readAmount(const QJsonObject &o, const char *key, Money &out, QString &error)
{
    if (const QJsonValue v = o.value(QLatin1String(key)); v.isUndefined() || v.isNull()) {
        out = Money::notKnown();
        return true;
    }
    double read = 0;
    if (!readNumber(o, key, read, error))
        return false;
    out = Money::ofRupees(read);
    return true;
}

// Absent or null, the item has no id (none); present, it must be one.
bool readId(const QJsonObject &o, std::optional<RecordId> &out, QString &error)
{
    const QJsonValue v = o.value(QLatin1String("id"));
    if (v.isUndefined() || v.isNull())
        return true;
    // Prices are saved by id: one no record can have (not positive, past 2^53 - 1) would
    // save against nothing, so it fails the details as text or a fraction does.
    const std::optional<qint64> id = FieldRead::strictInteger(v);
    const std::optional<RecordId> usable = id ? RecordId::of(*id) : std::nullopt;
    if (!usable) {
        error = QStringLiteral("\"id\" is not a whole number");
        return false;
    }
    out = usable;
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
// keeps its first place and takes the later entry's name and price. Items without an id
// share no key: each is a row of its own.
template <typename Item>
void keepOnePerId(QList<Item> &items, QMap<RecordId, qsizetype> &placeOf, Item item)
{
    if (!item.id) {
        items.append(std::move(item));
        return;
    }
    if (const auto found = placeOf.constFind(*item.id); found != placeOf.cend()) {
        items[found.value()] = std::move(item);
        return;
    }
    placeOf.insert(*item.id, items.size());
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
    QMap<RecordId, qsizetype> packageAt;
    QMap<RecordId, qsizetype> testAt;

    for (const QJsonArray items = data.value(QLatin1String("packages")).toArray(); const QJsonValue &v : items) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Package p;
        double count = 0;
        if (!readId(o, p.id, error) || !readAmount(o, "current_price", p.currentPrice, error)
            || !readAmount(o, "catalog_price", p.catalogPrice, error))
            return error;
        // Shown only; a count that is no number, or no count of anything (below 0, past
        // kCountLimit), is not known. A fraction is dropped.
        QString ignored;
        const QJsonValue countValue = o.value(QLatin1String("tests_count"));
        if (countValue.isDouble() && readNumber(o, "tests_count", count, ignored)
            && std::abs(count) < FieldRead::kExactWholeLimit) {
            if (const auto tests = FieldRead::countInRange(qint64(std::trunc(count))))
                p.testsCount = *tests;
        }
        p.name = shown(o.value(QLatin1String("name")), p.name);
        keepOnePerId(d.packages, packageAt, std::move(p));
    }
    for (const QJsonArray items = data.value(QLatin1String("unassigned_tests")).toArray(); const QJsonValue &v : items) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Test t;
        if (!readId(o, t.id, error) || !readAmount(o, "price", t.price, error))
            return error;
        t.name = shown(o.value(QLatin1String("name")), t.name);
        keepOnePerId(d.unassignedTests, testAt, std::move(t));
    }
    if (!readAmount(data, "discount", d.discount, error) || !readAmount(data, "tax", d.tax, error)
        || !readAmount(data, "paid_amount", d.paidAmount, error))
        return error;
    for (const QJsonArray items = data.value(QLatin1String("payments")).toArray(); const QJsonValue &v : items) {
        if (!v.isObject())
            continue;
        const QJsonObject o = v.toObject();
        Payment p;
        // Shown only: an amount that cannot be read shows as not known.
        QString ignored;
        if (!readAmount(o, "amount", p.amount, ignored))
            p.amount = Money::notKnown();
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
    if (!ok)
        return std::nullopt;
    return FieldRead::amountInRange(value);
}

namespace {

// A field still blank that started from an unknown figure.
bool unknownBlank(const QString &text, bool known) { return !known && text.trimmed().isEmpty(); }

// A field as the figures count it: to the paisa, as a save sends it; unreadable, 0. A
// typed amount below 0 counts as typed (a save refuses it).
Money typed(const QString &text)
{
    const double value = numberOf(text).value_or(0);
    return value < 0 ? Money::ofPaise(0) - Money::ofRupees(-value) : Money::ofRupees(value);
}

// Net payable and due never go below 0.
Money atLeastZero(const Money &amount) { return amount.isNegative() ? Money::ofPaise(0) : amount; }

Input inputOf(const QStringList &priceTexts, const QString &discountText, const QString &taxText, const QString &amountText)
{
    Input input;
    for (const QString &text : priceTexts)
        input.testPrices.append({std::nullopt, QString(), text});
    input.discount = discountText;
    input.tax = taxText;
    input.amount = amountText;
    return input;
}

} // namespace

Figures figures(const Input &input, const Money &paidBefore)
{
    Figures f;
    for (const QList<PriceField> *fields : {&input.packagePrices, &input.testPrices}) {
        for (const PriceField &field : *fields)
            f.subtotal += unknownBlank(field.text, field.known) ? Money::notKnown() : typed(field.text);
    }
    const Money discount = unknownBlank(input.discount, input.discountKnown) ? Money::notKnown() : typed(input.discount);
    const Money tax = unknownBlank(input.tax, input.taxKnown) ? Money::notKnown() : typed(input.tax);
    f.netPayable = atLeastZero(f.subtotal - discount + tax);
    f.totalPaid = paidBefore + typed(input.amount);
    f.due = atLeastZero(f.netPayable - f.totalPaid);
    f.overpaid = Overpayment::beyond(f.totalPaid, f.netPayable);
    return f;
}

Figures figures(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                const Money &paidBefore, const QString &amountText)
{
    return figures(inputOf(priceTexts, discountText, taxText, amountText), paidBefore);
}

Money dueBefore(const Input &input, const Money &paidBefore)
{
    Input before = input;
    before.amount.clear();
    const Figures f = figures(before, paidBefore);
    return f.netPayable - f.totalPaid;
}

std::optional<QString> fullDueText(const Input &input, const Money &paidBefore)
{
    Input before = input;
    before.amount.clear();
    const Figures f = figures(before, paidBefore);
    if (!f.due.known())
        return std::nullopt;
    return f.due.plainText();
}

QString fullDueText(const QStringList &priceTexts, const QString &discountText, const QString &taxText,
                    const Money &paidBefore)
{
    return *fullDueText(inputOf(priceTexts, discountText, taxText, QString()), paidBefore);
}

std::variant<ReportPaymentChanges, QString> changes(const Input &input)
{
    ReportPaymentChanges c;
    const auto price = [](const PriceField &field) -> std::variant<Money, QString> {
        const auto value = numberOf(field.text);
        if (!value)
            return QStringLiteral("Enter a valid price for %1.").arg(field.name);
        if (*value < 0)
            return QStringLiteral("The price of %1 cannot be negative.").arg(field.name);
        return Money::ofRupees(*value);
    };
    // A price without an id has no key to go under: it stands as the server holds it.
    for (const PriceField &field : input.packagePrices) {
        if (!field.id || unknownBlank(field.text, field.known))
            continue;
        auto value = price(field);
        if (auto *message = std::get_if<QString>(&value))
            return *message;
        c.packagePrices.insert(*field.id, std::get<Money>(value));
    }
    for (const PriceField &field : input.testPrices) {
        if (!field.id || unknownBlank(field.text, field.known))
            continue;
        auto value = price(field);
        if (auto *message = std::get_if<QString>(&value))
            return *message;
        c.testPrices.insert(*field.id, std::get<Money>(value));
    }

    // An emptied field means none of it: the figures counted 0, so 0 is what is sent.
    const auto adjustment = [](const QString &text, const QString &what) -> std::variant<Money, QString> {
        if (text.trimmed().isEmpty())
            return Money::ofPaise(0);
        const auto value = numberOf(text);
        if (!value)
            return QStringLiteral("Enter a valid %1 amount.").arg(what);
        if (*value < 0)
            return QStringLiteral("The %1 cannot be negative.").arg(what);
        return Money::ofRupees(*value);
    };
    // Blank where the figure was not known to start with: the desk gave none, so none is sent.
    auto discount = adjustment(input.discount, QStringLiteral("discount"));
    if (auto *message = std::get_if<QString>(&discount))
        return *message;
    if (!unknownBlank(input.discount, input.discountKnown))
        c.discount = std::get<Money>(discount);
    auto tax = adjustment(input.tax, QStringLiteral("tax"));
    if (auto *message = std::get_if<QString>(&tax))
        return *message;
    if (!unknownBlank(input.tax, input.taxKnown))
        c.tax = std::get<Money>(tax);
    auto amount = adjustment(input.amount, QStringLiteral("payment"));
    if (auto *message = std::get_if<QString>(&amount))
        return *message;
    c.addPayment = std::get<Money>(amount);

    c.paymentMode = input.paymentMode;
    c.notes = input.notes.trimmed();
    return c;
}

} // namespace ReportPaymentDraft
