#pragma once
#include "models/InvoiceModel.h"
#include "models/InvoicePaymentModel.h"
#include "models/RecordRead.h"

// Parts of an invoice written once for InvoiceModel::fromJson and
// InvoicePaymentModel::fromJson over a decoded object and for the invoices walk over the
// answer text (RecordRead.h says how).

// A payment against an invoice.
namespace InvoicePaymentRead {

enum Key { Amount, PaymentMode, CreatedAt, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"amount", "payment_mode", "created_at"};

// Reads into a default InvoicePaymentModel.
template <typename Source>
void read(Source &in, InvoicePaymentModel &payment)
{
    payment.amount = Money::ofRupees(RecordRead::Order::knownAmount(in, Amount));
    if (auto mode = RecordRead::Order::name(in, PaymentMode))
        payment.paymentMode = *mode;
    payment.createdAt = RecordRead::Order::dateTime(in, CreatedAt);
}

} // namespace InvoicePaymentRead

// The laboratory's letterhead, from the invoice's "lab_branding" object.
namespace InvoiceLetterheadRead {

enum Key { Name, Address, Phone, Email, Logo, HeaderText, FooterText, HeaderImage, FooterImage, Stamp, Count };

inline constexpr std::array<std::string_view, Count> kKeys{
    "name", "address", "phone", "email", "logo", "header_text", "footer_text", "report_header_image",
    "report_footer_image", "signature_stamp"};

// Reads the letterhead fields into an invoice that holds the defaults.
template <typename Source>
void read(Source &in, InvoiceModel &inv)
{
    using RecordRead::Order::text;
    inv.labName = text(in, Name);
    inv.labAddress = text(in, Address);
    inv.labPhone = text(in, Phone);
    inv.labEmail = text(in, Email);
    inv.logo = text(in, Logo);
    if (auto v = text(in, HeaderText))
        inv.headerText = *v;
    if (auto v = text(in, FooterText))
        inv.footerText = *v;
    inv.reportHeaderImage = text(in, HeaderImage);
    inv.reportFooterImage = text(in, FooterImage);
    inv.signatureStamp = text(in, Stamp);
}

} // namespace InvoiceLetterheadRead

// The patient an invoice names: its booking's, else its own.
namespace InvoicePersonRead {

enum Key { Name, Phone, Age, Gender, City, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"name", "phone", "age", "gender", "city"};

} // namespace InvoicePersonRead

// What an invoice takes from the booking it carries.
namespace InvoiceBookingRead {

enum Key { Id, BookingNo, Discount, Tax, NetAmount, ReportId, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"id", "booking_no", "discount", "tax", "net_amount", "report_id"};

} // namespace InvoiceBookingRead

// The name of the booking's doctor.
namespace InvoiceDoctorRead {

enum Key { Name, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"name"};

} // namespace InvoiceDoctorRead

// The invoice's own fields, with what it takes from its booking and patient. Each source
// holds nothing when its object is not there; `hasBooking` says whether the invoice
// carries a booking object.
namespace InvoiceRead {

enum Key { Id, InvoiceNo, BookingId, Discount, Tax, TotalAmount, PaidAmount, DueAmount, Status, CreatedAt, Count };

inline constexpr std::array<std::string_view, Count> kKeys{
    "id", "invoice_no", "booking_id", "discount", "tax", "total_amount", "paid_amount", "due_amount", "status",
    "created_at"};

// Reads into an invoice that holds the defaults; the letterhead, tests, payments and
// subtotal are read apart.
template <typename Own, typename Booking, typename Person, typename Doctor>
void read(Own &in, bool hasBooking, Booking &booking, Person &person, Doctor &doctor, InvoiceModel &inv)
{
    using RecordRead::isMissing;
    using RecordRead::Order::knownAmount;
    using RecordRead::Order::knownWhole;
    using RecordRead::Order::text;
    namespace B = InvoiceBookingRead;
    namespace P = InvoicePersonRead;

    inv.id = knownWhole(in, Id).value_or(0);

    // The booking the invoice bills, and its report, as far as the answer says: what a
    // payment through the invoice is remembered for. An id not above 0 is none.
    const auto usable = [](std::optional<qint64> id) { return id && *id > 0 ? id : std::nullopt; };
    inv.bookingId = usable(knownWhole(in, BookingId));
    if (!inv.bookingId && hasBooking)
        inv.bookingId = usable(knownWhole(booking, B::Id));
    if (hasBooking)
        inv.reportId = usable(knownWhole(booking, B::ReportId));

    // A number the server did not give is not known: none is made up from an id.
    inv.invoiceNo = text(in, InvoiceNo).value_or(QString());
    if (hasBooking)
        inv.bookingNo = text(booking, B::BookingNo).value_or(QString());

    if (auto v = RecordRead::Order::name(person, P::Name))
        inv.patientName = *v;
    inv.patientPhone = text(person, P::Phone).value_or(QString());
    inv.age = knownWhole(person, P::Age);
    inv.gender = text(person, P::Gender);
    inv.city = text(person, P::City).value_or(QString());
    if (auto v = RecordRead::Order::name(doctor, InvoiceDoctorRead::Name))
        inv.doctorName = *v;

    // The invoice's own figure, or the booking's when the invoice's is missing or null.
    const auto ownOrBooking = [&](int own, int fromBooking) {
        if (!isMissing(in.kind(own)) || !hasBooking)
            return knownAmount(in, own);
        return knownAmount(booking, fromBooking);
    };
    // A discount or tax nobody gave is none (0); one given that does not read as an amount
    // (a null included) is not known, and neither is what is worked out from it.
    const auto adjustment = [&](int own, int fromBooking) {
        const bool fromOwn = !isMissing(in.kind(own)) || !hasBooking;
        const RecordRead::Kind given = fromOwn ? in.kind(own) : booking.kind(fromBooking);
        if (given == RecordRead::Kind::Missing)
            return Money::ofPaise(0);
        return Money::ofRupees(fromOwn ? knownAmount(in, own) : knownAmount(booking, fromBooking));
    };
    inv.discount = adjustment(Discount, B::Discount);
    inv.tax = adjustment(Tax, B::Tax);
    inv.totalAmount = Money::ofRupees(ownOrBooking(TotalAmount, B::NetAmount));
    // Absent: nothing paid yet. A null stands for a figure the server has not got.
    if (in.kind(PaidAmount) != RecordRead::Kind::Missing) {
        inv.paidGiven = Money::ofRupees(knownAmount(in, PaidAmount));
        inv.paidAmount = inv.paidGiven;
    }

    // Without a due amount the invoice still owes its total less what was paid; when the
    // total or the paid amount is unknown too, nothing can be said, and a 0 due must not
    // read as settled.
    inv.dueGiven = Money::ofSignedRupees(RecordRead::Order::statedDue(in, DueAmount));
    inv.dueAmount = inv.dueGiven;
    if (!inv.dueAmount.known())
        inv.dueAmount = inv.totalAmount - inv.paidAmount;

    if (!isMissing(in.kind(Status)))
        inv.status = PaymentStatusText::read(in.textForm(Status));
    else if (!inv.dueAmount.known())
        inv.status = PaymentStatus::unknown;
    else
        inv.status = inv.dueAmount.isPositive() ? PaymentStatus::due : PaymentStatus::paid;

    inv.createdAt = RecordRead::Order::dateTime(in, CreatedAt);
}

// The subtotal, once the tests are read: their prices, else what the figures imply.
inline void readSubtotal(InvoiceModel &inv)
{
    // A test whose price is not known leaves the sum unknown: the figures give it instead.
    Money sum = Money::ofPaise(0);
    for (const TestModel &test : inv.tests)
        sum += test.price;
    if (sum.isPositive()) {
        inv.subtotal = sum;
        return;
    }
    // The total with the discount added back and the tax taken off: not known with either.
    const Money implied = inv.totalAmount + inv.discount - inv.tax;
    inv.subtotal = !implied.known() || implied.isPositive() ? implied : inv.totalAmount;
}

} // namespace InvoiceRead
