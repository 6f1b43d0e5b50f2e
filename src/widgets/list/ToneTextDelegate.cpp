/*
 * Paints a cell's display text on one line, asking the model for a tone at each paint. Both
 * constructors end in the longer one, which keeps the tone rule as a plain function pointer.
 */
#include "widgets/list/ToneTextDelegate.h"

#include "widgets/StatusPill.h"

#include <QPainter>

ToneTextDelegate::ToneTextDelegate(QFont font, QColor color, QObject *parent)
    : ToneTextDelegate(std::move(font), std::move(color), &StatusPill::text, parent)
{
}

ToneTextDelegate::ToneTextDelegate(QFont font, QColor color, ToneColour toneColour, QObject *parent)
    : RecordItemDelegate(std::move(font), std::move(color), parent), m_toneColour(toneColour)
{
}

void ToneTextDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QVariant tone = index.data(ListRoles::Tone);
    painter->setFont(m_font);
    // Validity is tested first because value<Tone>() on an empty variant would give a default
    // Tone, not m_color.
    painter->setPen(tone.isValid() ? m_toneColour(tone.value<Tone>()) : m_color);
    painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(m_font).elidedText(index.data().toString(), Qt::ElideRight, r.width()));
}
