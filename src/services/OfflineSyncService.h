#pragma once
#include "services/ProvidersOnly.h"
#include "models/SyncStatus.h"
#include "services/api/BookingKeeper.h"
#include "services/api/InFlightRequest.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <memory>

// The process-wide queue of bookings that could not be sent yet. A pass sends them one at a
// time after a connectivity probe; passes run on a timer and whenever a booking is queued.
class OfflineSyncService : public QObject, public BookingKeeper {
    Q_OBJECT
public:
    static OfflineSyncService &instance();
    // Ends the instance (tests start each case with a fresh one).
    static void resetInstance();

    SyncStatus status() const { return m_status; }
    int pendingCount() const { return m_pendingCount; }
    bool isSyncing() const { return m_isSyncing; }
    // A pass is under way, its probe included: a pass asked for meanwhile does nothing.
    bool isPassRunning() const { return m_passRunning; }
    bool isTimerRunning() const { return m_syncTimer && m_syncTimer->isActive(); }

    int setAsideCount() const { return m_setAsideCount; }
    // False while the queue's database cannot be opened: pendingCount() is then how many
    // are known to wait in it (0 when not even that is known), never a count of nothing.
    bool queueReadable() const { return m_queueReadable; }
    // Why each set-aside item cannot be sent, for the people who must deal with it.
    QStringList setAsideReasons() const;
    using SetAsideItem = SetAsideBooking;
    QList<SetAsideItem> setAsideItems() const;
    // The desk read a set-aside booking and lets it go; false when it was not set aside.
    bool discard(const QString &queueId);
    // What the user must be told about the queue's storage; each notice is answered once.
    QStringList takeNotices();

    // Stores the request with `laboratory`, the one the desk pressed for (read then, never
    // here), recounts, and starts a pass without waiting for it. Answers the queue id, or a
    // null text when the booking could not be stored on this computer. `key` is the
    // Idempotency-Key the booking was first sent with: it becomes the queue id, and every
    // resend carries it, so that the server answers a resend of a booking it made with that
    // booking. With `inFlight`, the booking's first request still lives: no pass sends the
    // item until that request has ended, and its answer settles the item (made: out of the
    // queue; anything else: the next pass sends it).
    QCoro::Task<QString> queueAction(QString description, QJsonObject payload, QString key, RecordId laboratory,
                                     QPointer<InFlightRequest> inFlight = nullptr);
    // The call that makes a booking keeps a late one here (queueAction).
    QObject *lifetime() override { return this; }
    QCoro::Task<QString> keep(QString description, QJsonObject payload, QString key, RecordId laboratory,
                              QPointer<InFlightRequest> inFlight) override;
    // A new key for a booking's first try.
    static QString newBookingKey();
    // Whether a request for this queued item is still under way.
    static bool isInFlight(const QString &queueId);
    QCoro::Task<void> processBackgroundSync();
    // The server refused the token a request was sent with (401): asks for a sign-in when
    // `sentAuthorization` is still the session's, since a refusal of a token that a later
    // sign-in has replaced says nothing of the session now.
    QCoro::Task<void> askSignIn(QByteArray sentAuthorization) override;
    QCoro::Task<void> refreshPendingCount();
    void dispose();

    // Host-name lookup of the probe host, else GET {base}/public/stats; never fails.
    static QCoro::Task<bool> checkInternet();
    static QString probeHostName();
    static void setProbeHostNameForTesting(const QString &host);

    // Timer settings; tests change them before the instance is made. The first pass runs
    // `startDelayMs` after the instance is made (at once: until its probe answers, the
    // server's state is not known), then one every `periodMs`.
    static inline int startDelayMs = 0;
    static inline int periodMs = 15000;
    // The application holds a first pass that has not started yet until its window has been
    // drawn (the probe's name look-up starts threads that would compete with the first
    // frame), then lets it go; the status says `checking` meanwhile, as it does until the
    // probe answers. Passes asked for in between (a booking queued) run as they are asked.
    void holdFirstPass();
    void releaseFirstPass();

Q_SIGNALS:
    void changed();
    // A queued booking whose late answer said it was made.
    void queuedBookingMade(const QString &queueId, const QString &bookingNo);
    // The server refused the session's token (401) when a booking was sent, first or from
    // the queue: the booking stays queued, and the desk must sign in again before it can go.
    void signInNeeded();

private:
    friend void settleLateAnswer(const QString &queueId, InFlightRequest *request);
    void recount();
    OfflineSyncService();
    void startSyncEngine();
    void setStatus(SyncStatus status);

    SyncStatus m_status = SyncStatus::checking;
    int m_pendingCount = 0;
    int m_setAsideCount = 0;
    bool m_queueReadable = true;
    bool m_isSyncing = false;
    // Covers the whole pass, the probe included, so that passes never overlap.
    bool m_passRunning = false;
    std::unique_ptr<QTimer> m_syncTimer;
    QTimer m_startDelay;
    bool m_firstPassHeld = false;
};
