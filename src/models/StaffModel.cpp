#include "models/StaffModel.h"

bool StaffModel::isActive() const { return status.toLower() == QLatin1String("active"); }

StaffModel StaffModel::copyWith(const QString &newStatus) const
{
    StaffModel copy = *this;
    copy.status = newStatus;
    return copy;
}
