#pragma once
#include "models/AgeWiseRangeModel.h"

#include <QList>
#include <QString>

// The rules of the age- and gender-wise range dialog, without its widgets.
namespace AgeWiseRangeRules {

// "Both", 0 to 100 years, an empty range, no min or max.
AgeWiseRangeModel freshRow();
// The rows the dialog starts with: a copy of the rules, or one row for both genders over
// 0 to 100 years holding `normalRange` (min and max empty text).
QList<AgeWiseRangeModel> startingRows(const QList<AgeWiseRangeModel> &rules, const QString &normalRange);
// The rows "Save Rules" hands back: those with a range that is not blank, or a min or a
// max that is set and not empty (a single blank counts).
QList<AgeWiseRangeModel> keptRows(const QList<AgeWiseRangeModel> &rows);
// The age typed in "From" (0 when it does not read as a number) and in "To" (100).
double readAgeFrom(const QString &text);
double readAgeTo(const QString &text);
// What the age fields show: the integer part.
QString ageText(double age);
// One piece per rule, joined by " | ": the range alone for "Both", else the gender's first
// letter, ": " and the range ("M: a | F: b | c"). A rule without a gender is written as
// for "Both".
QString summary(const QList<AgeWiseRangeModel> &rules);

} // namespace AgeWiseRangeRules
