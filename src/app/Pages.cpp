#include "app/Pages.h"

#include "frame/NavigationShell.h"
#include "frame/PageHost.h"
#include "frame/Router.h"
#include "frame/SessionSwitch.h"
#include "models/ReportListRules.h"
#include "providers/AnalyticsProvider.h"
#include "providers/AuthProvider.h"
#include "providers/ProfileState.h"
#include "providers/ReportDetailProvider.h"
#include "providers/ReportProvider.h"
#include "providers/StateRegistry.h"
#include "providers/TestManagementState.h"
#include "screens/analytics/AnalyticsScreen.h"
#include "screens/auth/LoginScreen.h"
#include "screens/booking/BookingSuccessScreen.h"
#include "screens/booking/BookingWizardScreen.h"
#include "screens/bookings/AllBookingsScreen.h"
#include "screens/catalogue/CatalogueViews.h"
#include "screens/checkout/PaymentMethodScreen.h"
#include "screens/checkout/TestDetailScreen.h"
#include "screens/checkout/TestsGridScreen.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/doctors/DoctorsScreen.h"
#include "screens/financials/FinancialsScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/inventory/InventoryScreen.h"
#include "screens/invoices/InvoicesScreen.h"
#include "screens/messaging/WhatsAppConnectScreen.h"
#include "screens/notifications/NotificationsScreen.h"
#include "screens/patients/PatientsDirectoryScreen.h"
#include "screens/profile/ProfileScreen.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "screens/reports/ReportsListScreen.h"
#include "screens/settings/LabSettingsScreen.h"
#include "screens/staff/StaffManagementScreen.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "screens/tracking/SampleTrackingScreen.h"

#include <QPointer>

void registerPages()
{
    SessionSwitch::setSignInFactory([](QWidget *parent, std::function<void()> sessionStarted) -> QWidget * {
        auto *login = new LoginScreen(parent);
        QObject::connect(login, &LoginScreen::sessionStarted, login, std::move(sessionStarted));
        return login;
    });
    // The page table's factory column (frame/PageTable.cpp holds the rest of each row), in
    // its order. Each page gets the state objects it reads from here, so that a screen never
    // looks them up itself. A page is made straight into the place that shows it (`parent`):
    // one built loose and moved in afterwards is styled twice.
    const std::pair<Page, PageHost::PageFactory> pageFactories[] = {
        {Page::dashboard, [](QWidget *parent) {
            StateRegistry &registry = StateRegistry::instance();
            return new PathologyDashboardScreen(registry.dashboard(), registry.auth(), parent);
        }},
        {Page::bookingWizard, [](QWidget *parent) {
            StateRegistry &registry = StateRegistry::instance();
            return new BookingWizardScreen({registry.catalogue(), registry.doctors(), registry.patients(), registry.booking(), registry.dashboard()},
                                           false, parent);
        }},
        {Page::patients, [](QWidget *parent) {
            return new PatientsDirectoryScreen(StateRegistry::instance().patients(), parent);
        }},
        {Page::bookings, [](QWidget *parent) {
            return new AllBookingsScreen(StateRegistry::instance().bookingsList(), parent);
        }},
        {Page::reports, [](QWidget *parent) {
            return new ReportsListScreen(StateRegistry::instance().reports(), parent);
        }},
        {Page::invoices, [](QWidget *parent) {
            StateRegistry &registry = StateRegistry::instance();
            return new InvoicesScreen(registry.invoices(), registry.settings(), parent);
        }},
        {Page::doctors, [](QWidget *parent) { return new DoctorsScreen(StateRegistry::instance().doctors(), parent); }},
        {Page::stock, [](QWidget *parent) { return new InventoryScreen(StateRegistry::instance().inventory(), parent); }},
        {Page::financials, [](QWidget *parent) {
            return new FinancialsScreen(StateRegistry::instance().financials(), parent);
        }},
        {Page::analytics, [](QWidget *parent) { return new AnalyticsScreen(StateRegistry::instance().analytics(), parent); }},
        {Page::staff, [](QWidget *parent) {
            return new StaffManagementScreen(StateRegistry::instance().staff(), parent);
        }},
        {Page::whatsAppPairing, [](QWidget *parent) {
            return new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), parent);
        }},
        {Page::labSettings, [](QWidget *parent) {
            StateRegistry &registry = StateRegistry::instance();
            return new LabSettingsScreen(registry.settings(), registry.whatsAppSession(), parent);
        }},
        {Page::profile, [](QWidget *parent) {
            AuthProvider &auth = StateRegistry::instance().auth();
            return new ProfileScreen(auth, new ProfileState(auth), parent);
        }},
        {Page::homePortal, [](QWidget *parent) {
            StateRegistry &registry = StateRegistry::instance();
            return new HomeScreen(registry.auth(), registry.catalogue(), registry.doctors(), parent);
        }},
    };
    for (const auto &[page, make] : pageFactories)
        PageHost::setPageFactory(page, make);
    // The test management page's: one page per sub-tab, each holding its own state.
    PageHost::setTestManagementFactory([](int subTab, QWidget *parent) -> QWidget * {
        return new TestManagementScreen(new TestManagementState(&StateRegistry::instance().catalogue()), subTab, parent);
    });
    Router::setReportDetailFactory([](const ReportModel &report, QWidget *parent) -> QWidget * {
        return new ReportDetailScreen(new ReportDetailProvider(report, StateRegistry::instance().settings()), parent);
    });
    Router::setSampleTrackingFactory([](const QString &barcode, QWidget *parent) -> QWidget * {
        StateRegistry &registry = StateRegistry::instance();
        auto *page = new SampleTrackingScreen(registry.auth(), registry.booking(), parent);
        page->showBarcode(barcode);
        return page;
    });
    ReportsListScreen::setPaymentEditorOpener([](QWidget *context, const ReportModel &report,
                                                 std::function<void()> onUpdated) {
        ReportPaymentEditorSheet::show(context, report.id, ReportListRules::bookingLabel(report),
                                       ReportListRules::patientName(report), std::move(onUpdated),
                                       UnconfirmedPayments::Subject::ofReport(report));
    });
    // The home portal's doctor pages push the referring doctors' page.
    // A destination set before the root was made (a test's own) is kept.
    if (!HomeScreen::destinations().doctors) {
        HomeScreen::destinations().doctors = [] {
            auto *page = new DoctorsScreen(StateRegistry::instance().doctors());
            page->setPushed(true);
            return page;
        };
    }
    TestManagementScreen::setTabFactory(2, [](TestManagementScreen &screen, QWidget *parent) {
        auto *view = new TestsView(screen, parent);
        return TestManagementScreen::Tab{view, [view] { view->openAdd(); }};
    });
    // The catalogue checkout, opened from the home portal, on an order of its own (never the
    // wizard's booking); a booking it sends ends on the booking's success page.
    // Entries already supplied (a test's own pages) stay.
    HomeScreen::Destinations &portal = HomeScreen::destinations();
    if (!portal.testsGrid)
        portal.testsGrid = [] {
            StateRegistry &registry = StateRegistry::instance();
            return new TestsGridScreen(registry.catalogue(), registry.checkout());
        };
    if (!portal.testDetail)
        portal.testDetail = [](TestModel test) {
            StateRegistry &registry = StateRegistry::instance();
            return new TestDetailScreen(registry.catalogue(), registry.checkout(), std::move(test));
        };
    PaymentMethodScreen::setSuccessFactory([](BookingProvider &booking, const QString &bookingNo) -> QWidget * {
        return new BookingSuccessScreen(booking, bookingNo);
    });
    // Switching account signs in over the frame; the session in use stays until the new
    // sign-in succeeds, which then opens a fresh frame in the window's place.
    ProfileScreen::setSignInOpener([](QWidget *context) {
        auto *login = new LoginScreen();
        QObject::connect(login, &LoginScreen::sessionStarted, login, [login] { Router::openFreshFrame(login); });
        Router::push(context, login);
    });
    if (!HomeScreen::destinations().notifications)
        HomeScreen::destinations().notifications = [] { return new NotificationsScreen(); };
    // The catalogue views in their sub-tabs of the test management page.
    for (int subTab : {0, 1, 3, 4})
        TestManagementScreen::setTabFactory(subTab, [subTab](TestManagementScreen &screen, QWidget *parent) {
            QPointer<TestManagementScreen> page(&screen);
            const CatalogueViews::Made made = CatalogueViews::make(subTab, screen.state(), parent, [page] {
                if (page)
                    auto pull = page->pullFromMaster();
            });
            return TestManagementScreen::Tab{made.view, made.add};
        });
}
