/*
 * Builds canned server answers for the booking wizard and drives the wizard through its steps with
 * clicks and keys. The answers are registered on the fake server before a wizard is created, and
 * the wait for the catalogue then compares the loaded counts with what was served. The step
 * helpers build on each other: the tests step is reached by filling in a patient, the billing step
 * from there. They report failure as false or null rather than failing the test, so a case has to
 * check what they return. The wizard and the waits share the providers of the one StateRegistry.
 */
#pragma once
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

// The sample catalogue the booking wizard is shown over: six tests, three profiles, two
// test masters and one doctor, and a patient to pick.
namespace WizardSample {

QJsonObject testJson(qint64 id, const QString &name, double price, const QString &sample, const QString &department = {})
{
    // The short name is the first three letters in capitals: "Complete Blood Count" gives "COM".
    QJsonObject t{{"id", id}, {"name", name}, {"short_name", name.left(3).toUpper()}, {"price", price},
                  {"sample_type", QJsonObject{{"name", sample}}}};
    // Without a department the key is left out altogether, as for the urine and vitamin D tests.
    if (!department.isEmpty())
        t.insert("department", QJsonObject{{"name", department}});
    return t;
}

QJsonObject profileJson(qint64 id, const QString &name, double price, const QJsonArray &tests, QJsonValue offer = {})
{
    QJsonObject p{{"id", id}, {"name", name}, {"price", price}, {"tests", tests}};
    // A default QJsonValue is null, not undefined, so a profile made without an offer still
    // carries offer_price, as null: Thyroid Plus does, while Fever Panel carries 350. Only an
    // explicitly undefined value leaves the key out.
    if (!offer.isUndefined())
        p.insert("offer_price", offer);
    return p;
}

// The prices make profiles and single tests tell apart in a total: this test and the ESR cost 400
// together, Fever Panel 500 or 350 on offer.
inline const QJsonObject kCbc = testJson(101, "Complete Blood Count", 300, "Blood", "Haematology");
inline const QJsonObject kEsr = testJson(102, "ESR", 100, "Blood", "Haematology");
inline const QJsonObject kLipid = testJson(103, "Lipid Profile", 500, "Serum", "Biochemistry");
inline const QJsonObject kTsh = testJson(104, "TSH", 400, "Serum", "Biochemistry");
inline const QJsonObject kUrine = testJson(105, "Urine Routine", 150, "Urine");
inline const QJsonObject kVitD = testJson(106, "Vitamin D", 900, "Serum");

// The profiles hold the same test objects as the test list, so their ids agree. openWizard waits
// for exactly six tests and three profiles: a change in the number of either here has to be made
// there too.
QJsonObject wizardData()
{
    return QJsonObject{
        {"success", true},
        {"data", QJsonObject{
                     {"tests", QJsonArray{kCbc, kEsr, kLipid, kTsh, kUrine, kVitD}},
                     {"test_packages", QJsonArray{profileJson(201, "Fever Panel", 500, {kCbc, kEsr}, 350),
                                                  profileJson(202, "Thyroid Plus", 800, {kLipid, kTsh}),
                                                  profileJson(203, "Vitamin Check", 850, {kVitD})}},
                     {"departments", QJsonArray{QJsonObject{{"id", 3}, {"name", "Haematology"}},
                                                QJsonObject{{"id", 4}, {"name", "Biochemistry"}}}},
                     {"doctors", QJsonArray{QJsonObject{{"id", 7}, {"name", "Dr. Rao"}, {"specialization", "Physician"}}}},
                 }},
    };
}

QJsonObject patientsBody()
{
    return QJsonObject{{"success", true},
                       {"data", QJsonArray{QJsonObject{{"id", 41}, {"patient_id_str", "PAT-0041"}, {"name", "Asha Rao"},
                                                       {"age", 34}, {"gender", "Female"}, {"phone", "9845012345"},
                                                       {"address", "12 MG Road"}}}}};
}

// Finds the first button with exactly this accessible name that is not hidden inside root, so a
// button of the same name on a hidden step is passed over. Visibility is judged relative to root,
// which need not be on screen itself. The result is null when nothing matches; toTests and
// toBilling click it directly, so they need the button to be showing.
inline QAbstractButton *buttonNamed(QWidget *root, const QString &name)
{
    for (QAbstractButton *b : root->findChildren<QAbstractButton *>()) {
        if (b->accessibleName() == name && b->isVisibleTo(root))
            return b;
    }
    return nullptr;
}

} // namespace WizardSample

// The booking wizard over the sample catalogue, opened on a window's stack, with the steps
// a case walks through to reach the part it checks.
class BookingWizardCase : public SignedInCase {
protected:

    // These answers have to be in place before a wizard is made, since its catalogue is loaded
    // from the first of them. The dashboard gets an empty but successful body.
    void signedIn() override
    {
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, WizardSample::wizardData());
        server().onJson("GET", "/api/pathology/patients", 200, WizardSample::patientsBody());
        server().onJson("GET", "/api/pathology/dashboard", 200, QJsonObject{{"success", true}, {"data", QJsonObject{}}});
        MessageBar::gapMs = 0;
    }
    // The handler belongs to the class, not to an object, so one set by a case would otherwise
    // outlive that case.
    void finish() override { FinancialsReload::setHandler({}); }

    BookingWizardScreen::Sources sources()
    {
        // Taken from the shared registry, so the catalogue that openWizard and wizardAtTestsWith
        // watch is the very one the wizard loads.
        StateRegistry &registry = StateRegistry::instance();
        return {registry.catalogue(), registry.doctors(), registry.patients(), registry.booking(), registry.dashboard()};
    }

    // A wizard opened as its own page on a window's stack, its catalogue loaded.
    BookingWizardScreen *openWizard(NavigationStack &stack)
    {
        auto *wizard = new BookingWizardScreen(sources(), true);
        stack.push(wizard);
        stack.resize(1300, 900);
        stack.show();
        stack.activateWindow();
        // Keyboard focus goes to widgets of the active window, and helpers such as typeInto rely
        // on it, so a window that does not become active ends the opening with null.
        if (!QTest::qWaitForWindowActive(&stack))
            return nullptr;
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        // The counts show that the sample answer has arrived; not loading would by itself say
        // nothing about what the catalogue holds.
        if (!QTest::qWaitFor([&] { return !catalogue.isLoading() && catalogue.tests().size() == 6 && catalogue.testPackages().size() == 3; }))
            return nullptr;
        return wizard;
    }

    static void fillPatient(BookingWizardScreen *wizard, const QString &name, const QString &phone)
    {
        // The field is cleared first because key clicks add to the text already there. They also
        // raise textEdited as a user's typing does, which setText does not.
        auto *nameField = wizard->findChild<QLineEdit *>("patientName");
        nameField->clear();
        QTest::keyClicks(nameField, name);
        // Set, not typed: a picked record's phone reaches the field as it is.
        wizard->findChild<QLineEdit *>("patientPhone")->setText(phone);
    }

    // Step 0 passed with a new patient; the wizard shows the tests.
    static bool toTests(BookingWizardScreen *wizard)
    {
        // Needs the wizard at step 0. The step is read straight after the click, so this counts on
        // the wizard moving on within the click itself.
        fillPatient(wizard, "Meera Iyer", "9845098450");
        QTest::keyClicks(wizard->findChild<QLineEdit *>("patientAge"), "41");
        WizardSample::buttonNamed(wizard, "Next Step")->click();
        return wizard->currentStep() == 1;
    }

    // The tests' step passed; the wizard shows the billing step, and its main button has
    // been "Confirm" for longer than a double click lasts.
    static bool toBilling(BookingWizardScreen *wizard)
    {
        WizardSample::buttonNamed(wizard, "Next Step")->click();
        // With a double click interval of 400 ms this waits 450 ms, so that the next click on the
        // main button cannot pass for the second half of a double click.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        return wizard->currentStep() == 2;
    }

    // Steps 0 and 1 passed with a new patient and the profile named ticked; the wizard
    // shows the billing step.
    static bool toBillingWithProfile(BookingWizardScreen *wizard, const QString &profile)
    {
        if (!toTests(wizard))
            return false;
        // The tab is switched before the search for the button, because buttonNamed skips hidden
        // ones. A profile name the catalogue lacks gives no button, and so false.
        wizard->testStep()->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(1);
        QAbstractButton *add = WizardSample::buttonNamed(wizard->testStep(), QStringLiteral("Add Profile ") + profile);
        if (!add)
            return false;
        add->click();
        return toBilling(wizard);
    }

    // Step 1 passed with one test of 300 ticked.
    // The wizard over the sample catalogue with `moreTests` and `moreProfiles` added, shown at
    // its tests step once the catalogue has loaded; null when it does not get there.
    BookingWizardScreen *wizardAtTestsWith(NavigationStack &stack, const QJsonArray &moreTests, const QJsonArray &moreProfiles)
    {
        // QJsonObject and QJsonArray hand out copies, so each changed list is put back into
        // "data", and "data" into the body; without those inserts the additions would be lost.
        QJsonObject data = WizardSample::wizardData();
        QJsonObject lists = data.value("data").toObject();
        QJsonArray tests = lists.value("tests").toArray();
        for (const QJsonValue &test : moreTests)
            tests.append(test);
        lists.insert("tests", tests);
        QJsonArray profiles = lists.value("test_packages").toArray();
        for (const QJsonValue &profile : moreProfiles)
            profiles.append(profile);
        lists.insert("test_packages", profiles);
        data.insert("data", lists);
        // Registered before the wizard is created, for the same path signedIn() answered with the
        // plain sample.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200, data);
        bookingAccepted(server());

        auto *wizard = new BookingWizardScreen(sources(), true);
        stack.push(wizard);
        stack.resize(1300, 900);
        stack.show();
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        // The sizes waited for include the additions: two more tests make it eight. Unlike
        // openWizard, this does not wait for the window to become active.
        const bool loaded = QTest::qWaitFor([&] {
            return !catalogue.isLoading() && catalogue.tests().size() == tests.size()
                && catalogue.testPackages().size() == profiles.size();
        });
        return loaded && toTests(wizard) ? wizard : nullptr;
    }

    // Leaves the wizard at the tests step with only the Complete Blood Count, priced 300,
    // selected; toBilling can follow.
    static bool toTestsWithBloodCount(BookingWizardScreen *wizard)
    {
        if (!toTests(wizard))
            return false;
        wizard->testStep()->findChild<QTabBar *>("catalogueTabs")->setCurrentIndex(2);
        // Of the sample names only "Complete Blood Count" contains this word, so the Return sent
        // to the list afterwards has one test to act on. The order matters: the search comes
        // before the list is used.
        QTest::keyClicks(wizard->testStep()->searchField(), "complete");
        QTest::keyClick(wizard->testStep()->searchField(), Qt::Key_Return);
        QTest::keyClick(wizard->testStep()->testList(), Qt::Key_Return);
        return wizard->state().selection.tests.size() == 1;
    }

    // Static and given its server, so it needs no case object. wizardAtTestsWith calls it itself;
    // a case that comes by openWizard registers its own answer to the booking request.
    static void bookingAccepted(FakeLabServer &server)
    {
        server.onJson("POST", "/api/pathology/bookings", 201,
                      QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-88"}}}});
    }

    static void typeInto(QLineEdit *field, const QString &text)
    {
        // The old text is removed with a real key, so emptying the field counts as an edit too,
        // which clear() would not. An empty text leaves the field empty.
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
    }

    // Counts only POSTs to this path, so loading the wizard's data does not show up here; an empty
    // list means no booking was sent.
    QList<RecordedRequest> bookingsSent() const { return server().requests("POST", "/api/pathology/bookings"); }
};
