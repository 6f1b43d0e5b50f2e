#pragma once
#include "models/PermissionModel.h"
#include "models/StaffModel.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// The laboratory's staff accounts and the permissions that can be granted to them, as the
// staff list answers them.
struct StaffDirectory {
    QList<StaffModel> staff;
    QList<PermissionModel> permissions;

    bool isEmpty() const { return staff.isEmpty(); }

    // What one answer brings: a list the body did not hold (absent, or no list) is none, so
    // the one shown so far stays. Not readable at all (an account or a permission that is no
    // object): none.
    struct Answer {
        std::optional<QList<StaffModel>> staff;
        std::optional<QList<PermissionModel>> permissions;
    };
    static std::optional<Answer> readBody(const QJsonObject &body);

    // This directory with what `answer` brought laid over it.
    StaffDirectory with(const Answer &answer) const;

    bool operator==(const StaffDirectory &) const = default;
};
