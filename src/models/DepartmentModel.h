#pragma once
#include "models/Money.h"
#include "models/RecordId.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A profile as a test master lists it, for the order of its profiles. The id stays unset
// when the server's cannot be read: an order saved without that profile would drop it.
struct MasterProfile {
    std::optional<qint64> id;
    QString name;   // empty when the server gave none: shown "---"
    // Not known when the server gave no amount, or one no price can be (negative, past
    // what money can be).
    Money price;
    Money offerPrice;

    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    bool operator==(const MasterProfile &) const = default;
};

// A test master: a department of the laboratory, with its profiles in the server's order.
struct DepartmentModel {
    qint64 id = 0;
    QString name;
    std::optional<QString> description;
    qint64 testsCount = 0;
    qint64 profilesCount = 0;
    // In the server's order.
    QList<MasterProfile> profiles;

    // nullopt when a field read exactly holds another JSON kind, or a profile is not an
    // object.
    static std::optional<DepartmentModel> fromJson(const QJsonObject &json);

    // The id a write names this record by; none for a record the server sent without a
    // usable one.
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    bool operator==(const DepartmentModel &) const = default;
};
