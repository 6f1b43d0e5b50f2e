/*
 * Builds invoices and payments from decoded JSON objects. The nested booking, patient, doctor and
 * letterhead are looked up first, each is wrapped in a source with its own key table, and the
 * sources go to the read functions that fill the model. The lists follow, and the subtotal comes
 * last.
 */
#include "models/InvoiceModel.h"
#include "models/FieldRead.h"
#include "models/InvoiceModelRead.h"
#include "models/InvoicePaymentModel.h"

// InvoiceModel::fromJson and InvoicePaymentModel::fromJson over a decoded object, with the
// fields InvoiceModelRead.h describes for both readers.

using namespace FieldRead::Order;
using FieldRead::isMissing;

std::optional<InvoiceModel> InvoiceModel::fromJson(const QJsonObject &json)
{
    using RecordRead::JsonSource;
    const auto booking = subObject(json, QStringLiteral("booking"));
    std::optional<QJsonObject> patient = booking ? subObject(*booking, QStringLiteral("patient")) : std::nullopt;
    // The booking's patient comes first; the invoice's own is looked up only when the booking
    // gives none.
    if (!patient)
        patient = subObject(json, QStringLiteral("patient"));
    const auto doctor = booking ? subObject(*booking, QStringLiteral("doctor")) : std::nullopt;
    const auto branding = subObject(json, QStringLiteral("lab_branding"));

    InvoiceModel inv;
    const JsonSource<InvoiceRead::Count> own(json, InvoiceRead::kKeys);
    // An absent object is replaced by an empty one, so its source simply has no fields.
    // booking.has_value() is passed along as well, so the reader can tell an absent booking from
    // an empty one.
    const JsonSource<InvoiceBookingRead::Count> fromBooking(booking.value_or(QJsonObject()), InvoiceBookingRead::kKeys);
    const JsonSource<InvoicePersonRead::Count> person(patient.value_or(QJsonObject()), InvoicePersonRead::kKeys);
    const JsonSource<InvoiceDoctorRead::Count> fromDoctor(doctor.value_or(QJsonObject()), InvoiceDoctorRead::kKeys);
    InvoiceRead::read(own, booking.has_value(), fromBooking, person, fromDoctor, inv);

    const JsonSource<InvoiceLetterheadRead::Count> lab(branding.value_or(QJsonObject()), InvoiceLetterheadRead::kKeys);
    InvoiceLetterheadRead::read(lab, inv);

    // One flag serves all three lists and is tested once after them, so a bad list refuses the
    // invoice even if its tests would not have been used.
    bool ok = true;
    const QJsonValue bookingTests = booking ? booking->value(QLatin1String("tests")) : QJsonValue();
    const QList<TestModel> fromBookingTests = listOf<TestModel>(bookingTests, ok, TestModel::fromJson);
    const QList<TestModel> ownTests = listOf<TestModel>(json.value(QLatin1String("tests")), ok, TestModel::fromJson);
    inv.tests = isMissing(bookingTests) ? ownTests : fromBookingTests;
    inv.payments = listOf<InvoicePaymentModel>(json.value(QLatin1String("payments")), ok,
                                               [](const QJsonObject &o) { return std::optional(InvoicePaymentModel::fromJson(o)); });
    if (!ok)
        return std::nullopt;
    // Has to come after inv.tests is set, because the subtotal starts from the tests' prices.
    InvoiceRead::readSubtotal(inv);
    return inv;
}

InvoicePaymentModel InvoicePaymentModel::fromJson(const QJsonObject &json)
{
    RecordRead::JsonSource<InvoicePaymentRead::Count> in(json, InvoicePaymentRead::kKeys);
    InvoicePaymentModel payment;
    InvoicePaymentRead::read(in, payment);
    return payment;
}
