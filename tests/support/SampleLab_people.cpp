/*
 * Serves the staff, doctor and patient routes of the sample server from lists seeded once from
 * people.json. Staff and doctor requests are checked by a helper that returns refusal text or an
 * empty string, then applied to the row by a matching helper; patient changes are checked in their
 * own handler. The handlers share one PeopleState and hold its mutex while they touch the lists.
 * Staff rows store permission ids alone, and staffView swaps them for the full permission objects
 * on the way out.
 */
#include "SampleLab.h"

#include "FakeLabServer.h"
#include "SampleLabRoutes.h"

#include <QJsonArray>
#include <QMutex>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>
#include <algorithm>
#include <memory>

// Staff accounts, referring doctors and patients of the sample laboratory, kept in memory:
// every change lasts until the server stops.

namespace {

// The rows are the JSON objects the client sees, apart from the staff permission swap. Helpers
// below take the state without locking it, so their callers must already hold the mutex.
struct PeopleState {
    QMutex mutex;
    QJsonArray permissions;
    QList<QJsonObject> staff;      // with "permission_ids" in place of the permission objects
    QList<QJsonObject> doctors;
    QList<QJsonObject> patients;
    // Both counters only grow, so the id of a deleted row is not handed out again in the same run.
    qint64 nextStaffId = 1;
    qint64 nextDoctorId = 1;
};

using SampleLabRoutes::message;
using SampleLabRoutes::refused;
using SampleLabRoutes::maxId;
using SampleLabRoutes::indexOfId;
using SampleLabRoutes::trimmedText;
using SampleLabRoutes::number;

// One segment of the path as the client sent it, percent-decoded: a key with an encoded
// "/" stays one key.
QString segment(const RecordedRequest &r, int index)
{
    // Splitting comes before decoding: in "/api/pathology/patients/A%2F7" segment 4 is "A%2F7" and
    // decodes to "A/7". Decoding first would cut the key in two. An index past the end gives an
    // empty string.
    const QStringList parts = r.target.section(QLatin1Char('?'), 0, 0).split(QLatin1Char('/'));
    return index < parts.size() ? QUrl::fromPercentEncoding(parts[index].toUtf8()) : QString();
}

// Missing or non-numeric text becomes -1, which the handlers pass to the lookup and answer with
// 404 when no row is found.
qint64 idSegment(const RecordedRequest &r, int index)
{
    bool ok = false;
    const qint64 id = segment(r, index).toLongLong(&ok);
    return ok ? id : -1;
}

bool looksLikeEmail(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return pattern.match(text).hasMatch();
}

// ---- Staff ----------------------------------------------------------------------------

QJsonObject staffView(const PeopleState &state, QJsonObject staff)
{
    // The row arrives by value, so take() strips the ids from a copy and the stored row keeps
    // them. An id without a matching permission is left out of the answer.
    QJsonArray granted;
    for (const QJsonValue &id : staff.take("permission_ids").toArray())
        for (const QJsonValue &p : state.permissions)
            if (p.toObject().value("id") == id)
                granted.append(p);
    staff.insert("staff_permissions", granted);
    return staff;
}

// Accepts the list as a whole or not at all: one unknown id, or a value that is not an array,
// gives nullopt. An empty array is valid here and gives an empty list, which staffProblem refuses
// but the permissions route accepts.
std::optional<QJsonArray> knownPermissionIds(const PeopleState &state, const QJsonValue &value)
{
    if (!value.isArray())
        return std::nullopt;
    QJsonArray ids;
    for (const QJsonValue &id : value.toArray()) {
        // The defaults differ, 0 for a permission without an id and -1 for a sent value that is
        // not a number, so the two cannot match each other.
        const bool known = std::any_of(state.permissions.begin(), state.permissions.end(),
                                       [&](const QJsonValue &p) { return p.toObject().value("id").toInteger() == id.toInteger(-1); });
        if (!known)
            return std::nullopt;
        // Repeats are dropped, so [2, 2, 3] is stored as [2, 3].
        if (!ids.contains(id))
            ids.append(id.toInteger());
    }
    return ids;
}

// Compares without regard to case. The row with exceptId is skipped, so an account can keep its
// own address when it is changed.
bool emailTaken(const PeopleState &state, const QString &email, qint64 exceptId)
{
    return std::any_of(state.staff.begin(), state.staff.end(), [&](const QJsonObject &s) {
        return s.value("id").toInteger() != exceptId && s.value("email").toString().compare(email, Qt::CaseInsensitive) == 0;
    });
}

// Checks the fields shared by create and change; answers the refusal text, or nothing.
QString staffProblem(const PeopleState &state, const QJsonObject &body, qint64 exceptId, bool passwordRequired)
{
    // The first failing check decides the message, and an empty string means the body may go on to
    // applyStaffFields.
    if (trimmedText(body, "name").isEmpty())
        return QStringLiteral("The name field is required.");
    const QString email = trimmedText(body, "email");
    if (!looksLikeEmail(email))
        return QStringLiteral("The email must be a valid email address.");
    if (emailTaken(state, email, exceptId))
        return QStringLiteral("The email has already been taken.");
    const QString password = body.value("password").toString();
    // On a change the password may be left out, but a "password" key that is present must hold at
    // least 8 characters; null reads as empty text and is refused.
    if ((passwordRequired || body.contains("password")) && password.size() < 8)
        return QStringLiteral("The password must be at least 8 characters.");
    const auto ids = knownPermissionIds(state, body.value("permissions"));
    if (!ids || ids->isEmpty())
        return QStringLiteral("Select at least one valid permission.");
    return QString();
}

// Call only after staffProblem has returned an empty string for the same body under the same lock:
// the permission list is dereferenced without a check. The fields are replaced as a set, so a body
// without a phone stores null.
void applyStaffFields(const PeopleState &state, QJsonObject &staff, const QJsonObject &body)
{
    staff.insert("name", trimmedText(body, "name"));
    staff.insert("email", trimmedText(body, "email"));
    const QString phone = trimmedText(body, "phone");
    staff.insert("phone", phone.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(phone));
    staff.insert("permission_ids", *knownPermissionIds(state, body.value("permissions")));
    // Passwords are checked but never kept: the sample server signs in only its own account.
}

// ---- Doctors --------------------------------------------------------------------------

QString doctorProblem(const QJsonObject &body)
{
    if (trimmedText(body, "name").isEmpty())
        return QStringLiteral("The name field is required.");
    const QString type = body.value("commission_type").toString(QStringLiteral("percentage"));
    if (type != QLatin1String("percentage") && type != QLatin1String("flat"))
        return QStringLiteral("The commission type must be percentage or flat.");
    const QJsonValue value = body.value("commission_value");
    if (!value.isUndefined() && !value.isNull()) {
        const auto n = number(value);
        // Percentages run from 0 to 100, while flat amounts have no upper limit: 150 is refused as
        // a percentage and accepted as flat. A missing type is judged as a percentage.
        if (!n || *n < 0 || (type == QLatin1String("percentage") && *n > 100))
            return QStringLiteral("The commission value is not valid.");
    }
    const QString email = trimmedText(body, "email");
    // The address is optional here, unlike for staff, so empty text passes.
    if (!email.isEmpty() && !looksLikeEmail(email))
        return QStringLiteral("The email must be a valid email address.");
    return QString();
}

// Empty text becomes JSON null, so that sending "" clears a field.
QJsonValue textOrNull(const QJsonObject &body, const char *key)
{
    const QString text = trimmedText(body, key);
    return text.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(text);
}

// Expects a body that doctorProblem has passed. Optional keys missing from the body leave the
// row's value as it is, which lets one helper serve both create, on a row of defaults, and change,
// on a stored row.
void applyDoctorFields(QJsonObject &doctor, const QJsonObject &body)
{
    doctor.insert("name", trimmedText(body, "name"));
    for (const char *key : {"specialization", "clinic", "phone", "email"})
        if (body.contains(QLatin1String(key)))
            doctor.insert(QLatin1String(key), textOrNull(body, key));
    if (body.value("commission_type").isString())
        doctor.insert("commission_type", body.value("commission_type"));
    if (const auto value = number(body.value("commission_value")))
        doctor.insert("commission_value", *value);
    // The picture itself is not kept; a path made from the row's id takes its place, id 7 giving
    // "/storage/doctors/7.jpg". The id must therefore be in the row before this runs. A data URL
    // takes precedence over an "image" key.
    if (body.value("image_base64").toString().startsWith(QLatin1String("data:image/")))
        doctor.insert("image", QStringLiteral("/storage/doctors/%1.jpg").arg(doctor.value("id").toInteger()));
    else if (body.contains("image"))
        doctor.insert("image", body.value("image").isString() ? body.value("image") : QJsonValue(QJsonValue::Null));
}

// ---- Patients -------------------------------------------------------------------------

qsizetype indexOfPatient(const QList<QJsonObject> &patients, const QString &key)
{
    for (qsizetype i = 0; i < patients.size(); ++i) {
        const QJsonObject &p = patients[i];
        // Compares as text, so the key "12" finds id 12 but "012" does not, unless a
        // patient_id_str says so. The first row that matches by either field wins.
        if (QString::number(p.value("id").toInteger()) == key || p.value("patient_id_str").toString() == key)
            return i;
    }
    return -1;
}

bool patientMatches(const QJsonObject &patient, const QString &search)
{
    for (const char *key : {"name", "phone", "patient_id_str", "email"})
        if (patient.value(QLatin1String(key)).toString().contains(search, Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

// Reads the fixture once, then registers handlers that each hold a shared_ptr to the state, so it
// lives as long as they do. Changes stay in memory and the fixture is not written back.
void SampleLab::registerPeopleRoutes()
{
    const QJsonObject seed = fixture(QStringLiteral("people.json"));
    auto state = std::make_shared<PeopleState>();
    state->permissions = seed.value("permissions").toArray();
    for (const QJsonValue &v : seed.value("staff").toArray())
        state->staff.append(v.toObject());
    for (const QJsonValue &v : seed.value("doctors").toArray())
        state->doctors.append(v.toObject());
    for (const QJsonValue &v : seed.value("patients").toArray())
        state->patients.append(v.toObject());
    // Must follow the loading loops: with a highest stored id of 7 the next account gets 8.
    state->nextStaffId = maxId(state->staff) + 1;
    state->nextDoctorId = maxId(state->doctors) + 1;

    // Staff accounts. Ids below start at segment 4: "", "api", "pathology", "staff", id.
    m_server.onHandler("GET", "/api/pathology/staff", [state](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        QJsonArray rows;
        for (const auto &s : state->staff)
            rows.append(staffView(*state, s));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", rows}, {"all_permissions", state->permissions}});
    });
    m_server.onHandler("POST", "/api/pathology/staff", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        // -1 excludes no stored account from the e-mail check, and true makes the password
        // compulsory.
        if (const QString problem = staffProblem(*state, body, -1, true); !problem.isEmpty())
            return refused(422, problem);
        // The id is drawn after the checks, so a refused request does not use one up.
        QJsonObject staff{{"id", state->nextStaffId++}, {"role", "pathology_staff"}, {"status", "active"}, {"pathology_id", 1},
                          {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}};
        applyStaffFields(*state, staff, body);
        state->staff.append(staff);
        return FakeResponse::json(201, QJsonObject{{"success", true}, {"message", "Staff account created"},
                                                   {"data", staffView(*state, staff)}});
    });
    m_server.onHandler("PUT", "/api/pathology/staff/{id}", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        const qint64 id = idSegment(r, 4);
        const qsizetype at = indexOfId(state->staff, id);
        if (at < 0)
            return refused(404, "Staff member not found");
        // Passing the row's own id stops its unchanged e-mail from counting as taken.
        if (const QString problem = staffProblem(*state, body, id, false); !problem.isEmpty())
            return refused(422, problem);
        applyStaffFields(*state, state->staff[at], body);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Staff account updated"},
                                                   {"data", staffView(*state, state->staff[at])}});
    });
    m_server.onHandler("DELETE", "/api/pathology/staff/{id}", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype at = indexOfId(state->staff, idSegment(r, 4));
        if (at < 0)
            return refused(404, "Staff member not found");
        state->staff.removeAt(at);
        return FakeResponse::json(200, message(true, "Staff account deleted"));
    });
    m_server.onHandler("POST", "/api/pathology/staff/{id}/toggle", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype at = indexOfId(state->staff, idSegment(r, 4));
        if (at < 0)
            return refused(404, "Staff member not found");
        QJsonObject &staff = state->staff[at];
        // Whatever is not "active" becomes active, so a row with no status is switched on by its
        // first toggle.
        const bool nowActive = staff.value("status").toString() != QLatin1String("active");
        staff.insert("status", nowActive ? "active" : "deactivated");
        return FakeResponse::json(200, QJsonObject{{"success", true},
                                                   {"message", nowActive ? "Staff account activated" : "Staff account deactivated"},
                                                   {"data", staffView(*state, staff)}});
    });
    m_server.onHandler("POST", "/api/pathology/staff/{id}/reset-password", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        if (indexOfId(state->staff, idSegment(r, 4)) < 0)
            return refused(404, "Staff member not found");
        if (body.value("password").toString().size() < 8)
            return refused(422, "The password must be at least 8 characters.");
        return FakeResponse::json(200, message(true, "Password reset"));
    });
    m_server.onHandler("PUT", "/api/pathology/staff/{id}/permissions", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        const qsizetype at = indexOfId(state->staff, idSegment(r, 4));
        if (at < 0)
            return refused(404, "Staff member not found");
        // An empty list passes here and removes every grant, which the full change route would
        // refuse.
        const auto ids = knownPermissionIds(*state, body.value("permissions"));
        if (!ids)
            return refused(422, "Unknown permission");
        state->staff[at].insert("permission_ids", *ids);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Permissions updated"},
                                                   {"data", staffView(*state, state->staff[at])}});
    });

    // Referring doctors.
    m_server.onHandler("GET", "/api/pathology/doctors", [state](const RecordedRequest &) {
        QMutexLocker lock(&state->mutex);
        QJsonArray rows;
        for (const auto &d : state->doctors)
            rows.append(d);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", rows}});
    });
    m_server.onHandler("POST", "/api/pathology/doctors", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        // Needs no stored data, so it runs before the lock is taken.
        if (const QString problem = doctorProblem(body); !problem.isEmpty())
            return refused(422, problem);
        QMutexLocker lock(&state->mutex);
        // Defaults come first: applyDoctorFields overwrites those the body names, and it needs the
        // id for the picture path.
        QJsonObject doctor{{"id", state->nextDoctorId++}, {"specialization", "General Physician"}, {"clinic", QJsonValue::Null},
                           {"phone", ""}, {"email", QJsonValue::Null}, {"image", QJsonValue::Null},
                           {"commission_type", "percentage"}, {"commission_value", 10}, {"unpaid_commission", 0.0}, {"paid_commission", 0.0}, {"bookings_count", 0}};
        applyDoctorFields(doctor, body);
        state->doctors.append(doctor);
        return FakeResponse::json(201, QJsonObject{{"success", true}, {"message", "Doctor added"}, {"data", doctor}});
    });
    m_server.onHandler("PUT", "/api/pathology/doctors/{id}", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        QMutexLocker lock(&state->mutex);
        const qsizetype at = indexOfId(state->doctors, idSegment(r, 4));
        if (at < 0)
            return refused(404, "Doctor not found");
        if (const QString problem = doctorProblem(body); !problem.isEmpty())
            return refused(422, problem);
        applyDoctorFields(state->doctors[at], body);
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Doctor updated"}, {"data", state->doctors[at]}});
    });
    m_server.onHandler("DELETE", "/api/pathology/doctors/{id}", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype at = indexOfId(state->doctors, idSegment(r, 4));
        if (at < 0)
            return refused(404, "Doctor not found");
        state->doctors.removeAt(at);
        return FakeResponse::json(200, message(true, "Doctor deleted"));
    });
    m_server.onHandler("POST", "/api/pathology/doctors/{id}/payout", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        static const QStringList modes{"cash", "upi", "bank_transfer", "cheque"};
        if (!modes.contains(body.value("payment_mode").toString()))
            return refused(422, "The payment mode is not valid.");
        const auto amount = number(body.value("amount"));
        if (!amount || *amount <= 0)
            return refused(422, "The amount must be greater than 0.");
        QMutexLocker lock(&state->mutex);
        const qsizetype at = indexOfId(state->doctors, idSegment(r, 4));
        if (at < 0)
            return refused(404, "Doctor not found");
        QJsonObject &doctor = state->doctors[at];
        const double unpaid = doctor.value("unpaid_commission").toDouble();
        // The margin of 0.005 absorbs floating-point error: with 100.00 unpaid, 100.004 is
        // accepted and 100.01 refused.
        if (*amount > unpaid + 0.005)
            return refused(422, QStringLiteral("The payout is more than the unpaid commission (%1).").arg(unpaid, 0, 'f', 2));
        // The floor at zero keeps an amount inside that margin from leaving a tiny negative
        // balance.
        doctor.insert("unpaid_commission", std::max(0.0, unpaid - *amount));
        doctor.insert("paid_commission", doctor.value("paid_commission").toDouble() + *amount);
        return FakeResponse::json(201, QJsonObject{{"success", true}, {"message", "Commission payout recorded"}, {"data", doctor}});
    });

    // Patients. The key is the server id or the patient-id text, one encoded segment.
    m_server.onHandler("GET", "/api/pathology/patients", [state](const RecordedRequest &r) {
        const QString search = QUrlQuery(r.query).queryItemValue("search", QUrl::FullyDecoded).trimmed();
        QMutexLocker lock(&state->mutex);
        QJsonArray rows;
        // Walks backwards so that the rows added last come first.
        for (auto it = state->patients.crbegin(); it != state->patients.crend(); ++it)
            if (search.isEmpty() || patientMatches(*it, search))
                rows.append(*it);
        // The result has the shape of a paginated answer, but the whole list is page 1 and
        // per_page equals the number of matches.
        const QJsonObject page{{"data", rows}, {"current_page", 1}, {"per_page", rows.size()}, {"total", rows.size()}};
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"data", page}});
    });
    m_server.onHandler("PUT", "/api/pathology/patients/*", [state](const RecordedRequest &r) {
        const QJsonObject body = r.json();
        if (trimmedText(body, "name").isEmpty())
            return refused(422, "The name field is required.");
        const QJsonValue age = body.value("age");
        // The age may be left out, but if present it must be a JSON number: "45" as text and null
        // are both refused.
        if (!age.isUndefined() && (!age.isDouble() || age.toDouble() < 0 || age.toDouble() > 130))
            return refused(422, "The age must be a number between 0 and 130.");
        const QString email = trimmedText(body, "email");
        if (!email.isEmpty() && !looksLikeEmail(email))
            return refused(422, "The email must be a valid email address.");
        QMutexLocker lock(&state->mutex);
        // "/api/pathology/patients/12" holds four slashes; one more means extra path after the
        // key, and the answer is 404. An encoded "%2F" is not counted because the target has not
        // been decoded.
        const qsizetype at = r.target.section('?', 0, 0).count('/') == 4 ? indexOfPatient(state->patients, segment(r, 4)) : -1;
        if (at < 0)
            return refused(404, "Patient not found");
        QJsonObject &patient = state->patients[at];
        for (const char *key : {"name", "gender", "phone", "address"})
            if (body.contains(QLatin1String(key)))
                patient.insert(QLatin1String(key), trimmedText(body, key));
        if (!age.isUndefined())
            patient.insert("age", age.toInteger());
        // Written on every change, unlike the keys above, so a body without an e-mail clears the
        // stored one.
        patient.insert("email", email.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(email));
        return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Patient updated"}, {"data", patient}});
    });
    m_server.onHandler("DELETE", "/api/pathology/patients/*", [state](const RecordedRequest &r) {
        QMutexLocker lock(&state->mutex);
        const qsizetype at = r.target.section('?', 0, 0).count('/') == 4 ? indexOfPatient(state->patients, segment(r, 4)) : -1;
        if (at < 0)
            return refused(404, "Patient not found");
        state->patients.removeAt(at);
        return FakeResponse::json(200, message(true, "Patient deleted"));
    });
}
