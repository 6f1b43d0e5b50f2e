#include "models/StaffDirectory.h"

#include <QJsonArray>

std::optional<StaffDirectory::Part> StaffDirectory::readBody(const QJsonObject &body)
{
    Part part;
    const QJsonValue data = body.value(QLatin1String("data"));
    if (data.isArray()) {
        QList<StaffModel> staff;
        for (const QJsonValue &item : data.toArray()) {
            if (!item.isObject())
                return std::nullopt;
            const auto account = StaffModel::fromJson(item.toObject());
            if (!account)
                return std::nullopt;
            staff.append(*account);
        }
        part.staff = std::move(staff);
    }
    const QJsonValue catalogue = body.value(QLatin1String("all_permissions"));
    if (catalogue.isArray()) {
        QList<PermissionModel> permissions;
        for (const QJsonValue &item : catalogue.toArray()) {
            if (!item.isObject())
                return std::nullopt;
            permissions.append(PermissionModel::fromJson(item.toObject()));
        }
        part.permissions = std::move(permissions);
    }
    return part;
}

StaffDirectory StaffDirectory::with(const Part &part) const
{
    StaffDirectory next = *this;
    if (part.staff)
        next.staff = *part.staff;
    if (part.permissions)
        next.permissions = *part.permissions;
    return next;
}
