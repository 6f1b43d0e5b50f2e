#include "widgets/list/TitleDetailDelegate.h"

#include "models/ListRoles.h"

#include <QPainter>

TitleDetailDelegate::TitleDetailDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent)
    : RecordItemDelegate(std::move(titleFont), std::move(titleColor), parent), m_detailFont(std::move(detailFont)),
      m_detailColor(std::move(detailColor))
{
}

void TitleDetailDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QFontMetrics tm(m_font), dm(m_detailFont);
    const QString title = index.data(Qt::DisplayRole).toString() + QLatin1Char(' ');
    const QString detail = index.data(ListRoles::Detail).toString();
    const int baseline = r.top() + (r.height() + tm.ascent() - tm.descent()) / 2;
    const QString shownTitle = tm.elidedText(title, Qt::ElideRight, r.width());
    painter->setFont(m_font);
    painter->setPen(m_color);
    painter->drawText(r.left(), baseline, shownTitle);
    const int x = r.left() + tm.horizontalAdvance(shownTitle);
    if (shownTitle != title || x >= r.right() || detail.isEmpty())
        return;
    painter->setFont(m_detailFont);
    painter->setPen(m_detailColor);
    painter->drawText(x, baseline, dm.elidedText(detail, Qt::ElideRight, r.right() - x));
}
