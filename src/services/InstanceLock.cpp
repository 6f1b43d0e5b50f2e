#include "services/InstanceLock.h"

#include "services/NetworkIo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QObject>

InstanceLock::InstanceLock(const QString &dataFolder)
    : m_folder(QFileInfo(dataFolder).absoluteFilePath()),
      m_path(QDir(dataFolder).filePath(QStringLiteral("quillon.lock"))),
      m_file(m_path)
{
    // Never taken over for its age: only a lock whose process has ended is stale.
    m_file.setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::socketName(const QString &dataFolder)
{
    const QByteArray folder = QFileInfo(dataFolder).absoluteFilePath().toUtf8();
    return QStringLiteral("quillon-")
        + QString::fromLatin1(QCryptographicHash::hash(folder, QCryptographicHash::Sha1).toHex().left(16));
}

bool InstanceLock::tryLock()
{
    if (m_file.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_file.tryLock(0);
}

void InstanceLock::listenForSecondStarts(std::function<void()> bringForward)
{
    if (!m_file.isLocked())
        return;
    // The lock is ours: a socket left by a client that stopped hard is stale.
    m_server = NetworkIo::get().listenLocally(socketName(m_folder), std::move(bringForward));
}

bool InstanceLock::askRunningClientToShow(const QString &dataFolder)
{
    return NetworkIo::get().reachLocally(socketName(dataFolder), 1000);
}
