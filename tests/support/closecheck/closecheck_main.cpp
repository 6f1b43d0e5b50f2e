// The application's own run (QuillonApp::run, as main calls it), pointed at a test server and
// a data folder of the caller's, and closed like a person closes it: its window, after a
// while. Exits with the application's exit code, so a caller sees a crash or a leak reported
// at the end of the process.
//
//   quillon-closecheck SERVER_ROOT DATA_FOLDER CLOSE_AFTER_MS [BRIDGE_ROOT [TOKEN]]
//
// TOKEN is what the platform's credential storage holds for this run (a session stored in
// the data folder is restored only with its token).
#include "app/QuillonApp.h"
#include "config/ApiConfig.h"
#include "services/CredentialStore.h"
#include "services/OfflineSyncService.h"
#include "services/ProcessLauncher.h"
#include "services/StorageService.h"
#include "services/WhatsAppBridgeService.h"

#include <QDir>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

namespace {
// The messaging bridge is asked for but never started.
class NoProcesses final : public ProcessLauncher {
public:
    bool startDetached(const QString &, const QStringList &, const QString &) override { return false; }
};
} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4) {
        std::fputs("usage: quillon-closecheck SERVER_ROOT DATA_FOLDER CLOSE_AFTER_MS\n", stderr);
        return 2;
    }
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QDir data(QString::fromLocal8Bit(argv[2]));
    const int closeAfterMs = std::atoi(argv[3]);

    ApiConfig::setBaseUrlForTesting(root + QStringLiteral("/api"));
    // The bridge is its own local server; an optional fifth argument names it apart, as the
    // client reaches it on a connection of its own.
    const QString bridgeRoot = argc > 4 ? QString::fromLocal8Bit(argv[4]) : root;
    WhatsAppBridgeService::bridgeBase = bridgeRoot + QStringLiteral("/bridge");
    StorageService::setDirectoriesForTesting(data.filePath(QStringLiteral("data")), data.filePath(QStringLiteral("cache")));
    CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
    if (argc > 5) {
        auto seed = CredentialStore::instance().write(StorageService::kToken, QString::fromLocal8Bit(argv[5]));
    }
    ProcessLauncher::setInstance(std::make_unique<NoProcesses>());
    OfflineSyncService::setProbeHostNameForTesting(QString());

    return QuillonApp::run(argc, argv, [closeAfterMs](QuillonApp &window) {
        QTimer::singleShot(closeAfterMs, &window, &QWidget::close);
    });
}
