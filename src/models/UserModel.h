#pragma once
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

// A person known to the server: the signed-in user, or a booking's patient.
struct UserModel {
    qint64 id = 0;
    // Each empty when the server gave none: the name is shown "---" and the role line is
    // not "Patient Portal" for a role nobody gave.
    QString name;
    QString email;
    QString phone;
    QString role;
    std::optional<QString> profilePhoto;
    std::optional<qint64> pathologyId;
    std::optional<QString> pathologyName;
    std::optional<QString> patientIdStr;
    std::optional<qint64> age;           // none when the server gave none
    std::optional<QString> gender;
    std::optional<QString> bloodGroup;   // none when the server gave none
    std::optional<QString> address;
    qint64 bookingsCount = 0;
    qint64 verifiedReportsCount = 0;
    QStringList permissions;
    std::optional<QJsonObject> pathology;

    // nullopt when a present value has the wrong JSON kind.
    static std::optional<UserModel> fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    std::optional<QString> resolvedProfilePhoto() const;

    bool operator==(const UserModel &) const = default;
};
