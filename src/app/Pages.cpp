#include "app/Pages.h"

#include "frame/NavigationShell.h"
#include "providers/StateRegistry.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/reports/ReportsListScreen.h"
#include "providers/ReportProvider.h"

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
    NavigationShell::setPageFactory(Page::reports, [] { return new ReportsListScreen(StateRegistry::instance().reports()); });
}
