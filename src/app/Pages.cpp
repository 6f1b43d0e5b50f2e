#include "app/Pages.h"

#include "frame/NavigationShell.h"
#include "frame/Router.h"
#include "frame/SessionSwitch.h"
#include "models/ReportListRules.h"
#include "providers/ReportDetailProvider.h"
#include "providers/ReportProvider.h"
#include "providers/StateRegistry.h"
#include "providers/TestManagementState.h"
#include "screens/auth/LoginScreen.h"
#include "screens/booking/BookingWizardScreen.h"
#include "screens/catalogue/CatalogueViews.h"
#include "screens/bookings/AllBookingsScreen.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/invoices/InvoicesScreen.h"
#include "screens/messaging/WhatsAppConnectScreen.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "screens/reports/ReportsListScreen.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/tracking/SampleTrackingScreen.h"

void registerPages()
{
    SessionSwitch::setSignInFactory([](QWidget *parent, std::function<void()> sessionStarted) -> QWidget * {
        auto *login = new LoginScreen(parent);
        QObject::connect(login, &LoginScreen::sessionStarted, login, std::move(sessionStarted));
        return login;
    });
    // Each page gets the state objects it reads from here, so that a screen never looks
    // them up itself. A page is made straight into the place that shows it (`parent`):
    // one built loose and moved in afterwards is styled twice.
    NavigationShell::setPageFactory(Page::dashboard, [](QWidget *parent) {
        StateRegistry &registry = StateRegistry::instance();
        return new PathologyDashboardScreen(registry.dashboard(), registry.auth(), parent);
    });
    NavigationShell::setPageFactory(Page::homePortal, [](QWidget *parent) {
        StateRegistry &registry = StateRegistry::instance();
        return new HomeScreen(registry.auth(), registry.labs(), parent);
    });
    NavigationShell::setPageFactory(Page::whatsAppPairing, [](QWidget *parent) {
        return new WhatsAppConnectScreen(StateRegistry::instance().whatsAppSession(), parent);
    });
    NavigationShell::setPageFactory(Page::bookingWizard, [](QWidget *parent) {
        StateRegistry &registry = StateRegistry::instance();
        return new BookingWizardScreen({registry.labs(), registry.patients(), registry.booking(), registry.dashboard()},
                                       false, parent);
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
    NavigationShell::setPageFactory(Page::bookings, [](QWidget *parent) {
        return new AllBookingsScreen(StateRegistry::instance().bookingsList(), parent);
    });
    NavigationShell::setPageFactory(Page::reports, [](QWidget *parent) {
        return new ReportsListScreen(StateRegistry::instance().reports(), parent);
    });
    ReportsListScreen::setPaymentEditorOpener([](QWidget *context, const ReportModel &report,
                                                 std::function<void()> onUpdated) {
        ReportPaymentEditorSheet::show(context, report.id, ReportListRules::bookingLabel(report),
                                       ReportListRules::patientName(report), std::move(onUpdated));
    });
    NavigationShell::setPageFactory(Page::invoices, [](QWidget *parent) {
        StateRegistry &registry = StateRegistry::instance();
        return new InvoicesScreen(registry.invoices(), registry.settings(), parent);
    });
    // The test management page holds its own state: each sub-tab shown starts afresh.
    NavigationShell::setTestManagementFactory([](int subTab) -> QWidget * {
        return new TestManagementScreen(new TestManagementState(&StateRegistry::instance().labs()), subTab);
    });
    // The catalogue views in their sub-tabs of the test management page.
    for (int subTab : {0, 1, 3, 4})
        TestManagementScreen::setTabFactory(subTab, [subTab](TestManagementScreen &screen, QWidget *parent) {
            const CatalogueViews::Made made = CatalogueViews::make(subTab, screen.state(), parent);
            return TestManagementScreen::Tab{made.view, made.add};
        });
}
