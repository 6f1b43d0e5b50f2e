#pragma once
#include "widgets/list/RecordItemDelegate.h"

// A text of at most two lines: the first takes the words that fit, the second the rest,
// cut with an ellipsis. The row is as tall as two lines.
class TwoLineTextDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    using RecordItemDelegate::RecordItemDelegate;

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;
};
