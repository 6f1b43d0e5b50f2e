#include "models/RecordWalks.h"

// DoctorModel::fromListingJson, walked over the text.
namespace JsonWalk {

bool readDoctorListing(od::object object, DoctorModel &doctor, bool &readable, Walk &w)
{
    enum {
        Id, Name, Specialization, Clinic, Phone, Email, AvatarUrl, Image, CommissionType, CommissionValue,
        UnpaidCommission, UnpaidSum, PaidCommission, PaidSum, BookingsCount, CommissionsCount, Rating,
        ExperienceYears, ConsultationFee, Count
    };
    static thread_local KeyTable<Count> keys{
        {"id", "name", "specialization", "clinic", "phone", "email", "avatar_url", "image", "commission_type",
         "commission_value", "unpaid_commission", "commissions_unpaid_sum_commission_amount", "paid_commission",
         "commissions_paid_sum_commission_amount", "bookings_count", "commissions_count", "rating",
         "experience_years", "consultation_fee"}};
    std::array<Scalar, Count> f;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) {
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;

    // The commission figures are JSON numbers or nothing: text is never read as one.
    const auto numberOr = [](const Scalar &s, double fallback) { return s.kind == Scalar::Number ? s.number : fallback; };
    const auto firstNumber = [](const Scalar &a, const Scalar &b) {
        return a.kind == Scalar::Number ? a.number : b.kind == Scalar::Number ? b.number : 0.0;
    };

    Exact r;
    // A listing's id that is no whole number is absent; one that reads as a whole number
    // stands as that number.
    if (!f[Id].missing()) {
        if (const auto whole = looseInteger(f[Id])) {
            doctor.id = FieldRead::strictInteger(QJsonValue(*whole));
            if (!doctor.id)
                r.failed = true;
        }
    }
    doctor.name = r.text({&f[Name]}).value_or(doctor.name);
    if (f[Name].kind != Scalar::String)
        doctor.name.clear();
    doctor.specialization = r.text({&f[Specialization]}).value_or(doctor.specialization);
    if (f[Specialization].kind != Scalar::String)
        doctor.specialization.clear();
    doctor.clinic = r.text({&f[Clinic]});
    doctor.phone = r.text({&f[Phone]}).value_or(QString());
    doctor.email = r.text({&f[Email]});
    doctor.image = r.text({&f[AvatarUrl], &f[Image]});
    doctor.commissionType = r.text({&f[CommissionType]}).value_or(doctor.commissionType);
    doctor.commissionValue = numberOr(f[CommissionValue], doctor.commissionValue);
    doctor.unpaidCommission = firstNumber(f[UnpaidCommission], f[UnpaidSum]);
    doctor.paidCommission = firstNumber(f[PaidCommission], f[PaidSum]);
    const Scalar &count = f[BookingsCount].missing() ? f[CommissionsCount] : f[BookingsCount];
    const auto bookings = r.integer(count);
    doctor.bookingsCount = bookings ? FieldRead::countInRange(*bookings).value_or(0) : 0;
    doctor.rating = numberOr(f[Rating], doctor.rating);
    doctor.ratingGiven = f[Rating].kind == Scalar::Number;
    doctor.experienceYears = r.integer(f[ExperienceYears]).value_or(doctor.experienceYears);
    doctor.consultationFee = numberOr(f[ConsultationFee], doctor.consultationFee);
    readable = !r.failed;
    return true;
}

} // namespace JsonWalk
