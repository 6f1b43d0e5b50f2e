/*
 * Fills the values behind the test form and turns them into the body of a save request. forNew or
 * forEdit makes the draft, the setters change its sample types and age-wise ranges, missing and
 * canSend judge whether it can go out, and toBody reads it without changing it. The three sample
 * type setters leave the single id equal to the first of the list, or none when the list is empty.
 * Stored ids that name no record are kept apart as text, for unreadNote to report; toBody does not
 * read them.
 */
#include "models/TestEditorDraft.h"

#include "models/AgeWiseRangeRules.h"

#include <QJsonArray>
#include <QStringList>

#include <algorithm>

TestEditorDraft TestEditorDraft::forNew(const QList<DepartmentModel> &departments, const QList<TestPackageModel> &packages)
{
    TestEditorDraft draft;
    // The assignment inside the condition makes the choice: a record without a usable id writes
    // none and the loop goes on, so a list that is empty or has no usable id leaves the field
    // unset.
    for (const DepartmentModel &department : departments)
        if ((draft.departmentId = department.recordId()))
            break;
    for (const TestPackageModel &package : packages)
        if ((draft.packageId = package.recordId()))
            break;
    return draft;
}

std::optional<TestEditorDraft> TestEditorDraft::forEdit(const TestModel &test, const QList<SampleTypeModel> &sampleTypes)
{
    // Nothing of a new test's defaults: a master or profile the test lacks stays unchosen
    // rather than becoming the catalogue's first, which would move the test on save.
    TestEditorDraft draft;
    draft.editedId = test.recordId();
    if (!draft.editedId)
        return std::nullopt;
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
    // An id that is no record's becomes none here, and missing then asks for a test master just as
    // if the test had named none.
    draft.departmentId = RecordId::of(test.departmentId);
    draft.packageId = RecordId::of(test.testPackageId);
    // The list is the main source and the single id only fills in for an empty one: no list and a
    // single id of 5 gives {5}.
    QList<qint64> stored = test.sampleTypeIds;
    if (stored.isEmpty() && test.sampleTypeId)
        stored = {*test.sampleTypeId};
    // A stored single id that is no record's is lost on save as much as a list entry is.
    if (test.sampleTypeId && !RecordId::of(*test.sampleTypeId) && !stored.contains(*test.sampleTypeId))
        stored.prepend(*test.sampleTypeId);
    // Sorts the stored ids into usable and unreadable, keeping their order. For {4, 0, 0, -7} the
    // draft gets the id 4 and the texts "0" and "-7"; only the unreadable ones are freed of
    // duplicates.
    for (const qint64 id : stored) {
        if (const std::optional<RecordId> usable = RecordId::of(id))
            draft.sampleTypeIds.append(*usable);
        else if (const QString text = QString::number(id); !draft.unreadSampleTypeIds.contains(text))
            draft.unreadSampleTypeIds.append(text);
    }
    const std::optional<RecordId> primary = RecordId::of(test.sampleTypeId);
    // The test for a primary id comes first because two empty optionals compare equal: without it,
    // a sample type that has no usable id would match a test that has none either.
    const bool known = primary && std::any_of(sampleTypes.cbegin(), sampleTypes.cend(), [&](const SampleTypeModel &s) {
                           return s.recordId() == primary;
                       });
    if (known)
        draft.sampleTypeId = primary;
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
    // A blank name in the edit form gives an empty message too, so an empty result is not leave to
    // send; canSend decides that.
    if (!isNew() && !name.trimmed().isEmpty() && !departmentId)
        return kNoMaster;
    return QString();
}

// The same two conditions hold for adding and editing, and a name of blanks counts as no name.
bool TestEditorDraft::canSend() const { return !name.trimmed().isEmpty() && departmentId; }

QString TestEditorDraft::unreadNote() const
{
    if (unreadSampleTypeIds.isEmpty())
        return QString();
    const QStringList &ids = unreadSampleTypeIds;
    const bool one = ids.size() == 1;
    // For "0" and "-7" this reads "The sample type ids 0, -7 stored for this test ... leaves them
    // out"; for one entry it says "id" and "it".
    return QStringLiteral("The sample type %1 %2 stored for this test could not be read: saving leaves %3 out of "
                          "the test's sample types.")
        .arg(one ? QStringLiteral("id") : QStringLiteral("ids"), ids.join(QStringLiteral(", ")),
             one ? QStringLiteral("it") : QStringLiteral("them"));
}

void TestEditorDraft::setSampleTypes(const QList<RecordId> &ids)
{
    sampleTypeIds = ids;
    // Must follow every change of the list, as first() may not be called on an empty one.
    sampleTypeId = ids.isEmpty() ? std::nullopt : std::optional<RecordId>(ids.first());
    unreadSampleTypeIds.clear();
}

void TestEditorDraft::removeSampleType(RecordId id)
{
    sampleTypeIds.removeAll(id);
    sampleTypeId = sampleTypeIds.isEmpty() ? std::nullopt : std::optional<RecordId>(sampleTypeIds.first());
}

void TestEditorDraft::chooseSampleType(std::optional<RecordId> id)
{
    sampleTypeIds = id ? QList<RecordId>{*id} : QList<RecordId>{};
    sampleTypeId = id;
    unreadSampleTypeIds.clear();
}

void TestEditorDraft::setAgeWiseRanges(const QList<AgeWiseRangeModel> &rules)
{
    ageWiseRanges = rules;
    // Text already in the field is kept, including a summary put there by an earlier call;
    // clearing the field lets the next call fill it again.
    if (normalRange.trimmed().isEmpty() && !rules.isEmpty())
        normalRange = AgeWiseRangeRules::summary(rules);
}

QJsonObject TestEditorDraft::toBody() const
{
    const QString code = shortName.trimmed();
    const QJsonArray typeIds = RecordId::json(sampleTypeIds);
    QJsonArray rules;
    for (const AgeWiseRangeModel &rule : ageWiseRanges)
        rules.append(rule.toJson());
    // A short name of blanks on a new test sends "TEST" as the code and an empty short_name. The
    // single sample type id is taken from the list whenever that has an entry; the draft's own
    // sampleTypeId counts only when the list is empty.
    return QJsonObject{
        {QStringLiteral("name"), name.trimmed()},
        {QStringLiteral("code"), !code.isEmpty() ? code : isNew() ? QStringLiteral("TEST") : loadedShortName},
        {QStringLiteral("short_name"), code},
        {QStringLiteral("print_heading"), printHeading.trimmed()},
        {QStringLiteral("sample_type_ids"), typeIds},
        {QStringLiteral("sample_type_id"), typeIds.isEmpty() ? RecordId::jsonOrNull(sampleTypeId) : typeIds.first()},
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
        {QStringLiteral("department_id"), RecordId::jsonOrNull(departmentId)},
        {QStringLiteral("test_package_id"), RecordId::jsonOrNull(packageId)},
        {QStringLiteral("is_widal"), isWidal},
        {QStringLiteral("is_title_bold"), isTitleBold},
        {QStringLiteral("is_underline"), isUnderline},
        {QStringLiteral("is_dlc_formula"), isDlcFormula},
    };
}
