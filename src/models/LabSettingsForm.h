#pragma once
#include "models/LabSettingsDraft.h"
#include "models/LabSettingsModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

// The laboratory settings page's form: eighteen texts and six pictures, filled from the
// loaded settings and read back into what a save sends. Plain rules, tested without a window.
struct LabSettingsForm {
    enum Field {
        name, ownerName, technicianName, email, phone, address, city, state,
        headerHeight, footerHeight, topMargin, bottomMargin, headerText, footerText,
        tax, discount, reportReadyTemplate, paymentReceiptTemplate,
        fieldCount
    };
    enum Picture { logo, favicon, headerBanner, footerBanner, signatureStamp, technicianSignature, pictureCount };

    struct PictureState {
        std::optional<QString> stored; // the address the settings hold
        std::optional<QString> picked; // a data address of a picture picked in this form
        bool removed = false;
        // What the box shows: the stored picture only while it is not marked removed.
        bool hasPicture() const { return picked || (!removed && stored && !stored->isEmpty()); }
    };

    std::array<QString, fieldCount> texts{};
    std::array<PictureState, pictureCount> pictures{};

    LabSettingsForm();
    static LabSettingsForm from(const LabSettingsModel &settings);

    static QString builtInReportReady();
    static QString builtInPaymentReceipt();
    // The settings key a field is saved under.
    static QString key(Field field);
    // The tab (0 to 3) a field stands on.
    static int tabOf(Field field);
    static bool isNumber(Field field);

    // The field's check as the save runs it: required fields, then the e-mail's form.
    std::optional<QString> problem(Field field) const;
    // The first field of the whole form whose check fails, whatever tab it is on.
    std::optional<Field> firstProblem() const;

    // A number field read for sending: blanks around allowed; text that is not a number
    // gives the field's default.
    double number(Field field) const;

    // The eighteen keys in their order, then each picture's entries: a picked picture's
    // data address, or a removed one's clearing entries.
    QJsonObject toBody() const;
    // The same as the save sends it.
    LabSettingsDraft toDraft() const;

    void pick(Picture picture, const QString &dataUrl);
    void remove(Picture picture);
};
