#include "widgets/list/RecordItemDelegate.h"

#include "config/AppTheme.h"
#include "widgets/list/RecordTableView.h"

#include <QPainter>

RecordItemDelegate::RecordItemDelegate(QFont font, QColor color, QObject *parent)
    : QStyledItemDelegate(parent), m_font(std::move(font)), m_color(std::move(color))
{
}

QColor RecordItemDelegate::rowGround(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    if (option.state & QStyle::State_Selected)
        return AppTheme::primarySoft;
    QColor ground = index.row() % 2 == 0 ? AppTheme::surface : AppTheme::subtleGround;
    const auto *view = qobject_cast<const RecordTableView *>(option.widget);
    if (view && view->hoveredRow() == index.row())
        ground = ground.darker(103);
    return ground;
}

QRect RecordItemDelegate::contentRect(const QStyleOptionViewItem &option)
{
    return option.rect.adjusted(cellPadding, 0, -cellPadding, 0);
}

void RecordItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->fillRect(option.rect, rowGround(option, index));
    paintContent(painter, option, index);
    painter->restore();
}

void RecordItemDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QFontMetrics fm(m_font);
    const auto align = index.data(Qt::TextAlignmentRole).value<Qt::Alignment>();
    painter->setFont(m_font);
    painter->setPen(m_color);
    painter->drawText(r, int(align ? align : Qt::AlignLeft | Qt::AlignVCenter),
                      fm.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, r.width()));
}

int RecordItemDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const
{
    return std::max(lineHeight, QFontMetrics(m_font).height());
}

QSize RecordItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int width = std::max(1, option.rect.width() - 2 * cellPadding);
    const int content = std::max(lineHeight, contentHeight(option, index, width));
    return QSize(option.rect.width(), content + 2 * verticalPadding);
}

void RecordItemDelegate::drawInitial(QPainter *painter, const QRect &circle, const QString &name, const QColor &ground,
                                     const QColor &ink, qreal pointSize, const QString &fallback)
{
    const QString trimmed = name.trimmed();
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ground);
    painter->drawEllipse(circle);
    painter->setFont(AppTheme::font(pointSize, QFont::ExtraBold));
    painter->setPen(ink);
    painter->drawText(circle, Qt::AlignCenter, trimmed.isEmpty() ? fallback : trimmed.left(1).toUpper());
    painter->restore();
}
