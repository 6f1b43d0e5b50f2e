/*
 * Checks the client's HTTP layer from the headers and query text it sends to the results it makes
 * of the replies. Most cases give the fake server an answer, send through ApiRequest or
 * ApiService, and compare the recorded request or the ApiResult, WriteOutcome or typed list that
 * comes back. The base address, the stored session and the size limit for background reading are
 * shared static state, which cases set before they send. The program can also run itself as a
 * child process, to show what happens to a request when its application ends.
 */
#include "config/ApiConfig.h"
#include "models/UserModel.h"
#include "models/FinanceEntryDraft.h"
#include "models/LabSettingsDraft.h"
#include "services/ApiService.h"
#include "services/api/ApiRequest.h"
#include "services/StorageService.h"
#include "models/WriteOutcome.h"

#include "AwaitAnswer.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QTest>
#include <atomic>
#include <cstdio>

using Shape = std::function<ApiResult(const HttpReply &)>;
// Lets a test row carry the conversion function itself, so that one test body serves all the ways
// of reading a reply.
Q_DECLARE_METATYPE(Shape)

Q_DECLARE_METATYPE(WriteOutcome::Kind)

// Only the calls send: the façade the rest of the client reaches must not open the raw
// transport, or a page could again write a request of its own around the providers.
template <typename Door> concept OpensRawTransport =
    requires { &Door::send; } || requires { &Door::sendStandard; } || requires { &Door::sendKeyed; }
    || requires { &Door::_getHeaders; } || requires { &Door::network; };
// This check keeps the next one meaningful. If all five members were renamed, the concept would be
// false for both classes, and the check on ApiService would pass without testing anything.
static_assert(OpensRawTransport<ApiRequest>, "the check must see the transport where it is");
static_assert(!OpensRawTransport<ApiService>, "ApiService opens the raw transport");

namespace {

// This program run as `tst_apirequest --end-with-request-in-flight quit|destroyed`: a
// coroutine awaits a request that the server holds, and the application ends under it,
// through its event loop's end (quit) or by its destruction alone. What the coroutine saw
// goes to stdout.
struct SaysWhenItEnds {
    // Runs when the coroutine's locals are destroyed, so the printed line shows that its frame did
    // not stay suspended for good.
    ~SaysWhenItEnds() { std::puts("coroutine ended"); }
};

// The address is taken by value, because the coroutine keeps it across its suspension. A reference
// would point to the caller's temporary, which is gone once the call returns.
QCoro::Task<void> awaitHeldRequest(QUrl url)
{
    // Declared before the await so that it lives through the suspension; its line comes after the
    // "answered" line because it is destroyed at the end of the body.
    SaysWhenItEnds end;
    // The limit is longer than the 30 seconds the parent test waits, so an ordinary timeout cannot
    // pass for the application's closing.
    const HttpReply reply = co_await ApiRequest::send("GET", url, {}, {}, 60'000);
    std::printf("answered %d: %s\n", int(reply.answered), qPrintable(reply.errorText));
}

// Returns 0 after a full run and 3 when the request never reached the server. The application
// object is declared first and so is destroyed last, after the server.
int endWithRequestInFlight(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    FakeLabServer server;
    server.onJson("GET", "/api/held", 200, QJsonObject{}, 60'000);
    // A QCoro task starts running at the call and returns at its first suspension, so the request
    // is already on its way here.
    auto waiting = awaitHeldRequest(QUrl(server.apiBase() + "/held"));
    // Without this wait the application could end before the request was in flight, and the case
    // would test nothing.
    if (!server.waitForRequests(1))
        return 3;
    if (qstrcmp(argv[2], "quit") == 0) {
        // quit() has no effect before exec() has started the loop, so a zero-timer calls it from
        // inside.
        QTimer::singleShot(0, &app, &QCoreApplication::quit);
        QCoreApplication::exec();
        // Nothing is sent once the application has quit.
        const HttpReply late = QCoro::waitFor(ApiRequest::send("GET", QUrl(server.apiBase() + "/held"), {}));
        std::printf("after quit %d: %s\n", int(late.answered), qPrintable(late.errorText));
    }
    // Covers what has been printed so far. Lines printed while the application object is destroyed
    // are flushed by the normal exit of the process.
    std::fflush(stdout);
    return 0;
}

// A list answer whose "data" is the fixture's list under `key`, repeated `times` times.
QByteArray fixtureList(const char *file, const char *key, int times)
{
    // The macro must expand to a string literal, since it is joined with "/" at compile time.
    QFile f(QStringLiteral(QUILLON_FIXTURES_DIR "/") + QLatin1String(file));
    // Ends the program at once: an empty list would make the comparing tests pass or fail for the
    // wrong reason.
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no fixture %s", file);
    const QJsonArray items = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(key)).toArray();
    QJsonArray repeated;
    // Whole passes over the list, one after another: two items taken 3 times give six rows, with
    // the same records recurring.
    for (int i = 0; i < times; ++i)
        for (const QJsonValue &item : items)
            repeated.append(item);
    return QJsonDocument(QJsonObject{{"success", true}, {"data", repeated}}).toJson(QJsonDocument::Compact);
}

// What a typed list load gave, in a form two loads can be compared by.
template <typename Record>
QString loaded(const ApiAnswer<QList<Record>> &answer, QList<Record> &rows)
{
    // On failure the error text becomes the value to compare and `rows` is left alone, so a failed
    // load shows as an empty list together with its reason.
    if (!answer)
        return answer.error();
    rows = answer.value();
    return QStringLiteral("%1 rows").arg(rows.size());
}

} // namespace

class TestApiRequest : public LabCase {
    Q_OBJECT

    HttpReply get(const QString &path)
    {
        // waitFor runs the event loop until the coroutine has finished; a plain blocking wait
        // would never let the reply be delivered.
        return QCoro::waitFor(ApiRequest::sendStandard("GET", ApiService::apiUrl(path)));
    }

private Q_SLOTS:
    void standardHeaders_data()
    {
        QTest::addColumn<bool>("storeToken");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QJsonValue>("labId");
        // A null byte array in this column or the next means that the header must be absent. Any
        // other value means that it must be sent, since the test decides by isNull().
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("labHeader");
        QTest::newRow("signed out") << false << QString() << QJsonValue() << QByteArray() << QByteArray();
        QTest::newRow("token and laboratory") << true << "tok-123" << QJsonValue(7) << QByteArray("Bearer tok-123")
                                              << QByteArray("7");
        // What counts is that a token is stored, not that it has any text: the header is then
        // "Bearer " with nothing after it.
        QTest::newRow("empty token still sent") << true << "" << QJsonValue() << QByteArray("Bearer ")
                                                << QByteArray();
        QTest::newRow("user without laboratory") << true << "t" << QJsonValue(QJsonValue::Null)
                                                 << QByteArray("Bearer t") << QByteArray();
    }
    void standardHeaders()
    {
        QFETCH(bool, storeToken);
        QFETCH(QString, token);
        QFETCH(QJsonValue, labId);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, labHeader);

        if (storeToken)
            QVERIFY(QCoro::waitFor(StorageService::saveToken(token)));
        if (!labId.isUndefined()) {
            const auto user = UserModel::fromJson({{"id", 3}, {"name", "Asha"}, {"pathology_id", labId}});
            QVERIFY(user);
            StorageService::saveUser(*user);
        }
        server().onJson("GET", "/api/ping", 200, QJsonObject{{"success", true}});
        const HttpReply reply = get("/ping");
        QCOMPARE(reply.status, 200);

        const RecordedRequest request = server().requests().constLast();
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.hasHeader("Authorization"), !authorization.isNull());
        // HTTP drops trailing blanks of a header value on the wire; the built value keeps them.
        QCOMPARE(request.header("Authorization"), authorization.trimmed());
        QCOMPARE(request.hasHeader("X-Pathology-ID"), !labHeader.isNull());
        QCOMPARE(request.header("X-Pathology-ID"), labHeader);

        // The order is the client's own, as built for each request.
        const HeaderList built = QCoro::waitFor(ApiRequest::_getHeaders());
        QStringList names;
        for (const auto &h : built)
            names << QString::fromLatin1(h.first);
        QStringList expected{"Content-Type", "Accept"};
        if (!authorization.isNull())
            expected << "Authorization";
        if (!labHeader.isNull())
            expected << "X-Pathology-ID";
        QCOMPARE(names, expected);
        // Index 2 follows from the order just checked: Content-Type, Accept, then Authorization.
        // QCOMPARE leaves the function on a mismatch, so the element exists when this line is
        // reached.
        if (!authorization.isNull())
            QCOMPARE(built[2].second, authorization);
    }

    void queryEncoding()
    {
        server().onJson("GET", "/api/pathology/reports", 200, QJsonObject{});
        QCoro::waitFor(ApiRequest::sendStandard(
            "GET", ApiService::apiUrl("/pathology/reports", {{"search", "Ravi & Co/1+1 é"}, {"status", ""}})));
        const RecordedRequest request = server().requests().constLast();
        // In a query a blank becomes "+", so a real plus must become %2B to stay apart from it.
        // "é" is sent as its two UTF-8 bytes, C3 A9, and the empty status is left out altogether.
        QCOMPARE(request.query, QStringLiteral("search=Ravi+%26+Co%2F1%2B1+%C3%A9"));
        // Decoding turns %2B back into "+" but leaves the "+" that stands for a blank. Replacing
        // both with blanks is why "1+1" reads "1 1" here.
        QCOMPARE(request.queryItems().queryItemValue("search", QUrl::FullyDecoded).replace('+', ' '),
                 QStringLiteral("Ravi & Co/1 1 é"));

        QCoro::waitFor(ApiRequest::sendStandard("GET", ApiService::apiUrl("/pathology/reports", {{"status", QString()}})));
        // When every parameter is empty the question mark goes too, leaving the bare path.
        QCOMPARE(server().requests().constLast().target, QStringLiteral("/api/pathology/reports"));
        // Text for a path segment is encoded differently from query text: a blank is %20, not "+".
        QCOMPARE(ApiService::encodeUriComponent("new patient"), QStringLiteral("new%20patient"));
        // The encoded slash keeps the value within one path segment, so it cannot lead to another
        // route.
        QCOMPARE(ApiService::encodeUriComponent("../staff/3"), QStringLiteral("..%2Fstaff%2F3"));
    }

    void timeLimitCoversTheWholeAnswer()
    {
        // The answer is held back for 1500 ms against a limit of 200 ms. The bound of 1400 ms
        // below lies between the two, so it can be met only if the limit ended the wait.
        server().onJson("GET", "/api/slow", 200, QJsonObject{{"success", true}}, 1500);
        QElapsedTimer elapsed;
        elapsed.start();
        const HttpReply reply = QCoro::waitFor(ApiRequest::sendStandard("GET", ApiService::apiUrl("/slow"), std::nullopt, 200));
        QVERIFY(elapsed.elapsed() < 1400);
        QVERIFY(!reply.answered);
        QVERIFY(reply.timedOut);
        const ApiResult result = ApiService::messageResult(reply, {200}, "Failed");
        QCOMPARE(result.success(), false);
        QVERIFY2(result.message().startsWith("Network error: "), qPrintable(result.message()));
        // After a timeout the server may or may not have done the work, so a write counts as
        // unknown and not as refused.
        QVERIFY(ApiService::writeOutcome(reply).unknown());
    }

    void requestsInFlightEndWithTheApplication_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("output");
        // The 0 is the reply's `answered` flag. The third line comes from a request made after the
        // loop has ended, which gets the same refusal without being sent.
        QTest::newRow("event loop ends") << "quit"
                                         << QByteArray("answered 0: the application is closing\ncoroutine ended\n"
                                                       "after quit 0: the application is closing\n");
        QTest::newRow("destroyed without a loop") << "destroyed"
                                                  << QByteArray("answered 0: the application is closing\ncoroutine ended\n");
    }
    // Runs this same executable as a child, since ending the application here would end the test
    // run itself. The child's exit code and its exact output tell how the request ended.
    void requestsInFlightEndWithTheApplication()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, output);
        QProcess program;
        // The child's error output goes to the test's own log and stays out of the text compared
        // below.
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // The program inherits the sanitized build's leak check: what the network manager made
        // for the request in flight is gone when the program ends, however it ended.
        program.start(QCoreApplication::applicationFilePath(), {"--end-with-request-in-flight", how});
        // Shorter than the 60 seconds for which the child's server holds the answer, so finishing
        // in time shows that closing the application released the request.
        QVERIFY(program.waitForFinished(30'000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(program.readAllStandardOutput(), output);
    }

    void refusedConnectionIsANetworkError()
    {
        // Port 1 on the loopback address is not expected to have a listener, so the connection is
        // refused and the reply carries no HTTP answer.
        ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");
        const HttpReply reply = get("/x");
        QVERIFY(!reply.answered);
        QVERIFY(ApiService::passThroughResult(reply).message().startsWith("Network error: "));
    }

    void shapes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<Shape>("shape");
        QTest::addColumn<QJsonObject>("expected");
        // When true, the row's expected object is ignored: the message then holds error text that
        // varies, and only its "Network error: " beginning is checked.
        QTest::addColumn<bool>("networkError");

        // The four shapes differ in which replies they accept. This one and the next get a list of
        // good statuses, and this one also a text to fall back on when a failed reply has no
        // usable message.
        const Shape message = [](const HttpReply &r) { return ApiService::messageResult(r, {200, 201}, "Failed to save"); };
        const Shape body = [](const HttpReply &r) { return ApiService::bodyResult(r, {200}); };
        const Shape pass = [](const HttpReply &r) { return ApiService::passThroughResult(r); };
        const Shape wrapped = [](const HttpReply &r) { return ApiService::wrappedResult(r, {200}, true); };
        const QByteArray html = "<html><body>Internal Server Error</body></html>";
        const QJsonObject no{{"success", false}};

        QTest::newRow("message: 500 html") << 500 << html << message << QJsonObject() << true;
        QTest::newRow("message: 422 with message") << 422 << QByteArray(R"({"message":"Name taken"})") << message
                                                   << QJsonObject{{"success", false}, {"message", "Name taken"}} << false;
        // A JSON null counts as no message, so the caller's text is used.
        QTest::newRow("message: 400 null message") << 400 << QByteArray(R"({"message":null})") << message
                                                   << QJsonObject{{"success", false}, {"message", "Failed to save"}} << false;
        QTest::newRow("message: 201 body passed on") << 201 << QByteArray(R"({"success":true,"id":4})") << message
                                                     << QJsonObject{{"success", true}, {"id", 4}} << false;
        // An accepted status does not help if the body cannot be read. The message shape reports a
        // network error for it, where the body shape below gives a plain failure without a
        // message.
        QTest::newRow("message: 200 empty body") << 200 << QByteArray() << message << QJsonObject() << true;
        QTest::newRow("message: 200 not json") << 200 << QByteArray("OK") << message << QJsonObject() << true;
        QTest::newRow("body: 500 html") << 500 << html << body << no << false;
        // Valid JSON is not enough: a list at the top level has no fields to pass on, so it counts
        // as a failure.
        QTest::newRow("body: 200 list") << 200 << QByteArray("[1,2]") << body << no << false;
        QTest::newRow("body: 200 empty") << 200 << QByteArray() << body << no << false;
        // The pass-through shape does not look at the status. A 500 with a JSON object is handed
        // on as it is, and only an unreadable body becomes a network error.
        QTest::newRow("pass: 500 json") << 500 << QByteArray(R"({"success":false,"message":"x"})") << pass
                                        << QJsonObject{{"success", false}, {"message", "x"}} << false;
        QTest::newRow("pass: 500 html") << 500 << html << pass << QJsonObject() << true;
        // "data" and "stats" are taken out of the body and "success" is added, although the server
        // did not send it.
        QTest::newRow("wrapped: data taken") << 200 << QByteArray(R"({"data":[1],"stats":{"n":1}})") << wrapped
                                             << QJsonObject{{"success", true}, {"data", QJsonArray{1}}, {"stats", QJsonObject{{"n", 1}}}} << false;
        // Counts not given are not given: no empty "stats" (read as counts of 0) stands in.
        QTest::newRow("wrapped: whole body without data") << 200 << QByteArray(R"({"items":[]})") << wrapped
                                                          << QJsonObject{{"success", true}, {"data", QJsonObject{{"items", QJsonArray()}}}} << false;
        // On failure both keys are present but empty, so a caller can read a list and an object
        // without checking first.
        QTest::newRow("wrapped: 500 html") << 500 << html << wrapped
                                           << QJsonObject{{"success", false}, {"data", QJsonArray()}, {"stats", QJsonObject()}} << false;
        QTest::newRow("wrapped: 200 not json") << 200 << QByteArray("nope") << wrapped
                                               << QJsonObject{{"success", false}, {"data", QJsonArray()}, {"stats", QJsonObject()}} << false;
    }
    void shapes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(Shape, shape);
        QFETCH(QJsonObject, expected);
        QFETCH(bool, networkError);

        // Every body is served as text/html, even the JSON ones, so the shapes have to go by the
        // body's content and not by its declared type.
        server().on("GET", "/api/thing", FakeResponse::raw(status, body, "text/html"));
        const ApiResult result = shape(get("/thing"));
        if (networkError) {
            QCOMPARE(result.success(), false);
            QVERIFY2(result.message().startsWith("Network error: "), qPrintable(result.message()));
            // keys() comes back sorted, so this states that the result holds these two fields and
            // nothing else.
            QCOMPARE(result.map().keys(), QStringList({"message", "success"}));
        } else {
            QCOMPARE(result.map(), expected);
        }
    }

    // A refused answer whose body is JSON but no object explains nothing: the writes carry
    // no words of the server's then, never a text of their own as if the server had said
    // it; a server error stays not known.
    void failedAnswerOfAnotherJsonKind_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<WriteOutcome::Kind>("kind");
        using Kind = WriteOutcome::Kind;
        // Each of the three writes gets the same five bodies, 15 rows in all, so that no call may
        // treat a refusal in its own way.
        for (const QString call : {"removeStaff", "saveEntry", "saveLabSettings"}) {
            // The return type is spelled out because a lambda would otherwise return a copy, and
            // the values must go into the row that QTest keeps.
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s: %s", qPrintable(call), name); };
            row("422 list") << call << 422 << QByteArray("[1,2]") << Kind::Refused;
            row("400 text") << call << 400 << QByteArray(R"("text")") << Kind::Refused;
            // With a 500 the server may have failed after doing part of the work, so the outcome
            // is unknown, whereas the 4xx rows are refusals.
            row("500 number") << call << 500 << QByteArray("42") << Kind::Unknown;
            row("404 null") << call << 404 << QByteArray("null") << Kind::Refused;
            row("422 object without message") << call << 422 << QByteArray("{}") << Kind::Refused;
        }
    }
    void failedAnswerOfAnotherJsonKind()
    {
        QFETCH(QString, call);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(WriteOutcome::Kind, kind);
        const FakeResponse answer = FakeResponse::raw(status, body, "application/json");
        // Filled by whichever call the row names; each branch first registers the answer under the
        // method and path that the call is expected to use.
        WriteOutcome outcome;
        if (call == "removeStaff") {
            server().on("DELETE", "/api/pathology/staff/7", answer);
            outcome = QCoro::waitFor(ApiService::removeStaff(*RecordId::of(7)));
        } else if (call == "saveEntry") {
            server().on("POST", "/api/pathology/financials/income", answer);
            outcome = QCoro::waitFor(ApiService::saveEntry(ApiService::Ledger::income, std::nullopt, FinanceEntryDraft{"Camp", "100", ""}));
        } else {
            server().on("POST", "/api/pathology/settings", answer);
            outcome = QCoro::waitFor(ApiService::saveLabSettings(LabSettingsDraft{}));
        }
        // A failed write is sent once and not repeated; after a 500, a second try could carry it
        // out twice.
        QCOMPARE(server().requestCount(), 1);
        QCOMPARE(outcome.kind, kind);
        QCOMPARE(outcome.status, status);
        QCOMPARE(outcome.message, QString());
    }

    void successNeedsBooleanTrue_data()
    {
        QTest::addColumn<QJsonObject>("map");
        QTest::addColumn<bool>("success");
        QTest::newRow("true") << QJsonObject{{"success", true}} << true;
        // Neither the text "true" nor the number 1 is converted, so an answer of an unexpected
        // form is not taken for a success.
        QTest::newRow("text true") << QJsonObject{{"success", "true"}} << false;
        QTest::newRow("one") << QJsonObject{{"success", 1}} << false;
        QTest::newRow("absent") << QJsonObject{} << false;
    }
    void successNeedsBooleanTrue()
    {
        QFETCH(QJsonObject, map);
        QFETCH(bool, success);
        QCOMPARE(ApiResult(map).success(), success);
    }

    void formatErrorMessage_data()
    {
        QTest::addColumn<QJsonValue>("message");
        QTest::addColumn<QString>("expected");
        const QString internal = "Server configuration updated. Please try again.";
        // A message that is absent and one that is null both get the default text about
        // credentials.
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << "Invalid credentials. Please verify and try again.";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "Invalid credentials. Please verify and try again.";
        QTest::newRow("plain") << QJsonValue("Wrong password") << "Wrong password";
        // The search for tell-tale words minds upper and lower case: "exception" passes through,
        // while "ErrorException" in the next row contains "Exception" and is replaced.
        QTest::newRow("lower-case exception kept") << QJsonValue("an exception occurred") << "an exception occurred";
        QTest::newRow("Exception") << QJsonValue("ErrorException in x.php") << internal;
        QTest::newRow("SQLSTATE") << QJsonValue("SQLSTATE[42S02]") << internal;
        QTest::newRow("redeclare") << QJsonValue("Cannot redeclare f()") << internal;
        QTest::newRow("Fatal error") << QJsonValue("PHP Fatal error: x") << internal;
        // A message that is not text is still shown, as its written form.
        QTest::newRow("number") << QJsonValue(42) << "42";
    }
    void formatErrorMessage()
    {
        QFETCH(QJsonValue, message);
        QFETCH(QString, expected);
        QCOMPARE(ApiService::formatErrorMessage(message), expected);
    }

    // The rows follow one scheme. A 2xx reply is done if its body is empty or an object that does
    // not report failure, and a 4xx is refused. A redirect, a 5xx, an unreadable 2xx body or no
    // answer at all leaves the outcome unknown.
    void writeOutcome_data()
    {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int done = int(WriteOutcome::Kind::Done), refused = int(WriteOutcome::Kind::Refused),
                  unknown = int(WriteOutcome::Kind::Unknown);
        QTest::newRow("200 object") << true << 200 << QByteArray(R"({"success":true,"id":4})") << done << "";
        QTest::newRow("201 without success key") << true << 201 << QByteArray(R"({"id":4})") << done << "";
        QTest::newRow("204 empty") << true << 204 << QByteArray() << done << "";
        // An explicit "success": false outweighs the status 200, and the server's message is kept
        // as the reason.
        QTest::newRow("200 says it failed") << true << 200 << QByteArray(R"({"success":false,"message":"Invoice closed"})")
                                            << refused << "Invoice closed";
        // Without a "message" the text under "error" is used instead.
        QTest::newRow("200 failed, error key") << true << 200 << QByteArray(R"({"success":false,"error":"Locked"})")
                                               << refused << "Locked";
        QTest::newRow("200 html page") << true << 200 << QByteArray("<html>Gateway</html>") << unknown << "";
        QTest::newRow("200 json array") << true << 200 << QByteArray("[1]") << unknown << "";
        QTest::newRow("422 with message") << true << 422 << QByteArray(R"({"message":"Amount too high"})") << refused
                                          << "Amount too high";
        QTest::newRow("400 without body") << true << 400 << QByteArray() << refused << "";
        QTest::newRow("302") << true << 302 << QByteArray() << unknown << "";
        // The server's text is not passed on here: it would read like a reason for refusal, though
        // nobody knows whether the write took place.
        QTest::newRow("500 with message") << true << 500 << QByteArray(R"({"message":"db down"})") << unknown << "";
        QTest::newRow("no answer") << false << 0 << QByteArray() << unknown << "";
    }
    void writeOutcome()
    {
        QFETCH(bool, answered);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Built by hand, so the rule is tested alone, without a server or a network.
        HttpReply reply;
        reply.answered = answered;
        reply.status = status;
        reply.body = body;
        const WriteOutcome outcome = ApiService::writeOutcome(reply);
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message, message);
        // When the server gave no reason, the caller's text is completed with the status: the row
        // "400 without body" gives "Payment refused (HTTP 400)".
        if (outcome.refused() && message.isEmpty())
            QCOMPARE(outcome.refusalText("Payment refused"), QStringLiteral("Payment refused (HTTP %1)").arg(status));
    }

    // A read above the size limit runs on a worker thread, and the interface's event loop
    // goes on meanwhile: the read waits for a zero-timer of the interface thread, which
    // could never fire if the read held that thread.
    void largeAnswersAreReadBesideTheInterface()
    {
        // The two reads below use sizes 101 and 100, one just above the limit and one exactly at
        // it, so they pin down on which side the limit itself falls.
        ApiLimits::backgroundReadBytes = 100;
        // Atomic because the interface thread sets it while the worker thread is reading it.
        std::atomic<bool> timerRan{false};
        QTimer::singleShot(0, QCoreApplication::instance(), [&timerRan] { timerRan = true; });
        QThread *readerThread = nullptr;
        // The lambda uses this function's locals by reference from another thread. That holds
        // because waitFor does not return before the read has finished.
        const bool sawTimer = QCoro::waitFor(ApiService::readAnswer(101, [&] {
            readerThread = QThread::currentThread();
            // If the read did hold the interface thread, the timer could not fire. The bound then
            // ends the loop after 30 seconds with false, so the case fails instead of hanging.
            const QDeadlineTimer bound(30'000);
            while (!timerRan && !bound.hasExpired())
                QThread::msleep(1);
            // load() makes the result a plain bool; the atomic itself cannot be copied out.
            return timerRan.load();
        }));
        QVERIFY(sawTimer);
        QVERIFY(readerThread && readerThread != QThread::currentThread());

        // At or below the limit the read is done at once, on the caller's thread.
        const auto here = QCoro::waitFor(ApiService::readAnswer(100, [] { return QThread::currentThread(); }));
        QCOMPARE(here, QThread::currentThread());
    }

    // The typed list loads read the same records, and the same failures, whether the answer
    // is read here or beside the interface.
    void listLoadsReadAlikeBesideTheInterface_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("rows");
        const QByteArray html("<html>maintenance</html>");
        // Well-formed text with 7000 lists inside one another. The row does not say how such an
        // answer must be read, only that both ways of reading agree on it.
        const QByteArray deep = QByteArray(R"({"success":true,"data":)") + QByteArray(7000, '[') + QByteArray(7000, ']') + "}";
        for (const char *route : {"tests", "bookings", "reports", "invoices"}) {
            // The tests come from a fixture file of their own; for the other three, the route is
            // also the key of the list in records.json.
            const bool catalogue = qstrcmp(route, "tests") == 0;
            QTest::addRow("%s", route) << route
                                       << (catalogue ? fixtureList("catalog.json", "tests", 40) : fixtureList("records.json", route, 40))
                                       << true;
            QTest::addRow("%s, not JSON", route) << route << html << false;
            QTest::addRow("%s, nested 7000 deep", route) << route << deep << false;
        }
    }
    void listLoadsReadAlikeBesideTheInterface()
    {
        QFETCH(QString, route);
        QFETCH(QByteArray, body);
        QFETCH(bool, rows);
        lab->signIn(QStringLiteral("tok-1"), {{"id", 3}, {"name", "Asha"}, {"pathology_id", 7}});
        server().on("GET", "/api/pathology/" + route, FakeResponse::raw(200, body, "application/json"));

        // Loads the row's route and fills only the list that belongs to it, leaving the other
        // three empty. The returned text is the row count or the error, so failures can be
        // compared as well as records.
        const auto load = [&route](auto &tests, auto &bookings, auto &reports, auto &invoices) -> QString {
            if (route == "tests") {
                // This call returns a bare list with no error beside it, so the count is all that
                // its text can tell.
                tests = QCoro::waitFor(ApiService::getTests());
                return QStringLiteral("%1 tests").arg(tests.size());
            }
            if (route == "bookings")
                return loaded(waitForAnswer(ApiService::loadBookings()), bookings);
            if (route == "reports") {
                const ApiAnswer<ReportListPage> page = waitForAnswer(ApiService::loadReportList());
                // Only the rows are taken from the page, wrapped again as a plain list answer so
                // that loaded() can serve here too. Other fields of the page are not compared.
                return page ? loaded(ApiAnswer<QList<ReportModel>>::success(page.value().reports), reports) : page.error();
            }
            const ApiAnswer<InvoiceList> page = waitForAnswer(ApiService::loadInvoiceList());
            return page ? loaded(ApiAnswer<QList<InvoiceModel>>::success(page.value().invoices), invoices) : page.error();
        };
        QList<TestModel> tests, testsBeside;
        QList<BookingModel> bookings, bookingsBeside;
        QList<ReportModel> reports, reportsBeside;
        QList<InvoiceModel> invoices, invoicesBeside;

        const QString here = load(tests, bookings, reports, invoices);
        // With a limit of 0 each non-empty body is above it, so the second load of the same answer
        // is read on a worker thread.
        ApiLimits::backgroundReadBytes = 0;
        const QString beside = load(testsBeside, bookingsBeside, reportsBeside, invoicesBeside);

        // Compared before the records, so a load that failed in only one of the two ways shows its
        // error text in the test's output.
        QCOMPARE(beside, here);
        QVERIFY(testsBeside == tests);
        QVERIFY(bookingsBeside == bookings);
        QVERIFY(reportsBeside == reports);
        QVERIFY(invoicesBeside == invoices);
        // Two empty lists are equal too. For the rows with real fixtures this makes sure that
        // something was read at all.
        if (rows)
            QVERIFY2(!tests.isEmpty() || !bookings.isEmpty() || !reports.isEmpty() || !invoices.isEmpty(), qPrintable(here));
    }

    void safeJsonDecode()
    {
        QCOMPARE(ApiService::safeJsonDecode("{\"a\":1}")->toObject().value("a").toInt(), 1);
        // A bare number counts as a complete JSON value, not only objects and lists.
        QCOMPARE(ApiService::safeJsonDecode("12")->toInt(), 12);
        QVERIFY(!ApiService::safeJsonDecode("<html>"));
        QVERIFY(!ApiService::safeJsonDecode(""));
        // Text left over after the first value spoils the whole input; the leading 1 is not
        // returned on its own.
        QVERIFY(!ApiService::safeJsonDecode("1,2"));
    }
};

// Written out by hand because the child mode has to branch off before an application object
// exists: endWithRequestInFlight makes and destroys its own, and a process may hold only one at a
// time. The count of 3 is the program's name, the switch and the way to end.
int main(int argc, char *argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--end-with-request-in-flight") == 0)
        return endWithRequestInFlight(argc, argv);
    QCoreApplication app(argc, argv);
    TestApiRequest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_apirequest.moc"
