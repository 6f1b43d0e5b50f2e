#include "models/RecordWalks.h"

// ReportModel::fromJson, walked over the text.
namespace JsonWalk {

// The booking inside is read by the bookings list's own reader.
bool readReport(od::object object, ReportModel &r, bool &readable, Walk &w)
{
    enum { Id, BookingId, Status, ApprovedAt, TechnicianName, TechnicianSignature, Count };
    static thread_local KeyTable<Count> keys{
        {"id", "booking_id", "status", "approved_at", "technician_name", "technician_signature"}};
    std::array<Scalar, Count> f;
    Scalar::Kind bookingKind = Scalar::Missing;
    BookingModel booking;
    bool bookingReadable = false;
    Scalar created;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        if (key == "booking") {
            booking = BookingModel();
            bookingReadable = false;
            created = Scalar();
            return objectOrElse(v, bookingKind, w,
                                [&](od::object o) { return readBooking(o, booking, bookingReadable, w, &created); });
        }
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;

    readable = false;
    Exact exact;
    r.id = exact.integer(f[Id]).value_or(r.id);
    r.bookingId = exact.integer(f[BookingId]).value_or(r.bookingId);
    r.status = exact.text({&f[Status]}).value_or(r.status);
    r.approvedAt = exact.text({&f[ApprovedAt]});
    if (exact.failed)
        return true;
    if (bookingKind != Scalar::Missing && bookingKind != Scalar::Null) {
        if (bookingKind != Scalar::Object || !bookingReadable)
            return true;
        r.booking = std::move(booking);
        if (!created.missing()) {
            const QString text = textOf(created, w);
            const qsizetype t = text.indexOf(QLatin1Char('T'));
            r.reportDate = t >= 0 ? text.left(t) : text;
        }
    }
    r.technicianName = orderText({&f[TechnicianName]}, w);
    r.technicianSignature = orderText({&f[TechnicianSignature]}, w);
    readable = !w.undecided;
    return !w.undecided;
}

} // namespace JsonWalk
