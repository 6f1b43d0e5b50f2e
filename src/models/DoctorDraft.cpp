/*
 * Carries the doctor form's texts to the body of a save. fromForm trims them and reads the
 * commission as a rate or as money by its type; toBody writes the draft as JSON. The picked file's
 * path stays out of that body.
 */
#include "models/DoctorDraft.h"

#include "models/DoctorModel.h"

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
    // An unknown figure leaves the key out rather than sending null, so the body says nothing
    // about the commission's value.
    if (const auto value = DoctorModel::commissionJson(commissionType, commissionRate, commissionAmount))
        body.insert(QStringLiteral("commission_value"), *value);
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

// fromForm gives the same draft for an empty field and for one such as abc, so this check is what
// tells the two apart.
bool DoctorDraft::commissionReadable(const QString &commissionType, const QString &commissionText)
{
    if (commissionText.trimmed().isEmpty())
        return true;
    if (commissionType == QLatin1String("percentage"))
        return draftCommission(commissionText).has_value();
    return Money::parse(commissionText).known();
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
    if (commissionType == QLatin1String("percentage"))
        draft.commissionRate = draftCommission(commissionText);
    else
        draft.commissionAmount = Money::parse(commissionText);
    draft.image = std::move(image);
    // An empty path counts as no file picked.
    if (pickedImagePath && !pickedImagePath->isEmpty())
        draft.pickedImagePath = std::move(pickedImagePath);
    return draft;
}
