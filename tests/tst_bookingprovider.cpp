#include "providers/BookingProvider.h"
#include "services/ApiService.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include "SignedInCase.h"

#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <optional>

using Setup = std::function<void(BookingProvider &)>;
Q_DECLARE_METATYPE(Setup)

namespace {

TestModel test(qint64 id, double price, bool builtIn = false)
{
    TestModel t;
    t.id = id;
    t.name = QStringLiteral("Test %1").arg(id);
    t.price = Money::ofRupees(price);
    t.isBuiltIn = builtIn;
    return t;
}

// setBilling with the figures in rupees; one below 0 is not known.
void bill(BookingProvider &b, const QList<qint64> &packageIds, const QList<std::pair<qint64, double>> &prices,
          double discount, double paid, double subtotal)
{
    QMap<RecordId, Money> byId;
    for (const auto &[id, price] : prices)
        byId.insert(*RecordId::of(id), Money::ofRupees(price));
    b.setBilling(*RecordId::allOf(packageIds), byId, Money::ofRupees(discount), Money::ofRupees(paid), Money::ofRupees(subtotal));
}

// A catalogue test whose price could not be read.
TestModel unpriced(qint64 id)
{
    TestModel t = test(id, 0);
    t.price = Money::notKnown();
    return t;
}

const QStringList kKeyOrder{"patient_id", "patient_name", "patient_age", "patient_gender", "patient_phone",
                            "address", "test_ids", "package_ids", "package_prices", "total_amount", "subtotal",
                            "discount", "tax", "paid_amount", "payment_mode", "visit_type", "collection_date",
                            "collection_time", "doctor_id"};

QJsonObject booked(const QJsonObject &changes)
{
    QJsonObject body{{"patient_name", "Asha Rao"}, {"patient_age", 34}, {"patient_gender", "Female"},
                     {"patient_phone", "98450 12345"}, {"address", "12 MG Road"}, {"test_ids", QJsonArray{101, 102}},
                     {"package_ids", QJsonArray{}}, {"package_prices", QJsonObject{}}, {"total_amount", 210.0},
                     {"subtotal", 200.0}, {"discount", 0.0}, {"tax", 0.0}, {"paid_amount", 210.0},
                     {"payment_mode", "card"}, {"visit_type", "visit_home"}, {"collection_date", "5 Aug, 2026"},
                     {"collection_time", "10:00 AM"}, {"doctor_id", QJsonValue::Null}};
    for (auto it = changes.begin(); it != changes.end(); ++it)
        body.insert(it.key(), it.value());
    return body;
}

// The checkout's steps: tests, beneficiary, visit, date, time and method.
void checkout(BookingProvider &b)
{
    b.toggleTest(test(101, 120));
    b.toggleTest(test(102, 80));
    b.setBeneficiary("12 MG Road", 34, "Female", "Asha Rao", "98450 12345");
    b.setVisitType("visit_home");
    b.setCollectionDate(QDateTime(QDate(2026, 8, 5), QTime(8, 0)));
    b.setCollectionTime("10:00 AM");
    b.setPaymentMethod("Credit / Debit Card");
}

DoctorModel doctor(qint64 id)
{
    DoctorModel d;
    d.id = id;
    return d;
}

} // namespace

class TestBookingProvider : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        server().onJson("POST", "/api/pathology/bookings", 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 9}, {"booking_no", "BK-1001"}}}});
    }
    void finish() override
    {
        QLocale::setDefault(QLocale::system());
    }

private Q_SLOTS:
    void sendsTheBooking_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<QJsonObject>("body");

        QTest::newRow("checkout: card, home visit, paid in full") << Setup(checkout) << booked({});
        QTest::newRow("wizard: cash, lab visit, profiles, discount, part paid")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   b.clearTests();
                   b.toggleTest(test(101, 120));
                   b.setBeneficiary("12 MG Road", 34, "Female", "Asha Rao", "98450 12345", "41");
                   b.setVisitType("visit_lab");
                   b.setPaymentMethod("Cash");
                   b.setCollectionDate(QDateTime(QDate(2027, 1, 1), QTime(23, 0)));
                   b.setDoctor(doctor(7));
                   bill(b, {12, 30}, {{12, 499.0}, {30, 0.0}}, 50, 300, 949);
               })
            << booked({{"patient_id", 41}, {"test_ids", QJsonArray{101}}, {"package_ids", QJsonArray{12, 30}},
                       {"package_prices", QJsonObject{{"12", 499.0}, {"30", 0.0}}}, {"total_amount", 949.0},
                       {"subtotal", 949.0}, {"discount", 50.0}, {"paid_amount", 300.0}, {"payment_mode", "cash"},
                       {"visit_type", "visit_lab"}, {"collection_date", "1 Jan, 2027"}, {"doctor_id", 7}});
        QTest::newRow("nothing paid is sent as 0, not as paid")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   b.setPaymentMethod("UPI / QR Payment");
                   b.setVisitType("Visit_Home");
                   bill(b, {}, {}, 0, 0, 0);
               })
            << booked({{"paid_amount", 0.0}, {"visit_type", "Visit_Home"}, {"total_amount", 0.0}, {"subtotal", 0.0}});
        QTest::newRow("discount beyond the total")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   b.setPaymentMethod("CASH on collection");
                   bill(b, {}, {}, 1000, 0, 100);
               })
            << booked({{"paid_amount", 0.0}, {"discount", 1000.0}, {"total_amount", 110.0}, {"subtotal", 100.0},
                       {"payment_mode", "cash"}});
        QTest::newRow("paid above the total is sent as given")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   bill(b, {}, {}, 0, 5000, 0);
               })
            << booked({{"paid_amount", 5000.0}, {"total_amount", 10.0}, {"subtotal", 0.0}});
        QTest::newRow("cleared tests forget the earlier billing")
            << Setup([](BookingProvider &b) {
                   bill(b, {12}, {{12, 499.0}}, 20, 0, 999);
                   b.clearTests();
                   checkout(b);
               })
            << booked({});
        // The desk collects the home visit fee in the net: the booking bills it, and the
        // tests' sum stays the subtotal. 350 of tests, paid in full at 360.
        QTest::newRow("wizard: a home visit's fee is billed")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   bill(b, {}, {}, 0, 360, 350);
               })
            << booked({{"total_amount", 360.0}, {"subtotal", 350.0}, {"paid_amount", 360.0}});
        QTest::newRow("paise are sent as billed")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   bill(b, {}, {}, 0.25, 100.5, 90.75);
               })
            << booked({{"total_amount", 100.75}, {"subtotal", 90.75}, {"discount", 0.25}, {"paid_amount", 100.5}});
        // No age or gender nobody gave: left out, never a stand-in, and the booking goes.
        const auto beneficiary = [](std::optional<qint64> age, const QString &gender) {
            return Setup([age, gender](BookingProvider &b) {
                checkout(b);
                b.setBeneficiary("12 MG Road", age, gender, "Asha Rao", "98450 12345");
            });
        };
        QJsonObject noAge = booked({});
        noAge.remove("patient_age");
        QJsonObject noGender = booked({});
        noGender.remove("patient_gender");
        QJsonObject neither = noAge;
        neither.remove("patient_gender");
        QTest::newRow("no age given") << beneficiary(std::nullopt, "Female") << noAge;
        QTest::newRow("no gender given") << beneficiary(34, QString()) << noGender;
        QTest::newRow("a new booking state holds neither")
            << Setup([](BookingProvider &b) {
                   b.toggleTest(test(101, 120));
                   b.toggleTest(test(102, 80));
                   b.setVisitType("visit_home");
                   b.setCollectionDate(QDateTime(QDate(2026, 8, 5), QTime(8, 0)));
                   b.setCollectionTime("10:00 AM");
                   b.setPaymentMethod("Credit / Debit Card");
               })
            << [] {
                   QJsonObject body = booked({{"patient_name", ""}, {"patient_phone", ""}, {"address", ""}});
                   body.remove("patient_age");
                   body.remove("patient_gender");
                   return body;
               }();
    }
    // The laboratory is read when the desk presses Confirm: a sign-in of another
    // laboratory's user while the booking waits for its answer neither moves the first try
    // nor the copy kept when the server then answers with an error.
    void theLaboratoryIsTheOnePressedFor()
    {
        server().on("POST", "/api/pathology/bookings", FakeResponse::raw(503, "busy", "text/plain", 300));
        BookingProvider booking;
        checkout(booking);
        auto submitting = booking.submitBooking();
        QVERIFY(lab->signIn("tok-5", QJsonObject{{"id", 2}, {"name", "Other"}, {"pathology_id", 5}}));
        QVERIFY(QCoro::waitFor(submitting));
        QVERIFY(booking.queuedBooking());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").first().header("X-Pathology-ID"), QByteArray("12"));
        const QList<QJsonObject> kept = OfflineQueueStore::waiting();
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().value("pathology_id").toInt(), 12);
    }

    void sendsTheBooking()
    {
        QFETCH(Setup, setup);
        QFETCH(QJsonObject, body);
        // The date goes out in English whatever the desk's language.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        BookingProvider booking;
        setup(booking);
        QSignalSpy changed(&booking, &BookingProvider::changed);
        auto submitting = booking.submitBooking();
        QVERIFY(booking.isSubmitting());
        QVERIFY(QCoro::waitFor(submitting));
        QVERIFY(!booking.isSubmitting());
        QCOMPARE(changed.size(), 2);
        QCOMPARE(booking.bookingNo(), "BK-1001");

        const auto sent = server().requests("POST", "/api/pathology/bookings");
        QCOMPARE(sent.size(), 1);
        const QJsonObject payload = sent.first().json();
        for (const QString &key : kKeyOrder) {
            QVERIFY2(payload.contains(key) == body.contains(key), qPrintable(key));
            QVERIFY2(payload.value(key) == body.value(key),
                     qPrintable(key + ": " + QJsonDocument(QJsonObject{{key, payload.value(key)}}).toJson(QJsonDocument::Compact)));
        }
        QCOMPARE(payload.size(), body.size());
    }

    void refusesWithoutSending_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<std::optional<QString>>("error");
        QTest::newRow("no tests") << Setup([](BookingProvider &) {}) << std::optional<QString>();
        QTest::newRow("a built-in sample test")
            << Setup([](BookingProvider &b) {
                   b.toggleTest(test(101, 120));
                   b.toggleTest(ApiService::getFallbackTests().at(2));
               })
            << std::optional<QString>(BookingProvider::kBuiltInTests);
        QTest::newRow("a test of no known price")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   b.toggleTest(unpriced(103));
               })
            << std::optional<QString>("The price of Test 103 is not known. The booking cannot be confirmed until the test "
                                      "catalogue gives its price.");
        QTest::newRow("a discount that is no amount")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   bill(b, {}, {}, -5, 0, 200);
               })
            << std::optional<QString>(BookingProvider::kAmountNotKnown);
        // Not a booking taken unpaid.
        QTest::newRow("an amount paid that is no amount")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   bill(b, {}, {}, 0, -5, 200);
               })
            << std::optional<QString>(BookingProvider::kAmountNotKnown);
        QTest::newRow("a profile's price that is no amount")
            << Setup([](BookingProvider &b) {
                   checkout(b);
                   bill(b, {12}, {{12, -1}}, 0, 0, 200);
               })
            << std::optional<QString>(BookingProvider::kAmountNotKnown);
        // A record without an id the server gave is never named as 0, as a temporary id or
        // as null in its place: the booking says why it cannot go.
        const std::optional<QString> noDoctor(BookingProvider::kDoctorWithoutId);
        QTest::newRow("a doctor sent with id 0") << Setup([](BookingProvider &b) {
            checkout(b);
            b.setDoctor(doctor(0));
        }) << noDoctor;
        QTest::newRow("a doctor still being created") << Setup([](BookingProvider &b) {
            checkout(b);
            b.setDoctor(doctor(-1));
        }) << noDoctor;
        QTest::newRow("a doctor with no id at all") << Setup([](BookingProvider &b) {
            checkout(b);
            DoctorModel d;
            d.name = QStringLiteral("Dr. Mehta");
            b.setDoctor(d);
        }) << noDoctor;
        QTest::newRow("a catalogue test without an id") << Setup([](BookingProvider &b) {
            checkout(b);
            b.toggleTest(test(0, 50));
        }) << std::optional<QString>(BookingProvider::testWithoutIdProblem(test(0, 50)));
        QTest::newRow("a patient without an id") << Setup([](BookingProvider &b) {
            checkout(b);
            b.setBeneficiary("12 MG Road", 34, "Female", "Asha Rao", "98450 12345", "0");
        }) << std::optional<QString>(BookingProvider::kPatientWithoutId);
        // The server's own text key names no id a booking can carry: sent without it, the
        // booking could make a second record of the patient.
        QTest::newRow("a patient whose key is text") << Setup([](BookingProvider &b) {
            checkout(b);
            b.setBeneficiary("12 MG Road", 34, "Female", "Asha Rao", "98450 12345", "P-41");
        }) << std::optional<QString>(BookingProvider::kPatientWithoutId);
        QTest::newRow("a patient whose key is a number with a fraction") << Setup([](BookingProvider &b) {
            checkout(b);
            b.setBeneficiary("12 MG Road", 34, "Female", "Asha Rao", "98450 12345", "41.5");
        }) << std::optional<QString>(BookingProvider::kPatientWithoutId);
    }
    void refusesWithoutSending()
    {
        QFETCH(Setup, setup);
        QFETCH(std::optional<QString>, error);
        BookingProvider booking;
        setup(booking);
        QVERIFY(!QCoro::waitFor(booking.submitBooking()));
        QVERIFY(!booking.isSubmitting());
        QVERIFY(!booking.bookingNo());
        QCOMPARE(booking.lastError(), error);
        QTest::qWait(20);
        QCOMPARE(server().requestCount(), 0);
    }

    // A refusal is told on the wizard in the server's words, else by its status, and nothing
    // of the booking is queued to be sent again.
    void refusalSaysWhyAndQueuesNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("with a message") << 422 << QByteArray(R"({"message":"The phone is not valid."})") << "The phone is not valid.";
        QTest::newRow("without a message") << 400 << QByteArray("{}") << "Booking refused by the server (HTTP 400)";
        QTest::newRow("a bare page") << 403 << QByteArray("<html>Forbidden</html>") << "Booking refused by the server (HTTP 403)";
    }
    void refusalSaysWhyAndQueuesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        server().on("POST", "/api/pathology/bookings", FakeResponse::raw(status, body, body.startsWith('{') ? "application/json" : "text/html"));
        BookingProvider booking;
        checkout(booking);
        QVERIFY(!QCoro::waitFor(booking.submitBooking()));
        QCOMPARE(booking.lastError(), error);
        QVERIFY(!booking.bookingNo());
        QCOMPARE(OfflineQueueStore::waiting().size(), 0);
        QCOMPARE(OfflineSyncService::instance().pendingCount(), 0);
    }

    void refusedBookingKeepsTheLastNumber()
    {
        BookingProvider booking;
        checkout(booking);
        QVERIFY(QCoro::waitFor(booking.submitBooking()));
        QCOMPARE(booking.bookingNo(), "BK-1001");

        server().onJson("POST", "/api/pathology/bookings", 422, QJsonObject{{"message", "The phone is not valid."}});
        QVERIFY(!QCoro::waitFor(booking.submitBooking()));
        QCOMPARE(booking.bookingNo(), "BK-1001");
        QCOMPARE(booking.lastError(), "The phone is not valid.");
        QVERIFY(!booking.isSubmitting());
    }

    // A booking the server made without giving its number has none: neither one made up
    // here nor the last booking's.
    void madeBookingWithoutANumberHasNone()
    {
        BookingProvider booking;
        checkout(booking);
        QVERIFY(QCoro::waitFor(booking.submitBooking()));
        QCOMPARE(booking.bookingNo(), "BK-1001");

        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 10}}}});
        QVERIFY(QCoro::waitFor(booking.submitBooking()));
        QCOMPARE(booking.bookingNo(), std::nullopt);
        QVERIFY(!booking.queuedBooking());
        QVERIFY(!booking.lastError());
    }

    void amounts_data()
    {
        QTest::addColumn<Setup>("setup");
        QTest::addColumn<double>("subtotal");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("paid");
        QTest::newRow("no billing: tests and visit fee, paid in full") << Setup(checkout) << 200.0 << 210.0 << 210.0;
        QTest::newRow("lab visit") << Setup([](BookingProvider &b) { checkout(b); b.setVisitType("visit_lab"); })
                                   << 200.0 << 200.0 << 200.0;
        QTest::newRow("a priced subtotal of 0 stands")
            << Setup([](BookingProvider &b) { checkout(b); bill(b, {}, {}, 15, 100, 0); }) << 0.0 << 0.0 << 100.0;
        QTest::newRow("cleared billing: the tests' prices again")
            << Setup([](BookingProvider &b) { checkout(b); bill(b, {}, {}, 15, 100, 0); b.clearTests(); checkout(b); })
            << 200.0 << 210.0 << 210.0;
        QTest::newRow("never above 999999")
            << Setup([](BookingProvider &b) { checkout(b); bill(b, {}, {}, 0, 1, 999999); }) << 999999.0
            << 999999.0 << 1.0;
        QTest::newRow("toggled twice: as before")
            << Setup([](BookingProvider &b) { checkout(b); b.toggleTest(test(101, 120)); b.toggleTest(test(101, 120)); })
            << 200.0 << 210.0 << 210.0;
    }
    void amounts()
    {
        QFETCH(Setup, setup);
        QFETCH(double, subtotal);
        QFETCH(double, total);
        QFETCH(double, paid);
        BookingProvider booking;
        setup(booking);
        QCOMPARE(booking.subtotal().rupeesIfKnown(), std::optional<double>(subtotal));
        QCOMPARE(booking.totalAmount().rupeesIfKnown(), std::optional<double>(total));
        QCOMPARE(booking.paidAmount().rupeesIfKnown(), std::optional<double>(paid));
    }

    // A test whose price the catalogue did not give leaves every total it is part of not
    // known (no made-up 0 taken off, nothing paid in full), until a priced subtotal is set.
    void unpricedTestLeavesTheTotalNotKnown()
    {
        BookingProvider booking;
        checkout(booking);
        booking.toggleTest(unpriced(103));
        QVERIFY(!booking.subtotal().known());
        QVERIFY(!booking.totalAmount().known());
        QVERIFY(!booking.paidAmount().known());
        QCOMPARE(booking.unpricedTests().size(), 1);
        QCOMPARE(booking.unpricedTests().first().id, 103);
        bill(booking, {}, {}, 0, 0, 350);
        QCOMPARE(booking.subtotal().rupeesIfKnown(), std::optional<double>(350));
        QVERIFY(booking.unpricedTests().isEmpty());
    }

    void collectionDefaultsToTomorrow()
    {
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate(2026, 8, 4), QTime(9, 0)).toMSecsSinceEpoch());
        BookingProvider booking;
        QCOMPARE(booking.collectionDate(), QDateTime(QDate(2026, 8, 5), QTime(9, 0)));
        QCOMPARE(BookingProvider::collectionDateText(booking.collectionDate().date()), "5 Aug, 2026");
        QCOMPARE(booking.visitType(), "visit_home");
        QCOMPARE(booking.collectionTime(), "09:30 AM");
        QCOMPARE(booking.paymentMethod(), "Credit / Debit Card");
        QVERIFY(!booking.paidOverride());
    }
};

QTEST_GUILESS_MAIN(TestBookingProvider)
#include "tst_bookingprovider.moc"
