#include "models/BookingSampleModel.h"

#include "models/FieldRead.h"

std::optional<BookingSampleModel> BookingSampleModel::fromJson(const QJsonObject &json)
{
    BookingSampleModel sample;
    const QJsonValue barcode = json.value(QLatin1String("barcode"));
    if (!FieldRead::isMissing(barcode))
        sample.barcode = FieldRead::textOf(barcode);

    // The server names the key in either spelling, as an object or as plain text.
    for (const char *key : {"sample_type", "sampleType"}) {
        const QJsonValue type = json.value(QLatin1String(key));
        if (type.isObject()) {
            const QJsonValue name = type.toObject().value(QLatin1String("name"));
            if (FieldRead::isMissing(name))
                return sample;
            if (!name.isString())
                return std::nullopt;
            sample.sampleTypeName = name.toString();
            return sample;
        }
        if (type.isString()) {
            sample.sampleTypeName = type.toString();
            return sample;
        }
    }
    return sample;
}
