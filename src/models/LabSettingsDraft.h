#pragma once
#include "models/LabSettingsModel.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// The laboratory settings a settings form changes, as the save sends them: only what is
// given goes into the body, so a form that edits one section leaves the others as they are.
// Pictures (logo, header, footer, stamp, signatures) are given only when the form picked or
// removed one, as the entries the server reads for that.
struct LabSettingsDraft {
    std::optional<QString> name;
    std::optional<QString> ownerName;
    std::optional<QString> email;
    std::optional<QString> phone;
    std::optional<QString> address;
    std::optional<QString> city;
    std::optional<QString> state;
    std::optional<QString> headerText;
    std::optional<QString> footerText;
    std::optional<QString> technicianName;
    std::optional<double> reportHeaderHeight;
    std::optional<double> reportLetterheadTopMargin;
    std::optional<double> reportFooterHeight;
    std::optional<double> reportLetterheadBottomMargin;
    std::optional<double> defaultTax;
    std::optional<double> maxDiscountPercentage;
    std::optional<QString> notificationReportReady;
    std::optional<QString> notificationPaymentReceipt;
    // A picked picture's data address under its key, or a removed picture's clearing entries.
    QJsonObject pictures;

    // Every field a form shows, as the settings now hold it: the starting point of an edit.
    static LabSettingsDraft of(const LabSettingsModel &settings);
    QJsonObject toBody() const;
};
