/*
 * Hands the job to a pool thread and blocks on the semaphore until it is done, which keeps the
 * captured references valid.
 */
#include "widgets/PoolPicture.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>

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
