/*
 * Builds the frame that the catalogue and checkout pages stand in, and fills its bottom bar. A
 * page calls makePage on itself first, adds its own widgets to the returned column, then passes
 * the same Page to fillBottomBar, which lays out the bar through bottomColumn. The Page and Bar
 * structs only carry pointers; the widgets belong to the page's widget tree and go with it. The
 * amount and fee labels start empty, and showTotal writes them from the booking each time the
 * calling page refreshes.
 */
#include "screens/checkout/CheckoutKit.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "models/CheckoutRules.h"
#include "providers/BookingProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ScrollGutter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace CheckoutKit {

// Stacks four parts from top to bottom: title bar, scroll area, message room and bottom bar. Only
// the scroll area has a stretch, so it takes the height the others leave. It installs a layout on
// `page`, so it must run once, on a widget that has no layout yet.
Page makePage(QWidget *page, const QString &title, int maxWidth, QWidget *trailing, bool fillHeight)
{
    Page made;
    made.page = page;
    made.columnWidth = maxWidth;
    page->setAccessibleName(title);
    AppStyle::setStyleProperty(page, "checkoutPage", true);
    page->setAttribute(Qt::WA_StyledBackground, true);
    auto *outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new QWidget(page);
    bar->setObjectName(QStringLiteral("checkoutTitleBar"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(12, 8, 12, 8);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("checkoutBack"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setToolTip(QStringLiteral("Back"));
    back->setIcon(Icons::icon(QStringLiteral("chevron_left"), AppTheme::ink));
    back->setIconSize(QSize(24, 24));
    back->setCursor(Qt::PointingHandCursor);
    QObject::connect(back, &QToolButton::clicked, page, [page] { Router::pop(page); });
    row->addWidget(back);
    auto *name = new QLabel(title, bar);
    name->setObjectName(QStringLiteral("checkoutTitle"));
    name->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(name, AppTheme::TextRole::title, 18, QFont::Bold);
    row->addWidget(name, 1);
    // The title is centred in the room between its neighbours. Without a trailing widget, a space
    // as wide as the back button stands at the right, so that the title stays in the middle of the
    // bar.
    if (trailing) {
        trailing->setParent(bar);
        row->addWidget(trailing);
    } else {
        row->addSpacing(back->sizeHint().width());
    }
    outer->addWidget(bar);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), page);
    // Escape acts only while the focus is in this page or one of its children, so a page elsewhere
    // in the window does not go back with it.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(escape, &QShortcut::activated, page, [page] { Router::pop(page); });

    made.scroll = new QScrollArea(page);
    made.scroll->setObjectName(QStringLiteral("checkoutScroll"));
    made.scroll->setFrameShape(QFrame::NoFrame);
    made.scroll->setWidgetResizable(true);
    made.scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScrollGutter::keep(made.scroll);
    AppStyle::setStyleProperty(made.scroll, "surface", QStringLiteral("clear"));
    made.scroll->viewport()->setAutoFillBackground(false);
    outer->addWidget(made.scroll, 1);
    auto *holder = new QWidget();
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(20, 12, 20, 20);
    auto *column = new QWidget(holder);
    column->setObjectName(QStringLiteral("checkoutColumn"));
    column->setMaximumWidth(maxWidth);
    // The width hint of the contents is ignored, so a long text cannot set the column's width; the
    // stretches below and the maximum do. In a view 1000 wide with `maxWidth` 650, the margins
    // leave 960, the column stops at 650 and about 155 remains on each side. In a view 600 wide it
    // takes 100 of 102 parts of 560, about 549.
    column->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // A message stands in the column, clear of the bottom bar.
    MessageBar::keepToColumn(column);
    made.column = new QVBoxLayout(column);
    made.column->setContentsMargins(0, 0, 0, 0);
    made.column->setSpacing(12);
    centre->addStretch(1);
    // With no alignment the column is stretched to the full height of the view. AlignTop keeps it
    // at the height its contents ask for.
    centre->addWidget(column, 100, fillHeight ? Qt::Alignment() : Qt::AlignTop);
    centre->addStretch(1);
    // The scroll area takes ownership of the holder, which was made without a parent. This comes
    // after the holder has its layout, as QScrollArea requires.
    made.scroll->setWidget(holder);

    // A message stands in room of its own above the bottom bar, never over the column's
    // headings and fields.
    auto *room = new QWidget(page);
    room->setObjectName(QStringLiteral("checkoutMessageRoom"));
    MessageBar::giveRoom(room);
    outer->addWidget(room);

    made.bottom = new QWidget(page);
    made.bottom->setObjectName(QStringLiteral("checkoutBottomBar"));
    made.bottom->setAttribute(Qt::WA_StyledBackground, true);
    MessageBar::keepClearOf(made.bottom);
    outer->addWidget(made.bottom);
    return made;
}

QLabel *heading(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    AppStyle::setTextRole(label, AppTheme::TextRole::title, 16, QFont::Bold);
    return label;
}

// `role` and `weight` are plain ints, cast here to the enum types. A size of 0 leaves size and
// weight to the role, so `weight` counts only together with a positive size; a negative weight
// then means normal.
QLabel *text(const QString &text, QWidget *parent, int role, qreal size, int weight)
{
    auto *label = new QLabel(text, parent);
    if (size > 0)
        AppStyle::setTextRole(label, AppTheme::TextRole(role), size, weight < 0 ? QFont::Normal : QFont::Weight(weight));
    else
        AppStyle::setTextRole(label, AppTheme::TextRole(role));
    return label;
}

// Puts a layout on the page's bottom widget, which can hold only one, so it is called once for a
// page: either directly or through fillBottomBar, not both.
QWidget *bottomColumn(const Page &page)
{
    // Laid out as the scrolling column is: the same side margins and stretches, and the
    // room of the scroll bar beside the column.
    auto *row = new QHBoxLayout(page.bottom);
    row->setContentsMargins(20, 12, 20, 12);
    ScrollGutter::follow(page.scroll, row);
    row->addStretch(1);
    auto *inner = new QWidget(page.bottom);
    inner->setObjectName(QStringLiteral("checkoutBottomColumn"));
    inner->setMaximumWidth(page.columnWidth);
    // The same 1 : 100 : 1 stretches and the same maximum as the scrolling column, so both edges
    // line up at each window width. A change to the margins or stretches in makePage has to be
    // made here too.
    row->addWidget(inner, 100);
    row->addStretch(1);
    return inner;
}

// `buttonName` becomes the button's object name, while the visible text is also its accessible
// name. The caller connects the button and keeps the labels it needs from the returned Bar.
Bar fillBottomBar(const Page &page, const QString &caption, const QString &buttonText, const QString &buttonName)
{
    Bar bar;
    QWidget *bottom = bottomColumn(page);
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    bar.caption = text(caption, bottom, int(AppTheme::TextRole::caption));
    bar.caption->setObjectName(QStringLiteral("bottomCaption"));
    texts->addWidget(bar.caption);
    bar.amount = text(QString(), bottom, int(AppTheme::TextRole::title), 20, QFont::ExtraBold);
    bar.amount->setObjectName(QStringLiteral("bottomAmount"));
    texts->addWidget(bar.amount);
    bar.fee = text(QString(), bottom, int(AppTheme::TextRole::caption));
    bar.fee->setObjectName(QStringLiteral("homeVisitFee"));
    // Hidden until showTotal finds a fee, so that no empty line stands under the amount.
    bar.fee->hide();
    texts->addWidget(bar.fee);
    row->addLayout(texts, 1);
    bar.button = new QPushButton(buttonText, bottom);
    bar.button->setObjectName(buttonName);
    bar.button->setAccessibleName(buttonText);
    bar.button->setMinimumWidth(160);
    bar.button->setMinimumHeight(44);
    bar.button->setCursor(Qt::PointingHandCursor);
    AppStyle::setStyleProperty(bar.button, "variant", QStringLiteral("primary"));
    row->addWidget(bar.button);
    return bar;
}

void showTotal(QLabel *amount, QLabel *fee, const BookingProvider &booking)
{
    amount->setText(CheckoutRules::totalText(booking.totalAmount()));
    const Money charged = booking.homeVisitFee();
    fee->setText(CheckoutRules::homeVisitFeeText(charged));
    // The text is set in either case, but a fee of zero hides the line. It shows again as soon as
    // a later call finds a positive fee.
    fee->setVisible(charged.isPositive());
}

} // namespace CheckoutKit
