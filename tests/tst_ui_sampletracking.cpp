/*
 * Drives a SampleTrackingScreen through its widgets, found by object name, and checks the labels
 * and message bar it shows. Each test builds its own screen, but all of them use the auth and
 * booking providers of the one StateRegistry, so provider changes made by a test reach the screen
 * it has open. The lookup finishes after a delay, so its result is awaited through the event loop,
 * while provider changes are expected on screen at once.
 */
#include "models/UserModel.h"
#include "providers/AuthProvider.h"
#include "providers/BookingProvider.h"
#include "providers/StateRegistry.h"
#include "screens/tracking/SampleTrackingScreen.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/MessageBar.h"

#include "SignedInCase.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QTest>

class TestUiSampleTracking : public LabCase {
    Q_OBJECT

    std::unique_ptr<SampleTrackingScreen> openScreen()
    {
        StateRegistry &registry = StateRegistry::instance();
        auto screen = std::make_unique<SampleTrackingScreen>(registry.auth(), registry.booking());
        screen->resize(900, 800);
        screen->show();
        return screen;
    }

    // The widget must have a QLabel descendant of this name: findChild gives null otherwise, and
    // the result is used directly.
    static QString text(QWidget *w, const char *name) { return w->findChild<QLabel *>(QString::fromLatin1(name))->text(); }
    static QString bar(QWidget *w)
    {
        // A missing bar reads as an empty string, so a test can expect "no message" whether or not
        // a bar exists.
        MessageBar *b = MessageBar::forWindow(w, false);
        return b ? b->currentText() : QString();
    }

private Q_SLOTS:
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    void trackingShowsTheTrimmedBarcodeAfterTheLookup()
    {
        auto screen = openScreen();
        QCOMPARE(text(screen.get(), "lifecycleHeading"), "Sample Lifecycle Status (BC-884920)");
        screen->findChild<QLineEdit *>("barcodeField")->setText("  BC-1 ");
        auto *track = screen->findChild<CustomButton *>("trackButton");
        track->click();
        // The checks up to QTRY_COMPARE run before the test returns to the event loop, so they see
        // the waiting state with the old heading. QTRY_COMPARE then processes events until "  BC-1
        // " appears trimmed as BC-1.
        QVERIFY(screen->isSearching());
        QVERIFY(track->isLoading());
        track->click();   // a second press while waiting does nothing
        QCOMPARE(text(screen.get(), "lifecycleHeading"), "Sample Lifecycle Status (BC-884920)");
        QTRY_COMPARE(text(screen.get(), "lifecycleHeading"), "Sample Lifecycle Status (BC-1)");
        QVERIFY(!track->isLoading());
        // The steps are said to be the standard process, not readings for this sample.
        QCOMPARE(bar(screen.get()), "Showing the standard sample process for BC-1");
        QVERIFY(screen->findChild<QLabel *>("standardProcessNote")->text().startsWith("The standard process"));
        QCOMPARE(screen->findChildren<QWidget *>("lifecycleStep").size(), 5);
        QVERIFY(!text(screen.get(), "coldChainNote").contains("4.2"));
    }

    void aBlankBarcodeTracksNothing()
    {
        auto screen = openScreen();
        screen->findChild<QLineEdit *>("barcodeField")->setText("   ");
        screen->findChild<CustomButton *>("trackButton")->click();
        QVERIFY(!screen->isSearching());
        // Waits 100 ms past the lookup delay, so a lookup started by mistake would have had time
        // to change the barcode or show a message.
        QTest::qWait(SampleTrackingScreen::lookupDelayMs + 100);
        QCOMPARE(screen->activeBarcode(), "BC-884920");
        QCOMPARE(bar(screen.get()), QString());
    }

    void thePickupFollowsTheBookingUnderWay_data()
    {
        QTest::addColumn<QString>("visitType");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("pickup");
        QTest::newRow("lab visit") << "visit_lab" << "14 Shivaji Nagar" << "Central Phlebotomy Reception";
        QTest::newRow("home visit") << "visit_home" << "14 Shivaji Nagar" << "14 Shivaji Nagar";
        // A home visit takes the booking's address, and with "" falls back to the fixed text; a
        // lab visit ignores the address.
        QTest::newRow("home visit without address") << "visit_home" << "" << "Patient Home Address";
    }
    void thePickupFollowsTheBookingUnderWay()
    {
        QFETCH(QString, visitType);
        QFETCH(QString, address);
        QFETCH(QString, pickup);
        auto screen = openScreen();
        BookingProvider &booking = StateRegistry::instance().booking();
        booking.setBeneficiary(address, 40, QStringLiteral("Female"), QStringLiteral("Asha"), QStringLiteral("9876501234"));
        booking.setVisitType(visitType);
        // Redrawn at once, while the screen is open.
        QCOMPARE(text(screen.get(), "pickupLocation"), pickup);
    }

    void theCourierIsTheSignedInUser()
    {
        auto screen = openScreen();
        QCOMPARE(text(screen.get(), "courierName"), "---");
        UserModel user;
        user.name = QStringLiteral("Ravi Desk");
        // The user is set after the screen opens, so the courier label must follow the provider's
        // change; the "---" check before it needs auth to hold no named user yet.
        StateRegistry::instance().auth().setUser(user);
        QCOMPARE(text(screen.get(), "courierName"), "Ravi Desk");
        QCOMPARE(text(screen.get(), "destinationLab"), "---");
    }
};

QTEST_MAIN(TestUiSampleTracking)
#include "tst_ui_sampletracking.moc"
