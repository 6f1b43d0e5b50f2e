/*
 * Lays out an icon box above a name and paints the card around them by hand. One darker tone,
 * derived from the given colour, serves the icon, the ripple and the border tint. The base class
 * handles taps and supplies the highlight level, which strengthens the shadow and the border as it
 * rises from 0 to 1.
 */
#include "widgets/TestCategoryCard.h"

#include "config/AppTheme.h"
#include "widgets/ElidedLabel.h"
#include "widgets/IconTile.h"
#include "widgets/Icons.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {
constexpr int tileRadius = 22;
constexpr int boxSide = 52;
constexpr int iconSize = 26;
} // namespace

TestCategoryCard::TestCategoryCard(const QString &name, const QString &icon, const QColor &color, QWidget *parent)
    : TappableSurface(parent), m_name(name), m_color(color),
      m_iconBox(new IconTile(icon, _getDarkerTone(color), color, boxSide, iconSize, 16, this)), m_label(new ElidedLabel(name, this))
{
    setObjectName(QStringLiteral("categoryTile"));
    setAccessibleName(name);
    setTappable(true);
    setHoverHighlight(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);

    // Presses on the icon, as on the label below, go through to the tile, which handles them as
    // its own.
    m_iconBox->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_label->setFont(AppTheme::font(13.5, QFont::DemiBold));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setColor(AppTheme::ink);
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 16, 14, 16);
    layout->setSpacing(12);
    layout->addStretch(1);
    layout->addWidget(m_iconBox, 0, Qt::AlignHCenter);
    layout->addWidget(m_label);
    layout->addStretch(1);
}

QColor TestCategoryCard::_getDarkerTone(const QColor &color)
{
    const QColor hsl = color.toHsl();
    // An achromatic colour has no hue in Qt's model; read it as hue 0.
    const float hue = std::max(0.0f, hsl.hslHueF());
    // A lightness of 0.85 becomes 0.50, while 0.20 would fall below zero and is held at 0. The
    // saturation is fixed, so a grey comes out as a red tone through hue 0.
    const float lightness = std::clamp(hsl.lightnessF() - 0.35f, 0.0f, 1.0f);
    QColor result = QColor::fromHslF(hue, 0.7f, lightness, hsl.alphaF());
    return result.toRgb();
}

QSize TestCategoryCard::sizeHint() const
{
    // Follows the layout's margins and spacing: 16 + 52 + 12 + 16 = 96 plus the label's height.
    // The 28 in the width is the two side margins of 14.
    const int height = 16 + boxSide + 12 + m_label->sizeHint().height() + 16;
    return QSize(std::max(120, m_label->sizeHint().width() + 28), height);
}

void TestCategoryCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Inset so that the border is not cut off at the edges, with more room below for the shadow.
    const QRectF box = QRectF(rect()).adjusted(1.5, 1, -1.5, -4);
    const qreal level = highlight();

    // Shadow (blur 12), a little stronger while the tile is pointed at or focused.
    for (int i = 1; i <= 3; ++i) {
        QColor shade = AppTheme::shadow;
        // Three growing layers, each fainter than the last, overlap into a soft edge. The first
        // goes from 0.025 at rest to 0.06 at full highlight, and the third has a third of that.
        shade.setAlphaF((0.025 + 0.035 * level) / i);
        painter.setPen(Qt::NoPen);
        painter.setBrush(shade);
        painter.drawRoundedRect(box.translated(0, 2 + level).adjusted(-i / 2.0, 0, i / 2.0, i), tileRadius, tileRadius);
    }

    QPainterPath shape;
    shape.addRoundedRect(box, tileRadius, tileRadius);
    painter.fillPath(shape, AppTheme::surface);
    QColor ripple = iconColor();
    ripple.setAlphaF(0.10f);
    // Painted after the ground and before the border, so the ripple shows on the card and the
    // outline stays on top.
    paintRipple(painter, shape, ripple);

    QColor border = AppTheme::cardBorder;
    const QColor accent = iconColor();
    // Mixes each channel at most halfway to the accent: at full highlight 0.9 towards 0.3 gives
    // 0.6.
    border = QColor::fromRgbF(border.redF() + (accent.redF() - border.redF()) * level * 0.5f,
                              border.greenF() + (accent.greenF() - border.greenF()) * level * 0.5f,
                              border.blueF() + (accent.blueF() - border.blueF()) * level * 0.5f);
    painter.setPen(QPen(border, showsFocusRing() ? 2.0 : 1.2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(shape);
}
