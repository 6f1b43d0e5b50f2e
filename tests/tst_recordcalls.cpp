/*
 * Runs the list, detail, payment and action calls of ApiService and its neighbours against a local
 * fake server, and checks both the request that went out and the answer the caller gets. A test
 * first registers an answer for a route, then blocks on the call's coroutine, then compares the
 * outcome and the last recorded request. The table tests split this in two: a _data slot lists
 * rows and the slot of the same name runs once per row. The tests share the fake server, the API
 * base address, the time limit in ApiLimits and the copies held by StorageService, so the order of
 * steps within a test matters.
 */
#include "config/ApiConfig.h"
#include "models/InvoiceModel.h"
#include "models/ReportModel.h"
#include "services/ApiService.h"
#include "services/StorageService.h"

#include "AwaitAnswer.h"
#include "SettledPayment.h"
#include "SignedInCase.h"

#include <QCoroTask>
#include <QTest>

// A list load that says whether it loaded.
using ListCall = std::function<bool()>;
// Registered as a meta type because test table cells are stored as variants and fetched back by
// type.
Q_DECLARE_METATYPE(ListCall)
using Changes = ApiService::ReportPaymentChanges;
Q_DECLARE_METATYPE(Changes)

namespace {

// What a typed load answered, in one comparable line per record ("id number"), or its
// message.
template <typename Record, typename Describe>
QStringList shown(const ApiAnswer<QList<Record>> &answer, Describe describe)
{
    // A failure becomes one line starting with "error: ", while an empty list becomes no lines at
    // all, so a table row can tell the two apart.
    if (!answer)
        return {QStringLiteral("error: ") + answer.error()};
    QStringList lines;
    for (const Record &record : answer.value())
        lines << describe(record);
    return lines;
}

// The rows of a list page's answer (the reports page's, the invoices page's).
template <typename Page, typename Record>
ApiAnswer<QList<Record>> rowsOf(const ApiAnswer<Page> &answer, QList<Record> Page::*rows)
{
    // Reduces a page to its rows so that shown() can treat it like a plain list; the member
    // pointer names the list to take. A failure keeps only its error text, since there is no page
    // to read from.
    if (!answer)
        return ApiAnswer<QList<Record>>::failure(answer.error());
    return ApiAnswer<QList<Record>>::success(answer.value().*rows);
}

// The arguments are taken by value because this is a coroutine: it is suspended while the request
// runs, and a reference to a caller's temporary string could dangle by the time it resumes.
QCoro::Task<QStringList> loadList(QString kind, QString search, QString status)
{
    // Bookings have no status filter, so the status argument is ignored for this kind.
    if (kind == QLatin1String("bookings"))
        co_return shown(co_await ApiService::loadBookings(search),
                        [](const BookingModel &b) { return QString::number(b.id) + ' ' + b.bookingNo; });
    if (kind == QLatin1String("reports"))
        co_return shown(rowsOf(co_await ApiService::loadReportList(search, status), &ReportListPage::reports),
                        [](const ReportModel &r) { return QString::number(r.id) + ' ' + r.status; });
    // Any kind other than "bookings" and "reports" ends up here, so a misspelt kind in a table row
    // would load invoices.
    co_return shown(rowsOf(co_await ApiService::loadInvoiceList(search, status), &InvoiceList::invoices),
                    [](const InvoiceModel &i) { return QString::number(i.id) + ' ' + i.invoiceNo; });
}

} // namespace

namespace {
// Gives list calls with different record types the one signature that ListCall needs, by dropping
// the records and keeping only whether the load succeeded. The task is moved on because a QCoro
// task cannot be copied.
template <typename T>
bool loaded(QCoro::Task<ApiAnswer<T>> load)
{
    return waitForAnswer(std::move(load)).ok();
}
} // namespace

// Tests run as the signed-in user set up by signIn(). Its values come back in the request checks:
// the token "tok-9" is expected as "Bearer tok-9", and the pathology id 12 as the X-Pathology-ID
// header.
class TestRecordCalls : public SignedInCase {
    Q_OBJECT

    bool signIn() override { return lab->signIn(QStringLiteral("tok-9"), {{"id", 1}, {"name", "Desk"}, {"pathology_id", 12}}); }

    // Needs at least one recorded request, because constLast() must not be called on an empty
    // list. The request is returned by value, so it stays usable after the list it came from is
    // gone.
    RecordedRequest last() const { return server().requests().constLast(); }

    // Points the calls at a local port where no server is expected, so they fail without any HTTP
    // status. Registered routes are untouched but can no longer be reached.
    void goOffline() { ApiConfig::setBaseUrlForTesting(QStringLiteral("http://127.0.0.1:1/api")); }
    void goOnline() { ApiConfig::setBaseUrlForTesting(server().apiBase()); }

private Q_SLOTS:
    // The list routes as the pages load them: the search encoded, "all" and an empty search
    // left out of the query.
    void listQueries_data()
    {
        // The call is stored as a closure and not run while the table is built; listQueries() must
        // first register the route it will hit.
        QTest::addColumn<ListCall>("call");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        // "all" stands for no filter, so it must not reach the server as a status value.
        QTest::newRow("reports: all and no search send no query")
            << ListCall([] { return loaded(ApiService::loadReportList(QString(), QStringLiteral("all"))); })
            << "/api/pathology/reports" << "";
        // The space in "Ravi K" travels as "+". The comparison is on the whole string, so the
        // order, search before status, is checked too.
        QTest::newRow("reports: status and search")
            << ListCall([] { return loaded(ApiService::loadReportList(QStringLiteral("Ravi K"), QStringLiteral("pending"))); })
            << "/api/pathology/reports" << "search=Ravi+K&status=pending";
        QTest::newRow("reports: status only")
            << ListCall([] { return loaded(ApiService::loadReportList(QString(), QStringLiteral("approved"))); })
            << "/api/pathology/reports" << "status=approved";
        // Left raw, "a&b=c" would split into a search for "a" and a second parameter b with the
        // value "c". Encoded as a%26b%3Dc it stays one search text.
        QTest::newRow("invoices: search is encoded, all is left out")
            << ListCall([] { return loaded(ApiService::loadInvoiceList(QStringLiteral("a&b=c"), QStringLiteral("all"))); })
            << "/api/pathology/invoices" << "search=a%26b%3Dc";
        QTest::newRow("invoices: nothing given")
            << ListCall([] { return loaded(ApiService::loadInvoiceList()); }) << "/api/pathology/invoices" << "";
        QTest::newRow("bookings: no search") << ListCall([] { return loaded(ApiService::loadBookings()); })
                                             << "/api/pathology/bookings" << "";
        QTest::newRow("bookings: search with a slash")
            << ListCall([] { return loaded(ApiService::loadBookings(QStringLiteral("BK/1"))); }) << "/api/pathology/bookings"
            << "search=BK%2F1";
    }
    // Runs one stored call and checks the request it made: path, query and sign-in headers.
    void listQueries()
    {
        QFETCH(ListCall, call);
        QFETCH(QString, path);
        QFETCH(QString, query);
        // An empty array under "data" is a readable answer for all three lists, so one body serves
        // every row.
        server().onJson("GET", path, 200, QJsonObject{{"success", true}, {"data", QJsonArray()}});
        QVERIFY(call());
        const RecordedRequest request = last();
        QCOMPARE(request.path, path);
        QCOMPARE(request.query, query);
        // Checked on the raw target, because a bare "?" at the end of the address would still give
        // an empty query and pass the comparison above.
        QCOMPARE(request.target.contains('?'), !query.isEmpty());
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer tok-9"));
        QCOMPARE(request.header("X-Pathology-ID"), QByteArray("12"));
    }

    // The stats column counts only for report rows that succeed; listAnswers() does not look at it
    // otherwise.
    void listAnswers_data()
    {
        QTest::addColumn<bool>("reports");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("stats");   // reports: counts came with the list

        QTest::newRow("reports: data and stats")
            << true << 200 << QByteArray(R"({"data":[{"id":1}],"stats":{"pending":1}})") << true << true;
        // A count of 0 still counts as given, so the stats must be present here, unlike in the
        // null row that follows.
        QTest::newRow("reports: under data, a reports list") << true << 200
                                                            << QByteArray(R"({"data":{"reports":[]},"stats":{"pending":0}})") << true << true;
        QTest::newRow("reports: null stats are no counts") << true << 200 << QByteArray(R"({"data":[],"stats":null})") << true << false;
        // Valid JSON is not enough: the answer has to be an object, so a bare array fails even at
        // status 200.
        QTest::newRow("reports: a list body is a failure") << true << 200 << QByteArray("[1,2]") << false << false;
        QTest::newRow("reports: server error page") << true << 500 << QByteArray("<html>oops</html>") << false << false;
        QTest::newRow("bookings: under data, a bookings list")
            << false << 200 << QByteArray(R"({"data":{"bookings":[]},"stats":{"n":1}})") << true << false;
        QTest::newRow("bookings: refused") << false << 403 << QByteArray(R"({"message":"no"})") << false << false;
    }
    void listAnswers()
    {
        QFETCH(bool, reports);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(bool, stats);
        const QString path = reports ? "/api/pathology/reports" : "/api/pathology/bookings";
        // The body is sent as raw bytes rather than through onJson(), which takes an object and so
        // could not carry the array or HTML rows.
        server().on("GET", path, FakeResponse::raw(status, body, "application/json"));
        if (reports) {
            const ApiAnswer<ReportListPage> answer = waitForAnswer(ApiService::loadReportList());
            QCOMPARE(answer.ok(), ok);
            // The stats are read only after a success, since a failed answer has no page to look
            // into.
            if (ok)
                QCOMPARE(answer.value().stats.has_value(), stats);
        } else {
            QCOMPARE(waitForAnswer(ApiService::loadBookings()).ok(), ok);
        }
    }

    // The answer is valid but held back for 1000 ms against a limit of 150 ms, so only the time
    // limit can make this load fail.
    void listFailsOnTimeOut()
    {
        ApiLimits::defaultMs = 150;
        server().onJson("GET", "/api/pathology/invoices", 200, QJsonObject{{"data", QJsonArray()}}, 1000);
        QVERIFY(!waitForAnswer(ApiService::loadInvoiceList()).ok());
    }

    // Walks one report through a fixed sequence: failure with no copy, success that stores a copy,
    // two answers that must leave the copy alone, then two failures that fall back on it. The
    // steps build on each other and cannot be reordered.
    void reportDetailKeepsTheLastGoodCopy()
    {
        const QJsonObject good{{"success", true}, {"report", QJsonObject{{"id", 5}, {"status", "approved"}}},
                               {"pathology", QJsonObject{{"name", "Sunrise"}}}};
        // The id is unwrapped without a check, which holds here because the ids passed in are
        // positive literals.
        const auto detail = [](qint64 id) { return waitForAnswer(ApiService::loadReportDetail(*RecordId::of(id))); };
        // With no copy, a failure says what the server said.
        server().onJson("GET", "/api/pathology/reports/5", 503, QJsonObject{{"message", "Report store is down"}});
        QCOMPARE(detail(5).error(), QStringLiteral("Report store is down"));

        // Registering the same route again takes the place of the earlier answer; the rest of the
        // test relies on this to change what the server says.
        server().onJson("GET", "/api/pathology/reports/5", 200, good);
        ApiAnswer<ReportDetailModel> answer = detail(5);
        QVERIFY2(answer, qPrintable(answer.error()));
        QCOMPARE(answer.value().report.id, qint64(5));
        // value_or() turns missing branding into an empty one, so the test fails on the comparison
        // instead of reading an absent value.
        QCOMPARE(answer.value().branding.value_or(ReportBranding()).labName, std::optional<QString>("Sunrise"));
        QVERIFY(!answer.value().storedCopy);
        // The whole answer body is stored, with the success flag and the pathology part, not just
        // the report object. That is why branding can still be read from the copy later.
        QCOMPARE(StorageService::getCachedReportData(5), std::optional<QJsonObject>(good));

        // A refusal is answered as it is, but does not replace the good copy.
        server().onJson("GET", "/api/pathology/reports/5", 200, QJsonObject{{"success", false}, {"message", "Report is locked"}});
        // A copy exists by now, yet it is not used: the server did answer, and its refusal must
        // reach the user rather than be hidden behind older data.
        QCOMPARE(detail(5).error(), QStringLiteral("Report is locked"));
        QCOMPARE(StorageService::getCachedReportData(5), std::optional<QJsonObject>(good));

        // Neither does an answer that does not say it succeeded (nor is it read as a report).
        server().onJson("GET", "/api/pathology/reports/5", 200, QJsonObject{{"report", QJsonValue::Null}});
        QVERIFY(!detail(5));
        QCOMPARE(StorageService::getCachedReportData(5), std::optional<QJsonObject>(good));

        // The stored copy says that it is one.
        server().on("GET", "/api/pathology/reports/5", FakeResponse::raw(502, "<html>Bad gateway</html>"));
        // The first pass gets an unreadable 502 page from a server that can be reached; the second
        // gets no answer at all. Both must give the stored copy, flagged as such.
        for (bool offline : {false, true}) {
            if (offline)
                goOffline();
            answer = detail(5);
            QVERIFY2(answer, qPrintable(answer.error()));
            QVERIFY(answer.value().storedCopy);
            QCOMPARE(answer.value().report.status, QStringLiteral("approved"));
            QCOMPARE(answer.value().branding.value_or(ReportBranding()).labName, std::optional<QString>("Sunrise"));
        }
        // Still offline from the second pass above. Report 6 was never loaded, so there is no copy
        // to fall back on and the network error itself comes through.
        const QString unanswered = detail(6).error();
        QVERIFY2(unanswered.startsWith("Network error: "), qPrintable(unanswered));
    }

    // The receipt's invoice: a good answer is kept, an error answer is not.
    void invoiceDetailErrorIsNotStored()
    {
        const QJsonObject good{{"success", true}, {"data", QJsonObject{{"id", 33}, {"invoice_no", "INV-33"}}}};
        server().onJson("GET", "/api/pathology/invoices/33", 200, good);
        auto answer = waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(33)));
        QVERIFY2(answer, qPrintable(answer.error()));
        QCOMPARE(answer.value().invoice.invoiceNo, QStringLiteral("INV-33"));
        QVERIFY(!answer.value().stored);

        // The body is readable and carries a message, but at status 500 the stored copy answers
        // and "SQLSTATE" is not shown. A report refused at status 200 behaves differently and is
        // passed on as an error.
        server().onJson("GET", "/api/pathology/invoices/33", 500, QJsonObject{{"success", false}, {"message", "SQLSTATE"}});
        answer = waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(33)));
        QVERIFY2(answer, qPrintable(answer.error()));
        QCOMPARE(answer.value().invoice.invoiceNo, QStringLiteral("INV-33"));
        QVERIFY(answer.value().stored);
        // The stored body must still equal the good one, which proves that the 500 answer did not
        // overwrite it.
        QCOMPARE(StorageService::getCachedInvoiceData(33), std::optional<QJsonObject>(good));
        // Invoice and report copies of the same number are kept apart.
        QVERIFY(!StorageService::getCachedReportData(33));
        QCOMPARE(last().path, QStringLiteral("/api/pathology/invoices/33"));
    }

    // The amount is optional and "sent" is the figure expected in the request; for a row without
    // an amount, "sent" is a filler that is not compared.
    void bookingPayment_data()
    {
        QTest::addColumn<std::optional<double>>("amount");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<double>("sent");
        // Outcome kinds are kept as plain integers in the table, and bookingPayment() casts the
        // real outcome the same way before comparing.
        const auto done = int(WriteOutcome::Kind::Done);
        const auto refused = int(WriteOutcome::Kind::Refused);
        const auto unknown = int(WriteOutcome::Kind::Unknown);
        const QByteArray ok = R"({"success": true})";
        QTest::newRow("created") << std::optional<double>(450.5) << 201 << ok << done << "" << 450.5;
        // 120.555 rupees is 12055.5 paise; it is rounded to 12056 and so goes out as 120.56.
        QTest::newRow("ok, rounded to paise") << std::optional<double>(120.555) << 200 << ok << done << "" << 120.56;
        // Status 204 has no body to read a success flag from, and the status alone counts as done.
        QTest::newRow("no content") << std::optional<double>(100) << 204 << QByteArray() << done << "" << 100.0;
        QTest::newRow("no amount sends none, not 0") << std::optional<double>() << 200 << ok << done << "" << 0.0;
        // A success status does not settle it: the body's "success": false turns the outcome into
        // a refusal with the server's message.
        QTest::newRow("2xx saying it failed")
            << std::optional<double>(5) << 200 << QByteArray(R"({"success": false, "message": "Locked"})") << refused << "Locked" << 5.0;
        QTest::newRow("refused") << std::optional<double>(5) << 422 << QByteArray(R"({"message": "Too much"})") << refused << "Too much"
                                 << 5.0;
        // The body says success, but a 500 status outweighs it, so the payment is neither
        // confirmed nor refused.
        QTest::newRow("server error") << std::optional<double>(5) << 500 << ok << unknown << "" << 5.0;
        QTest::newRow("unreadable 2xx") << std::optional<double>(5) << 200 << QByteArray("<html>proxy</html>") << unknown << "" << 5.0;
    }
    // Pays booking 41 once per row, then checks how the answer was judged and exactly what was
    // sent.
    void bookingPayment()
    {
        QFETCH(std::optional<double>, amount);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(double, sent);
        // The {id} in the route matches any booking, so the id really used has to be checked on
        // the recorded path below.
        server().on("POST", "/api/pathology/bookings/{id}/payment", FakeResponse::raw(status, body, "application/json"));
        const WriteOutcome outcome = QCoro::waitFor(payBooking(*RecordId::of(41), {PaymentStatus::partial, Money::ofRupees(amount), "UPI"}));
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.message, message);
        const RecordedRequest request = last();
        QCOMPARE(request.path, QStringLiteral("/api/pathology/bookings/41/payment"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The mode is passed in as "UPI" and expected in lower case here, while the invoice
        // payment further down keeps its capitals.
        QJsonObject expected{{"payment_status", "partial"}, {"payment_mode", "upi"}};
        // A known amount goes out under both keys. Without one, both are absent, because a 0 would
        // state a payment of nothing.
        if (amount) {
            expected.insert("paid_amount", sent);
            expected.insert("amount", sent);
        }
        // Comparing the whole object also catches any extra key, not just a wrong value.
        QCOMPARE(request.json(), expected);
        // Exactly one request, even for the unknown outcomes: repeating a payment that may have
        // been recorded could charge it twice. The count needs a request log that starts empty for
        // each row.
        QCOMPARE(server().requestCount(), 1);
    }

    // Each row pairs a set of changes with the complete JSON expected for it. Fields left unset in
    // the changes must not appear in the payload.
    void reportPaymentPayload_data()
    {
        QTest::addColumn<Changes>("changes");
        QTest::addColumn<QJsonObject>("payload");
        Changes none;
        none.addPayment = Money::ofPaise(0);
        QTest::newRow("zero payment and empty prices send nothing") << none << QJsonObject();
        Changes all;
        // Prices are lists of record id and amount, and become objects keyed by the id as text: id
        // 7 at 1500 rupees turns into {"7": 1500}.
        all.packagePrices = {{*RecordId::of(7), Money::ofRupees(1500.0)}};
        all.testPrices = {{*RecordId::of(3), Money::ofRupees(250.0)}, {*RecordId::of(11), Money::ofRupees(90.5)}};
        // A discount of 0 is sent, because it can clear an earlier discount, whereas an added
        // payment of 0 is dropped as in the first row.
        all.discount = Money::ofPaise(0);
        all.tax = Money::ofRupees(18);
        all.addPayment = Money::ofRupees(500);
        all.paymentMode = "cash";
        all.notes = "Paid at desk";
        QTest::newRow("every change")
            << all
            << QJsonObject{{"package_prices", QJsonObject{{"7", 1500}}}, {"test_prices", QJsonObject{{"3", 250}, {"11", 90.5}}},
                           {"discount", 0}, {"tax", 18}, {"add_payment", 500}, {"payment_mode", "cash"},
                           {"notes", "Paid at desk"}};
        Changes negative;
        // Minus 2000 paise is minus 20 rupees. Only the payment is dropped; the discount in the
        // same set of changes still goes out.
        negative.addPayment = Money::ofPaise(-2000);
        negative.discount = Money::ofRupees(35);
        QTest::newRow("negative payment is not sent") << negative << QJsonObject{{"discount", 35}};
        Changes notKnown;
        // Only test 3 is dropped from the list, and test 11 keeps its price. The package list
        // loses its single entry, so its key disappears altogether instead of being sent as an
        // empty object.
        notKnown.testPrices = {{*RecordId::of(3), Money::notKnown()}, {*RecordId::of(11), Money::ofRupees(90.5)}};
        notKnown.packagePrices = {{*RecordId::of(7), Money::notKnown()}};
        notKnown.tax = Money::notKnown();
        notKnown.addPayment = Money::notKnown();
        QTest::newRow("amounts not known are not sent")
            << notKnown << QJsonObject{{"test_prices", QJsonObject{{"11", 90.5}}}};
    }
    void reportPaymentPayload()
    {
        QFETCH(Changes, changes);
        QFETCH(QJsonObject, payload);
        server().onJson("POST", "/api/pathology/reports/{id}/payment", 200, QJsonObject{{"success", true}});
        // The request is made even when the payload is empty, which the first row depends on: it
        // expects an empty JSON object to arrive.
        QVERIFY(QCoro::waitFor(payReport(*RecordId::of(8), changes)).done());
        QCOMPARE(last().path, QStringLiteral("/api/pathology/reports/8/payment"));
        QCOMPARE(last().json(), payload);
    }

    // A payment's answer is done, refused with the server's words, or not known: a server
    // error or a body that cannot be read may still have recorded it.
    void reportPaymentAnswers_data()
    {
        using Kind = WriteOutcome::Kind;
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("ok") << 200 << QByteArray(R"({"success":true,"due":0})") << int(Kind::Done) << QString();
        QTest::newRow("201 is done too") << 201 << QByteArray(R"({"success":true})") << int(Kind::Done) << QString();
        QTest::newRow("422 with a message")
            << 422 << QByteArray(R"({"message":"Payment exceeds due"})") << int(Kind::Refused) << "Payment exceeds due";
        // With no message from the server, the text is built from the caller's wording plus the
        // status, giving "Failed to update payment (HTTP 400)".
        QTest::newRow("400 without a message")
            << 400 << QByteArray(R"({"errors":{}})") << int(Kind::Refused) << "Failed to update payment (HTTP 400)";
        QTest::newRow("200 saying it failed")
            << 200 << QByteArray(R"({"success":false,"message":"Report is locked"})") << int(Kind::Refused) << "Report is locked";
        QTest::newRow("500 html") << 500 << QByteArray("<html>down</html>") << int(Kind::Unknown) << QString();
        // The message is readable, but at a 5xx status it does not prove that the payment was
        // turned down, so it is not taken as a refusal.
        QTest::newRow("502 with JSON") << 502 << QByteArray(R"({"message":"upstream"})") << int(Kind::Unknown) << QString();
        // "[]" is valid JSON but not an object, so there is no success flag to go by.
        QTest::newRow("200 list body") << 200 << QByteArray("[]") << int(Kind::Unknown) << QString();
        QTest::newRow("200 html body") << 200 << QByteArray("<html>ok</html>") << int(Kind::Unknown) << QString();
    }
    void reportPaymentAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, kind);
        QFETCH(QString, message);
        server().on("POST", "/api/pathology/reports/{id}/payment", FakeResponse::raw(status, body, "application/json"));
        const WriteOutcome outcome = QCoro::waitFor(payReport(*RecordId::of(8), {}));
        QCOMPARE(int(outcome.kind), kind);
        QCOMPARE(outcome.status, status);
        // The message column applies to refusals only; the other kinds leave it empty in the table
        // and are not checked for wording.
        if (outcome.refused())
            QCOMPARE(outcome.refusalText(QStringLiteral("Failed to update payment")), message);
    }

    // An answer that never comes in time may have recorded the payment.
    void reportPaymentTimeOutIsNotKnown()
    {
        // The shared limit is put back before the checks, because a failing QVERIFY returns from
        // the function at once and would leave the 200 ms limit in place for later tests.
        const int limit = ApiLimits::defaultMs;
        ApiLimits::defaultMs = 200;
        server().onJson("POST", "/api/pathology/reports/{id}/payment", 200, QJsonObject{{"success", true}}, 1500);
        const WriteOutcome outcome = QCoro::waitFor(payReport(*RecordId::of(8), {}));
        ApiLimits::defaultMs = limit;
        QVERIFY(outcome.unknown());
        // Status 0 marks that no HTTP status was received, which separates this from a server
        // error that is also unknown.
        QCOMPARE(outcome.status, 0);
    }

    // Takes the report actions one after another. Each check reads last(), so it has to come
    // before the next call is made.
    void reportActions()
    {
        server().onJson("POST", "/api/pathology/reports/{id}/approve", 200, QJsonObject{{"success", true}});
        QVERIFY(QCoro::waitFor(ApiService::approveReport(*RecordId::of(5))).done());
        QCOMPARE(last().method, QStringLiteral("POST"));
        QCOMPARE(last().path, QStringLiteral("/api/pathology/reports/5/approve"));
        // Approving has nothing to say beyond the address, so the request must carry no body.
        QVERIFY(last().body.isEmpty());
        QCOMPARE(last().header("Authorization"), QByteArray("Bearer tok-9"));

        server().onJson("POST", "/api/pathology/reports/{id}/approve", 200, QJsonObject{{"success", false}, {"message", "Not ready"}});
        QCOMPARE(QCoro::waitFor(ApiService::approveReport(*RecordId::of(5))).message, QStringLiteral("Not ready"));

        server().onJson("POST", "/api/pathology/reports/{id}/results", 200, QJsonObject{{"success", true}});
        // The numbers 1 and 14 become text keys under "results", and the values stay text: "13.2"
        // must not arrive as a number.
        QVERIFY(QCoro::waitFor(ApiService::storeReportResults(*RecordId::of(5), *ReportResultsDraft::of({{1, "13.2"}, {14, "Negative"}}))).done());
        QCOMPARE(last().json(), (QJsonObject{{"results", QJsonObject{{"1", "13.2"}, {"14", "Negative"}}}}));

        server().onJson("POST", "/api/pathology/reports/{id}/email", 200, QJsonObject{{"success", true}, {"message", "Sent"}});
        QCOMPARE(QCoro::waitFor(ApiService::sendReportEmail(*RecordId::of(5), "ravi@example.test")).message, QStringLiteral("Sent"));
        // The caller gives only the address; the format is added by the call itself.
        QCOMPARE(last().json(), (QJsonObject{{"email", "ravi@example.test"}, {"format", "with_header_footer"}}));

        // The delete route has no "/pathology" segment; a refusal keeps the server's words.
        const QJsonObject missing{{"success", false}, {"message", "Report not found"}, {"code", 44}};
        server().onJson("DELETE", "/api/reports/{id}", 404, missing);
        const WriteOutcome deleted = QCoro::waitFor(ApiService::deleteReport(*RecordId::of(5)));
        // A 404 counts as a refusal and not as unknown: the server answered clearly that nothing
        // was deleted.
        QVERIFY(deleted.refused());
        QCOMPARE(deleted.message, QStringLiteral("Report not found"));
        QCOMPARE(last().method, QStringLiteral("DELETE"));
        QCOMPARE(last().path, QStringLiteral("/api/reports/5"));
    }

    // Unlike the report detail, this load has one fixed failure text for a refused request and for
    // no connection alike.
    void reportPaymentDetails()
    {
        const QString failed = QStringLiteral("Failed to load report payment details");
        const auto details = [] { return waitForAnswer(ApiService::loadReportPaymentDetails(*RecordId::of(5))); };
        server().onJson("GET", "/api/pathology/reports/{id}/payment-details", 200,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-5"}, {"due", 300}}}});
        const auto answer = details();
        QVERIFY2(answer, qPrintable(answer.error()));
        QCOMPARE(answer.value().bookingNo, std::optional<QString>("BK-5"));
        QCOMPARE(last().path, QStringLiteral("/api/pathology/reports/5/payment-details"));
        // Neither the server's words of another status nor a missing answer are shown as its own.
        server().onJson("GET", "/api/pathology/reports/{id}/payment-details", 404, QJsonObject{{"message", "gone"}});
        QCOMPARE(details().error(), failed);
        goOffline();
        QCOMPARE(details().error(), failed);
    }

    // Covers the email outcomes first, then the invoice payment, all on one server with one
    // growing request log.
    void bookingEmailAndInvoicePayment()
    {
        server().onJson("POST", "/api/pathology/bookings/{id}/email", 422, QJsonObject{{"success", false}, {"message", "Bad address"}});
        const WriteOutcome mail = QCoro::waitFor(ApiService::sendBookingEmail(*RecordId::of(41), "x@"));
        QVERIFY(mail.refused());
        QCOMPARE(mail.message, QStringLiteral("Bad address"));
        // The incomplete address "x@" is sent as typed, and judging it is left to the server,
        // whose refusal is passed on.
        QCOMPARE(last().json(), (QJsonObject{{"email", "x@"}}));

        server().on("POST", "/api/pathology/bookings/{id}/email", FakeResponse::raw(500, "<html/>"));
        QVERIFY(QCoro::waitFor(ApiService::sendBookingEmail(*RecordId::of(41), "a@b.test")).unknown());

        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 200, QJsonObject{{"success", true}});
        QVERIFY(QCoro::waitFor(payInvoice(*RecordId::of(33), InvoicePaymentDraft{Money::ofRupees(250.75), "UPI"})).outcome.done());
        QCOMPARE(last().path, QStringLiteral("/api/pathology/invoices/33/payment"));
        QCOMPARE(last().json(), (QJsonObject{{"amount", 250.75}, {"payment_mode", "UPI"}}));
        // Counted by method and path, because the two email requests above are in the same log.
        QCOMPARE(server().requests("POST", "/api/pathology/invoices/33/payment").size(), 1);

        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 201, QJsonObject{{"success", true}});
        QVERIFY(QCoro::waitFor(payInvoice(*RecordId::of(33), InvoicePaymentDraft{Money::ofRupees(10), "Cash"})).outcome.done());
    }

    // ---- typed loads ----

    void typedListLoads_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QStringList>("shown");
        // The %1 takes the name of the list, so a row's expected text names what failed to load.
        const QString unreadable = "error: Failed to load %1: the server's answer could not be read.";

        // The bare 7 is skipped without failing the list, and the id "2" given as text is read as
        // the number 2.
        QTest::newRow("bookings read into records, a non-object left out")
            << "bookings" << 200 << QByteArray(R"({"success":true,"data":[{"id":1,"booking_no":"BK-1"},7,{"id":"2","booking_no":"BK-2"}]})")
            << QStringList{"1 BK-1", "2 BK-2"};
        // The id "six" cannot be read as a number, so that record is left out while the one before
        // it is kept. The line shows the report's own id 5, not its booking's 9.
        QTest::newRow("reports read into records, an unreadable one left out")
            << "reports" << 200
            << QByteArray(R"({"success":true,"data":[{"id":5,"status":"approved","booking":{"id":9,"booking_no":"BK-9"}},{"id":"six"}],"stats":{}})")
            << QStringList{"5 approved"};
        QTest::newRow("invoices read into records")
            << "invoices" << 200 << QByteArray(R"({"data":[{"id":33,"invoice_no":"INV-33","total_amount":"250"}]})")
            << QStringList{"33 INV-33"};
        QTest::newRow("an empty list is no failure") << "reports" << 200 << QByteArray(R"({"success":true,"data":[]})") << QStringList();

        QTest::newRow("bookings: server error keeps its message")
            << "bookings" << 500 << QByteArray(R"({"success":false,"message":"Server Error"})") << QStringList{"error: Server Error"};
        // The empty "data" list must not be taken for a successful load with no reports; the
        // success flag is looked at as well.
        QTest::newRow("reports: refusal at 200 keeps its message")
            << "reports" << 200 << QByteArray(R"({"success":false,"message":"Unauthenticated.","data":[]})")
            << QStringList{"error: Unauthenticated."};
        QTest::newRow("invoices: refusal without a message")
            << "invoices" << 200 << QByteArray(R"({"success":false})") << QStringList{"error: Failed to load invoices."};
        // With no JSON to take a message from, the text falls back on the HTTP status.
        QTest::newRow("invoices: error page") << "invoices" << 503 << QByteArray("<html>down</html>")
                                              << QStringList{"error: Failed to load invoices: HTTP 503"};

        QTest::newRow("bookings: not JSON") << "bookings" << 200 << QByteArray("<html>maintenance</html>")
                                            << QStringList{unreadable.arg("bookings")};
        QTest::newRow("reports: a list body") << "reports" << 200 << QByteArray("[1,2]") << QStringList{unreadable.arg("reports")};
        QTest::newRow("invoices: a list wrapped under data is read")
            << "invoices" << 200 << QByteArray(R"({"success":true,"data":{"invoices":[]}})") << QStringList();
        QTest::newRow("invoices: no list under data")
            << "invoices" << 200 << QByteArray(R"({"success":true,"data":"none"})") << QStringList{unreadable.arg("invoices")};
    }
    // Loads one kind of list through loadList() and compares the lines it gives. The fetched
    // variable named shown hides the helper function of that name inside this slot.
    void typedListLoads()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QStringList, shown);
        server().on("GET", "/api/pathology/" + kind, FakeResponse::raw(status, body, "application/json"));
        // The status "all" is passed for every kind. Bookings ignore it and the other two leave it
        // out, so a single expected query fits all rows.
        QCOMPARE(QCoro::waitFor(loadList(kind, "Ravi K", "all")), shown);
        // The request is the one the result-map call sends.
        QCOMPARE(last().path, "/api/pathology/" + kind);
        QCOMPARE(last().query, QStringLiteral("search=Ravi+K"));
    }

    // Without a server, each list must give a single error line rather than no lines, which would
    // look like an empty list.
    void typedListLoadsOffline()
    {
        goOffline();
        for (const QString kind : {"bookings", "reports", "invoices"}) {
            const QStringList answer = QCoro::waitFor(loadList(kind, QString(), QString()));
            QCOMPARE(answer.size(), 1);
            QVERIFY2(answer.first().startsWith("error: Network error: "), qPrintable(answer.first()));
        }
    }

    // Follows the fields of a report detail into the typed record, then the stored copy, a
    // refusal, an unreadable report and a missing connection.
    void typedReportDetail()
    {
        const QJsonObject good{{"success", true},
                               {"report", QJsonObject{{"id", 5}, {"status", "approved"}, {"technician_name", "R. Iyer"},
                                                      {"booking", QJsonObject{{"id", 9}, {"created_at", "2026-03-14T09:30:00Z"}}}}},
                               {"pathology", QJsonObject{{"name", "Sunrise"}}}};
        server().onJson("GET", "/api/pathology/reports/5", 200, good);
        auto answer = waitForAnswer(ApiService::loadReportDetail(*RecordId::of(5)));
        QVERIFY2(answer, qPrintable(answer.error()));
        QCOMPARE(answer.value().report.id, 5);
        QCOMPARE(answer.value().report.status, QStringLiteral("approved"));
        QCOMPARE(answer.value().report.technicianName, std::optional<QString>("R. Iyer"));
        // The body holds no date but the booking's created_at, so the report date comes from
        // there, cut to its day: "2026-03-14T09:30:00Z" gives "2026-03-14".
        QCOMPARE(answer.value().report.reportDate, QStringLiteral("2026-03-14"));

        // The stored copy answers while the server cannot.
        server().on("GET", "/api/pathology/reports/5", FakeResponse::raw(502, "<html>Bad gateway</html>"));
        answer = waitForAnswer(ApiService::loadReportDetail(*RecordId::of(5)));
        QVERIFY(answer);
        QCOMPARE(answer.value().report.id, 5);
        QVERIFY(answer.value().storedCopy);

        server().onJson("GET", "/api/pathology/reports/5", 200, QJsonObject{{"success", false}, {"message", "Report is locked"}});
        QCOMPARE(waitForAnswer(ApiService::loadReportDetail(*RecordId::of(5))).error(), QStringLiteral("Report is locked"));

        // The answer claims success, but the id "seven" is not a number. A list would skip such a
        // record; a detail load has nothing else to show and fails.
        server().onJson("GET", "/api/pathology/reports/7", 200, QJsonObject{{"success", true}, {"report", QJsonObject{{"id", "seven"}}}});
        answer = waitForAnswer(ApiService::loadReportDetail(*RecordId::of(7)));
        QVERIFY(!answer);
        QCOMPARE(answer.error(), QStringLiteral("Failed to load the report: the server's answer could not be read."));

        goOffline();
        // Without a copy, the failure says why: no answer, or the server's words.
        QVERIFY(waitForAnswer(ApiService::loadReportDetail(*RecordId::of(6))).error().startsWith(QStringLiteral("Network error: ")));
    }

    // The receipt's invoice read from the detail route; what cannot be read is a failure.
    void typedInvoiceDetail()
    {
        // The answer has no due amount, so it is worked out from the other two: 500 minus 200
        // gives 300. The paid amount is text here and must be read as a number all the same.
        server().onJson("GET", "/api/pathology/invoices/33", 200,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 33}, {"invoice_no", "INV-33"}, {"total_amount", 500},
                                                                           {"paid_amount", "200"}}}});
        auto answer = waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(33)));
        QVERIFY2(answer, qPrintable(answer.error()));
        QCOMPARE(answer.value().invoice.invoiceNo, QStringLiteral("INV-33"));
        QCOMPARE(answer.value().invoice.dueAmount.rupees(), 300.0);

        // Success without a "data" object leaves no invoice to read, which is an error and not an
        // empty invoice.
        server().onJson("GET", "/api/pathology/invoices/34", 200, QJsonObject{{"success", true}});
        answer = waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(34)));
        QVERIFY(!answer);
        QCOMPARE(answer.error(), QStringLiteral("Failed to load the invoice: the server's answer could not be read."));

        // Invoice 35 was never loaded here, so there is no copy, and the server's own message is
        // what the caller sees.
        server().onJson("GET", "/api/pathology/invoices/35", 404, QJsonObject{{"success", false}, {"message", "Not found"}});
        QCOMPARE(waitForAnswer(ApiService::loadReceiptInvoice(*RecordId::of(35))).error(), QStringLiteral("Not found"));
    }
};

// Starts the tests with a core application only, so no display is needed. The .moc include has to
// follow because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestRecordCalls)
#include "tst_recordcalls.moc"
