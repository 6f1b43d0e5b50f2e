#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>

// One referring doctor of the doctor audit, with the commission of the period.
struct AnalyticsDoctorItem {
    // Each empty when the server gave none: shown "---", never a made-up name or practice.
    QString name;
    QString specialization;
    QString clinic;
    qint64 bookingsCount = 0;
    Money earned;
    Money paid;
    Money due;

    static AnalyticsDoctorItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsDoctorItem &) const = default;
};
