#pragma once
#include "models/RecordId.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// One permission that can be granted to a staff account.
struct PermissionModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> slug;
    std::optional<QString> description;

    // None for a permission listed without a usable id: it is shown, but a staff body cannot
    // name it, so it is never ticked or sent.
    std::optional<RecordId> recordId() const { return RecordId::of(id); }

    static PermissionModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const PermissionModel &) const = default;
};
