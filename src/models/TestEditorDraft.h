#pragma once
#include "models/AgeWiseRangeModel.h"
#include "models/DepartmentModel.h"
#include "models/SampleTypeModel.h"
#include "models/TestModel.h"
#include "models/TestPackageModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The working values of the test parameter editor, from its opening to its save. The add
// form starts with the first test master and profile chosen; the edit form with the test's
// own values. Nothing reaches the screen's lists but through the server.
struct TestEditorDraft {
    std::optional<qint64> editedId;        // none: a new test parameter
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

    std::optional<qint64> departmentId;
    std::optional<qint64> packageId;
    QList<qint64> sampleTypeIds;            // in the order chosen
    std::optional<qint64> sampleTypeId;     // the single one
    QList<AgeWiseRangeModel> ageWiseRanges;
    bool isWidal = false;
    bool isTitleBold = false;
    bool isUnderline = false;
    bool isDlcFormula = false;

    static TestEditorDraft forNew(const QList<DepartmentModel> &departments, const QList<TestPackageModel> &packages);
    static TestEditorDraft forEdit(const TestModel &test, const QList<DepartmentModel> &departments,
                                   const QList<TestPackageModel> &packages, const QList<SampleTypeModel> &sampleTypes);

    bool isNew() const { return !editedId; }
    // What keeps the form from being sent: the add form needs a name and a test master
    // ("Please enter Test Parameter Name and Select Test Master"); the edit form a name
    // (nothing is said). Empty when it may be sent.
    QString missing() const;
    bool canSend() const;

    // The add form's picker: the list becomes `ids` and the single id its first.
    void setSampleTypes(const QList<qint64> &ids);
    // Removes one chip of the add form.
    void removeSampleType(qint64 id);
    // The edit form's dropdown: one sample type, or none.
    void chooseSampleType(std::optional<qint64> id);
    // The rules the range dialog handed back; an empty range field takes their summary.
    void setAgeWiseRanges(const QList<AgeWiseRangeModel> &rules);

    // The request body: 22 keys, every text trimmed and never null; "code" falls back to
    // "TEST" (add) or the loaded short name (edit) when the short name is empty.
    QJsonObject toBody() const;
};
