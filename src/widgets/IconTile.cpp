#include "widgets/IconTile.h"

#include "widgets/Icons.h"

#include <QPainter>

IconTile::IconTile(const QString &icon, const QColor &iconColor, const QColor &ground, int side, int iconSize, int radius,
                   QWidget *parent)
    : QLabel(parent), m_ground(ground), m_radius(radius)
{
    setFixedSize(side, side);
    setAlignment(Qt::AlignCenter);
    setIcon(icon, iconColor, iconSize);
}

void IconTile::setIcon(const QString &icon, const QColor &iconColor, int iconSize)
{
    setPixmap(Icons::pixmap(icon, iconColor, iconSize, devicePixelRatioF()));
}

void IconTile::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

void IconTile::paintEvent(QPaintEvent *event)
{
    if (m_ground.alpha() > 0) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_ground);
        // A few rows at a time: Qt hands a fill of more than about a hundred spans to its
        // thread pool and waits for it, which under load costs far more than the fill. A
        // band clipped to whole rows holds the very pixels the whole fill gives them.
        constexpr int band = 4;
        const QRectF tile(rect());
        for (int top = 0; top < height(); top += band) {
            painter.setClipRect(QRect(0, top, width(), band));
            painter.drawRoundedRect(tile, m_radius, m_radius);
        }
    }
    QLabel::paintEvent(event);
}
