#include "models/RecordWalks.h"

#include "models/AgeWiseRangeModel.h"

#include <QHash>

// TestModel::fromJson, walked over the text.
namespace JsonWalk {

namespace {

bool readRule(od::object object, std::optional<AgeWiseRangeModel> &out, Walk &w)
{
    enum { Gender, AgeFrom, FromUnit, UnitFrom, Unit, AgeTo, ToUnit, UnitTo, NormalRange, Min, Max, Count };
    static thread_local KeyTable<Count> keys{{"gender", "age_from", "from_unit", "unit_from", "unit", "age_to",
                                              "to_unit", "unit_to", "normal_range", "min", "max"}};
    std::array<Scalar, Count> f;
    const bool walked = members(object, w, [&](std::string_view key, od::value v) {
        const int i = keys.find(key);
        return i < 0 ? skip(v, w) : scalar(v, f[i], w);
    });
    if (!walked)
        return false;

    Exact r;
    AgeWiseRangeModel rule;
    rule.gender = r.text({&f[Gender]}).value_or(QStringLiteral("Both"));
    rule.ageFrom = looseNumber(f[AgeFrom]).value_or(0);
    rule.fromUnit = r.text({&f[FromUnit], &f[UnitFrom], &f[Unit]}).value_or(QStringLiteral("Year"));
    rule.ageTo = looseNumber(f[AgeTo]).value_or(100);
    rule.toUnit = r.text({&f[ToUnit], &f[UnitTo], &f[Unit]}).value_or(QStringLiteral("Year"));
    rule.normalRange = r.text({&f[NormalRange]}).value_or(QString());
    if (!f[Min].missing())
        rule.min = textOf(f[Min], w);
    if (!f[Max].missing())
        rule.max = textOf(f[Max], w);
    out = r.failed ? std::nullopt : std::optional<AgeWiseRangeModel>(std::move(rule));
    return true;
}

// A test's category, its colour and icon follow from its name alone, and a list names the
// same tests again and again (every booking of a reports list carries its tests): each
// name's are worked out once and kept. Direct-mapped: a slot keeps the last name that
// fell into it.
struct CategorySlot {
    QString name;
    QString category;
    QString icon;
    bool used = false;
};

const CategorySlot &categoryOfName(const QString &name)
{
    static thread_local std::array<CategorySlot, 256> byName;
    CategorySlot &slot = byName[qHash(name) % byName.size()];
    if (!slot.used || slot.name != name) {
        slot.used = true;
        slot.name = name;
        slot.category = TestModel::detectCategory(name);
        slot.icon = TestModel::getCategoryIcon(slot.category);
    }
    return slot;
}

struct SampleTypeEntry {
    Scalar name;
    Scalar id;
};

} // namespace

// One test object, read into `t` (a default TestModel); `readable` turns false where
// TestModel::fromJson would turn it away. Filling the row in place spares two moves of it.
bool readTest(od::object object, TestModel &t, bool &readable, Walk &w)
{
    enum {
        Id, Name, ShortName, Code, Price, Unit, NormalRange, AgeWiseRanges, DepartmentId, Department, SampleTypeIds,
        SampleTypeId, SampleTypes, SampleType, SampleTypeCamel, PrintHeading, DefaultValue, TestMethod, MinRange,
        MaxRange, MachineKeyword, NotesComments, Notes, Interpretation, TestPackageId, TestPackageIds, TestPackage, TestPackageCamel,
        TestPackageName, IsWidal, IsTitleBold, IsUnderline, IsDlcFormula, Count
    };
    static thread_local KeyTable<Count> keys{
        {"id", "name", "short_name", "code", "price", "unit", "normal_range", "age_wise_ranges", "department_id",
         "department", "sample_type_ids", "sample_type_id", "sample_types", "sample_type", "sampleType",
         "print_heading", "default_value", "test_method", "min_range", "max_range", "machine_keyword",
         "notes_comments", "notes", "interpretation", "test_package_id", "test_package_ids", "test_package", "testPackage",
         "test_package_name", "is_widal", "is_title_bold", "is_underline", "is_dlc_formula"}};

    std::array<Scalar, Count> f;
    Holder department, sampleType, sampleTypeCamel, testPackage, testPackageCamel;
    Scalar::Kind rulesKind = Scalar::Missing;
    QList<AgeWiseRangeModel> rules;
    bool ruleFailed = false;
    Scalar::Kind idsKind = Scalar::Missing;
    QList<qint64> ids;
    Scalar::Kind typesKind = Scalar::Missing;
    QVarLengthArray<SampleTypeEntry, 4> types;
    Scalar::Kind packageIdsKind = Scalar::Missing;
    bool packageIdsEmpty = true;
    Scalar packageIdsHead;

    const bool walked = members(object, w, [&](std::string_view key, od::value v) -> bool {
        const int i = keys.find(key);
        switch (i) {
        case -1:
            return skip(v, w);
        case AgeWiseRanges:
            rules.clear();
            ruleFailed = false;
            return arrayOr(v, rulesKind, w, [&](od::value element) {
                od::json_type type;
                if (element.type().get(type))
                    return w.stop();
                if (type != od::json_type::object)
                    return skip(element, w);
                od::object ruleObject;
                std::optional<AgeWiseRangeModel> rule;
                if (element.get_object().get(ruleObject))
                    return w.stop();
                if (!readRule(ruleObject, rule, w))
                    return false;
                if (rule)
                    rules.append(std::move(*rule));
                else
                    ruleFailed = true;
                return true;
            });
        case Department:
            return holder(v, "name", department, w);
        case SampleType:
            return holder(v, "name", sampleType, w);
        case SampleTypeCamel:
            return holder(v, "name", sampleTypeCamel, w);
        case TestPackage:
            return holder(v, "name", testPackage, w);
        case TestPackageCamel:
            return holder(v, "name", testPackageCamel, w);
        case SampleTypeIds:
            ids.clear();
            return arrayOr(v, idsKind, w, [&](od::value element) {
                Scalar s;
                if (!scalar(element, s, w))
                    return false;
                if (const auto id = looseId(s))
                    ids.append(*id);
                return true;
            });
        case SampleTypes:
            types.clear();
            return arrayOr(v, typesKind, w, [&](od::value element) {
                SampleTypeEntry entry;
                Scalar::Kind kind = Scalar::Missing;
                const bool ok = objectOr(element, kind, w, [&](std::string_view k, od::value inner) {
                    if (k == "name")
                        return scalar(inner, entry.name, w);
                    if (k == "id")
                        return scalar(inner, entry.id, w);
                    return skip(inner, w);
                });
                if (ok && kind == Scalar::Object)
                    types.append(entry);
                return ok;
            });
        case TestPackageIds: {
            packageIdsEmpty = true;
            packageIdsHead = Scalar();
            return arrayOr(v, packageIdsKind, w, [&](od::value element) {
                if (!packageIdsEmpty)
                    return skip(element, w);
                packageIdsEmpty = false;
                return scalar(element, packageIdsHead, w);
            });
        }
        default:
            return scalar(v, f[i], w);
        }
    });
    if (!walked)
        return false;

    Exact r;
    readable = true;
    t.id = r.id(f[Id]).value_or(0);
    t.name = r.text({&f[Name]}).value_or(QStringLiteral("Diagnostic Test"));
    t.shortName = r.text({&f[ShortName], &f[Code]}).value_or(QStringLiteral("TEST"));
    t.price = amountOf(f[Price]).value_or(0);
    t.unit = r.text({&f[Unit]}).value_or(QString());
    t.normalRange = r.text({&f[NormalRange]}).value_or(QString());
    if (rulesKind == Scalar::Array) {
        if (ruleFailed) {
            readable = false;
            return true;
        }
        t.ageWiseRanges = std::move(rules);
    }

    t.departmentId = r.id(f[DepartmentId]);
    t.departmentName = r.text({{&department.value, department.kind}});

    if (idsKind == Scalar::Array) {
        t.sampleTypeIds = std::move(ids);
    } else if (!f[SampleTypeId].missing()) {
        if (const auto id = looseId(f[SampleTypeId]))
            t.sampleTypeIds.append(*id);
    }
    if (typesKind == Scalar::Array) {
        QList<qint64> typeIds;
        for (const SampleTypeEntry &type : types) {
            if (type.name.missing())
                continue;
            t.sampleTypeNames.append(textOf(type.name, w));
            if (const auto id = looseId(type.id))
                typeIds.append(*id);
        }
        TestModel::addSampleTypeIds(t.sampleTypeIds, typeIds);
    }
    if (t.sampleTypeNames.isEmpty()) {
        for (const Holder *h : {&sampleType, &sampleTypeCamel}) {
            if (h->kind != Scalar::Object)
                continue;
            if (!h->value.missing()) {
                t.sampleTypeNames.append(textOf(h->value, w));
                break;
            }
        }
    }
    t.sampleTypeId = r.id(f[SampleTypeId]);
    if (!t.sampleTypeId && !t.sampleTypeIds.isEmpty())
        t.sampleTypeId = t.sampleTypeIds.first();
    t.sampleTypeName = r.text({{&sampleType.value, sampleType.kind}, {&sampleTypeCamel.value, sampleTypeCamel.kind}});
    if (!t.sampleTypeName && !t.sampleTypeNames.isEmpty())
        t.sampleTypeName = t.sampleTypeNames.first();

    const CategorySlot &category = categoryOfName(t.name);
    t.category = category.category;
    t.categoryIcon = category.icon;

    t.printHeading = r.text({&f[PrintHeading]});
    t.defaultValue = r.text({&f[DefaultValue]});
    t.testMethod = r.text({&f[TestMethod]});
    if (!f[MinRange].missing())
        t.minRange = textOf(f[MinRange], w);
    if (!f[MaxRange].missing())
        t.maxRange = textOf(f[MaxRange], w);
    t.machineKeyword = r.text({&f[MachineKeyword]});
    t.notes = r.text({&f[NotesComments], &f[Notes]});
    t.interpretation = r.text({&f[Interpretation]});

    t.testPackageId = r.id(f[TestPackageId]);
    if (!t.testPackageId && packageIdsKind == Scalar::Array && !packageIdsEmpty && !packageIdsHead.missing()) {
        const auto whole = strictInteger(packageIdsHead);
        if (!whole)
            r.failed = true;
        else
            t.testPackageId = FieldRead::idInRange(*whole);
    }
    t.testPackageName = r.text({{&testPackage.value, testPackage.kind},
                                {&testPackageCamel.value, testPackageCamel.kind}, &f[TestPackageName]});

    t.isWidal = flagOf(f[IsWidal]);
    t.isTitleBold = flagOf(f[IsTitleBold]);
    t.isUnderline = flagOf(f[IsUnderline]);
    t.isDlcFormula = flagOf(f[IsDlcFormula]);

    readable = !r.failed;
    return true;
}

bool testList(od::value v, Scalar::Kind &kind, QList<TestModel> &tests, Walk &w)
{
    tests.clear();
    size_t count = 0;
    return arrayOr(v, kind, w, [&](od::value element) {
        od::json_type type;
        if (element.type().get(type))
            return w.stop();
        if (type != od::json_type::object)
            return skip(element, w);
        od::object o;
        bool readable = false;
        roomForRow(tests, count, kInnerRowsFirst);
        if (!w.roomBelow() || element.get_object().get(o) || !readTest(o, tests.emplaceBack(), readable, w))
            return w.stop();
        if (!readable)
            tests.removeLast();
        return true;
    }, &count);
}

} // namespace JsonWalk
