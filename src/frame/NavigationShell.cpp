/*
 * Holds the main frame together: a sidebar, the bars above the page and the page host, all drawn
 * from the current tab, the test sub-tab and the test menu's fold state. Navigation methods change
 * that state and call redraw, which checks the session, shows the page and refreshes the texts
 * around it. A change of the auth state takes the same path, and one of the settings refreshes the
 * texts alone. The window's width decides between the sidebar with its bars and a compact bar
 * whose drawer holds a second sidebar wired to the same methods.
 */
#include "frame/NavigationShell.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "config/ResponsiveHelper.h"
#include "frame/PageHost.h"
#include "frame/ShellSidebar.h"
#include "providers/AuthProvider.h"
#include "models/GivenText.h"
#include "models/SupportContact.h"
#include "providers/CatalogueProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "services/DocumentHandler.h"
#include "widgets/WhatsAppDispatchHelper.h"
#include "widgets/DynamicAppLogo.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/SyncStatusBadge.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int shellTopBarHeight = 52;
constexpr int shellStripHeight = 38;

} // namespace

// Splits the minutes into hours and a remainder: 135 minutes left of an 8-hour session reads "8h
// Session: 2h 15m remaining".
QString NavigationShell::sessionText(const QString &appName, qint64 sessionHours, qint64 remainingMinutes)
{
    const QString name = appName.isEmpty() ? QStringLiteral("Tavrin Pathology Lab Suite") : appName;
    return QStringLiteral("%1 \u2022 %2h Session: %3h %4m remaining")
        .arg(name)
        .arg(sessionHours)
        .arg(remainingMinutes / 60)
        .arg(remainingMinutes % 60);
}

// Everything but "patient" gets the administrator's line, including the empty role that
// sidebarPlace() passes when nobody is signed in.
QString NavigationShell::roleLine(const QString &role)
{
    return role == QLatin1String("patient") ? QStringLiteral("Patient Portal") : QStringLiteral("Senior Lab Administrator");
}

QString NavigationShell::userName(const AuthProvider &auth)
{
    return auth.user() ? GivenText::orDashes(auth.user()->name) : placeholderUserName();
}

// A snapshot of the state the sidebar draws from. It has to be handed over again after each
// change, which refreshFurniture() does for both sidebars.
ShellSidebar::Place NavigationShell::sidebarPlace() const
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    return {m_currentTab, m_testSubTab, isTestMenuExpanded(), userName(auth),
            roleLine(auth.user() ? auth.user()->role : QString())};
}

// The sidebar's entries act here; the drawer's copy closes once its choice is made (and once
// its test menu folds up).
void NavigationShell::attachSidebar(ShellSidebar *sidebar, bool inDrawer)
{
    connect(sidebar, &ShellSidebar::pageChosen, this, [this, inDrawer](Page page) {
        sidebarSelect(page);
        if (inDrawer)
            closeDrawer();
    });
    connect(sidebar, &ShellSidebar::subTabChosen, this, [this, inDrawer](int subTab) {
        sidebarSelectSubTab(subTab);
        if (inDrawer)
            closeDrawer();
    });
    connect(sidebar, &ShellSidebar::testMenuToggled, this, [this, inDrawer] {
        toggleTestMenu();
        // Asked after the toggle, so it sees the new state: unfolding keeps the drawer open for
        // the choice of a view.
        if (inDrawer && !isTestMenuExpanded())
            closeDrawer();
    });
    // The drawer is closed before the sign-out starts, so the frame has let go of it when the end
    // of the session is announced.
    connect(sidebar, &ShellSidebar::signOutChosen, this, [this, inDrawer] {
        if (inDrawer)
            closeDrawer();
        signOut();
    });
    // Fills the new sidebar at once. During construction this runs before the pages and bars
    // exist, so sidebarPlace() must not reach for them.
    sidebar->refresh(sidebarPlace());
}

// ---- the frame ----

NavigationShell::NavigationShell(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("navigationShell"));
    setAccessibleName(tr("Main frame"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, AppTheme::background);
    setPalette(pal);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new ShellSidebar(false, this);
    attachSidebar(m_sidebar, false);
    row->addWidget(m_sidebar);

    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The app bar and the other two bars share the column; updateLayoutClass() shows either the
    // first or the pair, so they do not appear together.
    m_appBar = buildAppBar();
    column->addWidget(m_appBar);
    m_topBar = buildTopBar();
    column->addWidget(m_topBar);
    m_strip = buildSupportStrip();
    column->addWidget(m_strip);
    m_pages = new PageHost(this);
    column->addWidget(m_pages, 1);
    row->addLayout(column, 1);

    // An auth change may end the session, so it goes through the whole redraw with its session
    // check; a settings change touches just the texts around the page.
    connect(&StateRegistry::instance().auth(), &AuthProvider::changed, this, &NavigationShell::redraw);
    connect(&StateRegistry::instance().settings(), &SettingsProvider::changed, this, &NavigationShell::refreshFurniture);
    // Needs the sidebar, the three bars and the page host built above, as does redraw(), because
    // neither tests those pointers.
    updateLayoutClass();
    redraw();
    // Set after the first redraw, so that a session found missing during construction is announced
    // from the event loop and not from inside the constructor.
    m_built = true;
}

// The drawer's overlay lies outside the frame's children and would otherwise outlive the frame
// that its entries act on.
NavigationShell::~NavigationShell()
{
    if (m_drawer)
        m_drawer->deleteLater();
}

// Climbs from the widget itself through its parents and gives null when no frame is met or the
// context is null.
NavigationShell *NavigationShell::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *shell = qobject_cast<NavigationShell *>(const_cast<QWidget *>(w)))
            return shell;
        // The drawer lives in an overlay over the window, outside the frame's children.
        if (auto *overlay = qobject_cast<const ModalOverlay *>(w)) {
            // Read as the QObject pointer that both ways of opening a drawer store; an overlay
            // without the property gives null, and the climb goes on.
            if (auto *shell = qobject_cast<NavigationShell *>(overlay->property("navigationShell").value<QObject *>()))
                return shell;
        }
    }
    return nullptr;
}

void NavigationShell::selectPage(Page page)
{
    // Reloaded on every switch to the wizard, so that it offers a fresh catalogue.
    if (page == Page::bookingWizard)
        reloadCatalogue();
    // The normalized page is what is stored, so later comparisons with m_currentTab and the title
    // work on that form.
    m_currentTab = PageHost::normalized(page);
    // Drops an earlier fold or unfold by hand, so that the test menu follows the page again.
    m_testMenuExpanded.reset();
    redraw();
}

// Unlike selectPage(), sets the menu open outright, so the chosen view is visible in the sidebar
// even if the user had folded the menu before.
void NavigationShell::openTestManagementTab(int subTab)
{
    m_testSubTab = subTab;
    m_currentTab = Page::testManagement;
    m_testMenuExpanded = true;
    redraw();
}

// A choice made in the sidebar leaves m_testMenuExpanded alone, so a menu that the user has
// unfolded stays open while other pages are visited.
void NavigationShell::sidebarSelect(Page page)
{
    m_currentTab = PageHost::normalized(page);
    redraw();
}

// Goes to a test view without touching the fold state, where openTestManagementTab() forces the
// menu open.
void NavigationShell::sidebarSelectSubTab(int subTab)
{
    m_testSubTab = subTab;
    m_currentTab = Page::testManagement;
    redraw();
}

// A choice made by hand wins; without one, the menu is open just while test management is the
// current page.
bool NavigationShell::isTestMenuExpanded() const { return m_testMenuExpanded.value_or(m_currentTab == Page::testManagement); }

void NavigationShell::toggleTestMenu()
{
    const bool expanded = !isTestMenuExpanded();
    // Stored as an explicit value: folding while on test management has to hold against the
    // default, which would open the menu again.
    m_testMenuExpanded = expanded;
    // Unfolding also moves to test management at the sub-tab last used; folding leaves the page as
    // it is.
    if (expanded)
        m_currentTab = Page::testManagement;
    redraw();
}

QWidget *NavigationShell::currentPage() const { return m_pages->currentWidget(); }

QList<Page> NavigationShell::builtPageOrder() const { return m_pages->builtPageOrder(); }

QWidget *NavigationShell::builtPage(Page page) const { return m_pages->builtPage(page); }

// Worked out from the tab and sub-tab, not from the page widget.
QString NavigationShell::currentTitle() const { return PageHost::pageTitle(m_currentTab, m_testSubTab); }

// Every method that changes the navigation state ends here. The session check comes first but does
// not stop the drawing: the page is shown even when the session has ended.
void NavigationShell::redraw()
{
    guardSession();
    m_pages->showPage(m_currentTab, m_testSubTab);
    refreshFurniture();
}

// Passes quietly while there is a user with a running session, and also once the end has been
// announced, so repeated redraws do not repeat the signal.
void NavigationShell::guardSession()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    if ((auth.user() && !auth.isSessionExpired()) || m_sessionEndAnnounced)
        return;
    // Set before the signal goes out, so that a receiver which causes another redraw does not set
    // off a second announcement.
    m_sessionEndAnnounced = true;
    // A frame made without a session says so once whoever made it can hear.
    if (m_built)
        Q_EMIT sessionEnded();
    else
        QTimer::singleShot(0, this, &NavigationShell::sessionEnded);
}

// Rewrites everything around the page from the current state, without keeping track of what
// changed. It runs for each redraw and each settings change.
void NavigationShell::refreshFurniture()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();

    m_sidebar->refresh(sidebarPlace());
    if (m_drawerSidebar)
        m_drawerSidebar->refresh(sidebarPlace());

    m_sessionLabel->setText(sessionText(branding.appName, auth.sessionTimeoutHours(), auth.remainingSessionMinutes()));
    m_sessionLabel->setAccessibleName(m_sessionLabel->text());
    const QString name = auth.user() ? auth.user()->name : QString();
    // No user and an empty name both give "U".
    m_avatarLetter->setText(name.isEmpty() ? QStringLiteral("U") : name.left(1).toUpper());
    m_topUserName->setText(userName(auth));
    m_topUserName->setAccessibleName(m_topUserName->text());

    // Needs both the switch and an address; a tutorial that is enabled without one keeps its
    // button hidden.
    const bool tutorial = branding.supportTutorialEnabled && !branding.supportTutorialUrl.value_or(QString()).isEmpty();
    const QString tutorialText = branding.supportTutorialText.isEmpty() ? QStringLiteral("Video Tutorial") : branding.supportTutorialText;
    m_tutorialButton->setVisible(tutorial);
    // The words are set even on a hidden button, so they are right as soon as it is shown.
    setChipText(m_tutorialButton, tutorialText);
    m_tutorialButton->setAccessibleName(tutorialText);
    const QString phone = SupportContact::phoneFor(branding);
    setChipText(m_phoneChip, phone);
    m_phoneChip->setAccessibleName(tr("Call support %1").arg(phone));

    m_appBarTitle->setText(currentTitle());
    // Comes last because the room needed depends on the chips' words and on whether the tutorial
    // button is hidden, both settled above.
    fitSupportStrip();
}

// The full words stay in the "chipText" property, since text() is empty while the chips are
// compact; fitSupportStrip() measures and restores them from there.
void NavigationShell::setChipText(QPushButton *chip, const QString &text)
{
    chip->setProperty("chipText", text);
    chip->setText(m_compactChips ? QString() : text);
    chip->setToolTip(m_compactChips ? text : QString());
}

// A chip's text cannot be cut, so where the strip cannot hold the chips whole beside a
// little of its message, the chips show their icons alone (their accessible names and
// tooltips keep the words).
void NavigationShell::fitSupportStrip()
{
    const QMargins margins = m_strip->layout()->contentsMargins();
    const int spacing = m_strip->layout()->spacing();
    // The fixed part is the two margins, the 16-pixel headset icon and one gap: 20 + 20 + 16 + 10
    // = 66, plus twice the least width of the message.
    int needed = margins.left() + margins.right() + 16 + spacing + m_supportText->minimumSizeHint().width() * 2;
    // With words 100 wide, a chip adds 10 + 14 + 4 + 100 + 20 + 4 = 152. Measuring the stored
    // words and not the shown text makes the sum the same in both modes, so the chips do not flip
    // back and forth.
    for (QPushButton *chip : std::as_const(m_stripChips)) {
        // Tests for an explicit hide and not for visibility: before the frame is shown no chip is
        // visible, yet those that will appear have to be counted.
        if (chip->isHidden())
            continue;
        const QString text = chip->property("chipText").toString();
        // The chip's width with its words: icon, gap, text and the style sheet's padding.
        needed += spacing + chip->iconSize().width() + 4 + chip->fontMetrics().horizontalAdvance(text) + 2 * 10 + 4;
    }
    // A hidden strip has no width to rely on, so the room is then reckoned from the frame's width,
    // less the sidebar where that is shown.
    const int available = m_strip->width() > 0 && m_strip->isVisible() ? m_strip->width() : width() - (m_narrow ? 0 : ShellSidebar::fixedWidth);
    const bool compact = available < needed;
    if (compact == m_compactChips)
        return;
    // Changed before the loop, because setChipText() reads it to decide between words and tooltip.
    m_compactChips = compact;
    for (QPushButton *chip : std::as_const(m_stripChips))
        setChipText(chip, chip->property("chipText").toString());
}

void NavigationShell::updateLayoutClass()
{
    // Until shown, the frame goes by its own width, whatever window it is being built in:
    // it takes the window's class when it appears.
    const int width = isVisible() ? window()->width() : this->width();
    // A width of 649 is narrow and 650 is not. Tablet and desktop are treated alike here.
    m_narrow = ResponsiveHelper::isMobile(width);
    m_sidebar->setVisible(!m_narrow);
    m_topBar->setVisible(!m_narrow);
    m_strip->setVisible(!m_narrow);
    m_appBar->setVisible(m_narrow);
    // The fixed sidebar is back at this width, so the drawer with its second copy is closed.
    if (!m_narrow)
        closeDrawer();
}

// The layout class is settled first, as fitting the strip depends on m_narrow and on whether the
// strip is visible.
void NavigationShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutClass();
    fitSupportStrip();
}

// The width class is taken afresh each time the frame appears, since it may have been shown in a
// window of another size; the loads below start on the first showing alone.
void NavigationShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateLayoutClass();
    if (m_firstShown)
        return;
    m_firstShown = true;
    // After the first drawing, so that the frame shows before the loads begin.
    QTimer::singleShot(0, this, [this] {
        StateRegistry &registry = StateRegistry::instance();
        // Asked for before the session test, so that a frame without a session gets its branding
        // too.
        auto branding = registry.settings().fetchPublicBranding();
        // A frame whose session has already ended loads no laboratory's lists.
        if (m_sessionEndAnnounced)
            return;
        reloadCatalogue();
        // Asking for the patient directory starts its first load for this session (one
        // left from another session is emptied and loaded afresh).
        registry.patients();
    });
}

// Starts the load and returns without waiting for it. It serves both the first showing and the
// switch to the booking wizard.
void NavigationShell::reloadCatalogue()
{
    auto load = StateRegistry::instance().catalogue().fetchInitialData();
}

// ---- furniture ----

QWidget *NavigationShell::buildTopBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setFixedHeight(shellTopBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(10);
    auto *logo = new DynamicAppLogo(22, 5, AppTheme::surface, std::nullopt, QMargins(2, 2, 2, 2), bar);
    logo->setObjectName(QStringLiteral("topBarLogo"));
    logo->setAccessibleName(tr("Application logo"));
    row->addWidget(logo);
    // The clock and the name give way to the bar's buttons on narrow windows: they are
    // cut with an ellipsis rather than holding the window wide.
    m_sessionLabel = new ElidedLabel(QString(), bar);
    m_sessionLabel->setObjectName(QStringLiteral("sessionClock"));
    m_sessionLabel->setFont(AppTheme::font(13.5, QFont::DemiBold));
    m_sessionLabel->setColor(AppTheme::textRoleColour(AppTheme::TextRole::body));
    // The clock gets three parts of the spare width to the user name's one.
    row->addWidget(m_sessionLabel, 3);

    auto *badge = new SyncStatusBadge(false, bar);
    badge->setObjectName(QStringLiteral("topBarSyncBadge"));
    row->addWidget(badge);
    m_avatarLetter = new QLabel(bar);
    m_avatarLetter->setObjectName(QStringLiteral("topBarAvatar"));
    m_avatarLetter->setFixedSize(28, 28);
    m_avatarLetter->setAlignment(Qt::AlignCenter);
    AppStyle::setTextRole(m_avatarLetter, AppTheme::TextRole::onAccent, 13, QFont::Bold);
    m_avatarLetter->setAccessibleName(tr("User initial"));
    row->addWidget(m_avatarLetter);
    m_topUserName = new ElidedLabel(QString(), bar);
    m_topUserName->setObjectName(QStringLiteral("topBarUserName"));
    m_topUserName->setFont(AppTheme::font(13.5, QFont::DemiBold));
    m_topUserName->setColor(AppTheme::textRoleColour(AppTheme::TextRole::body));
    // Lets the name shrink below its natural width but not grow beyond it, so a short name leaves
    // the rest of the bar to the clock.
    m_topUserName->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    row->addWidget(m_topUserName, 1);
    auto *logout = new QToolButton(bar);
    logout->setObjectName(QStringLiteral("topBarLogout"));
    logout->setAccessibleName(QStringLiteral("Logout"));
    logout->setToolTip(QStringLiteral("Logout"));
    logout->setIcon(Icons::icon(QStringLiteral("logout"), AppTheme::error));
    logout->setIconSize(QSize(20, 20));
    logout->setAutoRaise(true);
    logout->setCursor(Qt::PointingHandCursor);
    connect(logout, &QToolButton::clicked, this, &NavigationShell::signOut);
    row->addWidget(logout);
    return bar;
}

// Builds the chips in the order in which they stand. The tutorial and phone chips get their words
// in refreshFurniture(), as those depend on the branding; the third chip's words are fixed here.
QWidget *NavigationShell::buildSupportStrip()
{
    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("supportStrip"));
    strip->setFixedHeight(shellStripHeight);
    // The strip never holds the window wide: below the width its chips need whole, they
    // drop their words (fitSupportStrip).
    strip->setMinimumWidth(1);
    auto *row = new QHBoxLayout(strip);
    row->setContentsMargins(20, 0, 20, 0);
    row->setSpacing(10);
    row->addWidget(Icons::label(QStringLiteral("headset_mic"), AppTheme::scrollHandle, 16, strip));
    m_supportText = new ElidedLabel(QStringLiteral("Need Help or Assistance? Contact System Support"), strip);
    m_supportText->setObjectName(QStringLiteral("supportText"));
    m_supportText->setFont(AppTheme::font(12.5, QFont::Medium));
    m_supportText->setColor(AppTheme::inputBorder);
    row->addWidget(m_supportText, 1);

    // Each chip's ground is a rule of its object name; its icon takes the colour of its text.
    auto chip = [this, strip](const QString &objectName, const QString &icon) {
        auto *button = new QPushButton(strip);
        button->setObjectName(objectName);
        button->setCursor(Qt::PointingHandCursor);
        // Used when no entry of the colour table bears this object name.
        QColor ink = AppTheme::onAccent;
        for (const AppTheme::ChipColours &colours : AppTheme::supportChipColours()) {
            if (objectName == QLatin1String(colours.name))
                ink = colours.text;
        }
        button->setIcon(Icons::icon(icon, ink));
        button->setIconSize(QSize(14, 14));
        button->setFont(AppTheme::font(12, QFont::DemiBold));
        // Membership in this list is what makes fitSupportStrip() measure the chip and switch its
        // words.
        m_stripChips.append(button);
        return button;
    };
    m_tutorialButton = chip(QStringLiteral("tutorialButton"), QStringLiteral("play_circle"));
    connect(m_tutorialButton, &QPushButton::clicked, this, &NavigationShell::openTutorial);
    row->addWidget(m_tutorialButton);
    m_phoneChip = chip(QStringLiteral("supportPhoneChip"), QStringLiteral("call"));
    connect(m_phoneChip, &QPushButton::clicked, this, &NavigationShell::callSupport);
    row->addWidget(m_phoneChip);
    auto *whatsApp = chip(QStringLiteral("whatsAppSupportChip"), QStringLiteral("chat"));
    setChipText(whatsApp, QStringLiteral("WhatsApp Support"));
    whatsApp->setAccessibleName(QStringLiteral("WhatsApp Support"));
    connect(whatsApp, &QPushButton::clicked, this, &NavigationShell::messageSupport);
    row->addWidget(whatsApp);
    return strip;
}

// The bar of narrow windows. Its title starts empty and is filled by refreshFurniture(); its menu
// button opens the drawer in place of the hidden sidebar.
QWidget *NavigationShell::buildAppBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("appBar"));
    bar->setFixedHeight(56);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(8, 0, 12, 0);
    row->setSpacing(10);
    auto *menu = new QToolButton(bar);
    menu->setObjectName(QStringLiteral("drawerButton"));
    menu->setAccessibleName(tr("Open navigation menu"));
    menu->setToolTip(tr("Open navigation menu"));
    menu->setIcon(Icons::icon(QStringLiteral("menu"), AppTheme::ink));
    menu->setIconSize(QSize(24, 24));
    menu->setAutoRaise(true);
    connect(menu, &QToolButton::clicked, this, &NavigationShell::openDrawer);
    row->addWidget(menu);
    auto *logo = new DynamicAppLogo(26, 6, AppTheme::surface, std::nullopt, QMargins(2, 2, 2, 2), bar);
    logo->setObjectName(QStringLiteral("appBarLogo"));
    logo->setAccessibleName(tr("Application logo"));
    row->addWidget(logo);
    m_appBarTitle = new ElidedLabel(QString(), bar);
    m_appBarTitle->setObjectName(QStringLiteral("appBarTitle"));
    m_appBarTitle->setFont(AppTheme::font(17, QFont::Bold));
    m_appBarTitle->setColor(AppTheme::ink);
    row->addWidget(m_appBarTitle, 1);
    auto *badge = new SyncStatusBadge(true, bar);
    badge->setObjectName(QStringLiteral("appBarSyncBadge"));
    row->addWidget(badge);
    return bar;
}

void NavigationShell::openDrawer()
{
    // One drawer at a time: a second click while it is open does nothing.
    if (m_drawer)
        return;
    auto *overlay = new ModalOverlay(this);
    overlay->setObjectName(QStringLiteral("navigationDrawer"));
    // Lets of() find this frame from a widget inside the overlay, which is not reached by climbing
    // through the frame's own children.
    overlay->setProperty("navigationShell", QVariant::fromValue<QObject *>(this));
    auto *sidebar = new ShellSidebar(true);
    // Wires the new sidebar to the same methods as the fixed one and fills it before it is shown.
    attachSidebar(sidebar, true);
    overlay->setContent(sidebar);
    overlay->setPlacement([](const QSize &size) { return QRect(0, 0, ShellSidebar::fixedWidth, size.height()); });
    m_drawer = overlay;
    m_drawerSidebar = sidebar;
    connect(overlay, &ModalOverlay::finished, this, [this, overlay] {
        // An overlay may finish after closeDrawer() has cleared the pointer and a newer drawer has
        // been opened; the comparison keeps the old one from clearing the new one's entry.
        if (m_drawer == overlay)
            m_drawer.clear();
    });
    overlay->open();
}

void NavigationShell::closeDrawer()
{
    if (m_drawer) {
        ModalOverlay *drawer = m_drawer;
        // Cleared before the dismissal, so that a call arriving while the overlay closes finds no
        // drawer to close a second time.
        m_drawer.clear();
        drawer->dismiss();
    }
}

// Changes nothing in the frame directly: when the auth state reports its change, redraw() runs and
// guardSession() finds the session gone.
void NavigationShell::signOut()
{
    // The session guard announces the end of the session once the sign-out has gone through.
    auto run = StateRegistry::instance().auth().logout();
}

void NavigationShell::openTutorial()
{
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();
    // Without a usable address there is no value, and the click opens nothing.
    if (const auto url = SupportContact::tutorialUrl(branding.supportTutorialUrl.value_or(QString())))
        DocumentHandler::instance().openUrl(*url);
}

// Takes the number from the same call that labels the chip, so the number dialled is the one
// shown.
void NavigationShell::callSupport()
{
    DocumentHandler::instance().openUrl(SupportContact::telUrl(SupportContact::phoneFor(StateRegistry::instance().settings().branding())));
}

void NavigationShell::messageSupport()
{
    // Read at the moment of the click, so a change of the branding takes effect without rebuilding
    // the chip.
    const QString number = SupportContact::whatsAppNumberFor(StateRegistry::instance().settings().branding());
    // Neither awaited nor read: the chat opens, or nothing happens.
    auto chat = WhatsAppDispatchHelper::launchDirectWhatsApp(SupportContact::greeting, number);
}
