#pragma once
#include "widgets/list/RecordItemDelegate.h"

// The display text in a strong font and ListRoles::Detail in a quieter one, each cut with
// an ellipsis where the cell ends: on one line (the detail after the title), or stacked
// (the detail under it, the row as tall as both). A title the model marks
// ListRoles::Muted ("Pending") is drawn plain, slanted and quiet.
class TitleDetailDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    enum class Layout { sameLine, stacked };

    TitleDetailDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent = nullptr);
    TitleDetailDelegate(Layout layout, QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor,
                        QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    void paintStacked(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const;

    Layout m_layout = Layout::sameLine;
    QFont m_detailFont;
    QColor m_detailColor;
};
