#include "models/DoctorModel.h"
#include "models/DoctorModelRead.h"

// DoctorModel::fromJson and fromListingJson over a decoded object, with the fields
// DoctorModelRead.h describes for both readers.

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
