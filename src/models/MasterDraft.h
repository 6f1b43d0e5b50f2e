#pragma once
#include "models/DepartmentModel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the add and rename forms of a test master hold.
struct MasterDraft {
    std::optional<qint64> id;
    QString name;

    static MasterDraft forEdit(const DepartmentModel &master) { return MasterDraft{master.id, master.name}; }
    std::optional<QString> problem() const
    {
        if (name.trimmed().isEmpty())
            return kNoName;
        return std::nullopt;
    }
    QJsonObject toBody() const { return QJsonObject{{QStringLiteral("name"), name.trimmed()}}; }

    static inline const QString kNoName = QStringLiteral("Please enter Test Master Name");
};
