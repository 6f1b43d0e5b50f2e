#pragma once
#include <QCache>
#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <optional>

struct HttpReply;

// Remote images (profile photos, doctors' photos, the branding's logo), fetched once per
// address and kept decoded within a memory bound. Whoever asks for an address already on
// its way joins that request instead of sending another. Only web addresses (http, https)
// are fetched; a failed load is not remembered, so the next ask tries again. Images carry
// no credentials: no token is sent with them, and none can end up in a log line.
class ImageLoader : public QObject {
    Q_OBJECT
public:
    // Decoded images kept at most (width × height × 4 bytes each, about 200 photos of
    // 200 × 200): beyond it the least recently used ones go.
    static constexpr qint64 defaultCacheBytes = 32ll * 1024 * 1024;
    // A larger download is given up: no photo or logo is that big.
    static constexpr qint64 maxDownloadBytes = 16ll * 1024 * 1024;
    // The whole request's limit; tests shorten it.
    static inline int timeLimitMs = 12000;

    explicit ImageLoader(qint64 cacheBytes = defaultCacheBytes, QObject *parent = nullptr);
    ~ImageLoader() override;

    // The one the widgets share, living as long as the application.
    static ImageLoader &instance();

    // True for an http or https address with a host; nothing else is ever fetched.
    static bool isLoadable(const QUrl &url);

    std::optional<QImage> cached(const QUrl &url) const;
    bool isLoading(const QUrl &url) const { return m_loading.contains(url); }
    // What the kept images weigh now, in bytes.
    qint64 cachedBytes() const { return m_images.totalCost(); }

    // Asks for the image at `url`; `done` gets it, or a null image when the load failed.
    // A kept image is handed over at once, before this returns; otherwise `done` runs when
    // the load ends, unless `context` is gone by then. False (and `done` never runs) when
    // the address is not a web address.
    bool fetch(const QUrl &url, QObject *context, std::function<void(const QImage &)> done);
    // The same as a coroutine: a null image when refused or failed.
    QCoro::Task<QImage> load(QUrl url);

private:
    struct Waiter {
        QPointer<QObject> context;
        bool hasContext = false;
        std::function<void(const QImage &)> done;
    };
    struct Load {
        // Goes with the network manager when the application ends first.
        QPointer<QObject> download;
        QList<Waiter> waiters;
    };

    void start(const QUrl &url);
    void finish(const QUrl &url, QObject *download, const HttpReply &reply);
    void abortAll();

    QCache<QUrl, QImage> m_images;
    QHash<QUrl, Load> m_loading;
};
