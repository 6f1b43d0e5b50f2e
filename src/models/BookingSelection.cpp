/*
 * Keeps the chosen tests, the added profile ids and the custom prices, and works out from them
 * what the booking costs. Adding a profile records its id and appends its missing tests, while
 * later changes to single tests leave the ids alone. Whether a profile is charged as a whole is
 * therefore not stored: price() decides it afresh from the tests selected at that moment.
 * chargedPrices() builds on the same calculation, so the prices it returns belong to profiles that
 * were really charged.
 */
#include "models/BookingSelection.h"

#include "models/GivenText.h"

#include <QSet>
#include <algorithm>

bool BookingSelection::isSelected(qint64 testId) const
{
    return std::any_of(tests.cbegin(), tests.cend(), [&](const TestModel &t) { return t.id == testId; });
}

void BookingSelection::toggleTest(const TestModel &test)
{
    if (isSelected(test.id))
        tests.removeIf([&](const TestModel &t) { return t.id == test.id; });
    else
        tests.append(test);
}

void BookingSelection::removeAt(qsizetype index)
{
    if (index < 0 || index >= tests.size())
        return;
    // The id is copied out first, because removeIf moves the elements that a reference into the
    // list would point at.
    const qint64 id = tests.at(index).id;
    tests.removeIf([&](const TestModel &t) { return t.id == id; });
}

void BookingSelection::addGroup(const QList<TestModel> &group)
{
    QSet<qint64> chosen;
    for (const TestModel &t : std::as_const(tests))
        chosen.insert(t.id);
    for (const TestModel &t : group) {
        if (!chosen.contains(t.id)) {
            // Noted at once, so that a group listing the same id twice still adds one test.
            chosen.insert(t.id);
            tests.append(t);
        }
    }
}

void BookingSelection::removeGroup(const QList<TestModel> &group)
{
    QSet<qint64> ids;
    for (const TestModel &t : group)
        ids.insert(t.id);
    tests.removeIf([&](const TestModel &t) { return ids.contains(t.id); });
}

bool BookingSelection::isFullySelected(const QList<TestModel> &group) const
{
    // all_of is true for an empty list, so without this check a group with no tests would count as
    // selected.
    if (group.isEmpty())
        return false;
    QSet<qint64> chosen;
    for (const TestModel &t : tests)
        chosen.insert(t.id);
    return std::all_of(group.cbegin(), group.cend(), [&](const TestModel &t) { return chosen.contains(t.id); });
}

bool BookingSelection::addProfile(const TestPackageModel &profile)
{
    const std::optional<RecordId> id = profile.recordId();
    if (!id)
        return false;
    // Adding a profile a second time keeps one id, but still brings back those of its tests that
    // were taken out in between.
    if (!packageIds.contains(*id))
        packageIds.append(*id);
    addGroup(profile.tests);
    return true;
}

void BookingSelection::removeProfile(const TestPackageModel &profile)
{
    if (const std::optional<RecordId> id = profile.recordId())
        packageIds.removeAll(*id);
    // Tests shared with another added profile go too. That profile keeps its id, but is no longer
    // complete, so price() charges its remaining tests one by one.
    removeGroup(profile.tests);
}

bool BookingSelection::setCustomPrice(const TestPackageModel &profile, const Money &price)
{
    const std::optional<RecordId> id = profile.recordId();
    if (!price.known() || !id)
        return false;
    // A price set earlier for the same profile is replaced. The id is already checked, so
    // addProfile succeeds here.
    customPrices.insert(*id, price);
    return addProfile(profile);
}

void BookingSelection::resetCustomPrice(RecordId profileId) { customPrices.remove(profileId); }

void BookingSelection::clear()
{
    tests.clear();
    packageIds.clear();
    customPrices.clear();
}

Money BookingSelection::profilePrice(const TestPackageModel &profile) const
{
    if (const std::optional<RecordId> id = profile.recordId())
        if (const auto it = customPrices.constFind(*id); it != customPrices.cend())
            return *it;
    return profile.displayPrice();
}

// Runs in two passes: complete profiles first, then each test that none of them covers. With a
// profile of tests 1 and 2 at 500 and a single test 3 at 200, the subtotal is 700. Once test 2 is
// deselected, the profile is skipped and tests 1 and 3 are charged at their own prices.
BookingSelection::Pricing BookingSelection::price(const QList<TestPackageModel> &catalogue) const
{
    QSet<qint64> chosen;
    for (const TestModel &t : tests)
        chosen.insert(t.id);
    Pricing pricing;
    QSet<qint64> covered;
    for (const RecordId id : packageIds) {
        // A catalogue profile without an id is never found here, since an empty optional is
        // unequal to any id.
        const auto profile = std::find_if(catalogue.cbegin(), catalogue.cend(),
                                          [&](const TestPackageModel &p) { return p.recordId() == id; });
        // A profile without tests has to be skipped explicitly: the check below would find it
        // complete and charge it.
        if (profile == catalogue.cend() || profile->tests.isEmpty())
            continue;
        const bool complete = std::all_of(profile->tests.cbegin(), profile->tests.cend(),
                                          [&](const TestModel &t) { return chosen.contains(t.id); });
        if (!complete)
            continue;
        const Money charged = profilePrice(*profile);
        if (!charged.known())
            pricing.unpricedProfiles.append(*profile);
        pricing.subtotal += charged;
        pricing.chargedProfiles.append(id);
        // Two complete profiles sharing a test are both charged in full; the set only keeps that
        // test from being charged again by itself.
        for (const TestModel &t : profile->tests)
            covered.insert(t.id);
    }
    for (const TestModel &t : tests) {
        if (covered.contains(t.id))
            continue;
        // This is the price held in the selected copy of the test, whereas profiles are looked up
        // in the catalogue passed in.
        const Money charged = t.price;
        if (!charged.known())
            pricing.unpriced.append(t);
        pricing.subtotal += charged;
    }
    return pricing;
}

QMap<RecordId, Money> BookingSelection::chargedPrices(const QList<TestPackageModel> &catalogue) const
{
    QMap<RecordId, Money> prices;
    // The loop runs over a member of a temporary, which the range-for keeps alive. Going through a
    // function that returns a reference into the result could lose that.
    for (const RecordId id : price(catalogue).chargedProfiles)
        if (const auto it = customPrices.constFind(id); it != customPrices.cend())
            prices.insert(id, *it);
    return prices;
}

QStringList BookingSelection::distinctSampleTypes() const
{
    QStringList names;
    for (const TestModel &t : tests) {
        const QString name = GivenText::orDashes(t.sampleTypeName.value_or(QString()));
        if (!names.contains(name))
            names.append(name);
    }
    return names;
}

bool BookingSelection::hasBuiltInTest() const
{
    return std::any_of(tests.cbegin(), tests.cend(), [](const TestModel &t) { return t.isBuiltIn; });
}

bool BookingSelection::belongsTo(const TestModel &test, const DepartmentModel &master)
{
    // Either match is enough: a test with another department id still belongs when the names
    // agree, ignoring letter case.
    return (test.departmentId && *test.departmentId == master.id)
           || (test.departmentName && test.departmentName->toLower() == master.name.toLower());
}

QList<TestModel> BookingSelection::testsOf(const QList<TestModel> &catalogue, const DepartmentModel &master)
{
    QList<TestModel> group;
    for (const TestModel &t : catalogue) {
        if (belongsTo(t, master))
            group.append(t);
    }
    return group;
}
