#include "widgets/CustomCard.h"

#include "config/AppTheme.h"
#include "widgets/PoolPicture.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

CustomCard::CustomCard(QWidget *child, QMargins padding, QWidget *parent)
    : TappableSurface(parent), m_layout(new QVBoxLayout(this)), m_padding(padding)
{
    m_layout->setSpacing(0);
    relayout();
    if (child)
        setChild(child);
}

void CustomCard::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    if (m_child) {
        m_layout->removeWidget(m_child);
        m_child->deleteLater();
    }
    m_child = child;
    if (child)
        m_layout->addWidget(child);
}

void CustomCard::setPadding(QMargins padding)
{
    m_padding = padding;
    relayout();
}

void CustomCard::setCardMargin(QMargins margin)
{
    m_margin = margin;
    relayout();
}

void CustomCard::setColor(std::optional<QColor> color)
{
    m_color = std::move(color);
    update();
}

void CustomCard::setBorder(std::optional<QPen> border)
{
    m_border = std::move(border);
    update();
}

QPen CustomCard::effectiveBorder() const { return m_border.value_or(QPen(AppTheme::cardBorder, defaultBorderWidth)); }

void CustomCard::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setTappable(bool(m_onTap));
}

QRectF CustomCard::boxRect() const { return QRectF(rect().marginsRemoved(m_margin)); }

void CustomCard::relayout() { m_layout->setContentsMargins(m_margin + m_padding); }

void CustomCard::onTapped()
{
    // The action may delete the card; it runs from a copy.
    if (auto action = m_onTap)
        action();
}

namespace {

// A nearly transparent shadow below the box, inside the outer margin where there is one:
// thin layers that add up to 3 % where they all overlap and fade towards the edge.
void paintShadow(QPainter &painter, const QRectF &box)
{
    constexpr int layers = 8;
    QColor shade = AppTheme::shadow;
    shade.setAlphaF(0.03 / layers);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shade);
    for (int i = 1; i <= layers; ++i) {
        const qreal spread = i * 0.75;
        painter.drawRoundedRect(box.translated(0, 4).adjusted(-spread, -spread + 2, spread, spread),
                                CustomCard::radius + spread, CustomCard::radius + spread);
    }
}

// A see-through fill of a tall box in bands of fewer rows than Qt 6's raster painter hands
// to its pool threads (and waits for) as one fill: the same pixels, without the hand-offs.
void fillInBands(QPainter &painter, const QRect &box, const QColor &color)
{
    const qreal scale = painter.device() ? painter.device()->devicePixelRatio() : 1.0;
    const int band = std::max(1, int(64 / std::ceil(scale)));
    for (int top = box.top(); top <= box.bottom(); top += band)
        painter.fillRect(QRect(box.left(), top, box.width(), std::min(band, box.bottom() + 1 - top)), color);
}

} // namespace

QPixmap CustomCard::shadowPixmap(const QSize &size, const QRectF &box, qreal dpr)
{
    // The layers are many antialiased shapes; cards of one size share one drawing of them,
    // made again only when the size, the box within it or the screen's scale changes.
    const QString key = QStringLiteral("customCardShadow:%1x%2:%3,%4,%5,%6:%7")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(box.x())
                            .arg(box.y())
                            .arg(box.width())
                            .arg(box.height())
                            .arg(dpr);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QImage image(size * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    paintPicture([&] {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        paintShadow(painter, box);
    });
    pixmap = QPixmap::fromImage(std::move(image));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void CustomCard::drawShadow(QPainter &painter, const QSize &size, const QRectF &box, qreal dpr)
{
    // Every layer's corners end `radius` in from the box's sides and its straight sides
    // lie on whole rows and columns alike, so past the corners each row (and column) of
    // the shadow repeats the one beside it. A card is drawn from the picture of a small
    // card with the same corners, its middle row and column stretched: a tall card would
    // otherwise keep a picture of its whole size, and fill it on painting threads.
    constexpr int side = 2 * (radius + 8) + 1;
    const int spareWidth = int(box.width()) - side;
    const int spareHeight = int(box.height()) - side;
    const int scale = qRound(dpr);
    if (spareWidth <= 0 || spareHeight <= 0 || scale < 1 || !qFuzzyCompare(dpr, qreal(scale))) {
        painter.drawPixmap(0, 0, shadowPixmap(size, box, dpr));
        return;
    }
    const QPixmap small = shadowPixmap(size - QSize(spareWidth, spareHeight), box.adjusted(0, 0, -spareWidth, -spareHeight), dpr);
    // The stretched column and row: whole pixels clear of the corners on both sides.
    const int column = int(std::ceil(box.left() + radius + 8)) + 1;
    const int row = int(std::ceil(box.top() + radius + 8)) + 1;
    const int columns[] = {0, column, column + 1, small.width() / scale};
    const int rows[] = {0, row, row + 1, small.height() / scale};
    const auto placed = [](const int (&at)[4], int i, int spare) { return at[i] + (i >= 2 ? spare : 0); };
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QRect from(QPoint(columns[c], rows[r]) * scale, QPoint(columns[c + 1], rows[r + 1]) * scale - QPoint(1, 1));
            const QRect to(QPoint(placed(columns, c, spareWidth), placed(rows, r, spareHeight)),
                           QPoint(placed(columns, c + 1, spareWidth), placed(rows, r + 1, spareHeight)) - QPoint(1, 1));
            if (from.isEmpty() || to.isEmpty())
                continue;
            // The middle is one colour: filled, not stretched pixel by pixel.
            if (r == 1 && c == 1)
                fillInBands(painter, to, small.copy(QRect(from.topLeft(), QSize(1, 1))).toImage().pixelColor(0, 0));
            else
                painter.drawPixmap(to, small, from);
        }
    }
}

void CustomCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPen border = effectiveBorder();
    const qreal inset = border.widthF() / 2.0;
    const QRectF box = boxRect().adjusted(inset, inset, -inset, -inset);

    if (!size().isEmpty())
        drawShadow(painter, size(), box, devicePixelRatioF());

    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    painter.fillPath(shape, m_color.value_or(AppTheme::surface));
    if (isTappable()) {
        QColor ripple = AppTheme::primary;
        ripple.setAlphaF(0.08f);
        paintRipple(painter, shape, ripple);
    }
    if (border.style() != Qt::NoPen && border.widthF() > 0) {
        painter.setPen(border);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
    if (showsFocusRing()) {
        painter.setPen(QPen(AppTheme::primary, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(box.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    }
}
