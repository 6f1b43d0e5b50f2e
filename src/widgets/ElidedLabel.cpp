#include "widgets/ElidedLabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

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
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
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
    if (m_advance <= width)
        return m_text;
    if (width != m_shownWidth) {
        m_shown = fontMetrics().elidedText(m_text, Qt::ElideRight, width);
        m_shownWidth = width;
    }
    return m_shown;
}

bool ElidedLabel::isElided() const { return displayedText() != m_text; }

QSize ElidedLabel::sizeHint() const
{
    const QFontMetrics fm = fontMetrics();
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
    painter.drawText(contentsRect(), int(m_alignment) | Qt::TextSingleLine, displayedText());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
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
