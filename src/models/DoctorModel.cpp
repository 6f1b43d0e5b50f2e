/*
 * Writes a doctor back to JSON and holds the one rule that picks the commission figure by type,
 * which DoctorDraft::toBody uses too.
 */
#include "models/DoctorModel.h"

namespace {

QJsonValue orNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

} // namespace

// Absent optional values are written as null with their keys kept, unlike the draft's body, which
// leaves out an unknown commission_value.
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
                       {QStringLiteral("commission_value"), commissionJson().value_or(QJsonValue(QJsonValue::Null))}};
}

std::optional<QJsonValue> DoctorModel::commissionJson(const QString &type, const std::optional<double> &rate,
                                                      const Money &amount)
{
    // Any type but percentage is taken as an amount, so a rate held beside a flat type is ignored.
    if (type == QLatin1String("percentage"))
        return rate ? std::optional<QJsonValue>(*rate) : std::nullopt;
    return amount.known() ? std::optional<QJsonValue>(amount.json()) : std::nullopt;
}

