#pragma once
#include "models/ListRoles.h"

#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <optional>

// A plain cell written in the theme's colour of the tone its model gives (ListRoles::Tone),
// else in the view's own text colour; in the view's font, or the one it is given. Its
// ground is the row's, as the kit's other delegates lay it, so that a row beside a pill or
// a chip keeps one shade across its columns.
class PlainToneDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    PlainToneDelegate(const QFont &font, QObject *parent);

    // The theme's colour of a tone's text.
    static QColor colour(Tone tone);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    std::optional<QFont> m_font;
};
