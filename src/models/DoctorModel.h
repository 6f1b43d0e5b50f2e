#pragma once
#include "models/Money.h"
#include "models/RecordId.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One referring doctor, with the commission the laboratory owes and has paid.
//
// Contact data, the name, the specialization and the id stay empty when the server sends
// none: a made-up name, clinic, phone number or id would read as fact on screens and in
// payouts, and the edit form would save it back.
struct DoctorModel {
    std::optional<qint64> id;
    QString name;             // empty when the server gave none; shown "---"
    QString specialization;   // empty when the server gave none
    std::optional<QString> clinic;
    QString phone;
    std::optional<QString> email;
    std::optional<QString> image;
    QString commissionType = QStringLiteral("percentage");   // "percentage" or "flat"
    // The server's "commission_value", by the type: a rate in percent for "percentage" (a
    // number: no money), an amount for "flat" (and any other type). The other one is none.
    // Not known when the server sent no number for it (an amount: no amount either): the
    // terms are then not known, and no figure stands in for them on screen or in a save.
    std::optional<double> commissionRate;
    Money commissionAmount;
    // Each not known when the server sent no number, or a negative one, for it: an owed or
    // paid figure not known is never shown as settled, totalled, prefilled or checked
    // against as 0.
    Money unpaidCommission;
    Money paidCommission;
    qint64 bookingsCount = 0;
    // Each none unless the server sent a JSON number.
    std::optional<double> rating;
    std::optional<qint64> experienceYears;
    Money consultationFee;

    // nullopt when a present value has another JSON kind than its field.
    static std::optional<DoctorModel> fromJson(const QJsonObject &json);
    // A doctor as the laboratory's doctors list shows one to patients: read as fromJson,
    // but an id that is no whole number reads as absent rather than failing.
    static std::optional<DoctorModel> fromListingJson(QJsonObject json);
    QJsonObject toJson() const;

    bool isPercentage() const { return commissionType == QLatin1String("percentage"); }
    // "commission_value" as a body carries it: the rate, or the amount; none when the
    // figure of the type is not known.
    std::optional<QJsonValue> commissionJson() const
    {
        return commissionJson(commissionType, commissionRate, commissionAmount);
    }
    static std::optional<QJsonValue> commissionJson(const QString &type, const std::optional<double> &rate,
                                                    const Money &amount);

    // The id a write names this record by; none for a record the server sent without a
    // usable one.
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    // Field by field; two figures not known are alike here, as the same record read twice.
    bool operator==(const DoctorModel &) const = default;
};
