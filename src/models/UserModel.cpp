#include "models/UserModel.h"

#include "config/ApiConfig.h"
#include "models/FieldRead.h"

#include <QJsonArray>

namespace {

QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }
QJsonValue orNull(const std::optional<qint64> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

} // namespace

std::optional<UserModel> UserModel::fromJson(const QJsonObject &json)
{
    // A present value of the wrong kind makes the whole record unreadable.
    FieldRead::Exact r(json);
    UserModel user;
    user.id = r.integer({"id"}).value_or(0);
    user.name = r.text({"name"}).value_or(QStringLiteral("User"));
    user.email = r.text({"email"}).value_or(QString());
    user.phone = r.text({"phone"}).value_or(QString());
    user.role = r.text({"role"}).value_or(QStringLiteral("patient"));
    user.profilePhoto = r.text({"profile_photo"});
    user.pathologyId = r.integer({"pathology_id"});

    user.pathologyName = r.text({"pathology_name"});
    if (!user.pathologyName) {
        const QJsonValue lab = json.value(QLatin1String("pathology"));
        if (lab.isObject()) {
            const QJsonValue labName = lab.toObject().value(QLatin1String("name"));
            if (labName.isString())
                user.pathologyName = labName.toString();
            else if (!FieldRead::isMissing(labName))
                r.fail();
        }
    }
    user.patientIdStr = r.text({"patient_id_str"});

    const QJsonValue age = json.value(QLatin1String("age"));
    user.age = FieldRead::isMissing(age) ? std::optional<qint64>(28) : FieldRead::integer(age);

    user.gender = json.contains(QLatin1String("gender")) && !json.value(QLatin1String("gender")).isNull()
        ? r.text({"gender"}) : std::optional<QString>(QStringLiteral("Male"));
    user.bloodGroupGiven = json.contains(QLatin1String("blood_group")) && !json.value(QLatin1String("blood_group")).isNull();
    user.bloodGroup = user.bloodGroupGiven ? r.text({"blood_group"}) : std::optional<QString>(QStringLiteral("A+"));
    user.address = r.text({"address"});
    user.bookingsCount = r.count({"bookings_count"}).value_or(0);
    user.verifiedReportsCount = r.count({"verified_reports_count"}).value_or(0);

    const QJsonValue permissions = json.value(QLatin1String("permissions"));
    if (permissions.isArray()) {
        for (const QJsonValue &p : permissions.toArray())
            user.permissions.append(FieldRead::textOf(p));
    } else if (!FieldRead::isMissing(permissions)) {
        r.fail();
    }

    const QJsonValue lab = json.value(QLatin1String("pathology"));
    const QJsonValue labData = json.value(QLatin1String("pathology_data"));
    if (lab.isObject())
        user.pathology = lab.toObject();
    else if (labData.isObject())
        user.pathology = labData.toObject();

    if (r.failed())
        return std::nullopt;
    return user;
}

QJsonObject UserModel::toJson() const
{
    QJsonArray perms;
    for (const QString &p : permissions)
        perms.append(p);
    QJsonObject o;
    o.insert(QStringLiteral("id"), id);
    o.insert(QStringLiteral("name"), name);
    o.insert(QStringLiteral("email"), email);
    o.insert(QStringLiteral("phone"), phone);
    o.insert(QStringLiteral("role"), role);
    o.insert(QStringLiteral("profile_photo"), orNull(profilePhoto));
    o.insert(QStringLiteral("pathology_id"), orNull(pathologyId));
    o.insert(QStringLiteral("pathology_name"), orNull(pathologyName));
    o.insert(QStringLiteral("patient_id_str"), orNull(patientIdStr));
    o.insert(QStringLiteral("age"), orNull(age));
    o.insert(QStringLiteral("gender"), orNull(gender));
    // The default is not written: read back, it would pass for the account's own.
    o.insert(QStringLiteral("blood_group"), bloodGroupGiven ? orNull(bloodGroup) : QJsonValue(QJsonValue::Null));
    o.insert(QStringLiteral("address"), orNull(address));
    o.insert(QStringLiteral("bookings_count"), bookingsCount);
    o.insert(QStringLiteral("verified_reports_count"), verifiedReportsCount);
    o.insert(QStringLiteral("permissions"), perms);
    o.insert(QStringLiteral("pathology_data"), pathology ? QJsonValue(*pathology) : QJsonValue(QJsonValue::Null));
    return o;
}

std::optional<QString> UserModel::resolvedProfilePhoto() const
{
    if (!profilePhoto || profilePhoto->isEmpty())
        return std::nullopt;
    const QString &p = *profilePhoto;
    if (p.startsWith(QLatin1String("http://")) || p.startsWith(QLatin1String("https://"))
        || p.startsWith(QLatin1String("data:")))
        return p;
    if (p.startsWith(QLatin1String("/storage")) || p.startsWith(QLatin1String("storage/")))
        return ApiConfig::rootUrl() + (p.startsWith(QLatin1Char('/')) ? p : QLatin1Char('/') + p);
    return p;
}
