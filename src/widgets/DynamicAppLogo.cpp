/*
 * Shows the branding's logo in a rounded square and falls back to a local picture while there is
 * none. refresh runs at construction and at each settings change: it resolves the address, then
 * reads an inline image at once or asks ImageLoader for it, and the result lands in m_webImage.
 * paintEvent draws m_webImage when it is set; otherwise it draws m_fallback, which
 * buildAssetFallback makes from the built-in file or, failing that, from drawnEmblem.
 */
#include "widgets/DynamicAppLogo.h"

#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "services/ImageLoader.h"
#include "widgets/DropShadow.h"
#include "widgets/Icons.h"

#include <QFile>
#include <QLoggingCategory>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

Q_LOGGING_CATEGORY(lcLogo, "quillon.logo")

namespace {

// One path shared by all logos. A logo that has already drawn its fallback keeps that picture
// until its size or screen scale changes, whatever the path becomes.
QString &builtInPath()
{
    static QString path = QStringLiteral(":/images/app-mark.svg");
    return path;
}

// An inline image ("data:[type][;base64],payload") read in place, without a request;
// none when the address is not one.
std::optional<QImage> inlineImage(const QString &address)
{
    // There are three answers: no value for an ordinary address, a null image for inline data that
    // has no comma or cannot be decoded, and the image itself. The caller makes no request in the
    // last two cases.
    if (!address.startsWith(QLatin1String("data:"), Qt::CaseInsensitive))
        return std::nullopt;
    const qsizetype comma = address.indexOf(QLatin1Char(','));
    if (comma < 0)
        return QImage();
    // The header lies between "data:" and the comma: in "data:image/png;base64,..." the comma is
    // at 21, so 16 characters from position 5 are taken. Percent escapes are undone before base64,
    // since they may stand for characters of the base64 text.
    const QStringView header = QStringView(address).mid(5, comma - 5);
    const QByteArray payload = QByteArray::fromPercentEncoding(address.mid(comma + 1).toLatin1());
    const bool base64 = header.endsWith(QLatin1String(";base64"), Qt::CaseInsensitive);
    QImage image;
    image.loadFromData(base64 ? QByteArray::fromBase64(payload) : payload);
    return image;
}

QPainterPath roundedSquare(const QRectF &rect, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    return path;
}

// Scales to fit with the proportions kept, and centres the result. A 200 by 100 image in the 24 by
// 24 square at (2, 2) becomes 24 by 12 at (2, 8). An image without a size has no proportions to
// keep and gets the whole area.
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
        auto *effect = new DropShadow(this);
        effect->setColor(shadow->color);
        effect->setOffset(shadow->offset);
        effect->setBlurRadius(shadow->blurRadius);
        effect->setCornerRadius(borderRadius);
        setGraphicsEffect(effect);
    }
    connect(&StateRegistry::instance().settings(), &SettingsProvider::changed, this, &DynamicAppLogo::refresh);
    refresh();
}

void DynamicAppLogo::refresh()
{
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();
    const QString name = branding.appName.isEmpty() ? QStringLiteral("Quillon") : branding.appName;
    // Set before the early return below, so that a new name is spoken even when the logo's address
    // stays the same.
    setAccessibleName(tr("%1 logo").arg(name));
    const QString url = ApiConfig::resolveMediaUrl(branding.platformLogo.value_or(QString()));
    // An unchanged address is left alone once its image is there; one whose image is still absent
    // is tried again at the next settings change.
    if (url == m_url && (url.isEmpty() || !m_webImage.isNull()))
        return;
    m_url = url;
    // The old image goes at once, so the fallback shows until the new one arrives rather than the
    // previous brand's logo.
    m_webImage = QImage();
    if (const auto image = inlineImage(url)) {
        m_webImage = *image;
    } else if (!url.isEmpty()) {
        // Only web images; nothing from the local disk. A kept one comes at once.
        ImageLoader::instance().fetch(QUrl(url), this, [this, url](const QImage &image) {
            if (image.isNull()) {
                qCInfo(lcLogo) << "Logo image not loaded; the built-in logo stays";
                return;
            }
            // An answer may come after the branding has moved on to another address; such a late
            // image is dropped.
            if (url == m_url) {
                m_webImage = image;
                update();
            }
        });
    }
    update();
}

void DynamicAppLogo::setBuiltInImagePathForTesting(const QString &path) { builtInPath() = path; }

// A logo of 28 gets an emblem of 16.8; one of 20 would get 12 and is raised to 14; one of 80 would
// get 48 and is held at 38.
qreal DynamicAppLogo::emblemSize(int logoSize) { return std::clamp(0.6 * logoSize, 14.0, 38.0); }

QPixmap DynamicAppLogo::drawnEmblem(int width, int height) const
{
    const qreal dpr = devicePixelRatioF();
    // The picture holds device pixels, but with its ratio set the painter works in logical units,
    // so the same coordinates serve every screen scale.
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
    // The icon is asked for in whole units and drawn into the exact side: for 16.8 it is made at
    // 17, and at scale 2 the source is 34 by 34 pixels.
    painter.drawPixmap(iconRect, Icons::pixmap(QStringLiteral("biotech"), AppTheme::onAccent, qCeil(side), dpr),
                       QRectF(QPointF(0, 0), QSizeF(qCeil(side), qCeil(side)) * dpr));
    return pm;
}

QPixmap DynamicAppLogo::buildAssetFallback(int width, int height) const
{
    // The default path points into the Qt resources, so this has to come before the file is
    // opened.
    Icons::ensureResources();
    QFile file(builtInPath());
    QSvgRenderer renderer;
    QImage raster;
    if (file.open(QIODevice::ReadOnly)) {
        const QByteArray bytes = file.readAll();
        // The bytes decide the format, not the file's ending: what does not load as SVG is tried
        // as a raster image.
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
    // Clips the picture to the rounded shape, which matters where a small margin would let its
    // corners stick out.
    painter.setClipPath(shape);
    const QRectF inner = box.marginsRemoved(QMarginsF(m_innerMargin));
    if (!m_webImage.isNull()) {
        painter.drawImage(fitted(m_webImage.size(), inner), m_webImage);
    } else {
        const QSize wanted(int(inner.width()), int(inner.height()));
        // The scale is compared as well as the size, so a logo moved to a screen of another
        // density is drawn afresh instead of stretched.
        if (m_fallback.isNull() || m_fallback.deviceIndependentSize().toSize() != wanted
            || m_fallback.devicePixelRatio() != devicePixelRatioF())
            m_fallback = buildAssetFallback(wanted.width(), wanted.height());
        painter.drawPixmap(inner.topLeft(), m_fallback);
    }
}

