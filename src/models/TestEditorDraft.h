#pragma once
#include "models/AgeWiseRangeModel.h"
#include "models/DepartmentModel.h"
#include "models/RecordId.h"
#include "models/SampleTypeModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The working values of the test parameter editor, from its opening to its save. The add
// form starts with the first test master and profile chosen, and shows them; the edit form
// with the test's own values and nothing else: a test in no profile stays in none, and one
// without a test master waits for the desk to choose one. Nothing reaches the screen's
// lists but through the server.
struct TestEditorDraft {
    std::optional<RecordId> editedId;      // none: a new test parameter
    QString loadedShortName;                // the edited test's short name as loaded

    QString name;
    QString printHeading;
    QString shortName;
    QString unit;
    QString defaultValue;
    QString testMethod;
    QString normalRange;
    QString minRange;
    QString maxRange;
    QString machineKeyword;
    QString notes;
    QString interpretation;

    // Only records the server gave an id can be chosen: a pick without one is none.
    std::optional<RecordId> departmentId;
    std::optional<RecordId> packageId;
    QList<RecordId> sampleTypeIds;          // in the order chosen
    std::optional<RecordId> sampleTypeId;   // the single one
    // The sample types the edited test names by an id that is no record's, as the form names
    // them ("0", "-7"): text, since they can never be sent. A save leaves them out; the form
    // names them first (unreadNote), so that saving the shorter list is the desk's choice.
    QStringList unreadSampleTypeIds;
    QList<AgeWiseRangeModel> ageWiseRanges;
    bool isWidal = false;
    bool isTitleBold = false;
    bool isUnderline = false;
    bool isDlcFormula = false;

    static TestEditorDraft forNew(const QList<DepartmentModel> &departments, const QList<TestPackageModel> &packages);
    // The test's own values; `sampleTypes` (the screen's list) tells whether its primary
    // sample type is one the dropdown can show. None for a test the server sent without a
    // usable id: its edit would change another test, or go out as a new one.
    static std::optional<TestEditorDraft> forEdit(const TestModel &test, const QList<SampleTypeModel> &sampleTypes);

    bool isNew() const { return !editedId; }
    // What keeps the form from being sent: the add form needs a name and a test master
    // ("Please enter Test Parameter Name and Select Test Master"); the edit form a name
    // (nothing is said), then a test master (kNoMaster), since the server files every test
    // under one. Empty when it may be sent, or when only the edit form's name is missing.
    QString missing() const;
    bool canSend() const;
    static inline const QString kNoMaster =
        QStringLiteral("This test has no test master. Choose its Test Master before saving.");

    // What the form says of the sample types that could not be read; empty when none.
    QString unreadNote() const;

    // The add form's picker: the list becomes `ids` and the single id its first.
    void setSampleTypes(const QList<RecordId> &ids);
    // Removes one chip of the add form.
    void removeSampleType(RecordId id);
    // The edit form's dropdown: one sample type, or none. The list is then the desk's
    // choice: the stored entries that could not be read are no longer in it.
    void chooseSampleType(std::optional<RecordId> id);
    // The rules the range dialog handed back; an empty range field takes their summary.
    void setAgeWiseRanges(const QList<AgeWiseRangeModel> &rules);

    // The request body: 22 keys, every text trimmed and never null; "code" falls back to
    // "TEST" (add) or the loaded short name (edit) when the short name is empty.
    QJsonObject toBody() const;
};
