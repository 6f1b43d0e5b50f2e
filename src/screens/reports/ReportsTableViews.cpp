/*
 * Dresses the reports table: it sets the heading font, gives individual columns their delegates
 * and registers the rule that turns the available width into column widths.
 */
#include "screens/reports/ReportsTableViews.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/ReportsTableModel.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/TitleDetailDelegate.h"


namespace ReportsTableViews {

QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    const qreal r = w - fixedColumnsWidth;
    // The fixed 38, 100 and 230 add up to fixedColumnsWidth (368), so changing one means changing
    // that constant too. At a width of 1000, r is 632 and the shares are 151.68, 202.24, 151.68
    // and 126.4; at 700, w is raised to 860 and r is 492.
    return {38, 0.24 * r, 0.32 * r, 100, 0.24 * r, 0.20 * r, 230};
}

void setUpTable(RecordTableView *table)
{
    using Model = ReportsTableModel;
    table->setObjectName(QStringLiteral("reportsTable"));
    table->setAccessibleName(QStringLiteral("Reports"));
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading);
    table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table));
    // The table is made the parent of each delegate because setItemDelegateForColumn takes no
    // ownership.
    const auto stacked = [table](QFont title, QColor titleColour) {
        return new TitleDetailDelegate(TitleDetailDelegate::Layout::stacked, std::move(title), std::move(titleColour),
                                       AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table);
    };
    table->setItemDelegateForColumn(Model::Booking, stacked(AppTheme::font(13, QFont::Bold), AppTheme::primary));
    table->setItemDelegateForColumn(Model::Patient, stacked(AppTheme::font(13, QFont::Bold), AppTheme::ink));
    auto *pills = new PillDelegate(AppTheme::font(10, QFont::ExtraBold), table);
    // One delegate can serve both columns because they belong to the same view.
    table->setItemDelegateForColumn(Model::Status, pills);
    table->setItemDelegateForColumn(Model::Payment, pills);
    table->setItemDelegateForColumn(Model::ApprovedBy, stacked(AppTheme::font(12.5, QFont::DemiBold), AppTheme::ink));
    table->setColumnWidthRule(&columnWidths);
}

} // namespace ReportsTableViews
