/*
 * Draws a row's actions as a centred strip of square buttons, or as a badge with a lock when the
 * row has a word and no enabled action. shown() picks the actions, buttonRects() places them and
 * actionAt() maps a point back, so painting, clicks and tooltips share one geometry. Two
 * numberings meet here, a button's position in the strip and its action's place in RowActions, and
 * shown() translates the first into the second.
 */
#include "widgets/list/ActionsDelegate.h"

#include "config/AppTheme.h"
#include "widgets/Icons.h"
#include "widgets/StatusPill.h"
#include "widgets/list/RowActions.h"

#include <QAbstractItemView>
#include <algorithm>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

// The actions are not owned; the guarded pointer turns null when they are destroyed, and shown()
// is then empty, so no button is drawn or hit.
ActionsDelegate::ActionsDelegate(const RowActions &actions, QObject *parent)
    : RecordItemDelegate(AppTheme::font(12, QFont::Normal), AppTheme::ink, parent), m_actions(&actions)
{
}

QList<int> ActionsDelegate::shown() const
{
    // Actions without an icon leave gaps in the numbering: with icons on actions 0 and 2 only,
    // this gives 0 and 2, and the second button stands for action 2.
    QList<int> places;
    if (m_actions)
        for (int i = 0; i < m_actions->actions().size(); ++i)
            if (!m_actions->actions()[i].icon.isEmpty())
                places << i;
    return places;
}

QStringList ActionsDelegate::keys() const
{
    QStringList keys;
    for (int i : shown())
        keys << m_actions->actions()[i].key;
    return keys;
}

QList<QRect> ActionsDelegate::buttonRects(const QRect &cell) const
{
    const int count = int(shown().size());
    // Three buttons take 3 * 26 + 2 * 5 = 88 pixels. In a cell 100 wide starting at 0,
    // center().x() is 49, so x is 49 - 44 + 1 = 6, which leaves 6 pixels free on each side; the +
    // 1 makes up for QRect::center() rounding down.
    const int total = count * buttonSize + std::max(0, count - 1) * buttonGap;
    int x = cell.center().x() - total / 2 + 1;
    const int y = cell.center().y() - buttonSize / 2 + 1;
    QList<QRect> rects;
    for (int i = 0; i < count; ++i, x += buttonSize + buttonGap)
        rects << QRect(x, y, buttonSize, buttonSize);
    return rects;
}

int ActionsDelegate::actionAt(const QRect &cell, const QPoint &pos) const
{
    const QList<QRect> rects = buttonRects(cell);
    const QList<int> places = shown();
    for (int i = 0; i < rects.size(); ++i)
        if (rects[i].contains(pos))
            return places[i];
    return -1;
}

bool ActionsDelegate::showsBadge(const QModelIndex &index) const
{
    if (!m_actions || index.data(ListRoles::PillText).toString().isEmpty())
        return false;
    const QList<int> places = shown();
    // none_of is true for an empty list, so a row with a word gets the badge also when no action
    // has an icon.
    return std::none_of(places.cbegin(), places.cend(), [&](int i) { return m_actions->isEnabled(i, index); });
}

void ActionsDelegate::paintBadge(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QString word = index.data(ListRoles::PillText).toString();
    const QFont font = AppTheme::font(11, QFont::Bold);
    const QFontMetrics fm(font);
    // The 32 extra pixels hold the lock and the padding: the lock starts 7 from the left edge, the
    // text starts at 22 and its box ends 6 short of the right.
    const int w = fm.horizontalAdvance(word) + 14 + 18;
    const QRect pill(option.rect.center().x() - w / 2, option.rect.center().y() - 12, w, 24);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::mutedGround);
    painter->drawRoundedRect(pill, 12, 12);
    painter->drawPixmap(pill.left() + 7, pill.center().y() - 6, Icons::pixmap(QStringLiteral("lock"), AppTheme::inkSecondary, 12, ratio));
    painter->setFont(font);
    painter->setPen(AppTheme::inkSecondary);
    painter->drawText(pill.adjusted(22, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, word);
}

void ActionsDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (!m_actions)
        return;
    if (showsBadge(index)) {
        paintBadge(painter, option, index);
        return;
    }
    painter->setRenderHint(QPainter::Antialiasing);
    const QList<QRect> rects = buttonRects(option.rect);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QList<int> places = shown();
    for (int n = 0; n < places.size(); ++n) {
        const QRect box = rects[n];
        const bool enabled = m_actions->isEnabled(places[n], index);
        const RowActions::Look look = m_actions->look(places[n], index);
        QColor color = look.tone == Tone::neutral ? AppTheme::inkSecondary : StatusPill::text(look.tone);
        if (!enabled)
            color = AppTheme::hint;
        const QString icon = look.icon;
        // The text carries each value the drawing uses besides its box: icon, colour, enabled
        // state and pixel ratio. A new input to the drawing belongs in it too, or two different
        // looks would go under one text.
        paintShared(painter, box,
                    QLatin1String("actionButton\n") + icon + QLatin1Char('\n') + QString::number(color.rgba()) + QLatin1Char('\n')
                        + QString::number(int(enabled)) + QLatin1Char('\n') + QString::number(ratio),
                    [&](QPainter *p, const QRect &at) {
                        QPainterPath path;
                        // Half a pixel inwards puts the 1 pixel outline on whole pixels and inside
                        // the box.
                        path.addRoundedRect(QRectF(at).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
                        p->fillPath(path, QColor(color.red(), color.green(), color.blue(), enabled ? 22 : 10));
                        p->setPen(QPen(QColor(color.red(), color.green(), color.blue(), enabled ? 70 : 40), 1));
                        p->drawPath(path);
                        const QRect iconBox = at.adjusted(6, 6, -6, -6);
                        p->drawPixmap(iconBox, Icons::pixmap(icon, color, iconBox.width(), ratio));
                    });
    }
}

int ActionsDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const { return buttonSize; }

bool ActionsDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                  const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease && m_actions) {
        const int action = actionAt(option.rect, static_cast<QMouseEvent *>(event)->position().toPoint());
        if (action >= 0) {
            // The click ends here even when the action is disabled; a release off the buttons goes
            // on to the base class.
            m_actions->trigger(action, index);
            return true;
        }
    }
    return RecordItemDelegate::editorEvent(event, model, option, index);
}

bool ActionsDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                const QModelIndex &index)
{
    // A badge names no button; the cell's own tooltip says why the row has none.
    if (event && event->type() == QEvent::ToolTip && m_actions && !showsBadge(index)) {
        const int action = actionAt(option.rect, event->pos());
        if (action >= 0) {
            QToolTip::showText(event->globalPos(), m_actions->text(action, index), view);
            return true;
        }
    }
    return RecordItemDelegate::helpEvent(event, view, option, index);
}
