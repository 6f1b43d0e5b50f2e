/*
 * Carries the requests for referring doctors, patients and staff accounts. Lists are fetched by a
 * coroutine and turned into typed answers, mostly with a quick walk of the text first and full
 * decoding when the walk cannot decide. Patients and staff each have a second route that is tried
 * when the first gives nothing usable. Writes build a path from the record's id or key, send one
 * request and reduce the reply to an outcome, while doctor writes also read the saved record back.
 * Commission payouts leave through ApiPaymentCalls, so that they share its keys and its fallback
 * route.
 */
#include "services/api/ApiPeopleCalls.h"

#include "models/FieldRead.h"
#include "models/ListTextRead.h"
#include "models/PayoutDraft.h"
#include "models/RecordId.h"
#include "services/api/ApiCatalogCalls.h"
#include "services/api/ApiPaymentCalls.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QStringList>

Q_LOGGING_CATEGORY(lcPeople, "quillon.api.people")

namespace {

// Account 12 with the tail "/toggle" gives /pathology/staff/12/toggle; without a tail the path
// names the account itself.
QString staffPath(RecordId id, const QString &tail = QString())
{
    return QStringLiteral("/pathology/staff/") + id.text() + tail;
}

QString doctorPath(RecordId id) { return QStringLiteral("/pathology/doctors/") + id.text(); }

// The doctor under "data" of a create or change answer; absent for anything else.
std::optional<DoctorModel> doctorFrom(const HttpReply &reply, std::initializer_list<int> okStatuses)
{
    // The accepted statuses come from the caller, because a create may answer 201 where a change
    // answers 200.
    if (!reply.statusIn(okStatuses))
        return std::nullopt;
    const auto body = ApiRequest::decodeObject(reply.body);
    if (!body)
        return std::nullopt;
    const QJsonValue data = body->value(QLatin1String("data"));
    if (!data.isObject())
        return std::nullopt;
    return DoctorModel::fromJson(data.toObject());
}

// The payload of a doctor create or change; nothing when the picked file cannot be read.
std::optional<QJsonObject> doctorPayload(const QJsonObject &body, const std::optional<QString> &pickedImagePath)
{
    // An "image" text in the body goes back as it came: it may have come from the server,
    // and a server must never be able to make the client upload a local file.
    QJsonObject payload = body;
    // Without a picked file the body goes out as given. The caller must pass the path apart from
    // the body, as only this argument leads to a file being read.
    if (!pickedImagePath || pickedImagePath->isEmpty())
        return payload;

    QFile file(*pickedImagePath);
    // The isFile test turns away folders and paths that do not exist before anything is opened.
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // readAll has no way to report an error in what it returns, so the file's error state is asked
    // too. Otherwise a half-read picture would be uploaded as if it were whole.
    if (bytes.isEmpty() || file.error() != QFileDevice::NoError)
        return std::nullopt;
    // The server stores whatever picture arrives; the prefix is the one it expects.
    payload.insert(QStringLiteral("image_base64"),
                   QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64()));
    // The new picture takes the place of the old text, so the request does not carry two pictures
    // at once.
    payload.remove(QStringLiteral("image"));
    return payload;
}

// The route of one patient; nothing for a key that cannot stand as a path segment of
// its own.
std::optional<QString> patientPath(const QString &key)
{
    // Encoding keeps "/" and "?" inside the segment; a bare dot segment would still be
    // resolved against the route by the server, so it is never sent.
    if (key.isEmpty() || key == QLatin1String(".") || key == QLatin1String(".."))
        return std::nullopt;
    // A key such as "P/12" goes out as "P%2F12" and stays one segment.
    return QStringLiteral("/pathology/patients/") + ApiRequest::encodeUriComponent(key);
}

} // namespace

// ---- Staff accounts ----------------------------------------------------------------

// ---- Referring doctors -------------------------------------------------------------

QCoro::Task<ApiAnswer<QList<DoctorModel>>> ApiPeopleCalls::loadDoctorListing()
{
    const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/doctors")));
    co_return readDoctorListing(reply);
}

// Lets the text walk settle the answer where it can, and leaves the rest, including each reply
// that is not a 200, to the general catalogue reader.
ApiAnswer<QList<DoctorModel>> ApiPeopleCalls::readDoctorListing(const HttpReply &reply)
{
    using Answer = ApiAnswer<QList<DoctorModel>>;
    const QString what = QStringLiteral("doctors");
    if (reply.statusIn({200})) {
        ListTextRead::Result<DoctorModel> read = ListTextRead::doctors(reply.body);
        // Three of the four outcomes are final. One unreadable element fails the whole list, so
        // the desk does not work with a list that silently lacks a doctor.
        switch (read.outcome) {
        case ListTextRead::Outcome::Rows:
            return Answer::success(std::move(read.rows));
        case ListTextRead::Outcome::UnreadableElement:
            return Answer::failure(ApiRequest::unreadableAnswerText(what));
        case ListTextRead::Outcome::NoList:
            return Answer::failure(ApiRequest::loadFailureText(reply, what));
        case ListTextRead::Outcome::Undecided:
            break;
        }
    }
    // The same wording is passed as what, so a failure found here names the same subject as one
    // found by the walk.
    return ApiCatalogCalls::catalogListAnswer<DoctorModel>(reply, what, DoctorModel::fromListingJson);
}

// Same list as loadDoctorListing, but with one fixed message for any failure.
QCoro::Task<ApiAnswer<QList<DoctorModel>>> ApiPeopleCalls::loadDoctors()
{
    ApiAnswer<QList<DoctorModel>> answer = co_await loadDoctorListing();
    // The detailed reason is logged here because the next step replaces it.
    if (!answer)
        qCWarning(lcPeople) << "doctors not loaded:" << answer.error();
    co_return answer ? std::move(answer) : ApiAnswer<QList<DoctorModel>>::failure(kDoctorsNotLoaded);
}

// Builds the request body from separate values. Email and image are sent as null when absent,
// whereas an unknown commission figure is left out altogether.
QJsonObject ApiPeopleCalls::doctorBody(const QString &name, const QString &specialization, const QString &clinic,
                                       const QString &phone, const std::optional<QString> &email,
                                       const std::optional<QString> &image, const QString &commissionType,
                                       const std::optional<double> &commissionRate, const Money &commissionAmount)
{
    // Distinguishes an absent text, which becomes null, from an empty one, which is sent as an
    // empty string.
    const auto orNull = [](const std::optional<QString> &text) {
        return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
    };
    QJsonObject body{
        {QStringLiteral("name"), name},
        {QStringLiteral("specialization"), specialization},
        {QStringLiteral("clinic"), clinic},
        {QStringLiteral("phone"), phone},
        {QStringLiteral("email"), orNull(email)},
        {QStringLiteral("image"), orNull(image)},
        {QStringLiteral("commission_type"), commissionType},
    };
    // Only a figure the desk gave: one not known is the server's to keep.
    if (const auto value = DoctorModel::commissionJson(commissionType, commissionRate, commissionAmount))
        body.insert(QStringLiteral("commission_value"), *value);
    return body;
}

// An empty result covers an unreadable picture, a refused request and an answer without a doctor
// alike. saveDoctor is the call that tells these apart.
QCoro::Task<std::optional<DoctorModel>> ApiPeopleCalls::createDoctor(QJsonObject body,
                                                                     std::optional<QString> pickedImagePath)
{
    const std::optional<QJsonObject> payload = doctorPayload(body, pickedImagePath);
    // Nothing has been sent at this point, so a bad picture does not leave a doctor saved without
    // one.
    if (!payload)
        co_return std::nullopt;
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/doctors")), payload);
    co_return doctorFrom(reply, {200, 201});
}

QCoro::Task<std::optional<DoctorModel>> ApiPeopleCalls::updateDoctor(RecordId id, QJsonObject body,
                                                                     std::optional<QString> pickedImagePath)
{
    const std::optional<QJsonObject> payload = doctorPayload(body, pickedImagePath);
    if (!payload)
        co_return std::nullopt;
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(doctorPath(id)), payload);
    // Stricter than the create: a 201 gives no doctor here.
    co_return doctorFrom(reply, {200});
}

QJsonObject ApiPeopleCalls::payoutBody(const QString &paymentMode, const Money &amount)
{
    return PayoutDraft{paymentMode, amount}.toBody();
}

// Creates without an id and changes with one, and returns the outcome beside the doctor the server
// sent back.
QCoro::Task<ApiPeopleCalls::DoctorWrite> ApiPeopleCalls::saveDoctor(std::optional<RecordId> id, DoctorDraft draft)
{
    const std::optional<QJsonObject> payload = doctorPayload(draft.toBody(), draft.pickedImagePath);
    // The picture is checked before the request, so this refusal means that the server has seen
    // nothing.
    if (!payload)
        co_return DoctorWrite{WriteOutcome::refusedWith(kPhotoUnreadable), std::nullopt};
    const QUrl url = ApiRequest::apiUrl(id ? doctorPath(*id) : QStringLiteral("/pathology/doctors"));
    const HttpReply reply = co_await ApiRequest::sendStandard(id ? "PUT" : "POST", url, payload);
    DoctorWrite write{ApiRequest::writeOutcome(reply), std::nullopt};
    // The doctor may still be empty after a write that is done, for instance when the reply has no
    // "data" object. Callers must judge success by the outcome and not by the doctor.
    if (write.outcome.done())
        write.doctor = doctorFrom(reply, {200, 201});
    co_return write;
}

QCoro::Task<WriteOutcome> ApiPeopleCalls::removeDoctor(RecordId id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(doctorPath(id)));
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiPeopleCalls::payDoctorCommission(RecordId id, QString paymentMode, Money amount, QString key)
{
    // A payout of an amount nobody knows is no payout: nothing goes out.
    if (!amount.known())
        co_return WriteOutcome::refusedWith(QStringLiteral("Please enter a valid payout amount."));
    // The amount has to be checked before this call, as sendPayment with a route does not look at
    // it. An empty key is replaced there by a new one.
    auto paying = ApiPaymentCalls::sendPayment(UnconfirmedPayments::Route::payout, id, payoutBody(paymentMode, amount), key);
    co_return co_await std::move(paying);
}

// ---- Patients ----------------------------------------------------------------------

QCoro::Task<ApiResult> ApiPeopleCalls::fetchPatients(std::optional<QString> search)
{
    QString query;
    // The search is encoded because it is joined to the route as text: an "&" typed by the user
    // would otherwise start a new parameter. An empty search adds nothing.
    if (search && !search->isEmpty())
        query = QStringLiteral("?search=") + ApiRequest::encodeUriComponent(*search);

    const QStringList routes{QStringLiteral("/pathology/patients"), QStringLiteral("/patients")};
    // Any failure moves on to the next route, not just a 404. That is possible because reading
    // twice changes nothing, unlike sending a message or a payment.
    for (const QString &route : routes) {
        const HttpReply reply = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(route + query));
        if (!reply.statusIn({200}))
            continue;
        const auto body = ApiRequest::decodeObject(reply.body);
        if (!body)
            continue;
        // A page object stays whole under "data"; the patient state unwraps that level.
        QJsonValue data = body->value(QLatin1String("data"));
        // A body without "data" is handed on whole, so getPatients still gets a value to examine.
        if (FieldRead::isMissing(data))
            data = *body;
        co_return ApiResult(QJsonObject{{QStringLiteral("success"), true}, {QStringLiteral("data"), data}});
    }
    // Reached when neither route gave a readable object; the reasons of the two failures are not
    // kept.
    co_return ApiResult::failure();
}

// Has three results: a failure with a message, a success holding a list, and a success holding
// nothing when the answer came but has no array of rows. Callers must test the inner optional
// before using the list.
QCoro::Task<ApiAnswer<std::optional<PatientList>>> ApiPeopleCalls::getPatients(std::optional<QString> search)
{
    using Answer = ApiAnswer<std::optional<PatientList>>;
    const ApiResult result = co_await fetchPatients(search);
    QJsonValue items = result.data();
    // Checked before the value is unwrapped, so a failed request is not mistaken for an answer
    // without rows.
    if (!result.success() || FieldRead::isMissing(items))
        co_return Answer::failure(QStringLiteral("The patient list could not be loaded from the server."));
    // A paged answer keeps its rows one level further down.
    if (items.isObject()) {
        // For a page such as {"data": [two rows], "total": 2} the inner array replaces the page
        // object. An object without an inner "data" stays as it is and fails the array test below.
        const QJsonValue inner = items.toObject().value(QLatin1String("data"));
        if (!FieldRead::isMissing(inner))
            items = inner;
    }
    if (!items.isArray())
        co_return Answer::success(std::nullopt);
    std::optional<PatientList> list = PatientList::fromJson(items.toArray());
    // Rows that cannot be read make the whole answer a failure; an array was there, so this is not
    // the "no list" case above.
    if (!list)
        co_return Answer::failure(QStringLiteral("The server's patient list could not be read."));
    co_return Answer::success(std::move(list));
}

// Expects a bare JSON array, not the server's object with "data" around it. Invalid text gives a
// document that is no array, so damaged and wrongly shaped copies both come back empty.
std::optional<PatientList> ApiPeopleCalls::readPatientsCopy(const QByteArray &text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isArray())
        return std::nullopt;
    return PatientList::fromJson(doc.array());
}

QCoro::Task<WriteOutcome> ApiPeopleCalls::savePatientChanges(QString key, PatientChanges changes)
{
    const std::optional<QString> path = patientPath(key);
    // An unusable key is refused before any request. An empty one would otherwise make the path
    // end at the patients' collection instead of naming one patient.
    if (!path)
        co_return WriteOutcome::refusedWith(QStringLiteral("Failed to update patient"));
    const QJsonObject body = changes.toBody();
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(*path), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiPeopleCalls::removePatient(QString key)
{
    const std::optional<QString> path = patientPath(key);
    // The same guard as for a change, and it matters more here: a delete must not be sent to a
    // path that names no single patient.
    if (!path)
        co_return WriteOutcome::refusedWith(QStringLiteral("Failed to delete patient"));
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(*path));
    co_return ApiRequest::writeOutcome(reply);
}

// ---- Staff accounts, read and written for the staff page -----------------------------

QCoro::Task<ApiAnswer<StaffDirectory::Answer>> ApiPeopleCalls::loadStaff()
{
    // The second route is tried when this one gives another status or a body that is no JSON
    // object.
    const HttpReply first = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/pathology/staff")));
    if (first.statusIn({200})) {
        // A list the walk reads is an object; anything else is decoded to tell.
        ListTextRead::Result<StaffDirectory::Answer> walked = ListTextRead::staff(first.body);
        if (walked.outcome == ListTextRead::Outcome::Rows)
            co_return ApiAnswer<StaffDirectory::Answer>::success(std::move(walked.rows.first()));
        // An object settles the matter even when it reports a failure: readStaff turns it into the
        // message, and the second route is not asked.
        if (ApiRequest::decodeObject(first.body))
            co_return readStaff(first);
    }
    const HttpReply second = co_await ApiRequest::sendStandard("GET", ApiRequest::apiUrl(QStringLiteral("/staff")));
    co_return readStaff(second);
}

// Serves both routes. After loadStaff's own walk of the first reply found no rows, the walk here
// ends the same way and the decoding below takes over.
ApiAnswer<StaffDirectory::Answer> ApiPeopleCalls::readStaff(const HttpReply &reply)
{
    const QString what = QStringLiteral("staff accounts");
    if (reply.statusIn({200})) {
        ListTextRead::Result<StaffDirectory::Answer> walked = ListTextRead::staff(reply.body);
        if (walked.outcome == ListTextRead::Outcome::Rows)
            return ApiAnswer<StaffDirectory::Answer>::success(std::move(walked.rows.first()));
    }
    const auto body = reply.statusIn({200}) ? ApiRequest::decodeObject(reply.body) : std::nullopt;
    // Stricter than the financials and invoices reading: "success" has to be literally true, so a
    // body that lacks it is a failure too.
    if (!body || body->value(QLatin1String("success")) != QJsonValue(true))
        return ApiAnswer<StaffDirectory::Answer>::failure(ApiRequest::loadFailureText(reply, what));
    // An object that says success but does not have the expected shape gets the "unreadable" text,
    // which keeps it apart from a refused load.
    if (auto read = StaffDirectory::readBody(*body))
        return ApiAnswer<StaffDirectory::Answer>::success(std::move(*read));
    return ApiAnswer<StaffDirectory::Answer>::failure(ApiRequest::unreadableAnswerText(what));
}

// The body is sent as the caller built it; nothing in it is checked here.
QCoro::Task<WriteOutcome> ApiPeopleCalls::addStaff(QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(QStringLiteral("/pathology/staff")), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiPeopleCalls::changeStaff(RecordId id, QJsonObject body)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("PUT", ApiRequest::apiUrl(staffPath(id)), body);
    co_return ApiRequest::writeOutcome(reply);
}

QCoro::Task<WriteOutcome> ApiPeopleCalls::removeStaff(RecordId id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("DELETE", ApiRequest::apiUrl(staffPath(id)));
    co_return ApiRequest::writeOutcome(reply);
}

// The request has no body and names no wanted status, so the caller cannot tell from the outcome
// which status the account now has and should load the list again.
QCoro::Task<WriteOutcome> ApiPeopleCalls::switchStaffStatus(RecordId id)
{
    const HttpReply reply = co_await ApiRequest::sendStandard("POST", ApiRequest::apiUrl(staffPath(id, QStringLiteral("/toggle"))));
    co_return ApiRequest::writeOutcome(reply);
}

// The password travels in the JSON body and not in the path, which holds the account's id only.
QCoro::Task<WriteOutcome> ApiPeopleCalls::setStaffPassword(RecordId id, QString password)
{
    const QJsonObject payload{{QStringLiteral("password"), password}};
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "POST", ApiRequest::apiUrl(staffPath(id, QStringLiteral("/reset-password"))), payload);
    co_return ApiRequest::writeOutcome(reply);
}

// Sends the given ids as one list, not as a difference from an earlier one, so the caller has to
// pass each permission the request is meant to name.
QCoro::Task<WriteOutcome> ApiPeopleCalls::setStaffPermissions(RecordId id, QList<RecordId> permissionIds)
{
    const QJsonObject payload{{QStringLiteral("permissions"), RecordId::json(permissionIds)}};
    const HttpReply reply = co_await ApiRequest::sendStandard(
        "PUT", ApiRequest::apiUrl(staffPath(id, QStringLiteral("/permissions"))), payload);
    co_return ApiRequest::writeOutcome(reply);
}
