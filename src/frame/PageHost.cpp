#include "frame/PageHost.h"

#include "config/AppTheme.h"
#include "widgets/AppStyle.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

QMap<Page, PageHost::PageEntry> &mutablePageTable()
{
    static QMap<Page, PageHost::PageEntry> table{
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

const QMap<Page, PageHost::PageEntry> &PageHost::pageTable() { return mutablePageTable(); }

void PageHost::setPageFactory(Page page, PageFactory make)
{
    auto &table = mutablePageTable();
    if (table.contains(page))
        table[page].make = std::move(make);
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

Page PageHost::normalized(Page page) { return pageTable().contains(page) ? page : Page::dashboard; }

QString PageHost::testSubTabTitle(int subTab)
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

QString PageHost::pageTitle(Page page, int subTab)
{
    const Page shown = normalized(page);
    if (shown == Page::testManagement)
        return testSubTabTitle(subTab);
    return pageTable().value(shown).title;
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
    const PageEntry entry = pageTable().value(page);
    QWidget *w = entry.make ? entry.make(this) : nullptr;
    if (!w)
        w = pageHostStandIn(entry.areaName, QStringLiteral("page_%1").arg(int(page)), this);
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
