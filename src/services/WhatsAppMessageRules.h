#pragma once
#include "models/ApiResult.h"

#include <QString>
#include <QUrl>
#include <optional>

// The text rules of WhatsApp dispatch, free of any window so that they test on their own:
// the phone number forms, the document format, the public document addresses, the message
// templates, the chat addresses and what a server answer makes of a message.
class WhatsAppMessageRules {
public:
    WhatsAppMessageRules() = delete;

    // The messaging service's hosts: the web client and the click-to-chat pages. A chat
    // address the server suggests is opened only on these (or as a whatsapp: address).
    static inline QString webClientHost = QStringLiteral("web.whatsapp.com");
    static inline QString clickToChatHost = QStringLiteral("api.whatsapp.com");
    static inline QString shortLinkHost = QStringLiteral("wa.me");

    // Digits only; eleven digits with a leading 0 lose it; ten digits get "91" in front.
    // Every other length comes back as it is.
    static QString cleanIndiaPhone(const QString &number);
    // "+91 98765 43210" for "91" and ten digits, else "+" and the cleaned digits.
    static QString formatDisplayIndiaPhone(const QString &number);

    // What the number prompt starts with: the digits of `initial`, less a leading "91" of a
    // twelve-digit number or a leading "0" of an eleven-digit one. Never cut to ten.
    static QString promptPrefill(const QString &initial);
    // Why the prompt's text cannot be sent, or none when it can (ten characters).
    static std::optional<QString> promptError(const QString &text);

    // "without_header_footer" when the text holds "without" or is exactly "letterhead",
    // else "with_header_footer". Case counts.
    static QString formatKey(const QString &format);
    static QString reportFormatLabel(const QString &formatKey);
    static QString invoiceFormatLabel(const QString &formatKey);

    static QString reportPdfUrl(qint64 reportId, const QString &formatKey);
    static QString reportVerificationUrl(qint64 reportId, const QString &formatKey);
    static QString invoicePdfUrl(qint64 invoiceId, const QString &formatKey);

    static QString separator();
    // The messages a patient receives when the server does not word them itself. A line
    // with an empty booking or invoice number is left out; a patient whose name is not known
    // (empty, or "---") is greeted without one; no line feed after the last line.
    static QString reportTemplate(const QString &patientName, const QString &bookingNumber, const QString &label,
                                  const QString &pdfUrl, const QString &verificationUrl);
    static QString invoiceTemplate(const QString &patientName, const QString &invoiceNumber, const QString &label,
                                   const QString &pdfUrl);
    static QString defaultBookingConfirmation();

    // A text as one address component: UTF-8, everything but letters, digits and
    // - _ . ! ~ * ' ( ) percent-encoded.
    static QString encodeUriComponent(const QString &text);
    static QUrl appChatUrl(const QString &phone, const QString &message);
    static QUrl webClientChatUrl(const QString &phone, const QString &message);
    static QUrl clickToChatUrl(const QString &phone, const QString &message);
    // A chat address from the server that may be handed to the system: https on the
    // messaging service's hosts, or whatsapp:. Anything else could open any program.
    static bool isTrustedChatUrl(const QUrl &url);

    // What a flow sends after the server answered.
    struct Plan {
        QString message;
        std::optional<QString> mediaUrl;
        QString fallbackUrl;
        // The server's own gateway delivered the message: nothing more is sent.
        bool deliveredByServer = false;
    };
    static Plan bookingPlan(const ApiResult &answer);
    // `templateText` and `publicPdfUrl` are what the client would send on its own.
    static Plan documentPlan(const ApiResult &answer, const QString &templateText, const QString &publicPdfUrl);
};
