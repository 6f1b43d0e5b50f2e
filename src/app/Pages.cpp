#include "app/Pages.h"

#include "frame/NavigationShell.h"
#include "providers/StateRegistry.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/invoices/InvoicesScreen.h"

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
    NavigationShell::setPageFactory(Page::invoices, [] {
        StateRegistry &registry = StateRegistry::instance();
        return new InvoicesScreen(registry.invoices(), registry.settings());
    });
}
