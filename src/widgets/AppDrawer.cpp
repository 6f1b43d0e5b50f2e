/*
 * Builds the slide-in navigation drawer: a header with app name and user, a scrolling list of
 * entries and a fixed logout button. open() puts a new drawer in a modal overlay at the left edge
 * of the window. Clicking an entry looks up the navigation shell, dismisses the overlay and then
 * asks the shell to switch. Changes in the shared auth and settings providers lead to refresh(),
 * which rewrites the header texts and reloads the avatar only if its address differs.
 */
#include "widgets/AppDrawer.h"

#include "config/AppTheme.h"
#include "models/UserModel.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "widgets/DynamicAppLogo.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/NavigationShell.h"

#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int avatarSize = 52;

// Gives a row its icon, font and colours. The first placeholder is used for both top and bottom
// padding, so a sub row gets 8px 12px 8px 34px and a main row 10px 12px 10px 12px; the larger left
// padding is what indents the sub rows.
void styleRow(QPushButton *button, const QString &icon, bool current, bool sub)
{
    const QColor accent = AppTheme::primary;
    button->setIcon(Icons::icon(icon, current ? accent : AppTheme::muted));
    button->setFont(AppTheme::font(sub ? 13.5 : 14, current ? QFont::Bold : QFont::Medium));
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 12px; padding: %1px 12px %1px %2px;"
                                         " color: %3; background-color: %4; } QPushButton:hover { background-color: %5; }")
                              .arg(sub ? 8 : 10)
                              .arg(sub ? 34 : 12)
                              .arg(AppTheme::css(current ? accent : AppTheme::slate),
                                   current ? AppTheme::css(AppTheme::primarySoft) : QStringLiteral("transparent"),
                                   AppTheme::css(AppTheme::primarySoft)));
    button->setProperty("current", current);
}

} // namespace

// Stacks the header, the list and the foot in one column. m_list has to exist before the first
// addHeading() call, which appends to it, and the header labels before refresh(), which writes to
// them.
AppDrawer::AppDrawer(int currentIndex, QWidget *parent) : QWidget(parent), m_currentIndex(currentIndex)
{
    setObjectName(QStringLiteral("appDrawer"));
    setAccessibleName(tr("Navigation"));
    setFixedWidth(drawerWidth);
    // A plain QWidget subclass does not paint its style sheet background without this attribute.
    setAttribute(Qt::WA_StyledBackground, true);
    // The object name in the selector keeps the rule from spreading to the widgets inside the
    // drawer.
    setStyleSheet(QStringLiteral("QWidget#appDrawer { background-color: #FFFFFF; }"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header band, as the sidebar's, 44 from the top.
    auto *header = new QFrame(this);
    header->setObjectName(QStringLiteral("drawerHeader"));
    header->setStyleSheet(QStringLiteral("QFrame#drawerHeader { border-bottom-right-radius: 28px;"
                                         " background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #3B82F6, stop:1 #1D4ED8); }"));
    auto *head = new QVBoxLayout(header);
    head->setContentsMargins(18, 44, 18, 20);
    head->setSpacing(16);
    auto *brand = new QHBoxLayout();
    brand->setSpacing(10);
    auto *logo = new DynamicAppLogo(28, 8, AppTheme::surface, std::nullopt, QMargins(2, 2, 2, 2), header);
    logo->setAccessibleName(tr("Application logo"));
    brand->addWidget(logo);
    m_appName = new ElidedLabel(QString(), header);
    m_appName->setObjectName(QStringLiteral("drawerAppName"));
    m_appName->setFont(AppTheme::font(17, QFont::Bold));
    m_appName->setColor(Qt::white);
    brand->addWidget(m_appName, 1);
    head->addLayout(brand);
    auto *userRow = new QHBoxLayout();
    userRow->setSpacing(12);
    m_avatar = new QLabel(header);
    m_avatar->setObjectName(QStringLiteral("drawerAvatar"));
    m_avatar->setAccessibleName(tr("Profile photo"));
    m_avatar->setFixedSize(avatarSize, avatarSize);
    userRow->addWidget(m_avatar);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(2);
    m_userName = new ElidedLabel(QString(), header);
    m_userName->setObjectName(QStringLiteral("drawerUserName"));
    m_userName->setFont(AppTheme::font(15, QFont::DemiBold));
    m_userName->setColor(Qt::white);
    texts->addWidget(m_userName);
    m_role = new ElidedLabel(QString(), header);
    m_role->setObjectName(QStringLiteral("drawerUserRole"));
    m_role->setFont(AppTheme::font(12.5, QFont::Normal));
    m_role->setColor(QColor(0xDB, 0xEA, 0xFE));
    texts->addWidget(m_role);
    userRow->addLayout(texts, 1);
    head->addLayout(userRow);
    column->addWidget(header);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the width of the viewport, so with the horizontal bar off its rows follow the
    // drawer's width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget();
    list->setObjectName(QStringLiteral("drawerEntries"));
    list->setStyleSheet(QStringLiteral("QWidget#drawerEntries { background: #FFFFFF; }"));
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(12, 12, 12, 12);
    m_list->setSpacing(2);
    // The second argument is the tab number handed to NavigationShell::selectTab(), not the
    // position in the list, which is why 7 comes before 5 further down. Rows can be reordered
    // freely as long as each keeps its number.
    m_list->addWidget(_buildDrawerItem(QStringLiteral("dashboard"), 0, QStringLiteral("Dashboard Overview")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("add_circle"), 1, QStringLiteral("New Booking (3-Step)")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("groups"), 2, QStringLiteral("All Patients")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("assignment"), 3, QStringLiteral("All Bookings")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("description"), 4, QStringLiteral("Diagnostic Reports")));
    addHeading(QStringLiteral("CLINICAL MODULES"));
    // This block has no tab number; its rows go through openTestManagement() with a sub tab
    // instead.
    m_list->addWidget(_buildTestManagementDrawerSubMenu());
    m_list->addWidget(_buildDrawerItem(QStringLiteral("medical_services"), 7, QStringLiteral("Doctor Referral Ledger")));
    addHeading(QStringLiteral("FINANCE & LAB OPERATIONS"));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("receipt_long"), 5, QStringLiteral("Invoices & Billing")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("inventory_2"), 8, QStringLiteral("Reagent Inventory")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("account_balance_wallet"), 9, QStringLiteral("Income & Expense (P&L)")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("analytics"), 14, QStringLiteral("Reports & Analytics")));
    addHeading(QStringLiteral("LAB ADMINISTRATION"));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("manage_accounts"), 11, QStringLiteral("Staff Management")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("chat_bubble"), 16, QStringLiteral("WhatsApp QR Login"), QStringLiteral("QR"),
                                       QColor(0xDC, 0xFC, 0xE7), QColor(0x15, 0x80, 0x3D)));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("tune"), 15, QStringLiteral("Lab Settings")));
    m_list->addWidget(_buildDrawerItem(QStringLiteral("person"), 12, QStringLiteral("My Profile & Settings")));
    // Takes up the spare height so the rows stay together at the top when the list is shorter than
    // the viewport.
    m_list->addStretch(1);
    scroll->setWidget(list);
    // Only the list has a stretch factor, so it absorbs the height changes while header and foot
    // keep their size.
    column->addWidget(scroll, 1);

    // Fixed below the list.
    auto *foot = new QFrame(this);
    foot->setObjectName(QStringLiteral("drawerFoot"));
    foot->setStyleSheet(QStringLiteral("QFrame#drawerFoot { background: #FFFFFF; border-top: 1px solid %1; }").arg(AppTheme::css(AppTheme::divider)));
    auto *footRow = new QVBoxLayout(foot);
    footRow->setContentsMargins(12, 10, 12, 14);
    auto *logout = new QPushButton(QStringLiteral("Logout Session"), foot);
    logout->setObjectName(QStringLiteral("drawerLogout"));
    logout->setAccessibleName(QStringLiteral("Logout Session"));
    logout->setCursor(Qt::PointingHandCursor);
    logout->setIcon(Icons::icon(QStringLiteral("logout"), AppTheme::danger));
    logout->setIconSize(QSize(20, 20));
    logout->setFont(AppTheme::font(14, QFont::DemiBold));
    logout->setStyleSheet(QStringLiteral("QPushButton { text-align: left; border: none; border-radius: 12px; padding: 10px 12px;"
                                         " color: %1; background-color: %2; } QPushButton:hover { background-color: %3; }")
                              .arg(AppTheme::css(AppTheme::danger), AppTheme::css(AppTheme::errorSoft), AppTheme::css(AppTheme::dangerSoft)));
    connect(logout, &QPushButton::clicked, this, &AppDrawer::signOut);
    footRow->addWidget(logout);
    column->addWidget(foot);

    // With the drawer as receiver, Qt drops both connections when it is destroyed, so the
    // longer-lived providers cannot call into a closed drawer.
    connect(&StateRegistry::instance().auth(), &AuthProvider::changed, this, &AppDrawer::refresh);
    connect(&StateRegistry::instance().settings(), &SettingsProvider::changed, this, &AppDrawer::refresh);
    // The header labels were created with empty texts; this first call fills them without waiting
    // for a provider to change.
    refresh();
}

// Makes a fresh drawer on each call, so currentIndex is fixed for the drawer's lifetime and
// decides which row is highlighted. The overlay is returned already open.
ModalOverlay *AppDrawer::open(QWidget *host, int currentIndex)
{
    auto *overlay = new ModalOverlay(host);
    overlay->setObjectName(QStringLiteral("appDrawerOverlay"));
    // The drawer lies over the window, outside the frame's children: it names its frame.
    if (NavigationShell *shell = NavigationShell::of(host))
        overlay->setProperty("navigationShell", QVariant::fromValue<QObject *>(shell));
    overlay->setContent(new AppDrawer(currentIndex));
    // Pins the drawer to the left edge at its fixed width and over the full height: a size of 1024
    // by 768 gives a rectangle 768 high starting at 0, 0.
    overlay->setPlacement([](const QSize &size) { return QRect(0, 0, drawerWidth, size.height()); });
    overlay->open();
    return overlay;
}

// Returns the letter drawn when there is no photo. Surrounding spaces are ignored, so "  lab
// admin" gives "L"; a missing or blank name gives "U".
QString AppDrawer::initialOf(const std::optional<QString> &name)
{
    const QString trimmed = name ? name->trimmed() : QString();
    return trimmed.isEmpty() ? QStringLiteral("U") : trimmed.left(1).toUpper();
}

QString AppDrawer::roleLineFor(const std::optional<UserModel> &user)
{
    if (!user)
        return QStringLiteral("Senior Lab Administrator");
    // Tested before the pathology name, so a patient whose record also carries one still reads as
    // "Patient Portal".
    if (user->role == QLatin1String("patient"))
        return QStringLiteral("Patient Portal");
    if (user->pathologyName && !user->pathologyName->isEmpty())
        return *user->pathologyName;
    return QStringLiteral("Senior Lab Administrator");
}

// Loads a photo that needs no network. An empty result means the address gives nothing to load
// here. A null pixmap with chosen set to true means a photo was named but could not be read as an
// image, and paintAvatar() then draws no initial. The chosen pointer may be null.
std::optional<QPixmap> AppDrawer::localPhoto(const QString &address, bool *chosen)
{
    if (chosen)
        *chosen = false;
    if (address.isEmpty())
        return std::nullopt;
    if (address.startsWith(QLatin1String("data:"))) {
        const qsizetype comma = address.indexOf(QLatin1Char(','));
        // The image data is what follows the first comma. Without a comma the whole address is
        // decoded, and its colon makes the strict decoding fail, so the result is empty.
        const QByteArray text = (comma >= 0 ? address.mid(comma + 1) : address).toLatin1();
        const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        if (chosen)
            *chosen = true;
        QPixmap image;
        image.loadFromData(*decoded);
        return image;
    }
    // Covers https as well; _buildDrawerAvatar() downloads these addresses itself.
    if (address.startsWith(QLatin1String("http")))
        return std::nullopt;
    if (!QFileInfo::exists(address))
        return std::nullopt;
    // Set once the file is known to exist, before it is read, so an existing file that is no image
    // still counts as chosen.
    if (chosen)
        *chosen = true;
    return QPixmap(address);
}

// Runs at construction and on each change signal of either provider. With nobody signed in, the
// name falls back to the shell's placeholder and the role line to its default.
void AppDrawer::refresh()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const QString appName = StateRegistry::instance().settings().branding().appName;
    m_appName->setText(appName.isEmpty() ? QStringLiteral("Quillon Suite") : appName);
    m_userName->setText(auth.user() ? auth.user()->name : NavigationShell::placeholderUserName());
    m_role->setText(roleLineFor(auth.user()));
    _buildDrawerAvatar();
}

void AppDrawer::_buildDrawerAvatar()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const QString address = auth.user() ? auth.user()->resolvedProfilePhoto().value_or(QString()) : QString();
    // Many refreshes leave the photo as it was; comparing addresses keeps them from starting the
    // download again, and they go straight to repainting.
    if (address != m_photoAddress) {
        m_photoAddress = address;
        // The old picture is dropped before anything new is loaded, so one user's photo is not
        // shown beside another's name while a download runs or after it fails.
        m_photo = QPixmap();
        m_photoChosen = false;
        // The aborted reply still emits finished, and its handler frees it; the error it carries
        // keeps it from setting m_photo.
        if (m_reply)
            m_reply->abort();
        if (address.startsWith(QLatin1String("http"))) {
            // Set before the download ends, so the disc stays empty while waiting instead of
            // showing the initial first. It remains set if the download fails, and the disc then
            // stays empty.
            m_photoChosen = true;
            // Created at the first web photo and owned by the drawer, so a drawer with a local
            // photo or none does without it.
            if (!m_network)
                m_network = new QNetworkAccessManager(this);
            QNetworkRequest request{QUrl(address)};
            // The value is in milliseconds: after 12 seconds without any data the request is
            // aborted, and the handler below then runs with an error.
            request.setTransferTimeout(12000);
            QNetworkReply *reply = m_network->get(request);
            m_reply = reply;
            connect(reply, &QNetworkReply::finished, this, [this, reply] {
                // Comes before the check for an outdated reply, so replies that are ignored are
                // freed too.
                reply->deleteLater();
                // A reply to an earlier address may finish after a newer request has started; its
                // image must not replace the newer one.
                if (reply != m_reply)
                    return;
                QPixmap loaded;
                // A reply can succeed and still not hold an image, so m_photo changes only if the
                // data also decodes.
                if (reply->error() == QNetworkReply::NoError && loaded.loadFromData(reply->readAll()))
                    m_photo = loaded;
                paintAvatar();
            });
        } else if (const auto image = localPhoto(address, &m_photoChosen)) {
            m_photo = *image;
        }
    }
    // Also runs while a download is pending, so the label has a disc at once; the finished handler
    // paints it again.
    paintAvatar();
}

// Redraws the whole avatar from m_photo and m_photoChosen, with three outcomes: the photo, an
// empty disc for a chosen photo that is not there, or the initial when none was chosen.
void AppDrawer::paintAvatar()
{
    const qreal ratio = devicePixelRatioF();
    // The canvas is sized in device pixels while drawing uses logical ones: at a ratio of 2 it has
    // 104 by 104 pixels but is still addressed as 52 by 52, which keeps the edge sharp.
    QPixmap canvas(QSize(avatarSize, avatarSize) * ratio);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::transparent);
    QPainter p(&canvas);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, avatarSize, avatarSize));
    // White at an alpha of 60 out of 255 lets the blue header show through; this disc is the
    // backdrop in all three cases.
    p.fillPath(circle, QColor(255, 255, 255, 60));
    const AuthProvider &auth = StateRegistry::instance().auth();
    const QString initial = initialOf(auth.user() ? std::optional<QString>(auth.user()->name) : std::nullopt);
    if (!m_photo.isNull()) {
        // Keeps the square picture from painting over the transparent corners outside the disc.
        p.setClipPath(circle);
        p.drawPixmap(QRect(0, 0, avatarSize, avatarSize),
                     m_photo.scaled(QSize(avatarSize, avatarSize) * ratio, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
    } else if (!m_photoChosen) {
        p.setPen(Qt::white);
        p.setFont(AppTheme::font(20, QFont::Bold));
        p.drawText(QRectF(0, 0, avatarSize, avatarSize), Qt::AlignCenter, initial);
    }
    // The painter must let go of the canvas before the label takes it.
    p.end();
    m_avatar->setPixmap(canvas);
    // Records what was drawn, using the same condition as above: the letter if the initial is
    // visible, otherwise an empty string.
    m_avatar->setProperty("initialShown", m_photo.isNull() && !m_photoChosen ? initial : QString());
}

// Appends a gap, a dividing line and a caption at the current end of m_list, so it has to be
// called between the rows it separates. The widgets start without a parent and get one when the
// layout takes them in.
void AppDrawer::addHeading(const QString &text)
{
    auto *line = new QFrame();
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background-color: %1; border: none;").arg(AppTheme::css(AppTheme::divider)));
    m_list->addSpacing(6);
    m_list->addWidget(line);
    auto *heading = new QLabel(text);
    QFont f = AppTheme::font(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    heading->setFont(f);
    heading->setContentsMargins(12, 10, 12, 4);
    heading->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(AppTheme::css(AppTheme::hint)));
    m_list->addWidget(heading);
}

QPushButton *AppDrawer::_buildDrawerItem(const QString &icon, int index, const QString &label, const QString &pillBadge,
                                         const QColor &pillBgColor, const QColor &pillTextColor)
{
    // A button reads a single ampersand as a shortcut marker and hides it, so "Invoices & Billing"
    // is passed as "Invoices && Billing". The accessible name keeps the plain label.
    auto *button = new QPushButton(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    button->setObjectName(QStringLiteral("drawerEntry_%1").arg(index));
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(20, 20));
    styleRow(button, icon, index == m_currentIndex, false);
    if (!pillBadge.isEmpty()) {
        // A layout on the button itself lays the badge over its right end, with the stretch
        // pushing it there; the button still draws its own icon and text.
        auto *row = new QHBoxLayout(button);
        row->setContentsMargins(0, 0, 10, 0);
        row->addStretch(1);
        auto *pill = new QLabel(pillBadge, button);
        pill->setObjectName(QStringLiteral("drawerPill"));
        pill->setFont(AppTheme::font(10, QFont::ExtraBold));
        // Clicks on the badge reach the button below, so the whole row reacts.
        pill->setAttribute(Qt::WA_TransparentForMouseEvents);
        pill->setStyleSheet(QStringLiteral("QLabel { color: %1; background-color: %2; border-radius: 8px; padding: 1px 7px; }")
                                .arg(AppTheme::css(pillTextColor), AppTheme::css(pillBgColor)));
        row->addWidget(pill);
    }
    connect(button, &QPushButton::clicked, this, [this, index] { select(index); });
    return button;
}

// Builds the foldable block: a parent row with an arrow and, under it, the container for the five
// sub rows. toggleTestMenu() later changes m_testRow, m_testArrow and m_subMenu, so all three are
// kept as members.
QWidget *AppDrawer::_buildTestManagementDrawerSubMenu()
{
    auto *block = new QWidget();
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    m_testRow = new QPushButton(QStringLiteral("Test Management"), block);
    m_testRow->setObjectName(QStringLiteral("drawerTestManagement"));
    m_testRow->setAccessibleName(QStringLiteral("Test Management"));
    m_testRow->setCursor(Qt::PointingHandCursor);
    m_testRow->setIconSize(QSize(20, 20));
    styleRow(m_testRow, QStringLiteral("biotech"), false, false);
    auto *arrowRow = new QHBoxLayout(m_testRow);
    arrowRow->setContentsMargins(0, 0, 10, 0);
    arrowRow->addStretch(1);
    m_testArrow = new QLabel(m_testRow);
    m_testArrow->setFixedSize(20, 20);
    m_testArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    arrowRow->addWidget(m_testArrow);
    connect(m_testRow, &QPushButton::clicked, this, &AppDrawer::toggleTestMenu);
    column->addWidget(m_testRow);

    m_subMenu = new QWidget(block);
    m_subMenu->setObjectName(QStringLiteral("drawerTestSubMenu"));
    auto *subs = new QVBoxLayout(m_subMenu);
    subs->setContentsMargins(0, 2, 0, 4);
    subs->setSpacing(2);
    subs->addWidget(_buildDrawerSubItem(QStringLiteral("account_tree"), 0, QStringLiteral("Test Master")));
    subs->addWidget(_buildDrawerSubItem(QStringLiteral("bookmarks"), 1, QStringLiteral("Test Profile")));
    subs->addWidget(_buildDrawerSubItem(QStringLiteral("science"), 2, QStringLiteral("All Tests")));
    subs->addWidget(_buildDrawerSubItem(QStringLiteral("colorize"), 3, QStringLiteral("Sample Types")));
    subs->addWidget(_buildDrawerSubItem(QStringLiteral("calculate"), 4, QStringLiteral("Test Calculations & Formula")));
    column->addWidget(m_subMenu);
    // Hidden explicitly, so showing the drawer does not reveal it; the down arrow set next matches
    // this folded state.
    m_subMenu->setVisible(false);
    m_testArrow->setPixmap(Icons::pixmap(QStringLiteral("keyboard_arrow_down"), AppTheme::muted, 20, devicePixelRatioF()));
    return block;
}

// Sub rows are never highlighted, since styleRow() is told they are not current. The number is a
// sub tab for openTestManagement() and is separate from the tab numbers of the main rows, so 0 to
// 4 may occur in both.
QPushButton *AppDrawer::_buildDrawerSubItem(const QString &icon, int subTab, const QString &label)
{
    auto *button = new QPushButton(QString(label).replace(QLatin1Char('&'), QStringLiteral("&&")));
    button->setObjectName(QStringLiteral("drawerSubEntry_%1").arg(subTab));
    button->setAccessibleName(label);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(18, 18));
    styleRow(button, icon, false, true);
    connect(button, &QPushButton::clicked, this, [this, subTab] { selectSubTab(subTab); });
    return button;
}

// Unfolding also opens sub tab 0 and leaves the drawer up, so another sub entry can still be
// picked. Folding only hides the rows and does not navigate.
void AppDrawer::toggleTestMenu()
{
    const bool open = !_isTestOpen();
    m_testOpen = open;
    m_subMenu->setVisible(open);
    m_testArrow->setPixmap(Icons::pixmap(open ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"),
                                         AppTheme::muted, 20, devicePixelRatioF()));
    m_testRow->setAccessibleDescription(open ? tr("Expanded") : tr("Collapsed"));
    if (open)
        NavigationShell::openTestManagement(this, 0);
}

void AppDrawer::closeDrawer()
{
    // A drawer that is not inside an overlay is left as it is.
    if (ModalOverlay *overlay = ModalOverlay::enclosing(this))
        overlay->dismiss();
}

void AppDrawer::select(int index)
{
    // The shell is looked up from this drawer, so that has to happen before the overlay is
    // dismissed. QPointer turns null if the shell is destroyed while closing, and the switch is
    // then skipped.
    QPointer<NavigationShell> shell = NavigationShell::of(this);
    closeDrawer();
    if (shell)
        NavigationShell::selectTab(shell, index);
}

void AppDrawer::selectSubTab(int subTab)
{
    // Keeps the same order as select(): look up, close, then navigate.
    QPointer<NavigationShell> shell = NavigationShell::of(this);
    closeDrawer();
    if (shell)
        NavigationShell::openTestManagement(shell, subTab);
}

void AppDrawer::signOut()
{
    // Dismissed before the logout starts, so the drawer does not stay over the window while the
    // session ends.
    closeDrawer();
    // The main frame's session guard takes the window back to the sign-in screen.
    auto run = StateRegistry::instance().auth().logout();
}
