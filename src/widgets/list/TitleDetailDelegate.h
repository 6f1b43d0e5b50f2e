#pragma once
#include "widgets/list/RecordItemDelegate.h"

// The display text in a strong font, then ListRoles::Detail in a quieter one on the same
// line, both cut with an ellipsis where the cell ends.
class TitleDetailDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    TitleDetailDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    QFont m_detailFont;
    QColor m_detailColor;
};
