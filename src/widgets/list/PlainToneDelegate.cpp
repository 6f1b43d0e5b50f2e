#include "widgets/list/PlainToneDelegate.h"

#include "widgets/StatusPill.h"

PlainToneDelegate::PlainToneDelegate(const QFont &font, QObject *parent) : QStyledItemDelegate(parent), m_font(font) {}

QColor PlainToneDelegate::colour(Tone tone) { return StatusPill::text(tone); }

void PlainToneDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_font) {
        option->font = m_font->resolve(option->font);
        option->fontMetrics = QFontMetrics(option->font);
    }
    const QVariant tone = index.data(ListRoles::Tone);
    if (tone.isValid())
        option->palette.setBrush(QPalette::Text, colour(tone.value<Tone>()));
}
