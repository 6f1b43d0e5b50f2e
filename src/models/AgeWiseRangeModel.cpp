#include "models/AgeWiseRangeModel.h"

#include "models/FieldRead.h"
#include "models/TestModelRead.h"

std::optional<AgeWiseRangeModel> AgeWiseRangeModel::fromJson(const QJsonObject &json)
{
    const RecordRead::JsonSource<AgeWiseRangeRead::Count> in(json, AgeWiseRangeRead::kKeys);
    return AgeWiseRangeRead::read(in);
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
