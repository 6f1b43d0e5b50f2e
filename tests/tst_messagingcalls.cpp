/*
 * Checks the messaging calls of ApiService against two fakes: the laboratory server and the
 * WhatsApp bridge that runs locally. signedIn starts a fresh bridge and finish takes it down, so a
 * test only sets up the answers it needs, makes the call, waits for the coroutine and compares the
 * result. It then reads the requests the fakes recorded, because which side was asked, how often
 * and with which headers matters as much as the returned value. Status and QR calls prefer the
 * bridge and turn to the server when it has nothing to offer. Sending through the bridge ends as
 * done, refused or unknown, and the tests keep the last two strictly apart.
 */
#include "services/ApiService.h"
#include "services/WhatsAppBridgeService.h"

#include "AwaitAnswer.h"
#include "FakeBridge.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QElapsedTimer>
#include <QTest>

using ResultCall = std::function<ApiResult()>;
// QTest carries column values in a QVariant, so a type used in addColumn and QFETCH has to be
// declared as a metatype first. ResultCall is a std::function, which lets a table row hold the
// call it is about.
Q_DECLARE_METATYPE(ResultCall)
Q_DECLARE_METATYPE(WhatsAppSessionModel)

namespace {
const QString kStatusRoute = "/api/pathology/settings/whatsapp-qr/status";
const QString kQrRoute = "/api/pathology/settings/whatsapp-qr/generate";
const QString kBridgeQr = "data:image/png;base64,QlJJREdF";

// phone, connectedAt and qrUrl have the same type, so two of them swapped would still compile. The
// order here has to stay that of the model's fields, because the aggregate is filled by position.
WhatsAppSessionModel sessionOf(QString status, std::optional<QString> phone, std::optional<QString> connectedAt,
                               std::optional<QString> qrUrl, bool isLocalBridge)
{
    return WhatsAppSessionModel{status, phone, connectedAt, qrUrl, isLocalBridge};
}
// Expected in three rows of statusRead: the server says disconnected, the server fails with 500,
// and nothing answers at all. isLocalBridge is false because no bridge supplied the session.
const WhatsAppSessionModel kNotLinked = sessionOf("disconnected", std::nullopt, std::nullopt, std::nullopt, false);
} // namespace

class TestMessagingCalls : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // emplace destroys a bridge still held before it builds the new one, so links, pending
        // codes and recorded requests do not carry over. A test that wants no bridge calls
        // FakeBridge::pointAtNothing() itself.
        bridge.emplace();
        QVERIFY(bridge->isRunning());
    }
    void finish() override
    {
        bridge.reset();
        // The limits are static, and two tests lower sendMs to 300 and 150. Without this reset the
        // short limit would reach the tests that run after them.
        BridgeLimits::reset();
    }
    // Held in an optional so that its life runs from signedIn to finish, not for as long as the
    // test object lives.
    std::optional<FakeBridge> bridge;

    // waitFor runs a nested event loop until the task has ended, so replies and timers are still
    // handled while the test stands still on this line.
    static ApiResult run(QCoro::Task<ApiResult> task) { return QCoro::waitFor(std::move(task)); }
    // The session as the messaging page reads it.
    static WhatsAppSessionModel session()
    {
        // When no answer came, a session with the made-up status "no answer" is returned. It
        // equals no expected session, so the comparison fails and shows that text, where reading
        // an empty answer would end the run.
        const auto answer = waitForAnswer(ApiService::loadWhatsAppSession());
        return answer ? answer.value() : WhatsAppSessionModel{QStringLiteral("no answer")};
    }

private Q_SLOTS:
    void statusBelievesALinkedBridge()
    {
        bridge->setLinked("919876543210");
        // The two sides disagree on purpose: the bridge is linked and the server would say
        // disconnected. The expected session has the bridge's phone number and isLocalBridge true,
        // and the count of 0 below shows that the server's view was not even fetched.
        server().onJson("GET", kStatusRoute, 200, QJsonObject{{"success", true}, {"status", "disconnected"}});
        QCOMPARE(session(), sessionOf("connected", "919876543210", std::nullopt, std::nullopt, true));
        QCOMPARE(server().requestCount(), 0);
        // The bridge gets no token and no laboratory id.
        const RecordedRequest asked = bridge->server().requests("GET", "/status").first();
        QVERIFY(!asked.hasHeader("Authorization"));
        QVERIFY(!asked.hasHeader("X-Pathology-ID"));
    }

    void statusRead_data()
    {
        QTest::addColumn<QString>("bridgeState");  // "qr", "unlinked", "none"
        QTest::addColumn<int>("serverStatus");     // 0: the server does not answer
        QTest::addColumn<QJsonObject>("serverBody");
        // The session as the page reads it: the server's own "not linked" and a status
        // that could not be had read alike.
        QTest::addColumn<WhatsAppSessionModel>("expected");
        const QJsonObject scan{{"success", true}, {"status", "scan_qr"}, {"qr_url", "https://s/qr.png"}};
        // The server body is empty because this row must not reach the server; statusRead checks
        // that separately. The pending code alone gives the status "scan_qr" and marks the session
        // as the bridge's.
        QTest::newRow("bridge holds a QR") << "qr" << 200 << QJsonObject{}
                                           << sessionOf("scan_qr", std::nullopt, std::nullopt, kBridgeQr, true);
        // This body has no "success" key and is still read as connected, so the status text
        // decides. The phone keeps its blanks, as it is shown and not dialled from here.
        QTest::newRow("server linked") << "unlinked" << 200
                                       << QJsonObject{{"status", "connected"}, {"phone", "+91 90000 00001"}, {"connected_at", "today"}}
                                       << sessionOf("connected", "+91 90000 00001", "today", std::nullopt, false);
        QTest::newRow("no bridge, server not linked") << "none" << 200 << QJsonObject{{"success", true}, {"status", "disconnected"}}
                                                      << kNotLinked;
        QTest::newRow("server's own QR kept") << "unlinked" << 200 << scan
                                              << sessionOf("scan_qr", std::nullopt, std::nullopt, "https://s/qr.png", false);
        // The body claims "connected", but it came with a 500. The expected session is the
        // unlinked one, so the body of a failed answer must not be believed.
        QTest::newRow("server error") << "none" << 500 << QJsonObject{{"status", "connected"}} << kNotLinked;
        QTest::newRow("nothing answers") << "none" << 0 << QJsonObject{} << kNotLinked;
    }
    void statusRead()
    {
        QFETCH(QString, bridgeState);
        QFETCH(int, serverStatus);
        QFETCH(QJsonObject, serverBody);
        QFETCH(WhatsAppSessionModel, expected);
        // "unlinked" matches neither branch and leaves the bridge running as signedIn built it,
        // with no link and no code. "none" differs from it: there the bridge cannot be reached.
        if (bridgeState == "qr")
            bridge->setPendingQr(kBridgeQr);
        else if (bridgeState == "none")
            FakeBridge::pointAtNothing();
        // After stopServer the fake server is not touched again in this test. The request count
        // below is read only for the "qr" row, whose server status is 200.
        if (serverStatus == 0)
            lab->stopServer();
        else
            server().onJson("GET", kStatusRoute, serverStatus, serverBody);
        QCOMPARE(session(), expected);
        if (bridgeState == "qr")
            QCOMPARE(server().requestCount(), 0);
    }

    void bridgeQrReplacesTheServers()
    {
        // The server offers an older code and the bridge a newer one, so both have an answer to
        // give. The result must hold the bridge's code while the status stays "scan_qr".
        server().onJson("GET", kStatusRoute, 200, QJsonObject{{"success", true}, {"status", "scan_qr"}, {"qr_url", "https://s/old.png"}});
        // Not linked and no code on its status, but a fresh code on "/qr".
        bridge->server().onJson("GET", "/qr", 200, QJsonObject{{"success", true}, {"qr_url", kBridgeQr}});
        const WhatsAppSessionModel status = session();
        QCOMPARE(status.qrUrl, std::optional<QString>(kBridgeQr));
        QCOMPARE(status.status, QStringLiteral("scan_qr"));
        // The server was asked as well, since the bridge's status alone did not settle the
        // session. Unlike the bridge, it must get the bearer token and the laboratory id of the
        // signed-in user.
        const RecordedRequest asked = server().requests("GET", kStatusRoute).first();
        QCOMPARE(asked.header("Authorization"), QByteArray("Bearer tok-9"));
        QCOMPARE(asked.header("X-Pathology-ID"), QByteArray("12"));
    }

    void qrRequest_data()
    {
        QTest::addColumn<bool>("bridgeHasQr");
        QTest::addColumn<QJsonObject>("expected");
        // A code from the bridge is wrapped in a map built by the client, with is_base64 and
        // is_local_bridge added so that a reader can tell it from an address. The server's answer
        // in the next row is passed on with nothing added.
        QTest::newRow("bridge") << true << QJsonObject{{"success", true}, {"qr_url", kBridgeQr}, {"status", "scan_qr"},
                                                       {"is_base64", true}, {"is_local_bridge", true}};
        QTest::newRow("server") << false << QJsonObject{{"success", true}, {"qr_url", "https://s/qr.png"}};
    }
    void qrRequest()
    {
        QFETCH(bool, bridgeHasQr);
        QFETCH(QJsonObject, expected);
        if (bridgeHasQr)
            bridge->setPendingQr(kBridgeQr);
        server().onJson("POST", kQrRoute, 200, QJsonObject{{"success", true}, {"qr_url", "https://s/qr.png"}});
        QCOMPARE(run(ApiService::generateWhatsAppQR()).map(), expected);
        // A code from the bridge must spare the server's POST altogether. With bridgeHasQr true
        // the count is 0; with it false there is exactly one request, so the route is not tried
        // twice.
        QCOMPARE(server().requests("POST", kQrRoute).size(), bridgeHasQr ? 0 : 1);
    }

    void pairingAndUnlinking()
    {
        server().onJson("POST", "/api/pathology/settings/whatsapp-qr/connect", 200, QJsonObject{{"success", true}, {"message", "Linked"}});
        QCOMPARE(QCoro::waitFor(ApiService::connectWhatsAppSession("919876543210")).message, QStringLiteral("Linked"));
        QCOMPARE(server().requests().first().json(), (QJsonObject{{"phone", "919876543210"}}));
        // Pairing by phone number concerns the server only. This has to be checked before the
        // unlinking below, which does send the bridge a request.
        QCOMPARE(bridge->server().requestCount(), 0);

        server().onJson("POST", "/api/pathology/settings/whatsapp-qr/disconnect", 200, QJsonObject{{"success", true}, {"message", "Bye"}});
        QCOMPARE(QCoro::waitFor(ApiService::disconnectWhatsAppSession()).message, QStringLiteral("Bye"));
        // Unlinking has two sides: the bridge is told to log out, with an empty body, and the
        // server is told to disconnect. The message handed back is the server's.
        QCOMPARE(bridge->server().requests("POST", "/logout").size(), 1);
        QVERIFY(bridge->server().requests("POST", "/logout").first().body.isEmpty());

        // No bridge: the server is still asked.
        FakeBridge::pointAtNothing();
        // The first unlinking already left a request on this route. Clearing the record makes the
        // count of 1 below belong to the second unlinking alone; the answer registered above still
        // serves it.
        server().clearRequests();
        QCOMPARE(QCoro::waitFor(ApiService::disconnectWhatsAppSession()).message, QStringLiteral("Bye"));
        QCOMPARE(server().requests("POST", "/api/pathology/settings/whatsapp-qr/disconnect").size(), 1);
    }

    void messageRoutes_data()
    {
        // The calls differ in their arguments, so each row stores a lambda instead of parameters.
        // Building the table sends nothing: the request starts when messageRoutes invokes the
        // call, after the answer for the path has been registered.
        QTest::addColumn<ResultCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        const QJsonObject refusal{{"success", false}, {"message", "The phone field is invalid."}};
        QTest::newRow("booking") << ResultCall([] { return run(ApiService::sendBookingWhatsApp(*RecordId::of(31), "919876543210")); })
                                 << "/api/pathology/bookings/31/whatsapp" << QJsonObject{{"phone", "919876543210"}}
                                 << 200 << QJsonObject{{"success", true}, {"message", "Sent"}, {"channel", "gateway_api"}};
        // A 422 with a readable body reaches the caller as the server wrote it, with no statusCode
        // or is404 added. The desk can then show the server's own reason. Compare
        // invoiceRoutes_data, where a 404 or 500 gives a map made by the client.
        QTest::newRow("booking 422 passed on") << ResultCall([] { return run(ApiService::sendBookingWhatsApp(*RecordId::of(31), "9198")); })
                                               << "/api/pathology/bookings/31/whatsapp" << QJsonObject{{"phone", "9198"}}
                                               << 422 << refusal;
        QTest::newRow("report") << ResultCall([] { return run(ApiService::sendReportWhatsApp(*RecordId::of(8), "919876543210", "without_header_footer")); })
                                << "/api/pathology/reports/8/whatsapp"
                                << QJsonObject{{"phone", "919876543210"}, {"format", "without_header_footer"}}
                                << 200 << QJsonObject{{"success", true}, {"media_url", "https://s/r.pdf"}};
    }
    void messageRoutes()
    {
        QFETCH(ResultCall, call);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        server().onJson("POST", path, status, answer);
        QCOMPARE(call().map(), answer);
        // One request and no more: these routes have no second address to try, unlike the invoice
        // one. It also makes first() below the request under test.
        QCOMPARE(server().requestCount(), 1);
        QCOMPARE(server().requests().first().path, path);
        QCOMPARE(server().requests().first().json(), body);
    }

    void invoiceRoutes_data()
    {
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("second");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QJsonObject>("expected");
        const QJsonObject sent{{"success", true}, {"message", "Invoice sent"}};
        // The second status is 0 because that route is not to be reached; the request count of 1
        // proves it.
        QTest::newRow("first answers") << 200 << 0 << 1 << sent;
        QTest::newRow("404 then second") << 404 << 201 << 2 << sent;
        // Both routes answer with a message of their own, "x" and "y", yet the result says "HTTP
        // 404". The map describes the status code and drops the server's text.
        QTest::newRow("404 twice") << 404 << 404 << 2
                                   << QJsonObject{{"success", false}, {"is404", true}, {"statusCode", 404}, {"message", "HTTP 404"}};
        // Only a 404, meaning that the route is not there, leads on to the second address. After a
        // 500 the first server may already have acted on the request, so the second route stays
        // unasked although it is set up to answer 200.
        QTest::newRow("500: no second") << 500 << 200 << 1
                                        << QJsonObject{{"success", false}, {"is404", false}, {"statusCode", 500}, {"message", "HTTP 500"}};
    }
    void invoiceRoutes()
    {
        QFETCH(int, first);
        QFETCH(int, second);
        QFETCH(int, requests);
        QFETCH(QJsonObject, expected);
        const QJsonObject sent{{"success", true}, {"message", "Invoice sent"}};
        // The success body hangs on 200 for the first route and 201 for the second. In the row
        // 404, 201 the first gives "x" and the second gives sent, so the expected map can only
        // have come from the second.
        server().onJson("POST", "/api/pathology/invoices/5/whatsapp", first, first == 200 ? sent : QJsonObject{{"message", "x"}});
        server().onJson("POST", "/api/invoices/5/whatsapp", second, second == 201 ? sent : QJsonObject{{"message", "y"}});
        QCOMPARE(run(ApiService::sendInvoiceWhatsApp(*RecordId::of(5), "919876543210", "with_header_footer")).map(), expected);
        const auto sentRequests = server().requests();
        QCOMPARE(sentRequests.size(), requests);
        // With two requests this runs for both, so the second try must repeat the phone, the
        // format and the token unchanged.
        for (const RecordedRequest &r : sentRequests) {
            QCOMPARE(r.json(), (QJsonObject{{"phone", "919876543210"}, {"format", "with_header_footer"}}));
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok-9"));
        }
        if (requests == 2)
            QCOMPARE(sentRequests.at(1).path, QStringLiteral("/api/invoices/5/whatsapp"));
    }

    void bridgeSend_data()
    {
        QTest::addColumn<int>("status");    // 0: no bridge
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        // The kind rests on whether the bridge's answer can be read, not on the status code alone.
        // A readable object on a 500 is a refusal, with its message or, lacking one, "Bridge
        // returned 500". A body that is no JSON object leaves the outcome unknown, even on a 200,
        // because it does not say whether the message went out.
        QTest::newRow("sent") << 200 << QByteArray(R"({"success":true,"id":"m1"})") << int(Kind::Done) << QString();
        QTest::newRow("500 with status only") << 500 << QByteArray(R"({"status":"disconnected"})") << int(Kind::Refused)
                                              << "Bridge returned 500";
        QTest::newRow("503 with message") << 503 << QByteArray(R"({"status":"busy","message":"Not linked"})") << int(Kind::Refused)
                                          << "Not linked";
        QTest::newRow("500 not JSON") << 500 << QByteArray("oops") << int(Kind::Unknown) << QString();
        QTest::newRow("200 not an object") << 200 << QByteArray("[1]") << int(Kind::Unknown) << QString();
        QTest::newRow("no bridge") << 0 << QByteArray() << int(Kind::Refused) << "Local WhatsApp bridge is offline";
    }
    void bridgeSend()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        QFETCH(QString, message);
        if (status == 0)
            FakeBridge::pointAtNothing();
        else
            bridge->server().on("POST", "/send-message", FakeResponse::raw(status, answer, "application/json"));
        const WriteOutcome outcome =
            QCoro::waitFor(ApiService::deliverViaLocalBridge("Hello", "919876543210", QStringLiteral("https://s/r.pdf")));
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message, message);
        // Without a bridge nothing was recorded, so first() below would read from an empty list.
        if (status == 0)
            return;
        const RecordedRequest sent = bridge->sentMessages().first();
        QCOMPARE(sent.json(), (QJsonObject{{"phone", "919876543210"}, {"message", "Hello"}, {"media_url", "https://s/r.pdf"}}));
        QCOMPARE(sent.header("Content-Type"), QByteArray("application/json"));
        // The bridge gets the phone, the text and the document address, but not the user's token,
        // which belongs to the laboratory server.
        QVERIFY(!sent.hasHeader("Authorization"));
    }

    void bridgeSendWithoutDocumentSendsNull()
    {
        bridge->setDelivers(true);
        QVERIFY(QCoro::waitFor(ApiService::deliverViaLocalBridge("Hi", "919876543210")).done());
        // isNull() is true for an explicit JSON null and false for a key that is missing. This
        // therefore demands that media_url is present in the body even when no document was given.
        QVERIFY(bridge->sentMessages().first().json().value("media_url").isNull());
    }

    // Through the bridge a message is sent, refused with the bridge's words, or not known:
    // a bridge that took it and did not answer in time may have sent it, so the desk is
    // never told it failed (a chat opened then could send it twice) nor that it was sent.
    void bridgeDeliveryOutcomes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        QTest::newRow("2xx sent") << 200 << QByteArray(R"({"success":true,"message":"Queued"})") << 0 << int(Kind::Done) << "Queued";
        // A 2xx does not settle it: "success": false in the body turns the answer into a refusal
        // with the bridge's words.
        QTest::newRow("2xx saying no") << 200 << QByteArray(R"({"success":false,"message":"Not linked"})") << 0
                                       << int(Kind::Refused) << "Not linked";
        QTest::newRow("4xx refused") << 400 << QByteArray(R"({"message":"Invalid phone"})") << 0 << int(Kind::Refused)
                                     << "Invalid phone";
        QTest::newRow("5xx not readable, not known") << 500 << QByteArray("oops") << 0 << int(Kind::Unknown) << QString();
        QTest::newRow("5xx with the bridge's own words") << 500 << QByteArray(R"({"success":false,"message":"WhatsApp is not linked"})")
                                                         << 0 << int(Kind::Refused) << "WhatsApp is not linked";
        QTest::newRow("5xx saying it is disconnected") << 500 << QByteArray(R"({"status":"disconnected"})") << 0
                                                       << int(Kind::Refused) << "Bridge returned 500";
        QTest::newRow("unreadable 2xx not known") << 200 << QByteArray("[1]") << 0 << int(Kind::Unknown) << QString();
        // The body says success but comes after 1500 ms, and the test waits 300. The answer is
        // given up before it can be read, so the result is unknown and carries no message.
        QTest::newRow("timed out, not known") << 200 << QByteArray(R"({"success":true})") << 1500 << int(Kind::Unknown) << QString();
        // With nobody listening no connection is made, so the message cannot have left. That makes
        // this a certain refusal, where the timeout above is not.
        QTest::newRow("nothing listens: nothing sent") << 0 << QByteArray() << 0 << int(Kind::Refused)
                                                       << "Local WhatsApp bridge is offline";
    }
    void bridgeDeliveryOutcomes()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, delayMs);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // Short enough that the row answering after 1500 ms runs into the limit, while the rows
        // without delay have 300 ms to answer.
        BridgeLimits::sendMs = 300;
        if (status == 0)
            FakeBridge::pointAtNothing();
        else
            bridge->server().on("POST", "/send-message", FakeResponse::raw(status, answer, "application/json", delayMs));
        const WriteOutcome outcome = QCoro::waitFor(ApiService::deliverViaLocalBridge("Hello", "919876543210"));
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message, message);
        // Holds for the timed-out row too: a message whose fate is unknown must not be posted
        // again, or the patient could get it twice.
        if (status != 0)
            QCOMPARE(bridge->server().requests("POST", "/send-message").size(), 1);
    }

    // Linking and unlinking the laboratory's account: done with the server's words,
    // refused with them, or not known.
    void linkingOutcomes_data()
    {
        QTest::addColumn<bool>("linking");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        using Kind = WriteOutcome::Kind;
        // Three answers for each direction give six rows. The unlink row also expects "Linked",
        // which shows that the text is taken from the server's answer and not worded by the
        // client.
        for (const bool linking : {true, false}) {
            const QByteArray name = linking ? "link" : "unlink";
            QTest::newRow(name + ", 2xx done") << linking << 200 << QByteArray(R"({"success":true,"message":"Linked"})")
                                               << int(Kind::Done) << "Linked";
            QTest::newRow(name + ", 4xx refused") << linking << 422 << QByteArray(R"({"success":false,"message":"Bad number"})")
                                                  << int(Kind::Refused) << "Bad number";
            // A web page in place of JSON, such as a proxy may return, tells nothing about what
            // the server did, so the outcome is unknown and the message empty.
            QTest::newRow(name + ", 5xx not known") << linking << 503 << QByteArray("<html/>") << int(Kind::Unknown) << QString();
        }
    }
    void linkingOutcomes()
    {
        QFETCH(bool, linking);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(int, kind);
        QFETCH(QString, message);
        // The brackets around the choice are needed: + binds tighter than ?:, and without them the
        // joined string would become the condition.
        const QString route = QStringLiteral("/api/pathology/settings/whatsapp-qr/") + (linking ? "connect" : "disconnect");
        server().on("POST", route, FakeResponse::raw(status, answer, "application/json"));
        // When unlinking, the bridge may be told to log out as well, but the outcome compared here
        // follows the server's answer.
        const WriteOutcome outcome = QCoro::waitFor(linking ? ApiService::connectWhatsAppSession("919876543210")
                                                            : ApiService::disconnectWhatsAppSession());
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message, message);
        QCOMPARE(server().requests("POST", route).size(), 1);
    }

    void slowBridgeIsGivenUp()
    {
        // The answer is held back for ten times this limit, 1500 ms against 150, so a slow machine
        // does not turn the timeout into a success.
        BridgeLimits::sendMs = 150;
        bridge->server().on("POST", "/send-message", FakeResponse::json(200, QJsonObject{{"success", true}}, 1500));
        // The bridge may have taken the message: not known, never failed.
        QVERIFY(QCoro::waitFor(ApiService::deliverViaLocalBridge("Hi", "919876543210")).unknown());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestMessagingCalls)
#include "tst_messagingcalls.moc"
