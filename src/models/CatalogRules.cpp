/*
 * Decides what the catalogue lists show without touching a window: whether a row passes the search
 * and filter, and which tone, price or message text it gets. The functions keep no state and work
 * only from their arguments, so a view can call them in any order and again on each keystroke.
 */
#include "models/CatalogRules.h"

#include "models/GivenText.h"
#include "models/WriteOutcome.h"

namespace CatalogRules {

namespace {
// Case aside, without writing a lowered copy of each text (a keystroke reads thousands).
bool holds(const QString &text, const QString &needle) { return text.contains(needle, Qt::CaseInsensitive); }
} // namespace

bool profileListed(const TestPackageModel &profile, const QString &search, std::optional<qint64> masterFilter,
                   const QList<DepartmentModel> &masters)
{
    // Search and master filter must both let the profile through. An empty search passes every
    // profile, and so does an absent filter.
    if (!search.isEmpty()) {
        if (!holds(profile.name, search) && !(profile.description && holds(*profile.description, search)))
            return false;
    }
    if (!masterFilter)
        return true;
    // The profile is matched by its department's name, so the filter's id is first looked up among
    // the masters. The name must be equal, case included.
    if (profile.departmentName)
        for (const DepartmentModel &m : masters)
            if (m.id == *masterFilter && m.name == *profile.departmentName)
                return true;
    // One test of the wanted department is enough, even when the profile itself names another.
    for (const TestModel &t : profile.tests)
        if (t.departmentId == masterFilter)
            return true;
    return false;
}

bool masterListed(const DepartmentModel &master, const QString &search)
{
    if (search.isEmpty())
        return true;
    return holds(master.name, search) || (master.description && holds(*master.description, search));
}

bool sampleTypeListed(const SampleTypeModel &type, const QString &search)
{
    if (search.isEmpty())
        return true;
    return holds(type.name, search) || (type.container && holds(*type.container, search))
           || (type.notes && holds(*type.notes, search));
}

QString masterDescription(const DepartmentModel &master)
{
    return master.description.value_or(QStringLiteral("Specialized clinical diagnostic pathology unit."));
}

SampleTone sampleTone(const SampleTypeModel &type)
{
    // The order of the checks decides when a name holds several words: "Blood Serum" is Blood and
    // "Serum swab" is Swab. Moving a check changes the colour of such types.
    const QString name = type.name.toLower();
    if (name.contains(QLatin1String("blood")))
        return SampleTone::Blood;
    if (name.contains(QLatin1String("urine")))
        return SampleTone::Urine;
    if (name.contains(QLatin1String("swab")))
        return SampleTone::Swab;
    if (name.contains(QLatin1String("serum")))
        return SampleTone::Serum;
    return SampleTone::Other;
}

QString containerText(const SampleTypeModel &type)
{
    return GivenText::orDashes(type.container.value_or(QString()));
}

int associatedTests(const SampleTypeModel &type, const QList<TestModel> &tests)
{
    int count = 0;
    // The "or" keeps a test from counting twice: for type 4, a test with sampleTypeId 4 and
    // sampleTypeIds 4 and 9 adds 1.
    for (const TestModel &t : tests)
        if (t.sampleTypeId == type.id || t.sampleTypeIds.contains(type.id))
            ++count;
    return count;
}

int testsWithSpecimen(const QList<TestModel> &tests)
{
    int count = 0;
    for (const TestModel &t : tests)
        if (t.sampleTypeId || !t.sampleTypeIds.isEmpty())
            ++count;
    return count;
}

QString priceText(const Money &price) { return price.known() ? price.text(Money::Grouping::none) : kPriceNotKnown; }

OutcomeWords deleteWords(const QString &name, const QString &done)
{
    // The texts stand in the order done, refused, no answer. The last leaves the result open,
    // since the delete may have gone through before the answer was lost.
    return {done, QStringLiteral("%1 was not deleted").arg(name),
            QStringLiteral("The server did not answer: %1 may have been deleted. The list is reloaded.").arg(name)};
}

OutcomeWords switchWords()
{
    return {QString(), QStringLiteral("The formula was not switched"),
            QStringLiteral("The server did not answer: the formula may have been switched. The list is reloaded.")};
}

} // namespace CatalogRules

QString CatalogRules::profileTestPrice(const TestModel &test, const TestPackageModel &profile)
{
    // A test priced 0 does not show its own price: it reads "Included" in a profile whose original
    // price is known, and kPriceNotKnown otherwise.
    if (const Money own = test.price; own.isPositive())
        return own.text();
    return profile.originalPrice().known() ? QStringLiteral("Included") : kPriceNotKnown;
}
