/*
 * Passes each call straight to the OfflineSyncService instance and keeps no state of its own, so
 * callers above read and steer the very queue the service runs. News travels the other way through
 * the service's changed signal.
 */
#include "providers/SyncQueueProvider.h"

#include "services/OfflineSyncService.h"

SyncStatus SyncQueueProvider::status() { return OfflineSyncService::instance().status(); }
int SyncQueueProvider::pendingCount() { return OfflineSyncService::instance().pendingCount(); }
int SyncQueueProvider::setAsideCount() { return OfflineSyncService::instance().setAsideCount(); }
bool SyncQueueProvider::queueReadable() { return OfflineSyncService::instance().queueReadable(); }
QList<SetAsideBooking> SyncQueueProvider::setAsideItems() { return OfflineSyncService::instance().setAsideItems(); }
bool SyncQueueProvider::discard(const QString &queueId) { return OfflineSyncService::instance().discard(queueId); }
QStringList SyncQueueProvider::takeNotices() { return OfflineSyncService::instance().takeNotices(); }

void SyncQueueProvider::startPass()
{
    // A QCoro task starts at once and runs on after its handle is dropped here, so nobody waits
    // for the pass.
    auto pass = OfflineSyncService::instance().processBackgroundSync();
}

void SyncQueueProvider::holdFirstPass() { OfflineSyncService::instance().holdFirstPass(); }
void SyncQueueProvider::releaseFirstPass() { OfflineSyncService::instance().releaseFirstPass(); }

QMetaObject::Connection SyncQueueProvider::onChanged(QObject *context, std::function<void()> run)
{
    // With `context` as the receiver, Qt ends the connection when that object is destroyed.
    return QObject::connect(&OfflineSyncService::instance(), &OfflineSyncService::changed, context, std::move(run));
}
