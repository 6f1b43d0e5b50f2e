#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>

// One referring doctor of the doctor audit, with the commission of the period.
struct AnalyticsDoctorItem {
    QString name = QStringLiteral("Unknown Doctor");
    QString specialization = QStringLiteral("General Physician");
    QString clinic = QStringLiteral("Independent Practice");
    qint64 bookingsCount = 0;
    // Not known when not given or unreadable.
    Money earned;
    Money paid;
    Money due;

    static AnalyticsDoctorItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsDoctorItem &) const = default;
};
