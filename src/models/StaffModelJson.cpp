/*
 * Builds an account in two steps over one source: the plain fields first, then the permission
 * list, whose entries go one by one to the permission reader.
 */
#include "models/StaffModel.h"
#include "models/PermissionModel.h"
#include "models/StaffModelRead.h"

#include <QJsonArray>

// StaffModel::fromJson and PermissionModel::fromJson over a decoded object, with the fields
// StaffModelRead.h describes for both readers.

std::optional<StaffModel> StaffModel::fromJson(const QJsonObject &json)
{
    const RecordRead::JsonSource<StaffRead::Count> in(json, StaffRead::kKeys);
    StaffModel staff;
    StaffRead::read(in, staff);
    const std::optional<StaffRead::Key> list = StaffRead::permissionsKey(in);
    // A text or an object under the chosen key leaves the permissions empty, and the account still
    // reads.
    if (list && in.kind(*list) == RecordRead::Kind::Array) {
        for (const QJsonArray items = in.value(*list).toArray(); const QJsonValue &item : items) {
            // One entry that is no object fails the whole account: a list of two objects and a 5
            // gives nullopt, not two permissions.
            if (!item.isObject())
                return std::nullopt;
            staff.permissions.append(PermissionModel::fromJson(item.toObject()));
        }
    }
    return staff;
}

PermissionModel PermissionModel::fromJson(const QJsonObject &json)
{
    const RecordRead::JsonSource<PermissionRead::Count> in(json, PermissionRead::kKeys);
    return PermissionRead::read(in);
}
