#include "widgets/Icons.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>

static void registerQuillonResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

QString pathFor(const QString &name) { return QStringLiteral(":/icons/%1.svg").arg(name); }

QByteArray svgBytes(const QString &name)
{
    static QHash<QString, QByteArray> cache;
    auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QFile file(pathFor(name));
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    cache.insert(name, bytes);
    return bytes;
}

QImage render(const QByteArray &svg, const QColor &color, const QSize &pixelSize)
{
    QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (svg.isEmpty() || pixelSize.isEmpty())
        return image;
    QSvgRenderer renderer(svg);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(pixelSize)));
    // The set is drawn in black; paint the colour through its shape.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(image.rect(), color);
    return image;
}

// What both engines share: drawn afresh at each size and device scale, never stored.
class DrawnIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        QPixmap pm = QPixmap::fromImage(draw(size * scale, mode));
        pm.setDevicePixelRatio(scale);
        return pm;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

protected:
    virtual QImage draw(const QSize &pixelSize, QIcon::Mode mode) const = 0;
};

class TintedSvgEngine final : public DrawnIconEngine {
public:
    TintedSvgEngine(QByteArray svg, QColor color) : m_svg(std::move(svg)), m_color(std::move(color)) {}

    QIconEngine *clone() const override { return new TintedSvgEngine(m_svg, m_color); }
    bool isNull() override { return m_svg.isEmpty(); }
    QString key() const override { return QStringLiteral("quillon-tinted-svg"); }

protected:
    QImage draw(const QSize &pixelSize, QIcon::Mode mode) const override
    {
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        return render(m_svg, color, pixelSize);
    }

private:
    QByteArray m_svg;
    QColor m_color;
};

// Without the icon-engine plugin, which a file name ending in .svg would load and search
// for at once.
class SvgPictureEngine final : public DrawnIconEngine {
public:
    explicit SvgPictureEngine(QString path) : m_path(std::move(path)) {}

    QIconEngine *clone() const override { return new SvgPictureEngine(m_path); }
    bool isNull() override { return !QFile::exists(m_path); }
    QString key() const override { return QStringLiteral("quillon-svg-picture"); }

protected:
    QImage draw(const QSize &pixelSize, QIcon::Mode mode) const override
    {
        QImage image(pixelSize, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QSvgRenderer renderer(m_path);
        if (renderer.isValid() && !image.isNull()) {
            QPainter painter(&image);
            if (mode == QIcon::Disabled)
                painter.setOpacity(0.38);
            renderer.render(&painter, QRectF(image.rect()));
        }
        return image;
    }

private:
    QString m_path;
};

} // namespace

QIcon Icons::picture(const QString &resourcePath)
{
    ensureResources();
    return QIcon(new SvgPictureEngine(resourcePath));
}

void Icons::ensureResources()
{
    static const bool done = [] {
        registerQuillonResources();
        return true;
    }();
    Q_UNUSED(done);
}

bool Icons::exists(const QString &name)
{
    ensureResources();
    return QFile::exists(pathFor(name));
}

QIcon Icons::icon(const QString &name, const QColor &color)
{
    ensureResources();
    return QIcon(new TintedSvgEngine(svgBytes(name), color));
}

QPixmap Icons::pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    ensureResources();
    QPixmap pm = QPixmap::fromImage(render(svgBytes(name), color, QSize(size, size) * devicePixelRatio));
    pm.setDevicePixelRatio(devicePixelRatio);
    return pm;
}

QLabel *Icons::label(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(pixmap(name, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}
