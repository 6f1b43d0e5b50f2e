/*
 * Flows child widgets from left to right and wraps them by width. One routine, place(), both
 * measures and positions, so the height reported to layouts matches the lines drawn. A resize or
 * relayout() applies the positions, then fixes the widget's height to what they need.
 */
#include "widgets/list/ChipFlow.h"

#include <QResizeEvent>

ChipFlow::ChipFlow(int hSpacing, int vSpacing, QWidget *parent) : QWidget(parent), m_hSpacing(hSpacing), m_vSpacing(vSpacing)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// Only asks for a new layout pass: the chip gets its geometry at the next resize event or
// relayout().
void ChipFlow::addChip(QWidget *chip)
{
    chip->setParent(this);
    m_chips << chip;
    updateGeometry();
}

int ChipFlow::place(int width, bool apply) const
{
    int x = 0, y = 0, lineHeight = 0;
    for (QWidget *chip : m_chips) {
        // A chip hidden for now takes no room.
        if (chip->isHidden())
            continue;
        const QSize s = chip->sizeHint().boundedTo(QSize(std::max(1, width), 1000));
        // With width 100 and spacing 4, a 60 wide chip leaves x at 64, so a 40 wide one wraps. The
        // x > 0 test keeps a full-width chip from leaving an empty line above it.
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += lineHeight + m_vSpacing;
            lineHeight = 0;
        }
        if (apply)
            chip->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + m_hSpacing;
        lineHeight = std::max(lineHeight, s.height());
    }
    return lineHeight == 0 && y == 0 ? 0 : y + lineHeight;
}

int ChipFlow::heightFor(int width) const { return place(width, false); }

QSize ChipFlow::sizeHint() const
{
    int w = 0;
    for (QWidget *chip : m_chips)
        if (!chip->isHidden())
            w += chip->sizeHint().width() + m_hSpacing;
    return QSize(std::max(0, w - m_hSpacing), height() > 0 ? height() : heightFor(std::max(1, width())));
}

QSize ChipFlow::minimumSizeHint() const { return QSize(0, heightFor(std::max(1, width()))); }

void ChipFlow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place(width(), true);
    // Fixing the height brings another resize event; it settles because the wanted height depends
    // on the width alone.
    const int wanted = heightFor(width());
    if (wanted != height())
        setFixedHeight(wanted);
}

void ChipFlow::relayout()
{
    place(width(), true);
    const int wanted = heightFor(width());
    if (wanted != height())
        setFixedHeight(wanted);
    updateGeometry();
}
