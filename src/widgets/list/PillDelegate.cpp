/*
 * Draws one word in a rounded pill at the middle of a table cell. The base class's paint() lays
 * the row's ground and calls paintContent, which sizes the pill, takes its colours from the tone
 * and leaves the drawing to paintShared. Row height comes from contentHeight, through the base's
 * sizeHint.
 */
#include "widgets/list/PillDelegate.h"

#include "models/ListRoles.h"
#include "widgets/StatusPill.h"

#include <QPainter>
#include <QPainterPath>

PillDelegate::PillDelegate(QFont font, QObject *parent) : RecordItemDelegate(std::move(font), QColor(), parent) {}

QSize PillDelegate::pillSize(const QFont &font, const QString &word)
{
    const QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(word) + 16, pillHeight(fm));
}

void PillDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString word = index.data(ListRoles::PillText).toString();
    if (word.isEmpty())
        return;
    const QRect cell = option.rect;
    // The pill never outgrows its cell: a word 50 px wide asks for 66, a 40 px cell gives it 40,
    // and the word is then elided to 36.
    const QSize size = pillSize(m_font, word).boundedTo(cell.size());
    QRect pill(QPoint(), size);
    pill.moveCenter(cell.center());
    painter->setRenderHint(QPainter::Antialiasing);
    const Tone tone = index.data(ListRoles::PillTone).value<Tone>();
    const QColor ground = StatusPill::ground(tone);
    const QColor ink = StatusPill::text(tone);
    const QLatin1Char next('\n');
    // The key must name whatever the lambda draws with; paintShared itself adds the size, the
    // row's ground and the render hints set above.
    paintShared(painter, pill,
                QLatin1String("pill") + next + word + next + QString::number(ground.rgba()) + next + QString::number(ink.rgba()) + next
                    + m_font.key(),
                [&](QPainter *p, const QRect &at) {
                    QPainterPath shape;
                    shape.addRoundedRect(QRectF(at), 4, 4);
                    p->fillPath(shape, ground);
                    p->setFont(m_font);
                    p->setPen(ink);
                    p->drawText(at, Qt::AlignCenter, QFontMetrics(m_font).elidedText(word, Qt::ElideRight, at.width() - 4));
                });
}

int PillDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const
{
    // A pill is as tall whatever its word (pillSize): measuring the word's width for each
    // row of a page as it is laid out came to more than drawing the page.
    return pillHeight(QFontMetrics(m_font));
}
