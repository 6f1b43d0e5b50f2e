#include "app/Pages.h"

#include "frame/NavigationShell.h"
#include "frame/Router.h"
#include "models/ReportListRules.h"
#include "providers/AuthProvider.h"
#include "providers/ReportDetailProvider.h"
#include "providers/AnalyticsProvider.h"
#include "providers/ReportProvider.h"
#include "providers/StateRegistry.h"
#include "screens/analytics/AnalyticsScreen.h"
#include "screens/auth/LoginScreen.h"
#include "screens/notifications/NotificationsScreen.h"
#include "screens/profile/ProfileScreen.h"
#include "providers/ProfileState.h"
#include "screens/booking/BookingWizardScreen.h"
#include "screens/bookings/AllBookingsScreen.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/invoices/InvoicesScreen.h"
#include "screens/messaging/WhatsAppConnectScreen.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "screens/reports/ReportsListScreen.h"
#include "screens/tracking/SampleTrackingScreen.h"

void registerPages()
{
    // Each page gets the state objects it reads from here, so that a screen never looks
    // them up itself.
    NavigationShell::setPageFactory(Page::dashboard, [] {
        StateRegistry &registry = StateRegistry::instance();
        return new PathologyDashboardScreen(registry.dashboard(), registry.auth());
    });
    NavigationShell::setPageFactory(Page::homePortal, [] {
        StateRegistry &registry = StateRegistry::instance();
        return new HomeScreen(registry.auth(), registry.labs());
    });
    NavigationShell::setPageFactory(Page::whatsAppPairing, [] {
        return new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession());
    });
    NavigationShell::setPageFactory(Page::bookingWizard, [] {
        StateRegistry &registry = StateRegistry::instance();
        return new BookingWizardScreen({registry.labs(), registry.patients(), registry.booking(), registry.dashboard()});
    });
    Router::setReportDetailFactory([](const ReportModel &report) -> QWidget * {
        return new ReportDetailScreen(new ReportDetailProvider(report, StateRegistry::instance().settings()));
    });
    Router::setSampleTrackingFactory([](const QString &barcode) -> QWidget * {
        StateRegistry &registry = StateRegistry::instance();
        auto *page = new SampleTrackingScreen(registry.auth(), registry.booking());
        page->showBarcode(barcode);
        return page;
    });
    NavigationShell::setPageFactory(Page::bookings, [] {
        return new AllBookingsScreen(StateRegistry::instance().bookingsList());
    });
    NavigationShell::setPageFactory(Page::reports, [] { return new ReportsListScreen(StateRegistry::instance().reports()); });
    ReportsListScreen::setPaymentEditorOpener([](QWidget *context, const ReportModel &report,
                                                 std::function<void()> onUpdated) {
        ReportPaymentEditorSheet::show(context, report.id, ReportListRules::bookingLabel(report),
                                       ReportListRules::patientName(report), std::move(onUpdated));
    });
    NavigationShell::setPageFactory(Page::invoices, [] {
        StateRegistry &registry = StateRegistry::instance();
        return new InvoicesScreen(registry.invoices(), registry.settings());
    });
    NavigationShell::setPageFactory(Page::analytics, [] { return new AnalyticsScreen(StateRegistry::instance().analytics()); });
    NavigationShell::setPageFactory(Page::profile, [] {
        AuthProvider &auth = StateRegistry::instance().auth();
        return new ProfileScreen(auth, new ProfileState(auth));
    });
    // Switching account signs in over the frame; the session in use stays until the new
    // sign-in succeeds, which then opens a fresh frame in the window's place.
    ProfileScreen::setSignInOpener([](QWidget *context) {
        auto *login = new LoginScreen();
        QObject::connect(login, &LoginScreen::sessionStarted, login, [login] { Router::openFreshFrame(login); });
        Router::push(context, login);
    });
    HomeScreen::destinations().notifications = [] { return new NotificationsScreen(); };
}
