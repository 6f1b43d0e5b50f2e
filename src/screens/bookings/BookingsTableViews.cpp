/*
 * Gives the bookings table its column widths, its delegates and the painting of its richer cells.
 * setUpTable() attaches everything once and registers columnWidths() as the rule the table calls
 * when it fits its columns. That rule asks bookingColumnMinWidth() how much room the date line
 * needs, and BookingCellDelegate later paints the line. Measuring and painting share timeFont()
 * and timeIndent, so a change to the font or the indent has to go through those, or dates may be
 * cut off.
 */
#include "screens/bookings/BookingsTableViews.h"

#include "config/AppTheme.h"
#include "models/BookingsTableModel.h"
#include "models/ListRoles.h"
#include "widgets/Icons.h"
#include "widgets/StatusPill.h"
#include "widgets/list/PillDelegate.h"
#include "widgets/list/RecordTableView.h"

#include <QHeaderView>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor tagGround = AppTheme::infoTint;
const QColor tagText = AppTheme::infoInk;

void drawIcon(QPainter *painter, const QString &name, const QColor &color, const QRect &box)
{
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->drawPixmap(box, Icons::pixmap(name, color, box.width(), ratio));
}

} // namespace

namespace BookingsTableViews {

QFont timeFont() { return AppTheme::font(11.5, QFont::Normal); }

// Finds the widest date line the font can produce by measuring 24 samples, twelve months with AM
// and PM. If "0" is the widest digit, one sample is "00 Sep 0000, 00:00 AM". The pattern has to
// keep the shape of the text the model gives for the second line.
int bookingColumnMinWidth()
{
    // The width rule asks on every fit of the table; the answer changes only with the font.
    static QString measuredFont;
    // A negative width means nothing has been measured yet.
    static int measured = -1;
    const QFont font = timeFont();
    if (measured >= 0 && font.key() == measuredFont)
        return measured;
    const QFontMetrics metrics(font);
    // Digits may differ in width, so the widest stands in for all of them; a tie keeps the earlier
    // digit.
    QChar digit = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (metrics.horizontalAdvance(QLatin1Char(c)) > metrics.horizontalAdvance(digit))
            digit = QLatin1Char(c);
    const QString d(digit);
    int widest = 0;
    for (int month = 1; month <= 12; ++month)
        for (const QString &meridiem : {QStringLiteral("AM"), QStringLiteral("PM")})
            widest = std::max(widest, metrics.horizontalAdvance(QStringLiteral("%1%1 %2 %1%1%1%1, %1%1:%1%1 %3")
                                                                   .arg(d, QLocale::c().monthName(month, QLocale::ShortFormat), meridiem)));
    // The clock and its gap, the cell's padding both sides, and a pixel for rounding.
    measuredFont = font.key();
    measured = widest + timeIndent + 2 * RecordItemDelegate::cellPadding + 1;
    return measured;
}

// The flexible shares are 0.225, 0.325, 0.25 and 0.2, which add up to 1. The fixed widths are 38,
// 80, 85 and 200, so fixedColumnsWidth must equal their sum, 403, for the columns to fill w
// exactly.
QList<qreal> columnWidths(qreal availableWidth)
{
    const qreal booking = bookingColumnMinWidth();
    // The other three shared columns never get less than their share of the narrowest table.
    const qreal othersFloor = 0.775 * (minTableWidth - fixedColumnsWidth);
    // The result can be wider than availableWidth. The third term exceeds minTableWidth only when
    // the date line needs more than 0.225 of the narrowest table's flexible room.
    const qreal w = std::max({qreal(minTableWidth), availableWidth, fixedColumnsWidth + booking + othersFloor});
    const qreal r = w - fixedColumnsWidth;
    const qreal first = std::max(0.225 * r, booking);
    // Dividing by 0.775 lets the other shares keep their proportions in what is left. With r =
    // 1000 and a first column of 300, rest is about 903, and the three get about 294, 226 and 181,
    // together 700 after rounding.
    const qreal rest = (r - first) / 0.775;
    return {38, first, 0.325 * rest, 0.25 * rest, 0.2 * rest, 80, 85, 200};
}

// A view does not own the delegates set on it, so each is created with the table as its parent.
void setUpTable(RecordTableView *table)
{
    using Model = BookingsTableModel;
    table->setAccessibleName(QStringLiteral("All Bookings"));
    QFont heading = AppTheme::font(10.5, QFont::ExtraBold);
    heading.setLetterSpacing(QFont::AbsoluteSpacing, 0.4);
    table->setHeaderLook(heading);
    // Without tracking, Qt reports mouse moves only while a button is held down.
    table->setMouseTracking(true);

    auto *position = new RecordItemDelegate(AppTheme::font(12.5, QFont::Medium), AppTheme::inkSecondary, table);
    table->setItemDelegateForColumn(Model::Position, position);
    auto *cells = new BookingCellDelegate(table);
    // A column added to this list but given no case in paintContent() is painted as two plain
    // lines, as Billing is.
    for (int column : {Model::Booking, Model::Patient, Model::Doctor, Model::Billing})
        table->setItemDelegateForColumn(column, cells);
    auto *pills = new PillDelegate(AppTheme::font(10, QFont::ExtraBold), table);
    table->setItemDelegateForColumn(Model::Payment, pills);
    table->setItemDelegateForColumn(Model::Report, pills);
    table->verticalHeader()->setDefaultSectionSize(rowHeight);
    table->setColumnWidthRule(&columnWidths);
}

} // namespace BookingsTableViews

// ---- BookingCellDelegate ---------------------------------------------------------------

BookingCellDelegate::BookingCellDelegate(QObject *parent)
    : RecordItemDelegate(AppTheme::font(13, QFont::Bold), AppTheme::ink, parent)
{
}

// The same for every row: with the padding above and below added back it comes to rowHeight, the
// height set on the vertical header.
int BookingCellDelegate::contentHeight(const QStyleOptionViewItem &, const QModelIndex &, int) const
{
    return BookingsTableViews::rowHeight - 2 * verticalPadding;
}

// Booking and Doctor paint the whole cell and return. Patient draws its avatar, moves the left
// edge and falls to the two lines at the end, which Billing reaches through the default.
void BookingCellDelegate::paintContent(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QRect r = contentRect(option);
    const QString text = index.data(Qt::DisplayRole).toString();
    const QString detail = index.data(ListRoles::Detail).toString();
    const QFont titleFont = AppTheme::font(13, QFont::Bold);
    const QFont detailFont = BookingsTableViews::timeFont();
    const QFontMetrics titleMetrics(titleFont);
    const QFontMetrics detailMetrics(detailFont);
    painter->setRenderHint(QPainter::Antialiasing);

    switch (index.column()) {
    case BookingsTableModel::Booking: {
        // Centres tag, gap and date line as one block: with heights of 18 and 16 the block is 38,
        // so it starts 19 above the centre.
        const int lineTop = r.center().y() - (titleMetrics.height() + 4 + detailMetrics.height()) / 2;
        painter->setFont(AppTheme::font(12, QFont::Bold));
        const QFontMetrics tagMetrics(painter->font());
        // The 12 px are 6 on each side of the text; the box hugs a short number and never exceeds
        // the cell.
        const QString tag = tagMetrics.elidedText(text, Qt::ElideRight, r.width() - 12);
        const QRect tagBox(r.left(), lineTop, std::min(r.width(), tagMetrics.horizontalAdvance(tag) + 12), titleMetrics.height());
        QPainterPath path;
        path.addRoundedRect(tagBox, 4, 4);
        painter->fillPath(path, tagGround);
        painter->setPen(tagText);
        painter->drawText(tagBox, Qt::AlignCenter, tag);
        const QRect clock(r.left(), tagBox.bottom() + 5, 12, 12);
        drawIcon(painter, QStringLiteral("schedule"), AppTheme::muted, clock);
        painter->setFont(detailFont);
        painter->setPen(AppTheme::muted);
        const QRect line(r.left() + BookingsTableViews::timeIndent, tagBox.bottom() + 4, r.width() - BookingsTableViews::timeIndent,
                         detailMetrics.height());
        painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(detail, Qt::ElideRight, line.width()));
        return;
    }
    case BookingsTableModel::Patient: {
        const int avatar = 30;
        const QRect circle(r.left(), r.center().y() - avatar / 2, avatar, avatar);
        drawInitial(painter, circle, index.data(BookingsTableModel::Initial).toString(), AppTheme::primarySoft, AppTheme::primary, 13,
                    QString());
        // setLeft() keeps the right edge, so the width shrinks and the texts below are cut to the
        // room beside the avatar.
        r.setLeft(circle.right() + 8);
        break;
    }
    case BookingsTableModel::Doctor: {
        const QRect icon(r.left(), r.center().y() - 8, 16, 16);
        drawIcon(painter, QStringLiteral("medical_services"), AppTheme::accent, icon);
        r.setLeft(icon.right() + 6);
        painter->setFont(AppTheme::font(12.5, QFont::Medium));
        painter->setPen(AppTheme::inkSecondary);
        painter->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(painter->font()).elidedText(text, Qt::ElideRight, r.width()));
        return;
    }
    default:
        break;
    }

    // A first line and the second under it.
    const int blockHeight = titleMetrics.height() + 2 + detailMetrics.height();
    const QRect first(r.left(), r.center().y() - blockHeight / 2, r.width(), titleMetrics.height());
    // QRect::bottom() is the last row inside the rectangle, so adding 3 leaves two blank rows, the
    // 2 counted in blockHeight.
    const QRect second(r.left(), first.bottom() + 3, r.width(), detailMetrics.height());
    painter->setFont(titleFont);
    painter->setPen(AppTheme::ink);
    painter->drawText(first, Qt::AlignLeft | Qt::AlignVCenter, titleMetrics.elidedText(text, Qt::ElideRight, first.width()));
    painter->setFont(detailFont);
    const QVariant tone = index.data(ListRoles::DetailTone);
    // A row without a tone for its second line gets the muted colour.
    painter->setPen(tone.isValid() ? StatusPill::text(tone.value<Tone>()) : AppTheme::muted);
    painter->drawText(second, Qt::AlignLeft | Qt::AlignVCenter, detailMetrics.elidedText(detail, Qt::ElideRight, second.width()));
}
