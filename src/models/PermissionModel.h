#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// One permission that can be granted to a staff account.
struct PermissionModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> slug;
    std::optional<QString> description;

    static PermissionModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const PermissionModel &) const = default;
};
