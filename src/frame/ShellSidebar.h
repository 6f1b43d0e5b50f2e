#pragma once
#include "frame/NavigationHeader.h"
#include "frame/Page.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

class NavigationShell;
class QLabel;
class QPushButton;
class QVBoxLayout;
class RemotePhoto;

// The main frame's sidebar: the branded header with the user block, then the entries. One
// sits at the left of wide windows; another is made for each opening of the drawer. Its
// entries act through the frame, and it shows the frame's page when told to refresh.
class ShellSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 270;

    ShellSidebar(NavigationShell *shell, bool isDrawer, QWidget *parent = nullptr);

    void refresh();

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
    void loadPhoto();
    void paintAvatar();

    NavigationShell *m_shell;
    bool m_isDrawer;
    QVBoxLayout *m_list = nullptr;
    QList<Entry> m_entries;
    QPushButton *m_testHeader = nullptr;
    QLabel *m_testArrow = nullptr;
    QWidget *m_subMenu = nullptr;
    NavigationHeader m_header;
    QString m_photoUrl;
    QPixmap m_photo;
    RemotePhoto *m_remotePhoto = nullptr;
};
