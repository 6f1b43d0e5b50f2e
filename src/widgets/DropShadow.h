#pragma once
#include <QColor>
#include <QGraphicsEffect>
#include <QPixmap>
#include <QPointF>

// The soft shadow under a widget that fills its whole area with one rounded box (a filled
// button, a logo tile): the box's shape blurred, in a colour, moved by an offset. It looks
// as Qt's drop shadow effect does with the same colour, offset and blur, but the shadow is
// drawn once per size, shape, colour and screen scale and kept, and the widget paints
// itself straight onto the window over it: Qt's effect paints the widget into a picture of
// its own and blurs it again on every paint.
class DropShadow : public QGraphicsEffect {
    Q_OBJECT
public:
    explicit DropShadow(QObject *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QPointF offset() const { return m_offset; }
    void setOffset(QPointF offset);
    qreal blurRadius() const { return m_blur; }
    void setBlurRadius(qreal radius);
    // The corner radius of the widget's box, which fills the widget.
    qreal cornerRadius() const { return m_corner; }
    void setCornerRadius(qreal radius);

    // The widget's area with the room its shadow reaches into.
    QRectF boundingRectFor(const QRectF &rect) const override;

    // The shadow of a box of `box` with corners of `corner`, over boundingRectFor the box
    // (its top left corner at the box's top left plus the room above and to the left).
    // Boxes of one size and look share one drawing.
    static QPixmap shadowFor(QSize box, qreal corner, const QColor &color, QPointF offset, qreal blur, qreal dpr);

protected:
    void draw(QPainter *painter) override;

private:
    QColor m_color;
    QPointF m_offset;
    qreal m_blur = 0;
    qreal m_corner = 0;
};
