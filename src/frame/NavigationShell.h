#pragma once
#include "frame/Page.h"
#include "models/PlatformBrandingModel.h"

#include <QHash>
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
// is the exception and is built anew for each of its sub-tabs. Screens reach its pages
// through the Router; it announces the end of the session it was opened for.
class NavigationShell : public QWidget {
    Q_OBJECT
public:
    // What makes a page. An area that lands replaces its entry in the table of pages. The
    // page is made as a child of `parent` (the frame's page area), so that it is built in
    // place under the style sheet rather than loose and then polished again when moved in.
    // A factory that takes no parent still works, at the cost of that second polish.
    using PageFactory = std::function<QWidget *(QWidget *parent)>;
    using LoosePageFactory = std::function<QWidget *()>;
    using TestManagementFactory = std::function<QWidget *(int subTab, QWidget *parent)>;
    using LooseTestManagementFactory = std::function<QWidget *(int subTab)>;
    struct PageEntry {
        QString title;     // the narrow-window app bar's title
        QString areaName;  // what the stand-in page names while the area is missing
        PageFactory make;  // none: the stand-in page
    };
    static const QMap<Page, PageEntry> &pageTable();
    static void setPageFactory(Page page, PageFactory make);
    static void setPageFactory(Page page, LoosePageFactory make);
    static void setTestManagementFactory(TestManagementFactory make);
    static void setTestManagementFactory(LooseTestManagementFactory make);

    explicit NavigationShell(QWidget *parent = nullptr);
    ~NavigationShell() override;

    // The frame that encloses `context`, or none.
    static NavigationShell *of(const QWidget *context);

    // As the Router switches pages: a switch to the booking wizard reloads the catalogue
    // and any page resets the test menu to follow the page.
    void selectPage(Page page);
    void openTestManagementTab(int subTab);

    Page currentTab() const { return m_currentTab; }
    int testSubTab() const { return m_testSubTab; }
    std::optional<bool> testMenuExpandedOverride() const { return m_testMenuExpanded; }
    bool isTestMenuExpanded() const;
    bool isNarrow() const { return m_narrow; }
    // The built pages, the test management excepted, in the order of first visits.
    QList<Page> builtPageOrder() const { return m_pageOrder; }
    QWidget *builtPage(Page page) const { return m_pageCache.value(page); }
    QWidget *currentPage() const;
    QString currentTitle() const;

    // The page itself, or the dashboard for a number that names no page.
    static Page normalized(Page page);
    static QString pageTitle(Page page, int subTab);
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
    void sidebarSelect(Page page);
    void sidebarSelectSubTab(int subTab);
    void toggleTestMenu();
    void openDrawer();
    void closeDrawer();
    bool isDrawerOpen() const { return !m_drawer.isNull(); }

    void signOut();
    void openTutorial();
    void callSupport();
    void messageSupport();

Q_SIGNALS:
    // The session this frame was opened for has ended (sign-out or expiry).
    void sessionEnded();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildTopBar();
    QWidget *buildSupportStrip();
    QWidget *buildAppBar();
    QWidget *getPage(Page page);
    QWidget *buildPage(Page page, int subTab);
    void redraw();
    // Starts (does not await) a catalogue load, so that the wizard finds a fresh catalogue.
    void reloadCatalogue();
    void refreshFurniture();
    void guardSession();
    void updateLayoutClass();
    void setChipText(QPushButton *chip, const QString &text);
    void fitSupportStrip();

    Page m_currentTab = Page::dashboard;
    int m_testSubTab = 0;
    std::optional<bool> m_testMenuExpanded;
    QMap<Page, QWidget *> m_pageCache;
    QList<Page> m_pageOrder;
    QHash<QString, QPointer<QWidget>> m_testPages;
    bool m_narrow = false;
    bool m_firstShown = false;
    bool m_built = false;
    bool m_sessionEndAnnounced = false;

    QWidget *m_sidebar = nullptr;
    QPointer<QWidget> m_drawerSidebar;
    QPointer<ModalOverlay> m_drawer;
    QStackedWidget *m_pages = nullptr;
    QWidget *m_topBar = nullptr;
    QWidget *m_strip = nullptr;
    QWidget *m_appBar = nullptr;
    ElidedLabel *m_sessionLabel = nullptr;
    QLabel *m_avatarLetter = nullptr;
    ElidedLabel *m_topUserName = nullptr;
    ElidedLabel *m_supportText = nullptr;
    QList<QPushButton *> m_stripChips;
    bool m_compactChips = false;
    QPushButton *m_tutorialButton = nullptr;
    QPushButton *m_phoneChip = nullptr;
    ElidedLabel *m_appBarTitle = nullptr;
};
