/*
 * Draws a turning three-quarter arc, moved on by a timer that runs between the show and hide
 * events. Each tick changes the angle and asks for a repaint, and paintEvent() passes the current
 * look to the static paintArc(), which keeps no state of its own.
 */
#include "widgets/BusySpinner.h"

#include <QPainter>

BusySpinner::BusySpinner(int diameter, qreal strokeWidth, QColor color, QWidget *parent)
    : QWidget(parent), m_diameter(diameter), m_stroke(strokeWidth), m_color(std::move(color))
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(tr("Working"));
    m_timer.setInterval(16);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Eight degrees every 16 ms makes 45 steps, about 0.7 seconds, to a turn.
        m_angle = (m_angle + 8) % 360;
        update();
    });
}

void BusySpinner::setColor(const QColor &color)
{
    m_color = color;
    update();
}

void BusySpinner::setStrokeWidth(qreal width)
{
    m_stroke = width;
    update();
}

void BusySpinner::setDiameter(int diameter)
{
    m_diameter = diameter;
    setFixedSize(diameter, diameter);
}

void BusySpinner::paintArc(QPainter &painter, const QRectF &rect, qreal strokeWidth, const QColor &color, int angle)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(color, strokeWidth, Qt::SolidLine, Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A pen paints half its width outside the path, so the arc is drawn that much further in: a
    // stroke of 2.5 in a square of 24 leaves an arc 21.5 across. Qt counts arc angles in
    // sixteenths of a degree, anticlockwise, hence the minus sign for a clockwise turn.
    const qreal inset = strokeWidth / 2.0;
    const QRectF arcRect = rect.adjusted(inset, inset, -inset, -inset);
    // A three-quarter arc reads as a spinner even in a still picture.
    painter.drawArc(arcRect, -angle * 16, 270 * 16);
    painter.restore();
}

void BusySpinner::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintArc(painter, QRectF(rect()), m_stroke, m_color, m_angle);
}

void BusySpinner::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void BusySpinner::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}
