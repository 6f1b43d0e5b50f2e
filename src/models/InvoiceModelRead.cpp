#include "models/InvoiceModelRead.h"
#include "models/RecordWalks.h"

// InvoiceModel::fromJson, walked over the text.
namespace JsonWalk {

namespace {

// The patient fields an invoice shows.
struct PersonFields {
    enum { Name, Phone, Age, Gender, City, Count };
    std::array<Scalar, Count> f;
};

bool readPerson(od::value v, Scalar::Kind &kind, PersonFields &p, Walk &w)
{
    static thread_local KeyTable<PersonFields::Count> keys{{"name", "phone", "age", "gender", "city"}};
    p = PersonFields();
    return objectOr(v, kind, w, [&](std::string_view key, od::value inner) {
        const int i = keys.find(key);
        return i < 0 ? skip(inner, w) : scalar(inner, p.f[i], w);
    });
}

// The booking inside an invoice: what the invoice takes from it.
struct InvoiceBooking {
    enum { Id, BookingNo, Discount, Tax, NetAmount, Count };
    std::array<Scalar, Count> f;
    Scalar::Kind patientKind = Scalar::Missing;
    PersonFields patient;
    Holder doctor;
    Scalar::Kind testsKind = Scalar::Missing;
    QList<TestModel> tests;
};

bool readInvoiceBooking(od::value v, Scalar::Kind &kind, InvoiceBooking &b, Walk &w)
{
    static thread_local KeyTable<InvoiceBooking::Count> keys{{"id", "booking_no", "discount", "tax", "net_amount"}};
    b = InvoiceBooking();
    return objectOr(v, kind, w, [&](std::string_view key, od::value inner) -> bool {
        if (key == "patient")
            return readPerson(inner, b.patientKind, b.patient, w);
        if (key == "doctor")
            return holder(inner, "name", b.doctor, w);
        if (key == "tests")
            return testList(inner, b.testsKind, b.tests, w);
        const int i = keys.find(key);
        return i < 0 ? skip(inner, w) : scalar(inner, b.f[i], w);
    });
}

// FieldRead::Order::listOf over payments: elements that are not objects are left out.
bool paymentList(od::value v, Scalar::Kind &kind, QList<InvoicePaymentModel> &payments, Walk &w)
{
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
        Gathered<InvoicePaymentRead::Count> in(w);
        if (!in.gather(o, keys))
            return false;
        InvoicePaymentModel p;
        InvoicePaymentRead::read(in, p);
        payments.append(std::move(p));
        return true;
    });
}

} // namespace

// Only the letterhead fields of "lab_branding"
// are taken, never a copy of the object.
bool readInvoice(od::object object, InvoiceModel &inv, bool &readable, Walk &w)
{
    enum {
        Id, InvoiceNo, BookingId, Discount, Tax, TotalAmount, PaidAmount, DueAmount, Status, CreatedAt, Count
    };
    static thread_local KeyTable<Count> keys{{"id", "invoice_no", "booking_id", "discount", "tax", "total_amount",
                                              "paid_amount", "due_amount", "status", "created_at"}};
    static thread_local KeyTable<InvoiceLetterheadRead::Count> labKeys{InvoiceLetterheadRead::kKeys};
    std::array<Scalar, Count> f;
    Gathered<InvoiceLetterheadRead::Count> lab(w);
    Scalar::Kind bookingKind = Scalar::Missing, patientKind = Scalar::Missing, labKind = Scalar::Missing;
    Scalar::Kind testsKind = Scalar::Missing, paymentsKind = Scalar::Missing;
    InvoiceBooking booking;
    PersonFields patient;
    QList<TestModel> tests;
    QList<InvoicePaymentModel> payments;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "booking")
            return readInvoiceBooking(v, bookingKind, booking, w);
        if (key == "patient")
            return readPerson(v, patientKind, patient, w);
        if (key == "lab_branding") {
            lab.f = {};
            return objectOrElse(v, labKind, w, [&](od::object o) { return lab.gather(o, labKeys); });
        }
        if (key == "tests")
            return testList(v, testsKind, tests, w);
        if (key == "payments")
            return paymentList(v, paymentsKind, payments, w);
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;

    readable = false;
    static const Scalar none;
    const bool hasBooking = bookingKind == Scalar::Object;
    const auto whole = [](const Scalar &s) { return knownWhole(s).value_or(0); };
    const Scalar &rawId = f[Id];
    const auto idText = [&] { return rawId.missing() ? QStringLiteral("0") : textOf(rawId, w); };
    inv.id = whole(rawId);

    const PersonFields *person = nullptr;
    if (hasBooking && booking.patientKind == Scalar::Object)
        person = &booking.patient;
    else if (patientKind == Scalar::Object)
        person = &patient;
    const auto personField = [&](int i) { return person ? &person->f[i] : &none; };

    std::optional<qint64> bookingId;
    if (hasBooking)
        bookingId = whole(booking.f[InvoiceBooking::Id]);
    else if (!f[BookingId].missing())
        bookingId = whole(f[BookingId]);

    if (auto v = orderText({&f[InvoiceNo]}, w))
        inv.invoiceNo = *v;
    else
        inv.invoiceNo = QStringLiteral("INV-") + idText();
    std::optional<QString> bookingNo;
    if (hasBooking)
        bookingNo = orderText({&booking.f[InvoiceBooking::BookingNo]}, w);
    if (bookingNo)
        inv.bookingNo = *bookingNo;
    else
        inv.bookingNo = QStringLiteral("BK-") + (bookingId ? QString::number(*bookingId) : idText());

    if (auto v = orderText({personField(PersonFields::Name)}, w))
        inv.patientName = *v;
    inv.patientPhone = orderText({personField(PersonFields::Phone)}, w).value_or(QString());
    inv.age = knownWhole(*personField(PersonFields::Age));
    inv.gender = orderText({personField(PersonFields::Gender)}, w);
    inv.city = orderText({personField(PersonFields::City)}, w).value_or(QString());
    if (hasBooking && booking.doctor.kind == Scalar::Object) {
        if (auto v = orderText({&booking.doctor.value}, w))
            inv.doctorName = *v;
    }

    // A letterhead that is no object has none of its fields (lab.f holds none then).
    InvoiceLetterheadRead::read(lab, inv);

    // The invoice's own figure, or the booking's when the invoice's is missing or null.
    const auto ownOrBooking = [&](int own, int fromBooking) -> const Scalar & {
        if (!f[own].missing() || !hasBooking)
            return f[own];
        return booking.f[fromBooking];
    };
    inv.discount = knownAmount(ownOrBooking(Discount, InvoiceBooking::Discount)).value_or(0.0);
    inv.tax = knownAmount(ownOrBooking(Tax, InvoiceBooking::Tax)).value_or(0.0);
    const auto total = knownAmount(ownOrBooking(TotalAmount, InvoiceBooking::NetAmount));
    inv.totalAmount = total.value_or(0.0);
    inv.totalKnown = total.has_value();
    const auto paidRead = knownAmount(f[PaidAmount]);
    inv.paidAmount = paidRead.value_or(0.0);
    inv.paidKnown = paidRead.has_value() || f[PaidAmount].kind == Scalar::Missing;
    if (const auto due = knownAmount(f[DueAmount])) {
        inv.dueAmount = *due;
        inv.dueKnown = true;
    } else if (total && inv.paidKnown) {
        inv.dueAmount = *total - inv.paidAmount;
        inv.dueKnown = true;
    }
    if (!f[Status].missing())
        inv.status = textOf(f[Status], w).toLower();
    else if (!inv.dueKnown)
        inv.status = QStringLiteral("unknown");
    else
        inv.status = inv.dueAmount <= 0 ? QStringLiteral("paid") : QStringLiteral("due");
    inv.createdAt = dateTimeOf(f[CreatedAt], w);

    const auto listBad = [](Scalar::Kind kind) {
        return kind != Scalar::Missing && kind != Scalar::Null && kind != Scalar::Array;
    };
    const Scalar::Kind bookingTestsKind = hasBooking ? booking.testsKind : Scalar::Missing;
    if (listBad(bookingTestsKind) || listBad(testsKind) || listBad(paymentsKind))
        return !w.undecided;
    const bool bookingTestsMissing = bookingTestsKind == Scalar::Missing || bookingTestsKind == Scalar::Null;
    inv.tests = bookingTestsMissing ? std::move(tests) : std::move(booking.tests);
    inv.payments = std::move(payments);

    double sum = 0.0;
    for (const TestModel &test : inv.tests)
        sum += test.price;
    inv.subtotal = sum;
    inv.subtotalKnown = sum > 0 || inv.totalKnown;
    if (inv.subtotal <= 0)
        inv.subtotal = inv.totalAmount + inv.discount - inv.tax;
    if (inv.subtotal <= 0)
        inv.subtotal = inv.totalAmount;
    readable = !w.undecided;
    return !w.undecided;
}

} // namespace JsonWalk
