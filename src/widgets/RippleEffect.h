#pragma once
#include <QColor>
#include <QObject>
#include <QPainterPath>
#include <QPointF>
#include <QVariantAnimation>

class QPainter;
class QWidget;

// The spreading circle that answers a press on a tappable surface. The surface calls
// press() and release() and paints the ripple inside its own rounded shape.
class RippleEffect : public QObject {
    Q_OBJECT
public:
    explicit RippleEffect(QWidget *surface);

    void press(const QPointF &position);
    void release();
    bool isActive() const;
    void paint(QPainter &painter, const QPainterPath &shape, const QColor &color) const;

private:
    QWidget *m_surface;
    QPointF m_origin;
    qreal m_progress = 0;
    qreal m_opacity = 0;
    bool m_held = false;
    QVariantAnimation m_spread;
    QVariantAnimation m_fade;
};
