#include "models/DoctorModel.h"

#include "models/FieldRead.h"

namespace {

// A JSON number, or the default: the commission figures are never parsed from text.
double numberOr(const QJsonObject &json, const char *key, double fallback)
{
    const QJsonValue value = json.value(QLatin1String(key));
    return value.isDouble() ? value.toDouble() : fallback;
}

// The first key that holds a JSON number; a text under the first key does not hide a
// number under the second.
double firstNumber(const QJsonObject &json, const char *key, const char *otherKey)
{
    for (const char *k : {key, otherKey}) {
        const QJsonValue value = json.value(QLatin1String(k));
        if (value.isDouble())
            return value.toDouble();
    }
    return 0;
}

QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

} // namespace

std::optional<DoctorModel> DoctorModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    DoctorModel doctor;
    doctor.id = r.integer({"id"});
    doctor.name = r.text({"name"}).value_or(doctor.name);
    doctor.specialization = r.text({"specialization"}).value_or(doctor.specialization);
    doctor.clinic = r.text({"clinic"});
    doctor.phone = r.text({"phone"}).value_or(QString());
    doctor.email = r.text({"email"});
    doctor.image = r.text({"avatar_url", "image"});
    doctor.commissionType = r.text({"commission_type"}).value_or(doctor.commissionType);
    doctor.commissionValue = numberOr(json, "commission_value", doctor.commissionValue);
    doctor.unpaidCommission = firstNumber(json, "unpaid_commission", "commissions_unpaid_sum_commission_amount");
    doctor.paidCommission = firstNumber(json, "paid_commission", "commissions_paid_sum_commission_amount");
    doctor.bookingsCount = r.count({"bookings_count", "commissions_count"}).value_or(0);
    doctor.rating = numberOr(json, "rating", doctor.rating);
    doctor.ratingGiven = json.value(QLatin1String("rating")).isDouble();
    doctor.experienceYears = r.integer({"experience_years"}).value_or(doctor.experienceYears);
    doctor.consultationFee = numberOr(json, "consultation_fee", doctor.consultationFee);
    if (r.failed())
        return std::nullopt;
    return doctor;
}

std::optional<DoctorModel> DoctorModel::fromListingJson(QJsonObject json)
{
    const QJsonValue id = json.value(QLatin1String("id"));
    if (!FieldRead::isMissing(id)) {
        if (const auto whole = FieldRead::integer(id))
            json.insert(QStringLiteral("id"), *whole);
        else
            json.remove(QStringLiteral("id"));
    }
    auto doctor = fromJson(json);
    if (!doctor)
        return std::nullopt;
    if (!json.value(QLatin1String("name")).isString())
        doctor->name.clear();
    if (!json.value(QLatin1String("specialization")).isString())
        doctor->specialization.clear();
    return doctor;
}

QJsonObject DoctorModel::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("specialization"), specialization},
                       {QStringLiteral("clinic"), orNull(clinic)},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("email"), orNull(email)},
                       {QStringLiteral("image"), orNull(image)},
                       {QStringLiteral("commission_type"), commissionType},
                       {QStringLiteral("commission_value"), commissionValue}};
}
