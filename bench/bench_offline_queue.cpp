// The cost of queueing one booking durably, at three queue lengths, against two baselines
// doing the least durable work there is: one line appended to a file with one fsync, and
// one row inserted into a bare SQLite database in WAL mode with full sync. The store also
// writes each booking through to its main file (so that losing the WAL loses nothing),
// which SQLite does with three syncs (the WAL's restarted header, the WAL, the main file):
// the same append with three fsyncs is that floor, timed in turns with the client. Then a
// flush of the whole queue to a fake server on the loopback.
//
// The store lives under TMPDIR: point it at a real disk (not tmpfs), or every sync is free.
#include "config/ApiConfig.h"
#include "services/Clock.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include "BenchHarness.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Queueing a booking may take this multiple of an append with three fsyncs.
constexpr double kAimRatio = 1.5;
constexpr int kSamples = 200;

QJsonObject booking(const QString &base, int i)
{
    return {{"endpoint", base + "/pathology/bookings"},
            {"method", "POST"},
            {"payload", QJsonObject{{"patient_name", QString("Patient %1").arg(i)}, {"total_amount", 500}, {"test_ids", QJsonArray({1, 2, 3})}}},
            {"description", "Booking"},
            {"pathology_id", 1}};
}

// A plain file opened for appending, closed with the object.
struct AppendFile {
    int fd = -1;
    explicit AppendFile(const QString &path)
        : fd(::open(path.toLocal8Bit().constData(), O_WRONLY | O_CREAT | O_APPEND, 0600))
    {
    }
    ~AppendFile() { ::close(fd); }
    // One durable append (`syncs` of them in a row), in ms: the floor of any durable queue.
    double append(const QByteArray &line, int syncs) const
    {
        QElapsedTimer one;
        one.start();
        // Each sync with something new to carry, as each of SQLite's has.
        for (int s = 0; s < syncs; ++s)
            if (::write(fd, line.constData(), size_t(line.size())) < 0 || ::fsync(fd) != 0)
                std::perror("append");
        return one.nsecsElapsed() / 1e6;
    }
};

double fileAppendMs(const QString &dir, const QByteArray &line, int syncs = 1)
{
    const AppendFile file(dir + "/append.log");
    std::vector<double> t;
    for (int i = 0; i < kSamples; ++i)
        t.push_back(file.append(line, syncs));
    return Bench::median(t);
}

double bareSqliteMs(const QString &dir, const QByteArray &line)
{
    double result = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bare");
        db.setDatabaseName(dir + "/bare.sqlite");
        db.open();
        QSqlQuery q(db);
        q.exec("PRAGMA journal_mode=WAL");
        q.exec("PRAGMA synchronous=FULL");
        q.exec("CREATE TABLE t (id INTEGER PRIMARY KEY, item TEXT NOT NULL)");
        QSqlQuery insert(db);
        insert.prepare("INSERT INTO t (item) VALUES (?)");
        std::vector<double> t;
        for (int i = 0; i < kSamples; ++i) {
            QElapsedTimer one;
            one.start();
            insert.bindValue(0, QString::fromUtf8(line));
            insert.exec();
            t.push_back(one.nsecsElapsed() / 1e6);
        }
        result = Bench::median(t);
    }
    QSqlDatabase::removeDatabase("bare");
    return result;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("quillon.*.debug=false"));

    FakeLabServer server;
    TestEnvironment env(server.apiBase());
    server.onJson("GET", "/api/public/stats", 200, QJsonObject{});
    server.onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}});
    OfflineSyncService::setProbeHostNameForTesting(QString());
    OfflineSyncService::startDelayMs = 3'600'000;
    QCoro::waitFor(StorageService::saveToken("bench"));
    StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology_id", 1}}));

    const QByteArray line = QJsonDocument(booking(server.apiBase(), 1)).toJson(QJsonDocument::Compact) + "\n";
    QTemporaryDir scratch;
    const double fileMs = fileAppendMs(scratch.path(), line);
    const double sqliteMs = bareSqliteMs(scratch.path(), line);
    std::printf("baselines: file append + fsync %.3f ms, bare SQLite WAL FULL insert %.3f ms\n", fileMs, sqliteMs);

    // The client's queueing and the append with three fsyncs take turns, one booking each,
    // so that both meet the disk in the same state.
    const AppendFile floor(scratch.path() + "/floor.log");
    int queued = 0;
    bool withinAim = true;
    for (const int length : {100, 1000, 3000}) {
        while (queued < length - kSamples)
            OfflineQueueStore::add(booking(server.apiBase(), queued++), Clock::instance().nowMs());
        std::vector<double> client, threeSyncs;
        for (int i = 0; i < kSamples; ++i) {
            QElapsedTimer one;
            one.start();
            OfflineQueueStore::add(booking(server.apiBase(), queued++), Clock::instance().nowMs());
            client.push_back(one.nsecsElapsed() / 1e6);
            threeSyncs.push_back(floor.append(line, 3));
        }
        const double ms = Bench::median(client);
        const double floorMs = Bench::median(threeSyncs);
        const double ratio = ms / floorMs;
        withinAim = withinAim && ratio <= kAimRatio;
        std::printf("queue one booking at %4d items: %.3f ms | append + 3 fsyncs %.3f ms | ratio %.2f, aim <= %.1f: %s"
                    " | x%.2f file append | x%.2f bare SQLite\n",
                    length, ms, floorMs, ratio, kAimRatio, ratio <= kAimRatio ? "met" : "MISSED", ms / fileMs, ms / sqliteMs);
    }

    QElapsedTimer timer;
    timer.start();
    QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
    const double flushMs = timer.nsecsElapsed() / 1e6;
    const int sent = int(server.requests("POST", "/api/pathology/bookings").size());
    const int left = int(OfflineQueueStore::waiting().size());
    std::printf("flushed %d in %.1f ms: %.0f requests/s, %d left\n", sent, flushMs, sent / (flushMs / 1000.0), left);
    std::printf("aim %s\n", withinAim ? "met" : "missed");
    OfflineSyncService::resetInstance();
    return left == 0 ? 0 : 1;
}
