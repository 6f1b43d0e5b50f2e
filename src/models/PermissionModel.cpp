#include "models/PermissionModel.h"

#include "models/JsonRead.h"
#include "models/TolerantRead.h"

PermissionModel PermissionModel::fromJson(const QJsonObject &json)
{
    PermissionModel p;
    p.id = TolerantRead::integer(json, "id", 0);
    p.name = TolerantRead::text(json, "name");
    const QJsonValue slug = JsonRead::first(json, {QStringLiteral("slug"), QStringLiteral("name")});
    if (!JsonRead::isMissing(slug))
        p.slug = JsonRead::textOf(slug);
    p.description = TolerantRead::optionalText(json, "description");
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
