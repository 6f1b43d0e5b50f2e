#include "models/TestModel.h"

#include "models/FieldRead.h"

#include <QJsonArray>
#include <QSet>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct CategoryRow {
    QString category;
    QStringList keywords;
    QString icon;
};

// Order matters: a name is filed under the first row that has one of its keywords, so
// "pediatric thyroid" is a thyroid test.
const QList<CategoryRow> &categoryTable()
{
    static const QList<CategoryRow> rows{
        {"Cardiac", {"cardiac", "heart", "ecg", "lipid", "cholesterol"}, "favorite"},
        {"Lungs", {"lung", "resp", "chest"}, "air"},
        {"Thyroid", {"thyroid", "t3", "t4", "tsh"}, "bubble_chart"},
        {"Child", {"child", "pediatric"}, "child_care"},
        {"Hormonal", {"hormon", "testosterone", "estrogen"}, "biotech"},
        {"Liver", {"liver", "lft", "bilirubin", "sgpt"}, "medication_liquid"},
        {"Kidneys", {"kidney", "kft", "creatinine", "urea"}, "water_drop"},
        {"Diabetes", {"diabet", "glucose", "sugar", "hba1c"}, "bloodtype"},
        {"Pregnancy", {"pregnan", "hcg"}, "pregnant_woman"},
        {"Bones", {"bone", "calcium", "vitamin d", "uric"}, "accessibility_new"},
        {"Widal / Fever", {"widal", "typhoid", "fever", "malaria"}, "thermostat"},
        {"Covid-19", {"covid", "corona", "rt-pcr"}, "coronavirus"},
    };
    return rows;
}

// The keywords of the table in its order, as bytes, each with its row's category.
const std::vector<std::pair<const QString *, std::string>> &asciiKeywords()
{
    static const std::vector<std::pair<const QString *, std::string>> keywords = [] {
        std::vector<std::pair<const QString *, std::string>> list;
        for (const CategoryRow &row : categoryTable())
            for (const QString &keyword : row.keywords)
                list.emplace_back(&row.category, keyword.toStdString());
        return list;
    }();
    return keywords;
}

constexpr const char *kGeneralIcon = "science";

} // namespace

QString TestModel::detectCategory(const QString &name)
{
    // Names in plain ASCII (nearly all) are lowered and searched as bytes, with no copy on
    // the heap: the same outcome as below, as every keyword is lower-case ASCII.
    std::array<char, 128> ascii;
    if (name.size() <= qsizetype(ascii.size())) {
        qsizetype n = 0;
        for (const QChar c : name) {
            const char16_t u = c.unicode();
            if (u >= 0x80)
                break;
            ascii[size_t(n++)] = char(u >= 'A' && u <= 'Z' ? u + ('a' - 'A') : u);
        }
        if (n == name.size()) {
            const std::string_view lowered(ascii.data(), size_t(n));
            for (const auto &[category, keyword] : asciiKeywords())
                if (lowered.find(keyword) != std::string_view::npos)
                    return *category;
            return QStringLiteral("General");
        }
    }
    const QString lower = name.toLower();
    for (const CategoryRow &row : categoryTable())
        for (const QString &keyword : row.keywords)
            if (lower.contains(keyword))
                return row.category;
    return QStringLiteral("General");
}

QString TestModel::getCategoryIcon(const QString &category)
{
    for (const CategoryRow &row : categoryTable())
        if (category == row.category)
            return row.icon;
    return QString::fromLatin1(kGeneralIcon);
}

void TestModel::addSampleTypeIds(QList<qint64> &ids, const QList<qint64> &more)
{
    // An answer may list tens of thousands of sample types: a set beside the list keeps
    // the look-ups from growing with the list. Short lists are searched as they are.
    constexpr qsizetype kScanned = 16;
    QSet<qint64> seen;
    for (const qint64 id : more) {
        if (ids.size() < kScanned) {
            if (!ids.contains(id))
                ids.append(id);
            continue;
        }
        if (seen.isEmpty())
            seen = QSet<qint64>(ids.cbegin(), ids.cend());
        if (!seen.contains(id)) {
            seen.insert(id);
            ids.append(id);
        }
    }
}

double TestModel::convertToDays(const QString &unit, double value)
{
    const QString u = unit.trimmed().toLower();
    if (u.startsWith(QLatin1String("day")))
        return value;
    if (u.startsWith(QLatin1String("month")))
        return value * 30.4375;
    return value * 365.25;
}

std::optional<TestModel> TestModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    TestModel t;
    t.id = r.id({"id"}).value_or(0);
    t.name = r.text({"name"}).value_or(QStringLiteral("Diagnostic Test"));
    t.shortName = r.text({"short_name", "code"}).value_or(QStringLiteral("TEST"));
    t.price = FieldRead::amount(r.value("price")).value_or(0);
    t.unit = r.text({"unit"}).value_or(QString());
    t.normalRange = r.text({"normal_range"}).value_or(QString());

    const QJsonValue rules = r.value("age_wise_ranges");
    if (rules.isArray()) {
        for (const QJsonValue &element : rules.toArray()) {
            if (!element.isObject())
                continue;
            const auto rule = AgeWiseRangeModel::fromJson(element.toObject());
            if (!rule)
                return std::nullopt;
            t.ageWiseRanges.append(*rule);
        }
    }

    t.departmentId = r.id({"department_id"});
    t.departmentName = r.text({"department.name"});

    // Sample types arrive as an id list, a list of objects, or a single object; the lists
    // gather all of them and the primary id and name come from the direct keys first.
    const QJsonValue ids = r.value("sample_type_ids");
    if (ids.isArray()) {
        for (const QJsonValue &element : ids.toArray())
            if (const auto id = FieldRead::id(element))
                t.sampleTypeIds.append(*id);
    } else if (const QJsonValue single = r.value("sample_type_id"); !FieldRead::isMissing(single)) {
        if (const auto id = FieldRead::id(single))
            t.sampleTypeIds.append(*id);
    }
    const QJsonValue types = r.value("sample_types");
    if (types.isArray()) {
        QList<qint64> typeIds;
        for (const QJsonValue &element : types.toArray()) {
            if (!element.isObject())
                continue;
            const QJsonObject type = element.toObject();
            const QJsonValue typeName = type.value(QLatin1String("name"));
            if (FieldRead::isMissing(typeName))
                continue;
            t.sampleTypeNames.append(FieldRead::textOf(typeName));
            if (const auto id = FieldRead::id(type.value(QLatin1String("id"))))
                typeIds.append(*id);
        }
        addSampleTypeIds(t.sampleTypeIds, typeIds);
    }
    if (t.sampleTypeNames.isEmpty()) {
        for (const char *key : {"sample_type", "sampleType"}) {
            const QJsonValue holder = r.value(key);
            if (!holder.isObject())
                continue;
            const QJsonValue typeName = holder.toObject().value(QLatin1String("name"));
            if (!FieldRead::isMissing(typeName)) {
                t.sampleTypeNames.append(FieldRead::textOf(typeName));
                break;
            }
        }
    }
    t.sampleTypeId = r.id({"sample_type_id"});
    if (!t.sampleTypeId && !t.sampleTypeIds.isEmpty())
        t.sampleTypeId = t.sampleTypeIds.first();
    t.sampleTypeName = r.text({"sample_type.name", "sampleType.name"});
    if (!t.sampleTypeName && !t.sampleTypeNames.isEmpty())
        t.sampleTypeName = t.sampleTypeNames.first();

    t.category = detectCategory(t.name);
    t.categoryIcon = getCategoryIcon(*t.category);

    t.printHeading = r.text({"print_heading"});
    t.defaultValue = r.text({"default_value"});
    t.testMethod = r.text({"test_method"});
    t.minRange = FieldRead::textForm(r.value("min_range"));
    t.maxRange = FieldRead::textForm(r.value("max_range"));
    t.machineKeyword = r.text({"machine_keyword"});
    t.notes = r.text({"notes_comments", "notes"});
    t.interpretation = r.text({"interpretation"});

    t.testPackageId = r.id({"test_package_id"});
    if (!t.testPackageId) {
        const QJsonValue packageIds = r.value("test_package_ids");
        if (packageIds.isArray() && !packageIds.toArray().isEmpty()) {
            const QJsonValue head = packageIds.toArray().first();
            if (!FieldRead::isMissing(head)) {
                const auto whole = FieldRead::strictInteger(head);
                if (!whole)
                    r.fail();
                else
                    t.testPackageId = FieldRead::idInRange(*whole);
            }
        }
    }
    t.testPackageName = r.text({"test_package.name", "testPackage.name", "test_package_name"});

    t.isWidal = FieldRead::Exact::flag(r.value("is_widal"));
    t.isTitleBold = FieldRead::Exact::flag(r.value("is_title_bold"));
    t.isUnderline = FieldRead::Exact::flag(r.value("is_underline"));
    t.isDlcFormula = FieldRead::Exact::flag(r.value("is_dlc_formula"));

    if (r.failed())
        return std::nullopt;
    return t;
}

QString TestModel::resolveNormalRange(const std::optional<QString> &gender, std::optional<qint64> ageYears) const
{
    if (!ageWiseRanges.isEmpty()) {
        const QString g = gender ? gender->toLower() : QStringLiteral("both");
        const bool patientFemale = g == QLatin1String("female") || g == QLatin1String("f");
        const bool patientMale = g == QLatin1String("male") || g == QLatin1String("m");
        const double patientDays = double(ageYears.value_or(30)) * 365.25;
        for (const AgeWiseRangeModel &rule : ageWiseRanges) {
            const QString r = rule.gender.toLower();
            // Only a plain male/female contradiction rules a patient out; any other
            // spelling on either side matches.
            const bool genderFits = r == QLatin1String("both") || r == g
                || !((patientFemale && r == QLatin1String("male")) || (patientMale && r == QLatin1String("female")));
            if (!genderFits)
                continue;
            const double fromDays = convertToDays(rule.fromUnit, rule.ageFrom);
            const double toDays = convertToDays(rule.toUnit, rule.ageTo);
            if (fromDays <= patientDays && patientDays <= toDays && !rule.normalRange.isEmpty())
                return rule.normalRange;
        }
    }
    return normalRange.value_or(QString());
}
