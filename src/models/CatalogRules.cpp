#include "models/CatalogRules.h"

#include "models/GivenText.h"
#include "models/WriteOutcome.h"

namespace CatalogRules {

namespace {
bool holds(const QString &text, const QString &needle) { return text.toLower().contains(needle); }
} // namespace

bool profileListed(const TestPackageModel &profile, const QString &search, std::optional<qint64> masterFilter,
                   const QList<DepartmentModel> &masters)
{
    if (!search.isEmpty()) {
        const QString needle = search.toLower();
        if (!holds(profile.name, needle) && !(profile.description && holds(*profile.description, needle)))
            return false;
    }
    if (!masterFilter)
        return true;
    if (profile.departmentName)
        for (const DepartmentModel &m : masters)
            if (m.id == *masterFilter && m.name == *profile.departmentName)
                return true;
    for (const TestModel &t : profile.tests)
        if (t.departmentId == masterFilter)
            return true;
    return false;
}

bool masterListed(const DepartmentModel &master, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString needle = search.toLower();
    return holds(master.name, needle) || (master.description && holds(*master.description, needle));
}

bool sampleTypeListed(const SampleTypeModel &type, const QString &search)
{
    if (search.isEmpty())
        return true;
    const QString needle = search.toLower();
    return holds(type.name, needle) || (type.container && holds(*type.container, needle))
           || (type.notes && holds(*type.notes, needle));
}

QString masterDescription(const DepartmentModel &master)
{
    return master.description.value_or(QStringLiteral("Specialized clinical diagnostic pathology unit."));
}

SampleTone sampleTone(const SampleTypeModel &type)
{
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
    if (const Money own = test.price; own.isPositive())
        return own.text();
    return profile.originalPrice().known() ? QStringLiteral("Included") : kPriceNotKnown;
}
