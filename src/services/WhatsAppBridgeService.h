#pragma once
#include <QCoroTask>
#include <QString>
#include <QStringList>
#include <optional>

// Makes sure the local messaging bridge (node server.js, port 3000 on the loopback) runs.
// The client never supervises it: it starts one when none answers, and waits briefly.
class WhatsAppBridgeService {
public:
    WhatsAppBridgeService() = delete;

    static QCoro::Task<bool> startBridgeSilently();
    static QCoro::Task<bool> isRunning();
    static std::optional<QString> _findServerJs();
    // Where the script is looked for, in order.
    static QStringList candidateScripts();

    static bool isStarting() { return s_isStarting; }

    static inline QString bridgeBase = QStringLiteral("http://127.0.0.1:3000");
    static inline int probeMs = 800;
    static inline int retryDelayMs = 500;
    static inline int retries = 6;
    // Tests point these elsewhere; empty means the running executable's folder and the
    // build-time location.
    static inline QString executableDirForTesting;
    static inline std::optional<QString> buildTimeScriptForTesting;

private:
    static inline bool s_isStarting = false;
};
