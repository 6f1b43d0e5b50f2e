#include "frame/PageTable.h"

#include <algorithm>
#include <iterator>

namespace {

using RowPlace = PageRow::SidebarPlace;
using RowGroup = PageRow::DrawerGroup;

// The home portal has no shorter name than its title: the sidebar and the drawer name it so.
constexpr QStringView portalTitle = u"Quillon Portal";

// To add a page: name it in frame/Page.h, add its row here (the sidebar's order), and its
// factory to app/Pages.cpp. The numbers of `Page` stay as they are: the entries' object
// names carry them.
constexpr PageRow pageTableRows[] = {
    {.page = Page::dashboard, .title = u"Dashboard", .areaName = u"Dashboard",
     .sidebar = RowPlace::top, .sidebarLabel = u"Dashboard", .sidebarIcon = u"dashboard",
     .drawer = RowGroup::main, .drawerLabel = u"Dashboard Overview", .drawerIcon = u"dashboard"},
    {.page = Page::bookingWizard, .title = u"New Patient Booking Wizard (3-Step)", .areaName = u"Booking wizard",
     .sidebar = RowPlace::top, .sidebarLabel = u"New Booking (3-Step)", .sidebarIcon = u"mark_email_unread",
     .drawer = RowGroup::main, .drawerLabel = u"New Booking (3-Step)", .drawerIcon = u"add_circle"},
    {.page = Page::patients, .title = u"All Patients Directory", .areaName = u"Patients",
     .sidebar = RowPlace::top, .sidebarLabel = u"All Patients", .sidebarIcon = u"group",
     .drawer = RowGroup::main, .drawerLabel = u"All Patients", .drawerIcon = u"groups"},
    {.page = Page::bookings, .title = u"Patient Bookings Directory", .areaName = u"Bookings",
     .sidebar = RowPlace::top, .sidebarLabel = u"All Bookings", .sidebarIcon = u"list",
     .drawer = RowGroup::main, .drawerLabel = u"All Bookings", .drawerIcon = u"assignment"},
    {.page = Page::reports, .title = u"Report Entry & Approval Workflow", .areaName = u"Reports",
     .sidebar = RowPlace::top, .sidebarLabel = u"Reports", .sidebarIcon = u"assignment_turned_in",
     .drawer = RowGroup::main, .drawerLabel = u"Diagnostic Reports", .drawerIcon = u"description"},
    {.page = Page::invoices, .title = u"Billing & Invoicing", .areaName = u"Invoices",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Invoices & Billing", .sidebarIcon = u"drafts",
     .drawer = RowGroup::finance, .drawerLabel = u"Invoices & Billing", .drawerIcon = u"receipt_long"},
    // Listed as a menu that opens its views (testViewRows).
    {.page = Page::testManagement, .title = u"Test Management", .areaName = u"Test management",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Test Management", .sidebarIcon = u"biotech",
     .drawer = RowGroup::clinical, .drawerLabel = u"Test Management", .drawerIcon = u"biotech"},
    {.page = Page::doctors, .title = u"Doctor Referrals", .areaName = u"Doctor referrals",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Doctor Referrals", .sidebarIcon = u"send",
     .drawer = RowGroup::clinical, .drawerLabel = u"Doctor Referral Ledger", .drawerIcon = u"medical_services"},
    {.page = Page::stock, .title = u"Stock & Reagents Inventory", .areaName = u"Stock",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Stock & Reagents", .sidebarIcon = u"label_important",
     .drawer = RowGroup::finance, .drawerLabel = u"Reagent Inventory", .drawerIcon = u"inventory_2"},
    {.page = Page::financials, .title = u"Income & Expense (P&L)", .areaName = u"Income & expense",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Income & Expense (P&L)", .sidebarIcon = u"calculate",
     .drawer = RowGroup::finance, .drawerLabel = u"Income & Expense (P&L)", .drawerIcon = u"account_balance_wallet"},
    {.page = Page::analytics, .title = u"Data Analytics & Intelligence", .areaName = u"Analytics",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Reports & Analytics", .sidebarIcon = u"analytics",
     .drawer = RowGroup::finance, .drawerLabel = u"Reports & Analytics", .drawerIcon = u"analytics"},
    {.page = Page::staff, .title = u"Staff Management", .areaName = u"Staff management",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Staff Management", .sidebarIcon = u"manage_accounts",
     .drawer = RowGroup::administration, .drawerLabel = u"Staff Management", .drawerIcon = u"manage_accounts"},
    // Only the drawer lists it.
    {.page = Page::whatsAppPairing, .title = u"WhatsApp Web QR Login", .areaName = u"WhatsApp pairing",
     .sidebar = RowPlace::none, .sidebarLabel = {}, .sidebarIcon = {},
     .drawer = RowGroup::administration, .drawerLabel = u"WhatsApp QR Login", .drawerIcon = u"chat_bubble",
     .drawerBadge = u"QR"},
    {.page = Page::labSettings, .title = u"Lab Settings & Configuration", .areaName = u"Lab settings",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Lab Settings", .sidebarIcon = u"tune",
     .drawer = RowGroup::administration, .drawerLabel = u"Lab Settings", .drawerIcon = u"tune"},
    {.page = Page::profile, .title = u"My Profile & Settings", .areaName = u"My profile",
     .sidebar = RowPlace::modules, .sidebarLabel = u"My Profile", .sidebarIcon = u"account_circle",
     .drawer = RowGroup::administration, .drawerLabel = u"My Profile & Settings", .drawerIcon = u"person"},
    {.page = Page::homePortal, .title = portalTitle, .areaName = u"Home portal",
     .sidebar = RowPlace::modules, .sidebarLabel = portalTitle, .sidebarIcon = u"monitor_heart",
     .drawer = RowGroup::administration, .drawerLabel = portalTitle, .drawerIcon = u"monitor_heart"},
};

constexpr TestViewRow testViewRows[] = {
    {.title = u"Test Master", .label = u"Test Master", .icon = u"account_tree"},
    {.title = u"Test Profile", .label = u"Test Profile", .icon = u"bookmarks"},
    {.title = u"All Diagnostic Tests", .label = u"All Tests", .icon = u"science"},
    {.title = u"Sample Types", .label = u"Sample Types", .icon = u"colorize"},
    {.title = u"Test Calculations & Formula", .label = u"Test Calculations & Formula", .icon = u"calculate"},
};

} // namespace

std::span<const PageRow> PageTable::rows() { return pageTableRows; }

const PageRow *PageTable::row(Page page)
{
    const auto found = std::find_if(std::begin(pageTableRows), std::end(pageTableRows),
                                    [page](const PageRow &row) { return row.page == page; });
    return found == std::end(pageTableRows) ? nullptr : found;
}

std::span<const TestViewRow> PageTable::testViews() { return testViewRows; }

QStringView PageTable::drawerHeading(PageRow::DrawerGroup group)
{
    switch (group) {
    case RowGroup::main: return {};
    case RowGroup::clinical: return u"CLINICAL MODULES";
    case RowGroup::finance: return u"FINANCE & LAB OPERATIONS";
    case RowGroup::administration: return u"LAB ADMINISTRATION";
    }
    return {};
}
