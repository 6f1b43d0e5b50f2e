/*
 * Holds the one table that describes the main frame's pages: their titles, their entries in the
 * sidebar and the drawer, and the factory that builds each of them. A caller takes the rows
 * through mainFramePages(), reads the texts without building anything, and calls a row's factory
 * when it wants the widget. Factories fetch long-lived state from StateRegistry at that moment,
 * while test management and the profile also create a state object of their own. The table is
 * constexpr, so a row can hold only constant data and lambdas without captures, and its
 * designators must follow the order in which PageRow declares its members.
 */
#include "app/PageTable.h"

#include "providers/AuthProvider.h"
#include "providers/ProfileState.h"
#include "providers/StateRegistry.h"
#include "providers/TestManagementState.h"
#include "screens/analytics/AnalyticsScreen.h"
#include "screens/booking/BookingWizardScreen.h"
#include "screens/bookings/AllBookingsScreen.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/doctors/DoctorsScreen.h"
#include "screens/financials/FinancialsScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/inventory/InventoryScreen.h"
#include "screens/invoices/InvoicesScreen.h"
#include "screens/messaging/WhatsAppConnectScreen.h"
#include "screens/patients/PatientsDirectoryScreen.h"
#include "screens/profile/ProfileScreen.h"
#include "screens/reports/ReportsListScreen.h"
#include "screens/settings/LabSettingsScreen.h"
#include "screens/staff/StaffManagementScreen.h"
#include "screens/testmanagement/TestManagementScreen.h"

namespace {

using RowPlace = PageRow::SidebarPlace;
using RowGroup = PageRow::DrawerGroup;

// The home portal has no shorter name than its title: the sidebar and the drawer name it so.
constexpr QStringView portalTitle = u"Quillon Portal";

// The test management page's views, by sub-tab.
constexpr TestViewRow testManagementViews[] = {
    {.title = u"Test Master", .label = u"Test Master", .icon = u"account_tree"},
    {.title = u"Test Profile", .label = u"Test Profile", .icon = u"bookmarks"},
    {.title = u"All Diagnostic Tests", .label = u"All Tests", .icon = u"science"},
    {.title = u"Sample Types", .label = u"Sample Types", .icon = u"colorize"},
    {.title = u"Test Calculations & Formula", .label = u"Test Calculations & Formula", .icon = u"calculate"},
};

// To add a page, add its row here where the sidebar lists it. `.page` is its number: a page
// that other code opens or checks by name uses its name in frame/Page.h, one that nothing
// names gives a new number alone (Page{17}). Each factory hands its page the state objects it
// reads, so that a screen never looks them up itself.
constexpr PageRow mainFramePageRows[] = {
    {.page = Page::dashboard, .title = u"Dashboard", .areaName = u"Dashboard",
     .sidebar = RowPlace::top, .sidebarLabel = u"Dashboard", .sidebarIcon = u"dashboard",
     .drawer = RowGroup::main, .drawerLabel = u"Dashboard Overview", .drawerIcon = u"dashboard",
     .make = [](QWidget *parent) -> QWidget * {
         // The lookup runs when the page is built, not when the table is set up. The row itself is
         // a constant and touches no state object, so reading the table for titles or menu entries
         // does not reach the registry.
         StateRegistry &registry = StateRegistry::instance();
         return new PathologyDashboardScreen(registry.dashboard(), registry.auth(), parent);
     }},
    {.page = Page::bookingWizard, .title = u"New Patient Booking Wizard (3-Step)", .areaName = u"Booking wizard",
     .sidebar = RowPlace::top, .sidebarLabel = u"New Booking (3-Step)", .sidebarIcon = u"mark_email_unread",
     .drawer = RowGroup::main, .drawerLabel = u"New Booking (3-Step)", .drawerIcon = u"add_circle",
     .make = [](QWidget *parent) -> QWidget * {
         // Bound once because five states are fetched from it below.
         StateRegistry &registry = StateRegistry::instance();
         // The first five states travel as one braced argument and are matched by position, so
         // their order here must follow what the wizard's constructor expects. The catalogue,
         // doctors, patients and dashboard states come from the same accessors that other rows
         // use; booking() is asked for in this row alone.
         return new BookingWizardScreen({registry.catalogue(), registry.doctors(), registry.patients(), registry.booking(),
                                         registry.dashboard()},
                                        false, parent);
     }},
    {.page = Page::patients, .title = u"All Patients Directory", .areaName = u"Patients",
     .sidebar = RowPlace::top, .sidebarLabel = u"All Patients", .sidebarIcon = u"group",
     .drawer = RowGroup::main, .drawerLabel = u"All Patients", .drawerIcon = u"groups",
     .make = [](QWidget *parent) -> QWidget * {
         // The lambda declares QWidget * as its result on purpose: left to deduction it would
         // return PatientsDirectoryScreen *, and the factories would no longer share one
         // signature. The same holds for the other rows.
         return new PatientsDirectoryScreen(StateRegistry::instance().patients(), parent);
     }},
    {.page = Page::bookings, .title = u"Patient Bookings Directory", .areaName = u"Bookings",
     .sidebar = RowPlace::top, .sidebarLabel = u"All Bookings", .sidebarIcon = u"list",
     .drawer = RowGroup::main, .drawerLabel = u"All Bookings", .drawerIcon = u"assignment",
     .make = [](QWidget *parent) -> QWidget * {
         // Takes bookingsList(), not the booking() state that the wizard is given: the two
         // accessors differ by little in name but serve different pages.
         return new AllBookingsScreen(StateRegistry::instance().bookingsList(), parent);
     }},
    {.page = Page::reports, .title = u"Report Entry & Approval Workflow", .areaName = u"Reports",
     .sidebar = RowPlace::top, .sidebarLabel = u"Reports", .sidebarIcon = u"assignment_turned_in",
     .drawer = RowGroup::main, .drawerLabel = u"Diagnostic Reports", .drawerIcon = u"description",
     .make = [](QWidget *parent) -> QWidget * {
         return new ReportsListScreen(StateRegistry::instance().reports(), parent);
     }},
    {.page = Page::invoices, .title = u"Billing & Invoicing", .areaName = u"Invoices",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Invoices & Billing", .sidebarIcon = u"drafts",
     .drawer = RowGroup::finance, .drawerLabel = u"Invoices & Billing", .drawerIcon = u"receipt_long",
     .make = [](QWidget *parent) -> QWidget * {
         StateRegistry &registry = StateRegistry::instance();
         // Besides its own invoices the page is handed the settings state, which comes from the
         // same accessor as the one given to the lab settings page.
         return new InvoicesScreen(registry.invoices(), registry.settings(), parent);
     }},
    // Listed as a menu that opens its views, one page per view, each holding its own state.
    {.page = Page::testManagement, .title = u"Test Management", .areaName = u"Test management",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Test Management", .sidebarIcon = u"biotech",
     .drawer = RowGroup::clinical, .drawerLabel = u"Test Management", .drawerIcon = u"biotech",
     .views = testManagementViews,
     .makeView = [](int view, QWidget *parent) -> QWidget * {
         // This row sets `.views` and `.makeView` and leaves `.make` out, so code that builds
         // pages has to treat it apart from the others. The view number is the sub-tab, counted
         // from zero in testManagementViews: 2 is the row titled "All Diagnostic Tests" and
         // labelled "All Tests". Each call makes a new TestManagementState, so what one view holds
         // there is not shared with another, while the catalogue beneath them comes from the
         // registry. The new state is handed to the screen alone; the row keeps no pointer to it.
         return new TestManagementScreen(new TestManagementState(&StateRegistry::instance().catalogue()), view, parent);
     }},
    {.page = Page::doctors, .title = u"Doctor Referrals", .areaName = u"Doctor referrals",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Doctor Referrals", .sidebarIcon = u"send",
     .drawer = RowGroup::clinical, .drawerLabel = u"Doctor Referral Ledger", .drawerIcon = u"medical_services",
     .make = [](QWidget *parent) -> QWidget * { return new DoctorsScreen(StateRegistry::instance().doctors(), parent); }},
    {.page = Page::stock, .title = u"Stock & Reagents Inventory", .areaName = u"Stock",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Stock & Reagents", .sidebarIcon = u"label_important",
     .drawer = RowGroup::finance, .drawerLabel = u"Reagent Inventory", .drawerIcon = u"inventory_2",
     .make = [](QWidget *parent) -> QWidget * { return new InventoryScreen(StateRegistry::instance().inventory(), parent); }},
    {.page = Page::financials, .title = u"Income & Expense (P&L)", .areaName = u"Income & expense",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Income & Expense (P&L)", .sidebarIcon = u"calculate",
     .drawer = RowGroup::finance, .drawerLabel = u"Income & Expense (P&L)", .drawerIcon = u"account_balance_wallet",
     .make = [](QWidget *parent) -> QWidget * {
         return new FinancialsScreen(StateRegistry::instance().financials(), parent);
     }},
    {.page = Page::analytics, .title = u"Data Analytics & Intelligence", .areaName = u"Analytics",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Reports & Analytics", .sidebarIcon = u"analytics",
     .drawer = RowGroup::finance, .drawerLabel = u"Reports & Analytics", .drawerIcon = u"analytics",
     .make = [](QWidget *parent) -> QWidget * { return new AnalyticsScreen(StateRegistry::instance().analytics(), parent); }},
    {.page = Page::staff, .title = u"Staff Management", .areaName = u"Staff management",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Staff Management", .sidebarIcon = u"manage_accounts",
     .drawer = RowGroup::administration, .drawerLabel = u"Staff Management", .drawerIcon = u"manage_accounts",
     .make = [](QWidget *parent) -> QWidget * {
         return new StaffManagementScreen(StateRegistry::instance().staff(), parent);
     }},
    // Only the drawer lists it.
    {.page = Page::whatsAppPairing, .title = u"WhatsApp Web QR Login", .areaName = u"WhatsApp pairing",
     .sidebar = RowPlace::none, .sidebarLabel = {}, .sidebarIcon = {},
     .drawer = RowGroup::administration, .drawerLabel = u"WhatsApp QR Login", .drawerIcon = u"chat_bubble",
     .drawerBadge = u"QR",
     .make = [](QWidget *parent) -> QWidget * {
         // Uses the same session accessor as the lab settings row below, so pairing and settings
         // are given their session from one place.
         return new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), parent);
     }},
    {.page = Page::labSettings, .title = u"Lab Settings & Configuration", .areaName = u"Lab settings",
     .sidebar = RowPlace::modules, .sidebarLabel = u"Lab Settings", .sidebarIcon = u"tune",
     .drawer = RowGroup::administration, .drawerLabel = u"Lab Settings", .drawerIcon = u"tune",
     .make = [](QWidget *parent) -> QWidget * {
         StateRegistry &registry = StateRegistry::instance();
         return new LabSettingsScreen(registry.settings(), registry.whatsAppSession(), parent);
     }},
    {.page = Page::profile, .title = u"My Profile & Settings", .areaName = u"My profile",
     .sidebar = RowPlace::modules, .sidebarLabel = u"My Profile", .sidebarIcon = u"account_circle",
     .drawer = RowGroup::administration, .drawerLabel = u"My Profile & Settings", .drawerIcon = u"person",
     .make = [](QWidget *parent) -> QWidget * {
         // Must stay a reference: the screen and its ProfileState are both given this provider,
         // and it is the registry's own, not a copy.
         AuthProvider &auth = StateRegistry::instance().auth();
         // The ProfileState is made anew on each call, unlike the provider it is built on, so a
         // page built a second time does not take over the first one's profile state.
         return new ProfileScreen(auth, new ProfileState(auth), parent);
     }},
    {.page = Page::homePortal, .title = portalTitle, .areaName = u"Home portal",
     .sidebar = RowPlace::modules, .sidebarLabel = portalTitle, .sidebarIcon = u"monitor_heart",
     .drawer = RowGroup::administration, .drawerLabel = portalTitle, .drawerIcon = u"monitor_heart",
     .make = [](QWidget *parent) -> QWidget * {
         StateRegistry &registry = StateRegistry::instance();
         // The portal has no state of its own in the registry; it is built from three that other
         // rows use too.
         return new HomeScreen(registry.auth(), registry.catalogue(), registry.doctors(), parent);
     }},
};

} // namespace

// The span points at the static array without copying it, so it stays valid for the whole run, and
// its length follows the array when a row is added. Rows come in table order, which keeps the
// sidebar's top entries together but not the drawer's groups: invoices and stock are both finance,
// with two clinical rows between them. A reader that wants one group must pick rows by their
// `.drawer` value and not cut out a range.
std::span<const PageRow> mainFramePages() { return mainFramePageRows; }
