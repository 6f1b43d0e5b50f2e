#include "models/RecordWalks.h"
#include "models/ReportModelRead.h"

// ReportModel::fromJson, walked over the text.
namespace JsonWalk {

// The booking inside is read by the bookings list's own reader.
bool readReport(od::object object, ReportModel &r, bool &readable, Walk &w)
{
    static thread_local KeyTable<ReportRead::Count> keys{ReportRead::kKeys};
    Gathered<ReportRead::Count> in(w);
    BookingModel booking;
    bool bookingReadable = false;
    Scalar created;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        const int i = keys.find(key);
        if (i == ReportRead::Booking) {
            Scalar &self = in.f[ReportRead::Booking];
            self = Scalar();
            booking = BookingModel();
            bookingReadable = false;
            created = Scalar();
            Scalar::Kind kind = Scalar::Missing;
            const bool ok = objectOrElse(v, kind, w,
                                         [&](od::object o) { return readBooking(o, booking, bookingReadable, w, &created); },
                                         &self);
            self.kind = kind;
            return ok;
        }
        return i < 0 ? skip(v, w) : scalar(v, in.f[size_t(i)], w);
    });
    if (!walked)
        return false;

    readable = false;
    if (!ReportRead::read(in, r))
        return true;
    if (in.f[ReportRead::Booking].kind == Scalar::Object) {
        if (!bookingReadable)
            return true;
        r.booking = std::move(booking);
        if (!created.missing())
            r.reportDate = ReportRead::reportDate(textOf(created, w));
    }
    readable = !w.undecided;
    return !w.undecided;
}

} // namespace JsonWalk
