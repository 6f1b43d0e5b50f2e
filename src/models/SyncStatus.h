#pragma once
#include <QString>

// Whether the client reaches the server, as the queue of bookings waiting to be sent knows it.
// `checking` until the first probe has answered: nothing is known of the server yet.
enum class SyncStatus { online, offline, syncing, checking };
QString syncStatusText(SyncStatus status); // "SyncStatus.online" …

// A queued booking that can never be sent as it is, and why, for the people who must deal
// with it.
struct SetAsideBooking {
    QString queueId;
    QString description;
    QString reason;
};
