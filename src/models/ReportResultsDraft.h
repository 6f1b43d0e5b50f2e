#pragma once
#include "models/RecordId.h"

#include <QJsonObject>
#include <QMap>
#include <QString>
#include <optional>

// The results entered for a report as they are saved: test id -> the entered text.
struct ReportResultsDraft {
    QMap<RecordId, QString> values;

    // The values by the booked tests' ids; none when one of them is no id: a save carries
    // a value for every booked test, and one left out could lose what is stored for it.
    static std::optional<ReportResultsDraft> of(const QMap<qint64, QString> &values);

    QJsonObject toBody() const;
};
