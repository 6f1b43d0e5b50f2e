#pragma once
#include <QJsonObject>
#include <QString>

// One referring doctor of the doctor audit, with the commission of the period.
struct AnalyticsDoctorItem {
    QString name = QStringLiteral("Unknown Doctor");
    QString specialization = QStringLiteral("General Physician");
    QString clinic = QStringLiteral("Independent Practice");
    qint64 bookingsCount = 0;
    double earned = 0.0;
    double paid = 0.0;
    double due = 0.0;

    static AnalyticsDoctorItem fromJson(const QJsonObject &json);

    bool operator==(const AnalyticsDoctorItem &) const = default;
};
