/*
 * Breaks a cell's text at a space so that it fills at most two lines, and gives each row the
 * height of two.
 */
#include "widgets/list/TwoLineTextDelegate.h"

#include <QPainter>

void TwoLineTextDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QRect r = contentRect(option);
    const QFontMetrics fm(m_font);
    // Line breaks and runs of blanks become single spaces, the only places the loop below can cut.
    const QString text = index.data().toString().simplified();
    painter->setFont(m_font);
    painter->setPen(m_color);
    QString first = text;
    QString rest;
    if (fm.horizontalAdvance(text) > r.width()) {
        int cut = text.size();
        // Steps back one space at a time: "alpha beta gamma" tries 16, then 10, then 5 characters.
        while (cut > 0 && fm.horizontalAdvance(text.left(cut)) > r.width())
            cut = int(text.lastIndexOf(QLatin1Char(' '), cut - 1));
        if (cut <= 0)
            cut = int(std::max<qsizetype>(1, fm.elidedText(text, Qt::ElideNone, r.width()).size()));
        first = text.left(cut);
        rest = text.mid(cut).trimmed();
    }
    if (rest.isEmpty()) {
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, fm.elidedText(first, Qt::ElideRight, r.width()));
        return;
    }
    const int lineH = fm.height();
    // Centres the pair: in a cell 40 high from 0, lines of 16 start at 3 and 19.
    const int top = r.center().y() - lineH;
    painter->drawText(QRect(r.left(), top, r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter, first);
    painter->drawText(QRect(r.left(), top + lineH, r.width(), lineH), Qt::AlignLeft | Qt::AlignVCenter,
                      fm.elidedText(rest, Qt::ElideRight, r.width()));
}

int TwoLineTextDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const
{
    return 2 * QFontMetrics(m_font).height();
}
