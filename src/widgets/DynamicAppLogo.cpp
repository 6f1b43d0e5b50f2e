#include "widgets/DynamicAppLogo.h"

#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "services/api/ApiRequest.h"
#include "widgets/Icons.h"

#include <QFile>
#include <QGraphicsDropShadowEffect>
#include <QHash>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSet>
#include <QSvgRenderer>
#include <QTimer>

Q_LOGGING_CATEGORY(lcLogo, "quillon.logo")

namespace {

QString &builtInPath()
{
    static QString path = QStringLiteral(":/images/app-mark.svg");
    return path;
}

// One download per address for every logo on screen; a loaded image is kept for the run.
class LogoImages : public QObject {
    Q_OBJECT
public:
    static LogoImages &instance()
    {
        static LogoImages *images = new LogoImages();
        return *images;
    }

    std::optional<QImage> cached(const QString &url) const
    {
        auto it = m_images.constFind(url);
        if (it == m_images.constEnd())
            return std::nullopt;
        return *it;
    }

    void request(const QString &url)
    {
        if (m_images.contains(url) || m_loading.contains(url))
            return;
        const QUrl address(url);
        const QString scheme = address.scheme().toLower();
        if (!address.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")
                                   && scheme != QLatin1String("data"))) {
            return; // only web and inline images; nothing from the local disk
        }
        m_loading.insert(url);
        QNetworkRequest request(address);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        QNetworkReply *reply = ApiRequest::network().get(request);
        auto *limit = new QTimer(reply);
        limit->setSingleShot(true);
        connect(limit, &QTimer::timeout, reply, &QNetworkReply::abort);
        limit->start(ApiLimits::defaultMs);
        connect(reply, &QNetworkReply::finished, this, [this, reply, url] {
            reply->deleteLater();
            m_loading.remove(url);
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            const bool httpOk = reply->url().scheme() == QLatin1String("data") || (status >= 200 && status < 300);
            QImage image;
            if (reply->error() == QNetworkReply::NoError && httpOk)
                image.loadFromData(reply->readAll());
            if (image.isNull()) {
                qCInfo(lcLogo) << "Logo image not loaded; the built-in logo stays";
                Q_EMIT finished(url, false);
                return;
            }
            m_images.insert(url, image);
            Q_EMIT finished(url, true);
        });
    }

Q_SIGNALS:
    void finished(const QString &url, bool loaded);

private:
    QHash<QString, QImage> m_images;
    QSet<QString> m_loading;
};

QPainterPath roundedSquare(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

QRectF fitted(const QSizeF &image, const QRectF &into)
{
    if (image.isEmpty())
        return into;
    const QSizeF scaled = image.scaled(into.size(), Qt::KeepAspectRatio);
    return QRectF(into.center() - QPointF(scaled.width() / 2, scaled.height() / 2), scaled);
}

} // namespace

DynamicAppLogo::DynamicAppLogo(int size, qreal borderRadius, std::optional<QColor> backgroundColor,
                               std::optional<Shadow> shadow, QMargins innerMargin, QWidget *parent)
    : QWidget(parent), m_size(size), m_radius(borderRadius), m_background(std::move(backgroundColor)),
      m_innerMargin(innerMargin)
{
    setObjectName(QStringLiteral("appLogo"));
    setFixedSize(size, size);
    if (shadow) {
        auto *effect = new QGraphicsDropShadowEffect(this);
        effect->setColor(shadow->color);
        effect->setOffset(shadow->offset);
        effect->setBlurRadius(shadow->blurRadius);
        setGraphicsEffect(effect);
    }
    connect(&StateRegistry::instance().settings(), &SettingsProvider::changed, this, &DynamicAppLogo::refresh);
    connect(&LogoImages::instance(), &LogoImages::finished, this, [this](const QString &url, bool loaded) {
        if (loaded && url == m_url)
            applyLoaded(url);
    });
    refresh();
}

void DynamicAppLogo::refresh()
{
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();
    const QString name = branding.appName.isEmpty() ? QStringLiteral("Quillon") : branding.appName;
    setAccessibleName(tr("%1 logo").arg(name));
    const QString url = ApiConfig::resolveMediaUrl(branding.platformLogo.value_or(QString()));
    if (url == m_url && (url.isEmpty() || !m_webImage.isNull()))
        return;
    m_url = url;
    m_webImage = QImage();
    if (!url.isEmpty()) {
        if (LogoImages::instance().cached(url))
            applyLoaded(url);
        else
            LogoImages::instance().request(url);
    }
    update();
}

void DynamicAppLogo::applyLoaded(const QString &url)
{
    if (const auto image = LogoImages::instance().cached(url)) {
        m_webImage = *image;
        update();
    }
}

void DynamicAppLogo::setBuiltInImagePathForTesting(const QString &path) { builtInPath() = path; }

qreal DynamicAppLogo::emblemSize(int logoSize) { return std::clamp(0.6 * logoSize, 14.0, 38.0); }

QPixmap DynamicAppLogo::drawnEmblem(int width, int height) const
{
    const qreal dpr = devicePixelRatioF();
    QPixmap pm(QSize(width, height) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width, height);
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, AppTheme::primaryLight);
    gradient.setColorAt(1, AppTheme::primaryDeep);
    painter.fillPath(roundedSquare(box, m_radius), gradient);
    const qreal side = emblemSize(m_size);
    const QRectF iconRect(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
    painter.drawPixmap(iconRect, Icons::pixmap(QStringLiteral("biotech"), Qt::white, qCeil(side), dpr),
                       QRectF(QPointF(0, 0), QSizeF(qCeil(side), qCeil(side)) * dpr));
    return pm;
}

QPixmap DynamicAppLogo::_buildAssetFallback(int width, int height) const
{
    Icons::ensureResources();
    QFile file(builtInPath());
    QSvgRenderer renderer;
    QImage raster;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        if (!renderer.load(bytes))
            raster.loadFromData(bytes);
    }
    if (!renderer.isValid() && raster.isNull())
        return drawnEmblem(width, height);

    const qreal dpr = devicePixelRatioF();
    QPixmap pm(QSize(width, height) * dpr);
    pm.setDevicePixelRatio(dpr);
    pm.fill(Qt::transparent);
    QPainter painter(&pm);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box(0, 0, width, height);
    if (renderer.isValid())
        renderer.render(&painter, fitted(renderer.defaultSize(), box));
    else
        painter.drawImage(fitted(raster.size(), box), raster);
    return pm;
}

void DynamicAppLogo::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = QRectF(rect());
    const QPainterPath shape = roundedSquare(box, m_radius);
    painter.fillPath(shape, m_background.value_or(AppTheme::surface));
    painter.setClipPath(shape);
    const QRectF inner = box.marginsRemoved(QMarginsF(m_innerMargin));
    if (!m_webImage.isNull()) {
        painter.drawImage(fitted(m_webImage.size(), inner), m_webImage);
    } else {
        const QSize wanted(int(inner.width()), int(inner.height()));
        if (m_fallback.isNull() || m_fallback.deviceIndependentSize().toSize() != wanted
            || m_fallback.devicePixelRatio() != devicePixelRatioF())
            m_fallback = _buildAssetFallback(wanted.width(), wanted.height());
        painter.drawPixmap(inner.topLeft(), m_fallback);
    }
}

#include "DynamicAppLogo.moc"
