/*
 * Serves the catalogue of tests, sample types, departments, calculations and test packages from
 * memory. registerCatalogRoutes fills one shared Catalog from the seed, registers the common list,
 * create, update and delete routes in a loop, and then adds those with rules of their own, such as
 * filtering, reordering and import. Handlers that touch the catalogue lock its mutex first, change
 * the flat rows, and mostly answer through the view methods, which look up related rows afresh for
 * each reply. Links between rows are therefore stored as ids, and a changed name shows up wherever
 * it is joined.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QRegularExpression>
#include <QUrlQuery>
#include <algorithm>
#include <memory>
#include <mutex>

namespace {

// The sample laboratory's catalogue, kept flat as stored rows; the list answers join
// them the way the laboratory server does (a test with its master and sample types, a
// profile with its tests, a master with its profiles).
struct Catalog {
    // Guards rows and nextId. The methods below do not lock it themselves: they call one another,
    // and a std::mutex must not be locked twice by the same thread, so the handler has to hold it.
    std::mutex mutex;
    QMap<QString, QList<QJsonObject>> rows;   // resource name → rows in creation order
    // The id for the next row of a resource. It does not go down on deletion, so an id handed out
    // here is not given to a second row.
    QMap<QString, qint64> nextId;

    // The pointer leads into the stored list, so writing through it changes the catalogue. It must
    // not be kept after the lock is released or after rows are added to or removed from that
    // resource.
    QJsonObject *find(const QString &resource, qint64 id)
    {
        for (QJsonObject &row : rows[resource])
            if (row.value(QLatin1String("id")).toInteger() == id)
                return &row;
        return nullptr;
    }

    // Returns a copy that includes the new id. An id already in the row is overwritten.
    QJsonObject insert(const QString &resource, QJsonObject row)
    {
        const qint64 id = nextId[resource]++;
        row.insert(QStringLiteral("id"), id);
        rows[resource].append(row);
        return row;
    }

    QJsonObject department(const QJsonValue &id)
    {
        // An id that is null, missing or sent as text is not looked up. The result is then empty,
        // as for an unknown department, and the callers turn that into null.
        const QJsonObject *row = id.isDouble() ? find(QStringLiteral("departments"), id.toInteger()) : nullptr;
        return row ? QJsonObject{{"id", row->value("id")}, {"name", row->value("name")}} : QJsonObject();
    }

    QJsonObject testView(const QJsonObject &test)
    {
        // The copy keeps the stored ids beside the joined objects, and the stored row stays flat.
        QJsonObject view = test;
        const QJsonObject dep = department(test.value("department_id"));
        view.insert("department", dep.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(dep));
        QJsonArray types;
        // Ids without a matching row are left out, so a deleted sample type vanishes from the
        // answer while its id stays in the test.
        for (const QJsonValue &id : test.value("sample_type_ids").toArray())
            if (const QJsonObject *type = find(QStringLiteral("sample-types"), id.toInteger()))
                types.append(QJsonObject{{"id", type->value("id")}, {"name", type->value("name")}});
        view.insert("sample_types", types);
        const QJsonValue packageId = test.value("test_package_id");
        const QJsonObject *package = packageId.isDouble() ? find(QStringLiteral("test-packages"), packageId.toInteger()) : nullptr;
        view.insert("test_package", package ? QJsonValue(QJsonObject{{"id", package->value("id")}, {"name", package->value("name")}})
                                            : QJsonValue(QJsonValue::Null));
        return view;
    }

    QJsonObject packageView(const QJsonObject &package)
    {
        QJsonObject view = package;
        QJsonArray tests;
        double sum = 0;
        // Tests appear in the order of the stored ids, which the reorder route relies on. Deleted
        // tests drop out of the list, the count and the sum alike.
        for (const QJsonValue &id : package.value("test_ids").toArray())
            if (const QJsonObject *test = find(QStringLiteral("tests"), id.toInteger())) {
                tests.append(testView(*test));
                sum += test->value("price").toDouble();
            }
        view.insert("tests", tests);
        view.insert("tests_count", tests.size());
        // The sum of the tests' single prices, added beside the profile's own price: tests at 200
        // and 350 give 550.
        view.insert("calculated_price", sum);
        const QJsonObject dep = department(package.value("department_id"));
        view.insert("department", dep.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(dep));
        return view;
    }

    QJsonObject departmentView(const QJsonObject &dep)
    {
        QJsonObject view = dep;
        const qint64 id = dep.value("id").toInteger();
        // Profiles in the stored order first, any others after them.
        QList<QJsonObject> profiles;
        const QJsonArray order = dep.value("profile_ids").toArray();
        // A stored id counts only while its profile still belongs to this department. With the
        // order 7, 3, 9, where 9 has moved away and 5 was added later, the result is 7, 3, 5.
        for (const QJsonValue &pid : order)
            if (const QJsonObject *p = find(QStringLiteral("test-packages"), pid.toInteger()); p && p->value("department_id").toInteger() == id)
                profiles.append(*p);
        for (const QJsonObject &p : rows[QStringLiteral("test-packages")])
            if (p.value("department_id").toInteger() == id && !order.contains(p.value("id")))
                profiles.append(p);
        QJsonArray profileArray;
        for (const QJsonObject &p : profiles)
            profileArray.append(QJsonObject{{"id", p.value("id")}, {"name", p.value("name")}, {"price", p.value("price")},
                                            {"offer_price", p.value("offer_price")}});
        int tests = 0;
        for (const QJsonObject &t : rows[QStringLiteral("tests")])
            if (t.value("department_id").toInteger() == id)
                ++tests;
        // The order list is for internal use; the client gets the profiles already sorted by it.
        view.remove("profile_ids");
        view.insert("profiles", profileArray);
        view.insert("profiles_count", profileArray.size());
        view.insert("tests_count", tests);
        return view;
    }

    QJsonObject view(const QString &resource, const QJsonObject &row)
    {
        if (resource == QLatin1String("tests"))
            return testView(row);
        if (resource == QLatin1String("test-packages"))
            return packageView(row);
        if (resource == QLatin1String("departments"))
            return departmentView(row);
        // Calculations get the id and name of the test they fill in, or null if that test is gone.
        // Sample types have nothing to join and pass through unchanged.
        if (resource == QLatin1String("calculations")) {
            QJsonObject v = row;
            const QJsonObject *target = find(QStringLiteral("tests"), row.value("target_test_id").toInteger());
            v.insert("target_test", target ? QJsonValue(QJsonObject{{"id", target->value("id")}, {"name", target->value("name")}})
                                           : QJsonValue(QJsonValue::Null));
            return v;
        }
        return row;
    }

    QJsonArray list(const QString &resource)
    {
        QJsonArray out;
        for (const QJsonObject &row : rows[resource])
            out.append(view(resource, row));
        return out;
    }
};

FakeResponse ok(const QJsonObject &extra = {}, int status = 200)
{
    QJsonObject body{{"success", true}};
    // Members of extra are placed beside the success flag, so a handler passes just what is
    // particular to its answer.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        body.insert(it.key(), it.value());
    return FakeResponse::json(status, body);
}

FakeResponse catalogRefusal(int status, const QString &message)
{
    return FakeResponse::json(status, QJsonObject{{"success", false}, {"message", message}});
}

// Counts path segments from the end: for /api/pathology/calculations/12/toggle, 1 gives 12, and 0
// would be the word toggle. A segment that is missing or not a number gives 0, which new rows
// never get, since their ids start at 1 or higher.
qint64 idFromPath(const QString &path, int segmentFromEnd)
{
    const QStringList parts = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return parts.value(parts.size() - 1 - segmentFromEnd).toLongLong();
}

} // namespace

void SampleLab::registerCatalogRoutes()
{
    auto catalog = std::make_shared<Catalog>();
    const QJsonObject seed = fixture(QStringLiteral("catalog.json"));
    // Pairs the resource name used in routes and in the Catalog with its key in the seed; two of
    // them differ by hyphen and underscore.
    const QMap<QString, QString> seedKeys{{"tests", "tests"}, {"sample-types", "sample_types"}, {"departments", "departments"},
                                          {"calculations", "calculations"}, {"test-packages", "test_packages"}};
    for (auto it = seedKeys.begin(); it != seedKeys.end(); ++it) {
        // New ids continue after the highest seeded one: 42 leads to 43, and a resource without
        // seed rows starts at 1.
        qint64 maxId = 0;
        for (const QJsonValue &row : seed.value(it.value()).toArray()) {
            catalog->rows[it.key()].append(row.toObject());
            maxId = std::max(maxId, row.toObject().value("id").toInteger());
        }
        catalog->nextId[it.key()] = maxId + 1;
    }

    const QString base = QStringLiteral("/api/pathology/");
    for (const QString &resource : seedKeys.keys()) {
        const QString collection = base + resource;
        const QString item = collection + QStringLiteral("/{id}");

        // Tests are left out here because their list takes filters and has its own handler further
        // down.
        if (resource != QLatin1String("tests")) {
            m_server.onHandler("GET", collection, [catalog, resource](const RecordedRequest &) {
                std::lock_guard lock(catalog->mutex);
                return ok({{"data", catalog->list(resource)}});
            });
        }
        m_server.onHandler("POST", collection, [catalog, resource](const RecordedRequest &request) {
            // The body is read and checked before the lock is taken; apart from the name, its
            // fields are stored as sent.
            const QJsonObject body = request.json();
            if (body.value("name").toString().trimmed().isEmpty())
                return catalogRefusal(422, QStringLiteral("The name field is required."));
            std::lock_guard lock(catalog->mutex);
            QJsonObject row = body;
            // A new calculation starts active whatever the client sent, as the number 1 that the
            // toggle route also writes.
            if (resource == QLatin1String("calculations"))
                row.insert("is_active", 1);
            const QJsonObject stored = catalog->insert(resource, row);
            return ok({{"data", catalog->view(resource, stored)}, {"message", QStringLiteral("Created successfully.")}}, 201);
        });
        m_server.onHandler("PUT", item, [catalog, resource](const RecordedRequest &request) {
            std::lock_guard lock(catalog->mutex);
            QJsonObject *row = catalog->find(resource, idFromPath(request.path, 0));
            if (!row)
                return catalogRefusal(404, QStringLiteral("Record not found."));
            const QJsonObject body = request.json();
            // Only the fields that were sent change, the others keep their values. The id is
            // skipped because links from other rows depend on it.
            for (auto it = body.begin(); it != body.end(); ++it)
                if (it.key() != QLatin1String("id"))
                    row->insert(it.key(), it.value());
            return ok({{"data", catalog->view(resource, *row)}, {"message", QStringLiteral("Updated successfully.")}});
        });
        m_server.onHandler("DELETE", item, [catalog, resource](const RecordedRequest &request) {
            std::lock_guard lock(catalog->mutex);
            const qint64 id = idFromPath(request.path, 0);
            // Links to the deleted row are not cleaned up in other rows; the views skip them or
            // show null instead.
            const qsizetype removed = catalog->rows[resource].removeIf(
                [id](const QJsonObject &row) { return row.value("id").toInteger() == id; });
            if (!removed)
                return catalogRefusal(404, QStringLiteral("Record not found."));
            return ok({{"message", QStringLiteral("Deleted successfully.")}});
        });
    }

    // The tests list narrows by search text, master and sample type.
    m_server.onHandler("GET", base + "tests", [catalog](const RecordedRequest &request) {
        const QUrlQuery query(request.query);
        // QUrlQuery leaves a plus sign as it is, so it is turned into a space here: blood+sugar
        // searches for "blood sugar".
        const QString search = query.queryItemValue("search", QUrl::FullyDecoded).replace('+', ' ').trimmed();
        const QString department = query.queryItemValue("department_id");
        const QString sampleType = query.queryItemValue("sample_type_id");
        std::lock_guard lock(catalog->mutex);
        QJsonArray out;
        for (const QJsonObject &row : catalog->rows["tests"]) {
            // The three filters add up: a row must pass each one that is given, and an empty one
            // lets it through. The search text may match either the name or the code, in any case.
            if (!search.isEmpty() && !row.value("name").toString().contains(search, Qt::CaseInsensitive)
                && !row.value("code").toString().contains(search, Qt::CaseInsensitive))
                continue;
            if (!department.isEmpty() && row.value("department_id").toInteger() != department.toLongLong())
                continue;
            // The query text is made a number first, because a JSON number never equals a JSON
            // string.
            if (!sampleType.isEmpty() && !row.value("sample_type_ids").toArray().contains(QJsonValue(sampleType.toLongLong())))
                continue;
            out.append(catalog->testView(row));
        }
        return ok({{"data", out}});
    });

    m_server.onHandler("POST", base + "calculations/{id}/toggle", [catalog](const RecordedRequest &request) {
        std::lock_guard lock(catalog->mutex);
        QJsonObject *row = catalog->find("calculations", idFromPath(request.path, 1));
        if (!row)
            return catalogRefusal(404, QStringLiteral("Record not found."));
        // The flag may be stored as 1 or as true. Both forms are asked for, since toInteger gives
        // 0 for a boolean and toBool gives false for a number.
        const bool active = row->value("is_active").toInteger() == 1 || row->value("is_active").toBool();
        row->insert("is_active", active ? 0 : 1);
        // The row goes back as stored, without the joined target test that the list adds.
        return ok({{"data", *row}});
    });

    m_server.onHandler("GET", base + "bookings/wizard-data", [catalog](const RecordedRequest &) {
        std::lock_guard lock(catalog->mutex);
        // Referring doctors come from their own route; an empty list sends the client there.
        return ok({{"data", QJsonObject{{"tests", catalog->list("tests")}, {"test_packages", catalog->list("test-packages")},
                                        {"departments", catalog->list("departments")}, {"doctors", QJsonArray()}}}});
    });

    m_server.onHandler("POST", base + "test-packages/{id}/reorder-tests", [catalog](const RecordedRequest &request) {
        std::lock_guard lock(catalog->mutex);
        QJsonObject *row = catalog->find("test-packages", idFromPath(request.path, 1));
        if (!row)
            return catalogRefusal(404, QStringLiteral("Test profile not found."));
        // The sent list replaces the stored one completely, so it must name every test of the
        // profile; a test left out no longer belongs to it.
        row->insert("test_ids", request.json().value("test_ids").toArray());
        return ok({{"message", QStringLiteral("Test order saved.")}});
    });

    m_server.onHandler("POST", base + "departments/{id}/reorder-profiles", [catalog](const RecordedRequest &request) {
        std::lock_guard lock(catalog->mutex);
        QJsonObject *row = catalog->find("departments", idFromPath(request.path, 1));
        if (!row)
            return catalogRefusal(404, QStringLiteral("Test master not found."));
        // Saves just the order, not the membership. departmentView ignores ids from other
        // departments and puts profiles missing from the list at the end.
        row->insert("profile_ids", request.json().value("profile_ids").toArray());
        return ok({{"message", QStringLiteral("Profile order saved.")}});
    });

    // Import: rows name their master and profile by name; unknown masters are created.
    const auto importRows = [](Catalog &c, const QList<QJsonObject> &rows) {
        int added = 0;
        for (const QJsonObject &r : rows) {
            const QString name = r.value("name").toString().trimmed();
            // Rows without a name are skipped and not counted in the number reported.
            if (name.isEmpty())
                continue;
            const QString depName = r.value("department").toString().trimmed();
            QJsonValue depId = QJsonValue::Null;
            if (!depName.isEmpty()) {
                // Names are compared without regard to case. A department created below is found
                // by the rows after it, so ten rows naming the same new one create it once.
                for (const QJsonObject &d : c.rows["departments"])
                    if (d.value("name").toString().compare(depName, Qt::CaseInsensitive) == 0)
                        depId = d.value("id");
                if (depId.isNull())
                    depId = c.insert("departments", {{"name", depName}}).value("id");
            }
            const QString code = r.value("code").toString();
            // Tests already in the catalogue are not looked up, so importing the same row twice
            // stores two tests with different ids.
            c.insert("tests", {{"name", name}, {"short_name", r.value("short_name")}, {"code", code},
                               {"price", r.value("price").toDouble()}, {"unit", r.value("unit").toString()},
                               {"normal_range", r.value("normal_range").toString()}, {"department_id", depId},
                               {"sample_type_ids", QJsonArray()}, {"age_wise_ranges", QJsonArray()}});
            ++added;
        }
        return added;
    };

    m_server.onHandler("POST", base + "tests/import-json", [catalog, importRows](const RecordedRequest &request) {
        QList<QJsonObject> rows;
        for (const QJsonValue &v : request.json().value("tests").toArray())
            rows.append(v.toObject());
        // The rows are read from the request first, so the lock is held just for the import
        // itself.
        std::lock_guard lock(catalog->mutex);
        const int added = importRows(*catalog, rows);
        return ok({{"message", QStringLiteral("%1 tests imported.").arg(added)}, {"count", added}});
    });

    // The sample server reads CSV text only (header: department,test_profile,name,short_name,code,price,unit,normal_range).
    m_server.onHandler("POST", base + "tests/import-excel", [catalog, importRows](const RecordedRequest &request) {
        const auto file = std::find_if(request.files.begin(), request.files.end(),
                                       [](const RecordedRequest::FilePart &f) { return f.name == QLatin1String("file"); });
        if (file == request.files.end())
            return catalogRefusal(422, QStringLiteral("The file field is required."));
        const QString text = QString::fromUtf8(file->content);
        // Accepts both Windows and Unix line ends and drops empty lines, such as the one after a
        // final line break.
        QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
        if (lines.isEmpty() || !lines.first().contains(QLatin1String("name")))
            return catalogRefusal(422, QStringLiteral("The sample server reads CSV files with a header row only."));
        const QStringList header = lines.takeFirst().split(QLatin1Char(','));
        QList<QJsonObject> rows;
        for (const QString &line : lines) {
            // Each comma ends a cell, even inside quotes, so a value must not contain one.
            const QStringList cells = line.split(QLatin1Char(','));
            QJsonObject row;
            // Stops at the shorter of the two: a short line leaves its last columns unset, and
            // cells beyond the header are ignored.
            for (int i = 0; i < header.size() && i < cells.size(); ++i) {
                const QString key = header[i].trimmed();
                row.insert(key, key == QLatin1String("price") ? QJsonValue(cells[i].trimmed().toDouble()) : QJsonValue(cells[i].trimmed()));
            }
            rows.append(row);
        }
        std::lock_guard lock(catalog->mutex);
        const int added = importRows(*catalog, rows);
        return ok({{"message", QStringLiteral("%1 tests imported from %2.").arg(added).arg(file->filename)}, {"count", added}});
    });

    m_server.onHandler("POST", base + "tests/fetch-from-super-admin", [](const RecordedRequest &) {
        // The sample laboratory already holds the whole master catalogue.
        QJsonObject stats;
        // The counters are all sent as 0, so the client finds the full set of keys even though
        // nothing changed.
        for (const char *key : {"tests_added", "tests_updated", "profiles_added", "profiles_updated", "departments_added",
                                "departments_updated", "calculations_added", "calculations_updated"})
            stats.insert(QLatin1String(key), 0);
        return ok({{"message", QStringLiteral("Catalogue is already up to date with the master catalogue.")}, {"stats", stats}});
    });

    // A sample type that tests still use is not deleted; the server says why.
    m_server.onHandler("DELETE", base + "sample-types/{id}", [catalog](const RecordedRequest &request) {
        // Held over both the count and the removal, so that no test can take up the sample type in
        // between.
        std::lock_guard lock(catalog->mutex);
        const qint64 id = idFromPath(request.path, 0);
        int users = 0;
        for (const QJsonObject &test : catalog->rows[QStringLiteral("tests")])
            if (test.value("sample_type_ids").toArray().contains(QJsonValue(id)))
                ++users;
        if (users > 0)
            return catalogRefusal(409, QStringLiteral("This sample type is used by %1 test(s); move them first.").arg(users));
        const qsizetype removed = catalog->rows[QStringLiteral("sample-types")].removeIf(
            [id](const QJsonObject &row) { return row.value("id").toInteger() == id; });
        if (!removed)
            return catalogRefusal(404, QStringLiteral("Record not found."));
        return ok({{"message", QStringLiteral("Deleted successfully.")}});
    });
}
