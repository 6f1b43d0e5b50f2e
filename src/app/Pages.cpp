#include "app/Pages.h"

#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/home/HomeScreen.h"
#include "widgets/NavigationShell.h"

void registerPages()
{
    // page 0: the dashboard
    NavigationShell::setPageFactory(0, [] { return new PathologyDashboardScreen(); });
    // page 13: the home portal
    NavigationShell::setPageFactory(13, [] { return new HomeScreen(); });
}
