/*
 * Reads a booking straight from JSON text in one forward pass, without building a document. Since
 * keys may come in any order, the walk only gathers kinds and scalars, and the shared read
 * templates apply the fallbacks once an object is finished. Two outcomes are kept apart
 * throughout: a false return means the walk could not settle the answer, while a record that was
 * walked but refused is reported through an output argument.
 */
#include "models/BookingModelRead.h"
#include "models/RecordWalks.h"

// BookingModel::fromJson, walked over the text, with the patient and samples inside.
QUILLON_WALK_BEGIN

namespace {

// What the walk gathers of a patient before it is known whether a UserModel can be made. The kind
// of "permissions" is kept beside its elements because an empty list, a null and a wrong type all
// leave the array empty.
struct UserFields {
    explicit UserFields(Walk &w) : in(w) {}
    Gathered<UserRead::Count> in;
    Scalar::Kind permissionsKind = Scalar::Missing;
    QVarLengthArray<Scalar, 4> permissions;
    // The laboratory objects a user keeps as JSON: only QJsonDocument makes them.
    bool keepsJson = false;
};

bool readUser(od::object object, UserFields &u, Walk &w)
{
    // One table per thread, built on first use, so later objects reuse it without locking.
    static thread_local KeyTable<UserRead::Count> keys{UserRead::kKeys};
    Scalar::Kind pathology = Scalar::Missing;
    Scalar::Kind pathologyData = Scalar::Missing;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "permissions") {
            // A repeated key starts the list afresh, so elements of the two lists never mix.
            u.permissions.clear();
            return arrayOr(v, u.permissionsKind, w, [&](od::value element) {
                Scalar s;
                if (!scalar(element, s, w))
                    return false;
                u.permissions.append(s);
                return true;
            });
        }
        // Only the kind of value is noted, as the contents cannot be kept here.
        if (key == "pathology" || key == "pathology_data") {
            Scalar s;
            if (!scalar(v, s, w))
                return false;
            (key == "pathology" ? pathology : pathologyData) = s.kind;
            return true;
        }
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, u.in.f[size_t(i)], w);
    });
    // Worked out after the walk, so when a key is repeated its last value decides.
    u.keepsJson = pathology == Scalar::Object || pathologyData == Scalar::Object;
    return walked;
}

// UserModel::fromJson over the fields read; the caller has made sure no laboratory
// object is kept.
std::optional<UserModel> userFrom(UserFields &u, Walk &w)
{
    UserModel user;
    bool readable = UserRead::read(u.in, user);
    if (u.permissionsKind == Scalar::Array) {
        for (const Scalar &p : u.permissions)
            user.permissions.append(textOf(p, w));
    } else if (u.permissionsKind != Scalar::Missing && u.permissionsKind != Scalar::Null) {
        // A text or an object under "permissions" refuses the user; an absent or null one just
        // leaves the list empty.
        readable = false;
    }
    if (!readable)
        return std::nullopt;
    return user;
}

// The return value tells whether the walk succeeded, and `out` whether the sample was accepted:
// true with an empty `out` is a sample that was read and refused.
bool readSample(od::object object, std::optional<BookingSampleModel> &out, Walk &w)
{
    using S = BookingSampleRead::Key;
    static thread_local KeyTable<BookingSampleRead::Count> keys{BookingSampleRead::kKeys};
    static thread_local KeyTable<BookingSampleRead::Type::Count> typeKeys{BookingSampleRead::Type::kKeys};
    Gathered<BookingSampleRead::Count> in(w);
    Gathered<BookingSampleRead::Type::Count> type(w), typeCamel(w);
    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        const int i = keys.find(key);
        if (i == S::SampleType || i == S::SampleTypeCamel) {
            Scalar &self = in.f[size_t(i)];
            Scalar::Kind kind = Scalar::Missing;
            if (!gatherObject(v, kind, i == S::SampleType ? type : typeCamel, typeKeys, w, &self))
                return false;
            // BookingSampleRead::read asks `in` for this kind to choose between the object's
            // members and plain text, so it has to be put back into the gathered field.
            self.kind = kind;
            return true;
        }
        return i < 0 ? skip(v, w) : scalar(v, in.f[size_t(i)], w);
    });
    if (!walked)
        return false;
    out = BookingSampleRead::read(in, type, typeCamel);
    return true;
}

} // namespace

// True with `readable` false means the booking was walked and refused, and `b` may then be partly
// filled. If the walk itself fails, `b`, `readable` and `createdAt` are left untouched, so look at
// the return value first.
bool readBooking(od::object object, BookingModel &b, bool &readable, Walk &w, Scalar *createdAt)
{
    static thread_local KeyTable<BookingRead::Count> keys{BookingRead::kKeys};
    static thread_local KeyTable<BookingDoctorRead::Count> doctorKeys{BookingDoctorRead::kKeys};
    static thread_local KeyTable<BookingInvoiceRead::Count> invoiceKeys{BookingInvoiceRead::kKeys};
    static thread_local KeyTable<BookingReportRead::Count> reportKeys{BookingReportRead::kKeys};
    Gathered<BookingRead::Count> own(w);
    Scalar::Kind patientKind = Scalar::Missing;
    UserFields patient(w);
    Scalar::Kind doctorKind = Scalar::Missing, invoiceKind = Scalar::Missing, reportKind = Scalar::Missing;
    Gathered<BookingDoctorRead::Count> doctor(w);
    Gathered<BookingInvoiceRead::Count> invoice(w);
    Gathered<BookingReportRead::Count> report(w);
    Scalar::Kind samplesKind = Scalar::Missing, testsKind = Scalar::Missing;
    QList<BookingSampleModel> samples;
    QList<TestModel> tests;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "patient") {
            // A second "patient" key replaces the first as a whole; without this reset, fields of
            // the first would survive wherever the second leaves them out.
            patient.in.f = {};
            patient.permissionsKind = Scalar::Missing;
            patient.permissions.clear();
            patient.keepsJson = false;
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
            // get() returns an error code that is 0 on success, so the negation means the object
            // was opened.
            return !v.get_object().get(o) ? readUser(o, patient, w) : w.stop();
        }
        if (key == "doctor")
            return gatherObject(v, doctorKind, doctor, doctorKeys, w);
        if (key == "report")
            return gatherObject(v, reportKind, report, reportKeys, w);
        if (key == "invoice")
            return gatherObject(v, invoiceKind, invoice, invoiceKeys, w);
        if (key == "samples") {
            samples.clear();
            size_t count = 0;
            return arrayOr(v, samplesKind, w, [&](od::value element) {
                od::json_type type;
                if (element.type().get(type))
                    return w.stop();
                // An element that is no object is passed over: [null, {"barcode": "A1"}] gives one
                // sample.
                if (type != od::json_type::object)
                    return skip(element, w);
                od::object o;
                std::optional<BookingSampleModel> sample;
                if (element.get_object().get(o) || !readSample(o, sample, w))
                    return w.stop();
                // A refused sample, such as one whose type has the number 5 as its name, is
                // dropped alone and the booking stays.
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
        return i < 0 ? skip(v, w) : scalar(v, own.f[size_t(i)], w);
    });
    if (!walked)
        return false;
    // Handed out before the checks below, so the caller has the raw date even for a booking that
    // is then refused.
    if (createdAt)
        *createdAt = own.f[BookingRead::CreatedAt];

    // A patient that is no object has none of its fields (patient.in holds none then).
    readable = false;
    const bool hasPatient = patientKind == Scalar::Object;
    BookingRead::read(own, patient.in, doctor, invoice, invoiceKind == Scalar::Object, report,
                      reportKind == Scalar::Object, b);

    // Absent and null both count as an empty list; a text, number or object in its place refuses
    // the booking.
    const auto listBad = [](Scalar::Kind kind) {
        return kind != Scalar::Missing && kind != Scalar::Null && kind != Scalar::Array;
    };
    if (listBad(samplesKind) || listBad(testsKind))
        return true;
    b.samples = std::move(samples);
    b.tests = std::move(tests);

    if (hasPatient) {
        if (patient.keepsJson) {
            // The laboratory objects cannot be made from this walk, so the booking is left
            // undecided instead of being returned with a patient that lacks them.
            w.undecided = true;
            return false;
        }
        b.patient = userFrom(patient, w);
        // The walk went well but the patient is refused, and the booking with it: `readable` is
        // still false.
        if (!b.patient)
            return true;
    }
    // Set last, so that the earlier returns leave it false.
    readable = true;
    return true;
}

QUILLON_WALK_END
