#pragma once
#include "frame/Page.h"
#include "frame/ShellSidebar.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class AuthProvider;
class ElidedLabel;
class ModalOverlay;
class PageHost;
class QLabel;
class QPushButton;

// The main frame after sign-in: the sidebar (or, on narrow windows, an app bar and a
// drawer), the top bar with the session clock, the support strip and the page area
// (`PageHost`, which makes each page on its first visit). Screens reach its pages through
// the Router; it announces the end of the session it was opened for.
class NavigationShell : public QWidget {
    Q_OBJECT
public:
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
    QList<Page> builtPageOrder() const;
    QWidget *builtPage(Page page) const;
    QWidget *currentPage() const;
    QString currentTitle() const;

    static QString sessionText(const QString &appName, qint64 sessionHours, qint64 remainingMinutes);
    static QString roleLine(const QString &role);
    static QString placeholderUserName() { return QStringLiteral("Lab Administrator"); }
    // The signed-in user's name, or the placeholder while none is signed in.
    static QString userName(const AuthProvider &auth);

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
    ShellSidebar::Place sidebarPlace() const;
    void attachSidebar(ShellSidebar *sidebar, bool inDrawer);
    QWidget *buildTopBar();
    QWidget *buildSupportStrip();
    QWidget *buildAppBar();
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
    bool m_narrow = false;
    bool m_firstShown = false;
    bool m_built = false;
    bool m_sessionEndAnnounced = false;

    ShellSidebar *m_sidebar = nullptr;
    QPointer<ShellSidebar> m_drawerSidebar;
    QPointer<ModalOverlay> m_drawer;
    PageHost *m_pages = nullptr;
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
