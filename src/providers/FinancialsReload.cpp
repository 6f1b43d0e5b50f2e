/*
 * Keeps one reload callback for the whole process in a function-local static, empty until set, and
 * calls it on request.
 */
#include "providers/FinancialsReload.h"

namespace FinancialsReload {

namespace {
std::function<void()> &handler()
{
    static std::function<void()> reload;
    return reload;
}
} // namespace

void setHandler(std::function<void()> reload) { handler() = std::move(reload); }

bool hasHandler() { return bool(handler()); }

void request()
{
    if (const auto &reload = handler())
        reload();
}

} // namespace FinancialsReload
