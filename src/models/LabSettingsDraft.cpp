/*
 * Copies the laboratory's settings into a draft of optional values and writes a draft out as a
 * JSON body. A value that is not set leaves its key out of the body, while a set but empty text is
 * sent as an empty string.
 */
#include "models/LabSettingsDraft.h"

#include <cmath>

// Pictures stay empty here, so a draft taken from the settings sends none until a caller adds
// entries. A setting that itself holds no value stays unset.
LabSettingsDraft LabSettingsDraft::of(const LabSettingsModel &s)
{
    LabSettingsDraft d;
    d.name = s.name;
    d.ownerName = s.ownerName;
    d.email = s.email;
    d.phone = s.phone;
    d.address = s.address;
    d.city = s.city;
    d.state = s.state;
    d.headerText = s.headerText;
    d.footerText = s.footerText;
    d.technicianName = s.technicianName;
    d.reportHeaderHeight = s.reportHeaderHeight;
    d.reportLetterheadTopMargin = s.reportLetterheadTopMargin;
    d.reportFooterHeight = s.reportFooterHeight;
    d.reportLetterheadBottomMargin = s.reportLetterheadBottomMargin;
    d.defaultTax = s.defaultTax;
    d.maxDiscountPercentage = s.maxDiscountPercentage;
    d.notificationReportReady = s.notificationReportReady;
    d.notificationPaymentReceipt = s.notificationPaymentReceipt;
    return d;
}

QJsonObject LabSettingsDraft::toBody() const
{
    QJsonObject body;
    const auto text = [&body](const char *key, const std::optional<QString> &value) {
        if (value)
            body.insert(QLatin1String(key), value->trimmed());
    };
    // A figure that is not a number is never sent: the server would store it as 0.
    const auto figure = [&body](const char *key, const std::optional<double> &value) {
        // Rounded to two decimals by way of hundredths: 18.456 becomes 1845.6, then 1846, and is
        // sent as 18.46.
        if (value && std::isfinite(*value))
            body.insert(QLatin1String(key), std::round(*value * 100.0) / 100.0);
    };
    text("name", name);
    text("owner_name", ownerName);
    text("email", email);
    text("phone", phone);
    text("address", address);
    text("city", city);
    text("state", state);
    text("header_text", headerText);
    text("footer_text", footerText);
    text("technician_name", technicianName);
    figure("report_header_height", reportHeaderHeight);
    figure("report_letterhead_top_margin", reportLetterheadTopMargin);
    figure("report_footer_height", reportFooterHeight);
    figure("report_letterhead_bottom_margin", reportLetterheadBottomMargin);
    figure("default_tax", defaultTax);
    figure("max_discount_percentage", maxDiscountPercentage);
    // Message templates keep their own line breaks and spacing.
    if (notificationReportReady)
        body.insert(QStringLiteral("notification_report_ready"), *notificationReportReady);
    // Inserted directly, not through text(), because that helper trims.
    if (notificationPaymentReceipt)
        body.insert(QStringLiteral("notification_payment_receipt"), *notificationPaymentReceipt);
    // Picture entries go in last and under their own keys, so one that shares a key with a field
    // above replaces that field's value.
    for (auto it = pictures.begin(); it != pictures.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}
