/*
 * Writes a permission as JSON, where an absent slug or description becomes an explicit null, so
 * the four keys are present regardless.
 */
#include "models/PermissionModel.h"

QJsonObject PermissionModel::toJson() const
{
    const auto orNull = [](const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); };
    return QJsonObject{{QStringLiteral("id"), id},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("slug"), orNull(slug)},
                       {QStringLiteral("description"), orNull(description)}};
}
