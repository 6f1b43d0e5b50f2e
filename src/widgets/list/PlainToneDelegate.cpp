/*
 * Fills the cell with the shared row ground, then has the stock delegate draw the text over it;
 * the stock paint calls initStyleOption, which puts in the font and the tone's colour.
 */
#include "widgets/list/PlainToneDelegate.h"

#include "widgets/StatusPill.h"
#include "widgets/list/RecordItemDelegate.h"

#include <QPainter>

PlainToneDelegate::PlainToneDelegate(const QFont &font, QObject *parent) : QStyledItemDelegate(parent), m_font(font) {}

void PlainToneDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->fillRect(option.rect, RecordItemDelegate::rowGround(option, index));
    // The words only: the style would lay its own ground for a selected, hovered or current
    // cell (the view outlines the current row itself).
    QStyleOptionViewItem words(option);
    // Without State_Selected the text is also drawn in the palette's Text colour, the one
    // initStyleOption sets.
    words.state &= ~(QStyle::State_Selected | QStyle::State_MouseOver | QStyle::State_HasFocus);
    words.features &= ~QStyleOptionViewItem::Alternate;
    QStyledItemDelegate::paint(painter, words, index);
}

QColor PlainToneDelegate::colour(Tone tone) { return StatusPill::text(tone); }

void PlainToneDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_font) {
        // Attributes set on m_font win and the rest come from the option's font; the metrics must
        // be rebuilt to match it.
        option->font = m_font->resolve(option->font);
        option->fontMetrics = QFontMetrics(option->font);
    }
    const QVariant tone = index.data(ListRoles::Tone);
    if (tone.isValid())
        option->palette.setBrush(QPalette::Text, colour(tone.value<Tone>()));
}
