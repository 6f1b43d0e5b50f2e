#include "models/DoctorDraft.h"

#include <QJsonValue>
#include <cmath>

QJsonObject DoctorDraft::toBody() const
{
    QJsonObject body{
        {QStringLiteral("name"), name},
        {QStringLiteral("specialization"), specialization},
        {QStringLiteral("clinic"), clinic},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("email"), email},
        {QStringLiteral("image"), image ? QJsonValue(*image) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("commission_type"), commissionType},
    };
    if (commissionValue)
        body.insert(QStringLiteral("commission_value"), *commissionValue);
    return body;
}

namespace {
std::optional<double> draftCommission(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? std::optional<double>(value) : std::nullopt;
}
} // namespace

bool DoctorDraft::commissionReadable(const QString &commissionText)
{
    return commissionText.trimmed().isEmpty() || draftCommission(commissionText).has_value();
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
    draft.commissionValue = draftCommission(commissionText);
    draft.image = std::move(image);
    if (pickedImagePath && !pickedImagePath->isEmpty())
        draft.pickedImagePath = std::move(pickedImagePath);
    return draft;
}
