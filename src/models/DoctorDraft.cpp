#include "models/DoctorDraft.h"

#include <QJsonValue>
#include <cmath>

QJsonObject DoctorDraft::toBody() const
{
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("specialization"), specialization},
        {QStringLiteral("clinic"), clinic},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("email"), email},
        {QStringLiteral("image"), image ? QJsonValue(*image) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("commission_type"), commissionType},
        {QStringLiteral("commission_value"), commissionValue},
    };
}

std::optional<DoctorDraft> DoctorDraft::fromForm(const QString &name, const QString &specialization,
                                                 const QString &clinic, const QString &phone, const QString &email,
                                                 const QString &commissionType, const QString &commissionText,
                                                 std::optional<QString> image, std::optional<QString> pickedImagePath)
{
    DoctorDraft draft;
    draft.name = name.trimmed();
    if (draft.name.isEmpty())
        return std::nullopt;
    draft.specialization = specialization.trimmed();
    draft.clinic = clinic.trimmed();
    draft.phone = phone.trimmed();
    draft.email = email.trimmed();
    draft.commissionType = commissionType;
    bool ok = false;
    const double value = commissionText.trimmed().toDouble(&ok);
    draft.commissionValue = ok && std::isfinite(value) ? value : 10;
    draft.image = std::move(image);
    if (pickedImagePath && !pickedImagePath->isEmpty())
        draft.pickedImagePath = std::move(pickedImagePath);
    return draft;
}
