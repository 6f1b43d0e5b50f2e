#include "models/PermissionModel.h"

#include "models/FieldRead.h"

PermissionModel PermissionModel::fromJson(const QJsonObject &json)
{
    PermissionModel p;
    p.id = FieldRead::Lenient::integer(json, "id", 0);
    p.name = FieldRead::Lenient::text(json, "name");
    p.slug = FieldRead::textForm(FieldRead::first(json, {QStringLiteral("slug"), QStringLiteral("name")}));
    p.description = FieldRead::Lenient::optionalText(json, "description");
    return p;
}

QJsonObject PermissionModel::toJson() const
{
    const auto orNull = [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("slug"), orNull(slug)},
                       {QStringLiteral("description"), orNull(description)}};
}
