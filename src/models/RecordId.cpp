#include "models/RecordId.h"

#include "models/ListRoles.h"

namespace RecordId {

namespace {
// No id is written with a colon, so a key of a row without one never reads as an id.
const QString kNoIdPrefix = QStringLiteral("no-id:");
} // namespace

QString reason(const QString &what, const QString &changes)
{
    return QStringLiteral("The server sent this %1 without an id, so it cannot be %2 here.").arg(what, changes);
}

QString unavailableText(const QString &action) { return action + QStringLiteral(" (not possible: no record id)"); }

std::optional<QVariant> badgeCell(int role, const QString &why)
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
        return std::nullopt;
    }
}

WriteOutcome refused() { return WriteOutcome::refusedWith(kRefusal); }

QString rowKey(qint64 id, const QString &identity) { return usable(id) ? QString::number(id) : noIdKey(identity); }

QString rowKey(const std::optional<qint64> &id, const QString &identity)
{
    return usable(id) ? QString::number(*id) : noIdKey(identity);
}

QString noIdKey(const QString &identity) { return kNoIdPrefix + identity; }

bool isNoIdKey(const QString &key) { return key.startsWith(kNoIdPrefix); }

} // namespace RecordId
