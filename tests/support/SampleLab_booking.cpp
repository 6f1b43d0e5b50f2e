/*
 * Takes new bookings over POST. A body without a patient name or tests is refused; otherwise it is
 * copied, completed with an id, a number and a pending status, stored, and returned with status
 * 201. The handler shares ownership of the list, which therefore outlives the registering call.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"
#include "SampleLabRoutes.h"

#include <QDate>
#include <QJsonArray>
#include <memory>
#include <mutex>

// Bookings made at the sample laboratory's desk, kept in memory for the run.
namespace {
struct BookingDesk {
    std::mutex mutex;
    QList<QJsonObject> bookings;
};
} // namespace

void SampleLab::registerBookingRoutes()
{
    auto desk = std::make_shared<BookingDesk>();
    m_server.onHandler("POST", "/api/pathology/bookings", [desk](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        if (SampleLabRoutes::trimmedText(body, "patient_name").isEmpty())
            return SampleLabRoutes::refused(422, QStringLiteral("The patient's name is required."));
        const QJsonArray tests = body.value("test_ids").toArray();
        if (tests.isEmpty())
            return SampleLabRoutes::refused(422, QStringLiteral("Choose at least one test."));
        // Held from choosing the id to appending, or two requests could read the same highest id.
        std::lock_guard lock(desk->mutex);
        const qint64 id = SampleLabRoutes::maxId(desk->bookings) + 1;
        QJsonObject booking = body;
        // These inserts follow the copy, so they replace values the client sent under the same
        // keys.
        booking.insert("id", id);
        booking.insert("booking_no", QStringLiteral("BK-%1-%2")
                                         .arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")))
                                         .arg(1000 + id));
        booking.insert("report_status", QStringLiteral("pending"));
        desk->bookings.append(booking);
        return FakeResponse::json(201, QJsonObject{{"success", true}, {"message", QStringLiteral("Booking created.")}, {"data", booking}});
    });
}
