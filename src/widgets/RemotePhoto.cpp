#include "widgets/RemotePhoto.h"

#include "services/ImageLoader.h"

#include <QPixmap>
#include <QUrl>

RemotePhoto::RemotePhoto(QObject *parent) : QObject(parent) {}

void RemotePhoto::cancel()
{
    if (!m_waiting)
        return;
    m_waiting = false;
    ++m_ticket;
    Q_EMIT finished(QPixmap());
}

void RemotePhoto::fetch(const QUrl &url)
{
    cancel();
    m_waiting = true;
    const quint64 ticket = ++m_ticket;
    const bool asked = ImageLoader::instance().fetch(url, this, [this, ticket](const QImage &image) {
        // A kept image comes at once: it is still handed over from the event loop, as a
        // download would be.
        QMetaObject::invokeMethod(this, [this, ticket, image] { answer(ticket, image); }, Qt::QueuedConnection);
    });
    if (!asked)
        QMetaObject::invokeMethod(this, [this, ticket] { answer(ticket, QImage()); }, Qt::QueuedConnection);
}

void RemotePhoto::answer(quint64 ticket, const QImage &image)
{
    // An answer for a fetch given up since has nothing to say.
    if (ticket != m_ticket || !m_waiting)
        return;
    m_waiting = false;
    Q_EMIT finished(QPixmap::fromImage(image));
}
