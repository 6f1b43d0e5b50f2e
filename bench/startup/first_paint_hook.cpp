// Loaded into a program before it starts (LD_PRELOAD) by bench_startup, so that the shipped
// client and the bare window are timed the same way without a line of either changed: once
// the program's QApplication is made, BENCH_FIRST_PAINT=paint says "painted" on stdout after
// the first paint and quits; BENCH_FIRST_PAINT=memory says "peak_kb <n>" after the settling
// time and quits.
#include "FirstPaint.h"

#include <QCoreApplication>

namespace {

void watchTheProgram()
{
    const QByteArray mode = qgetenv("BENCH_FIRST_PAINT");
    if (mode == "paint") {
        auto *painted = new Probe::FirstPaint([] {
            Probe::say("painted");
            QCoreApplication::quit();
        });
        qApp->installEventFilter(painted);
    } else if (mode == "memory") {
        Probe::sayPeakAfter(3000, "program");
    }
}

// Runs as the library is loaded, before the program's main().
const bool registered = [] {
    qAddPreRoutine(watchTheProgram);
    return true;
}();

} // namespace
