/*
 * Paints each catalogue row as a rounded card with an icon badge, a name, a subtitle, a price and
 * an add chip, and turns clicks on it into signals. Painting and click handling both take the
 * chip's place from chipRect(), so the area that reacts is the one that is drawn. The delegate
 * changes no data itself: it emits toggled or opened, and the chip's look follows the model's
 * selected role at the next paint.
 */
#include "screens/checkout/CatalogueRowDelegate.h"

#include "config/AppTheme.h"
#include "models/CatalogueListModel.h"
#include "models/CheckoutRules.h"
#include "widgets/Icons.h"

#include <QMouseEvent>
#include <QPainter>

CatalogueRowDelegate::CatalogueRowDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

// Expects the whole row, gap included, and takes the gap off itself; passing the card would
// subtract it twice. For a row 300 wide starting at x 0, right() is 299, so the chip covers x 199
// to 282.
QRect CatalogueRowDelegate::chipRect(const QRect &row)
{
    const QRect card = row.adjusted(0, 0, 0, -gap);
    return QRect(card.right() - 16 - 84, card.center().y() + 2, 84, 24);
}

// The gap is part of the row's height and stays unpainted at its foot, which is what separates the
// cards.
QSize CatalogueRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const { return QSize(300, rowHeight + gap); }

void CatalogueRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect card = option.rect.adjusted(0, 0, 0, -gap);
    const bool focused = option.state & QStyle::State_HasFocus;
    const bool hovered = option.state & QStyle::State_MouseOver;
    painter->setPen(QPen(focused ? AppTheme::primary : AppTheme::cardBorder, focused ? 2 : 1.2));
    painter->setBrush(hovered ? AppTheme::subtleGround : AppTheme::surface);
    // The inset of 1 keeps the outer half of the 2 wide focus border inside the card, where it is
    // not cut off.
    painter->drawRoundedRect(QRectF(card).adjusted(1, 1, -1, -1), 14, 14);

    // The icon is asked for at the device's pixel ratio so that it stays sharp on high-density
    // screens.
    const qreal ratio = painter->device()->devicePixelRatioF();
    const QRect badge(card.left() + 14, card.center().y() - 22, 44, 44);
    const QString category = index.data(CatalogueListModel::CategoryRole).toString();
    const QColor ground = category.isEmpty() ? AppTheme::primarySoft : AppTheme::categoryTint(category);
    painter->setPen(Qt::NoPen);
    painter->setBrush(ground);
    painter->drawRoundedRect(badge, 12, 12);
    painter->drawPixmap(badge.center().x() - 12, badge.center().y() - 12,
                        Icons::pixmap(index.data(CatalogueListModel::IconRole).toString(), AppTheme::primary, 24, ratio));

    const int right = card.right() - 16;
    const int textLeft = badge.right() + 14;
    // A price not known is said in words, quieter than a figure, and takes the room it needs.
    const QString priceText = index.data(CatalogueListModel::PriceRole).toString();
    // The model gives the price as text, so an unknown one is recognised by comparing with the
    // shared constant; both sides have to use that same wording.
    const bool priceKnown = priceText != CheckoutRules::priceNotKnown;
    const QFont price = priceKnown ? AppTheme::font(16, QFont::ExtraBold) : AppTheme::font(13, QFont::DemiBold);
    const int priceWidth = std::max(120, QFontMetrics(price).horizontalAdvance(priceText) + 4);
    // The text gets what is left of the price, with at least 130 kept free. On a card 400 wide
    // from x 0, right is 383 and textLeft 71, so a price of 120 leaves 182 and a price of 200
    // leaves 102. On a very narrow row the width stops at 0 instead of going negative.
    const int textWidth = std::max(0, right - std::max(110, priceWidth + 10) - textLeft);
    QFont name = AppTheme::font(15, QFont::Bold);
    QFont small = AppTheme::font(12.5);
    painter->setFont(name);
    painter->setPen(AppTheme::ink);
    painter->drawText(QRect(textLeft, card.top() + 12, textWidth, 24), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(name).elidedText(index.data().toString(), Qt::ElideRight, textWidth));
    painter->setFont(small);
    painter->setPen(AppTheme::muted);
    painter->drawText(QRect(textLeft, card.top() + 38, textWidth, 20), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(small).elidedText(index.data(CatalogueListModel::SubtitleRole).toString(), Qt::ElideRight, textWidth));

    painter->setFont(price);
    painter->setPen(priceKnown ? AppTheme::ink : AppTheme::muted);
    painter->drawText(QRect(right - priceWidth, card.top() + 10, priceWidth, 24), Qt::AlignRight | Qt::AlignVCenter, priceText);

    const bool added = index.data(CatalogueListModel::SelectedRole).toBool();
    const QRect chip = chipRect(option.rect);
    painter->setPen(added ? Qt::NoPen : QPen(AppTheme::primary, 1.2));
    painter->setBrush(added ? AppTheme::primary : AppTheme::primarySoft);
    painter->drawRoundedRect(QRectF(chip).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    painter->setFont(AppTheme::font(12, QFont::Bold));
    painter->setPen(added ? AppTheme::surface : AppTheme::primary);
    painter->drawText(chip, Qt::AlignCenter, added ? QStringLiteral("Added \u2713") : QStringLiteral("+ Add"));
    painter->restore();
}

// Acts on the release of the left button and emits exactly one signal: toggled on the chip, opened
// elsewhere on the card. A release in the gap below the card belongs to no card and goes to the
// base class, as do all other events.
bool CatalogueRowDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton && option.rect.adjusted(0, 0, 0, -gap).contains(mouse->position().toPoint())) {
            if (chipRect(option.rect).contains(mouse->position().toPoint()))
                Q_EMIT toggled(index);
            else
                Q_EMIT opened(index);
            return true;
        }
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}
