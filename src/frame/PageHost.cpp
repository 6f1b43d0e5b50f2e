#include "frame/PageHost.h"

#include "config/AppTheme.h"
#include "frame/PageTable.h"
#include "widgets/AppStyle.h"
#include "widgets/WrapLabel.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// The pages' own factories, in place of their rows'; an empty one makes the stand-in.
QHash<Page, PageHost::PageFactory> &ownPageFactories()
{
    static QHash<Page, PageHost::PageFactory> factories;
    return factories;
}

QWidget *pageHostStandIn(const QString &area, const QString &objectName, QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(objectName);
    auto *layout = new QVBoxLayout(page);
    auto *label = new WrapLabel(area + QStringLiteral(" — this area is not available in this version yet."), page);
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
    const PageRow *row = PageTable::row(page);
    if (!row || !row->views.empty())
        return;
    ownPageFactories().insert(page, std::move(make));
}

void PageHost::setPageFactory(Page page, LoosePageFactory make)
{
    // Wrapping an empty function in the lambda below would give a factory that counts as set and
    // throws std::bad_function_call when run, so emptiness is passed on as an empty PageFactory.
    if (!make) {
        setPageFactory(page, PageFactory());
        return;
    }
    setPageFactory(page, PageFactory([make = std::move(make)](QWidget *) { return make(); }));
}

void PageHost::useRowFactories() { ownPageFactories().clear(); }

bool PageHost::hasFactory(Page page)
{
    const PageRow *row = PageTable::row(page);
    if (!row)
        return false;
    if (!row->views.empty())
        return row->makeView != nullptr;
    // Keeps to the order of buildPage: an own entry decides even when empty, so a row with a
    // factory still answers false here once an empty one is set over it.
    if (const auto own = ownPageFactories().constFind(page); own != ownPageFactories().constEnd())
        return bool(*own);
    return row->make != nullptr;
}

Page PageHost::normalized(Page page) { return PageTable::row(page) ? page : Page::dashboard; }

QString PageHost::testSubTabTitle(int subTab)
{
    const std::span<const TestViewRow> views = PageTable::testViews();
    // A number outside the views takes the menu's own title: with three views, 0 to 2 have titles,
    // while -1 and 3 fall through.
    if (subTab >= 0 && subTab < int(views.size()))
        return views[subTab].title.toString();
    const PageRow *row = PageTable::row(Page::testManagement);
    return row ? row->title.toString() : QString();
}

QString PageHost::pageTitle(Page page, int subTab)
{
    const Page shown = normalized(page);
    if (shown == Page::testManagement)
        return testSubTabTitle(subTab);
    const PageRow *row = PageTable::row(shown);
    return row ? row->title.toString() : QString();
}

PageHost::PageHost(QWidget *parent)
    : QStackedWidget(parent)
{
    setObjectName(QStringLiteral("pageArea"));
}

QWidget *PageHost::buildPage(Page page, int subTab)
{
    const PageRow *row = PageTable::row(page);
    if (page == Page::testManagement) {
        const QString key = testManagementKey(subTab);
        QWidget *w = row && row->makeView ? row->makeView(subTab, this) : nullptr;
        if (!w)
            w = pageHostStandIn(QStringLiteral("Test management (") + testSubTabTitle(subTab) + QLatin1Char(')'), key, this);
        w->setProperty("pageKey", key);
        return w;
    }
    QWidget *w = nullptr;
    if (const auto own = ownPageFactories().constFind(page); own != ownPageFactories().constEnd())
        w = *own ? (*own)(this) : nullptr;
    else if (row && row->make)
        w = row->make(this);
    if (!w)
        w = pageHostStandIn(row ? row->areaName.toString() : QString(), QStringLiteral("page_%1").arg(int(page)), this);
    return w;
}

void PageHost::showPage(Page page, int testSubTab)
{
    QWidget *shown = nullptr;
    if (page == Page::testManagement) {
        // Each sub-tab keeps its screen once built; shown again, the screen reloads its lists.
        QPointer<QWidget> &kept = m_testPages[testManagementKey(testSubTab)];
        // Null on the first visit, and again if the screen was deleted since, as QPointer clears
        // itself; either way it is built anew.
        if (!kept) {
            kept = buildPage(Page::testManagement, testSubTab);
            addWidget(kept);
        }
        shown = kept;
    } else if (!(shown = m_pageCache.value(page))) {
        shown = buildPage(page, testSubTab);
        m_pageCache.insert(page, shown);
        m_pageOrder.append(page);
        // Also gives a page from a parentless factory its parent, and must come before
        // setCurrentWidget, which needs a widget already in the stack.
        addWidget(shown);
    }
    setCurrentWidget(shown);
}
