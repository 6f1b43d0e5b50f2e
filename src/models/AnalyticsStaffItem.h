#pragma once
#include <QJsonObject>
#include <QString>

// One staff member of the staff audit: bookings handled and their share of the period's.
struct AnalyticsStaffItem {
    QString name = QStringLiteral("Staff Member");
    QString email;
    QString role = QStringLiteral("STAFF");
    qint64 bookingsCount = 0;
    qint64 percentage = 0;

    static AnalyticsStaffItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsStaffItem &) const = default;
};
