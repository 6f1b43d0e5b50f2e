/*
 * Writes a range rule as a JSON object that always has all eight keys, the two ages as numbers and
 * everything else as text.
 */
#include "models/AgeWiseRangeModel.h"

QJsonObject AgeWiseRangeModel::toJson() const
{
    return QJsonObject{
        {QStringLiteral("gender"), gender},
        {QStringLiteral("age_from"), ageFrom},
        {QStringLiteral("from_unit"), fromUnit},
        {QStringLiteral("age_to"), ageTo},
        {QStringLiteral("to_unit"), toUnit},
        {QStringLiteral("normal_range"), normalRange},
        {QStringLiteral("min"), min.value_or(QString())},
        {QStringLiteral("max"), max.value_or(QString())},
    };
}
