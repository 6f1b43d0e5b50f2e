#include "config/ApiConfig.h"
#include "services/ApiService.h"
#include "services/Clock.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "SignedInCase.h"

#include <QCoroTask>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <memory>

Q_DECLARE_METATYPE(BookingRequest)

class TestOfflineSync : public LabCase {
    Q_OBJECT

    // The probe goes straight to /public/stats.
    LabFixture::Options options() const override { return LabFixture::Options{.manualClock = true}; }
    void prepare() override { server().onJson("GET", "/api/public/stats", 200, QJsonObject{{"success", true}}); }
    TestEnvironment &env() const { return lab->env(); }

    static BookingRequest booking(const QString &name = "Ravi Kumar", double total = 1250, double paid = 500)
    {
        BookingRequest b;
        b.laboratory = RecordId::of(4);
        b.patientId = RecordId::of(17);
        b.patientName = name;
        b.patientAge = 34;
        b.patientGender = "Male";
        b.patientPhone = "9876543210";
        b.address = "Pune";
        b.testIds = *RecordId::allOf({3, 5});
        b.packageIds = *RecordId::allOf({8});
        b.packagePrices = {{*RecordId::of(8), Money::ofRupees(900)}};
        b.subtotal = Money::ofRupees(total);
        b.totalAmount = Money::ofRupees(total);
        b.discount = Money::ofRupees(50);
        b.tax = Money::ofPaise(0);
        b.paidAmount = Money::ofRupees(paid);
        b.paymentMode = "cash";
        b.visitType = "visit_lab";
        b.collectionDate = "2026-12-15";
        b.collectionTime = "09:30 AM";
        return b;
    }

    void signIn(qint64 labId)
    {
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology_id", labId}}));
    }

    void queueItem(const QString &name, qint64 labId)
    {
        OfflineQueueStore::add({{"endpoint", server().apiBase() + "/pathology/bookings"},
                                {"method", "POST"},
                                {"payload", QJsonObject{{"patient_name", name}}},
                                {"description", "Booking for " + name},
                                {"pathology_id", labId}}, Clock::instance().nowMs());
    }

    // The patients of the waiting bookings, in their order, as the store reads them.
    static QStringList storedNames()
    {
        QStringList names;
        for (const QJsonObject &item : OfflineQueueStore::waiting())
            names << item["payload"].toObject()["patient_name"].toString();
        return names;
    }

private Q_SLOTS:

    void bookingPayload()
    {
        signIn(4);
        server().onJson("POST", "/api/pathology/bookings", 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 77}, {"booking_no", "BK-2026-0077"}}}});
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking()));
        QVERIFY(result.made());
        QCOMPARE(result.bookingNo, std::optional<QString>("BK-2026-0077"));
        QCOMPARE(result.data.value("id").toInt(), 77);

        const RecordedRequest r = server().requests("POST", "/api/pathology/bookings").constLast();
        QCOMPARE(r.json(), (QJsonObject{
            {"patient_id", 17}, {"patient_name", "Ravi Kumar"}, {"patient_age", 34}, {"patient_gender", "Male"},
            {"patient_phone", "9876543210"}, {"address", "Pune"}, {"test_ids", QJsonArray{3, 5}},
            {"package_ids", QJsonArray{8}}, {"package_prices", QJsonObject{{"8", 900}}}, {"total_amount", 1250},
            {"subtotal", 1250}, {"discount", 50}, {"tax", 0}, {"paid_amount", 500}, {"payment_mode", "cash"},
            {"visit_type", "visit_lab"}, {"collection_date", "2026-12-15"}, {"collection_time", "09:30 AM"},
            {"doctor_id", QJsonValue::Null}}));
        QCOMPARE(r.header("X-Pathology-ID"), QByteArray("4"));
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
    }

    // The body carries the tax the booking holds; with any amount not known nothing is
    // sent, not even as 0.
    void bookingAmountsAsHeld_data()
    {
        QTest::addColumn<BookingRequest>("booking");
        QTest::addColumn<QJsonValue>("tax");   // undefined: nothing sent
        BookingRequest taxed = booking();
        taxed.tax = Money::ofRupees(12.5);
        QTest::newRow("tax held") << taxed << QJsonValue(12.5);
        BookingRequest noTax = booking();
        noTax.tax = Money::notKnown();
        QTest::newRow("tax not known") << noTax << QJsonValue(QJsonValue::Undefined);
        BookingRequest noDiscount = booking();
        noDiscount.discount = Money::notKnown();
        QTest::newRow("discount not known") << noDiscount << QJsonValue(QJsonValue::Undefined);
        BookingRequest noProfilePrice = booking();
        noProfilePrice.packagePrices[*RecordId::of(8)] = Money::notKnown();
        QTest::newRow("profile price not known") << noProfilePrice << QJsonValue(QJsonValue::Undefined);
    }
    void bookingAmountsAsHeld()
    {
        QFETCH(BookingRequest, booking);
        QFETCH(QJsonValue, tax);
        signIn(4);
        server().onJson("POST", "/api/pathology/bookings", 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 77}, {"booking_no", "BK-2026-0077"}}}});
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking));
        const auto sent = server().requests("POST", "/api/pathology/bookings");
        if (tax.isUndefined()) {
            QVERIFY(!result.made());
            QCOMPARE(result.message, QStringLiteral("An amount of this booking is not known; nothing was sent."));
            QVERIFY(sent.isEmpty());
            QCOMPARE(OfflineQueueStore::waiting().size(), 0);
            return;
        }
        QVERIFY(result.made());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.constFirst().json().value("tax"), tax);
    }

    // A made booking whose answer gives no number has none: the desk is never shown one
    // made up on this computer.
    void madeBookingWithoutANumberHasNone_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no data") << 200 << QByteArray(R"({"success":true})");
        QTest::newRow("data without a number") << 201 << QByteArray(R"({"success":true,"data":{"id":5}})");
        QTest::newRow("a null number") << 201 << QByteArray(R"({"success":true,"data":{"booking_no":null}})");
        QTest::newRow("an empty number") << 201 << QByteArray(R"({"success":true,"data":{"booking_no":" "}})");
    }
    void madeBookingWithoutANumberHasNone()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        signIn(4);
        server().on("POST", "/api/pathology/bookings", FakeResponse::raw(status, body, body.startsWith('{') ? "application/json" : "text/html"));
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking()));
        QVERIFY(result.made());
        QCOMPARE(result.bookingNo, std::nullopt);
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
    }

    // Only no answer, a time-out, a server error or a refused session queues a booking; a
    // refusal of the booking is told to the desk in the server's words (or its status) and
    // nothing is queued.
    void firstAnswerDecidesWhetherToQueue_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<int>("signInAsked");
        const int serverError = int(BookingOutcome::Waiting::serverError);
        const int signedOut = int(BookingOutcome::Waiting::signedOut);
        QTest::newRow("4xx with a message") << 422 << QByteArray(R"({"message":"Patient phone is invalid"})") << false << "Patient phone is invalid" << 0 << 0;
        QTest::newRow("4xx as a bare page") << 400 << QByteArray("<html>Bad Request</html>") << false << "Booking refused by the server (HTTP 400)" << 0 << 0;
        QTest::newRow("4xx with an empty body") << 409 << QByteArray() << false << "Booking refused by the server (HTTP 409)" << 0 << 0;
        QTest::newRow("403 not allowed") << 403 << QByteArray(R"({"message":"Not allowed"})") << false << "Not allowed" << 0 << 0;
        QTest::newRow("2xx saying it failed") << 200 << QByteArray(R"({"success":false,"message":"Slot taken"})") << false << "Slot taken" << 0 << 0;
        QTest::newRow("5xx with a message") << 503 << QByteArray(R"({"message":"Try later"})") << true << "" << serverError << 0;
        QTest::newRow("5xx as a bare page") << 502 << QByteArray("<html>Bad Gateway</html>") << true << "" << serverError << 0;
        // A 2xx that cannot be read (a proxy's page) says nothing of the booking: it may not
        // have reached the server at all. Kept, it goes again under its key.
        QTest::newRow("2xx that cannot be read") << 201 << QByteArray("<html>ok</html>") << true << "" << serverError << 0;
        // The session's token refused: nothing is said of the booking, which is kept.
        QTest::newRow("401 session refused") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << true << "" << signedOut << 1;
    }
    void firstAnswerDecidesWhetherToQueue()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, queued);
        QFETCH(QString, message);
        QFETCH(int, waiting);
        QFETCH(int, signInAsked);
        signIn(4);
        server().on("POST", "/api/pathology/bookings", FakeResponse::raw(status, body, body.startsWith('{') ? "application/json" : "text/html"));
        QSignalSpy asked(&OfflineSyncService::instance(), &OfflineSyncService::signInNeeded);
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking()));
        QCOMPARE(result.queued(), queued);
        QCOMPARE(result.kind == BookingOutcome::Kind::refused, !queued);
        QCOMPARE(OfflineQueueStore::waiting().size(), queued ? 1 : 0);
        QTRY_COMPARE(asked.size(), signInAsked);
        if (queued) {
            QCOMPARE(int(result.waiting), waiting);
            // Queued under the key its first try carried.
            const QByteArray key = server().requests("POST", "/api/pathology/bookings").first().header("Idempotency-Key");
            QVERIFY(!key.isEmpty());
            QCOMPARE(result.queueId.toUtf8(), key);
            QCOMPARE(OfflineQueueStore::waiting().first()["queue_id"].toString().toUtf8(), key);
            QCOMPARE(OfflineQueueStore::waiting().first()["pathology_id"].toInt(), 4);
        } else {
            QCOMPARE(result.message, message);
        }
    }

    // An answer lost after the server made the booking (it came after the late-answer limit):
    // the next pass sends it again with the same key, and the server answers with the booking
    // it made. One booking on the server; the item is settled.
    void resendAfterALostAnswerMakesOneBooking()
    {
        signIn(4);
        ApiLimits::bookingMs = 100;
        ApiLimits::lateAnswerMs = 300;
        auto made = std::make_shared<std::atomic<int>>(0);
        server().onHandler("POST", "/api/pathology/bookings", [made](const RecordedRequest &) {
            const int n = ++*made;
            return FakeResponse::json(201, QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", QString("BK-%1").arg(n)}}}}, 900);
        });
        OfflineSyncService &sync = OfflineSyncService::instance();
        QSignalSpy settled(&sync, &OfflineSyncService::queuedBookingMade);
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking("Meena")));
        QVERIFY(result.queued());
        const QString queueId = OfflineQueueStore::waiting().first()["queue_id"].toString();
        QTRY_VERIFY(!OfflineSyncService::isInFlight(queueId)); // given up unanswered
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);

        // A restart between the two sends keeps the key: it is the stored item's id.
        OfflineSyncService::resetInstance();
        StorageService::setDirectoriesForTesting(env().path() + "/data", env().path() + "/cache");
        ApiLimits::lateAnswerMs = 5000;
        OfflineSyncService &again = OfflineSyncService::instance();
        QSignalSpy settledAgain(&again, &OfflineSyncService::queuedBookingMade);
        QCoro::waitFor(again.processBackgroundSync());
        const auto sent = server().requests("POST", "/api/pathology/bookings");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].header("Idempotency-Key"), queueId.toUtf8());
        QCOMPARE(sent[1].header("Idempotency-Key"), queueId.toUtf8());
        QCOMPARE(made->load(), 1);
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
        QCOMPARE(settledAgain.size(), 1);
        QCOMPARE(settledAgain.first().at(1).toString(), QStringLiteral("BK-1"));
        QCOMPARE(again.pendingCount(), 0);
        QCOMPARE(again.setAsideCount(), 0);
    }

    // The first request is not abandoned at the booking's time limit: the booking is queued
    // as in flight, no pass sends it while that request lives, and its late answer settles it.
    void slowServerGetsTheBookingOnce_data()
    {
        QTest::addColumn<int>("lateStatus");
        QTest::addColumn<int>("queuedAfterLateAnswer");
        QTest::addColumn<int>("postsInAll");
        QTest::addColumn<QString>("setAside");
        QTest::addColumn<int>("signInAsked");
        QTest::newRow("late success") << 201 << 0 << 1 << "" << 0;
        QTest::newRow("late failure") << 503 << 1 << 2 << "" << 0;
        // Refused after the desk was told it was queued: set aside with the server's words
        // for the desk to read, never sent again.
        QTest::newRow("late refusal") << 422 << 0 << 1 << "Booking refused by the server: Patient phone is invalid" << 0;
        // The session's token refused: nothing said of the booking, which stays queued; the
        // desk is asked to sign in.
        QTest::newRow("late session refusal") << 401 << 1 << 2 << "" << 1;
    }
    void slowServerGetsTheBookingOnce()
    {
        QFETCH(int, lateStatus);
        QFETCH(int, queuedAfterLateAnswer);
        QFETCH(int, postsInAll);
        QFETCH(QString, setAside);
        QFETCH(int, signInAsked);
        signIn(4);
        ApiLimits::bookingMs = 150;
        server().on("POST", "/api/pathology/bookings",
                    lateStatus == 201   ? FakeResponse::json(201, QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-9"}}}}, 900)
                    : lateStatus == 422 ? FakeResponse::json(422, QJsonObject{{"message", "Patient phone is invalid"}}, 900)
                                        : FakeResponse::raw(lateStatus, "busy", "text/plain", 900));

        OfflineSyncService &sync = OfflineSyncService::instance();
        QSignalSpy made(&sync, &OfflineSyncService::queuedBookingMade);
        QSignalSpy asked(&sync, &OfflineSyncService::signInNeeded);
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking("Meena", 1200, 0)));
        QVERIFY(result.queued());
        QCOMPARE(result.waiting, BookingOutcome::Waiting::late);
        const QString number = result.bookingNo.value_or(QString());
        QCOMPARE(number, "BK-OFFLINE-" + QString::number(env().clock().nowMs()).mid(5));
        QCOMPARE(result.data.value("payment_status").toString(), QStringLiteral("unpaid"));

        const auto queue = OfflineQueueStore::waiting();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue[0]["description"].toString(), QStringLiteral("Booking for Meena (₹1200)"));
        QCOMPARE(queue[0]["pathology_id"].toInt(), 4);
        const QString queueId = queue[0]["queue_id"].toString();
        QVERIFY(OfflineSyncService::isInFlight(queueId));
        QCOMPARE(sync.pendingCount(), 1);

        // Passes while the first request lives leave the booking alone.
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);

        QTRY_VERIFY(!OfflineSyncService::isInFlight(queueId));
        QCOMPARE(OfflineQueueStore::waiting().size(), queuedAfterLateAnswer);
        QCOMPARE(sync.pendingCount(), queuedAfterLateAnswer);
        QCOMPARE(made.size(), lateStatus == 201 ? 1 : 0);
        if (lateStatus == 201)
            QCOMPARE(made.first().at(1).toString(), QStringLiteral("BK-9"));
        QCOMPARE(sync.setAsideReasons(), setAside.isEmpty() ? QStringList() : QStringList{setAside});
        QCOMPARE(asked.size(), signInAsked);

        // Freed: the next pass sends it, once.
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}});
        QCoro::waitFor(sync.processBackgroundSync());
        QCoro::waitFor(sync.processBackgroundSync());
        const auto sent = server().requests("POST", "/api/pathology/bookings");
        QCOMPARE(sent.size(), postsInAll);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QCOMPARE(sent.last().header("X-Pathology-ID"), QByteArray("4"));
        QCOMPARE(sent.last().header("Authorization"), QByteArray("Bearer tok"));
        QCOMPARE(sent.last().json().value("patient_name").toString(), QStringLiteral("Meena"));
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
        QCOMPARE(sync.status(), SyncStatus::online);
    }

    void bookingThatCannotBeStoredIsAFailure()
    {
        signIn(4);
        // The data folder lies under a plain file: nothing can be created there.
        QFile blocker(env().path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        StorageService::setDirectoriesForTesting(env().path() + "/blocker/data", env().path() + "/blocker/cache");
        ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");

        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking()));
        QCOMPARE(result.kind, BookingOutcome::Kind::unconfirmed);
        QVERIFY(!result.kept());
        QVERIFY2(result.message.startsWith("The booking could not be saved on this computer"), qPrintable(result.message));
        QCOMPARE(result.bookingNo, std::nullopt);
        QVERIFY(result.data.isEmpty());
        QCOMPARE(OfflineSyncService::instance().pendingCount(), 0);
    }

    // Late and unstorable: the server's own answer is awaited, since no copy could be kept.
    void unstorableLateBookingWaitsForTheServer()
    {
        signIn(4);
        QFile blocker(env().path() + "/blocker");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        StorageService::setDirectoriesForTesting(env().path() + "/blocker/data", env().path() + "/blocker/cache");
        ApiLimits::bookingMs = 100;
        server().onJson("POST", "/api/pathology/bookings", 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-31"}}}}, 500);
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking()));
        QVERIFY(result.made());
        QCOMPARE(result.bookingNo, std::optional<QString>("BK-31"));
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
    }

    void offlinePaymentStatusFollowsTheAmounts_data()
    {
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::addColumn<QString>("status");
        QTest::newRow("paid") << 800.0 << 800.0 << "paid";
        QTest::newRow("partial") << 800.0 << 300.0 << "partial";
        QTest::newRow("unpaid") << 800.0 << 0.0 << "unpaid";
    }
    void offlinePaymentStatusFollowsTheAmounts()
    {
        QFETCH(double, total);
        QFETCH(double, paid);
        QFETCH(QString, status);
        signIn(4);
        ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking("P", total, paid)));
        QCOMPARE(result.data.value("payment_status").toString(), status);
    }

    // What a pass does with a queued booking by the server's answer to it: a refusal of the
    // booking (403, 422) sets it aside and the pass goes on; a refused session (401) keeps it
    // queued, stops the pass and asks for a sign-in; a server error keeps it for the next
    // pass; no answer in time keeps it and stops the pass. A time-out, its key still being
    // processed, too early, too many requests, or a 2xx that cannot be read, say nothing of
    // the booking: it stays queued for the next pass.
    void queuedSendAnswers_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer within the pass's limit
        QTest::addColumn<QStringList>("waiting");
        QTest::addColumn<QStringList>("setAside");
        QTest::addColumn<int>("posts");
        QTest::addColumn<int>("signInAsked");
        QTest::newRow("401 session refused") << 401 << QStringList{"A", "B"} << QStringList{} << 1 << 1;
        QTest::newRow("403 not allowed") << 403 << QStringList{} << QStringList{"Booking refused by the server: Not allowed"} << 2 << 0;
        QTest::newRow("422 booking refused") << 422 << QStringList{} << QStringList{"Booking refused by the server: Not allowed"} << 2 << 0;
        QTest::newRow("500 server error") << 500 << QStringList{"A"} << QStringList{} << 2 << 0;
        QTest::newRow("408 request time-out") << 408 << QStringList{"A"} << QStringList{} << 2 << 0;
        QTest::newRow("409 key still being processed") << 409 << QStringList{"A"} << QStringList{} << 2 << 0;
        QTest::newRow("425 too early") << 425 << QStringList{"A"} << QStringList{} << 2 << 0;
        QTest::newRow("429 too many requests") << 429 << QStringList{"A"} << QStringList{} << 2 << 0;
        QTest::newRow("2xx that cannot be read") << -200 << QStringList{"A"} << QStringList{} << 2 << 0;
        QTest::newRow("no answer in time") << 0 << QStringList{"A", "B"} << QStringList{} << 1 << 0;
    }
    void queuedSendAnswers()
    {
        QFETCH(int, status);
        QFETCH(QStringList, waiting);
        QFETCH(QStringList, setAside);
        QFETCH(int, posts);
        QFETCH(int, signInAsked);
        signIn(4);
        queueItem("A", 4);
        queueItem("B", 4);
        // Only the silent server is meant to outlast the pass's limit; a loaded machine
        // must not turn a quick refusal into no answer.
        ApiLimits::queuedMs = status == 0 ? 100 : 5000;
        ApiLimits::lateAnswerMs = 300;
        server().onHandler("POST", "/api/pathology/bookings", [status](const RecordedRequest &r) {
            if (r.json().value("patient_name").toString() != "A")
                return FakeResponse::json(201, QJsonObject{{"success", true}});
            if (status == 0)
                return FakeResponse::json(201, QJsonObject{{"success", true}}, 900);
            if (status < 0)
                return FakeResponse::raw(-status, "<html>ok</html>", "text/html");
            return FakeResponse::json(status, QJsonObject{{"message", "Not allowed"}});
        });
        OfflineSyncService &sync = OfflineSyncService::instance();
        QSignalSpy asked(&sync, &OfflineSyncService::signInNeeded);
        QCoro::waitFor(sync.processBackgroundSync());
        const QString first = QString::fromUtf8(server().requests("POST", "/api/pathology/bookings").first().header("Idempotency-Key"));
        QTRY_VERIFY(!OfflineSyncService::isInFlight(first)); // a late request given up

        QStringList names;
        for (const QJsonObject &item : OfflineQueueStore::waiting())
            names << item["payload"].toObject()["patient_name"].toString();
        QCOMPARE(names, waiting);
        QCOMPARE(sync.setAsideReasons(), setAside);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), posts);
        QCOMPARE(asked.size(), signInAsked);
        QCOMPARE(sync.pendingCount(), int(waiting.size()));
        QCOMPARE(sync.status(), SyncStatus::online);
        // The file says the same as the memory: what the pass made left it too.
        OfflineQueueStore::close();
        QCOMPARE(storedNames(), waiting);
    }

    // What a pass made leaves the file together when the pass stops early, before the items
    // after it.
    void madeItemsLeaveTheFileWhenThePassStops()
    {
        signIn(4);
        queueItem("A", 4);
        queueItem("B", 4);
        queueItem("C", 4);
        server().onHandler("POST", "/api/pathology/bookings", [](const RecordedRequest &r) {
            if (r.json().value("patient_name").toString() == "B")
                return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated"}});
            return FakeResponse::json(201, QJsonObject{{"success", true}});
        });
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 2);
        OfflineQueueStore::close();
        QCOMPARE(storedNames(), (QStringList{"B", "C"}));
        QCOMPARE(OfflineQueueStore::waitingCount(), 2);
    }

    // A refusal of a token that is no longer the session's (a sign-in came between) asks for
    // nothing; without any token nothing is sent at all, and every booking waits.
    void sessionRefusalCountsOnlyForTheTokenInUse()
    {
        signIn(4);
        ApiLimits::queuedMs = 100;
        ApiLimits::lateAnswerMs = 5000;
        queueItem("A", 4);
        server().on("POST", "/api/pathology/bookings", FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}}, 500));
        OfflineSyncService &sync = OfflineSyncService::instance();
        QSignalSpy asked(&sync, &OfflineSyncService::signInNeeded);
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok-new")));
        const QString queueId = OfflineQueueStore::waiting().first()["queue_id"].toString();
        QTRY_VERIFY(!OfflineSyncService::isInFlight(queueId));
        QCOMPARE(asked.size(), 0);
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);

        QCoro::waitFor(StorageService::forgetSession());
        StorageService::saveUser(*UserModel::fromJson({{"id", 1}, {"pathology_id", 4}}));
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);
        QCOMPARE(sync.setAsideCount(), 0);
    }

    // A queued booking the server refuses is set aside with its message, once: later passes
    // never post it again, and the desk can read and discard it.
    void passSetsTheRefusedItemAside()
    {
        signIn(4);
        queueItem("A", 4);
        queueItem("B", 4);
        queueItem("C", 4);
        server().onHandler("POST", "/api/pathology/bookings", [](const RecordedRequest &r) {
            return r.json().value("patient_name").toString() == "B"
                ? FakeResponse::json(422, QJsonObject{{"message", "invalid"}})
                : FakeResponse::json(201, QJsonObject{{"success", true}});
        });
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCoro::waitFor(sync.processBackgroundSync());
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 3);
        QCOMPARE(sync.pendingCount(), 0);
        QCOMPARE(sync.status(), SyncStatus::online);
        const auto aside = sync.setAsideItems();
        QCOMPARE(aside.size(), 1);
        QCOMPARE(aside[0].description, QStringLiteral("Booking for B"));
        QCOMPARE(aside[0].reason, QStringLiteral("Booking refused by the server: invalid"));

        // Kept across a restart until the desk discards it.
        OfflineSyncService::resetInstance();
        StorageService::setDirectoriesForTesting(env().path() + "/data", env().path() + "/cache");
        OfflineSyncService &again = OfflineSyncService::instance();
        QCOMPARE(again.setAsideCount(), 1);
        QVERIFY(!again.discard("no such item"));
        QVERIFY(again.discard(aside[0].queueId));
        QCOMPARE(again.setAsideCount(), 0);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 3);
    }

    void transportFailureStopsThePass()
    {
        signIn(4);
        queueItem("A", 4);
        queueItem("B", 4);
        // The probe answers, then the server is gone: its port refuses the connection.
        OfflineSyncService::setProbeHostNameForTesting("localhost");
        lab->stopServer();
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(OfflineQueueStore::waiting().size(), 2);
        QCOMPARE(sync.setAsideCount(), 0);
        QCOMPARE(sync.status(), SyncStatus::online);
        QCOMPARE(sync.isSyncing(), false);
    }

    // A request of the pass that outlives its limit goes on; the pass stops there, and the
    // request's answer takes the item out.
    void lateAnswerInAPassSettlesItsItem()
    {
        signIn(4);
        ApiLimits::queuedMs = 150;
        queueItem("A", 4);
        queueItem("B", 4);
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{}, 700);
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
        QCOMPARE(OfflineQueueStore::waiting().size(), 2);
        QCOMPARE(sync.status(), SyncStatus::online);
        QCOMPARE(sync.isSyncing(), false);
        const QString first = OfflineQueueStore::waiting().first()["queue_id"].toString();
        QVERIFY(OfflineSyncService::isInFlight(first));

        QTRY_COMPARE(OfflineQueueStore::waiting().size(), 1);
        QCOMPARE(OfflineQueueStore::waiting().first()["payload"].toObject().value("patient_name").toString(), QStringLiteral("B"));
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
    }

    // The service owns the request a pass or a booking waits on: ending the service (as the
    // program's end does) frees the request and ends the wait at once, so that neither the
    // request nor the coroutines waiting on it are left behind.
    void endingTheServiceFreesTheRequestItWaitsOn_data()
    {
        QTest::addColumn<bool>("makingABooking");
        QTest::newRow("a background pass") << false;
        QTest::newRow("a booking being made") << true;
    }
    void endingTheServiceFreesTheRequestItWaitsOn()
    {
        QFETCH(bool, makingABooking);
        signIn(4);
        ApiLimits::queuedMs = 60'000;
        ApiLimits::bookingMs = 60'000;
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{}, 60'000); // silent
        OfflineSyncService &sync = OfflineSyncService::instance();
        std::optional<QCoro::Task<BookingOutcome>> booking;
        std::optional<QCoro::Task<void>> pass;
        if (makingABooking) {
            booking.emplace(ApiService::createBooking(this->booking()));
        } else {
            queueItem("A", 4);
            pass.emplace(sync.processBackgroundSync());
        }
        QTRY_COMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
        const QPointer<InFlightRequest> request = sync.findChild<InFlightRequest *>();
        QVERIFY(request);

        OfflineSyncService::resetInstance();
        QVERIFY(!request);
        QVERIFY(booking ? booking->isReady() : pass->isReady());
        if (booking) {
            // Neither confirmed nor kept: the desk is told it may or may not have been made.
            const BookingOutcome outcome = QCoro::waitFor(std::move(*booking));
            QCOMPARE(outcome.kind, BookingOutcome::Kind::unconfirmed);
        }
    }

    // The address an item was queued for is compared with the server's as a parsed address.
    void queuedAddressMatchesTheServer_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("endpoint");
        QTest::addColumn<bool>("sent");
        QTest::newRow("host in other case") << "http://LocalHost:%1/api" << "http://localhost:%1/api/pathology/bookings" << true;
        QTest::newRow("scheme in capitals") << "HTTP://127.0.0.1:%1/api" << "http://127.0.0.1:%1/api/pathology/bookings" << true;
        QTest::newRow("longer path segment") << "http://127.0.0.1:%1/api" << "http://127.0.0.1:%1/apix/pathology/bookings" << false;
        QTest::newRow("other host") << "http://127.0.0.1:%1/api" << "http://127.0.0.2:%1/api/pathology/bookings" << false;
        QTest::newRow("other scheme") << "http://127.0.0.1:%1/api" << "https://127.0.0.1:%1/api/pathology/bookings" << false;
        QTest::newRow("climbs out of the base") << "http://127.0.0.1:%1/api" << "http://127.0.0.1:%1/api/../x" << false;
    }
    void queuedAddressMatchesTheServer()
    {
        QFETCH(QString, base);
        QFETCH(QString, endpoint);
        QFETCH(bool, sent);
        signIn(4);
        const QString port = QString::number(server().port());
        ApiConfig::setBaseUrlForTesting(base.arg(port));
        OfflineQueueStore::add({{"endpoint", endpoint.arg(port)}, {"method", "POST"},
                                {"payload", QJsonObject{{"patient_name", "A"}}}, {"pathology_id", 4}}, Clock::instance().nowMs());
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{});
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{});
        server().onJson("GET", "/public/stats", 200, QJsonObject{});
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), sent ? 1 : 0);
        QCOMPARE(server().requests().size() - server().requests("GET", "/api/public/stats").size(), sent ? 1 : 0);
        QCOMPARE(sync.pendingCount(), 0);
        // One that can never be sent is kept and shown as such, never left waiting silently.
        QCOMPARE(sync.setAsideCount(), sent ? 0 : 1);
        if (!sent)
            QVERIFY(sync.setAsideReasons().first().contains("another server"));
    }

    void unreadableItemIsSetAsideAndTheOthersGoOn()
    {
        signIn(4);
        OfflineQueueStore::add({{"endpoint", server().apiBase() + "/pathology/bookings"}, {"method", "POST"},
                                {"payload", "not an object"}, {"pathology_id", 4}}, Clock::instance().nowMs());
        OfflineQueueStore::add({{"endpoint", server().apiBase() + "/pathology/bookings"}, {"method", 7},
                                {"payload", QJsonObject{}}, {"pathology_id", 4}}, Clock::instance().nowMs());
        queueItem("B", 4);
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{});
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCoro::waitFor(sync.processBackgroundSync());
        const auto sent = server().requests("POST", "/api/pathology/bookings");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].json().value("patient_name").toString(), QStringLiteral("B"));
        QCOMPARE(sync.pendingCount(), 0);
        QCOMPARE(sync.setAsideCount(), 2);
        QCOMPARE(sync.setAsideReasons(), QStringList(2, "The queued booking cannot be read."));

        // Kept across a restart, still aside, never sent.
        OfflineSyncService::resetInstance();
        StorageService::setDirectoriesForTesting(env().path() + "/data", env().path() + "/cache");
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        QCOMPARE(OfflineSyncService::instance().setAsideCount(), 2);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
    }

    // The session ends while the booking waits for its answer (a sign-out, or another
    // laboratory's user signing in), and the server then says nothing of it. It is kept
    // for the laboratory the desk pressed for, and goes, under its key, only to that one.
    void keptBookingStaysWithTheLaboratoryPressedFor_data()
    {
        QTest::addColumn<bool>("late");
        QTest::addColumn<int>("nextLab"); // 0: nobody signed in when the answer comes
        QTest::newRow("signed out, then 503") << false << 0;
        QTest::newRow("signed out, then no answer in time") << true << 0;
        QTest::newRow("laboratory 5 signed in, then 503") << false << 5;
        QTest::newRow("laboratory 5 signed in, then no answer in time") << true << 5;
    }
    void keptBookingStaysWithTheLaboratoryPressedFor()
    {
        QFETCH(bool, late);
        QFETCH(int, nextLab);
        signIn(4);
        if (late)
            ApiLimits::bookingMs = 150;
        server().on("POST", "/api/pathology/bookings", FakeResponse::raw(503, "busy", "text/plain", late ? 600 : 300));
        QTimer::singleShot(60, this, [&] {
            QCoro::waitFor(StorageService::clearAll());
            if (nextLab)
                signIn(nextLab);
        });
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(booking("Meena")));
        QVERIFY(result.queued());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").first().header("X-Pathology-ID"), QByteArray("4"));
        QTRY_VERIFY(!OfflineSyncService::isInFlight(result.queueId));
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);
        QCOMPARE(OfflineQueueStore::waiting().first()["pathology_id"].toInt(), 4);

        // Whoever is signed in now is not its laboratory: nothing goes.
        OfflineSyncService &sync = OfflineSyncService::instance();
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}});
        QTRY_VERIFY(!sync.isPassRunning());
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
        QCOMPARE(sync.pendingCount(), 1);
        QCOMPARE(sync.setAsideCount(), 0);

        signIn(4);
        QTRY_VERIFY(!sync.isPassRunning());
        QCoro::waitFor(sync.processBackgroundSync());
        const auto sent = server().requests("POST", "/api/pathology/bookings");
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent.last().header("X-Pathology-ID"), QByteArray("4"));
        QCOMPARE(sent.last().header("Idempotency-Key"), result.queueId.toUtf8());
        QCOMPARE(sync.pendingCount(), 0);
    }

    // A booking pressed for no known laboratory is not sent: neither its first try nor a
    // kept copy would know where it may go.
    void bookingForNoKnownLaboratoryIsNotSent()
    {
        signIn(4);
        BookingRequest b = booking();
        b.laboratory.reset();
        const BookingOutcome result = QCoro::waitFor(ApiService::createBooking(b));
        QCOMPARE(result.kind, BookingOutcome::Kind::refused);
        QVERIFY2(result.message.contains("laboratory"), qPrintable(result.message));
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 0);
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
    }

    // A stored booking that names no usable laboratory could go to any, so it goes to none;
    // it is never left counted as waiting in silence: it is set aside saying why.
    void keptBookingOfNoKnownLaboratoryIsSetAside_data()
    {
        QTest::addColumn<QJsonValue>("lab");
        QTest::addColumn<bool>("userHasLab");
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << true;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << true;
        QTest::newRow("0") << QJsonValue(0) << true;
        QTest::newRow("text") << QJsonValue("4") << true;
        QTest::newRow("null, user of no laboratory") << QJsonValue(QJsonValue::Null) << false;
    }
    void keptBookingOfNoKnownLaboratoryIsSetAside()
    {
        QFETCH(QJsonValue, lab);
        QFETCH(bool, userHasLab);
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        StorageService::saveUser(*UserModel::fromJson(userHasLab ? QJsonObject{{"id", 1}, {"pathology_id", 4}}
                                                                  : QJsonObject{{"id", 1}}));
        QJsonObject item{{"endpoint", server().apiBase() + "/pathology/bookings"}, {"method", "POST"},
                         {"payload", QJsonObject{{"patient_name", "A"}}}, {"description", "Booking for A"}};
        if (!lab.isUndefined())
            item.insert("pathology_id", lab);
        OfflineQueueStore::add(item, Clock::instance().nowMs());
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}});
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 0);
        QCOMPARE(sync.pendingCount(), 0);
        QCOMPARE(sync.setAsideCount(), 1);
        QVERIFY(sync.setAsideReasons().first().startsWith("The laboratory this booking was made for is not known"));
        QCOMPARE(sync.setAsideItems().first().description, QStringLiteral("Booking for A"));
    }

    void itemsGoOnlyToTheirOwnLaboratory()
    {
        queueItem("Lab4 booking", 4);
        signIn(9); // another laboratory's user
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{});
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 0);
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);

        // Signed out: nothing is sent either, and the queue survives the sign-out.
        QCoro::waitFor(StorageService::clearAll());
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 0);
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);

        signIn(4);
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
    }

    void secondPassWhileOneRunsDoesNothing()
    {
        signIn(4);
        queueItem("A", 4);
        server().onJson("GET", "/api/public/stats", 200, QJsonObject{}, 300);
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{});
        OfflineSyncService &sync = OfflineSyncService::instance();
        auto first = sync.processBackgroundSync();
        QCoro::waitFor(sync.processBackgroundSync()); // returns at once: the first is probing
        QCOMPARE(server().requests("GET", "/api/public/stats").size() <= 1, true);
        QCoro::waitFor(first);
        QCOMPARE(server().requests("GET", "/api/public/stats").size(), 1);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
    }

    // The first probe's answer is told once; later passes that find nothing new are quiet.
    void quietWhenOnlineWithAnEmptyQueue()
    {
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCOMPARE(sync.status(), SyncStatus::checking);
        QSignalSpy spy(&sync, &OfflineSyncService::changed);
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(spy.count(), 1);
        QCOMPARE(sync.status(), SyncStatus::online);
        QCoro::waitFor(sync.processBackgroundSync());
        QCOMPARE(spy.count(), 1);
    }

    void probe_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("statsStatus");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("statsRequests");
        QTest::newRow("lookup answers") << "localhost" << 503 << true << 0;
        QTest::newRow("no lookup, stats 200") << "" << 200 << true << 1;
        QTest::newRow("no lookup, stats 503") << "" << 503 << false << 1;
        QTest::newRow("lookup fails, stats 200") << "no-such-host.invalid" << 200 << true << 1;
    }
    void probe()
    {
        QFETCH(QString, host);
        QFETCH(int, statsStatus);
        QFETCH(bool, online);
        QFETCH(int, statsRequests);
        OfflineSyncService::setProbeHostNameForTesting(host);
        ApiLimits::probeMs = 700;
        server().onJson("GET", "/api/public/stats", statsStatus, QJsonObject{});
        QCOMPARE(QCoro::waitFor(OfflineSyncService::checkInternet()), online);
        const auto stats = server().requests("GET", "/api/public/stats");
        QCOMPARE(stats.size(), statsRequests);
        for (const auto &r : stats) {
            QVERIFY(!r.hasHeader("Authorization"));
            QVERIFY(!r.hasHeader("Content-Type"));
        }
    }

    // The first pass runs after the start delay (at once unless a test says otherwise), and
    // the timer of the later passes starts with it.
    void timersStartAfterTheDelay()
    {
        OfflineSyncService::startDelayMs = 50;
        OfflineSyncService::periodMs = 60'000;
        OfflineSyncService &sync = OfflineSyncService::instance();
        QCOMPARE(sync.isTimerRunning(), false);
        QCOMPARE(server().requests("GET", "/api/public/stats").size(), 0);
        QTRY_COMPARE(sync.isTimerRunning(), true);
        QVERIFY(server().waitForRequests(1));
        QCOMPARE(server().requests("GET", "/api/public/stats").size(), 1);
        QTRY_COMPARE(sync.status(), SyncStatus::online);
        OfflineSyncService::startDelayMs = 0;
        OfflineSyncService::periodMs = 15000;
    }

    // Held before it has run, the first pass waits for its release (the application's first
    // frame) and then runs as it would have; a pass that has run already is not held again,
    // and a second release starts nothing.
    void heldFirstPassRunsOnRelease_data()
    {
        QTest::addColumn<bool>("ranBeforeHold");
        QTest::newRow("held before it ran") << false;
        QTest::newRow("held after it ran") << true;
    }
    void heldFirstPassRunsOnRelease()
    {
        QFETCH(bool, ranBeforeHold);
        OfflineSyncService::startDelayMs = 0;
        OfflineSyncService::periodMs = 60'000;
        OfflineSyncService &sync = OfflineSyncService::instance();
        if (ranBeforeHold)
            QVERIFY(server().waitForRequests(1));
        sync.holdFirstPass();
        QTest::qWait(150);
        QCOMPARE(server().requests("GET", "/api/public/stats").size(), ranBeforeHold ? 1 : 0);
        QCOMPARE(sync.status(), ranBeforeHold ? SyncStatus::online : SyncStatus::checking);
        QCOMPARE(sync.isTimerRunning(), ranBeforeHold);

        sync.releaseFirstPass();
        if (!ranBeforeHold)
            QVERIFY(server().waitForRequests(1));
        QTRY_COMPARE(sync.status(), SyncStatus::online);
        QCOMPARE(sync.isTimerRunning(), true);
        sync.releaseFirstPass();
        QTest::qWait(150);
        QCOMPARE(server().requests("GET", "/api/public/stats").size(), 1);
        OfflineSyncService::periodMs = 15000;
    }
};

QTEST_GUILESS_MAIN(TestOfflineSync)
#include "tst_offlinesync.moc"
