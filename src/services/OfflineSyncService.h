#pragma once
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

enum class SyncStatus { online, offline, syncing };
QString syncStatusText(SyncStatus status); // "SyncStatus.online" …

// The process-wide queue of bookings that could not be sent yet. A pass sends them one at a
// time after a connectivity probe; passes run on a timer and whenever a booking is queued.
class OfflineSyncService : public QObject {
    Q_OBJECT
public:
    static OfflineSyncService &instance();
    // Ends the instance (tests start each case with a fresh one).
    static void resetInstance();

    SyncStatus status() const { return m_status; }
    int pendingCount() const { return m_pendingCount; }
    bool isSyncing() const { return m_isSyncing; }
    bool isTimerRunning() const { return m_syncTimer && m_syncTimer->isActive(); }

    // Stores the request (stamped with the laboratory it was made for), recounts, and
    // starts a pass without waiting for it.
    QCoro::Task<void> queueAction(QString description, QJsonObject payload);
    QCoro::Task<void> processBackgroundSync();
    QCoro::Task<void> _refreshPendingCount();
    void dispose();

    // Host-name lookup of the probe host, else GET {base}/public/stats; never fails.
    static QCoro::Task<bool> checkInternet();
    static QString probeHostName();
    static void setProbeHostNameForTesting(const QString &host);

    // Timer settings; tests shorten them before the instance is made.
    static inline int startDelayMs = 5000;
    static inline int periodMs = 15000;

Q_SIGNALS:
    void changed();

private:
    OfflineSyncService();
    void _startSyncEngine();
    void setStatus(SyncStatus status);

    SyncStatus m_status = SyncStatus::online;
    int m_pendingCount = 0;
    bool m_isSyncing = false;
    // Covers the whole pass, the probe included, so that passes never overlap.
    bool m_passRunning = false;
    std::unique_ptr<QTimer> m_syncTimer;
    QTimer m_startDelay;
};
