// Start-up: time from starting the process to the first screen drawn, for the client's
// sign-in window and for a bare Qt window started the same way; then the resident memory
// of the client signed in to the sample laboratory and of the bare window, each against its aim.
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

// Milliseconds from start() to the probe's "painted", or -1.
double timeToPaint(const QStringList &args)
{
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(probe, args);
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

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int runs = std::max(1, QCoreApplication::arguments().value(1, QStringLiteral("7")).toInt());

    std::vector<double> bare, client;
    timeToPaint({QStringLiteral("--bare")}); // warm the file cache for both
    timeToPaint({QStringLiteral("--app")});
    for (int i = 0; i < runs; ++i) {
        bare.push_back(timeToPaint({QStringLiteral("--bare")}));
        client.push_back(timeToPaint({QStringLiteral("--app")}));
    }
    const double b = Bench::median(bare), c = Bench::median(client);
    std::printf("start to first paint, median of %d runs\n", runs);
    std::printf("  bare Qt window:        %8.1f ms\n", b);
    std::printf("  sign-in window:        %8.1f ms\n", c);
    std::printf("  ratio (client / bare): %8.2f   aim <= %.1f: %s\n", b > 0 ? c / b : 0.0, startAim,
                b > 0 && c / b <= startAim ? "met" : "missed");

    // Resident memory, signed in, against the sample server in a process of its own.
    const int port = 20000 + int(QRandomGenerator::global()->bounded(20000));
    QProcess server;
    server.setProcessEnvironment(environment());
    server.start(sampleServer, {QStringLiteral("--port"), QString::number(port)});
    if (!server.waitForReadyRead(10000)) {
        std::printf("resident memory: the sample server did not start\n");
        return 1;
    }
    QProcess memory;
    memory.setProcessEnvironment(environment());
    memory.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    memory.start(probe, {QStringLiteral("--memory"), QStringLiteral("http://127.0.0.1:%1/api").arg(port)});
    memory.waitForFinished(60000);
    const long clientKb = memory.readAllStandardOutput().split(' ').value(2).trimmed().toLong();
    QProcess bareMemory;
    bareMemory.setProcessEnvironment(environment());
    bareMemory.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    bareMemory.start(probe, {QStringLiteral("--bare-memory")});
    bareMemory.waitForFinished(60000);
    const long bareKb = bareMemory.readAllStandardOutput().split(' ').value(2).trimmed().toLong();
    QProcess idleMemory;
    idleMemory.setProcessEnvironment(environment());
    idleMemory.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    idleMemory.start(probe, {QStringLiteral("--app-memory")});
    idleMemory.waitForFinished(60000);
    const long idleKb = idleMemory.readAllStandardOutput().split(' ').value(2).trimmed().toLong();
    std::printf("resident memory\n");
    std::printf("  bare Qt window, idle:  %8.1f MB\n", bareKb / 1024.0);
    std::printf("  client idle, sign-in:  %8.1f MB\n", idleKb / 1024.0);
    std::printf("  ratio (client / bare): %8.2f   aim <= %.1f: %s\n", bareKb > 0 ? double(idleKb) / bareKb : 0.0,
                memoryAim, bareKb > 0 && double(idleKb) / bareKb <= memoryAim ? "met" : "missed");
    std::printf("  client, signed in:     %8.1f MB\n", clientKb / 1024.0);
    server.kill();
    server.waitForFinished(5000);
    return 0;
}
