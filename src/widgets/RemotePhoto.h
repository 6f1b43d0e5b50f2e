#pragma once
#include <QObject>

class QImage;
class QPixmap;
class QUrl;

// A user's photo fetched from a web address through the shared image loader, one at a
// time: starting another fetch, or cancelling, gives up waiting for the one under way,
// which then reports as failed (the download itself goes on for the loader's cache). The
// answer always comes after fetch() has returned.
class RemotePhoto : public QObject {
    Q_OBJECT
public:
    explicit RemotePhoto(QObject *parent = nullptr);

    void fetch(const QUrl &url);
    void cancel();

Q_SIGNALS:
    // A null pixmap when the fetch failed, was given up or brought no image.
    void finished(const QPixmap &photo);

private:
    void answer(quint64 ticket, const QImage &image);

    quint64 m_ticket = 0;
    bool m_waiting = false;
};
