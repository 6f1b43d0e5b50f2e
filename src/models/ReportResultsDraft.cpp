/*
 * Carries entered results from plain integer ids to the body of a save, giving up the whole set
 * when one id is unusable.
 */
#include "models/ReportResultsDraft.h"

std::optional<ReportResultsDraft> ReportResultsDraft::of(const QMap<qint64, QString> &values)
{
    ReportResultsDraft draft;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        const std::optional<RecordId> id = RecordId::of(it.key());
        if (!id)
            return std::nullopt;
        draft.values.insert(*id, it.value());
    }
    return draft;
}

QJsonObject ReportResultsDraft::toBody() const
{
    QJsonObject entered;
    // An empty text is sent under its id like the others.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        entered.insert(it.key().text(), it.value());
    return QJsonObject{{QStringLiteral("results"), entered}};
}
