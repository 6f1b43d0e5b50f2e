#include "models/RecordWalks.h"

#include "models/BookingSampleModel.h"
#include "models/UserModel.h"

// BookingModel::fromJson, walked over the text, with the patient and samples inside.
namespace JsonWalk {

namespace {

struct UserFields {
    enum {
        Id, Name, Email, Phone, Role, ProfilePhoto, PathologyId, PathologyName, PatientIdStr, Age, Gender,
        BloodGroup, Address, BookingsCount, VerifiedReportsCount, Count
    };
    std::array<Scalar, Count> f;
    Scalar::Kind permissionsKind = Scalar::Missing;
    QVarLengthArray<Scalar, 4> permissions;
    // The laboratory objects a user keeps as JSON: only QJsonDocument makes them.
    bool keepsJson = false;
};

bool readUser(od::object object, UserFields &u, Walk &w)
{
    static thread_local KeyTable<UserFields::Count> keys{
        {"id", "name", "email", "phone", "role", "profile_photo", "pathology_id", "pathology_name", "patient_id_str",
         "age", "gender", "blood_group", "address", "bookings_count", "verified_reports_count"}};
    Scalar::Kind pathology = Scalar::Missing;
    Scalar::Kind pathologyData = Scalar::Missing;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "permissions") {
            u.permissions.clear();
            return arrayOr(v, u.permissionsKind, w, [&](od::value element) {
                Scalar s;
                if (!scalar(element, s, w))
                    return false;
                u.permissions.append(s);
                return true;
            });
        }
        if (key == "pathology" || key == "pathology_data") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            (key == "pathology" ? pathology : pathologyData) = s.kind;
            return true;
        }
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, u.f[i], w);
    });
    u.keepsJson = pathology == Scalar::Object || pathologyData == Scalar::Object;
    return walked;
}

// UserModel::fromJson over the fields read; the caller has made sure no laboratory
// object is kept.
std::optional<UserModel> userFrom(const UserFields &u, Walk &w)
{
    using F = UserFields;
    const auto &f = u.f;
    Exact r;
    UserModel user;
    user.id = r.integer(f[F::Id]).value_or(0);
    user.name = r.text({&f[F::Name]}).value_or(QStringLiteral("User"));
    user.email = r.text({&f[F::Email]}).value_or(QString());
    user.phone = r.text({&f[F::Phone]}).value_or(QString());
    user.role = r.text({&f[F::Role]}).value_or(QStringLiteral("patient"));
    user.profilePhoto = r.text({&f[F::ProfilePhoto]});
    user.pathologyId = r.integer(f[F::PathologyId]);
    user.pathologyName = r.text({&f[F::PathologyName]});
    user.patientIdStr = r.text({&f[F::PatientIdStr]});
    user.age = f[F::Age].missing() ? std::optional<qint64>(28) : looseInteger(f[F::Age]);
    user.gender = f[F::Gender].missing() ? std::optional<QString>(QStringLiteral("Male")) : r.text({&f[F::Gender]});
    user.bloodGroupGiven = !f[F::BloodGroup].missing();
    user.bloodGroup = user.bloodGroupGiven ? r.text({&f[F::BloodGroup]}) : std::optional<QString>(QStringLiteral("A+"));
    user.address = r.text({&f[F::Address]});
    user.bookingsCount = r.integer(f[F::BookingsCount]).value_or(0);
    user.verifiedReportsCount = r.integer(f[F::VerifiedReportsCount]).value_or(0);
    if (u.permissionsKind == Scalar::Array) {
        for (const Scalar &p : u.permissions)
            user.permissions.append(textOf(p, w));
    } else if (u.permissionsKind != Scalar::Missing && u.permissionsKind != Scalar::Null) {
        r.failed = true;
    }
    if (r.failed)
        return std::nullopt;
    return user;
}

bool readSample(od::object object, std::optional<BookingSampleModel> &out, Walk &w)
{
    Scalar barcode;
    Holder type, typeCamel;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "barcode")
            return scalar(v, barcode, w);
        if (key == "sample_type")
            return holder(v, "name", type, w);
        if (key == "sampleType")
            return holder(v, "name", typeCamel, w);
        return skip(v, w);
    });
    if (!walked)
        return false;
    BookingSampleModel sample;
    if (!barcode.missing())
        sample.barcode = textOf(barcode, w);
    out = sample;
    for (const Holder *h : {&type, &typeCamel}) {
        if (h->kind == Scalar::Object) {
            if (h->value.missing())
                return true;
            if (h->value.kind != Scalar::String) {
                out.reset();
                return true;
            }
            out->sampleTypeName = qstr(h->value.text);
            return true;
        }
        if (h->kind == Scalar::String) {
            out->sampleTypeName = qstr(h->self.text);
            return true;
        }
    }
    return true;
}

} // namespace

bool readBooking(od::object object, BookingModel &b, bool &readable, Walk &w, Scalar *createdAt)
{
    enum {
        Id, BookingNo, PatientName, PatientPhone, Address, DoctorName, TotalAmount, NetAmount, PaidAmount,
        PaymentStatus, ReportStatus, DueAmount, ReportId, InvoiceId, CreatedAt, PatientGender, Gender, PatientAge, Age,
        Count
    };
    static thread_local KeyTable<Count> keys{{"id", "booking_no", "patient_name", "patient_phone", "address",
                                              "doctor_name", "total_amount", "net_amount", "paid_amount",
                                              "payment_status", "report_status", "due_amount", "report_id",
                                              "invoice_id", "created_at", "patient_gender", "gender", "patient_age",
                                              "age"}};
    std::array<Scalar, Count> f;
    Scalar::Kind patientKind = Scalar::Missing;
    UserFields patient;
    Holder doctor, report;
    Scalar::Kind invoiceKind = Scalar::Missing;
    Scalar invoicePaid, invoiceDue, invoiceId;
    Scalar::Kind samplesKind = Scalar::Missing, testsKind = Scalar::Missing;
    QList<BookingSampleModel> samples;
    QList<TestModel> tests;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "patient") {
            patient = UserFields();
            od::json_type type;
            if (v.type().get(type))
                return w.stop();
            if (type != od::json_type::object) {
                Scalar s;
                patientKind = scalar(v, s, w) ? s.kind : Scalar::Missing;
                return !w.undecided;
            }
            patientKind = Scalar::Object;
            od::object o;
            return !v.get_object().get(o) ? readUser(o, patient, w) : w.stop();
        }
        if (key == "doctor")
            return holder(v, "name", doctor, w);
        if (key == "report")
            return holder(v, "id", report, w);
        if (key == "invoice") {
            invoicePaid = invoiceDue = invoiceId = Scalar();
            return objectOr(v, invoiceKind, w, [&](std::string_view k, od::value inner) {
                if (k == "paid_amount")
                    return scalar(inner, invoicePaid, w);
                if (k == "due_amount")
                    return scalar(inner, invoiceDue, w);
                if (k == "id")
                    return scalar(inner, invoiceId, w);
                return skip(inner, w);
            });
        }
        if (key == "samples") {
            samples.clear();
            size_t count = 0;
            return arrayOr(v, samplesKind, w, [&](od::value element) {
                od::json_type type;
                if (element.type().get(type))
                    return w.stop();
                if (type != od::json_type::object)
                    return skip(element, w);
                od::object o;
                std::optional<BookingSampleModel> sample;
                if (element.get_object().get(o) || !readSample(o, sample, w))
                    return w.stop();
                if (sample) {
                    roomForRow(samples, count, kInnerRowsFirst);
                    samples.append(std::move(*sample));
                }
                return true;
            }, &count);
        }
        if (key == "tests")
            return testList(v, testsKind, tests, w);
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;
    if (createdAt)
        *createdAt = f[CreatedAt];

    using U = UserFields;
    const bool hasPatient = patientKind == Scalar::Object;
    static const Scalar none;
    const auto fromPatient = [&](int field) { return hasPatient ? &patient.f[field] : &none; };
    const auto whole = [](const Scalar &s) { return knownWhole(s).value_or(0); };

    readable = false;
    b.id = whole(f[Id]);
    if (auto v = orderText({&f[BookingNo]}, w))
        b.bookingNo = *v;
    if (auto v = orderText({fromPatient(U::Name), &f[PatientName]}, w))
        b.patientName = *v;
    if (auto v = orderText({fromPatient(U::Phone), &f[PatientPhone]}, w))
        b.patientPhone = *v;
    if (auto v = orderText({fromPatient(U::Address), &f[Address]}, w))
        b.address = *v;
    if (auto v = orderText({dotted(doctor), &f[DoctorName]}, w))
        b.doctorName = *v;

    const auto total = knownAmount(f[TotalAmount]);
    const auto net = knownAmount(f[NetAmount]);
    b.totalAmount = total.value_or(0.0);
    b.totalKnown = total.has_value();
    b.netAmount = net && *net > 0 ? *net : b.totalAmount;
    b.netKnown = (net && *net > 0) || total;

    const bool hasInvoice = invoiceKind == Scalar::Object;
    const Scalar &paid = hasInvoice ? invoicePaid : f[PaidAmount];
    const auto paidRead = knownAmount(paid);
    b.paidAmount = paidRead.value_or(0.0);
    b.paidKnown = paidRead.has_value() || paid.kind == Scalar::Missing;

    const Scalar &paymentStatus = f[PaymentStatus];
    if (!paymentStatus.missing())
        b.paymentStatus = textOf(paymentStatus, w);
    if (auto v = orderText({&f[ReportStatus]}, w))
        b.reportStatus = *v;

    const auto due = knownAmount(f[DueAmount]);
    const auto invoiceDueAmount = hasInvoice ? knownAmount(invoiceDue) : std::nullopt;
    b.dueKnown = true;
    if (due)
        b.dueAmount = *due;
    else if (invoiceDueAmount)
        b.dueAmount = *invoiceDueAmount;
    else if (b.netKnown && paymentStatus.kind == Scalar::String && paymentStatus.text == "paid")
        b.dueAmount = 0.0;
    else if (b.netKnown && b.paidKnown)
        b.dueAmount = b.netAmount - b.paidAmount;
    else
        b.dueKnown = false;

    if (!f[ReportId].missing())
        b.reportId = whole(f[ReportId]);
    else if (report.kind == Scalar::Object)
        b.reportId = whole(report.value);
    if (!f[InvoiceId].missing())
        b.invoiceId = whole(f[InvoiceId]);
    else if (hasInvoice)
        b.invoiceId = whole(invoiceId);
    b.createdAt = dateTimeOf(f[CreatedAt], w);

    const auto listBad = [](Scalar::Kind kind) {
        return kind != Scalar::Missing && kind != Scalar::Null && kind != Scalar::Array;
    };
    if (listBad(samplesKind) || listBad(testsKind)) {
        return true;
    }
    b.samples = std::move(samples);
    b.tests = std::move(tests);

    b.gender = orderText({fromPatient(U::Gender), &f[PatientGender], &f[Gender]}, w);
    const Scalar *age = &none;
    for (const Scalar *s : std::initializer_list<const Scalar *>{fromPatient(U::Age), &f[PatientAge], &f[Age]}) {
        if (!s->missing()) {
            age = s;
            break;
        }
    }
    b.age = knownWhole(*age);

    if (hasPatient) {
        if (patient.keepsJson) {
            w.undecided = true;
            return false;
        }
        b.patient = userFrom(patient, w);
        if (!b.patient) {
            return true;
        }
    }
    readable = true;
    return true;
}

} // namespace JsonWalk
