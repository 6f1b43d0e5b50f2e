/*
 * Shows the navigation column: a header above a scrolling list of entries that is built once, from
 * the page table, in the constructor. Clicks only emit signals; nothing here changes the selection
 * by itself. The owner answers by calling refresh() with the new place, which restyles the
 * entries, opens or closes the sub-menu and loads the user's photo when its address has changed.
 * The page table must be installed before a sidebar is made, since a later install is not picked
 * up.
 */
#include "frame/ShellSidebar.h"

#include "config/AppTheme.h"
#include "frame/NavigationEntry.h"
#include "frame/PageTable.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "widgets/AppStyle.h"
#include "widgets/DynamicAppLogo.h"
#include "widgets/Icons.h"
#include "widgets/RemotePhoto.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

ShellSidebar::ShellSidebar(bool isDrawer, QWidget *parent)
    : QWidget(parent), m_isDrawer(isDrawer)
{
    setObjectName(isDrawer ? QStringLiteral("drawerSidebar") : QStringLiteral("sidebar"));
    setAccessibleName(tr("Navigation"));
    setFixedWidth(fixedWidth);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = NavigationHeader::build(QStringLiteral("sidebar"), isDrawer ? 44 : 20, 44, this);
    m_header.logo->setObjectName(QStringLiteral("sidebarLogo"));
    column->addWidget(m_header.frame);
    m_remotePhoto = new RemotePhoto(this);
    // A null pixmap leaves m_photo as loadPhoto() cleared it; the avatar is repainted either way.
    QObject::connect(m_remotePhoto, &RemotePhoto::finished, this, [this](const QPixmap &photo) {
        if (!photo.isNull())
            m_photo = photo;
        paintAvatar();
    });

    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("sidebarScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget();
    list->setObjectName(QStringLiteral("sidebarEntries"));
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(12, 12, 12, 16);
    m_list->setSpacing(2);
    buildEntries();
    m_list->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

void ShellSidebar::refresh(const Place &place)
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();
    m_header.setTexts(branding.appName, place.userName, place.roleLine);
    const QString photo = auth.user() ? auth.user()->profilePhoto.value_or(QString()) : QString();
    // The photo is fetched only when its address changes, so a refresh for a mere change of page
    // starts no download.
    if (photo != m_photoUrl) {
        m_photoUrl = photo;
        loadPhoto();
    }
    paintAvatar();

    const Page current = place.tab;
    const bool testManagement = current == Page::testManagement;
    for (const Entry &e : m_entries) {
        // A page entry needs only its page to match; a sub-menu entry also needs its sub-tab. With
        // the test management page current and testSubTab 1, only the entry with subTab 1 is on.
        const bool on = current == e.page && (!e.sub || place.testSubTab == e.subTab);
        NavigationEntry::style(e.button, e.icon, on, e.sub);
    }
    const bool expanded = place.testMenuExpanded;
    // The menu header is not in m_entries, so it is styled apart: it is on for every sub-tab,
    // whether or not the menu is open. It exists only if the table gave the test management a
    // place in the sidebar.
    NavigationEntry::style(m_testHeader, m_testIcon, testManagement, false);
    m_testArrow->setPixmap(Icons::pixmap(expanded ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"),
                                         testManagement ? AppTheme::primary : AppTheme::muted, 20, devicePixelRatioF()));
    m_testHeader->setAccessibleDescription(expanded ? tr("Expanded") : tr("Collapsed"));
    m_subMenu->setVisible(expanded);
}

QPushButton *ShellSidebar::makeEntry(const QString &label, const QString &icon, Page page, int subTab, bool sub, const QString &objectName)
{
    // The button is recorded for refresh() but not placed: the caller adds it to a layout, which
    // gives it its parent.
    QPushButton *button = NavigationEntry::create(label, objectName, sub);
    m_entries.append({button, icon, page, subTab, sub});
    return button;
}

void ShellSidebar::addDivider()
{
    auto *line = new QFrame();
    line->setFixedHeight(1);
    AppStyle::setStyleProperty(line, "surface", QStringLiteral("divider"));
    m_list->addSpacing(6);
    m_list->addWidget(line);
    m_list->addSpacing(6);
}

void ShellSidebar::addPageEntry(const QString &label, const QString &icon, Page page)
{
    QPushButton *button = makeEntry(label, icon, page, 0, false, QStringLiteral("sidebarEntry_%1").arg(int(page)));
    QObject::connect(button, &QPushButton::clicked, this, [this, page] { Q_EMIT pageChosen(page); });
    m_list->addWidget(button);
}

void ShellSidebar::buildEntries()
{
    // The page table's rows of each block in its order, a divider between the blocks.
    bool first = true;
    // The two blocks give this order: top entries, divider, module entries, divider, sign-out. The
    // first flag keeps a divider from opening the list.
    for (const PageRow::SidebarPlace place : PageTable::sidebarPlaces) {
        if (!first)
            addDivider();
        first = false;
        for (const PageRow &row : PageTable::rows()) {
            if (row.sidebar != place)
                continue;
            if (row.page == Page::testManagement)
                addTestMenu(row);
            else
                addPageEntry(row.sidebarLabel.toString(), row.sidebarIcon.toString(), row.page);
        }
    }
    addDivider();

    auto *logout = NavigationEntry::createSignOut(QStringLiteral("sidebarLogout"), QStringLiteral("error"), AppTheme::error);
    QObject::connect(logout, &QPushButton::clicked, this, &ShellSidebar::signOutChosen);
    m_list->addWidget(logout);
}

void ShellSidebar::addTestMenu(const PageRow &row)
{
    m_testIcon = row.sidebarIcon.toString();
    m_testHeader = NavigationEntry::create(row.sidebarLabel.toString(), QStringLiteral("testManagementMenu"), false);
    m_testArrow = NavigationEntry::addArrowSlot(m_testHeader);
    // The header chooses no page: it only reports the click, and the sub-menu opens or closes when
    // refresh() gets the new testMenuExpanded.
    QObject::connect(m_testHeader, &QPushButton::clicked, this, &ShellSidebar::testMenuToggled);
    m_list->addWidget(m_testHeader);

    m_subMenu = new QWidget();
    m_subMenu->setObjectName(QStringLiteral("testManagementSubMenu"));
    auto *subColumn = new QVBoxLayout(m_subMenu);
    subColumn->setContentsMargins(0, 2, 0, 4);
    subColumn->setSpacing(2);
    const std::span<const TestViewRow> views = row.views;
    // The position in the views is the sub-tab number: the third view gets subTab 2 and the name
    // testSubEntry_2, and emits subTabChosen(2).
    for (int subTab = 0; subTab < int(views.size()); ++subTab) {
        QPushButton *button = makeEntry(views[subTab].label.toString(), views[subTab].icon.toString(), Page::testManagement,
                                        subTab, true, QStringLiteral("testSubEntry_%1").arg(subTab));
        QObject::connect(button, &QPushButton::clicked, this, [this, subTab] { Q_EMIT subTabChosen(subTab); });
        subColumn->addWidget(button);
    }
    m_list->addWidget(m_subMenu);
}

void ShellSidebar::loadPhoto()
{
    // The old photo goes first, so that one user's picture does not remain under another's name,
    // and the running fetch is cancelled even when no new one follows.
    m_photo = QPixmap();
    m_remotePhoto->cancel();
    const QUrl url(m_photoUrl);
    // Only http and https addresses are fetched; a relative path has no scheme and ends here with
    // no photo.
    if (m_photoUrl.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
        return;
    m_remotePhoto->fetch(url);
}

void ShellSidebar::paintAvatar()
{
    const qreal ratio = devicePixelRatioF();
    m_header.paintAvatar(m_photo, [this, ratio](QPainter &p) {
        if (m_photoUrl.isEmpty())
            p.drawPixmap(QRect(10, 10, 24, 24), Icons::pixmap(QStringLiteral("person"), AppTheme::onAccent, 24, ratio));
    });
}
