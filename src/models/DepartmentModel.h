#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A test master: a department of the laboratory, with its profiles in the server's order.
struct DepartmentModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    qint64 testsCount = 0;
    qint64 profilesCount = 0;
    // Kept as the server sent them; the profile-order dialog reads "id", "name", "price"
    // and "offer_price" from each.
    QList<QJsonObject> profiles;

    // nullopt when a field read exactly holds another JSON kind, or a profile is not an
    // object.
    static std::optional<DepartmentModel> fromJson(const QJsonObject &json);

    bool operator==(const DepartmentModel &) const = default;
};
