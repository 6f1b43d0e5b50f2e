#pragma once
#include <QJsonObject>
#include <QMap>
#include <QString>

// The results entered for a report as they are saved: test id -> the entered text.
struct ReportResultsDraft {
    QMap<qint64, QString> values;

    QJsonObject toBody() const;
};
