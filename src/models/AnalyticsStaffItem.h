#pragma once
#include <QJsonObject>
#include <QString>

// One staff member of the staff audit: bookings handled and their share of the period's.
struct AnalyticsStaffItem {
    // Each empty when the server gave none: shown "---", never a made-up name or role.
    QString name;
    QString email;
    QString role;
    qint64 bookingsCount = 0;
    qint64 percentage = 0;

    static AnalyticsStaffItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsStaffItem &) const = default;
};
