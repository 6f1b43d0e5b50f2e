#pragma once
#include "models/AgeWiseRangeModel.h"
#include "models/RecordRead.h"
#include "models/TestModel.h"

// A catalogue test's fields, with its age-wise rules, written once for TestModel::fromJson
// and AgeWiseRangeModel::fromJson over a decoded object and for the tests walk over the
// answer text (RecordRead.h says how). Every field is read exactly.

// One age-wise rule of a test.
namespace AgeWiseRangeRead {

enum Key { Gender, AgeFrom, FromUnit, UnitFrom, Unit, AgeTo, ToUnit, UnitTo, NormalRange, Min, Max, Count };

inline constexpr std::array<std::string_view, Count> kKeys{
    "gender", "age_from", "from_unit", "unit_from", "unit", "age_to", "to_unit", "unit_to", "normal_range", "min", "max"};

// Nothing where the rule is turned away.
template <typename Source>
std::optional<AgeWiseRangeModel> read(Source &in)
{
    RecordRead::Exact<Source> r(in);
    AgeWiseRangeModel rule;
    rule.gender = r.text({Gender}).value_or(QStringLiteral("Both"));
    rule.ageFrom = in.decimal(AgeFrom).value_or(0);
    rule.fromUnit = r.text({FromUnit, UnitFrom, Unit}).value_or(QStringLiteral("Year"));
    rule.ageTo = in.decimal(AgeTo).value_or(100);
    rule.toUnit = r.text({ToUnit, UnitTo, Unit}).value_or(QStringLiteral("Year"));
    rule.normalRange = r.text({NormalRange}).value_or(QString());
    rule.min = RecordRead::Lenient::optionalText(in, Min);
    rule.max = RecordRead::Lenient::optionalText(in, Max);
    if (r.failed())
        return std::nullopt;
    return rule;
}

} // namespace AgeWiseRangeRead

// One object of a test's "sample_types" list.
namespace TestSampleTypeRead {

enum Key { Name, Id, Count };

inline constexpr std::array<std::string_view, Count> kKeys{"name", "id"};

// An object without a name adds nothing.
template <typename Source>
void read(Source &in, QStringList &names, QList<qint64> &ids)
{
    if (RecordRead::isMissing(in.kind(Name)))
        return;
    names.append(in.textForm(Name));
    if (const auto id = in.id(Id))
        ids.append(*id);
}

} // namespace TestSampleTypeRead

// The member of an object a test names by its "name" (its department, sample type or
// package).
namespace TestNamedRead {
enum Key { Name, Count };
inline constexpr std::array<std::string_view, Count> kKeys{"name"};
} // namespace TestNamedRead

namespace TestRead {

enum Key {
    Id, Name, ShortName, Code, Price, Unit, NormalRange, AgeWiseRanges, DepartmentId, Department, SampleTypeIds,
    SampleTypeId, SampleTypes, SampleType, SampleTypeCamel, PrintHeading, DefaultValue, TestMethod, MinRange, MaxRange,
    MachineKeyword, NotesComments, Notes, Interpretation, TestPackageId, TestPackageIds, TestPackage, TestPackageCamel,
    TestPackageName, IsWidal, IsTitleBold, IsUnderline, IsDlcFormula, Count
};

inline constexpr std::array<std::string_view, Count> kKeys{
    "id", "name", "short_name", "code", "price", "unit", "normal_range", "age_wise_ranges", "department_id",
    "department", "sample_type_ids", "sample_type_id", "sample_types", "sample_type", "sampleType", "print_heading",
    "default_value", "test_method", "min_range", "max_range", "machine_keyword", "notes_comments", "notes",
    "interpretation", "test_package_id", "test_package_ids", "test_package", "testPackage", "test_package_name",
    "is_widal", "is_title_bold", "is_underline", "is_dlc_formula"};

// What each reader takes from the test's lists, element by element, the rules and sample
// types through the descriptions above; each is read only when its key holds a list.
struct Lists {
    QList<AgeWiseRangeModel> rules;
    bool ruleTurnedAway = false;
    // The elements of "sample_type_ids" that read as whole numbers, ids or not: the test
    // editor names those that name no record rather than dropping them unseen.
    QList<qint64> ids;
    // The sample types of "sample_types", read by TestSampleTypeRead.
    QStringList typeNames;
    QList<qint64> typeIds;
    // The first element of "test_package_ids" when the list has one.
    bool packageHeadGiven = false;
    RecordRead::Kind packageHeadKind = RecordRead::Kind::Missing;
    double packageHead = 0;
};

// Reads into a default TestModel; false where the test is turned away. `department`,
// `sampleType`, `sampleTypeCamel`, `package` and `packageCamel` hold the members of the
// objects under those keys (none when the value is no object).
template <typename Source, typename Named>
bool read(Source &in, Named &department, Named &sampleType, Named &sampleTypeCamel, Named &package,
          Named &packageCamel, Lists &lists, TestModel &t)
{
    using RecordRead::isMissing;
    using RecordRead::Kind;
    constexpr int N = TestNamedRead::Name;
    RecordRead::Exact<Source> r(in);
    // The text under "outer.name" keys, the first present one, as FieldRead::Exact looks
    // them up: an outer value that is there and no object fails the test, and the keys
    // after a present one are not looked at.
    const auto nameIn = [&](std::initializer_list<std::pair<int, Named *>> keys) -> std::optional<QString> {
        for (const auto &[k, members] : keys) {
            const Kind kind = in.kind(k);
            if (isMissing(kind))
                continue;
            if (kind != Kind::Object) {
                r.fail();
                continue;
            }
            if (!isMissing(members->kind(N)))
                return r.text(*members, {N});
        }
        return std::nullopt;
    };
    t.id = r.id({Id}).value_or(0);
    // A name or code the server did not give is not known: the lists write "---" for it, and
    // an edit sends back what was given, never a sample name.
    t.name = r.text({Name}).value_or(QString());
    t.shortName = r.text({ShortName, Code}).value_or(QString());
    t.price = Money::ofRupees(RecordRead::Order::knownAmount(in, Price));
    t.unit = r.text({Unit}).value_or(QString());
    t.normalRange = r.text({NormalRange}).value_or(QString());
    if (in.kind(AgeWiseRanges) == Kind::Array) {
        if (lists.ruleTurnedAway)
            return false;
        t.ageWiseRanges = std::move(lists.rules);
    }

    t.departmentId = r.id({DepartmentId});
    t.departmentName = nameIn({{Department, &department}});

    // Sample types arrive as an id list, a list of objects, or a single object; the lists
    // gather all of them and the primary id and name come from the direct keys first.
    if (in.kind(SampleTypeIds) == Kind::Array) {
        t.sampleTypeIds = std::move(lists.ids);
    } else if (!isMissing(in.kind(SampleTypeId))) {
        if (const auto id = in.id(SampleTypeId))
            t.sampleTypeIds.append(*id);
    }
    if (in.kind(SampleTypes) == Kind::Array) {
        t.sampleTypeNames = std::move(lists.typeNames);
        TestModel::addSampleTypeIds(t.sampleTypeIds, lists.typeIds);
    }
    if (t.sampleTypeNames.isEmpty()) {
        if (in.kind(SampleType) == Kind::Object && !isMissing(sampleType.kind(N)))
            t.sampleTypeNames.append(sampleType.textForm(N));
        else if (in.kind(SampleTypeCamel) == Kind::Object && !isMissing(sampleTypeCamel.kind(N)))
            t.sampleTypeNames.append(sampleTypeCamel.textForm(N));
    }
    // The primary one, when not given, is the first listed that names a record.
    t.sampleTypeId = r.id({SampleTypeId});
    for (qsizetype i = 0; !t.sampleTypeId && i < t.sampleTypeIds.size(); ++i)
        t.sampleTypeId = FieldRead::idInRange(t.sampleTypeIds.at(i));
    t.sampleTypeName = nameIn({{SampleType, &sampleType}, {SampleTypeCamel, &sampleTypeCamel}});
    if (!t.sampleTypeName && !t.sampleTypeNames.isEmpty())
        t.sampleTypeName = t.sampleTypeNames.first();

    t.printHeading = r.text({PrintHeading});
    t.defaultValue = r.text({DefaultValue});
    t.testMethod = r.text({TestMethod});
    t.minRange = RecordRead::Lenient::optionalText(in, MinRange);
    t.maxRange = RecordRead::Lenient::optionalText(in, MaxRange);
    t.machineKeyword = r.text({MachineKeyword});
    t.notes = r.text({NotesComments, Notes});
    t.interpretation = r.text({Interpretation});

    t.testPackageId = r.id({TestPackageId});
    if (!t.testPackageId && in.kind(TestPackageIds) == Kind::Array && lists.packageHeadGiven
        && !isMissing(lists.packageHeadKind)) {
        const auto whole = lists.packageHeadKind == Kind::Number ? FieldRead::strictInteger(QJsonValue(lists.packageHead))
                                                                 : std::nullopt;
        if (!whole)
            r.fail();
        else
            t.testPackageId = FieldRead::idInRange(*whole);
    }
    t.testPackageName = nameIn({{TestPackage, &package}, {TestPackageCamel, &packageCamel}});
    if (!t.testPackageName)
        t.testPackageName = r.text({TestPackageName});

    t.isWidal = RecordRead::flag(in, IsWidal);
    t.isTitleBold = RecordRead::flag(in, IsTitleBold);
    t.isUnderline = RecordRead::flag(in, IsUnderline);
    t.isDlcFormula = RecordRead::flag(in, IsDlcFormula);
    return !r.failed();
}

} // namespace TestRead
