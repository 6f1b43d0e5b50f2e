#include "models/ProfileDraft.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <cmath>

namespace {
double toPaise(double amount) { return std::round(amount * 100.0) / 100.0; }
} // namespace

std::optional<double> ProfileDraft::amountOfText(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    // Past a crore of crores no laboratory prices a profile; such text is a slip.
    if (!ok || !std::isfinite(value) || value > 1e12)
        return std::nullopt;
    return value;
}

QString ProfileDraft::amountText(std::optional<double> amount)
{
    if (!amount || !(*amount > 0))
        return QString();
    const double rounded = toPaise(*amount);
    if (rounded == std::floor(rounded))
        return QString::number(static_cast<qint64>(rounded));
    return QString::number(rounded, 'f', 2);
}

ProfileDraft ProfileDraft::forAdd(const QList<DepartmentModel> &masters)
{
    ProfileDraft draft;
    for (const DepartmentModel &m : masters)
        if ((draft.masterId = m.recordId()))
            break;
    return draft;
}

ProfileDraft ProfileDraft::forEdit(const TestPackageModel &profile, const QList<DepartmentModel> &masters)
{
    ProfileDraft draft;
    draft.id = profile.id;
    draft.name = profile.name;
    // What the server holds as the profile's own price: never a figure worked out here.
    draft.priceText = amountText(profile.ownPrice);
    draft.offerText = amountText(profile.offerPrice);
    if (profile.departmentName) {
        for (const DepartmentModel &m : masters)
            if (m.name == *profile.departmentName) {
                draft.masterId = m.recordId();
                break;
            }
    }
    if (!draft.masterId)
        draft.masterId = RecordId::of(profile.departmentId);
    draft.testIds = RecordId::allOfRecords(profile.tests);
    return draft;
}

std::optional<QString> ProfileDraft::problem() const
{
    const QString trimmedName = name.trimmed();
    const QString price = priceText.trimmed();
    if (!editing()) {
        if (trimmedName.isEmpty() || price.isEmpty() || !masterId)
            return kAddIncomplete;
    } else {
        if (trimmedName.isEmpty())
            return kNoName;
        if (price.isEmpty())
            return kNoPrice;
    }
    if (!amountOfText(price))
        return QStringLiteral("The standard price \"%1\" is not an amount: use digits and at most one decimal point.").arg(price);
    const QString offer = offerText.trimmed();
    if (!offer.isEmpty() && !amountOfText(offer))
        return QStringLiteral("The offer price \"%1\" is not an amount: use digits and at most one decimal point, "
                              "or leave it empty for no offer.")
            .arg(offer);
    return std::nullopt;
}

QJsonObject ProfileDraft::toBody() const
{
    const QJsonValue master = RecordId::jsonOrNull(masterId);
    const std::optional<double> offer = amountOfText(offerText);
    QJsonObject body{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("price"), toPaise(amountOfText(priceText).value_or(0))},
        {QStringLiteral("offer_price"), offer ? QJsonValue(toPaise(*offer)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("test_master_id"), master},
        {QStringLiteral("department_id"), master},
    };
    if (testIds)
        body.insert(QStringLiteral("test_ids"), RecordId::json(*testIds));
    return body;
}
