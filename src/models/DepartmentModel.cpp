/*
 * Reads a test master from JSON in two ways: its own fields through the exact reader, whose
 * failures turn the whole record away, and its profiles' fields leniently, so that a bad id or
 * price leaves just that field unset.
 */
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
            const QJsonObject profile = element.toObject();
            MasterProfile p;
            p.id = FieldRead::integer(profile.value(QLatin1String("id")), FieldRead::Blanks::Any);
            p.name = FieldRead::textForm(profile.value(QLatin1String("name"))).value_or(QString());
            p.price = Money::read(profile.value(QLatin1String("price")));
            p.offerPrice = Money::read(profile.value(QLatin1String("offer_price")));
            d.profiles.append(p);
        }
    }

    const QJsonValue tests = r.value("tests");
    // The sent count wins; without one, the listed tests are counted, or 0 when tests is no array.
    d.testsCount = r.count({"tests_count"}).value_or(tests.isArray() ? tests.toArray().size() : 0);
    d.profilesCount = r.count({"profiles_count"}).value_or(d.profiles.size());

    // Asked after the last read, so that a failure in any field counts.
    if (r.failed())
        return std::nullopt;
    return d;
}
