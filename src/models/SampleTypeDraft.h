#pragma once
#include "models/SampleTypeModel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the add and edit forms of a sample type hold; the container guide travels as
// "description".
struct SampleTypeDraft {
    std::optional<qint64> id;
    QString name;
    QString guide;

    static SampleTypeDraft forEdit(const SampleTypeModel &type);
    std::optional<QString> problem() const;
    QJsonObject toBody() const;

    static inline const QString kNoName = QStringLiteral("Please enter Sample Type Name");
};
