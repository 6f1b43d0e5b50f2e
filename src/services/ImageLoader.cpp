#include "services/ImageLoader.h"

#include "services/NetworkIo.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <coroutine>

Q_LOGGING_CATEGORY(lcImages, "quillon.images")

namespace {

// The address as it may be logged: a signed link's query or a user part stays out.
QString loggable(const QUrl &url)
{
    return url.toDisplayString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

// One coroutine's wait for an image. A named awaiter: GCC 12 mishandles the reference
// counts of a temporary one.
struct ImageArrival {
    ImageLoader *loader;
    QUrl url;
    QImage image;
    bool answered = false;
    bool suspended = false;
    std::coroutine_handle<> waiting;

    bool await_ready() const noexcept { return false; }
    bool await_suspend(std::coroutine_handle<> handle)
    {
        waiting = handle;
        const bool asked = loader->fetch(url, nullptr, [this](const QImage &arrived) {
            image = arrived;
            answered = true;
            if (suspended)
                waiting.resume();
        });
        if (!asked || answered)
            return false; // refused, or kept already: go on at once
        suspended = true;
        return true;
    }
    QImage await_resume() { return std::move(image); }
};

} // namespace

ImageLoader::ImageLoader(qint64 cacheBytes, QObject *parent)
    : QObject(parent), m_images(cacheBytes)
{
    // At quit no event loop will end the downloads: give them up and answer their waiters.
    if (auto *app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ImageLoader::abortAll);
}

ImageLoader::~ImageLoader() { abortAll(); }

ImageLoader &ImageLoader::instance()
{
    static QPointer<ImageLoader> shared;
    if (!shared)
        shared = new ImageLoader(defaultCacheBytes, QCoreApplication::instance());
    return *shared;
}

bool ImageLoader::isLoadable(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !url.host().isEmpty();
}

std::optional<QImage> ImageLoader::cached(const QUrl &url) const
{
    if (const QImage *image = m_images.object(url))
        return *image;
    return std::nullopt;
}

bool ImageLoader::fetch(const QUrl &url, QObject *context, std::function<void(const QImage &)> done)
{
    if (!isLoadable(url))
        return false;
    if (const auto image = cached(url)) {
        done(*image);
        return true;
    }
    const bool underWay = m_loading.contains(url);
    m_loading[url].waiters.append(Waiter{QPointer<QObject>(context), context != nullptr, std::move(done)});
    if (!underWay)
        start(url);
    return true;
}

QCoro::Task<QImage> ImageLoader::load(QUrl url)
{
    ImageArrival arrival{this, std::move(url), {}, false, false, {}};
    QImage image = co_await arrival;
    co_return image;
}

void ImageLoader::start(const QUrl &url)
{
    m_loading[url].download = NetworkIo::get().download(
        url, timeLimitMs, maxDownloadBytes, this,
        [this, url](QObject *download, const HttpReply &reply) { finish(url, download, reply); });
}

void ImageLoader::finish(const QUrl &url, QObject *download, const HttpReply &reply)
{
    auto it = m_loading.find(url);
    if (it == m_loading.end() || it->download != download)
        return;
    const QList<Waiter> waiters = std::move(it->waiters);
    m_loading.erase(it);

    QImage image;
    if (reply.errorText.isEmpty() && reply.status >= 200 && reply.status < 300)
        image.loadFromData(reply.body);
    if (image.isNull()) {
        qCInfo(lcImages) << "Image not loaded from" << loggable(url) << "status" << reply.status;
    } else {
        // One larger than the whole bound is handed over but not kept.
        m_images.insert(url, new QImage(image), std::max<qint64>(1, image.sizeInBytes()));
    }

    // A waiter may ask again (or drop this loader's users) while it is answered.
    QPointer<ImageLoader> self(this);
    for (const Waiter &waiter : waiters) {
        if (waiter.hasContext && !waiter.context)
            continue;
        waiter.done(image);
        if (!self)
            return;
    }
}

void ImageLoader::abortAll()
{
    const auto loading = std::exchange(m_loading, {});
    for (auto it = loading.cbegin(); it != loading.cend(); ++it) {
        if (QObject *download = it->download)
            NetworkIo::get().abort(download);
        for (const Waiter &waiter : it->waiters) {
            if (!waiter.hasContext || waiter.context)
                waiter.done(QImage());
        }
    }
}
