/*
 * Paints a cell's list of texts as wrapped boxes with an icon, and falls back to the base delegate
 * when the list is empty. Measuring and painting both go through place(), so the height given for
 * a width fits the lines later painted at that width.
 */
#include "widgets/list/ChipsDelegate.h"

#include "models/ListRoles.h"
#include "widgets/Icons.h"

#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int chipIconSize = 13;
constexpr int leftPad = 7;   // border and padding before the icon
constexpr int rightPad = 9;  // after the text
constexpr int gap = 4;       // icon to text
} // namespace

// The base is initialised before m_look, so the plain font and colour are read before look is
// moved from.
ChipsDelegate::ChipsDelegate(Look look, QObject *parent)
    : RecordItemDelegate(look.plainFont, look.plainColor, parent), m_look(std::move(look))
{
}

QSize ChipsDelegate::chipSize(const QString &text) const
{
    // The height comes from the font and the icon, not from the text, so all chips are equally
    // tall.
    const QFontMetrics fm(m_look.font);
    return QSize(leftPad + chipIconSize + gap + fm.horizontalAdvance(text) + rightPad, std::max(chipIconSize, fm.height()) + 6);
}

QList<QRect> ChipsDelegate::place(const QStringList &chips, int width) const
{
    QList<QRect> boxes;
    int x = 0, y = 0, line = 0;
    for (const QString &chip : chips) {
        // A chip wider than the area is cut to it, and its text is elided when painted. At width
        // 100, chips 60 and 40 wide and 22 high wrap, as 64 + 40 exceeds 100; the second starts at
        // y = 22 + 3 = 25.
        const QSize s = chipSize(chip).boundedTo(QSize(std::max(1, width), 1000));
        if (x > 0 && x + s.width() > width) {
            x = 0;
            y += line + vSpacing;
            line = 0;
        }
        boxes << QRect(QPoint(x, y), s);
        x += s.width() + hSpacing;
        line = std::max(line, s.height());
    }
    return boxes;
}

int ChipsDelegate::contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const
{
    const QStringList chips = index.data(ListRoles::Chips).toStringList();
    if (chips.isEmpty())
        return RecordItemDelegate::contentHeight(option, index, width);
    int bottom = 0;
    // QRect::bottom() is top + height - 1, hence the + 1: two lines of 22 with the gap of 3 give
    // 47.
    for (const QRect &box : place(chips, width))
        bottom = std::max(bottom, box.bottom() + 1);
    return bottom;
}

void ChipsDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStringList chips = index.data(ListRoles::Chips).toStringList();
    if (chips.isEmpty()) {
        RecordItemDelegate::paintContent(painter, option, index);
        return;
    }
    const QRect r = contentRect(option);
    const QList<QRect> boxes = place(chips, r.width());
    // The last box stands on the lowest line and chips share one height, so its bottom is that of
    // the whole block.
    const int height = boxes.isEmpty() ? 0 : boxes.last().bottom() + 1;
    const QPoint origin(r.left(), r.top() + (r.height() - height) / 2);
    const QFontMetrics fm(m_look.font);
    const qreal dpr = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QPixmap icon = Icons::pixmap(m_look.icon, m_look.text, chipIconSize, dpr);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setFont(m_look.font);
    painter->save();
    painter->setClipRect(option.rect);
    for (int i = 0; i < boxes.size(); ++i) {
        const QRect box = boxes[i].translated(origin);
        QPainterPath shape;
        // The half-pixel inset centres the 1 px border on whole pixels and keeps it inside the
        // box.
        shape.addRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        painter->fillPath(shape, m_look.ground);
        painter->setPen(QPen(m_look.border, 1));
        painter->drawPath(shape);
        painter->drawPixmap(box.left() + leftPad, box.top() + (box.height() - chipIconSize) / 2, icon);
        // Two pixels more than the measured text: an advance of 47 makes a box of 80 and leaves 49
        // here, so an uncut chip is not elided.
        const QRect text(box.left() + leftPad + chipIconSize + gap, box.top(), box.width() - leftPad - chipIconSize - gap - rightPad + 2,
                         box.height());
        painter->setPen(m_look.text);
        painter->drawText(text, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(chips[i], Qt::ElideRight, text.width()));
    }
    painter->restore();
}
