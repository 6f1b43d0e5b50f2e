#pragma once
#include "models/ListRoles.h"

#include <QColor>
#include <QStyledItemDelegate>

// A plain cell written in the theme's colour of the ink its model gives (ListRoles::Ink),
// else in the view's own text colour.
class InkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The theme's colour of an ink.
    static QColor colour(Ink ink);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
