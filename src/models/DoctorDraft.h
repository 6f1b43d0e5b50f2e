#pragma once
#include "models/Money.h"

#include <QJsonObject>
#include <QString>
#include <optional>

// What the doctor form sends to add or change a referring doctor.
//
// The stored photo value goes back to the server as it came. Only `pickedImagePath`, a
// file the person chose in this form, is ever read from disk and uploaded: a path that
// came from the server names nothing on this computer that may be sent.
struct DoctorDraft {
    QString name;
    QString specialization;
    QString clinic;
    QString phone;
    QString email;                        // "" when none was typed
    std::optional<QString> image;         // the stored photo value, unchanged
    std::optional<QString> pickedImagePath;
    QString commissionType = QStringLiteral("percentage");
    // The figure of the type (a rate in percent, or a flat amount); none (not known) when
    // the field was left empty: the server keeps (or sets) its own figure.
    std::optional<double> commissionRate;
    Money commissionAmount;

    // The doctor body, keys in the server's order; "image" is the stored value or null.
    // "commission_value" only when there is one to send.
    QJsonObject toBody() const;

    // An empty commission field, or the figure of the type: a finite number for a rate, an
    // amount of money for a flat commission.
    static bool commissionReadable(const QString &commissionType, const QString &commissionText);
    // From the form's texts: trimmed, the commission read by its type (none when the field
    // is empty or does not read as one). None when the trimmed name is empty.
    static std::optional<DoctorDraft> fromForm(const QString &name, const QString &specialization,
                                               const QString &clinic, const QString &phone, const QString &email,
                                               const QString &commissionType, const QString &commissionText,
                                               std::optional<QString> image, std::optional<QString> pickedImagePath);
};
