#pragma once
#include "models/PlatformBrandingModel.h"

#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class ModalOverlay;
class QStackedWidget;
class QLabel;
class QHBoxLayout;
class QPushButton;
class ElidedLabel;

// The main frame after sign-in: the sidebar (or, on narrow windows, an app bar and a
// drawer), the top bar with the session clock, the support strip and the page area. Each
// page is built on its first visit and kept alive while hidden; the test-management page
// is the exception and is built anew for each of its sub-tabs.
class NavigationShell : public QWidget {
    Q_OBJECT
public:
    // A page by index, as other screens name it.
    enum Page {
        dashboard = 0,
        bookingWizard = 1,
        patients = 2,
        bookings = 3,
        reports = 4,
        invoices = 5,
        testManagement = 6,
        doctors = 7,
        stock = 8,
        financials = 9,
        staff = 11,
        profile = 12,
        homePortal = 13,
        analytics = 14,
        labSettings = 15,
        whatsAppPairing = 16,
    };

    // What makes a page. An area that lands replaces its entry in the table of pages.
    using PageFactory = std::function<QWidget *()>;
    using TestManagementFactory = std::function<QWidget *(int subTab)>;
    struct PageEntry {
        QString title;     // the narrow-window app bar's title
        QString areaName;  // what the stand-in page names while the area is missing
        PageFactory make;  // none: the stand-in page
    };
    static const QMap<int, PageEntry> &pageTable();
    static void setPageFactory(int index, PageFactory make);
    static void setTestManagementFactory(TestManagementFactory make);
    // Started (not awaited) whenever a screen switches to the booking wizard, and once
    // after the frame's first drawing, so that the wizard finds a fresh catalogue.
    static inline std::function<void()> catalogueReload;

    explicit NavigationShell(QWidget *parent = nullptr);
    ~NavigationShell() override;

    // The frame that encloses `context`, or none.
    static NavigationShell *of(const QWidget *context);
    // Switch the enclosing frame; nothing when `context` is not inside one.
    static void selectTab(const QWidget *context, int index);
    static void openTestManagement(const QWidget *context, int subTab);

    void setIndex(int index);
    void openTestManagementTab(int subTab);

    int currentIndex() const { return m_currentIndex; }
    int testSubTab() const { return m_testSubTab; }
    std::optional<bool> testMenuExpandedOverride() const { return m_testMenuExpanded; }
    bool isTestMenuExpanded() const;
    bool isNarrow() const { return m_narrow; }
    // The built pages by index, page 6 excepted, in the order of first visits.
    QList<int> builtPageOrder() const { return m_pageOrder; }
    QWidget *builtPage(int index) const { return m_pageCache.value(index); }
    QWidget *currentPage() const;
    QString currentTitle() const;

    static int normalizedIndex(int index);
    static QString pageTitle(int index, int subTab);
    static QString testSubTabTitle(int subTab);
    static QString testManagementKey(int subTab) { return QStringLiteral("test_mgmt_") + QString::number(subTab); }
    static QString sessionText(const QString &appName, qint64 sessionHours, qint64 remainingMinutes);
    static QString supportPhoneFor(const PlatformBrandingModel &branding);
    static QString whatsAppNumberFor(const PlatformBrandingModel &branding);
    static QUrl telUrl(const QString &phone);
    // The tutorial address to open, or none when it does not parse.
    static std::optional<QUrl> tutorialUrl(const QString &raw);
    static QUrl whatsAppChatUrl(const QString &number, const QString &message);
    static QString roleLine(const QString &role);
    static QString placeholderUserName() { return QStringLiteral("Lab Administrator"); }
    static inline const QString supportGreeting =
        QStringLiteral("Hello Support, I need assistance with my pathology lab software.");

    // Sidebar actions, as its entries run them.
    void sidebarSelect(int index);
    void sidebarSelectSubTab(int subTab);
    void toggleTestMenu();
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const { return !m_drawer.isNull(); }

    void signOut();
    void openTutorial();
    void callSupport();
    void messageSupport();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildSupportStrip();
    QWidget *buildAppBar();
    QWidget *_getPage(int index);
    static QWidget *_buildPage(int index, int subTab);
    void redraw();
    void refreshFurniture();
    void guardSession();
    void updateLayoutClass();

    int m_currentIndex = 0;
    int m_testSubTab = 0;
    std::optional<bool> m_testMenuExpanded;
    QMap<int, QWidget *> m_pageCache;
    QList<int> m_pageOrder;
    QPointer<QWidget> m_testPage;
    QString m_testPageKey;
    bool m_narrow = false;
    bool m_firstShown = false;
    bool m_guardScheduled = false;

    QWidget *m_sidebar = nullptr;
    QPointer<QWidget> m_drawerSidebar;
    QPointer<ModalOverlay> m_drawer;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_appBar = nullptr;
    QLabel *m_sessionLabel = nullptr;
    QLabel *m_avatarLetter = nullptr;
    QLabel *m_topUserName = nullptr;
    QPushButton *m_tutorialButton = nullptr;
    QPushButton *m_phoneChip = nullptr;
    ElidedLabel *m_appBarTitle = nullptr;
};
