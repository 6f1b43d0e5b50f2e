/*
 * Fills a sample type's form from a listed record, checks its name and builds the trimmed body to
 * send.
 */
#include "models/SampleTypeDraft.h"

std::optional<SampleTypeDraft> SampleTypeDraft::forEdit(const SampleTypeModel &type)
{
    SampleTypeDraft draft;
    draft.id = type.recordId();
    if (!draft.id)
        return std::nullopt;
    draft.name = type.name;
    // Notes win over the container; empty notes count as none, and with neither the guide stays
    // empty.
    if (type.notes && !type.notes->isEmpty())
        draft.guide = *type.notes;
    else if (type.container)
        draft.guide = *type.container;
    return draft;
}

std::optional<QString> SampleTypeDraft::problem() const
{
    if (name.trimmed().isEmpty())
        return kNoName;
    return std::nullopt;
}

QJsonObject SampleTypeDraft::toBody() const
{
    return QJsonObject{{QStringLiteral("name"), name.trimmed()}, {QStringLiteral("description"), guide.trimmed()}};
}
