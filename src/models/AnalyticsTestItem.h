#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>

// One test of the test audit: how often it was booked in the period and what it earned.
struct AnalyticsTestItem {
    qint64 rank = 0;
    // Each empty when the server gave none: shown "---", never a made-up name or category.
    QString name;
    QString category;
    Money price;
    qint64 bookingsCount = 0;
    Money revenue;

    static AnalyticsTestItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsTestItem &) const = default;
};
