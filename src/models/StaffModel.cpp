#include "models/StaffModel.h"

#include "models/FieldRead.h"

#include <QJsonArray>

std::optional<StaffModel> StaffModel::fromJson(const QJsonObject &json)
{
    StaffModel staff;
    staff.id = FieldRead::Lenient::integer(json, "id", 0);
    staff.name = FieldRead::Lenient::text(json, "name", staff.name);
    staff.email = FieldRead::Lenient::text(json, "email");
    staff.phone = FieldRead::Lenient::optionalText(json, "phone");
    staff.role = FieldRead::Lenient::text(json, "role", staff.role);
    staff.status = FieldRead::Lenient::text(json, "status", staff.status);
    staff.pathologyId = FieldRead::Lenient::optionalInteger(json, "pathology_id");

    // Only a missing or null key moves on to the next name: a present value of another
    // kind means "no permissions", not "look elsewhere".
    const QJsonValue list = FieldRead::first(
        json, {QStringLiteral("staff_permissions"), QStringLiteral("staffPermissions"), QStringLiteral("permissions")});
    if (list.isArray()) {
        for (const QJsonArray items = list.toArray(); const QJsonValue &item : items) {
            if (!item.isObject())
                return std::nullopt;
            staff.permissions.append(PermissionModel::fromJson(item.toObject()));
        }
    }
    staff.createdAt = FieldRead::Lenient::optionalText(json, "created_at");
    return staff;
}

bool StaffModel::isActive() const { return status.toLower() == QLatin1String("active"); }

StaffModel StaffModel::copyWith(const QString &newStatus) const
{
    StaffModel copy = *this;
    copy.status = newStatus;
    return copy;
}
