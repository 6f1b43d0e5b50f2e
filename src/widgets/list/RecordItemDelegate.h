#pragma once
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

// The base of the list kit's delegates: paints a row's ground (alternating, hovered,
// selected) the same in every column, then the cell's content. Used as it is, the content
// is the display text in one font and colour, elided, aligned as the model's
// TextAlignmentRole says.
class RecordItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int cellPadding = 6;     // left and right inside a cell
    static constexpr int verticalPadding = 8; // above and below a row's tallest content
    static constexpr int lineHeight = 20;     // the smallest content height

    RecordItemDelegate(QFont font, QColor color, QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // The ground of a row: white and a light grey in turn, a shade darker under the
    // pointer, the primary tint when selected.
    static QColor rowGround(const QStyleOptionViewItem &option, const QModelIndex &index);
    // A person's round badge: the name's first letter (`fallback` for a blank name) in
    // `ink` on a `ground` circle filling `circle`.
    static void drawInitial(QPainter *painter, const QRect &circle, const QString &name, const QColor &ground, const QColor &ink,
                            qreal pointSize, const QString &fallback = QStringLiteral("P"));

protected:
    // The cell less its padding.
    static QRect contentRect(const QStyleOptionViewItem &option);
    virtual void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The content's height for a cell `width` wide.
    virtual int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const;

    QFont m_font;
    QColor m_color;
};
