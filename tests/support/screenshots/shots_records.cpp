// The messaging pages, the booking wizard, a report of one record and sample tracking.
#include "config/ApiConfig.h"
#include "config/AppTheme.h"
#include "frame/AppDrawer.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "screens/auth/PasswordRecoverySheet.h"
#include "models/BookingsTableModel.h"
#include "models/ListPageProxy.h"
#include "screens/bookings/AllBookingsScreen.h"
#include "screens/invoices/InvoicesScreen.h"
#include "screens/invoices/RecordPaymentSheet.h"
#include "screens/doctors/DoctorsScreen.h"
#include "screens/patients/PatientsDirectoryScreen.h"
#include "providers/PatientsProvider.h"
#include "screens/checkout/PaymentMethodScreen.h"
#include "screens/checkout/ReviewOrderScreen.h"
#include "screens/checkout/TestsGridScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/financials/FinanceEntrySheet.h"
#include "screens/financials/FinancialsScreen.h"
#include "providers/FinancialsProvider.h"
#include "providers/InvoicesProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/DynamicAppLogo.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/StandardPrintModal.h"
#include "widgets/SyncStatusBadge.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/TestCategoryCard.h"
#include "screens/booking/BookingWizardScreen.h"
#include "screens/booking/PatientStep.h"
#include "screens/booking/TestSelectionStep.h"
#include "providers/CatalogueProvider.h"
#include "providers/DoctorsProvider.h"
#include <QAbstractButton>
#include <QListView>
#include <QTabBar>
#include "screens/reports/ReportsListScreen.h"
#include "providers/ReportProvider.h"
#include "providers/AnalyticsProvider.h"
#include "screens/analytics/AnalyticsScreen.h"
#include "screens/settings/LabSettingsScreen.h"

#include "app/PageTable.h"
#include "app/QuillonApp.h"
#include "frame/PageTable.h"
#include "widgets/BusySpinner.h"
#include "providers/AuthProvider.h"
#include "providers/StateRegistry.h"
#include "services/OfflineSyncService.h"
#include "services/ApiService.h"
#include "providers/WhatsAppSessionProvider.h"
#include "screens/messaging/WhatsAppSettingsTab.h"
#include "widgets/IndiaPhonePrompt.h"
#include "widgets/WhatsAppDispatchHelper.h"
#include "frame/Router.h"
#include "providers/BookingProvider.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "models/PayoutDraft.h"
#include "services/UnconfirmedPayments.h"
#include "screens/tracking/SampleTrackingScreen.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "models/TestsTableModel.h"
#include "screens/testmanagement/TestEditorForm.h"
#include "screens/testmanagement/TestImportDialog.h"
#include "screens/testmanagement/TestExportDialog.h"
#include "screens/testmanagement/AgeWiseRangeDialog.h"
#include "providers/TestManagementState.h"
#include <QAbstractItemView>
#include <QRadioButton>
#include "providers/InventoryProvider.h"
#include "providers/StaffProvider.h"
#include "screens/inventory/InventoryScreen.h"
#include "screens/staff/StaffManagementScreen.h"

#include "FakeLabServer.h"
#include "RowActionProbe.h"
#include "SampleLab.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <algorithm>
#include <QGridLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSortFilterProxyModel>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>
#include <map>

#include "ShotKit.h"

namespace shots {

void addSessionsAndRecords(Registry &r)
{
    // The messaging connection page and the settings tab, with the sample laboratory's
    // account linked or waiting for its QR code to be scanned.
    auto sampleMessaging = [](bool linked) {
        // waitFor runs an event loop until the request has ended, so the account is already linked
        // or unlinked on the server when the caller goes on to build its page.
        if (linked)
            QCoro::waitFor(ApiService::connectWhatsAppSession(QStringLiteral("919876543210")));
        else
            QCoro::waitFor(ApiService::disconnectWhatsAppSession());
    };
    auto sessionSettled = [] {
        const WhatsAppSessionProvider &session = StateRegistry::instance().whatsAppSession();
        // Both flags have to be clear, because the session and its QR code are loaded under
        // separate flags. The result is not checked: after 5 seconds the shot goes on with
        // whatever is on screen.
        waitUntil([&session] { return !session.isLoading() && !session.isQrLoading(); }, 5000);
        settle(300);
    };
    // The helpers are captured by copy here and in the entries below. The stored functions run
    // after this one has returned, when a reference to a local lambda would dangle.
    auto connectPage = [sampleMessaging, sessionSettled](QSize s, bool linked) {
        // Set before the page is opened, so that what the page first loads is already the wanted
        // state and not the one left by an earlier shot.
        sampleMessaging(linked);
        QWidget *w = applicationOnPage(s, Page::whatsAppPairing);
        sessionSettled();
        return w;
    };
    r["whatsapp-connect-qr"] = {desk, [connectPage](QSize s) { return connectPage(s, false); }};
    r["whatsapp-connect-linked"] = {desk, [connectPage](QSize s) { return connectPage(s, true); }};
    r["whatsapp-connect-narrow"] = {QSize(600, 0), [connectPage](QSize s) { return connectPage(s, false); }};
    auto settingsTab = [sampleMessaging, sessionSettled](QSize s, bool linked) {
        sampleMessaging(linked);
        QWidget *w = page(s);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *tab = new WhatsAppSettingsTab(StateRegistry::instance().whatsAppSession());
        layout->addWidget(tab);
        w->show();
        // The tab stands alone in a bare page, with no surrounding settings screen to tell it that
        // it was selected, so it is activated by hand. The wait for the session comes after this
        // call for the same reason.
        tab->activate();
        sessionSettled();
        return w;
    };
    r["whatsapp-settings-tab"] = {desk, [settingsTab](QSize s) { return settingsTab(s, false); }};
    r["whatsapp-settings-tab-linked"] = {desk, [settingsTab](QSize s) { return settingsTab(s, true); }};
    r["whatsapp-settings-tab-narrow"] = {QSize(600, 1100), [settingsTab](QSize s) { return settingsTab(s, false); }};
    const auto phonePrompt = [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        // The dialog's task is held and not waited for: it ends only when someone answers the
        // dialog, and the shot needs it still open. The number given has nine digits after +91,
        // one short of an Indian mobile number.
        auto task = WhatsAppDispatchHelper::showIndiaPhoneDialog(w, QStringLiteral("Send Report via WhatsApp"),
                                                                 QStringLiteral("Send official report (with Header & Footer) for Asha Rao"),
                                                                 QStringLiteral("Send Report Now"), QStringLiteral("+91 98765 4321"));
        settle(300);
        if (auto *prompt = need<IndiaPhonePrompt>(w); prompt && need<QLineEdit>(prompt)) {
            // The state after a press of the send button with nine digits.
            QMetaObject::invokeMethod(prompt, [prompt] { prompt->findChild<QLineEdit *>()->setFocus(); });
            if (auto *send = need<QPushButton>(w, QStringLiteral("dialogPrimary")))
                send->click();
        }
        return w;
    };
    r["phone-prompt"] = {desk, phonePrompt};

    // The booking wizard, driven through its steps against the sample laboratory.
    auto wizardAt = [](QSize s, int step, bool withTests) {
        // The step counts from 0. With step 2 and withTests, the patient is filled in, next()
        // leads to the tests, tests are picked, and a second next() leads to the last step, which
        // the check at the end names as "step 3".
        QWidget *w = applicationOnPage(s, Page::bookingWizard);
        auto *wizard = need<BookingWizardScreen>(w);
        if (!wizard)
            return w;
        // The picks below read the profiles and the rows of the test list, so the catalogue has to
        // be loaded before anything is chosen from it.
        waitUntil([] { return !StateRegistry::instance().catalogue().isLoading(); });
        if (auto *name = need<QLineEdit>(wizard, QStringLiteral("patientName")))
            name->setText(QStringLiteral("Ananya Iyer"));
        if (auto *age = need<QLineEdit>(wizard, QStringLiteral("patientAge")))
            age->setText(QStringLiteral("34"));
        if (auto *phone = need<QLineEdit>(wizard, QStringLiteral("patientPhone")))
            phone->setText(QStringLiteral("9845012345"));
        // The patient's fields are filled before this call, as the wizard leaves its first step
        // with them in place.
        if (step >= 1)
            wizard->next();
        // Done between the two calls of next(), while the tests' step is the current one. A caller
        // that asks for tests therefore passes a step of at least 1.
        if (withTests) {
            TestSelectionStep *tests = wizard->testStep();
            const auto &profiles = StateRegistry::instance().catalogue().testPackages();
            // The profiles are checked first, so that an empty sample catalogue is reported as
            // such and not only as a missing profile button. Index 1 is the tab on which the
            // button is then sought.
            if (expect(!profiles.isEmpty(), QStringLiteral("the sample laboratory's profiles")))
                if (auto *tabs = need<QTabBar>(tests, QStringLiteral("catalogueTabs")))
                    tabs->setCurrentIndex(1);
            if (auto *profile = need<QPushButton>(tests, QStringLiteral("profileButton")))
                profile->click();
            // Ticks the fourth row through the model's check state and not by a mouse click, so it
            // does not depend on where the row is drawn. Row 3 exists only with more than three
            // rows, and the null test on the list comes first in the same condition.
            if (auto *list = tests->testList(); expect(list && list->model()->rowCount() > 3, QStringLiteral("a fourth test to tick")))
                list->model()->setData(list->model()->index(3, 0), Qt::Checked, Qt::CheckStateRole);
        }
        if (step >= 2)
            wizard->next();
        settle(300);
        // Catches a wizard that refused to move on: without this check, a rejected field would
        // yield a picture of the wrong step under this shot's name.
        expect(wizard->currentStep() == step, QStringLiteral("step %1 of the booking").arg(step + 1));
        return w;
    };
    r["booking-step1"] = {desk, [wizardAt](QSize s) { return wizardAt(s, 0, false); }};
    r["booking-step1-picker"] = {desk, [wizardAt](QSize s) {
        QWidget *w = wizardAt(s, 0, false);
        // wizardAt has already asked for the wizard with need, so a plain lookup with a null test
        // is enough here and in the entries below.
        if (auto *wizard = w->findChild<BookingWizardScreen *>())
            wizard->patientStep()->openPatientPicker();
        settle(500);
        opened(w, QStringLiteral("the patient picker"));
        return w;
    }};
    r["booking-step2"] = {desk, [wizardAt](QSize s) { return wizardAt(s, 1, true); }};
    r["booking-step2-tests"] = {desk, [wizardAt](QSize s) {
        QWidget *w = wizardAt(s, 1, true);
        if (auto *wizard = w->findChild<BookingWizardScreen *>()) {
            if (auto *tabs = need<QTabBar>(wizard->testStep(), QStringLiteral("catalogueTabs")))
                tabs->setCurrentIndex(2);
            // Typed after the tab is changed, so the picture shows the filter applied to the third
            // tab. The selection made by wizardAt stays as it was.
            wizard->testStep()->searchField()->setText(QStringLiteral("se"));
        }
        settle(300);
        return w;
    }};
    r["booking-step2-narrow"] = {QSize(600, 0), [wizardAt](QSize s) { return wizardAt(s, 1, true); }};
    r["booking-step2-price"] = {desk, [wizardAt](QSize s) {
        QWidget *w = wizardAt(s, 1, true);
        if (auto *wizard = w->findChild<BookingWizardScreen *>()) {
            const auto &profiles = StateRegistry::instance().catalogue().testPackages();
            // The guard is needed because first() on an empty list is undefined. With no profiles
            // no dialog is opened, and the check after the wait is still made.
            if (!profiles.isEmpty())
                wizard->testStep()->openPriceDialog(profiles.first());
        }
        settle(500);
        opened(w, QStringLiteral("a profile's price"));
        return w;
    }};
    r["booking-step3"] = {desk, [wizardAt](QSize s) { return wizardAt(s, 2, true); }};
    // A discount and an amount paid typed that are no amounts: each refused under its field.
    r["booking-step3-amounts"] = {desk, [wizardAt](QSize s) {
        QWidget *w = wizardAt(s, 2, true);
        if (auto *discount = need<QLineEdit>(w, QStringLiteral("discountField")))
            discount->setText(QStringLiteral("-"));
        if (auto *paid = need<QLineEdit>(w, QStringLiteral("amountPaidField")))
            paid->setText(QStringLiteral("."));
        settle(100);
        return w;
    }};
    // The tests' step when the catalogue could not be loaded: the server's words and Retry,
    // no built-in examples offered.
    r["booking-step2-failed"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::homePortal);
        auto *home = need<HomeScreen>(w);
        // Made before the wizard, which takes its catalogue and doctors from here. The patients,
        // booking and dashboard providers are the shared ones, so only the loading of the
        // catalogue and the doctors differs from the ordinary wizard.
        const RefusedCatalogue refused = refusedCatalogue(w);
        StateRegistry &registry = StateRegistry::instance();
        auto *wizard = new BookingWizardScreen(
            {*refused.catalogue, *refused.doctors, registry.patients(), registry.booking(), registry.dashboard()}, true);
        if (home)
            Router::push(home, wizard);
        settle(300);
        if (auto *name = need<QLineEdit>(wizard, QStringLiteral("patientName")))
            name->setText(QStringLiteral("Ananya Iyer"));
        if (auto *phone = need<QLineEdit>(wizard, QStringLiteral("patientPhone")))
            phone->setText(QStringLiteral("9845012345"));
        // Only the name and the phone number are filled in, and the check below expects these two
        // to be enough to reach step 1, even with no catalogue.
        wizard->next();
        settle(500);
        expect(wizard->currentStep() == 1, QStringLiteral("the tests' step"));
        // The wizard's own reload is refused too.
        ApiConfig::setBaseUrlForTesting(refused.base);
        return w;
    }};
    r["booking-success"] = {desk, [wizardAt](QSize s) {
        QWidget *w = wizardAt(s, 2, true);
        if (auto *wizard = w->findChild<BookingWizardScreen *>()) {
            auto task = wizard->confirm();
            // The wizard's disappearance from the window is the sign that the confirmation has
            // gone through and the success page has taken its place. The task stays in scope for
            // the whole wait, which lasts at most 8 seconds.
            waitUntil([w] { return !w->findChild<BookingWizardScreen *>(); }, 8000);
        }
        settle(500);
        need<QLabel>(w, QStringLiteral("successBookingNo"));
        return w;
    }};
    // A booking whose answer comes after the client's limit: the words while it waits on
    // this computer, and the server's number once the late answer settles it.
    auto lateBooking = [wizardAt](QSize s, bool settled) {
        QWidget *w = wizardAt(s, 2, true);
        // Set only after wizardAt has brought the wizard to its last step. The answer takes 1500
        // ms against a limit of 300 ms, so the client gives up about 1200 ms before the server's
        // number arrives.
        fakeServer->on(QStringLiteral("POST"), QStringLiteral("/api/pathology/bookings"),
                       FakeResponse::json(201, QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-20261216-0042"}}}},
                                          1500));
        // Lowered just before confirming and reset once the wizard has gone, so that the short
        // limit does not reach the requests of later shots.
        ApiLimits::bookingMs = 300;
        if (auto *wizard = w->findChild<BookingWizardScreen *>()) {
            auto task = wizard->confirm();
            waitUntil([w] { return !w->findChild<BookingWizardScreen *>(); }, 8000);
        }
        ApiLimits::reset();
        need<QLabel>(w, QStringLiteral("successBookingNo"));
        // The label is looked up again on each poll and tested for null, so the wait also holds if
        // the page replaces it. Without settled, the picture is taken without waiting for the late
        // number.
        if (settled)
            expect(waitUntil([w] {
                auto *number = w->findChild<QLabel *>(QStringLiteral("successBookingNo"));
                return number && number->text() == QLatin1String("BK-20261216-0042");
            }, 5000), QStringLiteral("the late booking's number"));
        settle(500);
        return w;
    };
    r["booking-success-late"] = {desk, [lateBooking](QSize s) { return lateBooking(s, false); }};
    r["booking-success-late-settled"] = {desk, [lateBooking](QSize s) { return lateBooking(s, true); }};
    // A booking the server made without giving its number.
    r["booking-success-no-number"] = {desk, [wizardAt](QSize s) {
        QWidget *w = wizardAt(s, 2, true);
        // Kept to the end of the run: its route only answers, and the window holds nothing of it.
        static FakeLabServer &numberless = *new FakeLabServer;
        // The answer is a success with an id but no booking_no, which is the field that the late
        // booking above gets its number from.
        numberless.onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 42}}}});
        const QString base = ApiConfig::baseUrl();
        // Redirected only now, because wizardAt needs the sample laboratory for its catalogue and
        // this server has a route for the booking alone. The old address is put back as soon as
        // the wizard has gone, so later shots reach the laboratory again.
        ApiConfig::setBaseUrlForTesting(numberless.apiBase());
        if (auto *wizard = w->findChild<BookingWizardScreen *>()) {
            auto task = wizard->confirm();
            waitUntil([w] { return !w->findChild<BookingWizardScreen *>(); }, 8000);
        }
        ApiConfig::setBaseUrlForTesting(base);
        settle(500);
        return w;
    }};
    // The sign-in screen after the server refused the session's token.
    r["sign-in-again"] = {desk, [](QSize s) {
        AuthProvider &auth = StateRegistry::instance().auth();
        // Start-up has to finish first, since until then an empty user() does not show whether a
        // session is going to be restored.
        waitUntil([&auth] { return auth.isReady(); });
        // There must be a session before one can be refused. Signing in only when nobody is signed
        // in lets the shot run alone or after others.
        if (!auth.user()) {
            const SampleLab::Options sample;
            auto task = auth.login(sample.email, sample.password);
            waitUntil([&auth] { return auth.user().has_value(); }, 8000);
        }
        auto end = auth.endRefusedSession();
        // The window is built only after the user has gone, so that it opens on the sign-in screen
        // and not on a page of the ended session.
        waitUntil([&auth] { return !auth.user(); });
        return application(s, false);
    }};

    // The report detail page of the sample laboratory's first report, over the frame.
    auto reportDetail = [](QSize s, bool letterhead, int scroll, bool editor) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        // The cast is unchecked and relies on applicationOnPage returning the application's own
        // window. It is needed to reach the navigation stack, whose top page the report is opened
        // from.
        auto *root = static_cast<QuillonApp *>(w);
        std::optional<ReportModel> report;
        // The target is passed as a parameter, so the coroutine keeps the pointer in its own
        // frame. It is written only on success, which makes an empty optional mean "no answer yet"
        // or "refused" to the wait below.
        auto fetch = [](std::optional<ReportModel> *out) -> QCoro::Task<void> {
            ApiAnswer<ReportDetailModel> answer = co_await ApiService::loadReportDetail(*RecordId::of(201));
            if (answer)
                *out = answer.value().report;
        };
        auto task = fetch(&report);
        if (expect(waitUntil([&report] { return report.has_value(); }, 5000), QStringLiteral("report 201 of the sample laboratory")))
            Router::openReportDetail(root->navigationStack()->top(), *report);
        settle(900);
        auto *page = need<ReportDetailScreen>(w);
        if (!page)
            return w;
        if (letterhead) {
            // The format buttons share one object name, so they are told apart by position. The
            // size is checked before the second one is clicked.
            const QList<QRadioButton *> formats = page->findChildren<QRadioButton *>(QStringLiteral("reportFormatSegment"));
            if (expect(formats.size() > 1, QStringLiteral("the letterhead format")))
                formats[1]->click();
        }
        settle(300);
        // Scrolled after the format has been changed and has settled, so that the maximum belongs
        // to the layout being shown. A negative value means the bottom: -1 goes to the maximum,
        // while 330 is used as it stands and the scroll bar clamps it to its range.
        if (auto *area = need<QScrollArea>(page, QStringLiteral("reportDetailScroll")))
            area->verticalScrollBar()->setValue(scroll < 0 ? area->verticalScrollBar()->maximum() : scroll);
        if (editor) {
            // Opened last, so that the editor lies over a page that has finished loading and
            // scrolling.
            page->openPaymentEditor();
            settle(900);
            opened(w, QStringLiteral("the payment editor"));
        }
        return w;
    };
    r["report-detail"] = {desk, [reportDetail](QSize s) { return reportDetail(s, false, 0, false); }};
    r["report-detail-sheet"] = {desk, [reportDetail](QSize s) { return reportDetail(s, false, 330, false); }};
    r["report-detail-bottom"] = {desk, [reportDetail](QSize s) { return reportDetail(s, false, -1, false); }};
    r["report-detail-letterhead"] = {desk, [reportDetail](QSize s) { return reportDetail(s, true, 330, false); }};
    r["report-detail-narrow"] = {QSize(700, 0), [reportDetail](QSize s) { return reportDetail(s, false, 330, false); }};
    r["report-payment-editor"] = {desk, [reportDetail](QSize s) { return reportDetail(s, false, 0, true); }};
    // A report whose detail the server refuses: the failure in its words, with "Retry".
    r["report-detail-failed"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        auto *root = static_cast<QuillonApp *>(w);
        // Kept to the end of the run: its route only answers, and the window holds nothing of it.
        static FakeLabServer &closed = *new FakeLabServer;
        closed.onJson("GET", "/api/pathology/reports/9201", 503,
                      QJsonObject{{"success", false}, {"message", "The report store is being restored. Try again shortly."}});
        ReportModel report;
        // Has to match the number in the route above, or the request would miss the prepared
        // refusal. The booking is filled in by hand because the page gets this model before any
        // detail is loaded.
        report.id = 9201;
        BookingModel booking;
        booking.bookingNo = QStringLiteral("BK-2026-0041");
        booking.patientName = QStringLiteral("Anil Kumar");
        report.booking = booking;
        const QString base = ApiConfig::baseUrl();
        ApiConfig::setBaseUrlForTesting(closed.apiBase());
        Router::openReportDetail(root->navigationStack()->top(), report);
        // The detail is requested while the page opens, so the wait has to cover the request and
        // its refusal before the address is put back. Restored earlier, the request could go to
        // the sample laboratory instead.
        settle(900);
        ApiConfig::setBaseUrlForTesting(base);
        need<ReportDetailScreen>(w);
        return w;
    }};
    // The editor opened again after a payment of the report went unconfirmed.
    r["report-payment-editor-unconfirmed"] = {desk, [reportDetail](QSize s) {
        QWidget *w = reportDetail(s, false, 0, false);
        auto *page = w->findChild<ReportDetailScreen *>();
        std::optional<ReportPaymentDetails> details;
        auto fetch = [](std::optional<ReportPaymentDetails> *out) -> QCoro::Task<void> {
            ApiAnswer<ReportPaymentDetails> answer = co_await ApiService::loadReportPaymentDetails(*RecordId::of(201));
            if (answer)
                *out = answer.value();
        };
        auto task = fetch(&details);
        waitUntil([&details] { return details.has_value(); }, 5000);
        // Both are needed: the page to open the editor on, and the details for the amount already
        // paid, which is recorded with the payment.
        if (page && details) {
            // A payment of 220 rupees by UPI that is never posted by this code. Its body is built
            // only to be recorded as the payment that was sent.
            ReportPaymentChanges changes;
            changes.addPayment = Money::ofRupees(220);
            changes.paymentMode = QStringLiteral("UPI");
            const UnconfirmedPayments::Payment sent = UnconfirmedPayments::prepare(
                UnconfirmedPayments::Route::report, RecordId::of(201), {}, changes.toBody(), changes.addPayment, changes.paymentMode, QString(),
                {details->paidAmount, Money()});
            // Recorded as unknown before the editor is opened, so that the editor finds the
            // unconfirmed payment when it builds itself. Opened first, it would show its ordinary
            // state.
            UnconfirmedPayments::settle(sent, WriteOutcome::unknownOutcome());
            // Shown for 60 seconds, far longer than the waits that follow, so that the message is
            // still up when the picture is taken.
            MessageBar::show(w, UnconfirmedPayments::unknownOutcomeText(sent), MessageBar::Kind::plain, 60000);
            page->openPaymentEditor();
            settle(900);
        }
        opened(w, QStringLiteral("the payment editor"));
        return w;
    }};
    // The tracking page as "Track Sample" on the dashboard's first recent booking opens it.
    r["sample-tracking-from-dashboard"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        if (auto *dashboard = need<PathologyDashboardScreen>(w)) {
            auto *table = need<QAbstractItemView>(dashboard, QStringLiteral("recentBookingsTable"));
            auto *actions = need<RowActions>(dashboard);
            // The bookings arrive after the dashboard is shown, so the first row is waited for
            // before its index is taken. The conditions run from left to right, which keeps a
            // missing table from being used in the wait.
            if (table && actions && expect(waitUntil([table] { return table->model()->rowCount() > 0; }, 5000), QStringLiteral("a recent booking")))
                expect(RowActionProbe::run(*actions, QStringLiteral("track"), table->model()->index(0, 0)), QStringLiteral("the booking's tracking"));
        }
        // Gives the tracking page time to open over the dashboard before it is looked for. The
        // action is run through the row's own "track" entry and not by building the page directly,
        // so the shot also exercises that path.
        settle(600);
        need<SampleTrackingScreen>(w);
        return w;
    }};
    r["sample-tracking"] = {desk, [](QSize s) {
        QWidget *w = page(s);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        StateRegistry &registry = StateRegistry::instance();
        // The page stands alone here, outside the application's frame and with no booking handed
        // to it, unlike the shot above, which reaches it from a booking's row.
        layout->addWidget(new SampleTrackingScreen(registry.auth(), registry.booking()));
        return w;
    }};
}

} // namespace shots
