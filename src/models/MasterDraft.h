#pragma once
#include "models/DepartmentModel.h"
#include "models/RecordId.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the add and rename forms of a test master hold.
struct MasterDraft {
    // The master a rename changes; none for a new one.
    std::optional<RecordId> id;
    QString name;

    // None for a master the server listed without an id: a rename could not name it, and
    // it is never sent as a new master.
    static std::optional<MasterDraft> forEdit(const DepartmentModel &master)
    {
        const std::optional<RecordId> id = master.recordId();
        return id ? std::optional<MasterDraft>(MasterDraft{id, master.name}) : std::nullopt;
    }
    std::optional<QString> problem() const
    {
        if (name.trimmed().isEmpty())
            return kNoName;
        return std::nullopt;
    }
    QJsonObject toBody() const { return QJsonObject{{QStringLiteral("name"), name.trimmed()}}; }

    static inline const QString kNoName = QStringLiteral("Please enter Test Master Name");
};
