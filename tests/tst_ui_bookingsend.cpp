#include "app/PageTable.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "models/TestPickModel.h"
#include "providers/AuthProvider.h"
#include "providers/BookingProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/FinancialsReload.h"
#include "providers/CatalogueProvider.h"
#include "providers/PatientsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/booking/BillingStep.h"
#include "screens/booking/BookingSuccessScreen.h"
#include "screens/booking/BookingWizardScreen.h"
#include "screens/booking/BookingWizardState.h"
#include "screens/booking/PatientPickerDelegate.h"
#include "screens/booking/PatientStep.h"
#include "screens/booking/TestSelectionStep.h"
#include "screens/bookings/BookingPaymentSheet.h"
#include "config/ApiConfig.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"
#include "services/api/ApiRequest.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StateView.h"
#include "widgets/StatusPill.h"

#include "models/PatientItem.h"

#include "BookingWizardCase.h"
#include "SignedInCase.h"
#include "UiProbes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <atomic>
#include <memory>

using namespace WizardSample;

// What becomes of a booking the wizard sends: queued when the server is slow or away, made
// with or without a number, refused with the server's words, decided by the first answer.
class TestUiBookingSend : public BookingWizardCase {
    Q_OBJECT

private Q_SLOTS:
    // The main frame a case opens lists and makes the app's pages.
    void initTestCase()
    {
        AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        PageTable::install(mainFramePages());
    }

    void slowServerGivesTheOfflineNumber()
    {
        ApiLimits::bookingMs = 150;
        server().on("POST", "/api/pathology/bookings", FakeResponse::raw(503, "busy", "text/plain", 700));
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toTests(wizard));
        wizard->testStep()->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(0);
        buttonNamed(wizard->testStep(), "+ Add Master Group Haematology")->click();
        QCOMPARE(wizard->testStep()->finalList()->model()->rowCount(), 2);
        QVERIFY(toBilling(wizard));
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();

        QTRY_VERIFY(qobject_cast<BookingSuccessScreen *>(stack.top()));
        const QString number = stack.top()->findChild<QLabel *>("successBookingNo")->text();
        QVERIFY2(number.startsWith("BK-OFFLINE-"), qPrintable(number));
        QVERIFY(stack.top()->findChild<QLabel *>("offlineNotice"));
        const auto queue = OfflineQueueStore::waiting();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first().value("payload").toObject().value("patient_name").toString(), "Meera Iyer");
        QCOMPARE(queue.first().value("payload").toObject().value("test_ids").toArray(), (QJsonArray{101, 102}));
        // The late refusal leaves the queued booking for the next pass.
        QTest::qWait(900);
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);
    }

    // What the success page says of a booking kept on this computer, and the server's own
    // number in place of the one given meanwhile once the late answer, or the resend under
    // the same key, settles it.
    void waitingBookingSaysWhatHappened_data()
    {
        QTest::addColumn<int>("firstStatus"); // 0: the server cannot be reached
        QTest::addColumn<int>("firstDelayMs");
        QTest::addColumn<bool>("resend");
        QTest::addColumn<QString>("words");
        const QString late = "The server did not answer in time. The booking is kept on this computer and will be "
                             "confirmed with the server's booking number; do not book it again.";
        QTest::newRow("made, its answer late") << 201 << 500 << false << late;
        QTest::newRow("made, its answer lost; the resend tells") << 201 << 1500 << true << late;
        QTest::newRow("server error; made by the resend") << 503 << 0 << true
            << "The server answered with an error. The booking is kept on this computer and will be sent again; "
               "do not book it again.";
        QTest::newRow("server not reached") << 0 << 0 << false
            << "The server could not be reached: the booking is saved on this computer and will be sent when the "
               "connection returns.";
    }
    void waitingBookingSaysWhatHappened()
    {
        QFETCH(int, firstStatus);
        QFETCH(int, firstDelayMs);
        QFETCH(bool, resend);
        QFETCH(QString, words);
        ApiLimits::bookingMs = 150;
        ApiLimits::lateAnswerMs = 900;
        auto calls = std::make_shared<std::atomic<int>>(0);
        server().onHandler("POST", "/api/pathology/bookings", [calls, firstStatus, firstDelayMs](const RecordedRequest &) {
            const QJsonObject made{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-9"}}}};
            if (++*calls == 1 && firstStatus != 201)
                return FakeResponse::raw(firstStatus, "busy", "text/plain", firstDelayMs);
            return FakeResponse::json(201, made, *calls == 1 ? firstDelayMs : 0);
        });
        if (firstStatus == 0)
            ApiConfig::setBaseUrlForTesting("http://127.0.0.1:1/api");

        BookingProvider &booking = StateRegistry::instance().booking();
        TestModel test;
        test.id = 101;
        test.name = "Complete Blood Count";
        test.price = Money::ofRupees(300);
        booking.toggleTest(test);
        booking.setBeneficiary("12 MG Road", 34, "Female", "Asha Rao", "9845012345");
        QVERIFY(QCoro::waitFor(booking.submitBooking()));
        const QString given = booking.bookingNo().value_or(QString());
        QVERIFY2(BookingSuccessScreen::isOfflineNumber(given), qPrintable(given));
        NavigationStack stack;
        auto *success = new BookingSuccessScreen(booking, given);
        stack.push(success);
        auto *number = success->findChild<QLabel *>("successBookingNo");
        auto *notice = success->findChild<QLabel *>("offlineNotice");
        QCOMPARE(number->text(), given);
        QCOMPARE(notice->text(), words);
        // Not booked yet: the page says the booking is saved here, and the number is only
        // this computer's reference.
        const auto shown = [success](const char *name) {
            auto *label = success->findChild<QLabel *>(name);
            return label ? label->text() : QStringLiteral("(none)");
        };
        QCOMPARE(shown("successTitle"), QStringLiteral("Booking Saved"));
        QCOMPARE(shown("successLine"), QStringLiteral("The booking is saved on this computer and will be sent to the server."));
        QCOMPARE(shown("successBookingNoLabel"), QStringLiteral("Local reference (not a booking number)"));
        if (firstStatus == 0)
            return;

        const QString queueId = booking.queuedBooking()->queueId;
        if (resend) {
            QTRY_VERIFY(!OfflineSyncService::isInFlight(queueId));
            QCOMPARE(number->text(), given);
            QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());
        }
        QTRY_COMPARE(number->text(), QStringLiteral("BK-9"));
        QCOMPARE(notice->text(), QStringLiteral("The server has confirmed the booking."));
        QCOMPARE(shown("successTitle"), QStringLiteral("Booking Done"));
        QCOMPARE(shown("successLine"), QStringLiteral("Your test has been booked\nsuccessfully!"));
        QCOMPARE(shown("successBookingNoLabel"), QStringLiteral("Booking No"));
        QCOMPARE(booking.bookingNo().value_or(QString()), QStringLiteral("BK-9"));
        const auto sent = bookingsSent();
        QCOMPARE(sent.size(), resend ? 2 : 1);
        QCOMPARE(sent.last().header("Idempotency-Key"), sent.first().header("Idempotency-Key"));
        QVERIFY(OfflineQueueStore::waiting().isEmpty());
    }

    void successReachesDashboardAndPatients()
    {
        server().onJson("POST", "/api/pathology/bookings", 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-77"}}}});
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QTRY_VERIFY(!StateRegistry::instance().patients().isLoading());
        const int patientLoads = int(server().requests("GET", "/api/pathology/patients").size());
        QVERIFY(toBillingWithProfile(wizard, "Fever Panel"));
        buttonNamed(wizard, "Home (+₹10)")->click();
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        QTRY_VERIFY(qobject_cast<BookingSuccessScreen *>(stack.top()));
        QCOMPARE(stack.pages().size(), 1);

        // The patient list reloads and the dashboard shows the booking first.
        QTRY_COMPARE(server().requests("GET", "/api/pathology/patients").size(), patientLoads + 1);
        const DashboardProvider &dashboard = StateRegistry::instance().dashboard();
        QVERIFY(!dashboard.recentBookings().isEmpty());
        QCOMPARE(dashboard.recentBookings().first().bookingNo, "BK-77");
        QCOMPARE(dashboard.recentBookings().first().patientName, "Meera Iyer");
        // The answer named no barcode: none is made up from the time ("BC-…" once).
        QCOMPARE(dashboard.recentBookings().first().barcode, QString());
        QVERIFY(dashboard.recentBookings().first().samples.isEmpty());
        QCOMPARE(stack.top()->findChild<QLabel *>("successSampleType")->text(), "Home Sample Collection");
        // The amount paid follows the net: the home visit chosen on the billing step counts.
        QCOMPARE(stack.top()->findChild<QLabel *>("successPaid")->text(), "₹360.00");
        // The home visit's fee is in the net the desk collects, so the booking bills it; the
        // profile's 350 stays the subtotal.
        const QJsonObject body = server().requests("POST", "/api/pathology/bookings").first().json();
        QCOMPARE(body.value("visit_type").toString(), "visit_home");
        QCOMPARE(body.value("total_amount").toDouble(), 360.0);
        QCOMPARE(body.value("subtotal").toDouble(), 350.0);
        QCOMPARE(body.value("paid_amount").toDouble(), 360.0);
        QVERIFY(!stack.top()->findChild<QLabel *>("successDiscount")->isVisibleTo(stack.top()));

        // "Ok": the booking's tests are gone and a fresh main frame is the only page.
        buttonNamed(stack.top(), "Ok")->click();
        QTRY_VERIFY(qobject_cast<NavigationShell *>(stack.top()));
        QCOMPARE(stack.pages().size(), 1);
        QVERIFY(StateRegistry::instance().booking().selectedTests().isEmpty());
        QVERIFY(StateRegistry::instance().booking().packageIds().isEmpty());
    }

    // The server made the booking but gave no number: the desk is told so, and no number
    // made up here stands in for it on the success page or in the dashboard's list.
    void madeBookingWithoutANumberSaysSo()
    {
        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 12}}}});
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toBillingWithProfile(wizard, "Fever Panel"));
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        QTRY_VERIFY(qobject_cast<BookingSuccessScreen *>(stack.top()));
        QWidget *success = stack.top();
        QCOMPARE(success->findChild<QLabel *>("successBookingNo")->text(), BookingSuccessScreen::numberNotGivenText());
        auto *notice = success->findChild<QLabel *>("numberNotGivenNotice");
        QVERIFY(notice && notice->isVisibleTo(success));
        QCOMPARE(notice->text(), BookingSuccessScreen::numberNotGivenNotice());
        QVERIFY(!success->findChild<QLabel *>("offlineNotice"));
        QCOMPARE(success->findChild<QLabel *>("successPatient")->text(), "Meera Iyer");
        const DashboardProvider &dashboard = StateRegistry::instance().dashboard();
        QVERIFY(!dashboard.recentBookings().isEmpty());
        QCOMPARE(dashboard.recentBookings().first().bookingNo, QString());
        QCOMPARE(dashboard.recentBookings().first().patientName, "Meera Iyer");
        QVERIFY(OfflineQueueStore::waiting().isEmpty());
    }

    // A booking the server refuses is neither made nor queued: the wizard stays on the
    // billing step and shows why.
    void refusedBookingShowsTheReason_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("reason");   // what the text shown holds
        QTest::newRow("422 with a message") << 422 << QByteArray(R"({"message":"Patient phone is invalid"})")
                                            << "Patient phone is invalid";
        QTest::newRow("400 without a body") << 400 << QByteArray() << "400";
    }
    void refusedBookingShowsTheReason()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, reason);
        server().on("POST", "/api/pathology/bookings", FakeResponse::raw(status, body, "application/json"));
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toBillingWithProfile(wizard, "Thyroid Plus"));
        QLabel *shown = wizard->billingStep()->findChild<QLabel *>("bookingError");
        QVERIFY(!shown->isVisibleTo(wizard));
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        const QPointer<BookingWizardScreen> page(wizard);
        QTRY_COMPARE(bookingsSent().size(), 1);
        QTRY_VERIFY(!StateRegistry::instance().booking().isSubmitting());
        QTest::qWait(50);
        QVERIFY2(page && stack.top() == page, "the wizard gave way to another page");
        QCOMPARE(wizard->currentStep(), 2);
        QVERIFY(shown->isVisibleTo(wizard));
        QVERIFY2(shown->text().contains(reason), qPrintable(shown->text()));
        QCOMPARE(shown->text(), StateRegistry::instance().booking().lastError().value_or(QString()));
        QVERIFY(OfflineQueueStore::waiting().isEmpty());
        QCOMPARE(wizard->state().selection.tests.size(), 2);
        QVERIFY(buttonNamed(wizard, "Confirm & Generate Invoice")->isEnabled());
    }

    // What the wizard makes of the server's first answer to a booking. Only a refusal of the
    // booking itself keeps the wizard on its billing step with the server's words; a refused
    // session, a server error or no answer in time keeps the booking on this computer under
    // the key its first try carried, and a refused session also asks the desk to sign in,
    // after which the booking goes under that key.
    void firstAnswerDecidesTheBooking_data()
    {
        QTest::addColumn<int>("status"); // 0: no answer in time
        QTest::addColumn<bool>("queued");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("signInAsked");
        QTest::newRow("401 session refused") << 401 << true << BookingProvider::kKeptUntilSignIn << true;
        QTest::newRow("403 not allowed") << 403 << false << "Not allowed" << false;
        QTest::newRow("422 booking refused") << 422 << false << "Patient phone is invalid" << false;
        QTest::newRow("500 server error") << 500 << true
            << "The server answered with an error. The booking is kept on this computer and will be sent again; "
               "do not book it again." << false;
        QTest::newRow("no answer in time") << 0 << true
            << "The server did not answer in time. The booking is kept on this computer and will be confirmed with "
               "the server's booking number; do not book it again." << false;
    }
    void firstAnswerDecidesTheBooking()
    {
        QFETCH(int, status);
        QFETCH(bool, queued);
        QFETCH(QString, words);
        QFETCH(bool, signInAsked);
        if (status == 0) {
            ApiLimits::bookingMs = 150;
            server().on("POST", "/api/pathology/bookings", FakeResponse::raw(503, "busy", "text/plain", 700));
        } else {
            const QString message = status == 403 ? "Not allowed" : status == 422 ? "Patient phone is invalid" : "Unauthenticated.";
            server().onJson("POST", "/api/pathology/bookings", status, QJsonObject{{"message", message}});
        }
        AuthProvider &auth = StateRegistry::instance().auth();
        QTRY_VERIFY(auth.isReady());
        QVERIFY(auth.user());
        QSignalSpy asked(&OfflineSyncService::instance(), &OfflineSyncService::signInNeeded);
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toBillingWithProfile(wizard, "Thyroid Plus"));
        const QPointer<BookingWizardScreen> page(wizard);
        QLabel *shown = wizard->billingStep()->findChild<QLabel *>("bookingError");
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        QTRY_VERIFY(!bookingsSent().isEmpty());
        QTRY_VERIFY(!StateRegistry::instance().booking().isSubmitting());
        const QByteArray key = bookingsSent().first().header("Idempotency-Key");
        QVERIFY(!key.isEmpty());

        QTRY_COMPARE(asked.size(), signInAsked ? 1 : 0);

        if (!queued) {
            QTRY_VERIFY(shown->isVisibleTo(wizard));
            QVERIFY2(page && stack.top() == page, "the wizard gave way to another page");
            QCOMPARE(shown->text(), words);
            QVERIFY(OfflineQueueStore::waiting().isEmpty());
            QVERIFY(auth.user());
            return;
        }
        QTRY_VERIFY(qobject_cast<BookingSuccessScreen *>(stack.top()));
        QCOMPARE(stack.top()->findChild<QLabel *>("offlineNotice")->text(), words);
        auto queue = OfflineQueueStore::waiting();
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue.first().value("queue_id").toString().toUtf8(), key);
        QCOMPARE(queue.first().value("payload").toObject().value("patient_name").toString(), "Meera Iyer");
        if (status == 0)
            QTRY_VERIFY(!OfflineSyncService::isInFlight(QString::fromUtf8(key)));
        if (!signInAsked) {
            QVERIFY(auth.user());
            return;
        }

        // The frame gives way to the sign-in screen: the words stay in the window's bar.
        QTRY_COMPARE(barText(&stack), BookingProvider::kKeptUntilSignIn);
        QTRY_VERIFY(!auth.user());
        QCOMPARE(auth.signInReason(), AuthProvider::SignInReason::sessionRefused);
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);

        server().onJson("POST", "/api/pathology/bookings", 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-61"}}}});
        server().onJson("POST", "/api/login", 200,
                        QJsonObject{{"success", true}, {"token", "tok-2"},
                                    {"user", QJsonObject{{"id", 1}, {"name", "Desk"}, {"pathology_id", 12}}}});
        QVERIFY(QCoro::waitFor(auth.login("desk@lab.test", "pw")));
        QTRY_VERIFY(OfflineQueueStore::waiting().isEmpty());
        // Sent once more after the sign-in, under its first key and as it was.
        const auto sent = bookingsSent();
        int afterSignIn = 0;
        for (const RecordedRequest &r : sent) {
            QCOMPARE(r.header("Idempotency-Key"), key);
            QCOMPARE(r.json(), sent.first().json());
            afterSignIn += r.header("Authorization") == "Bearer tok-2" ? 1 : 0;
        }
        QCOMPARE(afterSignIn, 1);
        QCOMPARE(sent.last().header("Authorization"), QByteArray("Bearer tok-2"));
    }
};

QTEST_MAIN(TestUiBookingSend)
#include "tst_ui_bookingsend.moc"
