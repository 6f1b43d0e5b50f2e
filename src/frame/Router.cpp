/*
 * Leads from a widget to its surroundings by looking up the enclosing shell or stack at each call,
 * so nothing about the window is stored here. The only state is two function-local factories, set
 * through the setters and read when a detail or tracking page opens. A setter must therefore have
 * run before such an opening, or it returns false. A page handed over or made goes to the stack
 * that was found.
 */
#include "frame/Router.h"

#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "frame/SessionSwitch.h"

namespace Router {

namespace {
ReportDetailFactory &reportDetailFactory()
{
    static ReportDetailFactory factory;
    return factory;
}

SampleTrackingFactory &sampleTrackingFactory()
{
    static SampleTrackingFactory factory;
    return factory;
}
} // namespace

void go(const QWidget *context, Page page)
{
    if (NavigationShell *shell = NavigationShell::of(context))
        shell->selectPage(page);
}

void goTestManagement(const QWidget *context, int subTab)
{
    if (NavigationShell *shell = NavigationShell::of(context))
        shell->openTestManagementTab(subTab);
}

bool push(const QWidget *context, QWidget *page)
{
    NavigationStack *stack = NavigationStack::of(context);
    if (!stack) {
        // The page was handed over with the call, so it is deleted here and the caller must not
        // use it after false.
        delete page;
        return false;
    }
    stack->push(page);
    return true;
}

bool replaceTop(const QWidget *context, QWidget *page)
{
    NavigationStack *stack = NavigationStack::of(context);
    if (!stack) {
        delete page;
        return false;
    }
    stack->replaceTop(page);
    return true;
}

bool pop(const QWidget *context)
{
    NavigationStack *stack = NavigationStack::of(context);
    return stack && stack->pop();
}

void setReportDetailFactory(ReportDetailFactory factory)
{
    reportDetailFactory() = std::move(factory);
}

void setReportDetailFactory(LooseReportDetailFactory factory)
{
    // An empty function must not be wrapped: the lambda below would count as set, pass the check
    // in openReportDetail() and throw std::bad_function_call when run.
    if (!factory) {
        reportDetailFactory() = {};
        return;
    }
    reportDetailFactory() = [factory = std::move(factory)](const ReportModel &report, QWidget *) { return factory(report); };
}

bool openReportDetail(const QWidget *context, const ReportModel &report)
{
    const ReportDetailFactory &factory = reportDetailFactory();
    NavigationStack *stack = NavigationStack::of(context);
    // Checked before the factory runs, so no page is made that nothing would own.
    if (!factory || !stack)
        return false;
    stack->push(factory(report, stack));
    return true;
}

void setSampleTrackingFactory(SampleTrackingFactory factory)
{
    sampleTrackingFactory() = std::move(factory);
}

void setSampleTrackingFactory(LooseSampleTrackingFactory factory)
{
    if (!factory) {
        sampleTrackingFactory() = {};
        return;
    }
    sampleTrackingFactory() = [factory = std::move(factory)](const QString &barcode, QWidget *) { return factory(barcode); };
}

bool openSampleTracking(const QWidget *context, const QString &barcode)
{
    const SampleTrackingFactory &factory = sampleTrackingFactory();
    NavigationStack *stack = NavigationStack::of(context);
    if (!factory || !stack)
        return false;
    stack->push(factory(barcode, stack));
    return true;
}

bool openFreshFrame(const QWidget *context)
{
    NavigationStack *stack = NavigationStack::of(context);
    if (!stack)
        return false;
    // The session switch makes the frame, so that the new frame's end of session still
    // brings back the sign-in screen.
    if (auto *sessions = stack->findChild<SessionSwitch *>(QString(), Qt::FindDirectChildrenOnly)) {
        sessions->openFreshFrame();
        return true;
    }
    // Without a session switch among the stack's direct children a plain shell is put in, and no
    // handler for the end of its session is connected here.
    stack->replaceAll(new NavigationShell(stack));
    return true;
}

} // namespace Router
