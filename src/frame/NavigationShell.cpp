#include "frame/NavigationShell.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"
#include "config/ResponsiveHelper.h"
#include "frame/NavigationEntry.h"
#include "frame/NavigationHeader.h"
#include "providers/AuthProvider.h"
#include "providers/LabProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "services/DocumentHandler.h"
#include "widgets/WhatsAppDispatchHelper.h"
#include "widgets/DynamicAppLogo.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/ModalOverlay.h"
#include "widgets/RemotePhoto.h"
#include "widgets/SyncStatusBadge.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace {

constexpr int sidebarWidth = 270;
constexpr int topBarHeight = 52;
constexpr int stripHeight = 38;

QMap<Page, NavigationShell::PageEntry> &mutablePageTable()
{
    static QMap<Page, NavigationShell::PageEntry> table{
        {Page::dashboard, {QStringLiteral("Dashboard"), QStringLiteral("Dashboard"), {}}},
        {Page::bookingWizard, {QStringLiteral("New Patient Booking Wizard (3-Step)"), QStringLiteral("Booking wizard"), {}}},
        {Page::patients, {QStringLiteral("All Patients Directory"), QStringLiteral("Patients"), {}}},
        {Page::bookings, {QStringLiteral("Patient Bookings Directory"), QStringLiteral("Bookings"), {}}},
        {Page::reports, {QStringLiteral("Report Entry & Approval Workflow"), QStringLiteral("Reports"), {}}},
        {Page::invoices, {QStringLiteral("Billing & Invoicing"), QStringLiteral("Invoices"), {}}},
        {Page::testManagement, {QStringLiteral("Test Management"), QStringLiteral("Test management"), {}}},
        {Page::doctors, {QStringLiteral("Doctor Referrals"), QStringLiteral("Doctor referrals"), {}}},
        {Page::stock, {QStringLiteral("Stock & Reagents Inventory"), QStringLiteral("Stock"), {}}},
        {Page::financials, {QStringLiteral("Income & Expense (P&L)"), QStringLiteral("Income & expense"), {}}},
        {Page::staff, {QStringLiteral("Staff Management"), QStringLiteral("Staff management"), {}}},
        {Page::profile, {QStringLiteral("My Profile & Settings"), QStringLiteral("My profile"), {}}},
        {Page::homePortal, {QStringLiteral("Quillon Portal"), QStringLiteral("Home portal"), {}}},
        {Page::analytics, {QStringLiteral("Data Analytics & Intelligence"), QStringLiteral("Analytics"), {}}},
        {Page::labSettings, {QStringLiteral("Lab Settings & Configuration"), QStringLiteral("Lab settings"), {}}},
        {Page::whatsAppPairing, {QStringLiteral("WhatsApp Web QR Login"), QStringLiteral("WhatsApp pairing"), {}}},
    };
    return table;
}

NavigationShell::TestManagementFactory &testManagementFactory()
{
    static NavigationShell::TestManagementFactory make;
    return make;
}

QWidget *standInPage(const QString &area, const QString &objectName, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    auto *label = new QLabel(area + QStringLiteral(" — this area is not available in this version yet."), page);
    label->setObjectName(QStringLiteral("standInText"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    AppStyle::setTextRole(label, AppTheme::TextRole::caption, 15, QFont::Medium);
    page->setAccessibleName(label->text());
    layout->addWidget(label, 0, Qt::AlignCenter);
    return page;
}

QString currentName(const AuthProvider &auth)
{
    return auth.user() ? auth.user()->name : NavigationShell::placeholderUserName();
}

struct SidebarEntry {
    QPushButton *button;
    QString icon;
    Page page;      // the test management for sub-menu entries
    int subTab;     // sub-menu entries only
    bool sub;
};

} // namespace

// The sidebar: the branded header with the user block, then the entries. One instance sits
// at the left of wide windows; another is made for each opening of the drawer.
class ShellSidebar : public QWidget {
public:
    ShellSidebar(NavigationShell *shell, bool isDrawer, QWidget *parent = nullptr)
        : QWidget(parent), m_shell(shell), m_isDrawer(isDrawer)
    {
        setObjectName(isDrawer ? QStringLiteral("drawerSidebar") : QStringLiteral("sidebar"));
        setAccessibleName(tr("Navigation"));
        setFixedWidth(sidebarWidth);
        setAttribute(Qt::WA_StyledBackground, true);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        m_header = NavigationHeader::build(QStringLiteral("sidebar"), isDrawer ? 44 : 20, 44, this);
        m_header.logo->setObjectName(QStringLiteral("sidebarLogo"));
        column->addWidget(m_header.frame);
        m_remotePhoto = new RemotePhoto(this);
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
        refresh();
    }

    void refresh()
    {
        const AuthProvider &auth = StateRegistry::instance().auth();
        const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();
        m_header.setTexts(branding.appName, currentName(auth), NavigationShell::roleLine(auth.user() ? auth.user()->role : QString()));
        const QString photo = auth.user() ? auth.user()->profilePhoto.value_or(QString()) : QString();
        if (photo != m_photoUrl) {
            m_photoUrl = photo;
            loadPhoto();
        }
        paintAvatar();

        const Page current = m_shell->currentTab();
        const bool testManagement = current == Page::testManagement;
        for (const SidebarEntry &e : m_entries) {
            const bool on = current == e.page && (!e.sub || m_shell->testSubTab() == e.subTab);
            NavigationEntry::style(e.button, e.icon, on, e.sub);
        }
        const bool expanded = m_shell->isTestMenuExpanded();
        NavigationEntry::style(m_testHeader, QStringLiteral("biotech"), testManagement, false);
        m_testArrow->setPixmap(Icons::pixmap(expanded ? QStringLiteral("keyboard_arrow_up") : QStringLiteral("keyboard_arrow_down"),
                                             testManagement ? AppTheme::primary : AppTheme::muted, 20, devicePixelRatioF()));
        m_testHeader->setAccessibleDescription(expanded ? tr("Expanded") : tr("Collapsed"));
        m_subMenu->setVisible(expanded);
    }

private:
    QPushButton *makeEntry(const QString &label, const QString &icon, Page page, int subTab, bool sub, const QString &objectName)
    {
        QPushButton *button = NavigationEntry::create(label, objectName, sub);
        m_entries.append({button, icon, page, subTab, sub});
        return button;
    }

    void addDivider()
    {
        auto *line = new QFrame();
        line->setFixedHeight(1);
        AppStyle::setStyleProperty(line, "surface", QStringLiteral("divider"));
        m_list->addSpacing(6);
        m_list->addWidget(line);
        m_list->addSpacing(6);
    }

    void addPageEntry(const QString &label, const QString &icon, Page page)
    {
        QPushButton *button = makeEntry(label, icon, page, 0, false, QStringLiteral("sidebarEntry_%1").arg(int(page)));
        QObject::connect(button, &QPushButton::clicked, this, [this, page] {
            m_shell->sidebarSelect(page);
            if (m_isDrawer)
                m_shell->closeDrawer();
        });
        m_list->addWidget(button);
    }

    void buildEntries()
    {
        addPageEntry(QStringLiteral("Dashboard"), QStringLiteral("dashboard"), Page::dashboard);
        addPageEntry(QStringLiteral("New Booking (3-Step)"), QStringLiteral("mark_email_unread"), Page::bookingWizard);
        addPageEntry(QStringLiteral("All Patients"), QStringLiteral("group"), Page::patients);
        addPageEntry(QStringLiteral("All Bookings"), QStringLiteral("list"), Page::bookings);
        addPageEntry(QStringLiteral("Reports"), QStringLiteral("assignment_turned_in"), Page::reports);
        addDivider();
        addPageEntry(QStringLiteral("Invoices & Billing"), QStringLiteral("drafts"), Page::invoices);

        m_testHeader = NavigationEntry::create(QStringLiteral("Test Management"), QStringLiteral("testManagementMenu"), false);
        m_testArrow = NavigationEntry::addArrowSlot(m_testHeader);
        QObject::connect(m_testHeader, &QPushButton::clicked, this, [this] {
            m_shell->toggleTestMenu();
            if (m_isDrawer && !m_shell->isTestMenuExpanded())
                m_shell->closeDrawer();
        });
        m_list->addWidget(m_testHeader);

        m_subMenu = new QWidget();
        m_subMenu->setObjectName(QStringLiteral("testManagementSubMenu"));
        auto *subColumn = new QVBoxLayout(m_subMenu);
        subColumn->setContentsMargins(0, 2, 0, 4);
        subColumn->setSpacing(2);
        const QList<QPair<QString, QString>> subs{
            {QStringLiteral("Test Master"), QStringLiteral("account_tree")},
            {QStringLiteral("Test Profile"), QStringLiteral("bookmarks")},
            {QStringLiteral("All Tests"), QStringLiteral("science")},
            {QStringLiteral("Sample Types"), QStringLiteral("colorize")},
            {QStringLiteral("Test Calculations & Formula"), QStringLiteral("calculate")},
        };
        for (int subTab = 0; subTab < subs.size(); ++subTab) {
            QPushButton *button = makeEntry(subs[subTab].first, subs[subTab].second, Page::testManagement, subTab, true,
                                            QStringLiteral("testSubEntry_%1").arg(subTab));
            QObject::connect(button, &QPushButton::clicked, this, [this, subTab] {
                m_shell->sidebarSelectSubTab(subTab);
                if (m_isDrawer)
                    m_shell->closeDrawer();
            });
            subColumn->addWidget(button);
        }
        m_list->addWidget(m_subMenu);

        addPageEntry(QStringLiteral("Doctor Referrals"), QStringLiteral("send"), Page::doctors);
        addPageEntry(QStringLiteral("Stock & Reagents"), QStringLiteral("label_important"), Page::stock);
        addPageEntry(QStringLiteral("Income & Expense (P&L)"), QStringLiteral("calculate"), Page::financials);
        addPageEntry(QStringLiteral("Reports & Analytics"), QStringLiteral("analytics"), Page::analytics);
        addPageEntry(QStringLiteral("Staff Management"), QStringLiteral("manage_accounts"), Page::staff);
        addPageEntry(QStringLiteral("Lab Settings"), QStringLiteral("tune"), Page::labSettings);
        addPageEntry(QStringLiteral("My Profile"), QStringLiteral("account_circle"), Page::profile);
        // The portal goes by its page title: it has no shorter name of its own.
        addPageEntry(NavigationShell::pageTitle(Page::homePortal, 0), QStringLiteral("monitor_heart"), Page::homePortal);
        addDivider();

        auto *logout = NavigationEntry::createSignOut(QStringLiteral("sidebarLogout"), QStringLiteral("error"), AppTheme::error);
        QObject::connect(logout, &QPushButton::clicked, this, [this] {
            if (m_isDrawer)
                m_shell->closeDrawer();
            m_shell->signOut();
        });
        m_list->addWidget(logout);
    }

    void loadPhoto()
    {
        m_photo = QPixmap();
        m_remotePhoto->cancel();
        const QUrl url(m_photoUrl);
        if (m_photoUrl.isEmpty() || !url.isValid() || (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")))
            return;
        m_remotePhoto->fetch(url);
    }

    void paintAvatar()
    {
        const qreal ratio = devicePixelRatioF();
        m_header.paintAvatar(m_photo, [this, ratio](QPainter &p) {
            if (m_photoUrl.isEmpty())
                p.drawPixmap(QRect(10, 10, 24, 24), Icons::pixmap(QStringLiteral("person"), Qt::white, 24, ratio));
        });
    }

    NavigationShell *m_shell;
    bool m_isDrawer;
    QVBoxLayout *m_list = nullptr;
    QList<SidebarEntry> m_entries;
    QPushButton *m_testHeader = nullptr;
    QLabel *m_testArrow = nullptr;
    QWidget *m_subMenu = nullptr;
    NavigationHeader m_header;
    QString m_photoUrl;
    QPixmap m_photo;
    RemotePhoto *m_remotePhoto = nullptr;
};

// ---- table and pure rules ----

const QMap<Page, NavigationShell::PageEntry> &NavigationShell::pageTable() { return mutablePageTable(); }

void NavigationShell::setPageFactory(Page page, PageFactory make)
{
    auto &table = mutablePageTable();
    if (table.contains(page))
        table[page].make = std::move(make);
}

void NavigationShell::setPageFactory(Page page, LoosePageFactory make)
{
    if (!make) {
        setPageFactory(page, PageFactory());
        return;
    }
    setPageFactory(page, PageFactory([make = std::move(make)](QWidget *) { return make(); }));
}

void NavigationShell::setTestManagementFactory(TestManagementFactory make) { testManagementFactory() = std::move(make); }

void NavigationShell::setTestManagementFactory(LooseTestManagementFactory make)
{
    if (!make) {
        testManagementFactory() = {};
        return;
    }
    testManagementFactory() = [make = std::move(make)](int subTab, QWidget *) { return make(subTab); };
}

Page NavigationShell::normalized(Page page) { return pageTable().contains(page) ? page : Page::dashboard; }

QString NavigationShell::testSubTabTitle(int subTab)
{
    switch (subTab) {
    case 0: return QStringLiteral("Test Master");
    case 1: return QStringLiteral("Test Profile");
    case 2: return QStringLiteral("All Diagnostic Tests");
    case 3: return QStringLiteral("Sample Types");
    case 4: return QStringLiteral("Test Calculations & Formula");
    default: return QStringLiteral("Test Management");
    }
}

QString NavigationShell::pageTitle(Page page, int subTab)
{
    const Page shown = normalized(page);
    if (shown == Page::testManagement)
        return testSubTabTitle(subTab);
    return pageTable().value(shown).title;
}

QString NavigationShell::sessionText(const QString &appName, qint64 sessionHours, qint64 remainingMinutes)
{
    const QString name = appName.isEmpty() ? QStringLiteral("Tavrin Pathology Lab Suite") : appName;
    return QStringLiteral("%1 \u2022 %2h Session: %3h %4m remaining")
        .arg(name)
        .arg(sessionHours)
        .arg(remainingMinutes / 60)
        .arg(remainingMinutes % 60);
}

QString NavigationShell::supportPhoneFor(const PlatformBrandingModel &branding)
{
    return branding.supportPhone.isEmpty() ? PlatformBrandingModel::defaults().supportPhone : branding.supportPhone;
}

QString NavigationShell::whatsAppNumberFor(const PlatformBrandingModel &branding)
{
    return branding.supportWhatsapp.isEmpty() ? supportPhoneFor(branding) : branding.supportWhatsapp;
}

QUrl NavigationShell::telUrl(const QString &phone)
{
    QString dial;
    for (const QChar c : phone) {
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+'))
            dial.append(c);
    }
    return QUrl(QStringLiteral("tel:") + dial);
}

std::optional<QUrl> NavigationShell::tutorialUrl(const QString &raw)
{
    QString text = raw;
    if (!text.startsWith(QLatin1String("http")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

QUrl NavigationShell::whatsAppChatUrl(const QString &number, const QString &message)
{
    QString digits;
    for (const QChar c : number) {
        if (c.isDigit())
            digits.append(c);
    }
    // A ten-digit number is an Indian mobile number without its country code.
    if (digits.size() == 10)
        digits.prepend(QStringLiteral("91"));
    QUrl url(QStringLiteral("https://wa.me/") + digits);
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("text"), QString::fromLatin1(QUrl::toPercentEncoding(message)));
    url.setQuery(query.toString(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

QString NavigationShell::roleLine(const QString &role)
{
    return role == QLatin1String("patient") ? QStringLiteral("Patient Portal") : QStringLiteral("Senior Lab Administrator");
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
    m_sidebar = new ShellSidebar(this, false, this);
    row->addWidget(m_sidebar);

    auto *column = new QVBoxLayout();
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_appBar = buildAppBar();
    column->addWidget(m_appBar);
    m_topBar = buildTopBar();
    column->addWidget(m_topBar);
    m_strip = buildSupportStrip();
    column->addWidget(m_strip);
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("pageArea"));
    column->addWidget(m_pages, 1);
    row->addLayout(column, 1);

    connect(&StateRegistry::instance().auth(), &AuthProvider::changed, this, &NavigationShell::redraw);
    connect(&StateRegistry::instance().settings(), &SettingsProvider::changed, this, &NavigationShell::refreshFurniture);
    updateLayoutClass();
    redraw();
    m_built = true;
}

NavigationShell::~NavigationShell()
{
    if (m_drawer)
        m_drawer->deleteLater();
}

NavigationShell *NavigationShell::of(const QWidget *context)
{
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *shell = qobject_cast<NavigationShell *>(const_cast<QWidget *>(w)))
            return shell;
        // The drawer lives in an overlay over the window, outside the frame's children.
        if (auto *overlay = qobject_cast<const ModalOverlay *>(w)) {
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
    m_currentTab = normalized(page);
    m_testMenuExpanded.reset();
    redraw();
}

void NavigationShell::openTestManagementTab(int subTab)
{
    m_testSubTab = subTab;
    m_currentTab = Page::testManagement;
    m_testMenuExpanded = true;
    redraw();
}

void NavigationShell::sidebarSelect(Page page)
{
    m_currentTab = normalized(page);
    redraw();
}

void NavigationShell::sidebarSelectSubTab(int subTab)
{
    m_testSubTab = subTab;
    m_currentTab = Page::testManagement;
    redraw();
}

bool NavigationShell::isTestMenuExpanded() const { return m_testMenuExpanded.value_or(m_currentTab == Page::testManagement); }

void NavigationShell::toggleTestMenu()
{
    const bool expanded = !isTestMenuExpanded();
    m_testMenuExpanded = expanded;
    if (expanded)
        m_currentTab = Page::testManagement;
    redraw();
}

QWidget *NavigationShell::currentPage() const { return m_pages->currentWidget(); }

QString NavigationShell::currentTitle() const { return pageTitle(m_currentTab, m_testSubTab); }

QWidget *NavigationShell::buildPage(Page page, int subTab)
{
    if (page == Page::testManagement) {
        const QString key = testManagementKey(subTab);
        QWidget *w = testManagementFactory() ? testManagementFactory()(subTab, m_pages) : nullptr;
        if (!w)
            w = standInPage(QStringLiteral("Test management (") + testSubTabTitle(subTab) + QLatin1Char(')'), key, m_pages);
        w->setProperty("pageKey", key);
        return w;
    }
    const PageEntry entry = pageTable().value(page);
    QWidget *w = entry.make ? entry.make(m_pages) : nullptr;
    if (!w)
        w = standInPage(entry.areaName, QStringLiteral("page_%1").arg(int(page)), m_pages);
    return w;
}

QWidget *NavigationShell::getPage(Page page)
{
    if (page == Page::testManagement)
        return buildPage(page, m_testSubTab);
    if (QWidget *stored = m_pageCache.value(page))
        return stored;
    QWidget *built = buildPage(page, m_testSubTab);
    m_pageCache.insert(page, built);
    m_pageOrder.append(page);
    m_pages->addWidget(built);
    return built;
}

void NavigationShell::redraw()
{
    guardSession();

    QWidget *page = nullptr;
    if (m_currentTab == Page::testManagement) {
        // Each sub-tab keeps its screen once built; shown again, the screen reloads its lists.
        const QString key = testManagementKey(m_testSubTab);
        QPointer<QWidget> &kept = m_testPages[key];
        if (!kept) {
            kept = getPage(Page::testManagement);
            m_pages->addWidget(kept);
        }
        page = kept;
    } else {
        page = getPage(m_currentTab);
    }
    m_pages->setCurrentWidget(page);
    refreshFurniture();
}

void NavigationShell::guardSession()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    if ((auth.user() && !auth.isSessionExpired()) || m_sessionEndAnnounced)
        return;
    m_sessionEndAnnounced = true;
    // A frame made without a session says so once whoever made it can hear.
    if (m_built)
        Q_EMIT sessionEnded();
    else
        QTimer::singleShot(0, this, &NavigationShell::sessionEnded);
}

void NavigationShell::refreshFurniture()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();

    static_cast<ShellSidebar *>(m_sidebar)->refresh();
    if (m_drawerSidebar)
        static_cast<ShellSidebar *>(m_drawerSidebar.data())->refresh();

    m_sessionLabel->setText(sessionText(branding.appName, auth.sessionTimeoutHours(), auth.remainingSessionMinutes()));
    m_sessionLabel->setAccessibleName(m_sessionLabel->text());
    const QString name = auth.user() ? auth.user()->name : QString();
    m_avatarLetter->setText(name.isEmpty() ? QStringLiteral("U") : name.left(1).toUpper());
    m_topUserName->setText(currentName(auth));
    m_topUserName->setAccessibleName(m_topUserName->text());

    const bool tutorial = branding.supportTutorialEnabled && !branding.supportTutorialUrl.value_or(QString()).isEmpty();
    const QString tutorialText = branding.supportTutorialText.isEmpty() ? QStringLiteral("Video Tutorial") : branding.supportTutorialText;
    m_tutorialButton->setVisible(tutorial);
    setChipText(m_tutorialButton, tutorialText);
    m_tutorialButton->setAccessibleName(tutorialText);
    const QString phone = supportPhoneFor(branding);
    setChipText(m_phoneChip, phone);
    m_phoneChip->setAccessibleName(tr("Call support %1").arg(phone));

    m_appBarTitle->setText(currentTitle());
    fitSupportStrip();
}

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
    int needed = margins.left() + margins.right() + 16 + spacing + m_supportText->minimumSizeHint().width() * 2;
    for (QPushButton *chip : std::as_const(m_stripChips)) {
        if (chip->isHidden())
            continue;
        const QString text = chip->property("chipText").toString();
        // The chip's width with its words: icon, gap, text and the style sheet's padding.
        needed += spacing + chip->iconSize().width() + 4 + chip->fontMetrics().horizontalAdvance(text) + 2 * 10 + 4;
    }
    const int available = m_strip->width() > 0 && m_strip->isVisible() ? m_strip->width() : width() - (m_narrow ? 0 : sidebarWidth);
    const bool compact = available < needed;
    if (compact == m_compactChips)
        return;
    m_compactChips = compact;
    for (QPushButton *chip : std::as_const(m_stripChips))
        setChipText(chip, chip->property("chipText").toString());
}

void NavigationShell::updateLayoutClass()
{
    // Until shown, the frame goes by its own width, whatever window it is being built in:
    // it takes the window's class when it appears.
    const int width = isVisible() ? window()->width() : this->width();
    m_narrow = ResponsiveHelper::isMobile(width);
    m_sidebar->setVisible(!m_narrow);
    m_topBar->setVisible(!m_narrow);
    m_strip->setVisible(!m_narrow);
    m_appBar->setVisible(m_narrow);
    if (!m_narrow)
        closeDrawer();
}

void NavigationShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateLayoutClass();
    fitSupportStrip();
}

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

void NavigationShell::reloadCatalogue()
{
    auto load = StateRegistry::instance().labs().fetchInitialData();
}

// ---- furniture ----

QWidget *NavigationShell::buildTopBar()
{
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("topBar"));
    bar->setFixedHeight(topBarHeight);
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

QWidget *NavigationShell::buildSupportStrip()
{
    auto *strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("supportStrip"));
    strip->setFixedHeight(stripHeight);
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
        QColor ink = Qt::white;
        for (const AppTheme::ChipColours &colours : AppTheme::supportChipColours()) {
            if (objectName == QLatin1String(colours.name))
                ink = colours.text;
        }
        button->setIcon(Icons::icon(icon, ink));
        button->setIconSize(QSize(14, 14));
        button->setFont(AppTheme::font(12, QFont::DemiBold));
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
    if (m_drawer)
        return;
    auto *overlay = new ModalOverlay(this);
    overlay->setObjectName(QStringLiteral("navigationDrawer"));
    overlay->setProperty("navigationShell", QVariant::fromValue<QObject *>(this));
    auto *sidebar = new ShellSidebar(this, true);
    overlay->setContent(sidebar);
    overlay->setPlacement([](const QSize &size) { return QRect(0, 0, sidebarWidth, size.height()); });
    m_drawer = overlay;
    m_drawerSidebar = sidebar;
    connect(overlay, &ModalOverlay::finished, this, [this, overlay] {
        if (m_drawer == overlay)
            m_drawer.clear();
    });
    overlay->open();
}

void NavigationShell::closeDrawer()
{
    if (m_drawer) {
        ModalOverlay *drawer = m_drawer;
        m_drawer.clear();
        drawer->dismiss();
    }
}

void NavigationShell::signOut()
{
    // The session guard announces the end of the session once the sign-out has gone through.
    auto run = StateRegistry::instance().auth().logout();
}

void NavigationShell::openTutorial()
{
    const PlatformBrandingModel &branding = StateRegistry::instance().settings().branding();
    if (const auto url = tutorialUrl(branding.supportTutorialUrl.value_or(QString())))
        DocumentHandler::instance().openUrl(*url);
}

void NavigationShell::callSupport()
{
    DocumentHandler::instance().openUrl(telUrl(supportPhoneFor(StateRegistry::instance().settings().branding())));
}

void NavigationShell::messageSupport()
{
    const QString number = whatsAppNumberFor(StateRegistry::instance().settings().branding());
    // Neither awaited nor read: the chat opens, or nothing happens.
    auto chat = WhatsAppDispatchHelper::launchDirectWhatsApp(supportGreeting, number);
}
