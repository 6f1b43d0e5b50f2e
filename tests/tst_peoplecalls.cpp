/*
 * Checks the requests that the ApiService calls for staff, doctors and patients send, and how they
 * read the answers, against a fake server that records what arrives. A test first registers the
 * answers for a method and path, then runs the call to its end, and last compares both the result
 * and the recorded requests. Two rules run through the cases: reading a list may move on to a
 * second route after a failure, while a payout moves on only after a 404, because a payment may
 * already have been made. A write ends as Done, Refused or Unknown, the last for answers that
 * leave open what the server did.
 */
#include "models/UserModel.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using ResultCall = std::function<ApiResult()>;
using WriteCall = std::function<WriteOutcome()>;
// Qt Test keeps table cells as QVariant, so a type of our own needs a metatype before addColumn
// and QFETCH can use it. The macro takes one plain name, which is why the std::function types have
// an alias.
Q_DECLARE_METATYPE(WriteOutcome::Kind)
Q_DECLARE_METATYPE(ResultCall)
Q_DECLARE_METATYPE(WriteCall)
Q_DECLARE_METATYPE(FakeResponse)

namespace {
// Stands for an error page where JSON is expected. Several tests send it labelled as
// application/json, so only the attempt to parse it shows that it is not.
const QByteArray kHtml = "<html><body><h1>500 Internal Server Error</h1></body></html>";
// Unwraps the result of RecordId::of without a check, so pass only ids that RecordId::of accepts,
// as the literals here are.
RecordId staffId(qint64 id) { return *RecordId::of(id); }
const QJsonArray kPatients{QJsonObject{{"id", 41}, {"name", "Anil Kumar"}, {"patient_id_str", "PAT-0041"}}};
} // namespace

// The sign-in below supplies values that later checks depend on: the token staff-token must come
// back in the Authorization header and the pathology id 4 in X-Pathology-ID. Change them here and
// the header checks fail.
class TestPeopleCalls : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn(QStringLiteral("staff-token"), {{"id", 1}, {"name", "Admin"}, {"pathology_id", 4}}); }

    // Returns the list by value, so a result kept in a variable does not grow with later requests.
    // The tests index it in the order of sending: the first route is at 0, the second at 1.
    QList<RecordedRequest> sent() const { return server().requests(); }

private Q_SLOTS:
    // ---- Staff --------------------------------------------------------------------

    void staffRequests_data()
    {
        // A row holds the call as a function, not its outcome. Nothing is sent while the table is
        // built; the request goes out only when the test runs the function, after the answer has
        // been registered.
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("body");

        // The lambdas capture these objects by value because they run after this slot has
        // returned. The expected body comes from the same ApiService::jsonBody, so the row proves
        // that the object goes out unchanged, with the null phone still in it, and not how
        // jsonBody writes it.
        const QJsonObject create{{"name", "Meera Iyer"}, {"email", "meera@lab.test"}, {"password", "s3cret-pass"},
                                 {"phone", QJsonValue::Null}, {"role", "pathology_staff"}, {"permissions", QJsonArray{1, 3}}};
        QTest::newRow("create") << WriteCall([create] { return QCoro::waitFor(ApiService::addStaff(create)); })
                                << "POST" << "/api/pathology/staff" << ApiService::jsonBody(create);
        const QJsonObject update{{"name", "Meera I."}, {"email", "meera@lab.test"}, {"phone", "+91 98450 11223"},
                                 {"permissions", QJsonArray{2}}};
        QTest::newRow("update") << WriteCall([update] { return QCoro::waitFor(ApiService::changeStaff(staffId(17), update)); })
                                << "PUT" << "/api/pathology/staff/17" << ApiService::jsonBody(update);
        QTest::newRow("delete") << WriteCall([] { return QCoro::waitFor(ApiService::removeStaff(staffId(17))); })
                                << "DELETE" << "/api/pathology/staff/17" << QByteArray();
        // An empty body is expected, not an empty JSON object. The Content-Type header is still
        // checked as application/json for this row, as for the others.
        QTest::newRow("toggle has no body") << WriteCall([] { return QCoro::waitFor(ApiService::switchStaffStatus(staffId(17))); })
                                            << "POST" << "/api/pathology/staff/17/toggle" << QByteArray();
        // The expected body is spelled out as bytes here because the call builds the object itself
        // from a plain text. The same goes for the permissions row below.
        QTest::newRow("reset password") << WriteCall([] { return QCoro::waitFor(ApiService::setStaffPassword(staffId(17), "N3w-pass!")); })
                                        << "POST" << "/api/pathology/staff/17/reset-password"
                                        << QByteArray(R"({"password":"N3w-pass!"})");
        // The ids must appear as JSON numbers in the order given: 1, 4, 9 becomes [1,4,9]. Like
        // staffId, the dereference relies on allOf accepting these values.
        QTest::newRow("permissions") << WriteCall([] {
            return QCoro::waitFor(ApiService::setStaffPermissions(staffId(17), *RecordId::allOf({1, 4, 9})));
        }) << "PUT" << "/api/pathology/staff/17/permissions" << QByteArray(R"({"permissions":[1,4,9]})");
    }
    void staffRequests()
    {
        QFETCH(WriteCall, call);
        QFETCH(QString, method);
        QFETCH(QString, target);
        QFETCH(QByteArray, body);

        const QJsonObject answer{{"success", true}, {"message", "Done"}};
        // The wildcard answers whichever path under /api the call picks, so a wrong path shows up
        // as a clear mismatch of the target below instead of as a failed call.
        server().onJson(method, "/api/*", 200, answer);
        QVERIFY(call().done());
        // Exactly one request: a staff write has no second route and is not repeated.
        QCOMPARE(sent().size(), 1);
        const RecordedRequest request = sent().first();
        QCOMPARE(request.method, method);
        QCOMPARE(request.target, target);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer staff-token"));
        // The 4 is the pathology_id from signIn, sent as text.
        QCOMPARE(request.header("X-Pathology-ID"), QByteArray("4"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    void staffAnswers_data()
    {
        // The columns status and answer are what the server sends; kind and message are what the
        // caller must get. The status is also expected back unchanged in the outcome.
        QTest::addColumn<WriteCall>("call");
        QTest::addColumn<QString>("method");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");

        using Kind = WriteOutcome::Kind;
        const QJsonObject body{{"name", "X"}};
        const WriteCall create = [body] { return QCoro::waitFor(ApiService::addStaff(body)); };
        const WriteCall update = [body] { return QCoro::waitFor(ApiService::changeStaff(staffId(3), body)); };
        const WriteCall remove = [] { return QCoro::waitFor(ApiService::removeStaff(staffId(3))); };
        const WriteCall toggle = [] { return QCoro::waitFor(ApiService::switchStaffStatus(staffId(3))); };
        const WriteCall reset = [] { return QCoro::waitFor(ApiService::setStaffPassword(staffId(3), "abcdefgh")); };
        // An empty list of permissions is a valid argument: the request is still sent, as the
        // count of one request in staffAnswers shows.
        const WriteCall perms = [] { return QCoro::waitFor(ApiService::setStaffPermissions(staffId(3), {})); };
        const QByteArray created = R"({"success":true,"data":{"id":22}})";

        QTest::newRow("create 201 is done") << create << "POST" << 201 << created << Kind::Done << QString();
        // A finished write carries no message, even when the server sent one: "Saved" is dropped
        // and the outcome's message stays empty.
        QTest::newRow("update 201 is done") << update << "PUT" << 201 << QByteArray(R"({"success":true,"message":"Saved"})")
                                            << Kind::Done << QString();
        QTest::newRow("update 201 without message") << update << "PUT" << 201 << created << Kind::Done << QString();
        QTest::newRow("create 422 message") << create << "POST" << 422 << QByteArray(R"({"message":"The email has already been taken."})")
                                            << Kind::Refused << "The email has already been taken.";
        // A null message gives an empty text, the same as no message at all. No text is made up
        // for it here; a caller has to supply its own.
        QTest::newRow("create 422 null message") << create << "POST" << 422 << QByteArray(R"({"message":null})")
                                                 << Kind::Refused << QString();
        QTest::newRow("delete 404") << remove << "DELETE" << 404 << QByteArray(R"({"message":"Not found"})")
                                    << Kind::Refused << "Not found";
        // A 500 is Unknown and not Refused, since the server may have removed the account before
        // it failed. Telling the user that nothing happened could be wrong.
        QTest::newRow("delete 500 html") << remove << "DELETE" << 500 << kHtml << Kind::Unknown << QString();
        QTest::newRow("toggle 403") << toggle << "POST" << 403 << QByteArray("{}") << Kind::Refused << QString();
        QTest::newRow("reset 422") << reset << "POST" << 422 << QByteArray(R"({"errors":{}})") << Kind::Refused << QString();
        // A readable body does not change this: with a 500, even a plain success false stays
        // Unknown, so the status is what decides.
        QTest::newRow("permissions 500 json") << perms << "PUT" << 500 << QByteArray(R"({"success":false})")
                                              << Kind::Unknown << QString();
        // A 200 alone does not make a write Done. The body must be readable too, or the outcome is
        // Unknown.
        QTest::newRow("success with html body") << toggle << "POST" << 200 << kHtml << Kind::Unknown << QString();
        // With a 200 that can be read, the server's own success value counts: false turns the
        // outcome into Refused and its message is handed on.
        QTest::newRow("server's own false passed on") << toggle << "POST" << 200 << QByteArray(R"({"success":false,"message":"Owner cannot be disabled"})")
                                                      << Kind::Refused << "Owner cannot be disabled";
    }
    void staffAnswers()
    {
        QFETCH(WriteCall, call);
        QFETCH(QString, method);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);

        // Everything is sent labelled as JSON, the HTML page included, so the label gives no hint
        // that a body is unreadable.
        server().on(method, "/api/*", FakeResponse::raw(status, answer, "application/json"));
        const WriteOutcome outcome = call();
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
        QCOMPARE(outcome.status, status);
        // No outcome leads to a second attempt, not even an Unknown one, where repeating the
        // toggle could undo a change already made.
        QCOMPARE(sent().size(), 1);
    }

    void staffTimeLimit()
    {
        // The limit is 200 ms and the answer is held back for 1500 ms, so the call has to give up
        // by itself.
        ApiLimits::defaultMs = 200;
        server().onJson("PUT", "/api/pathology/staff/3", 200, QJsonObject{{"success", true}}, 1500);
        QElapsedTimer elapsed;
        elapsed.start();
        const WriteOutcome outcome = QCoro::waitFor(ApiService::changeStaff(staffId(3), {}));
        // The bound lies below the 1500 ms delay: a call that waited for the late answer would
        // fail here, while a slow machine still has plenty of room above the 200 ms limit.
        QVERIFY(elapsed.elapsed() < 1400);
        QVERIFY(outcome.unknown());
        // No answer came in time, so there is no HTTP status to report and 0 takes its place. The
        // change may still have reached the server, hence unknown.
        QCOMPARE(outcome.status, 0);
    }

    void staffListRoutes_data()
    {
        // The columns first and second hold the answers of the two routes, and asked lists the
        // paths expected in the order they are tried.
        QTest::addColumn<QList<FakeResponse>>("first");
        QTest::addColumn<QList<FakeResponse>>("second");
        QTest::addColumn<QStringList>("asked");
        QTest::addColumn<int>("listed");     // -1: a failure
        QTest::addColumn<QString>("error");  // of a failure; empty: a network error

        const QJsonObject list{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "Meera"}}}},
                               {"all_permissions", QJsonArray()}};
        const QJsonObject empty{{"success", true}, {"data", QJsonArray()}};
        const FakeResponse good = FakeResponse::json(200, list);
        const QStringList both{"/api/pathology/staff", "/api/staff"};

        // The second route has an empty list ready. A count of 1 therefore shows that the staff
        // came from the first route, and asked shows that the second was left alone.
        QTest::newRow("first route answers") << QList<FakeResponse>{good} << QList<FakeResponse>{FakeResponse::json(200, empty)}
                                             << QStringList{"/api/pathology/staff"} << 1 << QString();
        // An empty list is a proper answer with 0 staff, not a failure.
        QTest::newRow("first 404, second 200") << QList<FakeResponse>{FakeResponse::json(404, QJsonObject{{"message", "Not found"}})}
                                               << QList<FakeResponse>{FakeResponse::json(200, empty)} << both << 0 << QString();
        QTest::newRow("first 500 html") << QList<FakeResponse>{FakeResponse::raw(500, kHtml)}
                                        << QList<FakeResponse>{good} << both << 1 << QString();
        // The status is fine, but the body is a bare array where an object is expected, so it
        // counts as a failure and the second route is tried.
        QTest::newRow("first 200 with a list") << QList<FakeResponse>{FakeResponse::json(200, QJsonArray{1})}
                                               << QList<FakeResponse>{good} << both << 1 << QString();
        // When both routes fail, the error describes the second one: its "Forbidden" is shown, and
        // the 500 of the first is not.
        QTest::newRow("second refuses with message") << QList<FakeResponse>{FakeResponse::json(500, QJsonObject())}
                                                     << QList<FakeResponse>{FakeResponse::json(403, QJsonObject{{"message", "Forbidden"}})}
                                                     << both << -1 << "Forbidden";
        // Without a message from the server, the error is put together from a fixed text and the
        // status of the second route.
        QTest::newRow("second refuses without message") << QList<FakeResponse>{FakeResponse::json(404, QJsonObject())}
                                                        << QList<FakeResponse>{FakeResponse::json(404, QJsonObject())}
                                                        << both << -1 << "Failed to load staff accounts: HTTP 404";
        QTest::newRow("second html") << QList<FakeResponse>{FakeResponse::json(404, QJsonObject())}
                                     << QList<FakeResponse>{FakeResponse::raw(502, kHtml)} << both << -1
                                     << "Failed to load staff accounts: HTTP 502";
    }
    void staffListRoutes()
    {
        QFETCH(QList<FakeResponse>, first);
        QFETCH(QList<FakeResponse>, second);
        QFETCH(QStringList, asked);
        QFETCH(int, listed);
        QFETCH(QString, error);

        server().onSequence("GET", "/api/pathology/staff", first);
        server().onSequence("GET", "/api/staff", second);
        const ApiAnswer<StaffDirectory::Answer> answer = waitForAnswer(ApiService::loadStaff());
        if (listed < 0) {
            QVERIFY(!answer.ok());
            QCOMPARE(answer.error(), error);
        } else {
            QVERIFY2(answer.ok(), qPrintable(answer.error()));
            // The staff list is itself optional inside a good answer, so it must be checked before
            // the dereference below.
            QVERIFY(answer.value().staff);
            QCOMPARE(answer.value().staff->size(), listed);
        }
        QStringList paths;
        for (const auto &r : sent())
            paths << r.target;
        // Compares the whole list of paths, so an extra request, a missing one or a wrong order
        // fails alike.
        QCOMPARE(paths, asked);
        // The fallback request must be signed in as well, not just the first.
        for (const auto &r : sent())
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer staff-token"));
    }

    void staffListAfterTimeLimit()
    {
        // Reading a list changes nothing on the server, so a time-out on the first route may move
        // on to the second. A payout must not do that; see payoutTimeLimitStops.
        ApiLimits::defaultMs = 250;
        const QJsonObject list{{"success", true}, {"data", QJsonArray()}};
        server().onJson("GET", "/api/pathology/staff", 200, list, 1500);
        server().onJson("GET", "/api/staff", 200, list);
        const ApiAnswer<StaffDirectory::Answer> answer = waitForAnswer(ApiService::loadStaff());
        QVERIFY(answer.ok());
        QCOMPARE(answer.value().staff->size(), 0);
        QCOMPARE(server().requests("GET", "/api/staff").size(), 1);
    }

    // ---- Doctors ------------------------------------------------------------------

    void doctorAnswers_data()
    {
        QTest::addColumn<bool>("update");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        // The column has three states. Undefined means that the call returns no doctor, null means
        // a doctor without an id, and a number is the id the doctor must have.
        QTest::addColumn<QJsonValue>("id");   // undefined: no doctor

        const QByteArray data = R"({"success":true,"data":{"id":12,"name":"Dr. Kavita Rao","phone":"+91 90000 12345"}})";
        QTest::newRow("create 201") << false << 201 << data << QJsonValue(12);
        QTest::newRow("create 200") << false << 200 << data << QJsonValue(12);
        QTest::newRow("update 200") << true << 200 << data << QJsonValue(12);
        // Creating accepts 200 and 201, updating only 200. The body is the same readable doctor as
        // in the row above, so the status alone makes the difference. Staff and patient updates do
        // take a 201 as done.
        QTest::newRow("update 201 is no success") << true << 201 << data << QJsonValue(QJsonValue::Undefined);
        // This row and the two below it fix that data must be an object: missing, null or a list
        // all give no doctor, even with a 201.
        QTest::newRow("no data") << false << 201 << QByteArray(R"({"success":true})") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null data") << false << 201 << QByteArray(R"({"success":true,"data":null})") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("data is a list") << false << 201 << QByteArray(R"({"data":[{"id":1}]})") << QJsonValue(QJsonValue::Undefined);
        // The server stored the doctor, but the record cannot be read: no made-up doctor 1.
        QTest::newRow("id as text") << false << 201 << QByteArray(R"({"data":{"id":"5","name":"Dr. X"}})") << QJsonValue(QJsonValue::Undefined);
        // A missing id is allowed where an id of the wrong type is not: the doctor is returned
        // with an empty id, so code that uses the id must check it first.
        QTest::newRow("doctor without id") << false << 201 << QByteArray(R"({"data":{"name":"Dr. X"}})") << QJsonValue(QJsonValue::Null);
        QTest::newRow("422") << false << 422 << QByteArray(R"({"message":"The phone field is required."})") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("500 html") << true << 500 << kHtml << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("200 html") << false << 200 << kHtml << QJsonValue(QJsonValue::Undefined);
    }
    void doctorAnswers()
    {
        QFETCH(bool, update);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QJsonValue, id);

        // The body includes an empty email and a null image on purpose: the comparison at the end
        // requires both to be sent as they are, neither dropped nor replaced.
        const QJsonObject body{{"name", "Dr. Kavita Rao"}, {"specialization", "General Physician"},
                               {"clinic", "Rao Family Clinic"}, {"phone", "+91 90000 12345"}, {"email", ""},
                               {"image", QJsonValue::Null}, {"commission_type", "percentage"}, {"commission_value", 12.5}};
        server().on(update ? "PUT" : "POST", "/api/*", FakeResponse::raw(status, answer, "application/json"));
        const std::optional<DoctorModel> doctor = update ? QCoro::waitFor(ApiService::updateDoctor(*RecordId::of(12), body))
                                                         : QCoro::waitFor(ApiService::createDoctor(body));
        QCOMPARE(bool(doctor), !id.isUndefined());
        // Turns the optional id into the form of the column: 12 becomes the JSON number 12, and an
        // empty id becomes null.
        if (doctor)
            QCOMPARE(doctor->id ? QJsonValue(*doctor->id) : QJsonValue(QJsonValue::Null), id);

        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().target, update ? QStringLiteral("/api/pathology/doctors/12") : QStringLiteral("/api/pathology/doctors"));
        QCOMPARE(sent().first().json(), body);
    }

    void loadDoctors_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        // A failure shows the one text of a list that did not load; why it failed is logged.
        QTest::addColumn<QString>("why");
        // Each doctor is shown as id|name|specialization|rating, with "-" for an id or rating that
        // is not there. In this list a text id of digits is read, "9" giving 9, and "doc-12"
        // leaves the doctor without an id but still listed. The answer to a single create is
        // stricter: there the id "5" gives no doctor.
        QTest::newRow("as the list shows them")
            << 200 << QByteArray(R"({"success":true,"data":[{"id":7,"name":"Dr. Kavita Rao","specialization":"General Physician","rating":4.5},
                                                            {"id":"doc-12","name":"Dr. Sameer Joshi"},{"id":"9"}]})")
            << QStringList{"7|Dr. Kavita Rao|General Physician|4.5", "-|Dr. Sameer Joshi||-", "9|||-"} << QString();
        const QStringList failed{"error: " + ApiService::kDoctorsNotLoaded};
        // The name is a number, which makes the doctor unreadable. The whole list fails then, so
        // that a shortened list cannot pass for a complete one.
        QTest::newRow("one unreadable doctor fails the list")
            << 200 << QByteArray(R"({"success":true,"data":[{"id":1,"name":5}]})") << failed
            << "Failed to load doctors: the server's answer could not be read.";
        QTest::newRow("server error keeps its message")
            << 500 << QByteArray(R"({"success":false,"message":"Server Error"})") << failed << "Server Error";
        QTest::newRow("no list") << 200 << QByteArray(R"({"success":true})") << failed
                                 << "Failed to load doctors: the server's answer could not be read.";
    }
    void loadDoctors()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        QFETCH(QString, why);
        server().on("GET", "/api/pathology/doctors", FakeResponse::raw(status, body, "application/json"));
        // Besides keeping the warning out of the output, ignoreMessage fails the test if the
        // warning does not appear, so this is the check of the logged reason. The text is escaped
        // because its full stops would otherwise match any character.
        if (!why.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^doctors not loaded: \"" + QRegularExpression::escape(why) + "\"$"));
        const ApiAnswer<QList<DoctorModel>> answer = waitForAnswer(ApiService::loadDoctors());
        QStringList lines;
        if (!answer)
            lines << "error: " + answer.error();
        else
            for (const DoctorModel &d : answer.value())
                lines << QStringList{d.id ? QString::number(*d.id) : "-", d.name, d.specialization,
                                     d.rating ? QString::number(*d.rating) : "-"}.join('|');
        QCOMPARE(lines, shown);
        QCOMPARE(sent().constLast().path, QStringLiteral("/api/pathology/doctors"));
        QCOMPARE(sent().constLast().header("Authorization"), QByteArray("Bearer staff-token"));
    }

    void doctorTimeLimit()
    {
        ApiLimits::defaultMs = 200;
        // The late answer holds a readable doctor with id 3, so only the time limit can be the
        // reason for the empty result.
        server().onJson("POST", "/api/pathology/doctors", 201, QJsonObject{{"data", QJsonObject{{"id", 3}}}}, 1500);
        QVERIFY(!QCoro::waitFor(ApiService::createDoctor({{"name", "Dr. Slow"}})));
    }

    void doctorPickedImage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("portrait.png");
        // The content holds bytes such as 0x89 and 0xff that are not valid text, so the comparison
        // below succeeds only if the file is read as raw bytes.
        const QByteArray bytes("\x89PNG\r\n\x1a\n-picture-bytes-\xff\x00\x01", 24);
        {
            // The inner block closes the file, which writes out what is still buffered, before the
            // calls below read it.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        }
        server().onJson("POST", "/api/pathology/doctors", 201, QJsonObject{{"data", QJsonObject{{"id", 30}}}});
        server().onJson("PUT", "/api/pathology/doctors/30", 200, QJsonObject{{"data", QJsonObject{{"id", 30}}}});

        // The body still names an old picture. A picked file takes its place: the key image
        // disappears and image_base64 carries the content, so the server does not get two pictures
        // to choose from.
        const QJsonObject body{{"name", "Dr. Sen"}, {"image", "https://cdn.lab.test/old.jpg"}};
        QVERIFY(QCoro::waitFor(ApiService::createDoctor(body, path)));
        QVERIFY(QCoro::waitFor(ApiService::updateDoctor(*RecordId::of(30), body, path)));
        QCOMPARE(sent().size(), 2);
        for (const RecordedRequest &request : sent()) {
            const QJsonObject payload = request.json();
            QVERIFY(!payload.contains("image"));
            QCOMPARE(payload.value("name"), QJsonValue("Dr. Sen"));
            // The prefix is image/jpeg although the picked file is a .png: the expected text is
            // the same for both.
            QCOMPARE(payload.value("image_base64").toString(),
                     QStringLiteral("data:image/jpeg;base64,") + QString::fromLatin1(bytes.toBase64()));
        }
    }

    void doctorImageTextIsNeverReadAsAFile()
    {
        // A path that came back from the server names a file on this computer: it goes
        // back as text, and the file stays unread.
        QTemporaryDir dir;
        const QString secret = dir.filePath("id_rsa");
        {
            QFile file(secret);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("PRIVATE KEY");
        }
        // The answer is a good one, so the update succeeds and the test can look at what was sent.
        server().onJson("PUT", "/api/pathology/doctors/8", 200, QJsonObject{{"data", QJsonObject{{"id", 8}}}});
        const QJsonObject body{{"name", "Dr. Sen"}, {"image", secret}};
        QVERIFY(QCoro::waitFor(ApiService::updateDoctor(*RecordId::of(8), body)));
        QCOMPARE(sent().first().json(), body);
        QVERIFY(!sent().first().body.contains("PRIVATE"));

        // An empty path counts as no picked file, the same as leaving the argument out, so the
        // body again goes out unchanged.
        QVERIFY(QCoro::waitFor(ApiService::updateDoctor(*RecordId::of(8), body, QString())));
        QCOMPARE(sent().last().json(), body);
    }

    void doctorPickedImageUnreadable_data()
    {
        // The rows name entries of a temporary folder set up by the test: gone.jpg is not created,
        // folder is a directory, and empty.jpg has no bytes.
        QTest::addColumn<QString>("name");
        QTest::newRow("missing file") << "gone.jpg";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("empty file") << "empty.jpg";
    }
    void doctorPickedImageUnreadable()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("folder"));
        QFile empty(dir.filePath("empty.jpg"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();

        // An answer with a doctor is ready, so a request that did go out would succeed and fail
        // the check below. The call must stop before sending; otherwise a doctor would be stored
        // without the picture the user picked.
        server().onJson("POST", "/api/pathology/doctors", 201, QJsonObject{{"data", QJsonObject{{"id", 1}}}});
        QVERIFY(!QCoro::waitFor(ApiService::createDoctor({{"name", "Dr. Sen"}}, dir.filePath(name))));
        QCOMPARE(sent().size(), 0);
    }

    void deleteDoctor_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<WriteOutcome::Kind>("expected");
        using Kind = WriteOutcome::Kind;
        QTest::newRow("200") << 200 << Kind::Done;
        QTest::newRow("204") << 204 << Kind::Done;
        QTest::newRow("404") << 404 << Kind::Refused;
        QTest::newRow("500") << 500 << Kind::Unknown;
    }
    void deleteDoctor()
    {
        QFETCH(int, status);
        QFETCH(WriteOutcome::Kind, expected);
        // Only the 200 row says success true in its body. The 204 row is given false and must
        // still be Done.
        server().onJson("DELETE", "/api/pathology/doctors/{id}", status, QJsonObject{{"success", status == 200}});
        QCOMPARE(QCoro::waitFor(ApiService::removeDoctor(*RecordId::of(44))).kind, expected);
        QCOMPARE(sent().first().target, QStringLiteral("/api/pathology/doctors/44"));
    }

    void payout_data()
    {
        // The column requests tells how far the call went: 1 if it stopped at the first route, 2
        // if it asked the second.
        QTest::addColumn<QList<FakeResponse>>("first");
        QTest::addColumn<QList<FakeResponse>>("second");
        QTest::addColumn<int>("requests");
        QTest::addColumn<WriteOutcome::Kind>("paid");
        using Kind = WriteOutcome::Kind;
        const FakeResponse ok = FakeResponse::json(200, QJsonObject{{"success", true}});
        const FakeResponse created = FakeResponse::json(201, QJsonObject{{"success", true}});
        const FakeResponse missing = FakeResponse::json(404, QJsonObject{{"message", "Not found"}});

        // The second route would also pay, so the count of 1 matters here: a second request would
        // pay the doctor twice.
        QTest::newRow("first 200") << QList<FakeResponse>{ok} << QList<FakeResponse>{ok} << 1 << Kind::Done;
        QTest::newRow("first 201") << QList<FakeResponse>{created} << QList<FakeResponse>{ok} << 1 << Kind::Done;
        // A 404 says that the route does not exist, so nothing was paid and the second route may
        // be asked. It is the one status in this table that moves on.
        QTest::newRow("404 then 201") << QList<FakeResponse>{missing} << QList<FakeResponse>{created} << 2 << Kind::Done;
        // After moving on, the second answer decides alone: a 500 there may have paid, so the
        // result is Unknown although the first route did nothing.
        QTest::newRow("404 then 500") << QList<FakeResponse>{missing} << QList<FakeResponse>{FakeResponse::raw(500, kHtml)} << 2 << Kind::Unknown;
        QTest::newRow("404 then 404") << QList<FakeResponse>{missing} << QList<FakeResponse>{missing} << 2 << Kind::Refused;
        // The first route may already have paid: a server error never moves on.
        QTest::newRow("500 stops") << QList<FakeResponse>{FakeResponse::raw(500, kHtml)} << QList<FakeResponse>{ok} << 1 << Kind::Unknown;
        QTest::newRow("422 stops") << QList<FakeResponse>{FakeResponse::json(422, QJsonObject{{"message", "No unpaid commission"}})}
                                   << QList<FakeResponse>{ok} << 1 << Kind::Refused;
        // A 405 does not move on either, so the condition is exactly a 404 and not any client
        // error.
        QTest::newRow("405 stops") << QList<FakeResponse>{FakeResponse::json(405, QJsonObject())} << QList<FakeResponse>{ok} << 1 << Kind::Refused;
    }
    void payout()
    {
        QFETCH(QList<FakeResponse>, first);
        QFETCH(QList<FakeResponse>, second);
        QFETCH(int, requests);
        QFETCH(WriteOutcome::Kind, paid);

        server().onSequence("POST", "/api/pathology/doctors/7/payout", first);
        server().onSequence("POST", "/api/doctors/7/payout", second);
        QCOMPARE(QCoro::waitFor(ApiService::payDoctorCommission(*RecordId::of(7), "bank_transfer", Money::ofRupees(1250.5))).kind, paid);

        const QList<RecordedRequest> all = sent();
        QCOMPARE(all.size(), requests);
        QCOMPARE(all[0].target, QStringLiteral("/api/pathology/doctors/7/payout"));
        const QJsonObject body = all[0].json();
        // The amount travels as a JSON number in rupees with its fraction, 1250.5, not as text or
        // as a count of paise.
        QCOMPARE(body.value("amount"), QJsonValue(1250.5));
        QCOMPARE(body.value("payment_mode"), QJsonValue("bank_transfer"));
        QVERIFY(body.value("remarks").toString().contains("Quillon"));
        // QJsonObject returns its keys sorted, so the order here is alphabetical and says nothing
        // about the order in which the body was filled. A new field in the body has to be added to
        // this list.
        QCOMPARE(body.keys(), QStringList({"amount", "payment_mode", "remarks"}));
        if (requests == 2) {
            // The second request repeats the first byte for byte under the same Idempotency-Key,
            // so a server that honours the key can tell that both are one and the same payout.
            QCOMPARE(all[1].target, QStringLiteral("/api/doctors/7/payout"));
            QCOMPARE(all[1].body, all[0].body);
            QCOMPARE(all[1].header("Idempotency-Key"), all[0].header("Idempotency-Key"));
            QCOMPARE(all[1].header("Authorization"), QByteArray("Bearer staff-token"));
        }
    }

    // A payout whose amount is not known (negative, past the money limit, not a number) is
    // refused here, and neither route hears of it; its body never carries an amount.
    void payoutOfAnAmountNotKnownSendsNothing_data()
    {
        QTest::addColumn<Money>("amount");
        QTest::newRow("not known") << Money();
        QTest::newRow("negative") << Money::ofRupees(-100.0);
        QTest::newRow("past the limit") << Money::ofRupees(1e18);
    }
    void payoutOfAnAmountNotKnownSendsNothing()
    {
        QFETCH(Money, amount);
        server().onJson("POST", "/api/pathology/doctors/7/payout", 200, QJsonObject{{"success", true}});
        // Refused, not Unknown: nothing left this computer, so it is certain that no money moved.
        QVERIFY(QCoro::waitFor(ApiService::payDoctorCommission(*RecordId::of(7), "cash", amount)).refused());
        QVERIFY(sent().isEmpty());
        QVERIFY(!ApiService::payoutBody("cash", amount).contains("amount"));
    }

    void payoutTimeLimitStops()
    {
        ApiLimits::defaultMs = 200;
        server().onJson("POST", "/api/pathology/doctors/7/payout", 200, QJsonObject{{"success", true}}, 1500);
        // The second route would answer at once, which makes the last check meaningful. The first
        // may have paid after the limit ran out, so the result is Unknown and the second must not
        // be asked.
        server().onJson("POST", "/api/doctors/7/payout", 200, QJsonObject{{"success", true}});
        QVERIFY(QCoro::waitFor(ApiService::payDoctorCommission(*RecordId::of(7), "cash", Money::ofRupees(100.0))).unknown());
        QVERIFY(server().requests("POST", "/api/doctors/7/payout").isEmpty());
    }

    // ---- Patients -----------------------------------------------------------------

    void patientQuery_data()
    {
        QTest::addColumn<QJsonValue>("search");   // undefined: no search given
        QTest::addColumn<QString>("target");
        // No search and an empty search give the same address, without a search parameter.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "/api/pathology/patients";
        QTest::newRow("empty") << QJsonValue("") << "/api/pathology/patients";
        // A blank becomes %20 and not a plus sign.
        QTest::newRow("blank") << QJsonValue("new patient") << "/api/pathology/patients?search=new%20patient";
        // Unencoded, the & would start a new parameter and the # would cut off the rest of the
        // address, so the server would search for "a" only.
        QTest::newRow("query marks") << QJsonValue("a&b=c/d?e#f") << "/api/pathology/patients?search=a%26b%3Dc%2Fd%3Fe%23f";
        QTest::newRow("marks kept") << QJsonValue("O'Brien (Jr)!*~-_.") << "/api/pathology/patients?search=O'Brien%20(Jr)!*~-_.";
        // A plus sign has to become %2B, because many servers read a bare one in a query as a
        // blank and would lose the start of a phone number such as +91.
        QTest::newRow("plus and percent") << QJsonValue("+91 100%") << "/api/pathology/patients?search=%2B91%20100%25";
        // Letters outside ASCII are encoded as their UTF-8 bytes: á gives C3 A1, and श gives E0 A4
        // B6.
        QTest::newRow("non-ASCII") << QJsonValue("Rávi श") << "/api/pathology/patients?search=R%C3%A1vi%20%E0%A4%B6";
        // The text is taken literally, even if it looks encoded. Its percent sign becomes %25, so
        // a%20b is sent as a%2520b and the server gets back the very text that was typed.
        QTest::newRow("already encoded text") << QJsonValue("a%20b") << "/api/pathology/patients?search=a%2520b";
    }
    void patientQuery()
    {
        QFETCH(QJsonValue, search);
        QFETCH(QString, target);
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"data", kPatients}});
        // An undefined cell becomes an empty optional, while the "empty" row passes an optional
        // that holds an empty text. Both forms of the argument are covered this way.
        const std::optional<QString> text = search.isUndefined() ? std::nullopt : std::optional<QString>(search.toString());
        const ApiResult result = QCoro::waitFor(ApiService::fetchPatients(text));
        // The server's answer has no success field here; the result adds its own and places the
        // list under data.
        QCOMPARE(result.map(), (QJsonObject{{"success", true}, {"data", kPatients}}));
        QCOMPARE(sent().size(), 1);
        QCOMPARE(sent().first().target, target);
        // Decodes the recorded query again: whatever the encoding looks like, the server must be
        // able to recover the exact search text.
        if (!search.isUndefined() && !search.toString().isEmpty())
            QCOMPARE(sent().first().queryItems().queryItemValue("search", QUrl::FullyDecoded), search.toString());
    }

    void patientListRoutes_data()
    {
        QTest::addColumn<QList<FakeResponse>>("first");
        QTest::addColumn<QList<FakeResponse>>("second");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QJsonObject>("expected");

        const QJsonObject page{{"data", kPatients}, {"total", 3}, {"current_page", 1}};
        // A paged answer is handed over with its total and current_page. The total of 3 does not
        // match the single patient in the list, and is passed on as it came.
        QTest::newRow("page object kept whole") << QList<FakeResponse>{FakeResponse::json(200, QJsonObject{{"success", true}, {"data", page}})}
                                                << QList<FakeResponse>{} << 1
                                                << QJsonObject{{"success", true}, {"data", page}};
        // When data is missing, the whole body takes its place. The caller then finds the patients
        // one level down, under data and patients.
        QTest::newRow("no data: whole body") << QList<FakeResponse>{FakeResponse::json(200, QJsonObject{{"patients", kPatients}})}
                                             << QList<FakeResponse>{} << 1
                                             << QJsonObject{{"success", true}, {"data", QJsonObject{{"patients", kPatients}}}};
        // A null data is treated like a missing one, so the body, null included, ends up under
        // data.
        QTest::newRow("null data: whole body") << QList<FakeResponse>{FakeResponse::json(200, QJsonObject{{"data", QJsonValue::Null}})}
                                               << QList<FakeResponse>{} << 1
                                               << QJsonObject{{"success", true}, {"data", QJsonObject{{"data", QJsonValue::Null}}}};
        // For this list the status decides and the server's success false is overwritten with
        // true. Staff writes do the opposite and turn it into Refused.
        QTest::newRow("server false still handed over") << QList<FakeResponse>{FakeResponse::json(200, QJsonObject{{"success", false}, {"data", kPatients}})}
                                                        << QList<FakeResponse>{} << 1
                                                        << QJsonObject{{"success", true}, {"data", kPatients}};
        // A bare array is not accepted as an answer, though it holds the right patients, and the
        // second route is asked.
        QTest::newRow("list falls back") << QList<FakeResponse>{FakeResponse::json(200, kPatients)}
                                         << QList<FakeResponse>{FakeResponse::json(200, QJsonObject{{"data", kPatients}})} << 2
                                         << QJsonObject{{"success", true}, {"data", kPatients}};
        QTest::newRow("500 falls back") << QList<FakeResponse>{FakeResponse::raw(500, kHtml)}
                                        << QList<FakeResponse>{FakeResponse::json(200, QJsonObject{{"data", kPatients}})} << 2
                                        << QJsonObject{{"success", true}, {"data", kPatients}};
        // The result is just success false: neither server message appears in the map. A 401 on
        // the first route also moves on to the second, unlike in a payout, since this only reads.
        QTest::newRow("both fail") << QList<FakeResponse>{FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}})}
                                   << QList<FakeResponse>{FakeResponse::json(404, QJsonObject{{"message", "Not found"}})} << 2
                                   << QJsonObject{{"success", false}};
    }
    void patientListRoutes()
    {
        QFETCH(QList<FakeResponse>, first);
        QFETCH(QList<FakeResponse>, second);
        QFETCH(int, requests);
        QFETCH(QJsonObject, expected);

        server().onSequence("GET", "/api/pathology/patients", first);
        // An empty cell marks a row in which the second route must not be needed, so no answer is
        // registered for it.
        if (!second.isEmpty())
            server().onSequence("GET", "/api/patients", second);
        QCOMPARE(QCoro::waitFor(ApiService::fetchPatients(QStringLiteral("Anil K"))).map(), expected);
        QCOMPARE(sent().size(), requests);
        // The fallback has to carry the search along, or it would return all patients as if they
        // matched.
        if (requests == 2)
            QCOMPARE(sent()[1].target, QStringLiteral("/api/patients?search=Anil%20K"));
    }

    void patientListAfterTimeLimit()
    {
        ApiLimits::defaultMs = 250;
        // The late first route has an empty list and the second has a patient, so the compared
        // data shows which one was used.
        server().onJson("GET", "/api/pathology/patients", 200, QJsonObject{{"data", QJsonArray()}}, 1500);
        server().onJson("GET", "/api/patients", 200, QJsonObject{{"data", kPatients}});
        QCOMPARE(QCoro::waitFor(ApiService::fetchPatients()).data(), QJsonValue(kPatients));
    }

    void patientKeyEncoding_data()
    {
        QTest::addColumn<QString>("key");
        // The key is free text from the caller and must remain one single segment of the path. The
        // rows show what would happen to the address otherwise.
        QTest::addColumn<QString>("target");   // empty: nothing may be sent
        QTest::newRow("server id") << "41" << "/api/pathology/patients/41";
        QTest::newRow("patient-id text") << "PAT-0041" << "/api/pathology/patients/PAT-0041";
        // Left as it is, this key would lead from patients/../staff/3 to the staff member 3, and
        // the delete would hit that account. With each slash as %2F it remains the name of a
        // patient.
        QTest::newRow("climbing path") << "../staff/3" << "/api/pathology/patients/..%2Fstaff%2F3";
        // A bare ? would turn the rest into a query and a bare # would drop it, so patient 7 would
        // be changed instead of the one named.
        QTest::newRow("query and fragment") << "7?force=1#x" << "/api/pathology/patients/7%3Fforce%3D1%23x";
        QTest::newRow("blank and percent") << "PAT 10%" << "/api/pathology/patients/PAT%2010%25";
        // The backslash is encoded too, since URL handling may treat it like a slash.
        QTest::newRow("backslash") << "..\\..\\staff" << "/api/pathology/patients/..%5C..%5Cstaff";
        // Encoding does not help here: a dot is a plain character in an address, and the segments
        // "." and ".." are resolved away. Such a key must be refused before anything is sent.
        QTest::newRow("dot dot") << ".." << "";
        QTest::newRow("dot") << "." << "";
        // An empty key would leave the address of the whole patient list, so it is refused as
        // well.
        QTest::newRow("empty") << "" << "";
    }
    void patientKeyEncoding()
    {
        QFETCH(QString, key);
        QFETCH(QString, target);

        // The wildcards answer any path under /api, so a key that broke out of patients would
        // succeed and be seen in the recorded target.
        server().onJson("PUT", "/api/*", 200, QJsonObject{{"success", true}});
        server().onJson("DELETE", "/api/*", 200, QJsonObject{{"success", true}});
        PatientChanges changes;
        changes.name = QStringLiteral("Anil Kumar");
        changes.age = 52;
        changes.gender = QStringLiteral("Male");
        changes.phone = QStringLiteral("9876543210");
        changes.address = QStringLiteral("Pune");
        const WriteOutcome updated = QCoro::waitFor(ApiService::savePatientChanges(key, changes));
        const WriteOutcome deleted = QCoro::waitFor(ApiService::removePatient(key));

        // Refused without a request, so the messages come from ApiService itself, one for each
        // kind of change. When the server refuses, its own message is used, or an empty one; see
        // patientChangeAnswers.
        if (target.isEmpty()) {
            QCOMPARE(sent().size(), 0);
            QVERIFY(updated.refused());
            QCOMPARE(updated.message, QStringLiteral("Failed to update patient"));
            QVERIFY(deleted.refused());
            QCOMPARE(deleted.message, QStringLiteral("Failed to delete patient"));
            return;
        }
        QCOMPARE(sent().size(), 2);
        QCOMPARE(sent()[0].method, QStringLiteral("PUT"));
        QCOMPARE(sent()[0].target, target);
        QCOMPARE(sent()[0].json(), changes.toBody());
        QCOMPARE(sent()[1].method, QStringLiteral("DELETE"));
        // The delete must encode the key in the same way as the update, hence the one target for
        // both.
        QCOMPARE(sent()[1].target, target);
        QVERIFY(updated.done() && deleted.done());
    }

    void patientChangeAnswers_data()
    {
        // True runs removePatient and false runs savePatientChanges; the two must judge the
        // answers by the same rules.
        QTest::addColumn<bool>("remove");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        QTest::newRow("update 200") << false << 200 << QByteArray(R"({"success":true,"data":{"id":41}})") << Kind::Done << QString();
        QTest::newRow("update 422 message") << false << 422 << QByteArray(R"({"message":"The age must be a number."})")
                                            << Kind::Refused << "The age must be a number.";
        // Details under errors are not turned into a message: without a message field the text is
        // empty.
        QTest::newRow("update 422 no message") << false << 422 << QByteArray(R"({"errors":{"age":["bad"]}})")
                                               << Kind::Refused << QString();
        QTest::newRow("update 201 is done") << false << 201 << QByteArray(R"({"success":true})") << Kind::Done << QString();
        QTest::newRow("delete 404") << true << 404 << QByteArray(R"({"message":"Patient not found"})")
                                    << Kind::Refused << "Patient not found";
        QTest::newRow("delete 500 html") << true << 500 << kHtml << Kind::Unknown << QString();
    }
    void patientChangeAnswers()
    {
        QFETCH(bool, remove);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(WriteOutcome::Kind, kind);
        QFETCH(QString, message);
        server().on(remove ? "DELETE" : "PUT", "/api/pathology/patients/{key}", FakeResponse::raw(status, answer, "application/json"));
        // Only the name is set. The answer is what matters here; the body of a change is checked
        // in patientKeyEncoding.
        PatientChanges changes;
        changes.name = QStringLiteral("A");
        const WriteOutcome outcome = remove ? QCoro::waitFor(ApiService::removePatient("41"))
                                            : QCoro::waitFor(ApiService::savePatientChanges("41", changes));
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.message, message);
    }
};

// The include below is needed because a class with Q_OBJECT is declared in this source file: moc's
// output for it has to be compiled here, after the class.
QTEST_GUILESS_MAIN(TestPeopleCalls)
#include "tst_peoplecalls.moc"
