#include "frame/PageHost.h"

#include "config/AppTheme.h"
#include "frame/PageTable.h"
#include "widgets/AppStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QHash<Page, PageHost::PageFactory> &pageFactories()
{
    static QHash<Page, PageHost::PageFactory> factories;
    return factories;
}

PageHost::TestManagementFactory &testManagementFactory()
{
    static PageHost::TestManagementFactory make;
    return make;
}

QWidget *pageHostStandIn(const QString &area, const QString &objectName, QWidget *parent)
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

} // namespace

void PageHost::setPageFactory(Page page, PageFactory make)
{
    if (!PageTable::row(page))
        return;
    if (make)
        pageFactories().insert(page, std::move(make));
    else
        pageFactories().remove(page);
}

void PageHost::setPageFactory(Page page, LoosePageFactory make)
{
    if (!make) {
        setPageFactory(page, PageFactory());
        return;
    }
    setPageFactory(page, PageFactory([make = std::move(make)](QWidget *) { return make(); }));
}

void PageHost::setTestManagementFactory(TestManagementFactory make) { testManagementFactory() = std::move(make); }

void PageHost::setTestManagementFactory(LooseTestManagementFactory make)
{
    if (!make) {
        testManagementFactory() = {};
        return;
    }
    testManagementFactory() = [make = std::move(make)](int subTab, QWidget *) { return make(subTab); };
}

bool PageHost::hasFactory(Page page)
{
    if (page == Page::testManagement)
        return bool(testManagementFactory());
    return bool(pageFactories().value(page));
}

Page PageHost::normalized(Page page) { return PageTable::row(page) ? page : Page::dashboard; }

QString PageHost::testSubTabTitle(int subTab)
{
    const std::span<const TestViewRow> views = PageTable::testViews();
    if (subTab >= 0 && subTab < int(views.size()))
        return views[subTab].title.toString();
    return PageTable::row(Page::testManagement)->title.toString();
}

QString PageHost::pageTitle(Page page, int subTab)
{
    const Page shown = normalized(page);
    if (shown == Page::testManagement)
        return testSubTabTitle(subTab);
    return PageTable::row(shown)->title.toString();
}

PageHost::PageHost(QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("pageArea"));
}

QWidget *PageHost::buildPage(Page page, int subTab)
{
    if (page == Page::testManagement) {
        const QString key = testManagementKey(subTab);
        QWidget *w = testManagementFactory() ? testManagementFactory()(subTab, this) : nullptr;
        if (!w)
            w = pageHostStandIn(QStringLiteral("Test management (") + testSubTabTitle(subTab) + QLatin1Char(')'), key, this);
        w->setProperty("pageKey", key);
        return w;
    }
    const PageFactory make = pageFactories().value(page);
    QWidget *w = make ? make(this) : nullptr;
    if (!w) {
        const PageRow *row = PageTable::row(page);
        w = pageHostStandIn(row ? row->areaName.toString() : QString(), QStringLiteral("page_%1").arg(int(page)), this);
    }
    return w;
}

void PageHost::showPage(Page page, int testSubTab)
{
    QWidget *shown = nullptr;
    if (page == Page::testManagement) {
        // Each sub-tab keeps its screen once built; shown again, the screen reloads its lists.
        QPointer<QWidget> &kept = m_testPages[testManagementKey(testSubTab)];
        if (!kept) {
            kept = buildPage(Page::testManagement, testSubTab);
            addWidget(kept);
        }
        shown = kept;
    } else if (!(shown = m_pageCache.value(page))) {
        shown = buildPage(page, testSubTab);
        m_pageCache.insert(page, shown);
        m_pageOrder.append(page);
        addWidget(shown);
    }
    setCurrentWidget(shown);
}
