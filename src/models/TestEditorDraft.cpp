#include "models/TestEditorDraft.h"

#include "models/AgeWiseRangeRules.h"

#include <QJsonArray>

namespace {
// A pick the server gave no id for names no record: null, never 0 or a temporary id.
QJsonValue idOrNull(const std::optional<qint64> &id) { return RecordId::jsonOrNull(RecordId::of(id)); }
} // namespace

TestEditorDraft TestEditorDraft::forNew(const QList<DepartmentModel> &departments, const QList<TestPackageModel> &packages)
{
    TestEditorDraft draft;
    for (const DepartmentModel &department : departments)
        if (const std::optional<RecordId> id = department.recordId()) {
            draft.departmentId = id->value();
            break;
        }
    for (const TestPackageModel &package : packages)
        if (const std::optional<RecordId> id = package.recordId()) {
            draft.packageId = id->value();
            break;
        }
    return draft;
}

TestEditorDraft TestEditorDraft::forEdit(const TestModel &test, const QList<DepartmentModel> &departments,
                                         const QList<TestPackageModel> &packages, const QList<SampleTypeModel> &sampleTypes)
{
    TestEditorDraft draft = forNew(departments, packages);
    draft.editedId = test.id;
    draft.loadedShortName = test.shortName;
    draft.name = test.name;
    draft.printHeading = test.printHeading.value_or(QString());
    draft.shortName = test.shortName;
    draft.unit = test.unit.value_or(QString());
    draft.defaultValue = test.defaultValue.value_or(QString());
    draft.testMethod = test.testMethod.value_or(QString());
    draft.normalRange = test.normalRange.value_or(QString());
    draft.minRange = test.minRange.value_or(QString());
    draft.maxRange = test.maxRange.value_or(QString());
    draft.machineKeyword = test.machineKeyword.value_or(QString());
    draft.notes = test.notes.value_or(QString());
    draft.interpretation = test.interpretation.value_or(QString());
    if (test.departmentId)
        draft.departmentId = test.departmentId;
    if (test.testPackageId)
        draft.packageId = test.testPackageId;
    draft.sampleTypeIds = test.sampleTypeIds;
    if (draft.sampleTypeIds.isEmpty() && test.sampleTypeId)
        draft.sampleTypeIds = {*test.sampleTypeId};
    const bool known = test.sampleTypeId && std::any_of(sampleTypes.cbegin(), sampleTypes.cend(), [&](const SampleTypeModel &s) {
                           return s.id == *test.sampleTypeId;
                       });
    if (known)
        draft.sampleTypeId = test.sampleTypeId;
    else if (!draft.sampleTypeIds.isEmpty())
        draft.sampleTypeId = draft.sampleTypeIds.first();
    draft.ageWiseRanges = test.ageWiseRanges;
    draft.isWidal = test.isWidal;
    draft.isTitleBold = test.isTitleBold;
    draft.isUnderline = test.isUnderline;
    draft.isDlcFormula = test.isDlcFormula;
    return draft;
}

QString TestEditorDraft::missing() const
{
    if (isNew() && (name.trimmed().isEmpty() || !departmentId))
        return QStringLiteral("Please enter Test Parameter Name and Select Test Master");
    return QString();
}

bool TestEditorDraft::canSend() const { return !name.trimmed().isEmpty() && (!isNew() || departmentId); }

void TestEditorDraft::setSampleTypes(const QList<qint64> &ids)
{
    sampleTypeIds = ids;
    sampleTypeId = ids.isEmpty() ? std::nullopt : std::optional<qint64>(ids.first());
}

void TestEditorDraft::removeSampleType(qint64 id)
{
    QList<qint64> left = sampleTypeIds;
    left.removeAll(id);
    setSampleTypes(left);
}

void TestEditorDraft::chooseSampleType(std::optional<qint64> id)
{
    sampleTypeIds = id ? QList<qint64>{*id} : QList<qint64>{};
    sampleTypeId = id;
}

void TestEditorDraft::setAgeWiseRanges(const QList<AgeWiseRangeModel> &rules)
{
    ageWiseRanges = rules;
    if (normalRange.trimmed().isEmpty() && !rules.isEmpty())
        normalRange = AgeWiseRangeRules::summary(rules);
}

QJsonObject TestEditorDraft::toBody() const
{
    const QString code = shortName.trimmed();
    QJsonArray typeIds;
    for (qint64 id : sampleTypeIds)
        if (const std::optional<RecordId> usable = RecordId::of(id))
            typeIds.append(usable->json());
    QJsonArray rules;
    for (const AgeWiseRangeModel &rule : ageWiseRanges)
        rules.append(rule.toJson());
    return QJsonObject{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("code"), !code.isEmpty() ? code : isNew() ? QStringLiteral("TEST") : loadedShortName},
        {QStringLiteral("short_name"), code},
        {QStringLiteral("print_heading"), printHeading.trimmed()},
        {QStringLiteral("sample_type_ids"), typeIds},
        {QStringLiteral("sample_type_id"), typeIds.isEmpty() ? idOrNull(sampleTypeId) : typeIds.first()},
        {QStringLiteral("unit"), unit.trimmed()},
        {QStringLiteral("default_value"), defaultValue.trimmed()},
        {QStringLiteral("test_method"), testMethod.trimmed()},
        {QStringLiteral("normal_range"), normalRange.trimmed()},
        {QStringLiteral("age_wise_ranges"), rules},
        {QStringLiteral("min_range"), minRange.trimmed()},
        {QStringLiteral("max_range"), maxRange.trimmed()},
        {QStringLiteral("machine_keyword"), machineKeyword.trimmed()},
        {QStringLiteral("notes_comments"), notes.trimmed()},
        {QStringLiteral("interpretation"), interpretation.trimmed()},
        {QStringLiteral("department_id"), idOrNull(departmentId)},
        {QStringLiteral("test_package_id"), idOrNull(packageId)},
        {QStringLiteral("is_widal"), isWidal},
        {QStringLiteral("is_title_bold"), isTitleBold},
        {QStringLiteral("is_underline"), isUnderline},
        {QStringLiteral("is_dlc_formula"), isDlcFormula},
    };
}
