#include "models/DoctorModel.h"

namespace {

QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

} // namespace

QJsonObject DoctorModel::toJson() const
{
    return QJsonObject{{QStringLiteral("id"), id ? QJsonValue(*id) : QJsonValue(QJsonValue::Null)},
                       {QStringLiteral("name"), name},
                       {QStringLiteral("specialization"), specialization},
                       {QStringLiteral("clinic"), orNull(clinic)},
                       {QStringLiteral("phone"), phone},
                       {QStringLiteral("email"), orNull(email)},
                       {QStringLiteral("image"), orNull(image)},
                       {QStringLiteral("commission_type"), commissionType},
                       {QStringLiteral("commission_value"),
                        commissionValue ? QJsonValue(*commissionValue) : QJsonValue(QJsonValue::Null)}};
}

