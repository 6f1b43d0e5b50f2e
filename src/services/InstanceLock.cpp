#include "services/InstanceLock.h"

#include <QDir>
#include <QFileInfo>

InstanceLock::InstanceLock(const QString &dataFolder)
    : m_path(QDir(dataFolder).filePath(QStringLiteral("quillon.lock"))), m_file(m_path)
{
    // Never taken over for its age: only a lock whose process has ended is stale.
    m_file.setStaleLockTime(0);
}

bool InstanceLock::tryLock()
{
    if (m_file.isLocked())
        return true;
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_file.tryLock(0);
}
