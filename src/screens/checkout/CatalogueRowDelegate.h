#pragma once
#include <QStyledItemDelegate>

// A catalogue row as a card: the category icon on its colour, the name over the category
// and sample line, and at the right the price over the "+ Add" / "Added ✓" chip. A click
// on the chip announces toggled(); elsewhere on the row, opened().
class CatalogueRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int rowHeight = 76;
    static constexpr int gap = 12;

    explicit CatalogueRowDelegate(QObject *parent = nullptr);

    static QRect chipRect(const QRect &row);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

Q_SIGNALS:
    void toggled(const QModelIndex &index);
    void opened(const QModelIndex &index);
};
