#include "services/InstanceLock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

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
    m_server = std::make_unique<QLocalServer>();
    // The lock is ours: a socket left by a client that stopped hard is stale.
    QLocalServer::removeServer(socketName(m_folder));
    if (!m_server->listen(socketName(m_folder))) {
        m_server.reset();
        return;
    }
    QLocalServer *server = m_server.get();
    QObject::connect(server, &QLocalServer::newConnection, server, [server, bringForward] {
        while (QLocalSocket *socket = server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            socket->disconnectFromServer();
            bringForward();
        }
    });
}

bool InstanceLock::askRunningClientToShow(const QString &dataFolder)
{
    QLocalSocket socket;
    socket.connectToServer(socketName(dataFolder));
    return socket.waitForConnected(1000);
}
