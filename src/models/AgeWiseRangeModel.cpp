#include "models/AgeWiseRangeModel.h"

#include "models/FieldRead.h"

std::optional<AgeWiseRangeModel> AgeWiseRangeModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    AgeWiseRangeModel rule;
    rule.gender = r.text({"gender"}).value_or(QStringLiteral("Both"));
    rule.ageFrom = FieldRead::number(r.value("age_from")).value_or(0);
    rule.fromUnit = r.text({"from_unit", "unit_from", "unit"}).value_or(QStringLiteral("Year"));
    rule.ageTo = FieldRead::number(r.value("age_to")).value_or(100);
    rule.toUnit = r.text({"to_unit", "unit_to", "unit"}).value_or(QStringLiteral("Year"));
    rule.normalRange = r.text({"normal_range"}).value_or(QString());
    rule.min = FieldRead::textForm(r.value("min"));
    rule.max = FieldRead::textForm(r.value("max"));
    if (r.failed())
        return std::nullopt;
    return rule;
}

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
