#pragma once
#include "models/RecordId.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// A specimen type with its collection container.
struct SampleTypeModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> container;
    std::optional<QString> notes;

    // nullopt when a field read exactly holds another JSON kind.
    static std::optional<SampleTypeModel> fromJson(const QJsonObject &json);

    // The id a write names this record by; none for a record the server sent without a
    // usable one.
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    bool operator==(const SampleTypeModel &) const = default;
};
