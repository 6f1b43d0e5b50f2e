#pragma once
#include "models/RecordRead.h"
#include "models/ReportModel.h"

// A report's own fields, written once for ReportModel::fromJson over a decoded object and for
// the reports walk over the answer text (RecordRead.h says how). The booking inside is read
// by the booking's own readers.
namespace ReportRead {

enum Key { Id, BookingId, Status, ApprovedAt, TechnicianName, TechnicianSignature, Booking, Count };

inline constexpr std::array<std::string_view, Count> kKeys{
    "id", "booking_id", "status", "approved_at", "technician_name", "technician_signature", "booking"};

// Reads into a default ReportModel; false where the report is turned away: its own keys
// must have their JSON kinds, and a booking that is there must be an object.
template <typename Source>
bool read(Source &in, ReportModel &report)
{
    using RecordRead::Kind;
    RecordRead::Exact<Source> r(in);
    report.id = r.integer({Id}).value_or(report.id);
    report.bookingId = r.integer({BookingId}).value_or(report.bookingId);
    report.status = r.text({Status}).value_or(report.status);
    report.approvedAt = r.text({ApprovedAt});
    if (r.failed())
        return false;
    const Kind booking = in.kind(Booking);
    if (!RecordRead::isMissing(booking) && booking != Kind::Object)
        return false;
    report.technicianName = RecordRead::Order::text(in, TechnicianName);
    report.technicianSignature = RecordRead::Order::text(in, TechnicianSignature);
    return true;
}

// The report's date: the date part of its booking's "created_at" as it stands.
inline QString reportDate(const QString &created)
{
    const qsizetype t = created.indexOf(QLatin1Char('T'));
    return t >= 0 ? created.left(t) : created;
}

} // namespace ReportRead
