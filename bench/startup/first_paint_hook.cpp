// Loaded into a program before it starts (LD_PRELOAD) by bench_startup, so that the shipped
// client and the bare window are timed the same way without a line of either changed: once
// the program's QApplication is made, BENCH_FIRST_PAINT=paint says "painted" on stdout after
// the first paint and ends the process; BENCH_FIRST_PAINT=picture also keeps the window's first frame
// as a picture at BENCH_PICTURE; BENCH_FIRST_PAINT=memory says "peak_kb <n>" after the
// settling time and quits.
#include "FirstPaint.h"

#include <QApplication>
#include <QWidget>
#include <cstdlib>

namespace {

void watchTheProgram()
{
    const QByteArray mode = qgetenv("BENCH_FIRST_PAINT");
    if (mode == "paint") {
        // Ends at once: what a program queued behind its first frame (a client's work put
        // off until then, its clean-up at exit) is not part of the start, and a count of
        // instructions under callgrind then ends at the same point as the time.
        auto *painted = new Probe::FirstPaint([] {
            Probe::say("painted");
            std::_Exit(0);
        });
        qApp->installEventFilter(painted);
    } else if (mode == "picture") {
        // The first frame kept as a picture, so that the bench can check that both programs
        // drew the same screen.
        auto *painted = new Probe::FirstPaint([] {
            const QString path = qEnvironmentVariable("BENCH_PICTURE");
            for (QWidget *top : QApplication::topLevelWidgets()) {
                if (top->isVisible()) {
                    top->grab().save(path);
                    break;
                }
            }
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
