/*
 * Draws a cell as a title and a detail, either side by side on one baseline or one above the
 * other. The layout fixed at construction steers both the painting and the height asked for, and
 * for the stacked form the two have to use the same sum. Title and detail are read from the model
 * at each paint, and the base class keeps the title's font and colour.
 */
#include "widgets/list/TitleDetailDelegate.h"

#include "config/AppTheme.h"
#include "models/ListRoles.h"

#include <QPainter>

TitleDetailDelegate::TitleDetailDelegate(QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor, QObject *parent)
    : TitleDetailDelegate(Layout::sameLine, std::move(titleFont), std::move(titleColor), std::move(detailFont),
                          std::move(detailColor), parent)
{
}

TitleDetailDelegate::TitleDetailDelegate(Layout layout, QFont titleFont, QColor titleColor, QFont detailFont, QColor detailColor,
                                         QObject *parent)
    : RecordItemDelegate(std::move(titleFont), std::move(titleColor), parent), m_layout(layout),
      m_detailFont(std::move(detailFont)), m_detailColor(std::move(detailColor))
{
}

void TitleDetailDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (m_layout == Layout::stacked) {
        paintStacked(painter, option, index);
        return;
    }
    const QRect r = contentRect(option);
    const QFontMetrics tm(m_font), dm(m_detailFont);
    // The added space is the gap before the detail and is measured as part of the title.
    const QString title = index.data(Qt::DisplayRole).toString() + QLatin1Char(' ');
    const QString detail = index.data(ListRoles::Detail).toString();
    // Centres the title's ascent and descent: in a height of 40 with ascent 12 and descent 4 the
    // baseline is at 24, leaving 12 above and below. The detail shares this baseline whatever its
    // font size.
    const int baseline = r.top() + (r.height() + tm.ascent() - tm.descent()) / 2;
    // The title is measured once: one that fits is drawn whole (eliding would measure it
    // again, and placing the detail a third time). Only a title of several variants is left
    // to the eliding, which picks among them.
    const qreal titleWidth = QFontMetricsF(m_font).horizontalAdvance(title);
    const bool fits = titleWidth <= r.width() && !title.contains(QChar(0x9c));
    const QString shownTitle = fits ? title : tm.elidedText(title, Qt::ElideRight, r.width());
    painter->setFont(m_font);
    painter->setPen(m_color);
    painter->drawText(r.left(), baseline, shownTitle);
    const int x = r.left() + (fits ? qRound(titleWidth) : tm.horizontalAdvance(shownTitle));
    // A shortened title has used up the room, so the detail is left out.
    if (shownTitle != title || x >= r.right() || detail.isEmpty())
        return;
    painter->setFont(m_detailFont);
    painter->setPen(m_detailColor);
    painter->drawText(x, baseline, dm.elidedText(detail, Qt::ElideRight, r.right() - x));
}

void TitleDetailDelegate::paintStacked(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QFontMetrics tm(m_font), dm(m_detailFont);
    const QString detail = index.data(ListRoles::Detail).toString();
    const bool muted = index.data(ListRoles::Muted).toBool();
    // With a title 16 high and a detail 14 high the block is 32, so in a height of 48 it starts 8
    // down and the detail 26 down. A title alone is centred by itself.
    const int height = tm.height() + (detail.isEmpty() ? 0 : 2 + dm.height());
    int y = r.top() + (r.height() - height) / 2;
    QFont title = m_font;
    // The muted title is elided by its own font's metrics, as its width differs, but keeps the
    // line height of the normal title, so muting a row does not change the height it needs.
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

int TitleDetailDelegate::contentHeight(const QStyleOptionViewItem &option, const QModelIndex &index, int width) const
{
    if (m_layout == Layout::sameLine)
        return RecordItemDelegate::contentHeight(option, index, width);
    const bool detail = !index.data(ListRoles::Detail).toString().isEmpty();
    // Keep this the same as the block height in paintStacked, gap of 2 included, or rows come out
    // too tight or too loose.
    return QFontMetrics(m_font).height() + (detail ? 2 + QFontMetrics(m_detailFont).height() : 0);
}
