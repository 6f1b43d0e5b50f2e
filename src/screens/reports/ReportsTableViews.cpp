#include "screens/reports/ReportsTableViews.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"
#include "models/ReportsTableModel.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QPainter>

namespace ReportsTableViews {

QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal w = std::max<qreal>(minTableWidth, availableWidth);
    const qreal r = w - fixedColumnsWidth;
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
    table->setItemDelegateForColumn(Model::Position, new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::slate, table));
    table->setItemDelegateForColumn(Model::Booking, new TwoLineDelegate(AppTheme::font(13, QFont::Bold), AppTheme::primary,
                                                                        AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    table->setItemDelegateForColumn(Model::Patient, new TwoLineDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink,
                                                                        AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    auto *pills = new PillDelegate(AppTheme::font(10, QFont::ExtraBold), table);
    table->setItemDelegateForColumn(Model::Status, pills);
    table->setItemDelegateForColumn(Model::Payment, pills);
    table->setItemDelegateForColumn(Model::ApprovedBy, new TwoLineDelegate(AppTheme::font(12.5, QFont::DemiBold), AppTheme::ink,
                                                                           AppTheme::font(11.5, QFont::Normal), AppTheme::muted, table));
    table->setColumnWidthRule(&columnWidths);
}

} // namespace ReportsTableViews

TwoLineDelegate::TwoLineDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent)
    : RecordItemDelegate(std::move(titleFont), std::move(titleColor), parent), m_detailFont(std::move(detailFont)),
      m_detailColor(std::move(detailColor))
{
}

void TwoLineDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QFontMetrics tm(m_font), dm(m_detailFont);
    const QString detail = index.data(ListRoles::Detail).toString();
    const bool muted = index.data(ReportsTableModel::MutedRole).toBool();
    const int height = tm.height() + (detail.isEmpty() ? 0 : 2 + dm.height());
    int y = r.top() + (r.height() - height) / 2;
    QFont title = m_font;
    if (muted) {
        title.setItalic(true);
        title.setWeight(QFont::Normal);
    }
    painter->setFont(title);
    painter->setPen(muted ? AppTheme::muted : m_color);
    painter->drawText(QRect(r.left(), y, r.width(), tm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(title).elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.width()));
    if (detail.isEmpty())
        return;
    y += tm.height() + 2;
    painter->setFont(m_detailFont);
    painter->setPen(m_detailColor);
    painter->drawText(QRect(r.left(), y, r.width(), dm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                      dm.elidedText(detail, Qt::ElideRight, r.width()));
}

int TwoLineDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &index, int) const
{
    const bool detail = !index.data(ListRoles::Detail).toString().isEmpty();
    return QFontMetrics(m_font).height() + (detail ? 2 + QFontMetrics(m_detailFont).height() : 0);
}
