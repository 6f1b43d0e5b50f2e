#pragma once
#include "models/RecordRead.h"
#include "models/UserModel.h"

// A person's fields, written once for UserModel::fromJson over a decoded object and for the
// bookings walk over a booking's patient in the answer text (RecordRead.h says how).
// A person: the signed-in user, or a booking's patient. Every field is read exactly.
namespace UserRead {

enum Key {
    Id, Name, Email, Phone, Role, ProfilePhoto, PathologyId, PathologyName, PatientIdStr, Age, Gender, BloodGroup,
    Address, BookingsCount, VerifiedReportsCount, Count
};

inline constexpr std::array<std::string_view, Count> kKeys{
    "id", "name", "email", "phone", "role", "profile_photo", "pathology_id", "pathology_name", "patient_id_str", "age",
    "gender", "blood_group", "address", "bookings_count", "verified_reports_count"};

// Reads into a default UserModel; false where the record is turned away. The laboratory's
// name under its object, the laboratory object itself and the permissions are read apart.
template <typename Source>
bool read(Source &in, UserModel &user)
{
    using RecordRead::isMissing;
    RecordRead::Exact<Source> r(in);
    user.id = r.integer({Id}).value_or(0);
    user.name = r.text({Name}).value_or(QString());
    user.email = r.text({Email}).value_or(QString());
    user.phone = r.text({Phone}).value_or(QString());
    user.role = r.text({Role}).value_or(QString());
    user.profilePhoto = r.text({ProfilePhoto});
    user.pathologyId = r.integer({PathologyId});
    user.pathologyName = r.text({PathologyName});
    user.patientIdStr = r.text({PatientIdStr});
    user.age = isMissing(in.kind(Age)) ? std::nullopt : in.integer(Age);
    user.gender = r.text({Gender});
    user.bloodGroup = r.text({BloodGroup});
    user.address = r.text({Address});
    user.bookingsCount = r.count({BookingsCount}).value_or(0);
    user.verifiedReportsCount = r.count({VerifiedReportsCount}).value_or(0);
    return !r.failed();
}

} // namespace UserRead
