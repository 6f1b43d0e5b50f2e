#pragma once
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The bookings waiting to be sent, one row per item in a SQLite database beside the
// settings file (WAL, full sync): adding or removing one item costs one small durable
// write whatever the length of the queue. The rows are mirrored in memory once read.
//
// An item that can never be sent (unreadable, or addressed elsewhere) is set aside: it
// stays stored with its reason, out of the waiting list, until someone deals with it. A
// database or an older queue file that cannot be read is renamed beside itself, never
// overwritten, and whatever can still be read of it is kept.
class OfflineQueueStore {
public:
    OfflineQueueStore() = delete;

    struct SetAside {
        QString queueId;
        QString reason;
        QString text; // the item as stored
    };

    static QString databasePath();
    // The waiting items, in the order in which they were queued.
    static QList<QJsonObject> waiting();
    static int waitingCount();
    static bool isWaiting(const QString &queueId);
    static QList<SetAside> setAside();
    // Stores the item and answers its queue id, or a null text when nothing was stored.
    static QString add(const QJsonObject &item, qint64 nowMs);
    static bool remove(const QString &queueId);
    static bool putAside(const QString &queueId, const QString &reason);
    // What the user must be told about the queue's storage (a damaged file kept aside);
    // each notice is answered once.
    static QStringList takeNotices();

    // Opens the database, moving in what an earlier version queued; false when the
    // queue cannot be stored on this computer now (every call tries again).
    static bool open();
    // Closes the database (tests, and the store's folder changing).
    static void close();
};
