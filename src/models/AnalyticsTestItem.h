#pragma once
#include <QJsonObject>
#include <QString>

// One test of the test audit: how often it was booked in the period and what it earned.
struct AnalyticsTestItem {
    qint64 rank = 0;
    // Each empty when the server gave none: shown "---", never a made-up name or category.
    QString name;
    QString category;
    double price = 0.0;
    qint64 bookingsCount = 0;
    double revenue = 0.0;

    static AnalyticsTestItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsTestItem &) const = default;
};
