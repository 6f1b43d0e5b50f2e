#pragma once
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>
#include <functional>
#include <optional>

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
    void drawInitial(QPainter *painter, const QRect &circle, const QString &name, const QColor &ground, const QColor &ink,
                     qreal pointSize, const QString &fallback = QStringLiteral("P")) const;

protected:
    // The cell less its padding.
    static QRect contentRect(const QStyleOptionViewItem &option);
    virtual void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The content's height for a cell `width` wide.
    virtual int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const;

    // Paints a look that many rows share (an action button, a pill, a name's initial) into
    // `box`, a part of the cell being painted that holds nothing yet but the row's ground:
    // `draw(painter, box)` paints it (setting its own pen, brush and font), once per look,
    // ground and size; after that the same pixels are copied from the first. `look` names
    // everything `draw` paints. Where a copy could differ (the cell's ground unknown or not
    // opaque, a scaled or fractional device, a box outside the cell) `draw` paints directly.
    using SharedLook = std::function<void(QPainter *, const QRect &)>;
    void paintShared(QPainter *painter, const QRect &box, const QString &look, const SharedLook &draw) const;

    QFont m_font;
    QColor m_color;

private:
    // The cell paint() is painting and the ground it laid there.
    struct Cell {
        QRect rect;
        QColor ground;
    };
    mutable std::optional<Cell> m_cell;
};
