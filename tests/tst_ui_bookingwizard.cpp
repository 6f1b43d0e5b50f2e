/*
 * Drives the booking wizard by key presses, clicks and accessibility calls, against a fake HTTP
 * server that records what it receives. A case opens a wizard on its own NavigationStack, walks it
 * from patient to tests to billing with the helpers of BookingWizardCase, then compares the labels
 * shown, the state behind them and the JSON sent. Replies are set on the server before the request
 * that needs them, since loading begins as the wizard opens. A slot ending in _data fills the
 * table its namesake fetches from. Checks that nothing was sent mostly wait a moment first,
 * because a request arrives asynchronously and a count taken at once could be zero either way.
 */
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

// The page widgets hang on the stack local to a case, while the providers are reached through the
// one StateRegistry and outlive that stack. Steps are numbered 0 for the patient, 1 for the tests
// and 2 for billing, and currentStep() is compared with these numbers throughout.
class TestUiBookingWizard : public BookingWizardCase {
    Q_OBJECT

    // From the patient's step, with the patient given: the fever panel booked and confirmed.
    static bool confirmWithFeverPanel(BookingWizardScreen *wizard)
    {
        // The outcome is handed back as a bool because QVERIFY returns from the function it stands
        // in and needs one that returns void, so the caller wraps this call in QVERIFY. If the
        // patient is refused here the step stays 0, and stopping then keeps the code below from
        // using a tests' step that was not yet shown.
        buttonNamed(wizard, "Next Step")->click();
        if (wizard->currentStep() != 1)
            return false;
        // Tab 1 holds the profiles; 0 groups tests by master and 2 lists single tests.
        wizard->testStep()->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(1);
        buttonNamed(wizard->testStep(), "Add Profile Fever Panel")->click();
        if (!toBilling(wizard))
            return false;
        // A true result says the button was pressed, not that a booking went out:
        // pickedPatientIsNamedOrNothingGoes relies on this to look at a refusal afterwards.
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        return true;
    }

private Q_SLOTS:
    // The main frame a case opens lists and makes the app's pages.
    void initTestCase()
    {
        // Runs once, before the first case, so widgets made later are built under the
        // application's style. The instance is typed as QCoreApplication, but QTEST_MAIN creates a
        // QApplication for a widgets test, so the cast yields an object.
        AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        PageTable::install(mainFramePages());
    }


    // An empty message marks a row that must pass. The first row is the one with both fields
    // wrong, so it is what pins down the order of the two checks; the others break one field at a
    // time.
    void patientStepChecksNameThenPhone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("message");
        QTest::newRow("nothing: the name first") << "" << "" << "Please enter patient name.";
        QTest::newRow("name of spaces, good phone") << "   " << "9845012345" << "Please enter patient name.";
        QTest::newRow("no phone") << "Asha" << "" << "Please enter a valid 10-digit mobile number.";
        // 91 followed by ten digits makes 12, and the step refuses it instead of cutting the code
        // off.
        QTest::newRow("country code: 12 digits") << "Asha" << "919845012345" << "Please enter a valid 10-digit mobile number.";
        QTest::newRow("nine digits") << "Asha" << "984501234" << "Please enter a valid 10-digit mobile number.";
        // Eleven characters but ten digits: the space is not counted against the number.
        QTest::newRow("ten digits with spaces") << "Asha" << "98450 12345" << "";
    }
    // One key press shows both outcomes: a refusal leaves the step at 0 with its words in the bar,
    // a pass moves to step 1.
    void patientStepChecksNameThenPhone()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(QString, message);
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        fillPatient(wizard, name, phone);
        // Enter in a field is the main button.
        QTest::keyClick(wizard->findChild<QLineEdit *>("patientPhone"), Qt::Key_Return);
        // Compared for the passing row too, where the expected text is empty: no message may be
        // showing after a good entry.
        QCOMPARE(barText(wizard), message);
        QCOMPARE(wizard->currentStep(), message.isEmpty() ? 1 : 0);
        // Focus arrives through the event loop once the new step is shown, hence the waiting form
        // of the check.
        if (message.isEmpty())
            QTRY_VERIFY(wizard->testStep()->searchField()->hasFocus());
    }

    // The tests' and billing steps are made when first shown, after the buttons under them:
    // Tab still goes from the step to "← Prev", and back.
    void tabGoesFromAStepToTheButtons_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("tests") << 1;
        QTest::newRow("billing") << 2;
    }
    void tabGoesFromAStepToTheButtons()
    {
        QFETCH(int, step);
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        // && binds tighter than ?:, so the billing row needs both calls to succeed. A test is
        // picked on that route because Next refuses an empty selection, whereas the tests' step
        // needs no more than a valid patient.
        QVERIFY(step == 1 ? toTests(wizard) : toTestsWithBloodCount(wizard) && toBilling(wizard));
        // The two steps are different classes, and the cast gives the conditional a common pointer
        // type.
        QWidget *shown = step == 1 ? static_cast<QWidget *>(wizard->testStep()) : wizard->billingStep();
        auto *prev = wizard->findChild<QWidget *>("prevButton");
        prev->setFocus();
        QTRY_VERIFY(prev->hasFocus());
        // Going backwards first finds whichever widget is last in the step, so the case names
        // none. Tab from that widget must then land on the button again, which proves the order in
        // both directions.
        QTest::keyClick(prev, Qt::Key_Backtab);
        QWidget *inStep = QApplication::focusWidget();
        QVERIFY(inStep && shown->isAncestorOf(inStep));
        QTest::keyClick(inStep, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), prev);
    }

    // A jump by the indicator runs the check of the step being left, not of the steps passed over.
    // From 0 to 2 the name and phone are checked while the empty test selection goes unremarked,
    // so Confirm has to catch it and send nothing.
    void indicatorChecksOnlyTheCurrentStep()
    {
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        buttonNamed(wizard, "3. Billing")->click();
        QCOMPARE(barText(wizard), "Please enter patient name.");
        QCOMPARE(wizard->currentStep(), 0);

        fillPatient(wizard, "Asha", "9845012345");
        buttonNamed(wizard, "3. Billing")->click();
        QCOMPARE(wizard->currentStep(), 2);   // no tests, yet the tests' step was not checked
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        // Gives a wrongly sent request time to reach the server before the count is taken.
        QTest::qWait(200);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 0);
        QCOMPARE(wizard->currentStep(), 2);
        buttonNamed(wizard, "1. Patient")->click();
        QCOMPARE(wizard->currentStep(), 0);
    }

    // Covers the way from the picker sheet to the form and back to a new patient: the pick writes
    // both the visible fields and the patient id in the wizard's state, and Clear must undo both.
    void pickedPatientFillsTheForm()
    {
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        // The patients arrive asynchronously; opened earlier, the sheet could have no row to find.
        QTRY_COMPARE(StateRegistry::instance().patients().allPatients().size(), 1);
        buttonNamed(wizard, "Select Existing (Old) Patient (Optional)")->click();
        QTRY_VERIFY(wizard->patientStep()->pickerSheet());
        auto *list = wizard->patientStep()->pickerSheet()->findChild<QListView *>("patientList");
        QVERIFY(list);
        // Typed in lower case on purpose: the search must match the stored PAT-0041 whatever the
        // letter case.
        QTest::keyClicks(wizard->patientStep()->pickerSheet()->findChild<QLineEdit *>("patientSearch"), "pat-0041");
        QCOMPARE(list->model()->rowCount(), 1);
        // Enter with no row moved to takes the one patient the search left.
        QVERIFY(!list->currentIndex().isValid());
        QTest::keyClick(wizard->patientStep()->pickerSheet()->findChild<QLineEdit *>("patientSearch"), Qt::Key_Return);

        QCOMPARE(wizard->findChild<QLineEdit *>("patientName")->text(), "Asha Rao");
        QCOMPARE(wizard->findChild<QLineEdit *>("patientPhone")->text(), "9845012345");
        QCOMPARE(wizard->findChild<QLineEdit *>("patientAge")->text(), "34");
        QCOMPARE(wizard->findChild<QComboBox *>("patientGender")->currentText(), "Female");
        QCOMPARE(wizard->findChild<QPushButton *>("patientPickerBox")->text(), "Asha Rao (9845012345)");
        // The id is what ties the booking to the existing record, so it is checked apart from the
        // fields, which could be right without it.
        QCOMPARE(wizard->state().patientId, std::optional<QString>("41"));

        // Clearing has to drop the id along with the text. Left in place, the next person typed
        // into the form would be booked as patient 41.
        buttonNamed(wizard, "Clear (New Patient)")->click();
        QCOMPARE(wizard->findChild<QLineEdit *>("patientName")->text(), "");
        QCOMPARE(wizard->findChild<QComboBox *>("patientGender")->currentText(), "Female");
        QVERIFY(!wizard->state().patientId);
    }

    // With more than one patient listed, Enter must not guess. The case first proves that nothing
    // is current or selected, then moves with Down and picks the second row.
    void pickerShowsNoChoiceUntilTheUserMoves()
    {
        QJsonObject body = patientsBody();
        QJsonArray rows = body.value("data").toArray();
        // A second record is needed because Enter takes the row when the list holds exactly one,
        // as pickedPatientFillsTheForm shows. The reply is replaced before the wizard opens, so
        // the first load already brings two.
        rows.append(QJsonObject{{"id", 42}, {"patient_id_str", "PAT-0042"}, {"name", "Vikram Sethi"}, {"age", 58},
                                {"gender", "Male"}, {"phone", "9811122233"}});
        body.insert("data", rows);
        server().onJson("GET", "/api/pathology/patients", 200, body);
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QTRY_COMPARE(StateRegistry::instance().patients().allPatients().size(), 2);
        buttonNamed(wizard, "Select Existing (Old) Patient (Optional)")->click();
        QTRY_VERIFY(wizard->patientStep()->pickerSheet());
        auto *list = wizard->patientStep()->pickerSheet()->findChild<QListView *>("patientList");
        auto *search = wizard->patientStep()->pickerSheet()->findChild<QLineEdit *>("patientSearch");
        QVERIFY(list && search);
        QCOMPARE(list->model()->rowCount(), 2);
        // A list view keeps its current index and its selection separately, so both are checked:
        // either one alone could mark a row the user did not choose.
        QVERIFY(!list->currentIndex().isValid());
        QVERIFY(list->selectionModel()->selectedIndexes().isEmpty());
        // Enter with two patients and none moved to picks nobody.
        QTest::keyClick(search, Qt::Key_Return);
        // The sheet is still open and the form still empty, so the key press was neither a pick
        // nor a dismissal.
        QVERIFY(wizard->patientStep()->pickerSheet());
        QCOMPARE(wizard->findChild<QLineEdit *>("patientName")->text(), "");

        // The delegate gives the row's text as a list: the name first, then a second line that
        // holds the phone and the patient number.
        const QStringList first = PatientPickerDelegate::rowText(list->model()->index(0, 0));
        QCOMPARE(first.value(0), "Asha Rao");
        QVERIFY2(first.value(1).contains("9845012345") && first.value(1).contains("PAT-0041"), qPrintable(first.value(1)));
        // What a screen reader is given for the row must carry the same three facts, since two
        // patients can share a name.
        const QString spoken = list->model()->index(1, 0).data(Qt::AccessibleTextRole).toString();
        QVERIFY2(spoken.contains("Vikram Sethi") && spoken.contains("9811122233") && spoken.contains("PAT-0042"), qPrintable(spoken));

        // Down from the search field moves to the first row; typing goes on in the field.
        QTest::keyClick(search, Qt::Key_Down);
        // The key went to the search field, yet the row moved in the list: the field passes the
        // arrow on and keeps the focus. The first Down goes from no row to row 0, the second to
        // row 1, and Enter then takes row 1.
        QCOMPARE(list->currentIndex().row(), 0);
        QCOMPARE(list->selectionModel()->selectedIndexes().size(), 1);
        QVERIFY(list->selectionModel()->isRowSelected(0, QModelIndex()));
        QTest::keyClick(search, Qt::Key_Down);
        QVERIFY(list->selectionModel()->isRowSelected(1, QModelIndex()));
        QTest::keyClick(search, Qt::Key_Return);
        QCOMPARE(wizard->findChild<QLineEdit *>("patientName")->text(), "Vikram Sethi");
        // The server sent the number 42; the state holds it as text.
        QCOMPARE(wizard->state().patientId, std::optional<QString>("42"));
    }

    // Each row pairs a widget's object name with the label that should be read out for it.
    void dropDownsAreNamedByTheirLabels_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("name");
        QTest::newRow("gender") << "patientGender" << "Gender";
        QTest::newRow("referring doctor") << "referringDoctor" << "Referring Doctor (Optional)";
        QTest::newRow("payment mode") << "paymentMode" << "Payment Mode";
        QTest::newRow("bookings: payment status") << "paymentStatus" << "Payment Status";
    }
    void dropDownsAreNamedByTheirLabels()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, name);
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        BookingModel booking;
        booking.paymentStatus = PaymentStatus::partial;
        // Built for each row, whether needed or not: the wizard is searched first and this sheet
        // second, so a row need not say where its drop-down lives.
        BookingPaymentSheet sheet(StateRegistry::instance().bookingsList(), booking);
        auto *box = wizard->findChild<QComboBox *>(objectName);
        if (!box)
            box = sheet.findChild<QComboBox *>(objectName);
        QVERIFY(box);
        // The interface belongs to Qt's accessibility cache and must not be deleted here.
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(box);
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::ComboBox);
        // Name and value are told apart: the name is the label beside the box, the value its
        // chosen entry. A box that gave its entry as its name would leave the listener not knowing
        // what is being chosen.
        QCOMPARE(access->text(QAccessible::Name), name);
        QCOMPARE(access->text(QAccessible::Value), box->currentText());
        QVERIFY(!box->currentText().isEmpty());
    }

    // Works the drop-downs without opening a popup, by arrow key and by the accessibility
    // interface, and checks after each change that the wizard's state followed, not just the text
    // in the box.
    void dropDownEntriesAreChosenByKeyboardAndInterface()
    {
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        auto *gender = wizard->findChild<QComboBox *>("patientGender");
        auto *doctor = wizard->findChild<QComboBox *>("referringDoctor");
        // Two entries are the one for no doctor and Dr. Rao. The wait is for the wizard data,
        // which brings the doctors.
        QTRY_COMPARE(doctor->count(), 2);
        gender->setFocus();
        QTest::keyClick(gender, Qt::Key_Up);
        QCOMPARE(wizard->state().gender, "Male");

        QAccessibleInterface *genderAccess = QAccessible::queryAccessibleInterface(gender);
        // The text is given in lower case: it must match the listed entry, and box and state take
        // the listed spelling "Other".
        genderAccess->setText(QAccessible::Value, "other");
        QCOMPARE(gender->currentText(), "Other");
        QCOMPARE(wizard->state().gender, "Other");
        QCOMPARE(genderAccess->text(QAccessible::Value), "Other");

        QAccessibleInterface *doctorAccess = QAccessible::queryAccessibleInterface(doctor);
        QVERIFY(doctorAccess->actionInterface());
        QVERIFY(doctorAccess->actionInterface()->actionNames().contains(QAccessibleActionInterface::increaseAction()));
        // Increase steps to the next entry, from no doctor to Dr. Rao; the decrease below steps
        // back, and the state must then hold no doctor at all, not the last one chosen.
        doctorAccess->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        QVERIFY(wizard->state().doctor);
        QCOMPARE(wizard->state().doctor->name, "Dr. Rao");
        QCOMPARE(doctorAccess->text(QAccessible::Name), "Referring Doctor (Optional)");
        doctorAccess->actionInterface()->doAction(QAccessibleActionInterface::decreaseAction());
        QVERIFY(!wizard->state().doctor);
        // The entries are reachable as the drop-down's child list.
        QCOMPARE(doctorAccess->childCount(), 1);
        // The one child is the list, and its two children are the entry for no doctor and Dr. Rao.
        QCOMPARE(doctorAccess->child(0)->childCount(), 2);
    }

    // Only a doctor the server gave an id is offered: one sent with id 0, a negative
    // (temporary) id or none at all would go out as doctor_id 0, -1 or null.
    void doctorsWithoutAnIdAreNotOffered()
    {
        QJsonObject data = wizardData();
        QJsonObject inner = data.value("data").toObject();
        // Four doctors are sent and one has a positive id, so the box must end with two entries:
        // no doctor, and id 7. The good one stands between the bad ones, so neither the first nor
        // the last of the list passes by accident.
        inner.insert("doctors", QJsonArray{QJsonObject{{"id", 0}, {"name", "Dr. Zero"}},
                                           QJsonObject{{"id", 7}, {"name", "Dr. Rao"}, {"specialization", "Physician"}},
                                           QJsonObject{{"id", -1}, {"name", "Dr. Pending"}},
                                           QJsonObject{{"name", "Dr. Nobody"}}});
        data.insert("data", inner);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, data);
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        auto *doctor = wizard->findChild<QComboBox *>("referringDoctor");
        QTRY_COMPARE(doctor->count(), 2);
        QCOMPARE(doctor->itemText(1), "Dr. Rao (Physician)");
        doctor->setCurrentIndex(1);
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice made by the
        // user, so the signal is raised by hand to stand for that choice.
        Q_EMIT doctor->activated(1);
        QVERIFY(wizard->state().doctor);
        QCOMPARE(wizard->state().doctor->id, 7);
    }

    // Follows one booking that mixes a profile at its own price, a profile broken up by a removed
    // test, a profile priced and taken out again, and a single test. The total on screen and the
    // amounts in the JSON must agree at each stage.
    void mixedSelectionIsSentAsPriced()
    {
        server().onJson("POST", "/api/pathology/bookings", 201,
                        QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-20261215-1001"}}}});
        int financeReloads = 0;
        FinancialsReload::setHandler([&] { ++financeReloads; });
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toTests(wizard));
        TestSelectionStep *step = wizard->testStep();
        // The same tab bar serves the profiles first and the single tests later; picks made under
        // one tab stay when the other is shown.
        QTabBar *tabs = step->findChild<QTabBar *>("catalogueTabs");
        tabs->setCurrentIndex(1);

        // A complete profile with a price of this booking's own.
        buttonNamed(step, "Edit price of Fever Panel")->click();
        QTRY_VERIFY(step->priceDialog());
        auto *price = step->priceDialog()->findChild<QLineEdit *>("customPriceField");
        // The field opens with the price in force, so confirming it unchanged would keep ₹350.00.
        QCOMPARE(price->text(), "350.00");   // the offer
        price->selectAll();
        QTest::keyClicks(price, "-5");
        QTest::keyClick(price, Qt::Key_Return);
        QCOMPARE(barText(wizard), "Please enter a valid price.");
        QVERIFY(step->priceDialog());
        // Past what money can be: no price either.
        price->setText("99999999999999");
        QTest::keyClick(price, Qt::Key_Return);
        QTest::qWait(50);
        QVERIFY(step->priceDialog());
        // The dialog staying open is not enough: the refused amount must not have reached the
        // selection either. RecordId::of() gives an optional, dereferenced here because 201 is a
        // usable id.
        QVERIFY(!wizard->state().selection.customPrices.contains(*RecordId::of(201)));
        price->setText("250");
        QTest::keyClick(price, Qt::Key_Return);
        QTRY_VERIFY(!step->priceDialog());

        // A profile that loses one test: charged test by test.
        buttonNamed(step, "Add Profile Thyroid Plus")->click();
        // A profile priced, then taken out again: nothing of it goes with the booking.
        buttonNamed(step, "Edit price of Vitamin Check")->click();
        // The dialog opens through the event loop. Confirming a price in it also adds the profile,
        // which is why the button pressed afterwards reads "Added Vitamin Check" and takes the
        // profile out.
        QTRY_VERIFY(step->priceDialog());
        step->priceDialog()->findChild<QLineEdit *>("customPriceField")->setText("700");
        QTest::keyClick(step->priceDialog()->findChild<QLineEdit *>("customPriceField"), Qt::Key_Return);
        QTRY_VERIFY(!step->priceDialog());
        buttonNamed(step, "Added Vitamin Check")->click();

        QTableView *finalList = step->finalList();
        // Two tests from Fever Panel and two from Thyroid Plus; Vitamin Check has left none
        // behind.
        QCOMPARE(finalList->model()->rowCount(), 4);
        finalList->setFocus();
        // Row 3 is the last test of Thyroid Plus. Its name is checked before Delete is pressed,
        // since the rest of the case depends on removing exactly this one.
        finalList->setCurrentIndex(finalList->model()->index(3, 1));
        QCOMPARE(finalList->currentIndex().data().toString(), "TSH");
        // Without TSH the profile is no longer whole, so its price stops applying: its remaining
        // test is charged singly and the profile is missing from package_ids below.
        QTest::keyClick(finalList, Qt::Key_Delete);
        QCOMPARE(finalList->model()->rowCount(), 3);

        // An extra test, found by typing and ticked from the keyboard.
        tabs->setCurrentIndex(2);
        step->searchField()->setFocus();
        QTest::keyClicks(step->searchField(), "urine");
        QCOMPARE(step->testModel()->rowCount(), 1);
        // Enter moves the focus from the search to the list, and Space then ticks the row. Two
        // keys are needed so that a search alone adds nothing.
        QTest::keyClick(step->searchField(), Qt::Key_Return);
        QVERIFY(step->testList()->hasFocus());
        QTest::keyClick(step->testList(), Qt::Key_Space);
        QCOMPARE(finalList->model()->rowCount(), 4);
        // ₹250 for Fever Panel at its own price leaves ₹650 for the two tests charged singly, the
        // one left of Thyroid Plus and the urine test.
        QCOMPARE(step->findChild<QLabel *>("payableBadge")->text(), "Total Payable: ₹900.00");

        QVERIFY(toBilling(wizard));
        QLineEdit *paid = wizard->billingStep()->amountPaidField();
        QCOMPARE(paid->text(), "900.00");
        QLineEdit *discount = wizard->billingStep()->discountField();
        discount->selectAll();
        // 900 less 100 gives a net of 800, and the amount paid, not yet typed by the desk, moves
        // with it.
        QTest::keyClicks(discount, "100");
        QCOMPARE(wizard->findChild<QLabel *>("netPayableValue")->text(), "₹800.00");
        QCOMPARE(paid->text(), "800.00");   // the amount paid follows the net
        // An emptied field counts as nothing paid and is sent as 0.0, unlike a lone "." which
        // billingRefusesItsAmounts shows being refused.
        typeInto(paid, "");                 // nothing taken at the desk
        // Four tests but three samples: tests drawn from the same kind of sample share one.
        QCOMPARE(wizard->findChild<QLabel *>("summaryBatches")->text(), "3 Samples (Blood, Serum, Urine)");
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();

        QTRY_COMPARE(server().requests("POST", "/api/pathology/bookings").size(), 1);
        const QJsonObject body = server().requests("POST", "/api/pathology/bookings").first().json();
        // The test ids include those inside the whole profile, so the 101 and 102 of Fever Panel
        // appear here while 201 names the profile itself.
        QCOMPARE(body.value("test_ids").toArray(), (QJsonArray{101, 102, 103, 105}));
        QCOMPARE(body.value("package_ids").toArray(), QJsonArray{201});
        // Holds just the prices that differ from the catalogue, keyed by id as text because JSON
        // object keys are strings. The 700 given to Vitamin Check must be gone along with its
        // pick.
        QCOMPARE(body.value("package_prices").toObject(), (QJsonObject{{"201", 250.0}}));
        QCOMPARE(body.value("subtotal").toDouble(), 900.0);
        // The total is stated before the discount, which travels in a field of its own: 900 and
        // 100, not 800.
        QCOMPARE(body.value("total_amount").toDouble(), 900.0);
        QCOMPARE(body.value("discount").toDouble(), 100.0);
        QCOMPARE(body.value("paid_amount").toDouble(), 0.0);
        QCOMPARE(body.value("payment_mode").toString(), "cash");
        QCOMPARE(body.value("visit_type").toString(), "visit_lab");
        QCOMPARE(body.value("collection_time").toString(), "09:30 AM");
        QCOMPARE(body.value("patient_name").toString(), "Meera Iyer");
        QCOMPARE(body.value("patient_age").toInt(), 41);
        QCOMPARE(body.value("patient_gender").toString(), "Male");
        QCOMPARE(body.value("patient_phone").toString(), "9845098450");
        // A new patient is sent without the key, while a missing doctor is sent as an explicit
        // null. The comparison below tells the two apart, because value() of an absent key is
        // undefined and does not equal null.
        QVERIFY(!body.contains("patient_id"));
        QCOMPARE(body.value("doctor_id"), QJsonValue(QJsonValue::Null));

        QTRY_VERIFY(qobject_cast<BookingSuccessScreen *>(stack.top()));
        QWidget *success = stack.top();
        QCOMPARE(success->findChild<QLabel *>("successBookingNo")->text(), "BK-20261215-1001");
        QCOMPARE(success->findChild<QLabel *>("successPatient")->text(), "Meera Iyer");
        QCOMPARE(success->findChild<QLabel *>("successSampleType")->text(), "Lab Walk-in");
        QCOMPARE(success->findChild<QLabel *>("successSubtotal")->text(), "₹900.00");
        QCOMPARE(success->findChild<QLabel *>("successDiscount")->text(), "-₹100.00");
        QCOMPARE(success->findChild<QLabel *>("successPaid")->text(), "₹0.00");
        QVERIFY(!success->findChild<QLabel *>("offlineNotice"));
        // One booking triggers exactly one reload of the financial figures.
        QCOMPARE(financeReloads, 1);
    }

    // A discount or amount paid the desk typed that is no amount is refused where it was
    // typed: never sent as 0 (no discount, nothing paid), nor taken into the net.
    void billingRefusesItsAmounts_data()
    {
        // The net column shows how far an entry is taken. A discount that is no usable amount
        // turns the net into "---"; 301 against a subtotal of 300 would give -1 and shows ₹0.00; a
        // bad amount paid leaves the net at ₹300.00, since the net does not depend on it.
        QTest::addColumn<QString>("field");   // discountField or amountPaidField
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("net");
        // %1 is the name of the field and %2 the text as typed, so the desk sees what was refused.
        const QString notAnAmount("The %1 \"%2\" is not an amount: use digits and at most one decimal point.");
        QTest::newRow("negative discount") << "discountField" << "-50" << "The discount cannot be negative." << "---";
        QTest::newRow("discount above the subtotal") << "discountField" << "301"
                                                     << "The discount cannot be more than the subtotal (₹300.00)."
                                                     << "₹0.00";
        QTest::newRow("discount of a minus sign") << "discountField" << "-" << notAnAmount.arg("discount", "-") << "---";
        QTest::newRow("discount of a point") << "discountField" << "." << notAnAmount.arg("discount", ".") << "---";
        QTest::newRow("negative amount paid") << "amountPaidField" << "-50" << "The amount paid cannot be negative."
                                              << "₹300.00";
        QTest::newRow("amount paid of a point") << "amountPaidField" << "." << notAnAmount.arg("amount paid", ".")
                                                << "₹300.00";
    }
    // The same words must appear twice: beside the field as soon as the text changes, and in the
    // message bar when sending is tried.
    void billingRefusesItsAmounts()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, net);
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toTestsWithBloodCount(wizard));
        QVERIFY(toBilling(wizard));
        auto *edit = wizard->billingStep()->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setText(typed);
        const QString error = field == "discountField" ? "discountError" : "amountPaidError";
        QCOMPARE(wizard->findChild<QLabel *>(error)->text(), message);
        QCOMPARE(wizard->findChild<QLabel *>("netPayableValue")->text(), net);
        // Ctrl+Enter is the sending shortcut, so this is a real attempt to book with the bad
        // amount still in the field.
        QTest::keyClick(edit, Qt::Key_Return, Qt::ControlModifier);
        QCOMPARE(barText(wizard), message);
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").size(), 0);
        QCOMPARE(wizard->currentStep(), 2);
    }

    // Two refusals are checked in turn: Next with nothing picked, then Next with a built-in test
    // forced into the selection. The second has words of its own, so the desk learns that the test
    // itself is the trouble.
    void builtInTestCannotBeBooked()
    {
        // No catalogue from the server: the built-in rows are held but never listed.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 500, QJsonObject{});
        // Both sources of the catalogue have to fail, or the provider would have rows from the
        // server instead of the built-in ones.
        server().onJson("GET", "/api/pathology/tests", 500, QJsonObject{});
        NavigationStack stack;
        auto *wizard = new BookingWizardScreen(sources(), true);
        stack.push(wizard);
        stack.resize(1300, 900);
        stack.show();
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        // Both conditions are needed: before loading starts the provider may be idle with no
        // tests, and first() below needs at least one.
        QTRY_VERIFY(!catalogue.isLoading() && !catalogue.tests().isEmpty());
        QVERIFY(catalogue.tests().first().isBuiltIn);
        QVERIFY(toTests(wizard));
        wizard->testStep()->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(2);
        // The provider holds tests while the list shows none, which is the difference this case is
        // about.
        QCOMPARE(wizard->testStep()->testList()->model()->rowCount(), 0);
        buttonNamed(wizard, "Next Step")->click();
        QCOMPARE(barText(wizard), BookingProvider::kNoTests);
        // Clears the first refusal, so that the text read after the next press can come from that
        // press alone.
        MessageBar::forWindow(wizard)->dismissCurrent();
        // One that reached the selection all the same is refused at Next.
        wizard->state().selection.toggleTest(catalogue.tests().first());
        buttonNamed(wizard, "Next Step")->click();
        QTRY_COMPARE(barText(wizard), BookingProvider::kBuiltInTests);
        QCOMPARE(wizard->currentStep(), 1);
    }

    // A test whose price cannot be read is "Price not known", the total it is part of is not
    // known, and the wizard does not go on, naming the test; charged inside a whole profile
    // of a known price, its own price is not needed.
    void unpricedTestIsNamedAndNotBooked_data()
    {
        QTest::addColumn<bool>("inProfile");
        QTest::newRow("charged at its own price") << false;
        QTest::newRow("inside a whole profile") << true;
    }
    // The two rows share one unreadable price and differ in how it is charged: alone it blocks the
    // booking, inside a whole profile priced at 700 it does not matter.
    void unpricedTestIsNamedAndNotBooked()
    {
        QFETCH(bool, inProfile);
        QJsonObject unpriced = testJson(107, "Ferritin", 0, "Serum");
        // Replaces the 0 with text holding a thousands comma. It must count as unknown, neither
        // read as 1 or 1200 nor taken as free.
        unpriced.insert("price", "1,200.00");
        NavigationStack stack;
        BookingWizardScreen *wizard =
            wizardAtTestsWith(stack, {unpriced}, {profileJson(204, "Iron Study", 700, {unpriced, kVitD})});
        QVERIFY(wizard);
        TestSelectionStep *step = wizard->testStep();
        if (inProfile) {
            step->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(1);
            buttonNamed(step, "Add Profile Iron Study")->click();
        } else {
            step->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(2);
            QTest::keyClicks(step->searchField(), "ferritin");
            QCOMPARE(step->testModel()->rowCount(), 1);
            QVERIFY2(step->testModel()->index(0, 0).data().toString().contains("Price not known"),
                     qPrintable(step->testModel()->index(0, 0).data().toString()));
            // Enter goes from the search to the one row found, and Space ticks it.
            QTest::keyClick(step->searchField(), Qt::Key_Return);
            QTest::keyClick(step->testList(), Qt::Key_Space);
        }
        // A total with an unknown part is shown as "---", not as the sum of the parts that are
        // known.
        QCOMPARE(step->findChild<QLabel *>("payableBadge")->text(),
                 inProfile ? QStringLiteral("Total Payable: ₹700.00") : QStringLiteral("Total Payable: ---"));
        buttonNamed(wizard, "Next Step")->click();
        // The profile's 700 covers the test, so Next goes on to billing and the refusal below does
        // not apply.
        if (inProfile) {
            QCOMPARE(wizard->currentStep(), 2);
            return;
        }
        QCOMPARE(barText(wizard), "The price of Ferritin is not known. The booking cannot be confirmed until the test "
                                       "catalogue gives its price.");
        QCOMPARE(wizard->currentStep(), 1);
        QTest::qWait(50);
        QCOMPARE(bookingsSent().size(), 0);
    }

    // A profile the server sent without a usable id is listed with the "No Entry ID" badge
    // and the reason in place of its add and price buttons: it cannot be picked, and the
    // booking names only the profiles that were.
    void profileWithoutAnIdIsNotPicked_data()
    {
        // Undefined stands for an absent key and is a different value from JSON null, which lets
        // one column describe both the missing id and the bad numbers.
        QTest::addColumn<QJsonValue>("id");   // undefined: no "id" at all
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("0") << QJsonValue(0);
        QTest::newRow("-3") << QJsonValue(-3);
    }
    void profileWithoutAnIdIsNotPicked()
    {
        QFETCH(QJsonValue, id);
        // Named, priced and with two tests, so the id is the one thing that can keep it from being
        // picked.
        QJsonObject iron{{"name", "Iron Study"}, {"price", 700}, {"tests", QJsonArray{kVitD, kUrine}}};
        if (!id.isUndefined())
            iron.insert("id", id);
        NavigationStack stack;
        BookingWizardScreen *wizard = wizardAtTestsWith(stack, {}, {iron});
        QVERIFY(wizard);
        TestSelectionStep *step = wizard->testStep();
        step->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(1);
        // buttonNamed() gives null when no such button exists; the profile is listed, but neither
        // button may be there.
        QVERIFY(!buttonNamed(step, "Add Profile Iron Study"));
        QVERIFY(!buttonNamed(step, "Edit price of Iron Study"));
        const QList<StatusPill *> badges = step->findChildren<StatusPill *>("profileNoId");
        QCOMPARE(badges.size(), 1);
        // The qualified call reads the text held by the QLabel base of the pill.
        QCOMPARE(badges.first()->QLabel::text(), RecordId::kBadge);
        QCOMPARE(badges.first()->toolTip(), TestSelectionStep::profileWithoutIdReason());
        // The tooltip was compared with the function's own result; the literal here is what pins
        // the wording down.
        QCOMPARE(TestSelectionStep::profileWithoutIdReason(),
                 "The server sent this test profile without an id, so it cannot be booked here.");
        QVERIFY(badges.first()->isVisibleTo(step));
        // Nor can it be priced by any other way in.
        const TestPackageModel &listed = StateRegistry::instance().catalogue().testPackages().last();
        QCOMPARE(listed.name, "Iron Study");
        // Calls the step directly, past the missing button, because the refusal must not rest on
        // the button being hidden. No dialog opens and the bar gives the reason.
        step->openPriceDialog(listed);
        QVERIFY(!step->priceDialog());
        QCOMPARE(barText(wizard), TestSelectionStep::profileWithoutIdReason());

        // A sound profile beside the bad one still books, and the ids sent name nothing of Iron
        // Study.
        buttonNamed(step, "Add Profile Fever Panel")->click();
        QVERIFY(toBilling(wizard));
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        QTRY_COMPARE(bookingsSent().size(), 1);
        const QJsonObject body = bookingsSent().first().json();
        QCOMPARE(body.value("package_ids").toArray(), QJsonArray{201});
        QCOMPARE(body.value("test_ids").toArray(), (QJsonArray{101, 102}));
    }

    // A profile whose price the catalogue never gave is "Price not known" and cannot be
    // booked, as a single test of no price cannot: no price is made up from its tests'.
    void profileOfNoPriceIsNotBooked_data()
    {
        QTest::addColumn<QJsonValue>("firstPrice");
        QTest::newRow("no price anywhere") << QJsonValue();
        QTest::newRow("one test priced 250, the other not") << QJsonValue(250);
    }
    // Neither the profile nor Folate has a price, and Vitamin B12 has one in the second row. There
    // a total of 250 would look plausible, which is why that row exists: the profile must still
    // count as unpriced.
    void profileOfNoPriceIsNotBooked()
    {
        QFETCH(QJsonValue, firstPrice);
        QJsonObject b12 = testJson(108, "Vitamin B12", 0, "Serum");
        QJsonObject folate = testJson(109, "Folate", 0, "Serum");
        // testJson() writes a price in any case, so the key is taken out to make the price absent
        // instead of zero.
        folate.remove("price");
        b12.remove("price");
        if (!firstPrice.isNull())
            b12.insert("price", firstPrice);
        NavigationStack stack;
        BookingWizardScreen *wizard = wizardAtTestsWith(
            stack, {b12, folate}, {QJsonObject{{"id", 205}, {"name", "Anaemia Panel"}, {"tests", QJsonArray{b12, folate}}}});
        QVERIFY(wizard);
        TestSelectionStep *step = wizard->testStep();
        step->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(1);
        // The labels of the other profiles are found as well, so the case looks for the words
        // among all of them and prints the whole list if they are missing.
        QStringList prices;
        for (QLabel *label : step->findChildren<QLabel *>("profilePrice"))
            prices << label->text();
        QVERIFY2(prices.contains("Price not known"), qPrintable(prices.join(" | ")));
        buttonNamed(step, "Add Profile Anaemia Panel")->click();
        QCOMPARE(step->findChild<QLabel *>("payableBadge")->text(), QStringLiteral("Total Payable: ---"));
        buttonNamed(wizard, "Next Step")->click();
        // The message names the profile and not its tests, because the profile is what was picked
        // and charged.
        QCOMPARE(barText(wizard), "The price of Anaemia Panel is not known. The booking cannot be confirmed until the "
                                       "test catalogue gives its price.");
        QCOMPARE(wizard->currentStep(), 1);
        QTest::qWait(50);
        QCOMPARE(bookingsSent().size(), 0);
    }

    // A catalogue that cannot be loaded is said on the tests' step, with Retry; the built-in
    // examples are never offered. A copy of the laboratory's own catalogue kept on this
    // computer is offered under the failure, and Retry brings the server's.
    void failedCatalogueIsSaid_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("no copy kept") << false;
        QTest::newRow("a copy of the laboratory's catalogue kept") << true;
    }
    // Opens the wizard on a failing catalogue, with and without a kept copy, then lets the server
    // recover and presses Retry. The face of the state view tells the two starts apart: failed, or
    // content under a failure bar.
    void failedCatalogueIsSaid()
    {
        QFETCH(bool, stored);
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 503, QJsonObject{{"message", "Catalogue under maintenance"}});
        server().onJson("GET", "/api/pathology/tests", 503, QJsonObject{{"message", "Catalogue under maintenance"}});
        if (stored)
            QVERIFY(StorageService::cacheCatalog(StorageService::kCachedTests,
                                                 QJsonDocument(QJsonArray{kCbc, kUrine}).toJson(QJsonDocument::Compact)));
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        // Done after the copy is stored and before the wizard opens, so the load that follows
        // starts afresh and has just that copy to fall back on.
        catalogue.reset();
        NavigationStack stack;
        auto *wizard = new BookingWizardScreen(sources(), true);
        stack.push(wizard);
        stack.resize(1300, 900);
        stack.show();
        // The load must have ended as well as failed, or the faces compared below could still be
        // changing.
        QTRY_VERIFY(!catalogue.isLoading() && catalogue.catalogueLoad().status() == LoadStatus::failed);
        QVERIFY(toTests(wizard));
        TestSelectionStep *step = wizard->testStep();
        auto *state = step->findChild<StateView *>("catalogueState");
        QVERIFY(state);
        step->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(2);
        auto *tabs = step->findChild<QTabBar *>("catalogueTabs");
        if (!stored) {
            QCOMPARE(state->face(), StateView::Face::failed);
            QCOMPARE(state->errorText(), QStringLiteral("Catalogue under maintenance"));
            QCOMPARE(step->testModel()->rowCount(), 0);
            QVERIFY(step->findChildren<QWidget *>("masterRow").isEmpty());
            // Nothing is known of the catalogue: no tab counts a "0".
            QCOMPARE(tabs->tabText(0), QStringLiteral("By Master (---)"));
            QCOMPARE(tabs->tabText(1), QStringLiteral("Profiles (---)"));
            QCOMPARE(tabs->tabText(2), QStringLiteral("All Tests (---)"));
        } else {
            // Two tests were kept, CBC and urine, and they stay usable; the bar above them says
            // that the server's list could not be had.
            QCOMPARE(state->face(), StateView::Face::content);
            QVERIFY(state->failureBarShown());
            QCOMPARE(step->testModel()->rowCount(), 2);
            QCOMPARE(tabs->tabText(2), QStringLiteral("All Tests (2)"));
        }

        QJsonObject good = wizardData();
        // Set before Retry is pressed. The other address keeps answering 503, so recovery rests on
        // the wizard data alone.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, good);
        QAbstractButton *retry = nullptr;
        // Visibility decides which Retry is taken: the one on the failed face in the first row,
        // the one in the bar over the content in the second.
        for (QAbstractButton *button : state->findChildren<QAbstractButton *>())
            if (button->text() == QStringLiteral("Retry") && button->isVisibleTo(stack.top()))
                retry = button;
        QVERIFY(retry);
        retry->click();
        QTRY_COMPARE(state->face(), StateView::Face::content);
        QTRY_VERIFY(!state->failureBarShown());
        // Six are the server's tests. They replace the two kept ones instead of being added to
        // them.
        QTRY_COMPARE(step->testModel()->rowCount(), 6);
        QCOMPARE(tabs->tabText(2), QStringLiteral("All Tests (6)"));
    }

    // Enter in a billing amount moves on; only the confirm button or Ctrl+Enter sends.
    void enterInBillingMovesOn()
    {
        bookingAccepted(server());
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toTestsWithBloodCount(wizard));
        QVERIFY(toBilling(wizard));
        QLineEdit *discount = wizard->billingStep()->discountField();
        QLineEdit *paid = wizard->billingStep()->amountPaidField();
        // The discount has the focus when billing opens, which is where the chain of Enter presses
        // starts.
        QTRY_VERIFY(discount->hasFocus());
        typeInto(discount, "100");
        QTest::keyClick(discount, Qt::Key_Return);
        QVERIFY(paid->hasFocus());
        // 300 for the blood count less 100. The amount paid was not typed, so it followed.
        QCOMPARE(paid->text(), "200.00");
        // Key_Enter is the key of the number pad and Key_Return the main one; both have to move on
        // in the same way.
        QTest::keyClick(paid, Qt::Key_Enter);
        QVERIFY(wizard->findChild<QComboBox *>("paymentMode")->hasFocus());
        QTest::qWait(100);
        QVERIFY(bookingsSent().isEmpty());

        // Sent to the amount field although the focus has moved to the payment mode: the shortcut
        // works from within an amount too.
        QTest::keyClick(paid, Qt::Key_Return, Qt::ControlModifier);
        QTRY_COMPARE(bookingsSent().size(), 1);
        const QJsonObject sent = bookingsSent().first().json();
        QCOMPARE(sent.value("discount").toDouble(), 100.0);
        QCOMPARE(sent.value("paid_amount").toDouble(), 200.0);
    }

    // The second press of a double click on "Next Step" never sends the booking.
    void doubleClickOnNextShowsBilling()
    {
        bookingAccepted(server());
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toTestsWithBloodCount(wizard));
        // One button serves both steps, its text changing from "Next Step" to "Confirm & Generate
        // Invoice". The second press of a double click therefore lands on Confirm, and has to be
        // ignored there.
        QWidget *main = wizard->findChild<QWidget *>("mainActionButton");
        QTest::mouseClick(main, Qt::LeftButton);
        QTest::mouseClick(main, Qt::LeftButton);
        QCOMPARE(wizard->currentStep(), 2);
        // Waits past the double-click time with 100 ms to spare, for two ends: a late booking
        // would show by now, and the press below counts as a new one.
        QTest::qWait(QApplication::doubleClickInterval() + 100);
        QVERIFY(bookingsSent().isEmpty());
        QCOMPARE(stack.top(), wizard);

        // A press once the billing step has been seen confirms.
        QTest::mouseClick(main, Qt::LeftButton);
        QTRY_COMPARE(bookingsSent().size(), 1);
    }

    // The amount paid is the net to the paise and follows it until the desk types one;
    // more than the net is sent only after the desk agrees.
    void amountPaidFollowsTheNet()
    {
        bookingAccepted(server());
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        QVERIFY(toTests(wizard));
        TestSelectionStep *step = wizard->testStep();
        step->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(1);
        buttonNamed(step, "Edit price of Vitamin Check")->click();
        QTRY_VERIFY(step->priceDialog());
        // Three decimals, to show the rounding to paise: 899.599 becomes 899.60 in the net, in the
        // amount paid and in the price sent.
        step->priceDialog()->findChild<QLineEdit *>("customPriceField")->setText("899.599");
        QTest::keyClick(step->priceDialog()->findChild<QLineEdit *>("customPriceField"), Qt::Key_Return);
        QTRY_VERIFY(!step->priceDialog());
        QVERIFY(toBilling(wizard));
        QLineEdit *paid = wizard->billingStep()->amountPaidField();
        QCOMPARE(wizard->findChild<QLabel *>("netPayableValue")->text(), "₹899.60");
        QCOMPARE(paid->text(), "899.60");
        // The home visit adds 10 to the net: 899.60 becomes 909.60.
        buttonNamed(wizard, "Home (+₹10)")->click();
        QCOMPARE(paid->text(), "909.60");
        // 909.60 less 9.60 leaves 900.00, with the amount paid still following.
        typeInto(wizard->billingStep()->discountField(), "9.6");
        QCOMPARE(paid->text(), "900.00");
        // From here the amount belongs to the desk. Taking the discount back to 0 lifts the net to
        // 909.60, yet 1000 stays as typed, without decimals added.
        typeInto(paid, "1000");
        typeInto(wizard->billingStep()->discountField(), "0");
        QCOMPARE(wizard->findChild<QLabel *>("netPayableValue")->text(), "₹909.60");
        QCOMPARE(paid->text(), "1000");   // typed by the desk: kept

        // Above the net: asked first; "Cancel" sends nothing.
        for (const QString answer : {"Cancel", "Send Booking"}) {
            // Cancel comes first because the wizard must still be there, unchanged, for the second
            // round; after "Send Booking" the booking is gone out. Both rounds press the same
            // button with the same amounts.
            buttonNamed(wizard, "Confirm & Generate Invoice")->click();
            QLabel *question = nullptr;
            // The question opens through the event loop, so the label is looked up again until
            // found. The inner parentheses keep the assignment a single condition for the macro.
            QTRY_VERIFY((question = stack.findChild<QLabel *>("dialogMessage")));
            QVERIFY2(question->accessibleName().contains("₹1000.00") && question->accessibleName().contains("₹909.60"),
                     qPrintable(question->accessibleName()));
            QAbstractButton *button = buttonNamed(&stack, answer);
            QVERIFY(button);
            button->click();
            // The old dialog must be gone before the next round, or its label could be taken for
            // the new question.
            QTRY_VERIFY(!stack.findChild<QLabel *>("dialogMessage"));
            QTest::qWait(100);
            QCOMPARE(bookingsSent().size(), answer == "Cancel" ? 0 : 1);
        }
        const QJsonObject sent = bookingsSent().first().json();
        QCOMPARE(sent.value("paid_amount").toDouble(), 1000.0);
        // Vitamin Check is profile 203 and goes with the rounded price. The subtotal below is the
        // same 899.6: the visit's 10 is not part of it.
        QCOMPARE(sent.value("package_prices").toObject(), (QJsonObject{{"203", 899.6}}));
        QCOMPARE(sent.value("subtotal").toDouble(), 899.6);
    }

    // The page waits for the catalogue reload under way as it opens. Closed during the wait
    // or after it, it leaves nothing waiting behind (run under the address sanitizer, a
    // wait left suspended shows as a leak), and the reload's end reaches no closed page.
    void catalogueWaitEndsWithThePage_data()
    {
        QTest::addColumn<QString>("closed");
        QTest::newRow("closed while the reload runs") << "during";
        QTest::newRow("closed after it ended") << "after";
        // The fixture disposes the state objects on the way out, the reload still running.
        QTest::newRow("closed, then the catalogue disposed while the reload runs") << "disposed";
    }
    // Deletes the page at a chosen moment of a slow catalogue reload. The reload belongs to the
    // provider, so it must finish and keep its result whether or not the page that waited for it
    // still exists.
    void catalogueWaitEndsWithThePage()
    {
        QFETCH(QString, closed);
        // Slow enough that the page is shown well before the answer, in a sanitizer build too.
        server().on("GET", "/api/pathology/bookings/wizard-data", FakeResponse::json(200, wizardData(), 2000));
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        NavigationStack stack;
        auto *wizard = new BookingWizardScreen(sources(), true);
        stack.push(wizard);
        stack.resize(1300, 900);
        stack.show();
        QVERIFY(QTest::qWaitForWindowExposed(&stack));
        QTest::qWait(20);   // the page's wait starts after its first frame
        // Checks the premise: had the answer already come, closing the page would no longer
        // interrupt a wait and the case would prove nothing.
        QVERIFY(catalogue.isLoading());
        // The limit of 15 seconds leaves ample room over the 2-second delay of the reply.
        if (closed == "after")
            QTRY_VERIFY_WITH_TIMEOUT(!catalogue.isLoading(), 15000);
        // Deleted directly, not popped, so the wait ends through the page's destructor at once and
        // not on a later turn of the event loop.
        delete wizard;
        if (closed == "disposed")
            return;
        // Running on to the end of the reload is what lets a late answer reach for the closed
        // page, if anything still pointed to it.
        QTRY_VERIFY_WITH_TIMEOUT(!catalogue.isLoading(), 15000);
        QCOMPARE(catalogue.tests().size(), 6);
        // The page asked for no reload of its own: it waited for the one under way.
        QCOMPARE(server().requests("GET", "/api/pathology/bookings/wizard-data").size(), 1);
    }

    // A picked patient's gender in any letter case; one the box does not list is kept.
    // An age or gender nobody gave is left out of the booking, which still goes: a reference
    // range read against a made-up age would be a wrong result.
    void valuesNobodyGaveAreLeftOut_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("gender");   // empty: left out
        QTest::newRow("a new patient with the age left empty") << false << QJsonObject() << "Male";
        QTest::newRow("a registered patient whose record has no age")
            << true << QJsonObject{{"id", 41}, {"name", "Asha Rao"}, {"gender", "Female"}, {"phone", "9845012345"}}
            << "Female";
        QTest::newRow("a registered patient whose record has no gender")
            << true << QJsonObject{{"id", 41}, {"name", "Asha Rao"}, {"phone", "9845012345"}} << "";
    }
    // A picked record and a typed patient take different ways into the state, and both must leave
    // a missing value out instead of filling it in. The booking has to go all the same and reach
    // the success page.
    void valuesNobodyGaveAreLeftOut()
    {
        QFETCH(bool, registered);
        QFETCH(QJsonObject, record);
        QFETCH(QString, gender);
        bookingAccepted(server());
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        // pick() takes the record straight in without opening the sheet. fromJson() gives an
        // optional, so a record used here has to be one it accepts.
        if (registered)
            wizard->patientStep()->pick(*PatientItem::fromJson(record));
        else
            fillPatient(wizard, "Meera Iyer", "9845098450");
        QVERIFY(confirmWithFeverPanel(wizard));
        QTRY_COMPARE(bookingsSent().size(), 1);
        const QJsonObject body = bookingsSent().first().json();
        QVERIFY2(!body.contains("patient_age"), qPrintable(QString::number(body.value("patient_age").toDouble())));
        if (gender.isEmpty())
            QVERIFY2(!body.contains("patient_gender"), qPrintable(body.value("patient_gender").toString()));
        else
            QCOMPARE(body.value("patient_gender").toString(), gender);
        QTRY_VERIFY(qobject_cast<BookingSuccessScreen *>(stack.top()));
    }

    // A picked patient goes by the key the server gave: a whole number is named in the
    // booking; the server's own text key names no id a booking can carry, so nothing goes
    // and the desk reads why (sent without the patient, it could make a second record).
    void pickedPatientIsNamedOrNothingGoes_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::addColumn<int>("named"); // 0: nothing sent
        QTest::newRow("a number") << QJsonValue(41) << 41;
        QTest::newRow("a number as text") << QJsonValue("41") << 41;
        QTest::newRow("the server's own text key") << QJsonValue("P-41") << 0;
    }
    void pickedPatientIsNamedOrNothingGoes()
    {
        QFETCH(QJsonValue, id);
        QFETCH(int, named);
        bookingAccepted(server());
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        wizard->patientStep()->pick(*PatientItem::fromJson(
            QJsonObject{{"id", id}, {"name", "Asha Rao"}, {"gender", "Female"}, {"phone", "9845012345"}}));
        // True for the refused row as well, since the helper reports just the press; the refusal
        // comes after Confirm and not when the patient is picked.
        QVERIFY(confirmWithFeverPanel(wizard));
        if (named) {
            QTRY_COMPARE(bookingsSent().size(), 1);
            // Compared as a JSON number: the text "41" from the server must arrive as 41 and not
            // as a string.
            QCOMPARE(bookingsSent().first().json().value("patient_id"), QJsonValue(named));
            return;
        }
        QTRY_COMPARE(wizard->billingStep()->submitError(), BookingProvider::kPatientWithoutId);
        QTest::qWait(50);
        QCOMPARE(bookingsSent().size(), 0);
    }

    void pickedPatientKeepsTheGender_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("shown");
        QTest::newRow("lower case") << "female" << "Female";
        QTest::newRow("upper case") << "MALE" << "Male";
        QTest::newRow("not listed") << "Transgender" << "Transgender";
    }
    // Follows one gender from the stored record through the drop-down and the billing summary to
    // the JSON, where it must have the spelling shown in the box.
    void pickedPatientKeepsTheGender()
    {
        QFETCH(QString, stored);
        QFETCH(QString, shown);
        bookingAccepted(server());
        NavigationStack stack;
        BookingWizardScreen *wizard = openWizard(stack);
        QVERIFY(wizard);
        const std::optional<PatientItem> patient = PatientItem::fromJson(
            QJsonObject{{"id", 41}, {"name", "Asha Rao"}, {"age", 34}, {"gender", stored}, {"phone", "9845012345"}});
        QVERIFY(patient);
        // A gender not listed first, so that its row must give way to the next pick.
        wizard->patientStep()->pick(*PatientItem::fromJson(QJsonObject{{"id", 40}, {"name", "Ravi"}, {"gender", "Unstated"}}));
        // Replaces the pick above. The row added for "Unstated" has to go with it, or the count
        // below would be one too high.
        wizard->patientStep()->pick(*patient);
        auto *gender = wizard->findChild<QComboBox *>("patientGender");
        QCOMPARE(gender->currentText(), shown);
        // Three genders are listed as standard and a fourth row is added for one that is not. A
        // row left over from the first pick would give 4 and 5 instead of 3 and 4.
        QCOMPARE(gender->count(), shown == "Transgender" ? 4 : 3);

        buttonNamed(wizard, "Next Step")->click();
        QCOMPARE(wizard->currentStep(), 1);
        wizard->testStep()->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(1);
        buttonNamed(wizard->testStep(), "Add Profile Fever Panel")->click();
        QVERIFY(toBilling(wizard));
        // The separators belong to the match: with them "Male" has to stand as a whole entry of
        // the age line.
        QVERIFY(wizard->findChild<QLabel *>("summaryAgeLine")->text().contains(" / " + shown + " "));
        buttonNamed(wizard, "Confirm & Generate Invoice")->click();
        QTRY_COMPARE(bookingsSent().size(), 1);
        QCOMPARE(bookingsSent().first().json().value("patient_gender").toString(), shown);
    }
};

// Supplies main() with a QApplication and runs the slots in order. The generated moc source is
// included after it because a class with Q_OBJECT that is defined in a .cpp file, not a header,
// needs its meta-object code in the same unit.
QTEST_MAIN(TestUiBookingWizard)
#include "tst_ui_bookingwizard.moc"
