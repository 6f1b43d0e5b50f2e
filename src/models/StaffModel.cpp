/*
 * Reads an account's standing from its status text alone; a status of nothing but spaces counts as
 * unknown.
 */
#include "models/StaffModel.h"

bool StaffModel::isActive() const { return status.toLower() == QLatin1String("active"); }

bool StaffModel::statusKnown() const { return !status.trimmed().isEmpty(); }

StaffModel StaffModel::copyWith(const QString &newStatus) const
{
    StaffModel copy = *this;
    copy.status = newStatus;
    return copy;
}
