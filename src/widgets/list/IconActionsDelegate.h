#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QColor>
#include <QHash>
#include <QPixmap>
#include <QList>
#include <QString>

class QAbstractItemView;
class QHelpEvent;

// An ACTIONS cell holding the same small square icon buttons on every row, each with its
// label as the tooltip; the group shrinks as a whole when the column is too narrow. A
// click on a button announces its key. The keyboard reaches the same actions through the
// table's RowActions (Enter and the context menu).
class IconActionsDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    struct Button {
        QString key;
        QString label;
        QString icon;    // a Material Symbols name
        QColor colour;
    };
    static constexpr int buttonSize = 28;
    static constexpr int gap = 4;

    explicit IconActionsDelegate(QList<Button> buttons, QObject *parent = nullptr);

    static QList<QRect> buttonRects(const QRect &cell, int count);
    // The key of the button at `pos` in `cell`, empty when none.
    QString keyAt(const QRect &cell, const QPoint &pos) const;

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void actionClicked(const QString &key, const QModelIndex &index);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    QPixmap icon(int button, int size, qreal ratio) const;

    QList<Button> m_buttons;
    mutable QHash<QString, QPixmap> m_icons;
};
