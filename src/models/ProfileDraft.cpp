/*
 * Carries a test profile between the texts of its form and the JSON body of a save. forAdd() or
 * forEdit() fills the draft, and problem() must return nothing before toBody() is used. Both read
 * prices through amountOfText(), so the amount that passed the check is the amount sent.
 */
#include "models/ProfileDraft.h"

#include <QJsonArray>
#include <QRegularExpression>

Money ProfileDraft::amountOfText(const QString &text)
{
    // The whole trimmed text has to match: "12", "12." and ".5" pass, while "1,200", "-5", "1e3"
    // and a lone "." do not.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+(\\.[0-9]*)?|\\.[0-9]+)$"));
    const QString trimmed = text.trimmed();
    // Past a crore of crores no laboratory prices a profile: such text is a slip, and not
    // known as money either.
    return pattern.match(trimmed).hasMatch() ? Money::parse(trimmed) : Money();
}

QString ProfileDraft::amountText(const Money &amount)
{
    // An unknown price becomes an empty field, which problem() reports as missing, instead of a 0
    // that could be saved.
    if (!amount.known())
        return QString();
    if (amount.paise() % 100 == 0)
        return QString::number(amount.paise() / 100);
    return amount.plainText();
}

ProfileDraft ProfileDraft::forAdd(const QList<DepartmentModel> &masters)
{
    ProfileDraft draft;
    // The assignment inside the condition is intended: it stores the id and then tests whether
    // there is one. If no master has an id, masterId ends as none and problem() refuses the new
    // profile.
    for (const DepartmentModel &m : masters)
        if ((draft.masterId = m.recordId()))
            break;
    return draft;
}

std::optional<ProfileDraft> ProfileDraft::forEdit(const TestPackageModel &profile, const QList<DepartmentModel> &masters)
{
    ProfileDraft draft;
    draft.id = profile.recordId();
    if (!draft.id)
        return std::nullopt;
    draft.name = profile.name;
    // What the server holds as the profile's own price: never a figure worked out here.
    draft.priceText = amountText(profile.ownPrice);
    draft.offerText = amountText(profile.offerPrice);
    if (profile.departmentName) {
        for (const DepartmentModel &m : masters)
            if (m.name == *profile.departmentName) {
                // The first master with the same name ends the search even if it has no id; the
                // fallback below then applies.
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
    // A new profile needs all three values and gets one joint message. An edit is not held up by a
    // missing master, which toBody() then sends as null.
    if (!editing()) {
        if (trimmedName.isEmpty() || price.isEmpty() || !masterId)
            return kAddIncomplete;
    } else {
        if (trimmedName.isEmpty())
            return kNoName;
        if (price.isEmpty())
            return kNoPrice;
    }
    if (!amountOfText(price).known())
        return QStringLiteral("The standard price \"%1\" is not an amount: use digits and at most one decimal point.").arg(price);
    const QString offer = offerText.trimmed();
    if (!offer.isEmpty() && !amountOfText(offer).known())
        return QStringLiteral("The offer price \"%1\" is not an amount: use digits and at most one decimal point, "
                              "or leave it empty for no offer.")
            .arg(offer);
    return std::nullopt;
}

QJsonObject ProfileDraft::toBody() const
{
    const QJsonValue master = RecordId::jsonOrNull(masterId);
    const Money price = amountOfText(priceText);
    // An empty offer text does not read as money, so it goes out as an explicit null.
    const Money offer = amountOfText(offerText);
    QJsonObject body{
        {QStringLiteral("name"), name.trimmed()},
        // problem() refuses a price that is not known: none reaches here to go out as 0.
        {QStringLiteral("price"), price.known() ? price.json() : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("offer_price"), offer.known() ? offer.json() : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("test_master_id"), master},
        {QStringLiteral("department_id"), master},
    };
    // A draft from forAdd() has no test list, so a new profile's body has no such key either.
    if (testIds)
        body.insert(QStringLiteral("test_ids"), RecordId::json(*testIds));
    return body;
}
