/*
 * Turns a patient into a list item and draws that item as a fixed-height row. itemFor stores the
 * finished texts under item roles, and paint reads them back through rowText, so drawing needs no
 * patient record. The item is a snapshot: a changed patient shows only once a new item is made.
 */
#include "screens/booking/PatientPickerDelegate.h"

#include "config/AppTheme.h"
#include "models/PatientItem.h"
#include "models/PatientRules.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStandardItem>

namespace {
constexpr int kRowHeight = 62;
constexpr int kAvatar = 38;
constexpr int kPad = 12;

QString detailLine(const PatientItem &p)
{
    // Blank parts are left out before joining, so no separator stands at the start or doubled. The
    // age and gender part is added without a check.
    QStringList parts;
    if (!p.phone.trimmed().isEmpty())
        parts << p.phone.trimmed();
    if (const QString id = p.patientIdStr.value_or(QString()).trimmed(); !id.isEmpty())
        parts << id;
    parts << PatientRules::ageGender(p);
    return parts.join(QStringLiteral("  •  "));
}
} // namespace

QStandardItem *PatientPickerDelegate::itemFor(const PatientItem &patient)
{
    auto *item = new QStandardItem(PatientRules::nameText(patient));
    item->setEditable(false);
    const QString detail = detailLine(patient);
    item->setData(detail, DetailRole);
    // Name and detail are joined here because a screen reader would otherwise get the display text
    // alone.
    item->setData(PatientRules::nameText(patient) + QStringLiteral(", ") + detail, Qt::AccessibleTextRole);
    return item;
}

QStringList PatientPickerDelegate::rowText(const QModelIndex &index)
{
    return {index.data(Qt::DisplayRole).toString(), index.data(DetailRole).toString()};
}

QSize PatientPickerDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // Before the view has a width the row claims 320 pixels. The height is the same for every row,
    // which the picker's uniform item sizes rely on.
    return QSize(option.rect.width() > 0 ? option.rect.width() : 320, kRowHeight);
}

void PatientPickerDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The view uses one painter for many rows, so pen, brush, font and hints are restored at the
    // end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect r = option.rect;
    const bool selected = option.state & QStyle::State_Selected;
    const bool hovered = option.state & QStyle::State_MouseOver;
    // The tint stops one pixel short of the bottom, leaving that line for the divider. Selection
    // wins over hover when both apply.
    if (selected || hovered)
        painter->fillRect(r.adjusted(0, 0, 0, -1), selected ? AppTheme::accentWash : AppTheme::subtleGround);
    if (selected)
        painter->fillRect(QRect(r.left(), r.top(), 3, r.height() - 1), AppTheme::accent);
    // A keyboard user sees where the cursor is before choosing.
    if ((option.state & QStyle::State_HasFocus) && !selected) {
        painter->setPen(QPen(AppTheme::accentLine, 1.5));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(r).adjusted(1.5, 1.5, -1.5, -2.5), 6, 6);
    }
    painter->setPen(AppTheme::divider);
    painter->drawLine(r.left() + kPad, r.bottom(), r.right() - kPad, r.bottom());

    const QStringList lines = rowText(index);
    // Centred in the row: with a height of 62 and a circle of 38, it starts 12 pixels down.
    const QRect avatar(r.left() + kPad, r.top() + (r.height() - kAvatar) / 2, kAvatar, kAvatar);
    painter->setPen(Qt::NoPen);
    painter->setBrush(AppTheme::accentSoft);
    painter->drawEllipse(avatar);
    painter->setPen(AppTheme::accentInk);
    painter->setFont(AppTheme::font(16, QFont::Bold));
    const QString name = lines.value(0).trimmed();
    painter->drawText(avatar, Qt::AlignCenter, name.isEmpty() ? QStringLiteral("?") : name.left(1).toUpper());

    const int textLeft = avatar.right() + kPad;
    // A very narrow row would make this negative; at 0 the texts are simply elided away.
    const int textWidth = qMax(0, r.right() - kPad - textLeft);
    const QFont titleFont = AppTheme::font(15, QFont::Bold);
    const QFont detailFont = AppTheme::font(13);
    const int titleHeight = QFontMetrics(titleFont).height();
    const int detailHeight = QFontMetrics(detailFont).height();
    // Centres the two lines and the 2-pixel gap as one block: heights of 20 and 17 in a 62-pixel
    // row leave 23, so the block starts 11 pixels down.
    const int top = r.top() + (r.height() - titleHeight - detailHeight - 2) / 2;
    painter->setFont(titleFont);
    painter->setPen(AppTheme::ink);
    painter->drawText(QRect(textLeft, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(titleFont).elidedText(lines.value(0), Qt::ElideRight, textWidth));
    painter->setFont(detailFont);
    painter->setPen(AppTheme::inkSecondary);
    painter->drawText(QRect(textLeft, top + titleHeight + 2, textWidth, detailHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(detailFont).elidedText(lines.value(1), Qt::ElideRight, textWidth));
    painter->restore();
}
