#pragma once
#include "models/SampleTypeModel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the add and edit forms of a sample type hold; the container guide travels as
// "description".
struct SampleTypeDraft {
    // The sample type an edit changes; none for a new one.
    std::optional<RecordId> id;
    QString name;
    QString guide;

    // None for a type the server listed without an id: an edit could not name it, and it is
    // never sent as a new type.
    static std::optional<SampleTypeDraft> forEdit(const SampleTypeModel &type);
    std::optional<QString> problem() const;
    QJsonObject toBody() const;

    static inline const QString kNoName = QStringLiteral("Please enter Sample Type Name");
};
