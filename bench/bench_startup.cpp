// Start-up: time from starting the process to the first screen drawn, for the client's
// sign-in window and for a bare Qt window in a program of its own that links Qt Widgets
// alone, both started the same way; then the peak resident memory (VmHWM) of each after the
// same settling time, each against its aim, and the client's signed in to the sample
// laboratory.
//   bench_startup [runs]
#include "BenchHarness.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QString probe = QStringLiteral(QUILLON_STARTUP_PROBE);
const QString bareWindow = QStringLiteral(QUILLON_STARTUP_BARE);
const QString sampleServer = QStringLiteral(QUILLON_SAMPLE_SERVER);
// What the client may cost over a bare Qt window started the same way.
constexpr double startAim = 1.2;
constexpr double memoryAim = 1.3;

QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!env.contains(QStringLiteral("QT_QPA_PLATFORM")))
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("*.debug=false;qt.qpa.*=false"));
    return env;
}

// Milliseconds from start() to the program's "painted", or -1.
double timeToPaint(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessEnvironment(environment());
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

// The peak resident memory in kB the program says ("<what> peak_kb <n>"), or -1.
long peakKb(const QString &program, const QStringList &args)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, args);
    process.waitForFinished(60000);
    const QList<QByteArray> words = process.readAllStandardOutput().simplified().split(' ');
    const qsizetype at = words.indexOf("peak_kb");
    return at >= 0 ? words.value(at + 1).toLong() : -1;
}

void ratioLine(const char *what, double client, double bare, double aim)
{
    const double ratio = bare > 0 && client > 0 ? client / bare : 0.0;
    std::printf("  %-24s %8.2f   aim <= %.1f: %s\n", what, ratio, aim, bare > 0 && client > 0 && ratio <= aim ? "met" : "MISSED");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, QCoreApplication::arguments().value(1, QStringLiteral("7")).toInt());
    const QStringList paintOnly{QStringLiteral("--app")};

    std::vector<double> bare, client;
    timeToPaint(bareWindow, {}); // warm the file cache for both
    timeToPaint(probe, paintOnly);
    for (int i = 0; i < runs; ++i) {
        bare.push_back(timeToPaint(bareWindow, {}));
        client.push_back(timeToPaint(probe, paintOnly));
    }
    const double b = Bench::median(bare), c = Bench::median(client);
    std::printf("start to first paint, median of %d runs\n", runs);
    std::printf("  bare Qt window program:   %8.1f ms\n", b);
    std::printf("  client's sign-in window:  %8.1f ms\n", c);
    ratioLine("ratio (client / bare):", c, b, startAim);

    std::vector<double> bareKb, idleKb;
    for (int i = 0; i < std::min(runs, 3); ++i) {
        bareKb.push_back(double(peakKb(bareWindow, {QStringLiteral("--memory")})));
        idleKb.push_back(double(peakKb(probe, {QStringLiteral("--app-memory")})));
    }
    const double bk = Bench::median(bareKb), ik = Bench::median(idleKb);
    std::printf("peak resident memory (VmHWM), 3 s after start, median of %d runs\n", int(bareKb.size()));
    std::printf("  bare Qt window program:   %8.1f MB\n", bk / 1024.0);
    std::printf("  client's sign-in window:  %8.1f MB\n", ik / 1024.0);
    ratioLine("ratio (client / bare):", ik, bk, memoryAim);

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
    std::printf("  client, signed in:        %8.1f MB\n", signedInKb / 1024.0);
    server.kill();
    server.waitForFinished(5000);
    return b > 0 && c / b <= startAim && bk > 0 && ik / bk <= memoryAim ? 0 : 1;
}
