/*
 * Draws SVG icons, tinted in one colour or in their own colours, and hands them out as QIcon,
 * QPixmap or ready labels. Each public entry that reads an icon first makes sure the resources are
 * registered. Pictures then pass through drawnOnce(), which looks in Qt's pixmap cache and renders
 * only on a miss. The two icon engines share that path and differ in what they draw and in the key
 * they give it. A label can also put off its drawing until it is first shown.
 */
#include "widgets/Icons.h"

#include <QEvent>
#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QLabel>
#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>
#include <functional>

// Kept outside every namespace because Q_INIT_RESOURCE cannot be used inside one.
static void registerQuillonResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace {

QString pathFor(const QString &name) { return QStringLiteral(":/icons/%1.svg").arg(name); }

// Reads each icon file once and keeps its bytes for the life of the program. A file that cannot be
// opened is remembered as empty bytes and not tried again, so the resources must be registered
// before the first call. The hash has no lock; keep calls on the GUI thread, where pixmaps belong
// too.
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

// Empty bytes give a fully transparent image of the asked size, so a missing icon leaves a blank
// space rather than an error.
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
    // SourceIn keeps the alpha already drawn and replaces the colour. With an opaque red, a solid
    // pixel turns solid red and an edge pixel at alpha 128 turns red at alpha 128, so smooth edges
    // survive.
    painter.fillRect(image.rect(), color);
    return image;
}

// An icon drawn once at each pixel size, colour, scale and state and then taken from the
// pixmap cache: a table paints the same few icons on every row of every frame, and drawing
// an SVG costs far more than copying its pixels. `what` names the picture and its colour.
QPixmap drawnOnce(const QString &what, const QSize &size, qreal scale, QIcon::Mode mode,
                  const std::function<QImage(const QSize &pixelSize)> &draw)
{
    // A 20 by 20 icon at scale 1.25 is drawn at 25 by 25 pixels; the ratio set on the pixmap below
    // makes it take up 20 by 20 again.
    const QSize pixelSize = size * scale;
    // Whatever changes the pixels must be part of this key, or one icon would be served for
    // another. The scale is in it besides the pixel size because 20 at scale 2 and 40 at scale 1
    // are both 40 pixels wide but carry different ratios.
    const QString key = QStringLiteral("quillon-icon|%1|%2x%3|%4|%5")
                            .arg(what)
                            .arg(pixelSize.width())
                            .arg(pixelSize.height())
                            .arg(scale)
                            .arg(int(mode));
    QPixmap pm;
    if (QPixmapCache::find(key, &pm))
        return pm;
    // Also reached when the cache has evicted the entry, so `draw` must give the same picture each
    // time for the same key.
    pm = QPixmap::fromImage(draw(pixelSize));
    pm.setDevicePixelRatio(scale);
    QPixmapCache::insert(key, pm);
    return pm;
}

// The colour goes in as hexadecimal with its alpha, so two strengths of one colour stay apart:
// opaque red on "error" gives "error|ffff0000".
QString tintKey(const QString &name, const QColor &color)
{
    return name + QLatin1Char('|') + QString::number(color.rgba(), 16);
}

// What both engines share: each size at each device scale drawn once.
class DrawnIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    // The state is ignored, so on and off share one picture; the mode is passed on because
    // disabled icons look different.
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State, qreal scale) override
    {
        return drawnOnce(cacheKey(), size, scale, mode, [&](const QSize &pixelSize) { return draw(pixelSize, mode); });
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        // Takes the ratio of the device being painted on, so the icon stays sharp on a dense
        // screen; without a device it falls back to 1.
        const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(rect, scaledPixmap(rect.size(), mode, state, scale));
    }

    // A vector drawing fits any size, so the requested one is granted as it is.
    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

protected:
    virtual QImage draw(const QSize &pixelSize, QIcon::Mode mode) const = 0;
    // Names what this engine draws, the same for every engine drawing the same picture.
    virtual QString cacheKey() const = 0;
};

class TintedSvgEngine final : public DrawnIconEngine {
public:
    // The key is built from the members, as the parameters have been moved from by then. Members
    // are initialised in the order they are declared, so m_key must stay declared after m_name and
    // m_color.
    TintedSvgEngine(QString name, QByteArray svg, QColor color)
        : m_name(std::move(name)), m_svg(std::move(svg)), m_color(std::move(color)), m_key(tintKey(m_name, m_color))
    {
    }

    QIconEngine *clone() const override { return new TintedSvgEngine(m_name, m_svg, m_color); }
    bool isNull() override { return m_svg.isEmpty(); }
    QString key() const override { return QStringLiteral("quillon-tinted-svg"); }

protected:
    QImage draw(const QSize &pixelSize, QIcon::Mode mode) const override
    {
        QColor color = m_color;
        // Fades the tint in proportion to its own alpha: an opaque colour drops to 0.38, one at
        // 0.5 to 0.19.
        if (mode == QIcon::Disabled)
            color.setAlphaF(color.alphaF() * 0.38f);
        return render(m_svg, color, pixelSize);
    }
    QString cacheKey() const override { return m_key; }

private:
    QString m_name;
    QByteArray m_svg;
    QColor m_color;
    QString m_key;
};

// Without the icon-engine plugin, which a file name ending in .svg would load and search
// for at once.
class SvgPictureEngine final : public DrawnIconEngine {
public:
    explicit SvgPictureEngine(QString path) : m_path(std::move(path)) {}

    QIconEngine *clone() const override { return new SvgPictureEngine(m_path); }
    // Tests only that the file is there. One that exists but does not parse is not null and draws
    // as a transparent image.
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
            // The picture keeps its own colours, so the disabled look comes from the painter's
            // opacity instead of a changed tint.
            if (mode == QIcon::Disabled)
                painter.setOpacity(0.38);
            renderer.render(&painter, QRectF(image.rect()));
        }
        return image;
    }
    QString cacheKey() const override { return m_path; }

private:
    QString m_path;
};

} // namespace

QIcon Icons::picture(const QString &resourcePath)
{
    ensureResources();
    // QIcon takes ownership of the engine.
    return QIcon(new SvgPictureEngine(resourcePath));
}

void Icons::ensureResources()
{
    // The static initialiser runs the registration on the first call only; later calls find it
    // done.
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
    // Registration has to come first: svgBytes() would otherwise remember the icon as empty.
    return QIcon(new TintedSvgEngine(name, svgBytes(name), color));
}

QPixmap Icons::pixmap(const QString &name, const QColor &color, int size, qreal devicePixelRatio)
{
    ensureResources();
    // The file is read inside the callback, so a cached pixmap costs no lookup of the SVG bytes.
    return drawnOnce(tintKey(name, color), QSize(size, size), devicePixelRatio, QIcon::Normal,
                     [&](const QSize &pixelSize) { return render(svgBytes(name), color, pixelSize); });
}

// The ratio is the parent's at this moment, or 1 without a parent, and the pixmap is not redrawn
// if it changes later. Where the screen is not settled yet, labelDrawnWhenShown() reads the ratio
// at showing time.
QLabel *Icons::label(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(size, size);
    label->setPixmap(pixmap(name, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

namespace {

// Gives its label the icon at the label's first Show event, then goes.
class DrawWhenShown final : public QObject {
public:
    // Being a child of the label, the filter is destroyed with it even if the label is never
    // shown.
    DrawWhenShown(QLabel *label, const QString &name, const QColor &color, int size)
        : QObject(label), m_name(name), m_color(color), m_size(size)
    {
        label->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *label = static_cast<QLabel *>(watched);
            // Removed at once because deleteLater() acts only later, and another Show before then
            // would draw again. Deleting directly would destroy the object inside its own event
            // handler.
            label->removeEventFilter(this);
            label->setPixmap(Icons::pixmap(m_name, m_color, m_size, label->devicePixelRatioF()));
            deleteLater();
        }
        // The event is let through, so the label still handles its own Show.
        return false;
    }

private:
    QString m_name;
    QColor m_color;
    int m_size;
};

} // namespace

QLabel *Icons::labelDrawnWhenShown(const QString &name, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    // The fixed size holds the icon's place in the layout while there is no pixmap, so nothing
    // shifts when it is drawn.
    label->setFixedSize(size, size);
    new DrawWhenShown(label, name, color, size);
    return label;
}
