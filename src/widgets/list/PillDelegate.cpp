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
    // The tone's colours where the model says a tone, else the colours it gives.
    const QVariant tone = index.data(ListRoles::PillTone);
    const Tone t = tone.isValid() ? tone.value<Tone>() : Tone::neutral;
    painter->fillPath(shape, tone.isValid() ? StatusPill::ground(t) : index.data(ListRoles::PillBackground).value<QColor>());
    painter->setFont(m_font);
    painter->setPen(tone.isValid() ? StatusPill::text(t) : index.data(ListRoles::PillForeground).value<QColor>());
    painter->drawText(pill, Qt::AlignCenter, QFontMetrics(m_font).elidedText(word, Qt::ElideRight, pill.width() - 4));
}

int PillDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &index, int) const
{
    return pillSize(m_font, index.data(ListRoles::PillText).toString()).height();
}
