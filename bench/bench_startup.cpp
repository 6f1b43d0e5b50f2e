// Start-up: time from starting the process to the first screen drawn, for the shipped client
// (its instance lock, second-start server, bridge check and keychain included), for the same
// sign-in screen drawn by a plain Qt program (bare_sign_in.cpp: the same picture, made with a
// style sheet, Qt's shadow effect and the same typefaces; the two first frames are checked
// against each other before anything is timed) and for a bare Qt window with a label and a
// line edit, each plain program one of its own that links Qt alone. All are started the same
// way, in turn, with the same first-paint hook loaded into them and a data folder of their
// own; then the peak resident memory (VmHWM) of each after the same settling time, and the
// client's signed in to the sample laboratory. The client is judged against the same screen;
// its ratio to the bare window is printed beside it, without an aim.
//   bench_startup [runs]
#include "BenchHarness.h"
#include "SamePicture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString client = QStringLiteral(QUILLON_STARTUP_CLIENT);
const QString hook = QStringLiteral(QUILLON_STARTUP_HOOK);
const QString probe = QStringLiteral(QUILLON_STARTUP_PROBE);
const QString bareWindow = QStringLiteral(QUILLON_STARTUP_BARE);
const QString sameForm = QStringLiteral(QUILLON_STARTUP_FORM);
const QString sampleServer = QStringLiteral(QUILLON_SAMPLE_SERVER);
// What the client may cost over the same form in plain Qt started the same way.
constexpr double startAim = 1.2;
constexpr double memoryAim = 1.3;
using Bench::pictureAim;

// The programs' home: a folder of the run's own for settings, data and cache.
QString &home()
{
    static QString path;
    return path;
}

// `watch`: what the first-paint hook does in the program ("paint", "memory"), none without it.
QProcessEnvironment environment(const QString &watch = QString())
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;qt.qpa.*=false"));
    if (!home().isEmpty()) {
        env.insert(QStringLiteral("HOME"), home());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/data"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/cache"));
    }
    if (!watch.isEmpty()) {
        env.insert(QStringLiteral("LD_PRELOAD"), hook);
        env.insert(QStringLiteral("BENCH_FIRST_PAINT"), watch);
    }
    return env;
}

// Milliseconds from start() to the program's "painted", or -1.
double timeToPaint(const QString &program, const QStringList &args = {})
{
    QProcess process;
    process.setProcessEnvironment(environment(QStringLiteral("paint")));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, args);
    QByteArray seen;
    while (process.waitForReadyRead(30000)) {
        seen += process.readAllStandardOutput();
        if (seen.contains("painted"))
            break;
    }
    const double ms = timer.nsecsElapsed() / 1e6;
    process.waitForFinished(10000);
    return seen.contains("painted") ? ms : -1;
}

// The peak resident memory in kB the program says ("<what> peak_kb <n>"), or -1; `watch`
// when the hook is to say it.
long peakKb(const QString &program, const QStringList &args, const QString &watch = QString())
{
    QProcess process;
    process.setProcessEnvironment(environment(watch));
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    process.waitForFinished(60000);
    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    const qsizetype at = words.indexOf("peak_kb");
    return at >= 0 ? words.value(at + 1).toLong() : -1;
}

// The program's first frame, kept as a picture at `path`; whether it was.
bool firstFrame(const QString &program, const QString &path)
{
    QProcess process;
    QProcessEnvironment env = environment(QStringLiteral("picture"));
    env.insert(QStringLiteral("BENCH_PICTURE"), path);
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program);
    process.waitForFinished(30000);
    return !QImage(path).isNull();
}

void ratioLine(const char *what, double client, double bare, double aim)
{
    const double ratio = bare > 0 && client > 0 ? client / bare : 0.0;
    std::printf("  %-34s %8.2f   aim <= %.1f: %s\n", what, ratio, aim, bare > 0 && client > 0 && ratio <= aim ? "met" : "MISSED");
}

// A ratio for scale, judged against nothing.
void scaleLine(const char *what, double client, double bare)
{
    std::printf("  %-34s %8.2f   (no aim)\n", what, bare > 0 && client > 0 ? client / bare : 0.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, QCoreApplication::arguments().value(1, QStringLiteral("15")).toInt());
    QTemporaryDir folder;
    home() = folder.path();

    // The baseline must draw what the client draws: their first frames are checked against
    // each other before anything is timed.
    const QString clientPicture = home() + QStringLiteral("/client.png"), formPicture = home() + QStringLiteral("/form.png");
    const bool framed = firstFrame(client, clientPicture) && firstFrame(sameForm, formPicture);
    const double differing = framed ? Bench::differingShare(QImage(clientPicture), QImage(formPicture), Bench::wholePictureStep) : 1.0;
    std::printf("first frames, client against the same form: %.2f %% of pixels differ (aim <= %.1f %%): %s\n",
                100 * differing, 100 * pictureAim, differing <= pictureAim ? "same" : "NOT THE SAME");
    if (differing > pictureAim) {
        folder.setAutoRemove(false);
        std::printf("  the two frames are kept in %s\n", qPrintable(home()));
    }

    std::vector<double> bare, form, shipped;
    // Warms the file cache for all three, and makes the client's data folder.
    timeToPaint(bareWindow);
    timeToPaint(sameForm);
    timeToPaint(client);
    for (int i = 0; i < runs; ++i) {
        bare.push_back(timeToPaint(bareWindow));
        form.push_back(timeToPaint(sameForm));
        shipped.push_back(timeToPaint(client));
    }
    const double b = Bench::median(bare), f = Bench::median(form), c = Bench::median(shipped);
    std::printf("start to first paint, median of %d runs, taken in turn\n", runs);
    std::printf("  bare Qt window program:            %8.1f ms\n", b);
    std::printf("  same form in plain Qt:             %8.1f ms\n", f);
    std::printf("  shipped client:                    %8.1f ms\n", c);
    ratioLine("ratio (client / same form):", c, f, startAim);
    scaleLine("ratio (client / bare window):", c, b);

    std::vector<double> bareKb, formKb, idleKb;
    for (int i = 0; i < std::min(runs, 3); ++i) {
        bareKb.push_back(double(peakKb(bareWindow, {}, QStringLiteral("memory"))));
        formKb.push_back(double(peakKb(sameForm, {}, QStringLiteral("memory"))));
        idleKb.push_back(double(peakKb(client, {}, QStringLiteral("memory"))));
    }
    const double bk = Bench::median(bareKb), fk = Bench::median(formKb), ik = Bench::median(idleKb);
    std::printf("peak resident memory (VmHWM), 3 s after start, median of %d runs\n", int(bareKb.size()));
    std::printf("  bare Qt window program:            %8.1f MB\n", bk / 1024.0);
    std::printf("  same form in plain Qt:             %8.1f MB\n", fk / 1024.0);
    std::printf("  shipped client:                    %8.1f MB\n", ik / 1024.0);
    ratioLine("ratio (client / same form):", ik, fk, memoryAim);
    scaleLine("ratio (client / bare window):", ik, bk);

    // Signed in, against the sample server in a process of its own.
    const int port = 20000 + int(QRandomGenerator::global()->bounded(20000));
    QProcess server;
    server.setProcessEnvironment(environment());
    server.start(sampleServer, {QStringLiteral("--port"), QString::number(port)});
    if (!server.waitForReadyRead(10000)) {
        std::printf("peak resident memory, signed in: the sample server did not start\n");
        return 1;
    }
    const long signedInKb = peakKb(probe, {QStringLiteral("--memory"), QStringLiteral("http://127.0.0.1:%1/api").arg(port)});
    std::printf("  client, signed in:                 %8.1f MB\n", signedInKb / 1024.0);
    server.kill();
    server.waitForFinished(5000);
    return differing <= pictureAim && f > 0 && c / f <= startAim && fk > 0 && ik / fk <= memoryAim ? 0 : 1;
}
