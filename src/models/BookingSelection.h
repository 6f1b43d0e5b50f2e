#pragma once
#include "models/DepartmentModel.h"
#include "models/GivenText.h"
#include "models/RecordId.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// What the booking wizard has chosen so far: the tests in the order chosen (never two with
// one id), the profiles added (in the order added) and the per-booking profile prices.
//
// Single tests and test masters change only the tests; only the profile controls touch the
// profiles and their prices. A profile is charged as a whole only while every one of its
// tests is selected; otherwise its selected tests are charged one by one.
//
// Only a profile the server gave an id can be added or priced: the booking names its
// profiles by id, and one without would go out as another profile or none.
struct BookingSelection {
    QList<TestModel> tests;
    QList<RecordId> packageIds;
    // By profile id; only known amounts.
    QMap<RecordId, Money> customPrices;

    bool isSelected(qint64 testId) const;
    // Removes the test when selected, else appends it.
    void toggleTest(const TestModel &test);
    void removeAt(qsizetype index);
    // Appends, in the group's order, the tests not yet selected.
    void addGroup(const QList<TestModel> &group);
    // Removes every selected test that has the id of one of the group's tests.
    void removeGroup(const QList<TestModel> &group);
    // At least one test, and every one selected.
    bool isFullySelected(const QList<TestModel> &group) const;

    // Adds the profile and its tests; false, and nothing added, for a profile without an id.
    bool addProfile(const TestPackageModel &profile);
    // Takes the profile out and its tests with it; a custom price stays for a later add.
    void removeProfile(const TestPackageModel &profile);
    // Fixes the profile's price for this booking and adds it; a price not known, or a
    // profile without an id, does neither (false).
    bool setCustomPrice(const TestPackageModel &profile, const Money &price);
    void resetCustomPrice(RecordId profileId);
    void clear();

    // What a profile costs in this booking: its custom price, else its offer, else its
    // standard price; not known when the catalogue gave it none and no custom price is set.
    Money profilePrice(const TestPackageModel &profile) const;

    struct Pricing {
        // What the tests and profiles charged add up to; not known while a part is
        // (unpriced, unpricedProfiles).
        Money subtotal = Money::ofPaise(0);
        // The added profiles charged as a whole, in the order added.
        QList<RecordId> chargedProfiles;
        // The tests charged at their own price whose price the catalogue did not give, in
        // the order chosen, and the profiles charged as a whole whose price is not known, in
        // the order added: while there is one, the subtotal is not known.
        QList<TestModel> unpriced;
        QList<TestPackageModel> unpricedProfiles;
        bool known() const { return unpriced.isEmpty() && unpricedProfiles.isEmpty(); }
    };
    Pricing price(const QList<TestPackageModel> &catalogue) const;
    Money subtotal(const QList<TestPackageModel> &catalogue) const { return price(catalogue).subtotal; }
    // The custom prices of the charged profiles only: a removed profile's price is not sent.
    QMap<RecordId, Money> chargedPrices(const QList<TestPackageModel> &catalogue) const;

    // Sample type names of the selected tests, first appearance first, "---" for tests whose
    // sample type the catalogue did not give (one entry for all of them).
    QStringList distinctSampleTypes() const;
    bool hasBuiltInTest() const;

    static bool belongsTo(const TestModel &test, const DepartmentModel &master);
    static QList<TestModel> testsOf(const QList<TestModel> &catalogue, const DepartmentModel &master);
};
