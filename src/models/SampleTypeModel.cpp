#include "models/SampleTypeModel.h"

#include "models/FieldRead.h"

std::optional<SampleTypeModel> SampleTypeModel::fromJson(const QJsonObject &json)
{
    FieldRead::Exact r(json);
    SampleTypeModel s;
    s.id = r.id({"id"}).value_or(0);
    s.name = r.text({"name"}).value_or(QString());

    // The editor stores one container guide under "description"; older rows keep the
    // container and the notes apart.
    const QString description = FieldRead::textForm(r.value("description")).value_or(QString());
    if (!description.isEmpty()) {
        s.container = description;
        s.notes = description;
    } else {
        // None when the server names no container: the edit form then starts empty, and
        // saves no made-up container back.
        s.container = r.text({"container", "container_type"});
        s.notes = r.text({"notes"}).value_or(QString());
    }

    if (r.failed())
        return std::nullopt;
    return s;
}
