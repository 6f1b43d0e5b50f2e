#include "widgets/list/InkDelegate.h"

#include "config/AppTheme.h"

InkDelegate::InkDelegate(const QFont &font, QObject *parent) : QStyledItemDelegate(parent), m_font(font) {}

QColor InkDelegate::colour(Ink ink)
{
    switch (ink) {
    case Ink::accent: return AppTheme::teal;
    case Ink::link: return AppTheme::sky;
    case Ink::gain: return AppTheme::success;
    case Ink::loss: return AppTheme::danger;
    case Ink::quiet: return AppTheme::slateMuted;
    case Ink::brand: return AppTheme::primary;
    case Ink::muted: return AppTheme::muted;
    }
    return AppTheme::ink;
}

void InkDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_font) {
        option->font = m_font->resolve(option->font);
        option->fontMetrics = QFontMetrics(option->font);
    }
    const QVariant ink = index.data(ListRoles::Ink);
    if (ink.isValid())
        option->palette.setBrush(QPalette::Text, colour(ink.value<Ink>()));
}
