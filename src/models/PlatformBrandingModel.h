#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

// The platform that hosts every laboratory: its name, sign-in texts and images, support
// contacts, currency and session length.
struct PlatformBrandingModel {
    QString appName = QStringLiteral("Quillon");
    QString siteName = QStringLiteral("Zentrivo");
    QString tagline = QStringLiteral("Next-Gen Cloud Pathology ERP");
    QString loginPageTitle = QStringLiteral("Quillon Sign In");
    QString loginPageSubtitle = QStringLiteral("Laboratory & Diagnostic Pathology Suite");
    std::optional<QString> loginButtonText;
    std::optional<QString> loginOfferBadge;
    std::optional<QString> loginBannerTitle;
    std::optional<QString> loginBannerDesc;
    std::optional<QString> platformLogo;
    std::optional<QString> platformFavicon;
    std::optional<QString> loginBannerImage;
    QString supportPhone;
    QString supportEmail;
    QString supportWhatsapp;
    std::optional<QString> supportTutorialUrl;
    QString supportTutorialText = QStringLiteral("Video Tutorial");
    bool supportTutorialEnabled = true;
    QString currencySymbol = QStringLiteral("₹");
    QString currencyCode = QStringLiteral("INR");
    qint64 sessionTimeoutHours = 24;
    // Whether the server's object carried a session length at all; one that did not must
    // not replace the length the sign-in stored.
    bool sessionTimeoutGiven = false;

    static PlatformBrandingModel defaults();
    static PlatformBrandingModel fromJson(const QJsonObject &json);
    QJsonObject toJson() const;

    bool operator==(const PlatformBrandingModel &) const = default;
};
