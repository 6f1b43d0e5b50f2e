#include "services/WhatsAppBridgeService.h"

#include "BuildConfig.h"
#include "services/NetworkIo.h"
#include "services/ProcessLauncher.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

QCoro::Task<bool> WhatsAppBridgeService::isRunning()
{
    // The bridge is no laboratory server: its probe goes straight to the transport, below the
    // server's calls (which name this class for the bridge's address).
    NetworkIo::Request probe{"GET", QUrl(bridgeBase + QStringLiteral("/status")), {}, {}, probeMs};
    const HttpReply reply = co_await NetworkIo::get().send(std::move(probe));
    co_return reply.answered && reply.status == 200;
}

QStringList WhatsAppBridgeService::candidateScripts()
{
    // Only where the client is installed, and where this build put the script. The working
    // folder and folders far above the executable are not looked at: a script planted
    // there would be run with the user's rights.
    const QString exeDir = executableDirForTesting.isEmpty() ? QCoreApplication::applicationDirPath()
                                                             : executableDirForTesting;
    const QString tail = QStringLiteral("/WhatsAppBridge/server.js");
    QStringList candidates{exeDir + tail, QFileInfo(exeDir + QStringLiteral("/..")).absoluteFilePath() + tail};
    const QString buildTime = buildTimeScriptForTesting.value_or(QStringLiteral(QUILLON_BRIDGE_SCRIPT));
    if (!buildTime.isEmpty())
        candidates << buildTime;
    for (QString &c : candidates)
        c = QDir::cleanPath(c);
    return candidates;
}

std::optional<QString> WhatsAppBridgeService::_findServerJs()
{
    for (const QString &candidate : candidateScripts())
        if (QFileInfo(candidate).isFile())
            return candidate;
    return std::nullopt;
}

QCoro::Task<bool> WhatsAppBridgeService::startBridgeSilently()
{
    if (s_isStarting)
        co_return false;
    if (co_await isRunning())
        co_return true;
    s_isStarting = true;

    const auto script = _findServerJs();
    if (!script) {
        s_isStarting = false;
        co_return false;
    }
    const QString folder = QFileInfo(*script).absolutePath();
    if (!ProcessLauncher::instance().startDetached(QStringLiteral("node"), {QStringLiteral("server.js")}, folder)) {
        qDebug().noquote() << "[WhatsAppBridgeService] Bridge start exception: node could not be started";
    } else {
        for (int i = 0; i < retries; ++i) {
            QTimer wait;
            wait.setSingleShot(true);
            wait.start(retryDelayMs);
            co_await wait;
            if (co_await isRunning()) {
                s_isStarting = false;
                co_return true;
            }
        }
    }
    s_isStarting = false;
    co_return co_await isRunning();
}
