#pragma once
#include <QLockFile>
#include <QString>

// One running client per data folder: two would flush the same offline queue and send
// each booking twice. The lock is a file in the data folder, held while the client runs;
// one left by a client that stopped hard is taken over.
class InstanceLock {
public:
    explicit InstanceLock(const QString &dataFolder);
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // True when this process now holds the folder (or held it already).
    bool tryLock();
    bool isLocked() const { return m_file.isLocked(); }
    QString path() const { return m_path; }

    static inline const QString kAlreadyOpen = QStringLiteral("Quillon is already open on this computer.");

private:
    QString m_path;
    QLockFile m_file;
};
