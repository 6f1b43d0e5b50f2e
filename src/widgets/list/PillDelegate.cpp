#include "widgets/list/PillDelegate.h"

#include "models/ListRoles.h"
#include "widgets/StatusPill.h"

#include <QPainter>
#include <QPainterPath>

PillDelegate::PillDelegate(QFont font, QObject *parent) : RecordItemDelegate(std::move(font), QColor(), parent) {}

QSize PillDelegate::pillSize(const QFont &font, const QString &word)
{
    const QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(word) + 16, fm.height() + 6);
}

void PillDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString word = index.data(ListRoles::PillText).toString();
    if (word.isEmpty())
        return;
    const QRect cell = option.rect;
    const QSize size = pillSize(m_font, word).boundedTo(cell.size());
    QRect pill(QPoint(), size);
    pill.moveCenter(cell.center());
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(pill), 4, 4);
    const Tone tone = index.data(ListRoles::PillTone).value<Tone>();
    painter->fillPath(shape, StatusPill::ground(tone));
    painter->setFont(m_font);
    painter->setPen(StatusPill::text(tone));
    painter->drawText(pill, Qt::AlignCenter, QFontMetrics(m_font).elidedText(word, Qt::ElideRight, pill.width() - 4));
}

int PillDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &index, int) const
{
    return pillSize(m_font, index.data(ListRoles::PillText).toString()).height();
}
