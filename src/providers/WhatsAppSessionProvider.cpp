/*
 * Holds the messaging session as the pages show it, its QR code and two loading flags, and
 * forwards message sending to ApiService. Status reads, QR requests and the pair and unlink
 * actions each have a generation counter: a call raises its counter, remembers the value and,
 * after the wait, changes state only if the value still matches. A status read that finds the
 * session not linked goes on to request a QR code.
 */
#include "providers/WhatsAppSessionProvider.h"

#include "services/ApiService.h"
#include "services/WhatsAppMessageRules.h"

#include <QPointer>

WhatsAppSessionProvider::WhatsAppSessionProvider(QObject *parent)
    : QObject(parent)
{
}

QCoro::Task<void> WhatsAppSessionProvider::fetchStatus()
{
    // If a second read starts while the first waits, the counter goes from 1 to 2; the first
    // answer still carries 1 and is dropped, whichever arrives first.
    const quint64 generation = ++m_statusGeneration;
    m_isLoading = true;
    Q_EMIT changed();
    QPointer<WhatsAppSessionProvider> self(this);
    auto answer = co_await ApiService::loadWhatsAppSession();
    if (!self || generation != self->m_statusGeneration)
        co_return;
    // A status read that carries a QR code shows it at once.
    WhatsAppSessionModel session = answer.ok() ? answer.take() : WhatsAppSessionModel{};
    // Tested before the session is moved away below.
    if (session.qrUrl && !session.isLinked())
        self->m_qrUrl = session.qrUrl;
    self->m_session = std::move(session);
    self->m_isLoading = false;
    Q_EMIT self->changed();
    // Not awaited: the status read ends while the code is still being fetched, and m_qrLoading
    // covers that wait.
    if (!self->m_session.isLinked())
        auto qr = self->generateQr();
}

QCoro::Task<void> WhatsAppSessionProvider::generateQr()
{
    const quint64 generation = ++m_qrGeneration;
    m_qrLoading = true;
    Q_EMIT changed();
    QPointer<WhatsAppSessionProvider> self(this);
    const ApiResult answer = co_await ApiService::generateWhatsAppQR();
    if (!self || generation != self->m_qrGeneration)
        co_return;
    self->m_qrLoading = false;
    // A failed answer, or one without the text, leaves the QR code shown before in place.
    if (answer.success())
        if (const auto qr = answer.text(QStringLiteral("qr_url")))
            self->m_qrUrl = *qr;
    Q_EMIT self->changed();
}

QCoro::Task<WriteOutcome> WhatsAppSessionProvider::pair(QString phone)
{
    const QString clean = WhatsAppMessageRules::cleanIndiaPhone(phone);
    // A status read still running would overwrite the values shown for the pairing.
    ++m_statusGeneration;
    const quint64 generation = ++m_actionGeneration;
    // The dropped status read no longer clears this flag, so the action does so itself when it is
    // answered.
    m_isLoading = true;
    m_session.status = QStringLiteral("connected");
    m_session.phone = WhatsAppMessageRules::formatDisplayIndiaPhone(clean);
    m_session.connectedAt = QStringLiteral("Just now");
    Q_EMIT changed();
    QPointer<WhatsAppSessionProvider> self(this);
    const WriteOutcome answer = co_await ApiService::connectWhatsAppSession(clean);
    // A later pair, unlink or reset owns the flag by now if the generations differ; the outcome
    // still goes to this caller.
    if (self && generation == self->m_actionGeneration) {
        self->m_isLoading = false;
        Q_EMIT self->changed();
    }
    co_return answer;
}

QCoro::Task<WriteOutcome> WhatsAppSessionProvider::unlink()
{
    ++m_statusGeneration;
    const quint64 generation = ++m_actionGeneration;
    m_isLoading = true;
    m_session.status = QStringLiteral("disconnected");
    m_session.phone.reset();
    m_session.connectedAt.reset();
    Q_EMIT changed();
    QPointer<WhatsAppSessionProvider> self(this);
    const WriteOutcome answer = co_await ApiService::disconnectWhatsAppSession();
    if (self && generation == self->m_actionGeneration) {
        self->m_isLoading = false;
        Q_EMIT self->changed();
    }
    co_return answer;
}

// Raising all three counters makes answers still on their way drop themselves, so nothing of the
// ended session reappears. Those calls then return before clearing their flags, which is why both
// are cleared here.
void WhatsAppSessionProvider::reset()
{
    ++m_statusGeneration;
    ++m_qrGeneration;
    ++m_actionGeneration;
    m_session = WhatsAppSessionModel{};
    m_qrUrl.reset();
    m_isLoading = false;
    m_qrLoading = false;
    Q_EMIT changed();
}

QCoro::Task<ApiResult> WhatsAppSessionProvider::sendBookingWhatsApp(RecordId bookingId, QString phone)
{
    // Hands back the service's own task without touching this object, so the send does not depend
    // on the provider staying alive.
    return ApiService::sendBookingWhatsApp(bookingId, std::move(phone));
}

QCoro::Task<ApiResult> WhatsAppSessionProvider::sendReportWhatsApp(RecordId reportId, QString phone, QString format)
{
    return ApiService::sendReportWhatsApp(reportId, std::move(phone), std::move(format));
}

QCoro::Task<ApiResult> WhatsAppSessionProvider::sendInvoiceWhatsApp(RecordId invoiceId, QString phone, QString format)
{
    return ApiService::sendInvoiceWhatsApp(invoiceId, std::move(phone), std::move(format));
}

QCoro::Task<WriteOutcome> WhatsAppSessionProvider::deliverViaLocalBridge(QString message, QString phone,
                                                                        std::optional<QString> mediaUrl)
{
    return ApiService::deliverViaLocalBridge(std::move(message), std::move(phone), std::move(mediaUrl));
}
