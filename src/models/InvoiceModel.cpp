#include "models/InvoiceModel.h"

#include "models/FieldRead.h"
#include "models/InvoiceModelRead.h"

using namespace FieldRead::Order;
using FieldRead::isMissing;
using FieldRead::textOf;

namespace {
// The invoice's own key, or the booking's when the invoice's is missing or null.
QJsonValue ownOrBooking(const QJsonObject &json, const std::optional<QJsonObject> &booking, const char *key,
                        const char *bookingKey)
{
    const QJsonValue own = json.value(QLatin1String(key));
    if (!isMissing(own) || !booking)
        return own;
    return booking->value(QLatin1String(bookingKey));
}

QString idText(const QJsonValue &id) { return isMissing(id) ? QStringLiteral("0") : textOf(id); }
} // namespace

std::optional<InvoiceModel> InvoiceModel::fromJson(const QJsonObject &json)
{
    InvoiceModel inv;
    const QJsonValue rawId = json.value(QLatin1String("id"));
    inv.id = parseI(rawId);

    const auto booking = subObject(json, QStringLiteral("booking"));
    std::optional<QJsonObject> patient = booking ? subObject(*booking, QStringLiteral("patient")) : std::nullopt;
    if (!patient)
        patient = subObject(json, QStringLiteral("patient"));
    const auto doctor = booking ? subObject(*booking, QStringLiteral("doctor")) : std::nullopt;
    const auto branding = subObject(json, QStringLiteral("lab_branding"));

    std::optional<qint64> bookingId;
    if (booking)
        bookingId = parseI(booking->value(QLatin1String("id")));
    else if (!isMissing(json.value(QLatin1String("booking_id"))))
        bookingId = parseI(json.value(QLatin1String("booking_id")));

    inv.invoiceNo = text(json, {QStringLiteral("invoice_no")}).value_or(QStringLiteral("INV-") + idText(rawId));
    std::optional<QString> bookingNo;
    if (booking)
        bookingNo = text(*booking, {QStringLiteral("booking_no")});
    inv.bookingNo = bookingNo.value_or(QStringLiteral("BK-") + (bookingId ? QString::number(*bookingId) : idText(rawId)));

    const QJsonObject person = patient.value_or(QJsonObject());
    if (auto v = text(person, {QStringLiteral("name")}))
        inv.patientName = *v;
    inv.patientPhone = text(person, {QStringLiteral("phone")}).value_or(QString());
    inv.age = knownWhole(person.value(QLatin1String("age")));
    inv.gender = text(person, {QStringLiteral("gender")});
    inv.city = text(person, {QStringLiteral("city")}).value_or(QString());
    if (doctor) {
        if (auto v = text(*doctor, {QStringLiteral("name")}))
            inv.doctorName = *v;
    }

    const RecordRead::JsonSource<InvoiceLetterheadRead::Count> lab(branding.value_or(QJsonObject()),
                                                                  InvoiceLetterheadRead::kKeys);
    InvoiceLetterheadRead::read(lab, inv);

    inv.discount = parseD(ownOrBooking(json, booking, "discount", "discount"));
    inv.tax = parseD(ownOrBooking(json, booking, "tax", "tax"));
    const auto total = knownAmount(ownOrBooking(json, booking, "total_amount", "net_amount"));
    inv.totalAmount = total.value_or(0.0);
    inv.totalKnown = total.has_value();
    const QJsonValue paid = json.value(QLatin1String("paid_amount"));
    const auto paidRead = knownAmount(paid);
    inv.paidAmount = paidRead.value_or(0.0);
    // Absent: nothing paid yet. A null stands for a figure the server has not got.
    inv.paidKnown = paidRead.has_value() || paid.isUndefined();

    // Without a due amount the invoice still owes its total less what was paid; when the
    // total or the paid amount is unknown too, nothing can be said, and a 0 due must not
    // read as settled.
    if (const auto due = knownAmount(json.value(QLatin1String("due_amount")))) {
        inv.dueAmount = *due;
        inv.dueKnown = true;
    } else if (total && inv.paidKnown) {
        inv.dueAmount = *total - inv.paidAmount;
        inv.dueKnown = true;
    }

    const QJsonValue status = json.value(QLatin1String("status"));
    if (!isMissing(status))
        inv.status = textOf(status).toLower();
    else if (!inv.dueKnown)
        inv.status = QStringLiteral("unknown");
    else
        inv.status = inv.dueAmount <= 0 ? QStringLiteral("paid") : QStringLiteral("due");

    inv.createdAt = dateTime(json.value(QLatin1String("created_at")));

    bool ok = true;
    const QJsonValue bookingTests = booking ? booking->value(QLatin1String("tests")) : QJsonValue();
    const QList<TestModel> fromBooking = listOf<TestModel>(bookingTests, ok, TestModel::fromJson);
    const QList<TestModel> own = listOf<TestModel>(json.value(QLatin1String("tests")), ok, TestModel::fromJson);
    inv.tests = isMissing(bookingTests) ? own : fromBooking;
    inv.payments = listOf<InvoicePaymentModel>(json.value(QLatin1String("payments")), ok,
                                               [](const QJsonObject &o) { return std::optional(InvoicePaymentModel::fromJson(o)); });
    if (!ok)
        return std::nullopt;

    double sum = 0.0;
    for (const TestModel &test : inv.tests)
        sum += test.price;
    inv.subtotal = sum;
    inv.subtotalKnown = sum > 0 || inv.totalKnown;
    if (inv.subtotal <= 0)
        inv.subtotal = inv.totalAmount + inv.discount - inv.tax;
    if (inv.subtotal <= 0)
        inv.subtotal = inv.totalAmount;
    return inv;
}

bool InvoiceModel::isPaid() const
{
    return dueKnown && (status == QLatin1String("paid") || dueAmount <= 0);
}

bool InvoiceModel::isPartial() const { return status == QLatin1String("partial"); }
