#include "widgets/WhatsAppDispatchHelper.h"

#include "providers/WhatsAppSessionProvider.h"
#include "services/DocumentHandler.h"
#include "services/WhatsAppMessageRules.h"
#include "widgets/IndiaPhonePrompt.h"
#include "widgets/MessageBar.h"
#include "widgets/WriteOutcomeBar.h"

#include <QPointer>
#include <QWidget>

#include <functional>

namespace {

constexpr int kProgressMs = 2000;

struct FlowBars {
    QString delivered;
    QString chatOpened;
    QString chatFailed;
    QString maybeDelivered;
};

// The bar shown now (the flow's progress, usually) gives way to the outcome at once.
void replaceBar(QWidget *context, const QString &text, MessageBar::Kind kind)
{
    if (MessageBar *bar = MessageBar::forWindow(context, false); bar && bar->isShowing())
        bar->dismissCurrent();
    MessageBar::show(context, text, kind);
}

// What is said when the bridge took the message but its answer did not say it was sent.
QString maybeSent(const QString &what, const QString &display)
{
    return QStringLiteral("No clear answer from the WhatsApp bridge: the %1 may have been sent to %2. Check the chat "
                          "before sending it again.")
        .arg(what, display);
}

// Refuses a number too short to be a mobile number; the flow stops there.
bool refuseShortNumber(QWidget *context, const QString &clean)
{
    if (clean.size() >= 10)
        return false;
    MessageBar::show(context, QStringLiteral("Please enter a valid 10-digit Indian mobile number."), MessageBar::Kind::failure);
    return true;
}

// What every flow does once the server has answered: the bridge, unless the server's
// gateway has delivered already (a patient gets one message, not two), then a chat with
// the text filled in when neither delivered. `stopIfGone`: end without opening a chat
// once the calling screen has gone.
QCoro::Task<> deliver(QPointer<QWidget> context, WhatsAppMessageRules::Plan plan, QString phone, FlowBars bars,
                      bool stopIfGone)
{
    WriteOutcome bridge = WriteOutcome::refusedWith(QString());
    if (!plan.deliveredByServer) {
        auto sending = WhatsAppSessionProvider::deliverViaLocalBridge(plan.message, phone, plan.mediaUrl);
        bridge = co_await std::move(sending);
    }
    if (stopIfGone && !context)
        co_return;
    if (plan.deliveredByServer || bridge.done()) {
        if (context)
            replaceBar(context, bars.delivered, MessageBar::Kind::success);
        co_return;
    }
    // The bridge may have sent it: a chat opened now could send the patient a second one.
    if (bridge.unknown()) {
        if (context) {
            if (MessageBar *bar = MessageBar::forWindow(context, false); bar && bar->isShowing())
                bar->dismissCurrent();
            WriteOutcomeBar::show(context, bridge, {bars.delivered, QString(), bars.maybeDelivered});
        }
        co_return;
    }
    const bool opened = co_await WhatsAppDispatchHelper::launchDirectWhatsApp(plan.message, phone, plan.fallbackUrl);
    if (!context)
        co_return;
    if (opened)
        replaceBar(context, bars.chatOpened, MessageBar::Kind::success);
    else
        replaceBar(context, bars.chatFailed, MessageBar::Kind::failure);
}

// What sets one document's send apart from another's: the progress ("… (%1) to %2…" with
// the format's label and the number), the format's label, the server's send, the public
// address of the PDF, the message that goes with it (from the label, the address and the
// format), the words of the outcomes (the number after `deliveredLead`, in `chatOpened`
// as %1), what the document is called, and whether the flow ends once its screen has gone.
struct DocumentSend {
    QString progress;
    std::function<QString(const QString &key)> label;
    std::function<QCoro::Task<ApiResult>(QString clean, QString key)> send;
    std::function<QString(const QString &key)> pdf;
    std::function<QString(const QString &label, const QString &pdf, const QString &key)> text;
    QString deliveredLead;
    QString chatOpened;
    QString chatFailed;
    QString what;
    bool stopIfGone;
};

// The server's send of a document; a record without an id is never named: the server is not
// asked, as when it fails.
QCoro::Task<ApiResult> sendNamed(qint64 id, QCoro::Task<ApiResult> (*send)(RecordId, QString, QString), QString clean,
                                 QString key)
{
    const std::optional<RecordId> named = RecordId::of(id);
    if (!named)
        co_return ApiResult::failure(RecordId::kRefusal);
    co_return co_await send(*named, clean, key);
}

// A document (a report, an invoice) to a WhatsApp number: the server's send first, then
// what every flow does after it.
QCoro::Task<> sendDocument(QPointer<QWidget> screen, QString phone, QString format, DocumentSend document)
{
    const QString clean = WhatsAppMessageRules::cleanIndiaPhone(phone);
    const QString display = WhatsAppMessageRules::formatDisplayIndiaPhone(phone);
    if (!screen || refuseShortNumber(screen, clean))
        co_return;
    const QString key = WhatsAppMessageRules::formatKey(format);
    const QString label = document.label(key);
    MessageBar::show(screen, document.progress.arg(label, display), MessageBar::Kind::plain, kProgressMs);
    auto sending = document.send(clean, key);
    const ApiResult answer = co_await std::move(sending);
    if (!screen)
        co_return;
    const QString pdf = document.pdf(key);
    const QString text = document.text(label, pdf, key);
    const FlowBars bars{document.deliveredLead + display, document.chatOpened.arg(display), document.chatFailed,
                        maybeSent(document.what, display)};
    co_await deliver(screen, WhatsAppMessageRules::documentPlan(answer, text, pdf), clean, bars, document.stopIfGone);
}

} // namespace

QString WhatsAppDispatchHelper::cleanIndiaPhone(const QString &number)
{
    return WhatsAppMessageRules::cleanIndiaPhone(number);
}

QString WhatsAppDispatchHelper::formatDisplayIndiaPhone(const QString &number)
{
    return WhatsAppMessageRules::formatDisplayIndiaPhone(number);
}

QCoro::Task<std::optional<QString>> WhatsAppDispatchHelper::showIndiaPhoneDialog(QWidget *context, QString title,
                                                                                 QString subtitle, QString buttonLabel,
                                                                                 QString initialPhone)
{
    co_return co_await IndiaPhonePrompt::ask(context, title, subtitle, buttonLabel, initialPhone);
}

QCoro::Task<> WhatsAppDispatchHelper::handleBookingWhatsApp(QWidget *context, qint64 bookingId, QString phone)
{
    QPointer<QWidget> screen(context);
    const QString clean = cleanIndiaPhone(phone);
    const QString display = formatDisplayIndiaPhone(phone);
    if (!screen || refuseShortNumber(screen, clean))
        co_return;
    MessageBar::show(screen, QStringLiteral("Preparing booking confirmation for %1...").arg(display),
                     MessageBar::Kind::plain, kProgressMs);
    // A record without an id is never named: the server is not asked, as when it fails.
    ApiResult answer = ApiResult::failure(RecordId::kRefusal);
    if (const std::optional<RecordId> id = RecordId::of(bookingId))
        answer = co_await WhatsAppSessionProvider::sendBookingWhatsApp(*id, clean);
    if (!screen)
        co_return;
    const FlowBars bars{
        QStringLiteral("WhatsApp booking confirmation sent automatically to ") + display,
        QStringLiteral("Opening WhatsApp for %1 — Click Send to deliver confirmation.").arg(display),
        QStringLiteral("Could not launch WhatsApp. Please check your connection."),
        maybeSent(QStringLiteral("booking confirmation"), display)};
    co_await deliver(screen, WhatsAppMessageRules::bookingPlan(answer), clean, bars, true);
}

QCoro::Task<> WhatsAppDispatchHelper::handleReportWhatsApp(QWidget *context, qint64 reportId, QString phone,
                                                           std::optional<QString> bookingNumber, QString format,
                                                           QString patientName)
{
    // A report still reaches its chat when the list is left while the bridge is tried.
    return sendDocument(
        context, phone, format,
        {QStringLiteral("Sending WhatsApp report (%1) to %2..."), &WhatsAppMessageRules::reportFormatLabel,
         [reportId](QString clean, QString key) { return sendNamed(reportId, &WhatsAppSessionProvider::sendReportWhatsApp, clean, key); },
         [reportId](const QString &key) { return WhatsAppMessageRules::reportPdfUrl(reportId, key); },
         [reportId, patientName, bookingNumber](const QString &label, const QString &pdf, const QString &key) {
             return WhatsAppMessageRules::reportTemplate(patientName, bookingNumber.value_or(QString()), label, pdf,
                                                         WhatsAppMessageRules::reportVerificationUrl(reportId, key));
         },
         QStringLiteral("WhatsApp report sent automatically in background to "),
         QStringLiteral("Opening WhatsApp for %1 — Click Send to deliver report."),
         QStringLiteral("Could not launch WhatsApp Desktop. Please verify your WhatsApp connection."), QStringLiteral("report"),
         false});
}

QCoro::Task<> WhatsAppDispatchHelper::handleInvoiceWhatsApp(QWidget *context, qint64 invoiceId, QString phone,
                                                            QString invoiceNumber, QString patientName, QString format)
{
    return sendDocument(
        context, phone, format,
        {QStringLiteral("Preparing invoice (%1) for %2..."), &WhatsAppMessageRules::invoiceFormatLabel,
         [invoiceId](QString clean, QString key) { return sendNamed(invoiceId, &WhatsAppSessionProvider::sendInvoiceWhatsApp, clean, key); },
         [invoiceId](const QString &key) { return WhatsAppMessageRules::invoicePdfUrl(invoiceId, key); },
         [invoiceNumber, patientName](const QString &label, const QString &pdf, const QString &) {
             return WhatsAppMessageRules::invoiceTemplate(patientName, invoiceNumber, label, pdf);
         },
         QStringLiteral("Official Invoice PDF sent automatically to "),
         QStringLiteral("Opening WhatsApp for %1 — Click Send to deliver invoice."),
         QStringLiteral("Could not launch WhatsApp. Please check your connection."), QStringLiteral("invoice"), true});
}

QCoro::Task<bool> WhatsAppDispatchHelper::launchDirectWhatsApp(QString message, QString phone, QString fallbackUrl)
{
    const QString clean = cleanIndiaPhone(phone);
    DocumentHandler &opener = DocumentHandler::instance();
    if (opener.openUrl(WhatsAppMessageRules::appChatUrl(clean, message)))
        co_return true;
    if (opener.openUrl(WhatsAppMessageRules::webClientChatUrl(clean, message)))
        co_return true;
    // A suggested address is opened only on the messaging service's own hosts: the system
    // would hand any other scheme or host to whatever program claims it.
    QUrl last = WhatsAppMessageRules::clickToChatUrl(clean, message);
    if (!fallbackUrl.isEmpty()) {
        const QUrl suggested(fallbackUrl, QUrl::StrictMode);
        if (WhatsAppMessageRules::isTrustedChatUrl(suggested))
            last = suggested;
    }
    co_return opener.openUrl(last);
}
