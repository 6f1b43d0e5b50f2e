#pragma once
#include "models/SyncStatus.h"

#include <QList>
#include <QMetaObject>
#include <QStringList>
#include <functional>

class QObject;

// The queue of bookings waiting to be sent (services/OfflineSyncService) as the layers above
// see it: its state, the bookings set aside, and a pass started by hand. The queue itself
// sends, so nothing here reaches the server but through it.
class SyncQueueProvider {
public:
    SyncQueueProvider() = delete;

    static SyncStatus status();
    static int pendingCount();
    static int setAsideCount();
    // False while the queue's database cannot be opened (pendingCount() is then how many are
    // known to wait in it, 0 when not even that is known).
    static bool queueReadable();
    static QList<SetAsideBooking> setAsideItems();
    // The desk read a set-aside booking and lets it go; false when it was not set aside.
    static bool discard(const QString &queueId);
    // What the user must be told about the queue's storage; each notice is answered once.
    static QStringList takeNotices();
    // A pass of the queue, started without waiting for it.
    static void startPass();
    // The first pass held until the window has been drawn, then let go.
    static void holdFirstPass();
    static void releaseFirstPass();
    // `run` after each change of the queue's state, while `context` lives.
    static QMetaObject::Connection onChanged(QObject *context, std::function<void()> run);
};
