/*
 * Shows a fixed list of notices as cards, with an unread mark on each that needs one and a button
 * that clears them all. The cards are built once in the constructor; from then on only their read
 * state changes, through refreshCard(). m_entries and m_cards run in parallel, so an index means
 * the same notice in both, and a change to one list has to be matched in the other. The read state
 * lives in memory and starts afresh with each new page.
 */
#include "screens/notifications/NotificationsScreen.h"

#include "config/AppTheme.h"
#include "frame/Router.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/WrapLabel.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The icon on a round wash of its own colour.
QPixmap badgePixmap(const QString &icon, const QColor &accent, qreal ratio)
{
    // The buffer is sized in device pixels while the drawing below uses logical ones: at a ratio
    // of 2 it is 88 by 88 pixels but still paints as 44 by 44. This keeps the badge sharp on dense
    // screens.
    QPixmap badge(QSize(44, 44) * ratio);
    badge.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, so it is cleared before the circle is drawn; the corners
    // stay transparent.
    badge.fill(Qt::transparent);
    QPainter painter(&badge);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor wash = accent;
    wash.setAlphaF(0.12);
    painter.setPen(Qt::NoPen);
    painter.setBrush(wash);
    painter.drawEllipse(QRectF(0, 0, 44, 44));
    // A 22 icon in a 44 circle leaves (44 - 22) / 2 = 11 on each side.
    painter.drawPixmap(QRect(11, 11, 22, 22), Icons::pixmap(icon, accent, 22, ratio));
    return badge;
}
} // namespace

// Each row gives title, message, time, icon, accent and the unread flag, in that order. The first
// two are unread, so unreadCount() starts at 2. The times are plain text and do not advance.
QList<NotificationsScreen::Entry> NotificationsScreen::entries()
{
    return {
        {QStringLiteral("Test Report Approved"),
         QStringLiteral("Your official diagnostic report for Thyroid & Biochemical Panel (MGH35451J) is signed and ready for download."),
         QStringLiteral("10 mins ago"), QStringLiteral("verified"), AppTheme::success, true},
        {QStringLiteral("Sample Barcode In Lab"),
         QStringLiteral("Sample EDTA tube BC-884920 has been scanned into the central clinical chemistry analyzer."),
         QStringLiteral("1 hour ago"), QStringLiteral("biotech"), AppTheme::primary, true},
        {QStringLiteral("Home Sample Collection Confirmed"),
         QStringLiteral("Phlebotomist Ravi Kumar has been assigned for tomorrow at 09:30 AM."), QStringLiteral("Yesterday"),
         QStringLiteral("apartment"), AppTheme::warningIcon, false},
        {QStringLiteral("Desktop Sync Watchdog"),
         QStringLiteral("Background sync engine successfully synced 2 offline test orders to the live cloud server."),
         QStringLiteral("2 days ago"), QStringLiteral("cloud_done"), AppTheme::info, false},
    };
}

NotificationsScreen::NotificationsScreen(QWidget *parent) : QWidget(parent), m_entries(entries())
{
    setObjectName(QStringLiteral("notificationsScreen"));
    // A plain QWidget subclass does not paint a style sheet background unless this attribute is
    // set.
    setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("standInBar"));
    bar->setFixedHeight(56);
    column->addWidget(bar);
    // The title stands in the middle of the bar, over the middle of the column of cards,
    // whatever the widths of the buttons at its sides: the three share one cell.
    auto *row = new QGridLayout(bar);
    // The side margins are equal; unequal ones would move the title off the middle of the bar.
    row->setContentsMargins(13, 0, 13, 0);
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("standInBack"));
    back->setAccessibleName(QStringLiteral("Back"));
    back->setToolTip(QStringLiteral("Back"));
    back->setIcon(Icons::icon(QStringLiteral("chevron_left"), AppTheme::ink));
    back->setIconSize(QSize(26, 26));
    connect(back, &QToolButton::clicked, this, &NotificationsScreen::goBack);
    auto *title = new QLabel(QStringLiteral("Notifications"), bar);
    title->setObjectName(QStringLiteral("notificationsTitle"));
    title->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(title, AppTheme::TextRole::title, 18, QFont::Bold);
    // AlignCenter keeps the label at its own size. Filling the shared cell, it would lie over the
    // back button, which was created earlier, and take its clicks.
    row->addWidget(title, 0, 0, Qt::AlignCenter);
    row->addWidget(back, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    auto *markAll = new QPushButton(QStringLiteral("Mark all read"), bar);
    markAll->setObjectName(QStringLiteral("markAllReadButton"));
    markAll->setAccessibleName(markAll->text());
    connect(markAll, &QPushButton::clicked, this, &NotificationsScreen::markAllRead);
    row->addWidget(markAll, 0, 0, Qt::AlignRight | Qt::AlignVCenter);

    auto *scroll = new QScrollArea(this);
    // The page follows the width of the viewport, so long texts wrap instead of scrolling
    // sideways.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    column->addWidget(scroll, 1);
    auto *page = new QWidget(scroll);
    page->setObjectName(QStringLiteral("notificationsPage"));
    scroll->setWidget(page);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 16);
    auto *list = new QWidget(page);
    // The list takes the width first, up to 800, and the two stretches share what is left. A
    // viewport of 1032 less the margins of 32 gives 1000, so 100 stays free on each side.
    list->setMaximumWidth(800);
    centre->addStretch(0);
    centre->addWidget(list, 1, Qt::AlignTop);
    centre->addStretch(0);
    auto *cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(12);
    for (int i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries[i];
        auto *card = new QFrame(list);
        card->setObjectName(QStringLiteral("notificationCard"));
        // Cards can be reached with the Tab key, so their accessible name and description can be
        // read out, but a click does not focus them.
        card->setFocusPolicy(Qt::TabFocus);
        auto *cardRow = new QHBoxLayout(card);
        cardRow->setContentsMargins(14, 14, 14, 14);
        cardRow->setSpacing(12);
        auto *badge = new QLabel(card);
        badge->setFixedSize(44, 44);
        badge->setPixmap(badgePixmap(entry.icon, entry.accent, devicePixelRatioF()));
        cardRow->addWidget(badge, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout();
        texts->setSpacing(4);
        auto *titleRow = new QHBoxLayout();
        auto *heading = new WrapLabel(entry.title, card);
        AppStyle::setTextRole(heading, AppTheme::TextRole::title, 15, QFont::Bold);
        heading->setWordWrap(true);
        titleRow->addWidget(heading, 1);
        auto *dot = new QLabel(card);
        // refreshCard() finds the dot by this name. All cards use the same one, which works
        // because the search starts from a single card.
        dot->setObjectName(QStringLiteral("unreadDot"));
        dot->setFixedSize(8, 8);
        titleRow->addWidget(dot, 0, Qt::AlignVCenter);
        texts->addLayout(titleRow);
        auto *message = new WrapLabel(entry.message, card);
        message->setWordWrap(true);
        AppStyle::setTextRole(message, AppTheme::TextRole::paragraph);
        texts->addWidget(message);
        auto *time = new QLabel(entry.time, card);
        AppStyle::setTextRole(time, AppTheme::TextRole::hint);
        texts->addWidget(time);
        cardRow->addLayout(texts, 1);
        cards->addWidget(card);
        // The card must be in the list before refreshCard(i) looks it up at that index. This first
        // refresh also sets the dot and the accessible texts, so building and later changes share
        // one path.
        m_cards << card;
        refreshCard(i);
    }
    cards->addStretch(1);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limits Escape to when the focus is on this page or inside it; the default context would
    // react anywhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &NotificationsScreen::goBack);
}

int NotificationsScreen::unreadCount() const
{
    return int(std::count_if(m_entries.cbegin(), m_entries.cend(), [](const Entry &e) { return e.unread; }));
}

// Brings one card in line with its entry. The index must be valid in both lists, as neither access
// is checked by hand.
void NotificationsScreen::refreshCard(int index)
{
    const Entry &entry = m_entries[index];
    QFrame *card = m_cards[index];
    AppStyle::setStyleProperty(card, "unread", entry.unread);
    // A hidden dot gives its room in the title row back to the heading.
    if (auto *dot = card->findChild<QLabel *>(QStringLiteral("unreadDot")))
        dot->setVisible(entry.unread);
    // The dot means nothing to a screen reader, so the state is put into words: "Test Report
    // Approved, unread" becomes "Test Report Approved" once read.
    card->setAccessibleName(entry.title + (entry.unread ? QStringLiteral(", unread") : QString()));
    card->setAccessibleDescription(entry.message + QStringLiteral(" ") + entry.time);
}

void NotificationsScreen::markAllRead()
{
    // The notices live on this page only: marking them read changes what it shows, and the
    // message says no more than that.
    const int marked = unreadCount();
    // The count has to be taken before this loop, which leaves no entry unread. Each flag is
    // cleared before its card is refreshed, since refreshCard() reads the entry.
    for (int i = 0; i < m_entries.size(); ++i) {
        m_entries[i].unread = false;
        refreshCard(i);
    }
    // The first press finds 2 unread and confirms the change; a second finds 0 and says that they
    // were read already.
    MessageBar::show(this, marked > 0 ? QStringLiteral("All notifications marked as read.") : QStringLiteral("All notifications are already read."));
}

// The back button and Escape both end here, so leaving the page works the same either way.
void NotificationsScreen::goBack() { Router::pop(this); }
