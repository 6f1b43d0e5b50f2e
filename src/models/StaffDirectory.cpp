/*
 * Reads the staff list's answer and lays it over the directory held so far. Reading and merging
 * are separate steps, so an unreadable answer leaves the current directory untouched.
 */
#include "models/StaffDirectory.h"

#include <QJsonArray>

std::optional<StaffDirectory::Answer> StaffDirectory::readBody(const QJsonObject &body)
{
    Answer answer;
    const QJsonValue data = body.value(QLatin1String("data"));
    if (data.isArray()) {
        QList<StaffModel> staff;
        for (const QJsonArray items = data.toArray(); const QJsonValue &item : items) {
            // One bad entry rejects the whole answer, so a shortened list never replaces the full
            // one.
            if (!item.isObject())
                return std::nullopt;
            const auto account = StaffModel::fromJson(item.toObject());
            if (!account)
                return std::nullopt;
            staff.append(*account);
        }
        answer.staff = std::move(staff);
    }
    const QJsonValue catalogue = body.value(QLatin1String("all_permissions"));
    if (catalogue.isArray()) {
        QList<PermissionModel> permissions;
        for (const QJsonArray items = catalogue.toArray(); const QJsonValue &item : items) {
            if (!item.isObject())
                return std::nullopt;
            permissions.append(PermissionModel::fromJson(item.toObject()));
        }
        answer.permissions = std::move(permissions);
    }
    return answer;
}

StaffDirectory StaffDirectory::with(const Answer &answer) const
{
    // Presence decides, not content: an empty list that was sent clears the old one, while a list
    // that was not sent leaves it.
    StaffDirectory next = *this;
    if (answer.staff)
        next.staff = *answer.staff;
    if (answer.permissions)
        next.permissions = *answer.permissions;
    return next;
}
