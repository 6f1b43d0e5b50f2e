#pragma once
#include <functional>

// How a booking asks the finance figures to reload, before the finance state exists. The
// finance area installs its reload here when it lands; until then a request does nothing
// (nothing pretends that figures were reloaded).
namespace FinancialsReload {

void setHandler(std::function<void()> reload);
bool hasHandler();
// Starts the reload when one is installed; never waits for it.
void request();

} // namespace FinancialsReload
