#include "models/StaffModel.h"

#include "models/StaffModelRead.h"

#include <QJsonArray>

std::optional<StaffModel> StaffModel::fromJson(const QJsonObject &json)
{
    const RecordRead::JsonSource<StaffRead::Count> in(json, StaffRead::kKeys);
    StaffModel staff;
    StaffRead::read(in, staff);
    const std::optional<StaffRead::Key> list = StaffRead::permissionsKey(in);
    if (list && in.kind(*list) == RecordRead::Kind::Array) {
        for (const QJsonArray items = in.value(*list).toArray(); const QJsonValue &item : items) {
            if (!item.isObject())
                return std::nullopt;
            staff.permissions.append(PermissionModel::fromJson(item.toObject()));
        }
    }
    return staff;
}

bool StaffModel::isActive() const { return status.toLower() == QLatin1String("active"); }

StaffModel StaffModel::copyWith(const QString &newStatus) const
{
    StaffModel copy = *this;
    copy.status = newStatus;
    return copy;
}
