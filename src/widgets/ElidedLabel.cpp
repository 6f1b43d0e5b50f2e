/*
 * Draws one line of text, shrinking or cutting it to the width at hand. displayedText does the
 * work and keeps the result in mutable fields: the text shown, its font, and the width and font
 * they were worked out for. Painting, the tooltip, isElided and displayedFont all go through it.
 * Whatever changes the text, the font or the shrinking has to call forgetShown before
 * refreshTooltip, which measures again at once.
 */
#include "widgets/ElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setText(text);
}

void ElidedLabel::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    forgetShown();
    setAccessibleName(text);
    refreshTooltip();
    updateGeometry();
    update();
}

void ElidedLabel::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void ElidedLabel::setColor(const QColor &color)
{
    QPalette p = palette();
    // Without a colour group this sets the active and disabled colours alike, so a label given a
    // colour keeps it when disabled.
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

void ElidedLabel::setShrinksToFit(bool shrinks)
{
    if (shrinks == m_shrinks)
        return;
    m_shrinks = shrinks;
    forgetShown();
    refreshTooltip();
    update();
}

QFont ElidedLabel::scaledFont(qreal scale) const
{
    QFont scaled = font();
    // A font sized in points reports a pixel size of -1, and then the point size is scaled. Pixel
    // sizes are cut to whole numbers and kept at 1 or more, since Qt takes no smaller one.
    if (scaled.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(scaled.pixelSize() * scale)));
    else
        scaled.setPointSizeF(scaled.pointSizeF() * scale);
    return scaled;
}

QString ElidedLabel::displayedText() const
{
    const int width = contentsRect().width();
    if (font() != m_shownFont) {
        m_shownFont = font();
        m_shownWidth = -1;
        m_advance = -1;
    }
    if (m_advance < 0)
        m_advance = QFontMetricsF(m_shownFont).horizontalAdvance(m_text);
    // The text is cut only where it is wider than the room, as the font's own eliding
    // measures it (unrounded).
    if (m_advance <= width) {
        // What was worked out for a narrower room is drawn in another font: it is worked out
        // again when the room narrows.
        m_drawnFont = m_shownFont;
        // Marks the cut result as stale, for m_drawnFont has just been set back to the full size.
        m_shownWidth = -1;
        return m_text;
    }
    if (width != m_shownWidth) {
        m_shownWidth = width;
        m_drawnFont = m_shownFont;
        bool fits = false;
        if (m_shrinks && width > 0) {
            // The largest size, from the room's share of the text's width down to two thirds,
            // at which the whole text fits.
            constexpr qreal smallest = 2.0 / 3.0;
            // A text 100 wide in a room of 90 starts at 0.9 and goes down by 0.02 until it fits.
            // In a room of 50 it would start at 0.5, below the limit, so the loop is skipped and
            // the text is cut at two thirds.
            for (qreal scale = width / m_advance; scale >= smallest && !fits; scale -= 0.02) {
                m_drawnFont = scaledFont(scale);
                fits = QFontMetricsF(m_drawnFont).horizontalAdvance(m_text) <= width;
            }
            if (!fits)
                m_drawnFont = scaledFont(smallest);
        }
        m_shown = fits ? m_text : QFontMetrics(m_drawnFont).elidedText(m_text, Qt::ElideRight, width);
    }
    return m_shown;
}

QFont ElidedLabel::displayedFont() const
{
    // Called for its effect on m_drawnFont; the text returned is not needed.
    displayedText();
    return m_drawnFont;
}

bool ElidedLabel::isElided() const { return displayedText() != m_text; }

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    // The two spare pixels cover the rounding of this width, as displayedText compares the
    // unrounded one.
    return QSize(fm.horizontalAdvance(m_text) + 2, fm.height());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QFontMetrics fm = fontMetrics();
    return QSize(fm.horizontalAdvance(QStringLiteral("…")) * 3, fm.height());
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    // This has to come before m_drawnFont is read, because it may change that font.
    const QString shown = displayedText();
    painter.setFont(m_drawnFont);
    painter.drawText(contentsRect(), int(m_alignment) | Qt::TextSingleLine, shown);
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Whether the text is cut depends on the width, so the tooltip follows each resize.
    refreshTooltip();
}

void ElidedLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        forgetShown();
        updateGeometry();
        refreshTooltip();
    }
}

bool ElidedLabel::event(QEvent *event)
{
    // The same font may measure otherwise on another screen.
    if (event->type() == QEvent::ScreenChangeInternal) {
        forgetShown();
        refreshTooltip();
    }
    return QWidget::event(event);
}

void ElidedLabel::refreshTooltip() { setToolTip(isElided() ? m_text : QString()); }
