/*
 * Dresses a RecordTableView as the invoices table: setUpTable gives it a header font, a delegate
 * for each data column and columnWidths as the rule for its widths. PatientDelegate is the only
 * delegate written here; the other columns reuse shared ones with their own font and colour.
 * PatientDelegate holds fonts but no row data: at paint time it reads the name from the index's
 * default role and the phone from ListRoles::Detail.
 */
#include "screens/invoices/InvoicesViews.h"

#include "config/AppTheme.h"
#include "models/InvoicesTableModel.h"
#include "models/ListRoles.h"
#include "widgets/Icons.h"
#include "widgets/StatusPill.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/ToneTextDelegate.h"

#include <QPainter>

namespace {

// The patient: a round badge with the name's first letter, the name with an open mark,
// and the phone under it.
class PatientDelegate : public RecordItemDelegate {
public:
    explicit PatientDelegate(QObject *parent)
        : RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, parent), m_small(AppTheme::font(11.5))
    {
    }

protected:
    void paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QRect r = contentRect(option);
        const QString name = index.data().toString();
        const QRect badge(r.left(), r.center().y() - 15, 30, 30);
        drawInitial(painter, badge, name, AppTheme::accentSoft, AppTheme::accentInk, 13);
        painter->setRenderHint(QPainter::Antialiasing);

        const int x = badge.right() + 9;
        // The 18 pixels kept free hold the open mark: a gap of 4, the mark's 12 and 2 to spare.
        // The mark is placed by measuring the elided text, so it follows what is drawn and not the
        // full name.
        const int width = std::max(0, r.right() - x - 18);
        const QFontMetrics nm(m_font), pm(m_small);
        const QString shownName = nm.elidedText(name, Qt::ElideRight, width);
        painter->setFont(m_font);
        painter->setPen(AppTheme::ink);
        const int nameBase = r.center().y() - 3;
        painter->drawText(x, nameBase, shownName);
        const int markX = x + nm.horizontalAdvance(shownName) + 4;
        if (markX + 12 <= r.right())
            painter->drawPixmap(markX, nameBase - 11, Icons::pixmap(QStringLiteral("arrow_forward"), AppTheme::accent, 12, painter->device()->devicePixelRatioF()));
        painter->setFont(m_small);
        painter->setPen(AppTheme::muted);
        painter->drawText(x, r.center().y() + pm.ascent() + 1,
                          pm.elidedText(index.data(ListRoles::Detail).toString(), Qt::ElideRight, std::max(0, r.right() - x)));
    }
    // The same for every row: the 30 pixel badge with 3 above and 3 below.
    int contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const override { return 36; }

private:
    QFont m_small;
};

} // namespace

namespace InvoicesViews {

QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    // With 1263 available, r is 1000 and the shares give 260, 200, 140, 130, 130 and 140 beside
    // the fixed 38, 85 and 140. The shares add up to 1 and the fixed widths to fixedColumnsWidth;
    // change one alone and the columns no longer fill w exactly.
    const qreal r = w - fixedColumnsWidth;
    return {38, 0.26 * r, 0.20 * r, 0.14 * r, 0.13 * r, 0.13 * r, 85, 0.14 * r, 140};
}

void setUpTable(RecordTableView *table)
{
    using Model = InvoicesTableModel;
    table->setAccessibleName(QStringLiteral("Invoices"));
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading);

    // setItemDelegateForColumn does not take ownership, so each delegate gets the table as its
    // parent and is deleted with it.
    table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(Model::Patient, new PatientDelegate(table));
    table->setItemDelegateForColumn(Model::Doctor, new RecordItemDelegate(AppTheme::font(12.5), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(Model::NetPayable, new ToneTextDelegate(AppTheme::font(13, QFont::Bold), AppTheme::accent, table));
    table->setItemDelegateForColumn(Model::Paid, new ToneTextDelegate(AppTheme::font(13, QFont::DemiBold), AppTheme::accent, table));
    table->setItemDelegateForColumn(Model::Due, new ToneTextDelegate(AppTheme::font(13, QFont::DemiBold), AppTheme::accent, table));
    table->setItemDelegateForColumn(Model::Status, new PillDelegate(AppTheme::font(10, QFont::ExtraBold), table));
    table->setItemDelegateForColumn(Model::Date, new RecordItemDelegate(AppTheme::font(12), AppTheme::muted, table));
    table->setColumnWidthRule(&columnWidths);
    table->setMouseTracking(true);
}

} // namespace InvoicesViews
