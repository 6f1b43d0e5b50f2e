#pragma once
#include "frame/Page.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStackedWidget>
#include <functional>

// The frame's page area, making the pages of the page table (frame/PageTable.h), each by its
// row's factory. Each page is built on its first visit and kept alive while hidden; the test
// management keeps one page per sub-tab. A page whose row has no factory is a stand-in that
// says the area is not available.
class PageHost : public QStackedWidget {
    Q_OBJECT
public:
    // A page's own factory in place of its row's (a test's page). The page is made as a
    // child of `parent` (the page area), so that it is built in place under the style sheet
    // rather than loose and then polished again when moved in. A factory that takes no
    // parent still works, at the cost of that second polish.
    using PageFactory = std::function<QWidget *(QWidget *parent)>;
    using LoosePageFactory = std::function<QWidget *()>;
    // An empty factory leaves the page to the stand-in. A page with no row in the table, or
    // one listed as the menu of its views, takes none.
    static void setPageFactory(Page page, PageFactory make);
    static void setPageFactory(Page page, LoosePageFactory make);
    // Drops the pages' own factories: each page is made by its row's again. Each start of
    // the app does so, as a test's page belongs to the frame it was set for.
    static void useRowFactories();
    // Whether the page is made by a factory rather than the stand-in.
    static bool hasFactory(Page page);

    // The page itself, or the dashboard for a number that names no page.
    static Page normalized(Page page);
    static QString pageTitle(Page page, int subTab);
    static QString testSubTabTitle(int subTab);
    static QString testManagementKey(int subTab) { return QStringLiteral("test_mgmt_") + QString::number(subTab); }

    explicit PageHost(QWidget *parent = nullptr);

    // Shows the page, building it on its first visit.
    void showPage(Page page, int testSubTab);

    // The built pages, the test management excepted, in the order of first visits.
    QList<Page> builtPageOrder() const { return m_pageOrder; }
    QWidget *builtPage(Page page) const { return m_pageCache.value(page); }

private:
    QWidget *buildPage(Page page, int subTab);

    QMap<Page, QWidget *> m_pageCache;
    QList<Page> m_pageOrder;
    QHash<QString, QPointer<QWidget>> m_testPages;
};
