#pragma once
#include "models/RecordId.h"
#include "models/TestModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// A test profile: tests sold together at a list price, perhaps with an offer price.
struct TestPackageModel {
    qint64 id = 0;
    QString name;
    double price = 0;   // rupees
    std::optional<double> offerPrice;
    std::optional<QString> description;
    QList<TestModel> tests;
    std::optional<QString> departmentName;
    // The profile's own test master, as the server filed it.
    std::optional<qint64> departmentId;

    // nullopt when a field read exactly holds another JSON kind, or any test is not an
    // object or cannot be read.
    static std::optional<TestPackageModel> fromJson(const QJsonObject &json);

    // The standard price: the profile's own, else what its tests add up to.
    double originalPrice() const;
    // Only a real reduction counts: an offer above 0 and below the standard price.
    bool hasOffer() const;
    double displayPrice() const;
    // The profile's own price rounded to whole rupees; 0 when it is no amount anyone
    // billed (not finite, or beyond FieldRead::kAmountLimit).
    qint64 wholePrice() const;

    // The id a write names this record by; none for a record the server sent without a
    // usable one.
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    bool operator==(const TestPackageModel &) const = default;
};
