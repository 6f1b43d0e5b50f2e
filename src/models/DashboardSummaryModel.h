#pragma once
#include "models/Money.h"
#include "models/RecentBookingModel.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <optional>

// The dashboard's figures for one period and its latest bookings.
struct DashboardSummaryModel {
    qint64 totalPatients = 0;
    qint64 testsConducted = 0;
    Money totalRevenue;   // not known when missing, unreadable or below 0
    qint64 totalBookings = 0;
    qint64 completedBookings = 0;
    qint64 pendingReports = 0;
    // Absent when the answer sent no list: the list shown so far then stays. Bookings
    // that cannot be read are left out.
    std::optional<QList<RecentBookingModel>> recentBookings;

    // Figures arrive as numbers or as formatted text ("1,204", "12%", "₹1,25,000.50");
    // what cannot be read counts as 0, but for the revenue, which is then not known.
    // "tests_conducted" falls back to "total_tests" only
    // when it is missing or null.
    static DashboardSummaryModel fromJson(const QJsonObject &json, const QDateTime &now);

    bool operator==(const DashboardSummaryModel &) const = default;
};
