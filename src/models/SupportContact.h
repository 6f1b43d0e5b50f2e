#pragma once
#include "models/PlatformBrandingModel.h"

#include <QString>
#include <QUrl>
#include <optional>

// How the frame's support strip reaches the laboratory's support: which number to call
// or message, and the addresses it opens. The branding's own values win; an empty one
// falls back to the build's defaults.
namespace SupportContact {

inline const QString greeting = QStringLiteral("Hello Support, I need assistance with my pathology lab software.");

QString phoneFor(const PlatformBrandingModel &branding);
// The messaging number, or the support telephone where the branding gives none.
QString whatsAppNumberFor(const PlatformBrandingModel &branding);
// A dialling address of the number's digits and its leading plus only.
QUrl telUrl(const QString &phone);
// The tutorial address to open, or none when it does not parse.
std::optional<QUrl> tutorialUrl(const QString &raw);

} // namespace SupportContact
