#include "widgets/WrapLabel.h"

#include <QEvent>
#include <QPicture>
#include <QPixmap>

#include <algorithm>

WrapLabel::Basis WrapLabel::basis() const
{
    Basis b;
    b.text = text();
    b.font = font();
    b.contents = contentsMargins();
    b.minimum = minimumSize();
    b.maximum = maximumSize();
    b.margin = margin();
    b.indent = indent();
    b.frame = frameWidth();
    b.alignment = int(alignment());
    b.format = int(textFormat());
    b.interaction = int(textInteractionFlags());
    b.wrap = wordWrap();
    b.buddy = buddy() != nullptr;
    b.rightToLeft = layoutDirection() == Qt::RightToLeft;
    return b;
}

int WrapLabel::heightForWidth(int width) const
{
    // A picture or a movie is measured by the label itself, as it costs nothing to lay out.
    if (!pixmap().isNull() || movie() || !picture().isNull())
        return QLabel::heightForWidth(width);
    Basis now = basis();
    if (!(now == m_basis)) {
        m_basis = std::move(now);
        m_count = 0;
        m_next = 0;
    }
    // A label given no width takes the height of its size hint, which it keeps already.
    if (width < 0)
        return QLabel::sizeHint().height();
    // Words wrap greedily, so a wider line never takes more lines: at a width between two
    // that took the same height the text takes that height too, and from a width where it
    // took its one line's height (the height its minimum size hint keeps), it takes that.
    const int oneLine = QLabel::minimumSizeHint().height();
    int below = -1;
    int above = -1;
    for (int i = 0; i < m_count; ++i) {
        if (m_widths[i] == width)
            return m_heights[i];
        if (m_widths[i] < width && (below < 0 || m_widths[i] > m_widths[below]))
            below = i;
        if (m_widths[i] > width && (above < 0 || m_widths[i] < m_widths[above]))
            above = i;
    }
    if (below >= 0 && (m_heights[below] == oneLine || (above >= 0 && m_heights[above] == m_heights[below])))
        return m_heights[below];
    const int height = QLabel::heightForWidth(width);
    m_widths[m_next] = width;
    m_heights[m_next] = height;
    m_next = (m_next + 1) % kept;
    m_count = std::min(m_count + 1, kept);
    return height;
}

bool WrapLabel::event(QEvent *event)
{
    // The same font may measure otherwise on another screen or after a style change.
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ScreenChangeInternal:
        m_count = 0;
        m_next = 0;
        break;
    default:
        break;
    }
    return QLabel::event(event);
}
