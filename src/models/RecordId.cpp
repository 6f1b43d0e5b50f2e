/*
 * Turns raw numbers into RecordId values and supplies the wording, badge, row key and refused
 * outcome used when a number is no id. The range check sits in of(qint64); the optional and list
 * forms go through it, while the row keys test with usable() instead.
 */
#include "models/RecordId.h"

#include "models/ListRoles.h"

#include "models/FieldRead.h"

namespace {
// No id is written with a colon, so a key of a row without one never reads as
// an id.
const QString kNoIdPrefix = QStringLiteral("no-id:");
} // namespace

std::optional<RecordId> RecordId::of(qint64 id)
{
    return id > 0 && id <= FieldRead::kIdLimit ? std::optional<RecordId>(RecordId(id))
                                               : std::nullopt;
}

std::optional<RecordId> RecordId::of(const std::optional<qint64> &id)
{
    return id ? of(*id) : std::nullopt;
}

// One bad entry discards the whole result: 4, 0, 9 gives nullopt, not 4 and 9. An empty input
// gives an empty list, which is a different answer from nullopt.
std::optional<QList<RecordId>> RecordId::allOf(const QList<qint64> &ids)
{
    QList<RecordId> out;
    out.reserve(ids.size());
    for (qint64 id : ids) {
        const std::optional<RecordId> usable = of(id);
        if (!usable)
            return std::nullopt;
        out.append(*usable);
    }
    return out;
}

QJsonValue RecordId::jsonOrNull(const std::optional<RecordId> &id)
{
    return id ? id->json() : QJsonValue(QJsonValue::Null);
}

QJsonArray RecordId::json(const QList<RecordId> &ids)
{
    QJsonArray array;
    for (const RecordId &id : ids)
        array.append(id.json());
    return array;
}

QString RecordId::reason(const QString &what, const QString &changes)
{
    // Both places are filled in one arg() call, so a "%2" inside `what` stays as text.
    return QStringLiteral("The server sent this %1 without an id, so it cannot be %2 here.")
        .arg(what, changes);
}

QString RecordId::unavailableText(const QString &action)
{
    return action + QStringLiteral(" (not possible: no record id)");
}

std::optional<QVariant> RecordId::badgeCell(int role, const QString &why)
{
    switch (role) {
    case Qt::DisplayRole:
    case ListRoles::PillText:
        return kBadge;
    case ListRoles::PillTone:
        return QVariant::fromValue(Tone::neutral);
    case Qt::ToolTipRole:
        return why;
    case Qt::AccessibleTextRole:
        return kBadge + QStringLiteral(": ") + why;
    default:
        // Nullopt, unlike an empty QVariant, tells the caller that this role is not answered here.
        return std::nullopt;
    }
}

WriteOutcome RecordId::refused() { return WriteOutcome::refusedWith(kRefusal); }

// Id 42 gives "42"; id 0 with identity "A" gives "no-id:A". Equal identities give equal keys at
// this point.
QString RecordId::rowKey(qint64 id, const QString &identity)
{
    return usable(id) ? QString::number(id) : noIdKey(identity);
}

QString RecordId::rowKey(const std::optional<qint64> &id, const QString &identity)
{
    return usable(id) ? QString::number(*id) : noIdKey(identity);
}

QString RecordId::noIdKey(const QString &identity) { return kNoIdPrefix + identity; }

bool RecordId::isNoIdKey(const QString &key) { return key.startsWith(kNoIdPrefix); }
