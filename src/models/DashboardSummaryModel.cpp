/*
 * Builds the dashboard's figures from one server object, reading each field on its own so that one
 * unreadable figure leaves the others standing. The caller's now is passed on to every booking
 * read, so one answer is judged against a single moment.
 */
#include "models/DashboardSummaryModel.h"

#include "models/FieldRead.h"

#include <QJsonArray>

DashboardSummaryModel DashboardSummaryModel::fromJson(const QJsonObject &data, const QDateTime &now)
{
    DashboardSummaryModel summary;
    summary.totalPatients = FieldRead::Figures::anyWhole(data.value(QLatin1String("total_patients")));
    const QJsonValue conducted = data.value(QLatin1String("tests_conducted"));
    // A conducted count that is present but unreadable does not reach total_tests; it counts as 0.
    summary.testsConducted =
        FieldRead::Figures::anyWhole(FieldRead::isMissing(conducted) ? data.value(QLatin1String("total_tests")) : conducted);
    summary.totalRevenue = Money::ofRupees(FieldRead::Figures::knownPercent(data.value(QLatin1String("total_revenue"))));
    summary.totalBookings = FieldRead::Figures::anyWhole(data.value(QLatin1String("total_bookings")));
    summary.completedBookings = FieldRead::Figures::anyWhole(data.value(QLatin1String("completed_bookings")));
    summary.pendingReports = FieldRead::Figures::anyWhole(data.value(QLatin1String("pending_reports")));

    const QJsonValue recent = data.value(QLatin1String("recent_bookings"));
    // An empty array still sets recentBookings, to an empty list, which clears what was shown; any
    // other kind leaves it unset.
    if (recent.isArray()) {
        QList<RecentBookingModel> bookings;
        for (const QJsonArray items = recent.toArray(); const QJsonValue &b : items) {
            if (!b.isObject())
                continue;
            if (auto booking = RecentBookingModel::fromJson(b.toObject(), now))
                bookings.append(std::move(*booking));
        }
        summary.recentBookings = std::move(bookings);
    }
    return summary;
}
