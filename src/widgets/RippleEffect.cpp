/*
 * Draws a press as a circle that grows from the touched point and then fades. Two animations feed
 * the painted state: the spread drives the progress, the fade drives the opacity, and each step
 * asks the surface to repaint. The fade waits for both the release and the end of the spread, so a
 * quick tap still shows the whole circle.
 */
#include "widgets/RippleEffect.h"

#include <QPainter>
#include <QWidget>
#include <QtMath>

RippleEffect::RippleEffect(QWidget *surface)
    : QObject(surface), m_surface(surface)
{
    m_spread.setDuration(350);
    m_spread.setStartValue(0.0);
    m_spread.setEndValue(1.0);
    m_spread.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_spread, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_progress = v.toReal();
        m_surface->update();
    });
    connect(&m_spread, &QVariantAnimation::finished, this, [this] {
        if (!m_held)
            m_fade.start();
    });
    m_fade.setDuration(250);
    m_fade.setStartValue(1.0);
    m_fade.setEndValue(0.0);
    connect(&m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        m_opacity = v.toReal();
        m_surface->update();
    });
}

// Restarts from any state. Stopping an animation by hand does not emit finished, so the old spread
// cannot start a fade here.
void RippleEffect::press(const QPointF &position)
{
    m_fade.stop();
    m_origin = position;
    m_progress = 0;
    m_opacity = 1;
    m_held = true;
    m_spread.stop();
    m_spread.start();
}

void RippleEffect::release()
{
    m_held = false;
    // While the spread still runs, its finished handler starts the fade instead.
    if (m_spread.state() != QAbstractAnimation::Running && m_opacity > 0)
        m_fade.start();
}

bool RippleEffect::isActive() const { return m_opacity > 0; }

void RippleEffect::paint(QPainter &painter, const QPainterPath &shape, const QColor &color) const
{
    if (m_opacity <= 0)
        return;
    const QRectF r = shape.boundingRect();
    // The farthest corner sets the full radius: a 100 by 100 shape pressed at (20, 40) has it 80
    // across and 60 down, so 100 away.
    const qreal reach = std::max({QLineF(m_origin, r.topLeft()).length(), QLineF(m_origin, r.topRight()).length(),
                                  QLineF(m_origin, r.bottomLeft()).length(), QLineF(m_origin, r.bottomRight()).length()});
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(shape, Qt::IntersectClip);
    QColor c = color;
    c.setAlphaF(c.alphaF() * m_opacity);
    painter.setPen(Qt::NoPen);
    painter.setBrush(c);
    const qreal radius = reach * m_progress;
    painter.drawEllipse(m_origin, radius, radius);
    painter.restore();
}
