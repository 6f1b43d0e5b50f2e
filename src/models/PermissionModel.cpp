#include "models/PermissionModel.h"

#include "models/StaffModelRead.h"

PermissionModel PermissionModel::fromJson(const QJsonObject &json)
{
    const RecordRead::JsonSource<PermissionRead::Count> in(json, PermissionRead::kKeys);
    return PermissionRead::read(in);
}

QJsonObject PermissionModel::toJson() const
{
    const auto orNull = [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("slug"), orNull(slug)},
                       {QStringLiteral("description"), orNull(description)}};
}
