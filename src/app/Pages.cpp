#include "app/Pages.h"

#include "app/PageTable.h"
#include "frame/PageHost.h"
#include "frame/Router.h"
#include "frame/SessionSwitch.h"
#include "models/ReportListRules.h"
#include "providers/AuthProvider.h"
#include "providers/ReportDetailProvider.h"
#include "providers/ReportProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/LoginScreen.h"
#include "screens/booking/BookingSuccessScreen.h"
#include "screens/catalogue/CatalogueViews.h"
#include "screens/checkout/PaymentMethodScreen.h"
#include "screens/checkout/TestDetailScreen.h"
#include "screens/checkout/TestsGridScreen.h"
#include "screens/doctors/DoctorsScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/notifications/NotificationsScreen.h"
#include "screens/profile/ProfileScreen.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "screens/reports/ReportsListScreen.h"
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
    // The frame's pages, each made by its row's factory.
    PageTable::install(mainFramePages());
    PageHost::useRowFactories();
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
