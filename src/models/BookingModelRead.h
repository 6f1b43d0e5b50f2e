#pragma once
#include "models/BookingModel.h"
#include "models/BookingSampleModel.h"
#include "models/RecordRead.h"
#include "models/UserModelRead.h"

// A booking's fields, with its patient and samples, written once for BookingModel::fromJson,
// UserModel::fromJson and BookingSampleModel::fromJson over a decoded object and for the
// bookings walk over the answer text (RecordRead.h says how).

// A booking's sample: its barcode and the name of its sample type, which the server puts
// under either spelling of the key, as an object or as plain text.
namespace BookingSampleRead {

enum Key { Barcode, SampleType, SampleTypeCamel, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"barcode", "sample_type", "sampleType"};

// The members of a sample type object.
namespace Type {
enum Key { Name, Count };
inline constexpr std::array<std::string_view, Count> kKeys{"name"};
} // namespace Type

// `type` and `typeCamel` hold the members of the objects under the two keys (none when the
// value is no object). Nothing where the sample is turned away.
template <typename Source, typename TypeSource>
std::optional<BookingSampleModel> read(Source &in, TypeSource &type, TypeSource &typeCamel)
{
    using RecordRead::Kind;
    BookingSampleModel sample;
    if (!RecordRead::isMissing(in.kind(Barcode)))
        sample.barcode = in.textForm(Barcode);
    for (const auto &[key, members] : {std::pair<int, TypeSource *>(SampleType, &type), {SampleTypeCamel, &typeCamel}}) {
        const Kind kind = in.kind(key);
        if (kind == Kind::Object) {
            const Kind name = members->kind(Type::Name);
            if (RecordRead::isMissing(name))
                return sample;
            if (name != Kind::String)
                return std::nullopt;
            sample.sampleTypeName = members->text(Type::Name);
            return sample;
        }
        if (kind == Kind::String) {
            sample.sampleTypeName = in.text(key);
            return sample;
        }
    }
    return sample;
}

} // namespace BookingSampleRead

// What a booking takes from its invoice, its doctor and its report.
namespace BookingInvoiceRead {
enum Key { PaidAmount, DueAmount, Id, Count };
inline constexpr std::array<std::string_view, Count> kKeys{"paid_amount", "due_amount", "id"};
} // namespace BookingInvoiceRead

namespace BookingDoctorRead {
enum Key { Name, Count };
inline constexpr std::array<std::string_view, Count> kKeys{"name"};
} // namespace BookingDoctorRead

namespace BookingReportRead {
enum Key { Id, Count };
inline constexpr std::array<std::string_view, Count> kKeys{"id"};
} // namespace BookingReportRead

namespace BookingRead {

enum Key {
    Id, BookingNo, PatientName, PatientPhone, Address, DoctorName, TotalAmount, NetAmount, PaidAmount, PaymentStatus,
    ReportStatus, DueAmount, ReportId, InvoiceId, CreatedAt, PatientGender, Gender, PatientAge, Age, Count
};

inline constexpr std::array<std::string_view, Count> kKeys{
    "id", "booking_no", "patient_name", "patient_phone", "address", "doctor_name", "total_amount", "net_amount",
    "paid_amount", "payment_status", "report_status", "due_amount", "report_id", "invoice_id", "created_at",
    "patient_gender", "gender", "patient_age", "age"};

// The first present of a key of `a`, then keys of `b`, as `RecordRead::Order::text` reads
// it; with `named`, as `RecordRead::Order::name` does (a list or an object names nothing).
template <typename A, typename B>
std::optional<QString> firstText(A &a, int key, B &b, std::initializer_list<int> keys, bool named = false)
{
    const auto read = [named](auto &in, int k) {
        return named ? RecordRead::Order::name(in, k) : RecordRead::Order::text(in, k);
    };
    if (!RecordRead::isMissing(a.kind(key)))
        return read(a, key);
    for (const int k : keys)
        if (!RecordRead::isMissing(b.kind(k)))
            return read(b, k);
    return std::nullopt;
}

// Reads the booking's own fields into a default BookingModel; its samples, tests and the
// patient as a user are read apart. `patient`, `doctor`, `invoice` and `report` hold the
// members of the objects under those keys (none when the value is no object); `hasInvoice`
// and `hasReport` say whether those are objects.
template <typename Own, typename Patient, typename Doctor, typename Invoice, typename Report>
void read(Own &in, Patient &patient, Doctor &doctor, Invoice &invoice, bool hasInvoice, Report &report, bool hasReport,
          BookingModel &b)
{
    using RecordRead::isMissing;
    using RecordRead::Kind;
    using RecordRead::Order::knownAmount;
    using RecordRead::Order::knownWhole;
    namespace P = UserRead;
    namespace I = BookingInvoiceRead;

    b.id = knownWhole(in, Id).value_or(0);
    if (auto v = RecordRead::Order::name(in, BookingNo))
        b.bookingNo = *v;
    if (auto v = firstText(patient, P::Name, in, {PatientName}, true))
        b.patientName = *v;
    if (auto v = firstText(patient, P::Phone, in, {PatientPhone}))
        b.patientPhone = *v;
    if (auto v = firstText(patient, P::Address, in, {Address}))
        b.address = *v;
    if (auto v = firstText(doctor, BookingDoctorRead::Name, in, {DoctorName}, true))
        b.doctorName = *v;

    b.totalAmount = Money::ofRupees(knownAmount(in, TotalAmount));
    const Money net = Money::ofRupees(knownAmount(in, NetAmount));
    b.netAmount = net.isPositive() ? net : b.totalAmount;

    // The invoice's paid amount, else the booking's own: an invoice object that leaves the
    // figure out says nothing of what was paid. Present and unreadable (null too): not known.
    // Neither given: nothing paid yet for a booking without an invoice, and not known for
    // one whose invoice leaves it out.
    const bool paidOnInvoice = hasInvoice && invoice.kind(I::PaidAmount) != Kind::Missing;
    const Kind paidKind = paidOnInvoice ? invoice.kind(I::PaidAmount) : in.kind(PaidAmount);
    b.paidGiven = paidKind == Kind::Missing
        ? Money()
        : Money::ofRupees(paidOnInvoice ? knownAmount(invoice, I::PaidAmount) : knownAmount(in, PaidAmount));
    b.paidAmount = paidKind == Kind::Missing && !hasInvoice ? Money::ofPaise(0) : b.paidGiven;

    if (!isMissing(in.kind(PaymentStatus))) {
        b.paymentStatusGiven = in.textForm(PaymentStatus);
        b.paymentStatus = PaymentStatusText::read(b.paymentStatusGiven);
    }
    if (auto v = RecordRead::Order::text(in, ReportStatus))
        b.reportStatus = *v;

    // The booking's own due wins over the invoice's, while the paid amount prefers the
    // invoice: the two keys are kept up to date by different parts of the server.
    // A due amount that is missing or unreadable says nothing about what is owed; reading
    // it as 0 would show the booking as settled. Without it the net (or total) less what
    // was paid is owed; a paid mark settles only a net that is known; else the due stays
    // unknown.
    const Money due = Money::ofSignedRupees(RecordRead::Order::statedDue(in, DueAmount));
    const Money invoiceDue = hasInvoice ? Money::ofSignedRupees(RecordRead::Order::statedDue(invoice, I::DueAmount)) : Money();
    const bool markedPaid = in.kind(PaymentStatus) == Kind::String && b.paymentStatus == ::PaymentStatus::paid;
    b.dueGiven = due.known() ? due : invoiceDue;
    if (due.known())
        b.dueAmount = due;
    else if (invoiceDue.known())
        b.dueAmount = invoiceDue;
    else if (b.netAmount.known() && markedPaid)
        b.dueAmount = Money::ofPaise(0);
    else
        b.dueAmount = b.netAmount - b.paidAmount;

    // The id of a linked record: the booking's own key first, else the linked object's "id".
    if (!isMissing(in.kind(ReportId)))
        b.reportId = knownWhole(in, ReportId).value_or(0);
    else if (hasReport)
        b.reportId = knownWhole(report, BookingReportRead::Id).value_or(0);
    if (!isMissing(in.kind(InvoiceId)))
        b.invoiceId = knownWhole(in, InvoiceId).value_or(0);
    else if (hasInvoice)
        b.invoiceId = knownWhole(invoice, I::Id).value_or(0);
    b.createdAt = RecordRead::Order::dateTime(in, CreatedAt);

    b.gender = firstText(patient, P::Gender, in, {PatientGender, Gender});
    if (!isMissing(patient.kind(P::Age)))
        b.age = knownWhole(patient, P::Age);
    else if (!isMissing(in.kind(PatientAge)))
        b.age = knownWhole(in, PatientAge);
    else
        b.age = knownWhole(in, Age);
}

} // namespace BookingRead
