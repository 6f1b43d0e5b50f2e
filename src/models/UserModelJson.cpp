/*
 * Builds a user from decoded JSON: the shared field reader fills the plain fields, then the
 * laboratory's name, the permissions and the laboratory object are added here. Problems are
 * gathered in one flag, and the record is given up only at the end.
 */
#include "models/UserModel.h"
#include "models/FieldRead.h"
#include "models/UserModelRead.h"

#include <QJsonArray>

// UserModel::fromJson over a decoded object, with the fields UserModelRead.h describes for
// both readers.

std::optional<UserModel> UserModel::fromJson(const QJsonObject &json)
{
    // A present value of the wrong kind makes the whole record unreadable.
    const RecordRead::JsonSource<UserRead::Count> in(json, UserRead::kKeys);
    UserModel user;
    bool readable = UserRead::read(in, user);

    const QJsonValue lab = json.value(QLatin1String("pathology"));
    // The flat "pathology_name" wins; the name inside the laboratory object is looked at, and its
    // kind checked, only without it.
    if (!user.pathologyName && lab.isObject()) {
        const QJsonValue labName = lab.toObject().value(QLatin1String("name"));
        if (labName.isString())
            user.pathologyName = labName.toString();
        else if (!FieldRead::isMissing(labName))
            readable = false;
    }

    const QJsonValue permissions = json.value(QLatin1String("permissions"));
    if (permissions.isArray()) {
        for (const QJsonArray items = permissions.toArray(); const QJsonValue &p : items)
            user.permissions.append(FieldRead::textOf(p));
    } else if (!FieldRead::isMissing(permissions)) {
        readable = false;
    }

    const QJsonValue labData = json.value(QLatin1String("pathology_data"));
    // The live "pathology" object comes before "pathology_data", the key toJson writes.
    if (lab.isObject())
        user.pathology = lab.toObject();
    else if (labData.isObject())
        user.pathology = labData.toObject();

    if (!readable)
        return std::nullopt;
    return user;
}
