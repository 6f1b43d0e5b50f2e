#pragma once
#include <QObject>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;
class QPixmap;
class QUrl;

// A user's photo fetched from a web address, one at a time: starting another fetch, or
// cancelling, aborts the one under way, which then reports as failed.
class RemotePhoto : public QObject {
    Q_OBJECT
public:
    explicit RemotePhoto(QObject *parent = nullptr);

    void fetch(const QUrl &url);
    void cancel();

Q_SIGNALS:
    // A null pixmap when the fetch failed, was aborted or brought no image.
    void finished(const QPixmap &photo);

private:
    QNetworkAccessManager *m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};
