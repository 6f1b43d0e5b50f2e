/*
 * Builds a booking from a decoded object in two stages: the plain fields through
 * BookingRead::read, then the lists and the patient as a full user. The later stage can still turn
 * the whole booking away.
 */
#include "models/BookingModel.h"

#include "models/BookingModelRead.h"
#include "models/FieldRead.h"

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
    // An absent object is read as an empty one, so the booking's own keys, such as "patient_name",
    // stand in for its members.
    const JsonSource<UserRead::Count> person(patient.value_or(QJsonObject()), UserRead::kKeys);
    const JsonSource<BookingDoctorRead::Count> fromDoctor(doctor.value_or(QJsonObject()), BookingDoctorRead::kKeys);
    const JsonSource<BookingInvoiceRead::Count> fromInvoice(invoice.value_or(QJsonObject()), BookingInvoiceRead::kKeys);
    const JsonSource<BookingReportRead::Count> fromReport(report.value_or(QJsonObject()), BookingReportRead::kKeys);
    BookingRead::read(own, person, fromDoctor, fromInvoice, invoice.has_value(), fromReport, report.has_value(), b);

    // One flag serves both lists, so either one being bad is enough to turn the booking away.
    bool ok = true;
    b.samples = listOf<BookingSampleModel>(json.value(QLatin1String("samples")), ok, BookingSampleModel::fromJson);
    b.tests = listOf<TestModel>(json.value(QLatin1String("tests")), ok, TestModel::fromJson);
    if (!ok)
        return std::nullopt;

    if (patient) {
        b.patient = UserModel::fromJson(*patient);
        if (!b.patient)
            return std::nullopt;
    }
    return b;
}
