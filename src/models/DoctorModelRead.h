#pragma once
#include "models/DoctorModel.h"
#include "models/RecordRead.h"

// A doctor's fields, written once for DoctorModel::fromJson and fromListingJson over a
// decoded object and for the doctors list walk over the answer text (RecordRead.h says how).
namespace DoctorRead {

enum Key {
    Id, Name, Specialization, Clinic, Phone, Email, AvatarUrl, Image, CommissionType, CommissionValue,
    UnpaidCommission, UnpaidSum, PaidCommission, PaidSum, BookingsCount, CommissionsCount, Rating,
    ExperienceYears, ConsultationFee, Count
};

inline constexpr std::array<std::string_view, Count> kKeys{
    "id", "name", "specialization", "clinic", "phone", "email", "avatar_url", "image", "commission_type",
    "commission_value", "unpaid_commission", "commissions_unpaid_sum_commission_amount", "paid_commission",
    "commissions_paid_sum_commission_amount", "bookings_count", "commissions_count", "rating",
    "experience_years", "consultation_fee"};

// A JSON number, or none: text is never read as one.
template <typename Source>
std::optional<double> numberGiven(const Source &in, int k)
{
    return in.kind(k) == RecordRead::Kind::Number ? std::optional<double>(in.number(k)) : std::nullopt;
}

// Reads into a default DoctorModel; false where the record is turned away (a present value
// of another kind than its field). `listing` reads as DoctorModel::fromListingJson.
template <typename Source>
bool read(Source &in, DoctorModel &doctor, bool listing)
{
    RecordRead::Exact<Source> r(in);
    if (!listing) {
        doctor.id = r.integer({Id});
    } else if (!RecordRead::isMissing(in.kind(Id))) {
        // A listing's id that is no whole number is absent; one that reads as a whole number
        // stands as that number.
        if (const auto whole = in.integer(Id)) {
            doctor.id = FieldRead::strictInteger(QJsonValue(*whole));
            if (!doctor.id)
                r.fail();
        }
    }
    doctor.name = r.text({Name}).value_or(doctor.name);
    doctor.specialization = r.text({Specialization}).value_or(doctor.specialization);
    doctor.clinic = r.text({Clinic});
    doctor.phone = r.text({Phone}).value_or(QString());
    doctor.email = r.text({Email});
    doctor.image = r.text({AvatarUrl, Image});
    doctor.commissionType = r.text({CommissionType}).value_or(doctor.commissionType);
    // The commission figures are JSON numbers or nothing: text is never read as one, and a
    // text under the first key does not hide a number under the second.
    const std::optional<double> commission = numberGiven(in, CommissionValue);
    if (doctor.isPercentage())
        doctor.commissionRate = commission;
    else
        doctor.commissionAmount = Money::ofRupees(commission);
    // A negative owed or paid figure is not known.
    const std::optional<double> unpaid = numberGiven(in, UnpaidCommission);
    doctor.unpaidCommission = Money::ofRupees(unpaid ? unpaid : numberGiven(in, UnpaidSum));
    const std::optional<double> paid = numberGiven(in, PaidCommission);
    doctor.paidCommission = Money::ofRupees(paid ? paid : numberGiven(in, PaidSum));
    doctor.bookingsCount = r.count({BookingsCount, CommissionsCount}).value_or(0);
    doctor.rating = numberGiven(in, Rating);
    doctor.experienceYears = r.integer({ExperienceYears});
    doctor.consultationFee = Money::ofRupees(numberGiven(in, ConsultationFee));
    return !r.failed();
}

} // namespace DoctorRead
