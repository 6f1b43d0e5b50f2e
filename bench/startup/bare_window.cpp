// Started by bench_startup as the baseline: the least Qt Widgets program that shows a line of
// text in a main window, so that it too pays for the font system before its first paint. It
// links Qt alone. Says "painted" once the window has been drawn; with --memory it stays for
// the client's settling time and says its peak resident memory.
#include "FirstPaint.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Sign in"), &window));
    window.resize(1400, 900);

    const QString mode = QCoreApplication::arguments().value(1);
    Probe::FirstPaint painted([] {
        Probe::say("painted");
        QCoreApplication::quit();
    });
    if (mode == QLatin1String("--memory"))
        Probe::sayPeakAfter(3000, "bare");
    else
        app.installEventFilter(&painted);
    window.show();
    return QApplication::exec();
}
