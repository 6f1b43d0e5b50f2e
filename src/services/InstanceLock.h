#pragma once
#include <QLockFile>
#include <QString>
#include <functional>
#include <memory>

class QObject;

// One running client per data folder: two would flush the same offline queue and send
// each booking twice. The lock is a file in the data folder, held while the client runs;
// one left by a client that stopped hard is taken over. A second start asks the running
// client, over a local socket named after the folder, to bring its window forward.
class InstanceLock {
public:
    explicit InstanceLock(const QString &dataFolder);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this process now holds the folder (or held it already).
    bool tryLock();
    bool isLocked() const { return m_file.isLocked(); }
    QString path() const { return m_path; }

    // While the lock is held: `bringForward` runs whenever a second start asks. (This loads
    // the network module: a client calls it once its window is up.)
    void listenForSecondStarts(std::function<void()> bringForward);
    // Asks the client running on the folder to bring its window forward; false when none
    // answered.
    static bool askRunningClientToShow(const QString &dataFolder);

    static inline const QString kAlreadyOpen = QStringLiteral("Quillon is already open on this computer.");

private:
    static QString socketName(const QString &dataFolder);

    QString m_folder;
    QString m_path;
    QLockFile m_file;
    std::unique_ptr<QObject> m_server;
};
