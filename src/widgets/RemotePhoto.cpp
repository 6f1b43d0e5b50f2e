#include "widgets/RemotePhoto.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>

RemotePhoto::RemotePhoto(QObject *parent) : QObject(parent) {}

void RemotePhoto::cancel()
{
    if (m_reply)
        m_reply->abort();
}

void RemotePhoto::fetch(const QUrl &url)
{
    cancel();
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setTransferTimeout(12000);
    QNetworkReply *reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A reply superseded by a newer fetch has nothing to say.
        if (reply != m_reply)
            return;
        QPixmap loaded;
        if (reply->error() == QNetworkReply::NoError)
            loaded.loadFromData(reply->readAll());
        Q_EMIT finished(loaded);
    });
}
