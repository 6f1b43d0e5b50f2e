/*
 * Builds a LabSettingsModel from the laboratory JSON that a signed-in user's account carries.
 * fromUser takes that object from the user and hands it to fromJson, which reads it key by key
 * through three file-local readers: optional text, plain text and number. None of them reports an
 * error: what a reader cannot use becomes an unset optional, an empty string or the field's
 * default.
 */
#include "models/LabSettingsModel.h"

#include "models/FieldRead.h"
#include "models/UserModel.h"

#include <cmath>

namespace {

std::optional<QString> optText(const QJsonObject &json, const char *key)
{
    return FieldRead::textForm(json.value(QLatin1String(key)));
}

QString text(const QJsonObject &json, const char *key) { return optText(json, key).value_or(QString()); }

// Numbers may arrive as text with thousands commas ("1,250"). The text reader takes
// "nan" and "inf" as numbers; a height or a tax that is not finite is no setting.
double real(const QJsonObject &json, const char *key, double fallback)
{
    const QJsonValue v = json.value(QLatin1String(key));
    if (FieldRead::isMissing(v))
        return fallback;
    if (v.isDouble())
        return std::isfinite(v.toDouble()) ? v.toDouble() : fallback;
    // Commas go before the parse: "1,250" becomes "1250" and reads as 1250. Text that is no number
    // gives the fallback.
    return FieldRead::decimalOfText(FieldRead::textOf(v).remove(QLatin1Char(',')).trimmed()).value_or(fallback);
}

} // namespace

std::optional<LabSettingsModel> LabSettingsModel::fromUser(const UserModel &user)
{
    // An empty object counts as no laboratory, so the caller gets nullopt rather than a model made
    // only of defaults.
    if (!user.pathology || user.pathology->isEmpty())
        return std::nullopt;
    return fromJson(*user.pathology);
}

LabSettingsModel LabSettingsModel::fromJson(const QJsonObject &json)
{
    LabSettingsModel s;
    s.name = text(json, "name");
    s.ownerName = optText(json, "owner_name");
    s.email = text(json, "email");
    s.phone = text(json, "phone");
    s.address = optText(json, "address");
    s.city = optText(json, "city");
    s.state = optText(json, "state");
    s.headerText = optText(json, "header_text");
    s.footerText = optText(json, "footer_text");
    s.reportHeaderImage = optText(json, "report_header_image");
    // real() assigns in every case, so the fallbacks here, not the header's initialisers, decide
    // what a parsed object gets; keep the two alike.
    s.reportHeaderHeight = real(json, "report_header_height", 100);
    s.reportLetterheadTopMargin = real(json, "report_letterhead_top_margin", 100);
    s.reportFooterImage = optText(json, "report_footer_image");
    s.reportFooterHeight = real(json, "report_footer_height", 75);
    s.reportLetterheadBottomMargin = real(json, "report_letterhead_bottom_margin", 60);
    s.logo = optText(json, "logo");
    s.favicon = optText(json, "favicon");
    s.signatureStamp = optText(json, "signature_stamp");
    s.technicianName = optText(json, "technician_name");
    s.technicianSignature = optText(json, "technician_signature");
    s.defaultTax = real(json, "default_tax", 0);
    s.maxDiscountPercentage = real(json, "max_discount_percentage", 20);
    s.notificationReportReady = optText(json, "notification_report_ready");
    s.notificationPaymentReceipt = optText(json, "notification_payment_receipt");
    return s;
}
