#pragma once
#include "FakeLabServer.h"

#include <QList>
#include <QString>
#include <memory>

// The local messaging bridge, faked: a FakeLabServer on its own port that the client's
// bridge calls are pointed at while it lives. It starts running but unlinked, with no QR
// code, and takes no messages; a test sets what it needs.
class FakeBridge {
public:
    FakeBridge();
    ~FakeBridge();
    FakeBridge(const FakeBridge &) = delete;
    FakeBridge &operator=(const FakeBridge &) = delete;

    FakeLabServer &server() const { return *m_server; }
    bool isRunning() const { return m_server->isRunning(); }

    // "/status" answers linked with this number; "/qr" has nothing to offer.
    void setLinked(const QString &phone);
    // Not linked, with this QR code waiting on "/status" and "/qr".
    void setPendingQr(const QString &qrUrl);
    // "/send-message" answers success (or the bridge's refusal, HTTP 500).
    void setDelivers(bool delivers);

    QList<RecordedRequest> sentMessages() const;

    // Bridge calls go to a port where nothing listens, as on a computer without a bridge.
    static void pointAtNothing();

private:
    std::unique_ptr<FakeLabServer> m_server;
};
