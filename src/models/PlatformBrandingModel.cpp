/*
 * Reads the platform's branding from a JSON object and writes it back out. Reading starts from the
 * built-in values and replaces one only when its key yields a text, so a sparse object still gives
 * a complete record, while the optional texts simply stay none. The session length takes its own
 * path: it is checked against SessionLength's bounds, and a flag beside it tells a length that was
 * given from the built-in one.
 */
#include "models/PlatformBrandingModel.h"

#include "BuildConfig.h"
#include "models/FieldRead.h"
#include "models/SessionLength.h"

namespace {

// Joins the key lookup to the text conversion. None lets the caller choose between a built-in
// text, through value_or, and leaving the field without a value.
std::optional<QString> brandingText(const QJsonObject &json, const QStringList &keys)
{
    return FieldRead::textForm(FieldRead::first(json, keys));
}

QJsonValue brandingOrNull(const std::optional<QString> &v) { return v ? QJsonValue(*v) : QJsonValue(QJsonValue::Null); }

} // namespace

PlatformBrandingModel PlatformBrandingModel::defaults()
{
    // The contacts come from build-time macros rather than member initialisers, so a plain
    // PlatformBrandingModel has them empty until this function fills them.
    PlatformBrandingModel b;
    b.supportPhone = QStringLiteral(QUILLON_SUPPORT_PHONE);
    b.supportEmail = QStringLiteral(QUILLON_SUPPORT_EMAIL);
    b.supportWhatsapp = QStringLiteral(QUILLON_SUPPORT_WHATSAPP);
    return b;
}

PlatformBrandingModel PlatformBrandingModel::fromJson(const QJsonObject &json)
{
    // Starting from defaults() is what gives each value_or below its fallback; a
    // default-constructed record would lose the support contacts whenever the object omits them.
    PlatformBrandingModel b = defaults();
    // site_name doubles as a second key for the app name: an object holding only site_name "City
    // Labs" sets both names to it.
    b.appName = brandingText(json, {"app_name", "site_name"}).value_or(b.appName);
    b.siteName = brandingText(json, {"site_name"}).value_or(b.siteName);
    b.tagline = brandingText(json, {"tagline"}).value_or(b.tagline);
    b.loginPageTitle = brandingText(json, {"login_page_title"}).value_or(b.loginPageTitle);
    b.loginPageSubtitle = brandingText(json, {"login_page_subtitle"}).value_or(b.loginPageSubtitle);
    // This text and the ones below read without value_or have no built-in wording, so an absent
    // one stays none.
    b.loginButtonText = brandingText(json, {"login_button_text"});
    b.loginOfferBadge = brandingText(json, {"login_offer_badge"});
    b.loginBannerTitle = brandingText(json, {"login_banner_title"});
    b.loginBannerDesc = brandingText(json, {"login_banner_desc"});
    b.platformLogo = brandingText(json, {"platform_logo", "logo"});
    b.platformFavicon = brandingText(json, {"platform_favicon", "favicon"});
    b.loginBannerImage = brandingText(json, {"login_banner_image"});
    b.supportPhone = brandingText(json, {"support_phone"}).value_or(b.supportPhone);
    b.supportEmail = brandingText(json, {"support_email"}).value_or(b.supportEmail);
    b.supportWhatsapp = brandingText(json, {"support_whatsapp"}).value_or(b.supportWhatsapp);
    b.supportTutorialUrl = brandingText(json, {"support_tutorial_url"});
    b.supportTutorialText = brandingText(json, {"support_tutorial_text"}).value_or(b.supportTutorialText);

    const QJsonValue enabled = json.value(QLatin1String("support_tutorial_enabled"));
    // The tutorial is on unless the object says otherwise. A missing value, true and the exact
    // text "on" enable it; false, the number 1, "true" and "ON" all turn it off.
    b.supportTutorialEnabled = FieldRead::isMissing(enabled) || enabled == QJsonValue(true)
        || (enabled.isString() && enabled.toString() == QLatin1String("on"));

    b.currencySymbol = brandingText(json, {"currency_symbol"}).value_or(b.currencySymbol);
    b.currencyCode = brandingText(json, {"currency_code"}).value_or(b.currencyCode);

    const QJsonValue hours = json.value(QLatin1String("session_timeout_hours"));
    b.sessionTimeoutGiven = !FieldRead::isMissing(hours);
    if (b.sessionTimeoutGiven) {
        const QString text = FieldRead::textOf(hours);
        // The same text is read twice: the whole number is what gets stored, the real number
        // serves the range check, so "-0.5" is caught although it is not whole. A text that is no
        // number at all, such as "abc", skips the range check and takes the default hours, still
        // counted as given.
        const std::optional<qint64> whole = FieldRead::wholeOfText(text);
        bool numeric = false;
        const double real = text.toDouble(&numeric);
        // A length no session can have (0, negative, beyond the longest, however it is
        // written) counts as not given, so it never replaces the length the sign-in stored.
        if (numeric && !(real >= SessionLength::minHours && real <= SessionLength::maxHours))
            b.sessionTimeoutGiven = false;
        else
            b.sessionTimeoutHours = whole.value_or(SessionLength::defaultHours);
    }
    return b;
}

QJsonObject PlatformBrandingModel::toJson() const
{
    // Each field is written under the first key fromJson() looks up for it, so the two must change
    // together. sessionTimeoutGiven is not written; reading the object back works it out again
    // from the hours.
    return QJsonObject{
        {QStringLiteral("app_name"), appName},
        {QStringLiteral("site_name"), siteName},
        {QStringLiteral("tagline"), tagline},
        {QStringLiteral("login_page_title"), loginPageTitle},
        {QStringLiteral("login_page_subtitle"), loginPageSubtitle},
        {QStringLiteral("login_button_text"), brandingOrNull(loginButtonText)},
        {QStringLiteral("login_offer_badge"), brandingOrNull(loginOfferBadge)},
        {QStringLiteral("login_banner_title"), brandingOrNull(loginBannerTitle)},
        {QStringLiteral("login_banner_desc"), brandingOrNull(loginBannerDesc)},
        {QStringLiteral("platform_logo"), brandingOrNull(platformLogo)},
        {QStringLiteral("platform_favicon"), brandingOrNull(platformFavicon)},
        {QStringLiteral("login_banner_image"), brandingOrNull(loginBannerImage)},
        {QStringLiteral("support_phone"), supportPhone},
        {QStringLiteral("support_email"), supportEmail},
        {QStringLiteral("support_whatsapp"), supportWhatsapp},
        {QStringLiteral("support_tutorial_url"), brandingOrNull(supportTutorialUrl)},
        {QStringLiteral("support_tutorial_text"), supportTutorialText},
        {QStringLiteral("support_tutorial_enabled"), supportTutorialEnabled},
        {QStringLiteral("currency_symbol"), currencySymbol},
        {QStringLiteral("currency_code"), currencyCode},
        {QStringLiteral("session_timeout_hours"), sessionTimeoutHours},
    };
}
