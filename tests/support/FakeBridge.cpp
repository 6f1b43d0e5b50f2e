/*
 * Points the client's bridge address, a single static string, at an in-process HTTP server and
 * scripts its answers. The constructor sets the unlinked, refusing state, and each setter then
 * replaces routes by registering the same method and path again.
 */
#include "FakeBridge.h"

#include "services/WhatsAppBridgeService.h"
#include "services/api/ApiMessagingCalls.h"

#include <QJsonObject>

namespace {
const QString kDefaultBase = QStringLiteral("http://127.0.0.1:3000");
}

FakeBridge::FakeBridge()
    : m_server(std::make_unique<FakeLabServer>())
{
    WhatsAppBridgeService::bridgeBase = m_server->rootUrl();
    m_server->onJson("GET", "/status", 200, QJsonObject{{"success", true}, {"connected", false}});
    m_server->onJson("GET", "/qr", 503, QJsonObject{{"success", false}});
    m_server->onJson("POST", "/logout", 200, QJsonObject{{"success", true}});
    setDelivers(false);
}

FakeBridge::~FakeBridge()
{
    // The body runs before m_server is destroyed, so the shared address has already left this
    // server's port when that port closes.
    pointAtNothing();
    BridgeLimits::reset();
}

// Replaces both routes together, so a code left on "/qr" by an earlier setPendingQr() does not
// outlast the linking.
void FakeBridge::setLinked(const QString &phone)
{
    m_server->onJson("GET", "/status", 200, QJsonObject{{"success", true}, {"connected", true}, {"phone", phone}});
    m_server->onJson("GET", "/qr", 503, QJsonObject{{"success", false}});
}

void FakeBridge::setPendingQr(const QString &qrUrl)
{
    m_server->onJson("GET", "/status", 200, QJsonObject{{"success", true}, {"connected", false}, {"qr_url", qrUrl}});
    m_server->onJson("GET", "/qr", 200, QJsonObject{{"success", true}, {"qr_url", qrUrl}, {"status", "scan_qr"}});
}

void FakeBridge::setDelivers(bool delivers)
{
    if (delivers)
        m_server->onJson("POST", "/send-message", 200, QJsonObject{{"success", true}, {"message", "Sent"}});
    else
        m_server->onJson("POST", "/send-message", 500, QJsonObject{{"success", false}, {"status", "disconnected"},
                                                                    {"message", "WhatsApp is not linked"}});
}

QList<RecordedRequest> FakeBridge::sentMessages() const { return m_server->requests("POST", "/send-message"); }

void FakeBridge::pointAtNothing() { WhatsAppBridgeService::bridgeBase = QStringLiteral("http://127.0.0.1:9"); }
