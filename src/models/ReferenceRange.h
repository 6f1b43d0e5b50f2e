#pragma once
#include "models/AgeWiseRangeModel.h"

#include <QList>
#include <QString>
#include <optional>

// The reference range of a test for one patient, chosen only by the age and gender that
// were given. The test's age- and gender-wise bands are tried in their order and the first
// that fits gives the range, else the test's plain range. Where the age is not given, or
// the gender is not given or reads neither male nor female, the patient could be of any
// age or either gender: when every such patient comes to the same range, that is the
// range; otherwise none of them is taken for the patient, and the ranges they could come
// to are listed, each with the band it belongs to.
//
// An age not given spans 0 to 100 years, the span a new band covers and that the
// laboratories use for "every age", or to the end of a band that reaches further.
struct ReferenceRange {
    // One range the patient could have.
    struct Option {
        QString label;   // the band: "Female 18–60 y", "0 d–12 mo"; "Otherwise" for the plain range
        QString range;   // empty when those patients have no range at all
        bool operator==(const Option &) const = default;
    };

    // The range, when what was given decides it; empty when it decides there is none.
    std::optional<QString> decided;
    // Else each range the patient could have, in the bands' order, the plain range last.
    QList<Option> options;
    // What the choice turns on that was not given.
    bool turnsOnAge = false;
    bool turnsOnGender = false;
    // The gender as given when it was given and reads neither male nor female.
    std::optional<QString> unreadGender;

    static ReferenceRange of(const QList<AgeWiseRangeModel> &bands, const std::optional<QString> &plainRange,
                             const std::optional<QString> &gender, std::optional<qint64> ageYears);

    // The decided range; else what it depends on and the options:
    // "depends on age (not given): Female 18–60 y: 12 - 15.5; Female 60–100 y: 11.5 - 15".
    QString text() const;

    // A band's age in days: a unit that begins "day" as it is, "month" × 30.4375, any other
    // (years, none) × 365.25; the unit trimmed and in any letter case.
    static double toDays(const QString &unit, double value);

    bool operator==(const ReferenceRange &) const = default;
};
