/*
 * Gives each sync status its fixed text.
 */
#include "models/SyncStatus.h"

QString syncStatusText(SyncStatus status)
{
    switch (status) {
    case SyncStatus::online:
        return QStringLiteral("SyncStatus.online");
    case SyncStatus::offline:
        return QStringLiteral("SyncStatus.offline");
    case SyncStatus::syncing:
        return QStringLiteral("SyncStatus.syncing");
    case SyncStatus::checking:
        return QStringLiteral("SyncStatus.checking");
    }
    // Reached only by a value outside the enum, since each named status returns above.
    return QString();
}
