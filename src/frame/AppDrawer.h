#pragma once
#include "frame/NavigationHeader.h"
#include "frame/Page.h"

#include <QPixmap>
#include <QWidget>
#include <optional>

class ModalOverlay;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RemotePhoto;
struct PageRow;
struct UserModel;

// The navigation drawer that screens with a frame of their own (the booking wizard)
// attach: every area in groups, the test-management sub-menu, the messaging pairing page,
// the signed-in user and the sign-out. It switches pages of the enclosing main frame
// through the Router; where there is none, an entry only closes the drawer.
class AppDrawer : public QWidget {
    Q_OBJECT
public:
    static constexpr int drawerWidth = 270;

    explicit AppDrawer(Page current, QWidget *parent = nullptr);

    // Opens a drawer at the left edge of the window of `host`; each opening starts with
    // the sub-menu closed.
    static ModalOverlay *open(QWidget *host, Page current);

    Page current() const { return m_current; }
    bool isTestOpen() const { return m_testOpen.value_or(false); }

    // What the avatar shows for a photo address: the decoded image for a "data:" address,
    // the file for a local path; none when there is nothing to show (a web address is
    // fetched apart). `chosen` tells whether an image was chosen at all.
    static std::optional<QPixmap> localPhoto(const QString &address, bool *chosen = nullptr);
    // The initial for a name: its first character after blanks, in capitals, or "U".
    static QString initialOf(const std::optional<QString> &name);
    static QString roleLineFor(const std::optional<UserModel> &user);

private:
    void refresh();
    void toggleTestMenu();
    void closeDrawer();
    void select(Page page);
    void selectSubTab(int subTab);
    void signOut();
    // A pill badge, when given, is drawn by the rule of QLabel#drawerPill.
    QPushButton *buildDrawerItem(const QString &icon, Page page, const QString &label, const QString &pillBadge = QString());
    QWidget *buildTestManagementDrawerSubMenu(const PageRow &row);
    QPushButton *buildDrawerSubItem(const QString &icon, int subTab, const QString &label);
    void buildDrawerAvatar();
    void paintAvatar();
    void addHeading(const QString &text);

    Page m_current;
    std::optional<bool> m_testOpen;
    QVBoxLayout *m_list = nullptr;
    NavigationHeader m_header;
    QPushButton *m_testRow = nullptr;
    QLabel *m_testArrow = nullptr;
    QWidget *m_subMenu = nullptr;
    QString m_photoAddress;
    bool m_photoChosen = false;
    QPixmap m_photo;
    RemotePhoto *m_remotePhoto = nullptr;
};
