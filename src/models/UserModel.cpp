/*
 * Writes a user out as JSON and works out the address of the profile photo. Every key is written,
 * with null standing for what is not known, so an absent value stays distinct from a zero or an
 * empty list.
 */
#include "models/UserModel.h"

#include "config/ApiConfig.h"

#include <QJsonArray>

namespace {

QJsonValue userOrNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
QJsonValue userOrNull(const std::optional<qint64> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
// A name or role the server did not give is kept as not given, never as a text.
QJsonValue userTextOrNull(const QString &v) { return v.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(v); }

} // namespace

QJsonObject UserModel::toJson() const
{
    QJsonArray perms;
    for (const QString &p : permissions)
        perms.append(p);
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    // Name and role become null when empty, while an empty email or phone is written as an empty
    // string.
    o.insert(QStringLiteral("name"), userTextOrNull(name));
    o.insert(QStringLiteral("email"), email);
    o.insert(QStringLiteral("phone"), phone);
    o.insert(QStringLiteral("role"), userTextOrNull(role));
    o.insert(QStringLiteral("profile_photo"), userOrNull(profilePhoto));
    o.insert(QStringLiteral("pathology_id"), userOrNull(pathologyId));
    o.insert(QStringLiteral("pathology_name"), userOrNull(pathologyName));
    o.insert(QStringLiteral("patient_id_str"), userOrNull(patientIdStr));
    o.insert(QStringLiteral("age"), userOrNull(age));
    o.insert(QStringLiteral("gender"), userOrNull(gender));
    o.insert(QStringLiteral("blood_group"), userOrNull(bloodGroup));
    o.insert(QStringLiteral("address"), userOrNull(address));
    o.insert(QStringLiteral("bookings_count"), bookingsCount);
    o.insert(QStringLiteral("verified_reports_count"), verifiedReportsCount);
    o.insert(QStringLiteral("permissions"), perms);
    // Stored under "pathology_data", the key fromJson falls back to when there is no "pathology"
    // object, so the laboratory survives being written and read again.
    o.insert(QStringLiteral("pathology_data"), pathology ? QJsonValue(*pathology) : QJsonValue(QJsonValue::Null));
    return o;
}

std::optional<QString> UserModel::resolvedProfilePhoto() const
{
    // No photo and an empty photo text are treated alike.
    if (!profilePhoto || profilePhoto->isEmpty())
        return std::nullopt;
    const QString &p = *profilePhoto;
    // Full web addresses and inline data already stand on their own and pass through unchanged.
    if (p.startsWith(QLatin1String("http://")) || p.startsWith(QLatin1String("https://"))
        || p.startsWith(QLatin1String("data:")))
        return p;
    // A server storage path gets the API root in front and a slash if it lacks one:
    // "storage/a.png" becomes the root followed by "/storage/a.png".
    if (p.startsWith(QLatin1String("/storage")) || p.startsWith(QLatin1String("storage/")))
        return ApiConfig::rootUrl() + (p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p);
    return p;
}
