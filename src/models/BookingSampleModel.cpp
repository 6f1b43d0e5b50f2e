/*
 * Gathers the places a sample's type can be read from, the record itself and a nested object under
 * either spelling of its key, and passes them to one shared read.
 */
#include "models/BookingSampleModel.h"

#include "models/BookingModelRead.h"

std::optional<BookingSampleModel> BookingSampleModel::fromJson(const QJsonObject &json)
{
    using RecordRead::JsonSource;
    namespace Type = BookingSampleRead::Type;
    const JsonSource<BookingSampleRead::Count> in(json, BookingSampleRead::kKeys);
    const auto members = [&](const char *key) {
        const QJsonValue type = json.value(QLatin1String(key));
        // A value that is no object becomes an empty source, so the read gets both sources
        // whatever was sent.
        return JsonSource<Type::Count>(type.isObject() ? type.toObject() : QJsonObject(), Type::kKeys);
    };
    const JsonSource<Type::Count> type = members("sample_type");
    const JsonSource<Type::Count> typeCamel = members("sampleType");
    return BookingSampleRead::read(in, type, typeCamel);
}
