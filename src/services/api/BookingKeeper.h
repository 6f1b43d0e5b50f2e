#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "services/api/InFlightRequest.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QPointer>
#include <QString>

// Where the call that makes a booking keeps one that the server has not settled: on this
// computer, to be sent again later under the same key. The call layer names no keeper; the
// queue that sends kept bookings (OfflineSyncService) installs itself, so that the queue
// depends on the calls and never the calls on the queue.
class BookingKeeper {
public:
    // The keeper of this run, made when first asked for; null while none is installed.
    static BookingKeeper *get();
    static void install(BookingKeeper &(*keeper)());

    // What the keeper's requests are owned by: they end with it.
    virtual QObject *lifetime() = 0;
    // Stores the booking under `key` for `laboratory`, the one it was first sent to; answers
    // its id, or a null text when it could not be stored. With `inFlight`, the booking's
    // first request still lives and its answer settles the stored booking.
    virtual QCoro::Task<QString> keep(QString description, QJsonObject payload, QString key, RecordId laboratory,
                                      QPointer<InFlightRequest> inFlight) = 0;
    // The server refused the token a booking was sent with (401).
    virtual QCoro::Task<void> askSignIn(QByteArray sentAuthorization) = 0;

protected:
    ~BookingKeeper() = default;
};
