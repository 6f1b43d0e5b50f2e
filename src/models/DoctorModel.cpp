#include "models/DoctorModel.h"

#include "models/DoctorModelRead.h"

namespace {

QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
bool alike(const Money &a, const Money &b) { return a.known() == b.known() && (!a.known() || a.sameAs(b)); }

} // namespace

std::optional<DoctorModel> DoctorModel::fromJson(const QJsonObject &json)
{
    RecordRead::JsonSource<DoctorRead::Count> in(json, DoctorRead::kKeys);
    DoctorModel doctor;
    if (!DoctorRead::read(in, doctor, false))
        return std::nullopt;
    return doctor;
}

std::optional<DoctorModel> DoctorModel::fromListingJson(QJsonObject json)
{
    RecordRead::JsonSource<DoctorRead::Count> in(json, DoctorRead::kKeys);
    DoctorModel doctor;
    if (!DoctorRead::read(in, doctor, true))
        return std::nullopt;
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
                       {QStringLiteral("commission_value"),
                        commissionValue ? QJsonValue(*commissionValue) : QJsonValue(QJsonValue::Null)}};
}

bool DoctorModel::operator==(const DoctorModel &other) const
{
    return id == other.id && name == other.name && specialization == other.specialization && clinic == other.clinic
        && phone == other.phone && email == other.email && image == other.image && commissionType == other.commissionType
        && commissionValue == other.commissionValue && alike(unpaidCommission, other.unpaidCommission)
        && alike(paidCommission, other.paidCommission) && bookingsCount == other.bookingsCount && rating == other.rating
        && experienceYears == other.experienceYears && consultationFee == other.consultationFee;
}
