#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>

// One test of the test audit: how often it was booked in the period and what it earned.
struct AnalyticsTestItem {
    qint64 rank = 0;
    QString name = QStringLiteral("Unnamed Test");
    QString category = QStringLiteral("General");
    Money price;       // not known when not given or unreadable, as the revenue
    qint64 bookingsCount = 0;
    Money revenue;

    static AnalyticsTestItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsTestItem &) const = default;
};
