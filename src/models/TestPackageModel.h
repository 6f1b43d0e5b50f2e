#pragma once
#include "models/Money.h"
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
    // The standard price the server gave: "price" when it reads above 0, else
    // "calculated_price" when that does; not known otherwise. It is never worked out here
    // from the tests' prices: a profile the catalogue gave no price is "Price not known".
    Money price;
    // "price" alone, when it reads above 0: what the profile was saved with, and what its
    // edit form saves back untouched.
    Money ownPrice;
    // "offer_price" as the server gave it (0 included); not known when missing or unreadable.
    Money offerPrice;
    std::optional<QString> description;
    QList<TestModel> tests;
    std::optional<QString> departmentName;
    // The profile's own test master, as the server filed it.
    std::optional<qint64> departmentId;

    // nullopt when a field read exactly holds another JSON kind, or any test is not an
    // object or cannot be read.
    static std::optional<TestPackageModel> fromJson(const QJsonObject &json);

    // The standard price; not known when the server gave none.
    Money originalPrice() const;
    // Only a real reduction counts: an offer above 0 and below a known standard price.
    bool hasOffer() const;
    // The offer when there is one, else the standard price.
    Money displayPrice() const;

    // The id a write names this record by; none for a record the server sent without a
    // usable one.
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    bool operator==(const TestPackageModel &) const = default;
};
