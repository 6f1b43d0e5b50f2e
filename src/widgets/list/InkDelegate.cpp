/*
 * Colours a cell's text by the ink its model gives, changing only the palette and leaving the
 * drawing to Qt's standard delegate.
 */
#include "widgets/list/InkDelegate.h"

#include "config/AppTheme.h"

QColor InkDelegate::colour(Ink ink)
{
    switch (ink) {
    case Ink::accent: return AppTheme::teal;
    case Ink::link: return AppTheme::sky;
    case Ink::gain: return AppTheme::success;
    case Ink::loss: return AppTheme::danger;
    case Ink::quiet: return AppTheme::slateMuted;
    }
    return AppTheme::ink;
}

void InkDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // Must come first: it fills the option, palette included, from the index.
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant ink = index.data(ListRoles::Ink);
    if (ink.isValid())
        option->palette.setBrush(QPalette::Text, colour(ink.value<Ink>()));
}
