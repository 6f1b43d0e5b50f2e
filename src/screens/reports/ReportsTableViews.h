#pragma once
#include "widgets/list/RecordItemDelegate.h"

#include <QList>

class RecordTableView;

// The reports table: its column rule and its delegates.
namespace ReportsTableViews {

constexpr int minTableWidth = 860;
constexpr int fixedColumnsWidth = 368;

// Below 860 the table keeps 860 and scrolls sideways; the four shared columns split what
// the fixed ones leave (24 %, 32 %, 24 %, 20 %).
QList<qreal> columnWidths(qreal availableWidth);

// Gives the list's table the reports' headings, delegates and widths (the action column
// is the list's own).
void setUpTable(RecordTableView *table);

} // namespace ReportsTableViews

// The main text over a quieter line (ListRoles::Detail), both elided.
class TwoLineDelegate : public RecordItemDelegate {
    Q_OBJECT
public:
    TwoLineDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent = nullptr);

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    int contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const override;

private:
    QFont m_detailFont;
    QColor m_detailColor;
};
