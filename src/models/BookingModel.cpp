#include "models/BookingModel.h"

#include "models/FieldRead.h"

using namespace FieldRead::Order;
using FieldRead::isMissing;

namespace {
// The id of a linked record: the booking's own key first, else the sub-object's "id".
std::optional<qint64> linkedId(const QJsonObject &json, const char *key, const char *object)
{
    const QJsonValue own = json.value(QLatin1String(key));
    if (!isMissing(own))
        return parseI(own);
    if (const auto sub = subObject(json, QLatin1String(object)))
        return parseI(sub->value(QLatin1String("id")));
    return std::nullopt;
}
} // namespace

std::optional<BookingModel> BookingModel::fromJson(const QJsonObject &json)
{
    BookingModel b;
    b.id = parseI(json.value(QLatin1String("id")));
    if (auto v = text(json, {QStringLiteral("booking_no")}))
        b.bookingNo = *v;
    if (auto v = text(json, {QStringLiteral("patient.name"), QStringLiteral("patient_name")}))
        b.patientName = *v;
    if (auto v = text(json, {QStringLiteral("patient.phone"), QStringLiteral("patient_phone")}))
        b.patientPhone = *v;
    if (auto v = text(json, {QStringLiteral("patient.address"), QStringLiteral("address")}))
        b.address = *v;
    if (auto v = text(json, {QStringLiteral("doctor.name"), QStringLiteral("doctor_name")}))
        b.doctorName = *v;

    const auto total = knownAmount(json.value(QLatin1String("total_amount")));
    const auto net = knownAmount(json.value(QLatin1String("net_amount")));
    b.totalAmount = total.value_or(0.0);
    b.totalKnown = total.has_value();
    b.netAmount = net && *net > 0 ? *net : b.totalAmount;
    b.netKnown = (net && *net > 0) || total;

    const auto invoice = subObject(json, QStringLiteral("invoice"));
    const QJsonValue paid = invoice ? invoice->value(QLatin1String("paid_amount")) : json.value(QLatin1String("paid_amount"));
    const auto paidRead = knownAmount(paid);
    b.paidAmount = paidRead.value_or(0.0);
    // Absent: nothing paid yet. Present and unreadable (null too): not known.
    b.paidKnown = paidRead.has_value() || paid.isUndefined();

    const QJsonValue paymentStatus = json.value(QLatin1String("payment_status"));
    if (!isMissing(paymentStatus))
        b.paymentStatus = FieldRead::textOf(paymentStatus);
    if (auto v = text(json, {QStringLiteral("report_status")}))
        b.reportStatus = *v;

    // The booking's own due wins over the invoice's, while the paid amount prefers the
    // invoice: the two keys are kept up to date by different parts of the server.
    // A due amount that is missing or unreadable says nothing about what is owed; reading
    // it as 0 would show the booking as settled. Without it the net (or total) less what
    // was paid is owed; a paid mark settles only a net that is known; else the due stays
    // unknown.
    const auto due = knownAmount(json.value(QLatin1String("due_amount")));
    const auto invoiceDue = invoice ? knownAmount(invoice->value(QLatin1String("due_amount"))) : std::nullopt;
    b.dueKnown = true;
    if (due)
        b.dueAmount = *due;
    else if (invoiceDue)
        b.dueAmount = *invoiceDue;
    else if (b.netKnown && paymentStatus == QJsonValue(QStringLiteral("paid")))
        b.dueAmount = 0.0;
    else if (b.netKnown && b.paidKnown)
        b.dueAmount = b.netAmount - b.paidAmount;
    else
        b.dueKnown = false;

    b.reportId = linkedId(json, "report_id", "report");
    b.invoiceId = linkedId(json, "invoice_id", "invoice");
    b.createdAt = dateTime(json.value(QLatin1String("created_at")));

    bool ok = true;
    b.samples = listOf<BookingSampleModel>(json.value(QLatin1String("samples")), ok, BookingSampleModel::fromJson);
    b.tests = listOf<TestModel>(json.value(QLatin1String("tests")), ok, TestModel::fromJson);
    if (!ok)
        return std::nullopt;

    b.gender = text(json, {QStringLiteral("patient.gender"), QStringLiteral("patient_gender"), QStringLiteral("gender")});
    const QJsonValue age = FieldRead::first(json, {QStringLiteral("patient.age"), QStringLiteral("patient_age"),
                                                  QStringLiteral("age")});
    b.age = knownWhole(age);

    if (const auto patient = subObject(json, QStringLiteral("patient"))) {
        b.patient = UserModel::fromJson(*patient);
        if (!b.patient)
            return std::nullopt;
    }
    return b;
}
