#pragma once
#include "models/RecordId.h"
#include "models/AgeWiseRangeModel.h"
#include "models/Money.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// One catalogue test (a test parameter) as the laboratory server describes it.
struct TestModel {
    qint64 id = 0;
    QString name;
    QString shortName;
    // Not known when the catalogue gave no price that reads as an amount of money (none
    // at all, text such as "1,200.00", a price below 0 or past any amount billed). A total
    // that such a test is part of is not known either, and nothing is booked at it.
    Money price;
    std::optional<QString> unit;
    std::optional<QString> normalRange;
    QList<AgeWiseRangeModel> ageWiseRanges;
    std::optional<qint64> departmentId;
    std::optional<QString> departmentName;
    std::optional<qint64> sampleTypeId;
    std::optional<QString> sampleTypeName;
    QList<qint64> sampleTypeIds;
    QStringList sampleTypeNames;
    std::optional<QString> category;
    // Rounded Material Symbols name; set with the category's look, whose pastel tint the
    // theme gives (AppTheme::categoryTint).
    std::optional<QString> categoryIcon;
    std::optional<QString> printHeading;
    std::optional<QString> defaultValue;
    std::optional<QString> testMethod;
    std::optional<QString> minRange;
    std::optional<QString> maxRange;
    std::optional<QString> machineKeyword;
    std::optional<QString> notes;
    std::optional<QString> interpretation;
    std::optional<qint64> testPackageId;
    std::optional<QString> testPackageName;
    bool isWidal = false;
    bool isTitleBold = false;
    bool isUnderline = false;
    bool isDlcFormula = false;
    // A placeholder row made on the client so that screens have something to show when
    // neither the server nor the local copy gives a catalogue. Its id is not one of the
    // laboratory's, so nothing may be booked or billed against it. Never set by fromJson.
    bool isBuiltIn = false;

    // nullopt when a field read exactly holds another JSON kind (an id as text, a name as
    // a number, "department" as text, an age-wise rule whose gender is not text).
    static std::optional<TestModel> fromJson(const QJsonObject &json);

    // The reference range for a patient: the first age-wise rule, in list order, whose
    // gender and age fit and whose range is not empty; else the plain normal range; "" at
    // worst. Only what was given chooses: where a missing age or gender leaves several
    // ranges possible, they are listed with their bands (models/ReferenceRange).
    QString resolveNormalRange(const std::optional<QString> &gender = std::nullopt,
                               std::optional<qint64> ageYears = std::nullopt) const;

    static QString detectCategory(const QString &name);
    static QString getCategoryIcon(const QString &category);
    static double convertToDays(const QString &unit, double value);
    // Appends to `ids` each of `more` that it does not hold yet, in order.
    static void addSampleTypeIds(QList<qint64> &ids, const QList<qint64> &more);

    // The id a write names this record by; none for a record the server sent without a
    // usable one.
    std::optional<RecordId> recordId() const { return RecordId::of(id); }
    bool operator==(const TestModel &) const = default;
};

// Records read into long lists hold only Qt's implicitly shared values, numbers and
// std::optional of them, none of which points into itself, so a list may move them as
// bytes: a list of 20,000 rows then grows without moving each record one by one.
Q_DECLARE_TYPEINFO(TestModel, Q_RELOCATABLE_TYPE);
