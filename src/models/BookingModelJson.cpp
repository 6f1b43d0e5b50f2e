/*
 * Reads bookings and their samples from decoded JSON by wrapping each object in a JsonSource and
 * handing the sources to the shared read templates, which hold the rules for fallbacks and
 * amounts. What stays here is finding the nested objects, reading the lists and deciding when a
 * booking is refused.
 */
#include "models/BookingModel.h"
#include "models/BookingModelRead.h"
#include "models/BookingSampleModel.h"
#include "models/FieldRead.h"

// BookingModel::fromJson and BookingSampleModel::fromJson over a decoded object, with the
// fields BookingModelRead.h describes for both readers.

std::optional<BookingModel> BookingModel::fromJson(const QJsonObject &json)
{
    using namespace FieldRead::Order;
    using RecordRead::JsonSource;
    const auto patient = subObject(json, QStringLiteral("patient"));
    const auto doctor = subObject(json, QStringLiteral("doctor"));
    const auto invoice = subObject(json, QStringLiteral("invoice"));
    const auto report = subObject(json, QStringLiteral("report"));

    BookingModel b;
    const JsonSource<BookingRead::Count> own(json, BookingRead::kKeys);
    const JsonSource<UserRead::Count> person(patient.value_or(QJsonObject()), UserRead::kKeys);
    const JsonSource<BookingDoctorRead::Count> fromDoctor(doctor.value_or(QJsonObject()), BookingDoctorRead::kKeys);
    const JsonSource<BookingInvoiceRead::Count> fromInvoice(invoice.value_or(QJsonObject()), BookingInvoiceRead::kKeys);
    const JsonSource<BookingReportRead::Count> fromReport(report.value_or(QJsonObject()), BookingReportRead::kKeys);
    // The two flags tell an empty object from none, which the sources cannot: with no paid amount
    // anywhere, a booking without an invoice has paid 0, while one with an empty invoice has an
    // unknown paid amount.
    BookingRead::read(own, person, fromDoctor, fromInvoice, invoice.has_value(), fromReport, report.has_value(), b);

    bool ok = true;
    b.samples = listOf<BookingSampleModel>(json.value(QLatin1String("samples")), ok, BookingSampleModel::fromJson);
    b.tests = listOf<TestModel>(json.value(QLatin1String("tests")), ok, TestModel::fromJson);
    if (!ok)
        return std::nullopt;

    // The patient's name and phone are already in b by now; this adds the full user, and a patient
    // that cannot be read refuses the booking.
    if (patient) {
        b.patient = UserModel::fromJson(*patient);
        if (!b.patient)
            return std::nullopt;
    }
    return b;
}

std::optional<BookingSampleModel> BookingSampleModel::fromJson(const QJsonObject &json)
{
    using RecordRead::JsonSource;
    namespace Type = BookingSampleRead::Type;
    const JsonSource<BookingSampleRead::Count> in(json, BookingSampleRead::kKeys);
    // Plain text under the key gives a source without members; the text itself is read through
    // `in`.
    const auto members = [&](const char *key) {
        const QJsonValue type = json.value(QLatin1String(key));
        return JsonSource<Type::Count>(type.isObject() ? type.toObject() : QJsonObject(), Type::kKeys);
    };
    // The second spelling counts only when the first is neither object nor text: "sample_type"
    // null with "sampleType" "Serum" gives "Serum".
    const JsonSource<Type::Count> type = members("sample_type");
    const JsonSource<Type::Count> typeCamel = members("sampleType");
    return BookingSampleRead::read(in, type, typeCamel);
}
