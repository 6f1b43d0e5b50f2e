#pragma once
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

    bool operator==(const SampleTypeModel &) const = default;
};
