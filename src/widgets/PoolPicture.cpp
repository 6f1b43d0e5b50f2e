#include "widgets/PoolPicture.h"

#include <QCoreApplication>
#include <QHash>
#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

#include <memory>

void paintPicture(const std::function<void()> &paint)
{
    QThreadPool *pool = QThreadPool::globalInstance();
    if (pool->contains(QThread::currentThread())) {
        paint();
        return;
    }
    QSemaphore done;
    if (pool->tryStart([&] {
            paint();
            done.release();
        }))
        done.acquire();
    else
        paint();
}

namespace {

struct Making {
    QSemaphore done;
    QImage picture;
};

// Pictures under way or made and not yet asked for. A widget resized again before it paints
// leaves its first picture behind: only the latest few are kept waiting.
constexpr qsizetype kMostWaiting = 8;
QHash<QString, std::shared_ptr<Making>> &waiting()
{
    static QHash<QString, std::shared_ptr<Making>> pictures;
    return pictures;
}
QList<QString> &waitingOrder()
{
    static QList<QString> order;
    return order;
}

} // namespace

void paintPictureAhead(const QString &key, std::function<QImage()> make)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    auto &pictures = waiting();
    if (pictures.contains(key))
        return;
    auto making = std::make_shared<Making>();
    if (!QThreadPool::globalInstance()->tryStart([making, make = std::move(make)] {
            making->picture = make();
            making->done.release();
        }))
        return;
    pictures.insert(key, making);
    auto &order = waitingOrder();
    order.append(key);
    while (order.size() > kMostWaiting)
        pictures.remove(order.takeFirst());
}

QImage pictureMadeAhead(const QString &key)
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
    const std::shared_ptr<Making> making = waiting().take(key);
    if (!making)
        return {};
    waitingOrder().removeOne(key);
    making->done.acquire();
    return std::move(making->picture);
}
