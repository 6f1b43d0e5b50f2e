#pragma once
#include "models/ListRoles.h"

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <optional>

// A plain cell written in the theme's colour of the ink its model gives (ListRoles::Ink),
// else in the view's own text colour; in the view's font, or the one it is given.
class InkDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    InkDelegate(const QFont &font, QObject *parent);

    // The theme's colour of an ink.
    static QColor colour(Ink ink);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::optional<QFont> m_font;
};
