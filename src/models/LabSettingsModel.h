#pragma once
#include <QJsonObject>
#include <QString>
#include <optional>

struct UserModel;

// The signed-in user's laboratory: profile, letterhead of its reports, tax and discount
// ceiling, message templates.
struct LabSettingsModel {
    QString name;
    std::optional<QString> ownerName;
    QString email;
    QString phone;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> headerText;
    std::optional<QString> footerText;
    std::optional<QString> reportHeaderImage;
    double reportHeaderHeight = 100;
    double reportLetterheadTopMargin = 100;
    std::optional<QString> reportFooterImage;
    double reportFooterHeight = 75;
    double reportLetterheadBottomMargin = 60;
    std::optional<QString> logo;
    std::optional<QString> favicon;
    std::optional<QString> signatureStamp;
    std::optional<QString> technicianName;
    std::optional<QString> technicianSignature;
    double defaultTax = 0;
    double maxDiscountPercentage = 20;
    std::optional<QString> notificationReportReady;
    std::optional<QString> notificationPaymentReceipt;

    // A number that is missing, null, unreadable or not finite ("nan", "inf") keeps its
    // default.
    static LabSettingsModel fromJson(const QJsonObject &json);
    // The laboratory object the signed-in user's account carried, when it holds anything.
    static std::optional<LabSettingsModel> fromUser(const UserModel &user);
};
