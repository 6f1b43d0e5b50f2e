#pragma once
#include "services/ProvidersOnly.h"
#include "models/RecordId.h"
#include "models/WhatsAppSessionModel.h"
#include "models/ApiAnswer.h"
#include "services/api/ApiRequest.h"

#include <QString>
#include <optional>

// Time limits of the local messaging bridge's routes. Tests shorten them.
struct BridgeLimits {
    static inline int statusMs = 1000;
    static inline int qrMs = 1200;
    static inline int qrAfterStatusMs = 1000;
    static inline int sendMs = 3000;
    static inline int logoutMs = 2000;

    static void reset();
};

// The laboratory's messaging session (QR code, status, pairing, unlinking) and the
// messages to patients, through the server and through the local bridge
// (WhatsAppBridgeService::bridgeBase). The bridge gets no token and no laboratory id.
class ApiMessagingCalls {
public:
    ApiMessagingCalls() = delete;

    // The bridge's pending QR code when it has one, else the server's answer.
    static QCoro::Task<ApiResult> generateWhatsAppQR();
    // The session's status read into the record; it always has one. A linked bridge is
    // believed without asking the server; a QR code held by the bridge wins over the
    // server's. Reaching neither reads as not linked, never as a failure.
    static QCoro::Task<ApiAnswer<WhatsAppSessionModel>> loadWhatsAppSession();
    // Both are writes: done with the server's own words, refused with them, or not known
    // (no answer, a time-out, a server error, an answer that cannot be read).
    // phone: the dispatch form ("91" and ten digits).
    static QCoro::Task<WriteOutcome> connectWhatsAppSession(QString phone);
    // Logs the bridge out first (whatever it answers), then the server.
    static QCoro::Task<WriteOutcome> disconnectWhatsAppSession();

    static QCoro::Task<ApiResult> sendBookingWhatsApp(RecordId bookingId, QString phone);
    static QCoro::Task<ApiResult> sendReportWhatsApp(RecordId reportId, QString phone, QString format);
    // A second route is tried only when the first answers 404: after any other answer the
    // first may have sent the message already.
    static QCoro::Task<ApiResult> sendInvoiceWhatsApp(RecordId invoiceId, QString phone, QString format);
    // The same message through the bridge, as a write. A bridge that cannot be reached
    // (nothing listens) sent nothing: refused, "Local WhatsApp bridge is offline"; so did
    // one that answers its own failure (a server error with a JSON object, its words).
    // One that took the message but did not answer in time, or answered what cannot be
    // read, may have sent it: not known.
    static QCoro::Task<WriteOutcome> deliverViaLocalBridge(QString message, QString phone,
                                                          std::optional<QString> mediaUrl = std::nullopt);

private:
    static QCoro::Task<ApiResult> getWhatsAppQRStatus();
};
