/*
 * Paints a blurred, coloured copy of a rounded box and then the widget itself over it. draw takes
 * the widget's box, asks shadowFor for the picture and places it at the top left of the area
 * boundingRectFor gives. shadowFor keeps its pictures in the application-wide QPixmapCache, so
 * widgets of one look share them. Both sides work out the area through shadowArea, and the shadow
 * lands in place only while they agree.
 */
#include "widgets/DropShadow.h"

#include "widgets/PoolPicture.h"

#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>

// Qt's own blur, the one its drop shadow effect uses: the shadow keeps its look to the pixel.
// Exported by Qt Widgets, declared by no public header.
QT_BEGIN_NAMESPACE
void qt_blurImage(QPainter *p, QImage &blurImage, qreal radius, bool quality, bool alphaOnly, int transposed);
QT_END_NAMESPACE

namespace {

// The union keeps the box itself inside the area however far the offset carries the shadow. A 100
// by 40 box with offset (0, 4) and blur 12 gives the area from (-12, -8) to (112, 56).
QRectF shadowArea(const QRectF &box, QPointF offset, qreal blur)
{
    return box.united(box.translated(offset).adjusted(-blur, -blur, blur, blur));
}

} // namespace

DropShadow::DropShadow(QObject *parent)
    : QGraphicsEffect(parent)
{
}

void DropShadow::setColor(const QColor &color)
{
    if (m_color == color)
        return;
    m_color = color;
    update();
}

void DropShadow::setOffset(QPointF offset)
{
    if (m_offset == offset)
        return;
    m_offset = offset;
    // The offset and the blur change the area painted, so the effect framework has to be told;
    // colour and corner need a repaint alone.
    updateBoundingRect();
}

void DropShadow::setBlurRadius(qreal radius)
{
    if (m_blur == radius)
        return;
    m_blur = radius;
    updateBoundingRect();
}

void DropShadow::setCornerRadius(qreal radius)
{
    if (m_corner == radius)
        return;
    m_corner = radius;
    update();
}

QRectF DropShadow::boundingRectFor(const QRectF &rect) const
{
    return shadowArea(rect, m_offset, m_blur);
}

QPixmap DropShadow::shadowFor(QSize box, qreal corner, const QColor &color, QPointF offset, qreal blur, qreal dpr)
{
    // Whatever changes the pixels has to be in the key, or one look would be handed another's
    // picture.
    const QString key = QStringLiteral("dropShadow:%1x%2:%3:%4:%5,%6:%7:%8")
                            .arg(box.width())
                            .arg(box.height())
                            .arg(corner)
                            .arg(color.rgba(), 8, 16)
                            .arg(offset.x())
                            .arg(offset.y())
                            .arg(blur)
                            .arg(dpr);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;

    // The steps of Qt's drop shadow on a picture of the box alone, at the same place in a
    // picture of the same size, so that the halving inside the blur falls on the same pixels.
    QImage shadow;
    paintPicture([&] {
        const QRectF boxRect(QPointF(0, 0), QSizeF(box));
        const QRect aligned = shadowArea(boxRect, offset, blur).toAlignedRect();
        const QRect area(QPoint(0, 0), aligned.size());
        QImage moved(aligned.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        moved.setDevicePixelRatio(dpr);
        moved.fill(0);
        {
            // The inner scope ends this painter before the blur reads the picture.
            QPainter painter(&moved);
            painter.setRenderHint(QPainter::Antialiasing);
            QPainterPath path;
            path.addRoundedRect(boxRect.translated(-QPointF(aligned.topLeft()) + offset), corner, corner);
            painter.fillPath(path, Qt::black);
        }
        shadow = QImage(moved.size(), QImage::Format_ARGB32_Premultiplied);
        shadow.setDevicePixelRatio(dpr);
        shadow.fill(0);
        {
            QPainter painter(&shadow);
            qt_blurImage(&painter, moved, blur, false, true, 0);
        }
        {
            QPainter painter(&shadow);
            // SourceIn keeps the blurred alpha and replaces the black with the colour, thinned by
            // the colour's own alpha.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(area, color);
        }
    });
    cached = QPixmap::fromImage(std::move(shadow));
    QPixmapCache::insert(key, cached);
    return cached;
}

void DropShadow::draw(QPainter *painter)
{
    const QRectF box = sourceBoundingRect(Qt::LogicalCoordinates);
    // With neither blur nor offset the shadow would lie wholly under the box, so it is skipped.
    if (m_color.alpha() > 0 && !box.isEmpty() && (m_blur > 0 || !m_offset.isNull())) {
        const QRect area = boundingRectFor(box).toAlignedRect();
        const qreal dpr = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(area.topLeft(), shadowFor(box.size().toSize(), m_corner, m_color, m_offset, m_blur, dpr));
    }
    drawSource(painter);
}
