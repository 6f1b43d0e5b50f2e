#pragma once
#include "frame/NavigationHeader.h"
#include "frame/Page.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QVBoxLayout;
class RemotePhoto;
struct PageRow;

// The main frame's sidebar: the branded header with the user block, then the entries. One
// sits at the left of wide windows; another is made for each opening of the drawer. It knows
// no frame: its entries say what was chosen, and it shows the place it is told to.
class ShellSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 270;

    // Where the frame stands, and who is signed in.
    struct Place {
        Page tab = Page::dashboard;
        int testSubTab = 0;
        bool testMenuExpanded = false;
        QString userName;
        QString roleLine;
    };

    explicit ShellSidebar(bool isDrawer, QWidget *parent = nullptr);

    void refresh(const Place &place);

Q_SIGNALS:
    void pageChosen(Page page);
    void subTabChosen(int subTab);
    void testMenuToggled();
    void signOutChosen();

private:
    struct Entry {
        QPushButton *button;
        QString icon;
        Page page;      // the test management for sub-menu entries
        int subTab;     // sub-menu entries only
        bool sub;
    };

    QPushButton *makeEntry(const QString &label, const QString &icon, Page page, int subTab, bool sub, const QString &objectName);
    void addDivider();
    void addPageEntry(const QString &label, const QString &icon, Page page);
    void buildEntries();
    void addTestMenu(const PageRow &row);
    void loadPhoto();
    void paintAvatar();

    bool m_isDrawer;
    QVBoxLayout *m_list = nullptr;
    QList<Entry> m_entries;
    QPushButton *m_testHeader = nullptr;
    QString m_testIcon;
    QLabel *m_testArrow = nullptr;
    QWidget *m_subMenu = nullptr;
    NavigationHeader m_header;
    QString m_photoUrl;
    QPixmap m_photo;
    RemotePhoto *m_remotePhoto = nullptr;
};
