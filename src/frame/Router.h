#pragma once
#include "frame/Page.h"

#include <QString>

#include <functional>

class QWidget;
struct ReportModel;

// The one way a screen leads elsewhere: to a page of the main frame that encloses it, or
// to a full page pushed over the frame on the window's stack. `context` is any widget of
// the screen; where it is in no frame (or on no stack) nothing changes.
namespace Router {

// Switches the enclosing frame to `page`; a number that names no page shows the dashboard.
void go(const QWidget *context, Page page);
// Switches the enclosing frame to a sub-tab of the test management, its sub-menu open.
void goTestManagement(const QWidget *context, int subTab);

// Puts `page` over everything on the stack that holds `context`. Where there is no stack
// the page is deleted and false returned.
bool push(const QWidget *context, QWidget *page);
// Puts `page` in place of the top page (deleted where there is no stack).
bool replaceTop(const QWidget *context, QWidget *page);
// Takes the top page off, back to the one beneath; the last page stays.
bool pop(const QWidget *context);

// The report's detail page, pushed over the frame. Lists of several areas open it, so the
// page factory registers how it is made; without one nothing opens and false is answered.
// The page is made as a child of `parent`, the stack that will show it.
using ReportDetailFactory = std::function<QWidget *(const ReportModel &report, QWidget *parent)>;
using LooseReportDetailFactory = std::function<QWidget *(const ReportModel &report)>;
void setReportDetailFactory(ReportDetailFactory factory);
void setReportDetailFactory(LooseReportDetailFactory factory);
bool openReportDetail(const QWidget *context, const ReportModel &report);

// The tracking page of one sample, pushed over the frame and showing `barcode`. The page
// factory registers how it is made; without one nothing opens and false is answered.
using SampleTrackingFactory = std::function<QWidget *(const QString &barcode, QWidget *parent)>;
using LooseSampleTrackingFactory = std::function<QWidget *(const QString &barcode)>;
void setSampleTrackingFactory(SampleTrackingFactory factory);
void setSampleTrackingFactory(LooseSampleTrackingFactory factory);
bool openSampleTracking(const QWidget *context, const QString &barcode);

// Leaves a new main frame, on its first page, as the only page of the stack that holds
// `context` (the end of a booking). False where there is no stack.
bool openFreshFrame(const QWidget *context);

} // namespace Router
