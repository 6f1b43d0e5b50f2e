/*
 * Builds the texts, phone numbers and links with which reports, invoices and booking confirmations
 * go out over WhatsApp, and sends nothing itself. A raw number is reduced to digits with the
 * country code, a message is percent-encoded, and both are joined into a chat link for the app,
 * the web client or click-to-chat. The plan functions turn a server answer into what to send,
 * falling back to local text when the answer offers none they can use. The functions keep no
 * state, so they can be called in any order, but the labels and document links expect a format
 * already normalised by formatKey.
 */
#include "services/WhatsAppMessageRules.h"

#include "config/ApiConfig.h"
#include "models/FieldRead.h"
#include "models/GivenText.h"

#include <QStringList>

namespace {
// The asterisks and underscores here and in the templates are WhatsApp's own marks for bold and
// italic, so they are part of the text sent.
const QString kBrandLine = QStringLiteral("🏥 *Tavrin Pathology Laboratory*");
const QString kMottoLine = QStringLiteral("_Accurate • Caring • Instant_");
const QString kThanksLine = QStringLiteral("Thank you for choosing *Tavrin Pathology Laboratory*!");
const QString kWithout = QStringLiteral("without_header_footer");
const QString kWith = QStringLiteral("with_header_footer");

// Keeps ASCII digits only, so plus signs, spaces and hyphens drop out, and so do digits of other
// scripts, which QChar::isDigit would let through.
QString digitsOf(const QString &text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    return digits;
}

// "Dear *<name>*," for a patient whose name is known; a greeting without a name otherwise,
// never "Dear **," nor a stand-in name (a page's "---" is no name either).
QString greetingLine(const QString &patientName)
{
    const QString name = patientName.trimmed();
    if (name.isEmpty() || name == GivenText::kNotGiven)
        return QStringLiteral("Hello,");
    return QStringLiteral("Dear *") + name + QStringLiteral("*,");
}

QUrl chatUrl(const QString &prefix, const QString &phone, const QString &message)
{
    const QString text = prefix + QStringLiteral("phone=") + WhatsAppMessageRules::cleanIndiaPhone(phone)
        + QStringLiteral("&text=") + WhatsAppMessageRules::encodeUriComponent(message);
    // The text is already encoded, so it is parsed as such: an & in the message stays %26 and
    // cannot end the text parameter early. Encoding also leaves the message pure ASCII, so
    // toLatin1 loses nothing of it.
    return QUrl::fromEncoded(text.toLatin1(), QUrl::StrictMode);
}
} // namespace

// The leading zero must go before the length is tested for ten: "098765 43210" gives 11 digits,
// then 9876543210, then 919876543210. Digits of any other length come back unchanged, so a result
// is not proof of a complete number.
QString WhatsAppMessageRules::cleanIndiaPhone(const QString &number)
{
    QString digits = digitsOf(number);
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    if (digits.size() == 10)
        digits.prepend(QStringLiteral("91"));
    return digits;
}

QString WhatsAppMessageRules::formatDisplayIndiaPhone(const QString &number)
{
    const QString clean = cleanIndiaPhone(number);
    if (clean.size() == 12 && clean.startsWith(QStringLiteral("91")))
        return QStringLiteral("+91 %1 %2").arg(clean.mid(2, 5), clean.mid(7, 5));
    return QLatin1Char('+') + clean;
}

// The reverse of cleanIndiaPhone for an input field: 919876543210 and 09876543210 both become
// 9876543210. Other lengths are shown as they are, for the user to correct.
QString WhatsAppMessageRules::promptPrefill(const QString &initial)
{
    const QString digits = digitsOf(initial);
    if (digits.size() == 12 && digits.startsWith(QStringLiteral("91")))
        return digits.mid(2);
    if (digits.size() == 11 && digits.startsWith(QLatin1Char('0')))
        return digits.mid(1);
    return digits;
}

std::optional<QString> WhatsAppMessageRules::promptError(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("Please enter a 10-digit mobile number");
    if (trimmed.size() != 10)
        return QStringLiteral("Must be exactly 10 digits");
    return std::nullopt;
}

// Reduces the various format names to the two keys used in links and labels. Anything that neither
// contains "without" nor equals "letterhead", an empty format included, means with header and
// footer; the match is case-sensitive.
QString WhatsAppMessageRules::formatKey(const QString &format)
{
    return format.contains(QLatin1String("without")) || format == QLatin1String("letterhead") ? kWithout : kWith;
}

// Compares with the exact key, so a raw "letterhead" not passed through formatKey would get the
// official label.
QString WhatsAppMessageRules::reportFormatLabel(const QString &formatKey)
{
    return formatKey == kWithout ? QStringLiteral("Letterhead Format (Without Header & Footer)")
                                 : QStringLiteral("Official Report (With Header & Footer)");
}

QString WhatsAppMessageRules::invoiceFormatLabel(const QString &formatKey)
{
    return formatKey == kWithout ? QStringLiteral("Letterhead Format (Without Header & Footer)")
                                 : QStringLiteral("Official Invoice Receipt (With Header & Footer)");
}

// The key is appended without encoding, so it must be one that formatKey returned.
QString WhatsAppMessageRules::reportPdfUrl(qint64 reportId, const QString &formatKey)
{
    return ApiConfig::rootUrl() + QStringLiteral("/public/reports/%1/pdf?format=").arg(reportId) + formatKey;
}

QString WhatsAppMessageRules::reportVerificationUrl(qint64 reportId, const QString &formatKey)
{
    return ApiConfig::rootUrl() + QStringLiteral("/public/reports/%1?format=").arg(reportId) + formatKey;
}

QString WhatsAppMessageRules::invoicePdfUrl(qint64 invoiceId, const QString &formatKey)
{
    return ApiConfig::rootUrl() + QStringLiteral("/public/invoices/%1/pdf?format=").arg(invoiceId) + formatKey;
}

QString WhatsAppMessageRules::separator() { return QString(21, QChar(0x2501)); }

// The status line is fixed text and nothing here looks at the report's state, so whether the
// report is released is for the caller to know.
QString WhatsAppMessageRules::reportTemplate(const QString &patientName, const QString &bookingNumber,
                                             const QString &label, const QString &pdfUrl,
                                             const QString &verificationUrl)
{
    QStringList lines{kBrandLine, kMottoLine, separator(), QStringLiteral("📄 *DIAGNOSTIC TEST REPORT READY*"), QString(),
                      greetingLine(patientName),
                      QStringLiteral("Your diagnostic pathology report is verified and ready for download."), QString()};
    // Without a number the whole line is left out, rather than ending in a bare #.
    if (!bookingNumber.isEmpty())
        lines << QStringLiteral("📋 *Booking ID:* #") + bookingNumber;
    lines << QStringLiteral("✅ *Status:* Approved & Released") << QString() << separator()
          << QStringLiteral("📄 *Download ") + label + QStringLiteral(":*") << pdfUrl << QString()
          << QStringLiteral("🔍 *Online Verification & QR Portal:*") << verificationUrl << separator() << QString()
          << kThanksLine;
    return lines.join(QLatin1Char('\n'));
}

QString WhatsAppMessageRules::invoiceTemplate(const QString &patientName, const QString &invoiceNumber,
                                              const QString &label, const QString &pdfUrl)
{
    QStringList lines{kBrandLine, kMottoLine, separator(), QStringLiteral("🧾 *OFFICIAL BILLING RECEIPT & INVOICE*"), QString(),
                      greetingLine(patientName),
                      QStringLiteral("Here is your official diagnostic billing receipt."), QString()};
    if (!invoiceNumber.isEmpty())
        lines << QStringLiteral("📋 *Invoice #:* #") + invoiceNumber;
    lines << QStringLiteral("💳 *Payment Status:* Issued") << QString() << separator()
          << QStringLiteral("📄 *Download ") + label + QStringLiteral(":*") << pdfUrl << separator() << QString()
          << kThanksLine;
    return lines.join(QLatin1Char('\n'));
}

QString WhatsAppMessageRules::defaultBookingConfirmation()
{
    return QStringLiteral("Your diagnostic test booking has been confirmed.");
}

// Leaves the same characters unescaped as JavaScript's encodeURIComponent and writes the rest as
// UTF-8 escapes: "A & B" becomes A%20%26%20B.
QString WhatsAppMessageRules::encodeUriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArray("!*'()")));
}

QUrl WhatsAppMessageRules::appChatUrl(const QString &phone, const QString &message)
{
    return chatUrl(QStringLiteral("whatsapp://send?"), phone, message);
}

QUrl WhatsAppMessageRules::webClientChatUrl(const QString &phone, const QString &message)
{
    return chatUrl(QStringLiteral("https://") + webClientHost + QStringLiteral("/send?"), phone, message);
}

QUrl WhatsAppMessageRules::clickToChatUrl(const QString &phone, const QString &message)
{
    return chatUrl(QStringLiteral("https://") + clickToChatHost + QStringLiteral("/send?"), phone, message);
}

bool WhatsAppMessageRules::isTrustedChatUrl(const QUrl &url)
{
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    // An app link is accepted on its scheme alone; the host rules below apply to web links.
    if (scheme == QLatin1String("whatsapp"))
        return true;
    // A port of -1 means the link names none. User info is refused because text before an @ can
    // look like the host while the link leads elsewhere.
    if (scheme != QLatin1String("https") || !url.userInfo().isEmpty() || (url.port() != -1 && url.port() != 443))
        return false;
    const QString host = url.host().toLower();
    // Hosts must match in full, so a subdomain or a longer name that merely contains one of them
    // is refused.
    return host == webClientHost || host == clickToChatHost || host == shortLinkHost;
}

WhatsAppMessageRules::Plan WhatsAppMessageRules::bookingPlan(const ApiResult &answer)
{
    Plan plan;
    const auto message = FieldRead::textForm(answer.value(QStringLiteral("message")));
    plan.message = answer.success() && message && !message->isEmpty() ? *message : defaultBookingConfirmation();
    // Read even from an answer that failed, unlike in documentPlan, so a failed booking message
    // can still carry a link to open.
    plan.fallbackUrl = FieldRead::textForm(answer.value(QStringLiteral("fallback_url"))).value_or(QString());
    plan.deliveredByServer = answer.success() && answer.value(QStringLiteral("channel")) == QJsonValue(QStringLiteral("gateway_api"));
    return plan;
}

WhatsAppMessageRules::Plan WhatsAppMessageRules::documentPlan(const ApiResult &answer, const QString &templateText,
                                                              const QString &publicPdfUrl)
{
    Plan plan;
    const bool success = answer.success();
    const auto message = FieldRead::textForm(answer.value(QStringLiteral("message")));
    // A successful answer can still carry a "could not be found" text; the template goes out in
    // its place, so the patient never receives that notice.
    const bool ownText = success && message && !message->contains(QLatin1String("could not be found"));
    plan.message = ownText ? *message : templateText;
    plan.mediaUrl = publicPdfUrl;
    if (success) {
        // The order is media_url, then pdf_url, then the public link set above, which also stands
        // when the answer failed.
        if (const auto media = FieldRead::textForm(answer.value(QStringLiteral("media_url"))))
            plan.mediaUrl = *media;
        else if (const auto pdf = FieldRead::textForm(answer.value(QStringLiteral("pdf_url"))))
            plan.mediaUrl = *pdf;
        plan.fallbackUrl = FieldRead::textForm(answer.value(QStringLiteral("fallback_url"))).value_or(QString());
    }
    // Success alone does not count as delivered: the answer must also name the gateway as its
    // channel.
    plan.deliveredByServer = success && answer.value(QStringLiteral("channel")) == QJsonValue(QStringLiteral("gateway_api"));
    return plan;
}
