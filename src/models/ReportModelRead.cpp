#include "models/RecordWalks.h"
#include "models/ReportModelRead.h"

// ReportModel::fromJson, walked over the text.
QUILLON_WALK_BEGIN

// The booking inside is read by the bookings list's own reader.
bool readReport(od::object object, ReportModel &r, bool &readable, Walk &w)
{
    static thread_local KeyTable<ReportRead::Count> keys{ReportRead::kKeys};
    Gathered<ReportRead::Count> in(w);
    bool bookingReadable = false;
    Scalar created;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        const int i = keys.find(key);
        if (i == ReportRead::Booking) {
            Scalar &self = in.f[ReportRead::Booking];
            self = Scalar();
            r.booking.reset();
            bookingReadable = false;
            created = Scalar();
            Scalar::Kind kind = Scalar::Missing;
            // Read in place: a booking is most of a report, and a move of it costs.
            const bool ok = objectOrElse(v, kind, w,
                                         [&](od::object o) {
                                             return readBooking(o, r.booking.emplace(), bookingReadable, w, &created);
                                         },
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
    if (in.f[ReportRead::Booking].kind != Scalar::Object) {
        r.booking.reset();
    } else {
        if (!bookingReadable)
            return true;
        // The date part of the text as it stands: cut before it is made a QString, so
        // that reports of the same day share one.
        if (created.kind == Scalar::String) {
            const size_t t = created.text.find('T');
            r.reportDate = qstr(t == std::string_view::npos ? created.text : created.text.substr(0, t));
        } else if (!created.missing()) {
            r.reportDate = ReportRead::reportDate(textOf(created, w));
        }
    }
    readable = !w.undecided;
    return !w.undecided;
}

QUILLON_WALK_END
