/*
 * Sets up how recent bookings look in the table and makes the chip widget for the cards. The table
 * paints its cells through one delegate per column, while a card holds real child widgets, so
 * chips exist in two forms that share the colours defined here. Column widths come from a rule
 * handed to the table, not from fixed sizes.
 */
#include "screens/dashboard/RecentBookingsViews.h"

#include "config/AppTheme.h"
#include "models/RecentBookingsTableModel.h"
#include "widgets/Icons.h"
#include "widgets/list/ChipsDelegate.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/TitleDetailDelegate.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

namespace {

const QColor chipGround = AppTheme::accentWash;
const QColor chipBorder = AppTheme::accentLine;
const QColor chipText = AppTheme::accentInk;

} // namespace

namespace RecentBookingsViews {

// The fixed entries 40, 85 and three times 95 add up to fixedColumnsWidth, and the shares add up
// to 1, so the widths fill the table exactly; change them together. At 1410, r is 1000 and the
// shared columns get 220, 380 and 400. At 600, w is raised to 850, r is 440 and they get 96.8,
// 167.2 and 176.
QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    const qreal r = w - fixedColumnsWidth;
    return {40, 0.22 * r, 0.38 * r, 0.40 * r, 85, 95, 95, 95};
}

void setUpTable(RecordTableView *table)
{
    using Model = RecentBookingsTableModel;
    table->setAccessibleName(QStringLiteral("Recent Lab Bookings"));
    QFont heading = AppTheme::font(10, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading);

    // A view does not take ownership of its delegates, so each one gets the table as parent and is
    // destroyed with it.
    table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table));
    table->setItemDelegateForColumn(Model::BookingNo, new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::primary, table));
    table->setItemDelegateForColumn(Model::Patient,
                                    new TitleDetailDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink,
                                                            AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    table->setItemDelegateForColumn(Model::Barcodes,
                                    new ChipsDelegate({AppTheme::font(11, QFont::DemiBold), chipText, chipGround, chipBorder,
                                                       QStringLiteral("barcode"), AppTheme::font(12, QFont::Normal), AppTheme::inkSecondary},
                                                      table));
    table->setItemDelegateForColumn(Model::Amount, new RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, table));
    // One delegate serves both status columns, since they differ in their data and not in their
    // look.
    auto *pills = new PillDelegate(AppTheme::font(10, QFont::ExtraBold), table);
    table->setItemDelegateForColumn(Model::Payment, pills);
    table->setItemDelegateForColumn(Model::Report, pills);
    table->setItemDelegateForColumn(Model::Created, new RecordItemDelegate(AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    table->setColumnWidthRule(&columnWidths);
}

QWidget *sampleChip(const QString &text, QWidget *parent)
{
    auto *chip = new QFrame(parent);
    chip->setObjectName(QStringLiteral("sampleChip"));
    auto *row = new QHBoxLayout(chip);
    row->setContentsMargins(6, 2, 8, 2);
    row->setSpacing(4);
    auto *icon = new QLabel(chip);
    // The pixmap is drawn for the chip's pixel ratio at this moment, so that the icon is sharp on
    // dense screens.
    icon->setPixmap(Icons::pixmap(QStringLiteral("barcode"), chipText, 13, chip->devicePixelRatioF()));
    row->addWidget(icon);
    auto *label = new QLabel(text, chip);
    label->setObjectName(QStringLiteral("sampleChipText"));
    label->setFont(AppTheme::font(11, QFont::DemiBold));
    row->addWidget(label);
    // The frame has no text of its own, so the sample's text is set as the name that assistive
    // tools read.
    chip->setAccessibleName(text);
    return chip;
}

} // namespace RecentBookingsViews
