#pragma once
#include "models/PermissionModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// One staff account of the laboratory.
struct StaffModel {
    qint64 id = 0;
    // Empty when the server gave none: shown "---", and the edit form asks for one rather
    // than saving a made-up "Staff Member".
    QString name;
    QString email;
    std::optional<QString> phone;
    QString role;   // empty when the server gave none: no role is made up for an account
    // "active" or "deactivated"; empty when the server gave none: the status is then not
    // known, shown "---", and the account is neither switched on nor off from it.
    QString status;
    std::optional<qint64> pathologyId;
    QList<PermissionModel> permissions;
    std::optional<QString> createdAt;             // as the server wrote it

    std::optional<RecordId> recordId() const { return RecordId::of(id); }

    // nullopt when the permission list holds anything but objects.
    static std::optional<StaffModel> fromJson(const QJsonObject &json);

    bool isActive() const;
    bool statusKnown() const;
    // The same account with another status, shown at once while the list reloads.
    StaffModel copyWith(const QString &newStatus) const;

    bool operator==(const StaffModel &) const = default;
};
