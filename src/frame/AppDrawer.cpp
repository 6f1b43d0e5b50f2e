/*
 * Builds the drawer's widgets once from the page table and keeps its header in step with the user
 * and the branding. The static open call places a new drawer in an overlay; a click on a page or
 * sub-menu entry then finds the frame, dismisses that overlay and asks the Router to switch.
 * Changes of the auth or settings state arrive at refresh, which rewrites the texts and goes on to
 * the avatar. The avatar methods share the photo, its address and a flag for a chosen image, so a
 * photo is loaded again only when its address changes.
 */
#include "frame/AppDrawer.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "frame/NavigationEntry.h"
#include "frame/NavigationShell.h"
#include "frame/PageTable.h"
#include "frame/Router.h"
#include "models/UserModel.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/RemotePhoto.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Sets both the avatar label's size and the square in which paintAvatar() centres the initial, so
// the two stay aligned.
constexpr int avatarSize = 52;

} // namespace

AppDrawer::AppDrawer(Page current, QWidget *parent) : QWidget(parent), m_current(current)
{
    setObjectName(QStringLiteral("appDrawer"));
    setAccessibleName(tr("Navigation"));
    setFixedWidth(drawerWidth);
    setAttribute(Qt::WA_StyledBackground, true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header band, as the sidebar's, 44 from the top.
    m_header = NavigationHeader::build(QStringLiteral("drawer"), 44, avatarSize, this);
    column->addWidget(m_header.frame);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget();
    list->setObjectName(QStringLiteral("drawerEntries"));
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(12, 12, 12, 12);
    m_list->setSpacing(2);
    // The page table's rows of each group in its order, each group but the first under its
    // heading.
    for (const PageRow::DrawerGroup group : PageTable::drawerGroups) {
        if (const QStringView heading = PageTable::drawerHeading(group); !heading.isEmpty())
            addHeading(heading.toString());
        // The whole table is scanned once for each group, so entries keep the table's order within
        // their group, and a row whose group is not among drawerGroups gets no entry.
        for (const PageRow &row : PageTable::rows()) {
            if (row.drawer != group)
                continue;
            if (row.page == Page::testManagement)
                m_list->addWidget(buildTestManagementDrawerSubMenu(row));
            else
                m_list->addWidget(buildDrawerItem(row.drawerIcon.toString(), row.page, row.drawerLabel.toString(),
                                                  row.drawerBadge.toString()));
        }
    }
    // Takes up the height left over, so that a short list stays at the top instead of spreading
    // out.
    m_list->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // Fixed below the list.
    auto *foot = new QFrame(this);
    foot->setObjectName(QStringLiteral("drawerFoot"));
    auto *footRow = new QVBoxLayout(foot);
    footRow->setContentsMargins(12, 10, 12, 14);
    auto *logout = NavigationEntry::createSignOut(QStringLiteral("drawerLogout"), QStringLiteral("logout"), AppTheme::danger, foot);
    connect(logout, &QPushButton::clicked, this, &AppDrawer::signOut);
    footRow->addWidget(logout);
    column->addWidget(foot);

    // Has to exist before the refresh() at the end of the constructor: a first photo address that
    // is not empty makes buildDrawerAvatar() call cancel() on it.
    m_remotePhoto = new RemotePhoto(this);
    connect(m_remotePhoto, &RemotePhoto::finished, this, [this](const QPixmap &photo) {
        // A null photo leaves m_photo as it was, empty since the address changed, and
        // m_photoChosen stays true; the avatar is then a plain disc without an initial.
        if (!photo.isNull())
            m_photo = photo;
        paintAvatar();
    });
    connect(&StateRegistry::instance().auth(), &AuthProvider::changed, this, &AppDrawer::refresh);
    connect(&StateRegistry::instance().settings(), &SettingsProvider::changed, this, &AppDrawer::refresh);
    refresh();
}

// The drawer is made without a parent and handed to the overlay as its content. The overlay is
// returned already opened.
ModalOverlay *AppDrawer::open(QWidget *host, Page current)
{
    auto *overlay = new ModalOverlay(host);
    overlay->setObjectName(QStringLiteral("appDrawerOverlay"));
    // The drawer lies over the window, outside the frame's children: it names its frame.
    if (NavigationShell *shell = NavigationShell::of(host))
        overlay->setProperty("navigationShell", QVariant::fromValue<QObject *>(shell));
    overlay->setContent(new AppDrawer(current));
    overlay->setPlacement([](const QSize &size) { return QRect(0, 0, drawerWidth, size.height()); });
    overlay->open();
    return overlay;
}

// A missing name, an empty one and one of blanks alone all give "U"; "  ana" gives "A".
QString AppDrawer::initialOf(const std::optional<QString> &name)
{
    const QString trimmed = name ? name->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("U") : trimmed.left(1).toUpper();
}

QString AppDrawer::roleLineFor(const std::optional<UserModel> &user)
{
    if (!user)
        return QStringLiteral("Senior Lab Administrator");
    // Tested before the laboratory's name, so a patient who also carries a pathologyName still
    // reads "Patient Portal".
    if (user->role == QLatin1String("patient"))
        return QStringLiteral("Patient Portal");
    if (user->pathologyName && !user->pathologyName->isEmpty())
        return *user->pathologyName;
    return QStringLiteral("Senior Lab Administrator");
}

// The result and `chosen` answer different questions. Data that decodes from base64 but is no
// image gives a null pixmap with `chosen` true, whereas broken base64 or a missing file gives no
// value and leaves `chosen` false.
std::optional<QPixmap> AppDrawer::localPhoto(const QString &address, bool *chosen)
{
    if (chosen)
        *chosen = false;
    if (address.isEmpty())
        return std::nullopt;
    if (address.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = address.indexOf(QLatin1Char(','));
        // Without a comma the whole address is decoded; its "data:" holds a colon, which base64
        // does not allow, so decoding aborts and there is no photo.
        const QByteArray text = (comma >= 0 ? address.mid(comma + 1) : address).toLatin1();
        const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        if (chosen)
            *chosen = true;
        QPixmap image;
        // The outcome is not tested: bytes that are no image leave the pixmap null, and it is
        // returned as a chosen image all the same.
        image.loadFromData(*decoded);
        return image;
    }
    // Matches "https" as well, and comes before the file test so that a web address is not looked
    // up on the disk.
    if (address.startsWith(QLatin1String("http")))
        return std::nullopt;
    if (!QFileInfo::exists(address))
        return std::nullopt;
    if (chosen)
        *chosen = true;
    return QPixmap(address);
}

void AppDrawer::refresh()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    m_header.setTexts(StateRegistry::instance().settings().branding().appName,
                      NavigationShell::userName(auth), roleLineFor(auth.user()));
    buildDrawerAvatar();
}

// Reloads the photo only when the address differs from the last one, since refresh() also runs for
// changes that have nothing to do with the photo. The repaint follows in either case, because the
// name behind the initial may have changed.
void AppDrawer::buildDrawerAvatar()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    // No user and a user without a photo both give an empty address, which clears the photo of
    // whoever was shown before.
    const QString address = auth.user() ? auth.user()->resolvedProfilePhoto().value_or(QString()) : QString();
    if (address != m_photoAddress) {
        m_photoAddress = address;
        m_photo = QPixmap();
        m_photoChosen = false;
        // The finished handler takes a photo without asking which address it belongs to, so a
        // fetch for the former address is cancelled before another begins.
        m_remotePhoto->cancel();
        if (address.startsWith(QLatin1String("http"))) {
            // Set ahead of the fetch, so that the disc stays plain while the photo is on its way
            // instead of showing the initial first.
            m_photoChosen = true;
            m_remotePhoto->fetch(QUrl(address));
        } else if (const auto image = localPhoto(address, &m_photoChosen)) {
            m_photo = *image;
        }
    }
    paintAvatar();
}

// Three outcomes are possible: the photo when there is one, a plain disc when an image was chosen
// but is not at hand, and the initial when none was chosen.
void AppDrawer::paintAvatar()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const QString initial = initialOf(auth.user() ? std::optional<QString>(auth.user()->name) : std::nullopt);
    m_header.paintAvatar(m_photo, [this, &initial](QPainter &p) {
        if (m_photoChosen)
            return;
        p.setPen(AppTheme::onAccent);
        p.setFont(AppTheme::font(20, QFont::Bold));
        p.drawText(QRectF(0, 0, avatarSize, avatarSize), Qt::AlignCenter, initial);
    });
    // Mirrors what was painted: the property holds the initial just when it is drawn, and is empty
    // for a photo or a plain disc.
    m_header.avatar->setProperty("initialShown", m_photo.isNull() && !m_photoChosen ? initial : QString());
}

// Appends to the end of m_list, so it has to be called before the entries of its group are added.
void AppDrawer::addHeading(const QString &text)
{
    auto *line = new QFrame();
    line->setFixedHeight(1);
    AppStyle::setStyleProperty(line, "surface", QStringLiteral("divider"));
    m_list->addSpacing(6);
    m_list->addWidget(line);
    auto *heading = new QLabel(text);
    AppStyle::setTextRole(heading, AppTheme::TextRole::hint);
    QFont f = AppTheme::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    heading->setFont(f);
    heading->setContentsMargins(12, 10, 12, 4);
    m_list->addWidget(heading);
}

QPushButton *AppDrawer::buildDrawerItem(const QString &icon, Page page, const QString &label, const QString &pillBadge)
{
    QPushButton *button = NavigationEntry::create(label, QStringLiteral("drawerEntry_%1").arg(int(page)), false);
    NavigationEntry::style(button, icon, page == m_current, false);
    if (!pillBadge.isEmpty()) {
        auto *pill = new QLabel(pillBadge, button);
        pill->setObjectName(QStringLiteral("drawerPill"));
        pill->setFont(AppTheme::font(10, QFont::ExtraBold));
        // The pill lies over the button; without this the pointer would meet the label there and
        // not the entry beneath.
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        NavigationEntry::addTrailing(button, pill);
    }
    connect(button, &QPushButton::clicked, this, [this, page] { select(page); });
    return button;
}

// Sets m_testRow, m_testArrow and m_subMenu, which toggleTestMenu() uses without a null test; the
// row's click is the way into that method.
QWidget *AppDrawer::buildTestManagementDrawerSubMenu(const PageRow &row)
{
    auto *block = new QWidget();
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_testRow = NavigationEntry::create(row.drawerLabel.toString(), QStringLiteral("drawerTestManagement"), false, block);
    // Passed as not current whatever page the drawer was opened for, unlike the plain entries,
    // which compare their page with m_current.
    NavigationEntry::style(m_testRow, row.drawerIcon.toString(), false, false);
    m_testArrow = NavigationEntry::addArrowSlot(m_testRow);
    connect(m_testRow, &QPushButton::clicked, this, &AppDrawer::toggleTestMenu);
    column->addWidget(m_testRow);

    m_subMenu = new QWidget(block);
    m_subMenu->setObjectName(QStringLiteral("drawerTestSubMenu"));
    auto *subs = new QVBoxLayout(m_subMenu);
    subs->setContentsMargins(0, 2, 0, 4);
    subs->setSpacing(2);
    const std::span<const TestViewRow> views = row.views;
    // The position in `views` is the sub-tab number that reaches the Router, so the order of the
    // table's views carries meaning.
    for (int subTab = 0; subTab < int(views.size()); ++subTab)
        subs->addWidget(buildDrawerSubItem(views[subTab].icon.toString(), subTab, views[subTab].label.toString()));
    column->addWidget(m_subMenu);
    // Hidden and with the arrow down, to agree with m_testOpen, which has no value yet and reads
    // as closed.
    m_subMenu->setVisible(false);
    m_testArrow->setPixmap(Icons::pixmap(QStringLiteral("keyboard_arrow_down"), AppTheme::muted, 20, devicePixelRatioF()));
    return block;
}

QPushButton *AppDrawer::buildDrawerSubItem(const QString &icon, int subTab, const QString &label)
{
    QPushButton *button = NavigationEntry::create(label, QStringLiteral("drawerSubEntry_%1").arg(subTab), true);
    NavigationEntry::style(button, icon, false, true);
    connect(button, &QPushButton::clicked, this, [this, subTab] { selectSubTab(subTab); });
    return button;
}

// Unfolding also moves the frame to the first test view while the drawer stays open; folding
// changes no page.
void AppDrawer::toggleTestMenu()
{
    const bool open = !isTestOpen();
    m_testOpen = open;
    m_subMenu->setVisible(open);
    m_testArrow->setPixmap(Icons::pixmap(open ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"),
                                         AppTheme::muted, 20, devicePixelRatioF()));
    m_testRow->setAccessibleDescription(open ? tr("Expanded") : tr("Collapsed"));
    if (open)
        Router::goTestManagement(this, 0);
}

// Does nothing when the drawer does not lie in an overlay.
void AppDrawer::closeDrawer()
{
    if (ModalOverlay *overlay = ModalOverlay::enclosing(this))
        overlay->dismiss();
}

void AppDrawer::select(Page page)
{
    // Closed, the drawer no longer lies in its frame's overlay: the frame is named first.
    QPointer<NavigationShell> shell = NavigationShell::of(this);
    closeDrawer();
    // The guarded pointer is empty when no frame was found, and also when the frame was destroyed
    // while the drawer closed.
    if (shell)
        Router::go(shell, page);
}

// Keeps the order of select(): find the frame, close, then switch, with the view's position as the
// sub-tab.
void AppDrawer::selectSubTab(int subTab)
{
    QPointer<NavigationShell> shell = NavigationShell::of(this);
    closeDrawer();
    if (shell)
        Router::goTestManagement(shell, subTab);
}

void AppDrawer::signOut()
{
    closeDrawer();
    // The main frame announces the end of the session, and the window goes back to the
    // sign-in screen.
    auto run = StateRegistry::instance().auth().logout();
}
