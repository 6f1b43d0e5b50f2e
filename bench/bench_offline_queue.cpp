// Queues 1,000 bookings and flushes them to a fake server on the loopback; prints the
// flush rate and how long the UI thread is held per queued item.
#include "config/ApiConfig.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "FakeLabServer.h"
#include "TestEnvironment.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? QByteArray(argv[1]).toInt() : 1000;

    FakeLabServer server;
    TestEnvironment env(server.apiBase());
    server.onJson("GET", "/api/public/stats", 200, QJsonObject{});
    server.onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}});
    OfflineSyncService::setProbeHostNameForTesting(QString());
    OfflineSyncService::startDelayMs = 3'600'000;
    QCoro::waitFor(StorageService::saveToken("bench"));
    StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology_id", 1}}));

    // Queueing alone: the store work done on the UI thread for each item.
    QElapsedTimer timer;
    timer.start();
    qint64 worst = 0;
    for (int i = 0; i < count; ++i) {
        QElapsedTimer one;
        one.start();
        StorageService::addToSyncQueue({{"endpoint", server.apiBase() + "/pathology/bookings"},
                                        {"method", "POST"},
                                        {"payload", QJsonObject{{"patient_name", QString("Patient %1").arg(i)}, {"total_amount", 500}}},
                                        {"description", "Booking"},
                                        {"pathology_id", 1}});
        worst = std::max(worst, one.nsecsElapsed());
    }
    const double queueMs = timer.nsecsElapsed() / 1e6;

    timer.restart();
    QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
    const double flushMs = timer.nsecsElapsed() / 1e6;
    const int sent = int(server.requests("POST", "/api/pathology/bookings").size());
    const int left = int(StorageService::getSyncQueue().size());

    std::printf("queued %d bookings: %.3f ms per item on the UI thread (worst %.3f ms)\n", count, queueMs / count, worst / 1e6);
    std::printf("flushed %d in %.1f ms: %.0f requests/s, %d left\n", sent, flushMs, sent / (flushMs / 1000.0), left);
    OfflineSyncService::resetInstance();
    return left == 0 ? 0 : 1;
}
