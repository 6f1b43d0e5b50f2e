#pragma once
#include "services/ProvidersOnly.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The bookings waiting to be sent, one row per item in a SQLite database beside the
// settings file (WAL, and a checkpoint after every change that syncs the WAL and then the
// main file, so that what a call stored is on disk in the main file when it returns, even
// if the WAL file is lost after a hard stop). The rows are mirrored in memory once read,
// and the file is held by this process while the store is open: nothing else can read or
// write it until close().
//
// An item that can never be sent (unreadable, addressed elsewhere, refused by the server)
// is set aside: it stays stored with its reason, out of the waiting list, until someone
// reads and discards it. A database or an older queue file that cannot be read is renamed
// beside itself, never overwritten, and every row that can still be read of it is moved
// into a fresh queue and sent.
class OfflineQueueStore {
public:
    OfflineQueueStore() = delete;

    struct SetAside {
        QString queueId;
        QString reason;
        QString text; // the item as stored
        QString description; // what the desk reads of the booking, when the item tells it
    };

    static QString databasePath();
    // The waiting items, in the order in which they were queued.
    static QList<QJsonObject> waiting();
    // When the queue cannot be opened (isReadable() false): how many are known to wait
    // (read without writing, or counted earlier in this run), -1 when not even that is known.
    static int waitingCount();
    // False while the database exists but cannot be opened for writing: what is queued in it
    // is kept, but nothing can be queued, sent or settled until it can.
    static bool isReadable();
    static bool isWaiting(const QString &queueId);
    static QList<SetAside> setAside();
    // Stores the item and answers its queue id, or a null text when nothing was stored.
    // `queueId` is the key the booking was first sent with; without one a new id is made.
    static QString add(const QJsonObject &item, qint64 nowMs, const QString &queueId = QString());
    // Takes a settled item out. The memory copy goes whatever the file says: the server
    // holds the booking, and its key answers a later resend with the same booking.
    static bool remove(const QString &queueId);
    // Takes out several settled items in one transaction, as `remove` does each.
    static bool remove(const QStringList &queueIds);
    // Takes out an item that was set aside (the desk read it and let it go).
    static bool discard(const QString &queueId);
    static bool putAside(const QString &queueId, const QString &reason);
    // What the user must be told about the queue's storage (a damaged file kept aside);
    // each notice is answered once.
    static QStringList takeNotices();

    // Opens the database, moving in what an earlier version queued; false when the
    // queue cannot be stored on this computer now (every call tries again).
    static bool open();
    // Closes the database (tests, and the store's folder changing).
    static void close();
    // Opens the database read-only, as a store on a read-only disk is (tests).
    static void setReadOnlyForTesting(bool readOnly);
};
