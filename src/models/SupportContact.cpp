/*
 * Picks the support contacts from the branding and builds the addresses to open; the messaging
 * number falls back to the telephone, and that to the defaults.
 */
#include "models/SupportContact.h"

namespace SupportContact {

QString phoneFor(const PlatformBrandingModel &branding)
{
    return branding.supportPhone.isEmpty() ? PlatformBrandingModel::defaults().supportPhone : branding.supportPhone;
}

QString whatsAppNumberFor(const PlatformBrandingModel &branding)
{
    return branding.supportWhatsapp.isEmpty() ? phoneFor(branding) : branding.supportWhatsapp;
}

QUrl telUrl(const QString &phone)
{
    QString dial;
    for (const QChar c : phone) {
        // Drops blanks, dashes and brackets: "(12) 34-56" gives "tel:123456".
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+'))
            dial.append(c);
    }
    return QUrl(QStringLiteral("tel:") + dial);
}

std::optional<QUrl> tutorialUrl(const QString &raw)
{
    // Without a scheme the host would parse as a path. An empty text becomes a scheme alone and
    // fails the host test below.
    QString text = raw;
    if (!text.startsWith(QLatin1String("http")))
        text.prepend(QStringLiteral("https://"));
    const QUrl url(text, QUrl::TolerantMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    return url;
}

} // namespace SupportContact
