/*
 * Reads an invoice in one walk over the JSON text. Keys may come in any order, so the walk only
 * gathers fields and lists into locals; when it is over, readInvoice() chooses between them and
 * calls the same InvoiceRead functions as the decoded reader. The walk state w is passed through
 * every step. A false return means the walk gave no answer, while true with readable false means
 * the invoice was walked but refused.
 */
#include "models/InvoiceModelRead.h"
#include "models/RecordWalks.h"

// InvoiceModel::fromJson, walked over the text.
QUILLON_WALK_BEGIN

namespace {

using Person = Gathered<InvoicePersonRead::Count>;

bool readPerson(od::value v, Scalar::Kind &kind, Person &p, Walk &w)
{
    // One table for each thread, built on its first call and reused after that.
    static thread_local KeyTable<InvoicePersonRead::Count> keys{InvoicePersonRead::kKeys};
    return gatherObject(v, kind, p, keys, w);
}

// The booking inside an invoice: what the invoice takes from it.
struct InvoiceBooking {
    explicit InvoiceBooking(Walk &w) : own(w), patient(w), doctor(w) {}
    Gathered<InvoiceBookingRead::Count> own;
    // The kinds tell a missing value from a null or one of the wrong type, which the gathered
    // fields alone do not show.
    Scalar::Kind patientKind = Scalar::Missing;
    Person patient;
    Scalar::Kind doctorKind = Scalar::Missing;
    Gathered<InvoiceDoctorRead::Count> doctor;
    Scalar::Kind testsKind = Scalar::Missing;
    QList<TestModel> tests;
};

bool readInvoiceBooking(od::value v, Scalar::Kind &kind, InvoiceBooking &b, Walk &w)
{
    static thread_local KeyTable<InvoiceBookingRead::Count> keys{InvoiceBookingRead::kKeys};
    static thread_local KeyTable<InvoiceDoctorRead::Count> doctorKeys{InvoiceDoctorRead::kKeys};
    // Everything is reset first, so a second "booking" key in the same invoice does not mix its
    // fields with those of the first.
    b.own.f = {};
    b.patient.f = {};
    b.doctor.f = {};
    b.patientKind = b.doctorKind = b.testsKind = Scalar::Missing;
    b.tests.clear();
    return objectOr(v, kind, w, [&](std::string_view key, od::value inner) -> bool {
        if (key == "patient")
            return readPerson(inner, b.patientKind, b.patient, w);
        if (key == "doctor")
            return gatherObject(inner, b.doctorKind, b.doctor, doctorKeys, w);
        if (key == "tests")
            return testList(inner, b.testsKind, b.tests, w);
        // Only keys that are not nested values reach the table; one it does not know gives -1 and
        // its value is skipped.
        const int i = keys.find(key);
        return i < 0 ? skip(inner, w) : scalar(inner, b.own.f[size_t(i)], w);
    });
}

// FieldRead::Order::listOf over payments: elements that are not objects are left out.
bool paymentList(od::value v, Scalar::Kind &kind, QList<InvoicePaymentModel> &payments, Walk &w)
{
    // A repeated "payments" key replaces the earlier list instead of adding to it.
    payments.clear();
    return arrayOr(v, kind, w, [&](od::value element) {
        od::json_type type;
        if (element.type().get(type))
            return w.stop();
        if (type != od::json_type::object)
            return skip(element, w);
        od::object o;
        if (!w.roomBelow() || element.get_object().get(o))
            return w.stop();
        static thread_local KeyTable<InvoicePaymentRead::Count> keys{InvoicePaymentRead::kKeys};
        // Made anew for each element, so a field missing from one payment cannot keep the value of
        // the payment before.
        Gathered<InvoicePaymentRead::Count> in(w);
        if (!gather(o, in, keys, w))
            return false;
        InvoicePaymentModel p;
        InvoicePaymentRead::read(in, p);
        payments.append(std::move(p));
        return true;
    });
}

} // namespace

// Only the letterhead fields of "lab_branding" are taken, never a copy of the object.
bool readInvoice(od::object object, InvoiceModel &inv, bool &readable, Walk &w)
{
    static thread_local KeyTable<InvoiceRead::Count> keys{InvoiceRead::kKeys};
    static thread_local KeyTable<InvoiceLetterheadRead::Count> labKeys{InvoiceLetterheadRead::kKeys};
    Gathered<InvoiceRead::Count> own(w);
    Gathered<InvoiceLetterheadRead::Count> lab(w);
    // Missing is the starting kind, so a key that never turns up is treated as absent and not as a
    // bad value.
    Scalar::Kind bookingKind = Scalar::Missing, patientKind = Scalar::Missing, labKind = Scalar::Missing;
    Scalar::Kind testsKind = Scalar::Missing, paymentsKind = Scalar::Missing;
    InvoiceBooking booking(w);
    Person patient(w);
    QList<TestModel> tests;
    QList<InvoicePaymentModel> payments;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "booking")
            return readInvoiceBooking(v, bookingKind, booking, w);
        if (key == "patient")
            return readPerson(v, patientKind, patient, w);
        if (key == "lab_branding")
            return gatherObject(v, labKind, lab, labKeys, w);
        if (key == "tests")
            return testList(v, testsKind, tests, w);
        if (key == "payments")
            return paymentList(v, paymentsKind, payments, w);
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, own.f[size_t(i)], w);
    });
    // readable and inv have not been touched yet, so a caller must look at the return value before
    // either.
    if (!walked)
        return false;

    // Stays false until the lists have been checked. inv is filled before that, so it can hold
    // fields of an invoice that is then refused.
    readable = false;
    const bool hasBooking = bookingKind == Scalar::Object;
    // A booking, patient or doctor that is no object has none of its fields (each holds
    // none then).
    Person noPerson(w);
    // Goes by the kind and not by the content: an empty patient object in the booking still wins
    // over a filled one beside it.
    Person &person = hasBooking && booking.patientKind == Scalar::Object ? booking.patient
        : patientKind == Scalar::Object                                   ? patient
                                                                          : noPerson;
    InvoiceRead::read(own, hasBooking, booking.own, person, booking.doctor, inv);
    InvoiceLetterheadRead::read(lab, inv);

    const auto listBad = [](Scalar::Kind kind) {
        // Null counts as absent here; a string, number or object in place of a list is bad.
        return kind != Scalar::Missing && kind != Scalar::Null && kind != Scalar::Array;
    };
    const Scalar::Kind bookingTestsKind = hasBooking ? booking.testsKind : Scalar::Missing;
    // Both test lists are checked although just one is used, so a bad "tests" on the invoice
    // refuses it even when the booking has its own.
    if (listBad(bookingTestsKind) || listBad(testsKind) || listBad(paymentsKind))
        return !w.undecided;
    const bool bookingTestsMissing = bookingTestsKind == Scalar::Missing || bookingTestsKind == Scalar::Null;
    // An empty list in the booking is present, so it wins and the invoice has no tests; the
    // invoice's own list steps in only for a missing or null one.
    inv.tests = bookingTestsMissing ? std::move(tests) : std::move(booking.tests);
    inv.payments = std::move(payments);
    // Runs after the tests are moved in, since it works from their prices.
    InvoiceRead::readSubtotal(inv);
    // An undecided walk makes both answers false, so readable is never true beside a false return
    // here.
    readable = !w.undecided;
    return !w.undecided;
}

QUILLON_WALK_END
