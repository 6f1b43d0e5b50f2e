/*
 * Paints a row of icon buttons inside a table cell without making widgets for them. Painting,
 * clicks and tooltips all take their geometry from buttonRects(), so a button reacts exactly where
 * it is drawn. A left release over a button emits its key with the cell's index; events that hit
 * no button go on to the base delegate.
 */
#include "widgets/list/IconActionsDelegate.h"

#include "config/AppTheme.h"
#include "widgets/Icons.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

IconActionsDelegate::IconActionsDelegate(QList<Button> buttons, QObject *parent)
    : RecordItemDelegate(AppTheme::font(12), AppTheme::slate, parent), m_buttons(std::move(buttons))
{
}

QList<QRect> IconActionsDelegate::buttonRects(const QRect &cell, int count)
{
    QList<QRect> rects;
    if (count <= 0)
        return rects;
    // Three buttons want 3 * 28 + 2 * 4 = 92 px. In a room of 46 the scale is 0.5, so the size is
    // 14, the step 16 and the total 2 * 16 + 14 = 46. Rounding down keeps the group within the
    // room. Where there is no room at all, the full size stays, which avoids a zero or negative
    // scale.
    const int wanted = count * buttonSize + (count - 1) * gap;
    const int room = cell.width() - 2 * cellPadding;
    const qreal scale = wanted > room && room > 0 ? qreal(room) / wanted : 1.0;
    const int size = int(buttonSize * scale);
    const int step = int((buttonSize + gap) * scale);
    const int total = (count - 1) * step + size;
    int x = cell.center().x() - total / 2;
    const int y = cell.center().y() - size / 2;
    for (int i = 0; i < count; ++i, x += step)
        rects << QRect(x, y, size, size);
    return rects;
}

// An empty result stands for the gaps and margins, so each button needs a key that is not empty.
QString IconActionsDelegate::keyAt(const QRect &cell, const QPoint &pos) const
{
    const QList<QRect> rects = buttonRects(cell, int(m_buttons.size()));
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos))
            return m_buttons[i].key;
    return {};
}

// The cache is keyed by the button's key, not its icon or colour, so two buttons sharing a key
// would share a picture. The pixel ratio is part of it because screens of different density need
// their own drawing.
QPixmap IconActionsDelegate::icon(int button, int size, qreal ratio) const
{
    // Drawn from its SVG once per size: every row paints the same few icons.
    const QString key = m_buttons[button].key + QLatin1Char('/') + QString::number(size) + QLatin1Char('/') + QString::number(ratio);
    auto found = m_icons.constFind(key);
    if (found != m_icons.cend())
        return *found;
    const QPixmap drawn = Icons::pixmap(m_buttons[button].icon, m_buttons[button].colour, size, ratio);
    m_icons.insert(key, drawn);
    return drawn;
}

void IconActionsDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &) const
{
    const QList<QRect> rects = buttonRects(option.rect, int(m_buttons.size()));
    const auto *view = qobject_cast<const QAbstractItemView *>(option.widget);
    // The cell's rectangle is in viewport coordinates, so the global pointer position is mapped
    // there before the hover test.
    const QPoint pointer = view ? view->viewport()->mapFromGlobal(QCursor::pos()) : QPoint(-1, -1);
    painter->setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < rects.size(); ++i) {
        const QColor colour = m_buttons[i].colour;
        QColor ground = colour;
        ground.setAlpha(rects[i].contains(pointer) ? 60 : 28);
        painter->setPen(Qt::NoPen);
        painter->setBrush(ground);
        painter->drawRoundedRect(rects[i], 6, 6);
        // Keeps the proportion of 16 px in a 28 px button, but no less than 8: a button of 14 gets
        // 8, and one of 10 also gets 8.
        const int iconSize = std::max(8, rects[i].width() * 16 / buttonSize);
        const QPixmap pixmap = icon(i, iconSize, painter->device()->devicePixelRatioF());
        // QRect::center() rounds down: a 28 px button at 0 has its centre at 13, and 13 - 8 + 1 =
        // 6 leaves 6 px on both sides of a 16 px icon.
        painter->drawPixmap(rects[i].center().x() - iconSize / 2 + 1, rects[i].center().y() - iconSize / 2 + 1, pixmap);
    }
}

// The full size even when a narrow column shrinks the buttons, so row height does not depend on
// column width.
int IconActionsDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const { return buttonSize; }

bool IconActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                      const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            const QString key = keyAt(option.rect, mouse->position().toPoint());
            if (!key.isEmpty()) {
                Q_EMIT actionClicked(key, index);
                // Reports the release as handled, so the base delegate does not see it.
                return true;
            }
        }
    }
    return RecordItemDelegate::editorEvent(event, model, option, index);
}

bool IconActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip) {
        const QString key = keyAt(option.rect, event->pos());
        for (const Button &button : m_buttons)
            if (!key.isEmpty() && button.key == key) {
                QToolTip::showText(event->globalPos(), button.label, view);
                return true;
            }
    }
    return RecordItemDelegate::helpEvent(event, view, option, index);
}
