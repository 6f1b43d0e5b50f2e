#pragma once
#include "models/RecordId.h"
#include "models/WhatsAppSessionModel.h"
#include "models/WriteOutcome.h"
#include "models/ApiResult.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

// The laboratory's own messaging session, as the connection page and the settings tab
// show it: the status read, the QR code to scan, pairing a number and unlinking.
// Overlapping status reads apply only the newest answer; the same holds for QR requests.
class WhatsAppSessionProvider : public QObject {
    Q_OBJECT
public:
    explicit WhatsAppSessionProvider(QObject *parent = nullptr);

    const WhatsAppSessionModel &session() const { return m_session; }
    const std::optional<QString> &qrUrl() const { return m_qrUrl; }
    bool isLinked() const { return m_session.isLinked(); }
    // A status read, a pairing or an unlinking is under way.
    bool isLoading() const { return m_isLoading; }
    bool isQrLoading() const { return m_qrLoading; }

    // Reads the status; when not linked, asks for a QR code (not awaited).
    QCoro::Task<void> fetchStatus();
    // Keeps the code shown so far when the request fails.
    QCoro::Task<void> generateQr();
    // Shows `phone` (any form) linked "Just now" while the server is asked; the status read
    // that follows tells the truth. Answers the server's result.
    QCoro::Task<WriteOutcome> pair(QString phone);
    // Shows the account unlinked while the bridge and the server are asked.
    QCoro::Task<WriteOutcome> unlink();

    // Back to nothing known (end of a session).
    void reset();

    // A booking's confirmation, a report or an invoice to a patient's number (cleaned) by
    // the server's gateway: the server's result. The messaging flows
    // (widgets/WhatsAppDispatchHelper) send through these and the bridge below; they touch
    // no session state.
    static QCoro::Task<ApiResult> sendBookingWhatsApp(RecordId bookingId, QString phone);
    static QCoro::Task<ApiResult> sendReportWhatsApp(RecordId reportId, QString phone, QString format);
    static QCoro::Task<ApiResult> sendInvoiceWhatsApp(RecordId invoiceId, QString phone, QString format);
    // The same message through the bridge on this computer, as a write: refused when it
    // sent nothing, not known when it may have.
    static QCoro::Task<WriteOutcome> deliverViaLocalBridge(QString message, QString phone, std::optional<QString> mediaUrl);

Q_SIGNALS:
    void changed();

private:
    WhatsAppSessionModel m_session;
    std::optional<QString> m_qrUrl;
    bool m_isLoading = false;
    bool m_qrLoading = false;
    quint64 m_statusGeneration = 0;
    quint64 m_qrGeneration = 0;
    quint64 m_actionGeneration = 0;
};
