#include "models/DepartmentModel.h"

#include "models/FieldRead.h"

std::optional<DepartmentModel> DepartmentModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    DepartmentModel d;
    d.id = r.integer({"id"}).value_or(0);
    d.name = r.text({"name"}).value_or(QString());
    d.description = r.text({"description"});

    if (const auto profiles = r.array("profiles")) {
        for (const QJsonValue &element : *profiles) {
            if (!element.isObject())
                return std::nullopt;
            d.profiles.append(element.toObject());
        }
    }

    const QJsonValue tests = r.value("tests");
    d.testsCount = r.count({"tests_count"}).value_or(tests.isArray() ? tests.toArray().size() : 0);
    d.profilesCount = r.count({"profiles_count"}).value_or(d.profiles.size());

    if (r.failed())
        return std::nullopt;
    return d;
}
