/*
 * Paints a rounded ground under whatever QFrame draws.
 */
#include "widgets/TintedFrame.h"

#include <QPainter>

TintedFrame::TintedFrame(const QColor &ground, int radius, QWidget *parent) : QFrame(parent), m_ground(ground), m_radius(radius) {}

void TintedFrame::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_ground);
    painter.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
    // A widget takes one active painter at a time, and QFrame::paintEvent opens its own.
    painter.end();
    QFrame::paintEvent(event);
}
