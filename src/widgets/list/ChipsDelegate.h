#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QStringList>

// The chips of ListRoles::Chips (an icon and a text in a bordered rounded box) laid side
// by side and wrapped onto further lines; without chips, the display text.
class ChipsDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    struct Look {
        QFont font;
        QColor text;
        QColor ground;
        QColor border;
        QString icon;      // an icon of the theme's set, drawn in the text colour
        QFont plainFont;   // the display text without chips
        QColor plainColor;
    };
    explicit ChipsDelegate(Look look, QObject *parent = nullptr);

    static constexpr int hSpacing = 4;
    static constexpr int vSpacing = 3;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    QSize chipSize(const QString &text) const;
    // The chips' boxes from the top left of a `width` wide area.
    QList<QRect> place(const QStringList &chips, int width) const;

    Look m_look;
};
