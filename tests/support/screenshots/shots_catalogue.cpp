// Test management, the ledgers, the checkout, the analytics, the profile, the settings and the catalogue views.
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

// Registers entries that drive the sample laboratory's window to one state and hand it back to be
// pictured. Shared helpers open a page, wait until its data has come, choose a tab, row or dialog,
// and record through need, expect or opened what was not there. They return the window even after
// a miss, since the caller goes on to resize and delete it. Entries hold their helpers by copy
// because they run long after this function has returned. Providers from StateRegistry and the
// client's base address are shared between entries, so whoever changes the address puts it back
// before returning.
void addCatalogueAndLedgers(Registry &r)
{
    // Test management: the tests view of the sample laboratory and its dialogs.
    auto testsPage = [](QSize s, int subTab) -> QWidget * {
        // The cast is unchecked: it relies on application() building a QuillonApp. A top page
        // other than the shell is not reported here and shows up as a miss when the management
        // screen is looked for below.
        auto *root = static_cast<QuillonApp *>(application(s, true));
        if (auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top()))
            shell->openTestManagementTab(subTab);
        // "Not loading" is also true before a load has begun, so the page first gets time to start
        // one. Without this the wait below could end at once and the lists would be drawn empty.
        settle(300);
        if (auto *screen = need<TestManagementScreen>(root))
            expect(waitUntil([screen] { return !screen->state().isLoading(); }, 5000), QStringLiteral("the test catalogue"));
        settle(600);
        return root;
    };
    // Turns a function that opens a dialog into a full entry: it shows the tests tab, runs the
    // function on its view, then demands that something stands open. The function therefore has to
    // return while its dialog is still up, because the check and the picture come afterwards. One
    // that opens nothing fails the entry by itself, without a check of its own.
    const auto testsDialog = [testsPage](std::function<void(TestsView *)> open) {
        return [testsPage, open](QSize s) {
            QWidget *w = testsPage(s, 2);
            if (auto *view = need<TestsView>(w))
                open(view);
            settle(700);
            opened(w, QStringLiteral("the tests view"));
            return w;
        };
    };
    // Names are keys of one map shared with the other add functions. Using a name twice would
    // silently replace the earlier entry, so a new one has to be unique over all of them.
    r["tests"] = {desk, [testsPage](QSize s) { return testsPage(s, 2); }};
    r["tests-cards"] = {desk, [testsPage](QSize s) {
        QWidget *w = testsPage(s, 2);
        if (auto *toggle = need<QToolButton>(w, QStringLiteral("testsDisplaySwitch")))
            toggle->click();
        settle(500);
        return w;
    }};
    r["tests-masters-standin"] = {desk, [testsPage](QSize s) { return testsPage(s, 0); }};
    r["tests-editor-add"] = {desk, testsDialog([](TestsView *v) { v->openAdd(); })};
    r["tests-editor-edit"] = {desk, testsDialog([](TestsView *v) {
        // first() on an empty list is not allowed, so the row count is checked before it. With no
        // tests the entry records the miss and opens nothing.
        if (expect(v->model()->rowCount() > 0, QStringLiteral("a test to edit")))
            v->openEdit(v->model()->rows().first());
    })};
    r["tests-range-rules"] = {desk, testsDialog([](TestsView *v) {
        AgeWiseRangeModel male;
        male.gender = QStringLiteral("Male");
        male.normalRange = QStringLiteral("13.5 - 17.5");
        AgeWiseRangeModel female;
        female.gender = QStringLiteral("Female");
        female.normalRange = QStringLiteral("12.0 - 15.5");
        // Gets two ranges, one for each gender, so that the dialog opens with rows already in it.
        auto run = AgeWiseRangeDialog::ask(v, {male, female}, QString());
    })};
    r["tests-import"] = {desk, testsDialog([](TestsView *v) {
        v->openImport();
        // Looked for from the window and not from the view, as a dialog over the page need not be
        // a child of the view. The text goes in once the dialog exists: the template's own lines
        // and one further line holding "abc" in its seventh field.
        if (auto *dialog = need<TestImportDialog>(v->window()))
            dialog->setText(TestCatalogCsv::sampleTemplate() + QStringLiteral("\nSerology,,Dengue NS1,NS1,,NS1,abc,Index,,Negative"));
    })};
    r["tests-export"] = {desk, testsDialog([](TestsView *v) { v->openExport(); })};
    r["tests-pull-confirm"] = {desk, [testsPage](QSize s) {
        QWidget *w = testsPage(s, 2);
        // A plain findChild is enough here: testsPage has already recorded a missing screen, and
        // need would record it a second time.
        if (auto *screen = w->findChild<TestManagementScreen *>())
            auto run = screen->pullFromMaster();
        settle(600);
        opened(w, QStringLiteral("pulling from the master list"));
        return w;
    }};

    // The test management page when the laboratory server answers its lists with a failure
    // or with nothing: from the first load, or on a reload over lists already shown.
    const auto troubledTab = [testsPage](QSize s, int subTab, int status, bool reload) -> QWidget * {
        // Kept to the end of the run: its routes only answer, and the window holds nothing of it.
        static FakeLabServer &troubled = *new FakeLabServer;
        // With 200 the lists come back successful but empty, which draws the empty state. Other
        // statuses carry a message instead, which draws the failure.
        const QJsonObject answer = status == 200 ? QJsonObject{{"success", true}, {"data", QJsonArray{}}}
                                                 : QJsonObject{{"message", "Database offline"}};
        // The server is shared by all entries of this helper while the status differs between
        // them, so the routes are set again at each call, before the window can ask for anything.
        for (const char *list : {"tests", "test-packages", "sample-types", "calculations", "departments"})
            troubled.onJson("GET", QStringLiteral("/api/pathology/") + QLatin1String(list), status, answer);
        const QString base = ApiConfig::baseUrl();
        // Where the client points at this moment decides what is drawn. For a reload the lists are
        // first filled from the sample laboratory and the address changes afterwards, so the
        // failure meets rows already on show. For a first load the window is opened alone, and the
        // tab sends its requests once the address has changed.
        auto *root = static_cast<QuillonApp *>(reload ? testsPage(s, subTab) : application(s, true));
        ApiConfig::setBaseUrlForTesting(troubled.apiBase());
        if (reload) {
            if (auto *screen = root->findChild<TestManagementScreen *>())
                auto load = screen->state().loadAll();
        } else if (auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top())) {
            shell->openTestManagementTab(subTab);
        }
        settle(300);
        // The outcome of this wait is not recorded. If loading takes more than five seconds, the
        // picture shows the page as it then stands.
        if (auto *screen = root->findChild<TestManagementScreen *>())
            waitUntil([screen] { return !screen->state().isLoading(); }, 5000);
        settle(600);
        // Put back after the load has ended and not sooner, or a request sent late would reach the
        // sample laboratory and fill the lists. Entries drawn later depend on this address as
        // well.
        ApiConfig::setBaseUrlForTesting(base);
        return root;
    };
    r["tests-load-failed"] = {desk, [troubledTab](QSize s) { return troubledTab(s, 2, 500, false); }};
    // Traced through the helper: tab 2 is loaded from the sample laboratory, the client is turned
    // to the troubled server, and loadAll then gets 503 for its lists while the old tests are on
    // the page.
    r["tests-reload-failed"] = {desk, [troubledTab](QSize s) { return troubledTab(s, 2, 503, true); }};
    r["catalogue-masters-load-failed"] = {desk, [troubledTab](QSize s) { return troubledTab(s, 0, 500, false); }};
    r["catalogue-profiles-reload-failed"] = {desk, [troubledTab](QSize s) { return troubledTab(s, 1, 503, true); }};
    r["catalogue-sample-types-empty"] = {desk, [troubledTab](QSize s) { return troubledTab(s, 3, 200, false); }};
    r["catalogue-calculations-empty"] = {desk, [troubledTab](QSize s) { return troubledTab(s, 4, 200, false); }};

    // Income and expenses of the sample laboratory, then one of its dialogs.
    auto financialsPage = [](QSize s, const QString &mode, int ledger, const QString &dialog) {
        QWidget *w = applicationOnPage(s, Page::financials);
        auto *screen = need<FinancialsScreen>(w);
        FinancialsProvider &financials = StateRegistry::instance().financials();
        // Asks for both: hasLoaded keeps the wait from passing before the first load has begun,
        // and isLoading holds it while a load is still running.
        expect(waitUntil([&financials] { return financials.hasLoaded() && !financials.isLoading(); }, 5000),
               QStringLiteral("the sample laboratory's ledgers"));
        // The miss is already recorded by need. The window is returned all the same so that the
        // caller can delete it.
        if (!screen)
            return w;
        // The ledger is chosen before a dialog opens, so that the page behind it shows the same
        // kind of entry. Ledger 0 is income and any other number is expenses, here and in the two
        // choices below.
        screen->selectLedger(ledger);
        // An empty mode leaves the page in the view it opened with. "cards" asks for cards, and
        // any other word would give the table.
        if (!mode.isEmpty())
            screen->setViewMode(mode == QLatin1String("cards") ? ViewMode::Cards : ViewMode::Table);
        const auto kind = ledger == 0 ? FinancialsScreen::Kind::income : FinancialsScreen::Kind::expense;
        // Becomes the first entry that may be changed and stays null when there is none. That is a
        // miss for the edit and delete dialogs alone, since the other pictures do not need such an
        // entry.
        const LedgerEntry *editable = nullptr;
        for (const LedgerEntry &entry : screen->model(kind)->rows())
            if (entry.changeable() && !editable)
                editable = &entry;
        // One dialog at most is opened. For edit and delete the expectation comes after the name
        // check in the same condition, so it is not even evaluated for other dialogs. The two
        // methods are then picked through a member pointer, which requires that they keep the same
        // signature.
        if (dialog == QLatin1String("choice"))
            screen->openAddChoice();
        else if (dialog == QLatin1String("add"))
            FinanceEntrySheet::openAdd(screen, financials, ledger == 0 ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense);
        else if ((dialog == QLatin1String("edit") || dialog == QLatin1String("delete"))
                 && expect(editable, QStringLiteral("an entry that can be changed")))
            (screen->*(dialog == QLatin1String("edit") ? &FinancialsScreen::editEntry : &FinancialsScreen::deleteEntry))(kind, *editable);
        settle(700);
        // An empty name means the page itself is the picture, so no dialog is demanded.
        if (!dialog.isEmpty())
            opened(w, QStringLiteral("the ledger's ") + dialog);
        return w;
    };
    r["financials"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 0, QString()); }};
    r["financials-expenses"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 1, QString()); }};
    r["financials-cards"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QStringLiteral("cards"), 0, QString()); }};
    r["financials-narrow"] = {QSize(700, 0), [financialsPage](QSize s) { return financialsPage(s, QString(), 1, QString()); }};
    r["financials-add-choice"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 0, QStringLiteral("choice")); }};
    r["financials-add-income"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 0, QStringLiteral("add")); }};
    r["financials-add-expense"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 1, QStringLiteral("add")); }};
    r["financials-edit-expense"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 1, QStringLiteral("edit")); }};
    r["financials-edit-income"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 0, QStringLiteral("edit")); }};
    r["financials-delete"] = {desk, [financialsPage](QSize s) { return financialsPage(s, QString(), 1, QStringLiteral("delete")); }};

    // The catalogue checkout of the sample laboratory, from the home portal: the grid (its
    // tiles, or the rows of a search with two tests added), a test's detail, the review and
    // the payment method.
    auto checkoutAt = [](QSize s, const QString &step, const QString &search) {
        QWidget *w = applicationOnPage(s, Page::homePortal);
        auto *home = need<HomeScreen>(w);
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        BookingProvider &booking = StateRegistry::instance().checkout();
        expect(waitUntil([&catalogue] { return !catalogue.tests().isEmpty() && !catalogue.isLoading(); }, 5000),
               QStringLiteral("the sample laboratory's tests"));
        if (!home)
            return w;
        // The plain grid is drawn without touching the booking. A search or any later step needs
        // tests in it, so the booking is emptied and filled anew: it belongs to StateRegistry and
        // may still hold what another entry chose.
        if (step != QLatin1String("grid") || !search.isEmpty()) {
            booking.clearTests();
            // Takes two tests, or fewer when the catalogue is shorter. The type is spelled out
            // because std::min wants both sides alike, and the size is a qsizetype while 2 is an
            // int.
            for (int i = 0; i < std::min<qsizetype>(2, catalogue.tests().size()); ++i)
                booking.toggleTest(catalogue.tests()[i]);
        }
        // With an empty catalogue there is no test to open and the other branch runs. The entry
        // has failed by then, as the wait above expected tests.
        if (step == QLatin1String("detail") && !catalogue.tests().isEmpty()) {
            home->openTestDetail(catalogue.tests().first());
        } else {
            // The later steps go through the grid too, because the review is opened from it.
            home->openTestsGrid();
            if (!search.isEmpty())
                if (auto *field = need<QLineEdit>(w, QStringLiteral("catalogueSearch")))
                    field->setText(search);
            // Lets the grid come up before it is looked for, and the wait after openReview does
            // the same for the review.
            settle(300);
            if (step == QLatin1String("review") || step == QLatin1String("payment") || step == QLatin1String("refused"))
                if (auto *grid = need<TestsGridScreen>(w))
                    grid->openReview();
            settle(300);
            // The review starts empty: payment is reached with a beneficiary typed, and
            // "refused" shows what an order without one says.
            auto *review = step == QLatin1String("grid") ? nullptr : need<ReviewOrderScreen>(w);
            // "review" stops here with the empty form. "payment" fills three fields and places the
            // order, while "refused" places it with nothing typed, so the form answers with its
            // complaints.
            if (review && step != QLatin1String("review")) {
                if (step == QLatin1String("payment")) {
                    review->nameField()->setText(QStringLiteral("Meera Pillai"));
                    review->phoneField()->setText(QStringLiteral("98450 12345"));
                    review->addressField()->setText(QStringLiteral("14 Lake Road, Pune"));
                }
                review->placeOrder();
            }
        }
        settle(600);
        // Placing an order may leave the window on the review. Looking for the payment page at the
        // end keeps a picture of the review from being saved under the payment's name. The review
        // itself was already looked for above.
        if (step == QLatin1String("payment"))
            need<PaymentMethodScreen>(w);
        else if (step == QLatin1String("grid"))
            need<TestsGridScreen>(w);
        return w;
    };
    r["checkout-grid"] = {desk, [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("grid"), QString()); }};
    // The search "a" is not empty, so two tests are added to the booking first, and then the
    // letter is typed into the grid's search field.
    r["checkout-grid-search"] = {desk, [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("grid"), QStringLiteral("a")); }};
    r["checkout-grid-narrow"] = {QSize(700, 0), [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("grid"), QString()); }};
    r["checkout-detail"] = {desk, [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("detail"), QString()); }};
    r["checkout-review"] = {desk, [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("review"), QString()); }};
    r["checkout-review-refused"] = {desk, [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("refused"), QString()); }};
    r["checkout-payment"] = {desk, [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("payment"), QString()); }};
    // The grid when the catalogue could not be loaded: the server's words and Retry, no
    // built-in examples offered.
    r["checkout-grid-failed"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::homePortal);
        auto *home = need<HomeScreen>(w);
        const RefusedCatalogue refused = refusedCatalogue(w);
        // Put back whether or not the home page was found, since the helper leaves the client at
        // the server that refuses. The grid below gets the failed catalogue handed to it and does
        // not take the shared one.
        ApiConfig::setBaseUrlForTesting(refused.base);
        if (home)
            Router::push(home, new TestsGridScreen(*refused.catalogue, StateRegistry::instance().checkout()));
        settle(500);
        need<TestsGridScreen>(w);
        return w;
    }};

    // The analytics page of the sample laboratory, loaded for its default period.
    auto analyticsPage = [](QSize s, const QString &then) {
        QWidget *w = applicationOnPage(s, Page::analytics);
        AnalyticsProvider &analytics = StateRegistry::instance().analytics();
        // Asked for here so that the wait below does not depend on the page having started a load
        // of its own.
        auto load = analytics.fetchAnalytics();
        expect(waitUntil([&analytics] { return analytics.figures().status() == LoadStatus::loaded; }, 5000),
               QStringLiteral("the sample laboratory's figures"));
        settle(400);
        auto *screen = need<AnalyticsScreen>(w);
        // The figures have to be loaded before this step, because the stale pictures show what is
        // kept when a later load fails. From 1 January 2021 to 31 December 2023 is 1095 days, well
        // over the two years allowed.
        if (then == QLatin1String("stale-report") || then == QLatin1String("stale-audit")) {
            // A range the sample laboratory refuses (over two years): the figures stay, named
            // by their own period.
            analytics.setCustomRange(QDate(2021, 1, 1), QDate(2023, 12, 31));
            // Waits for the failed status itself. The status was "loaded" just before, so merely
            // waiting for the load to end could pass before the refusal arrives.
            expect(waitUntil([&analytics] { return analytics.figures().status() == LoadStatus::failed; }, 5000),
                   QStringLiteral("a refused range"));
            settle(200);
        }
        if (screen && (then == QLatin1String("report") || then == QLatin1String("stale-report")))
            screen->openReportDialog();
        else if (screen && then == QLatin1String("range"))
            screen->openRangePicker();
        else if (then == QLatin1String("cards")) {
            // The view buttons share one object name, so the wanted one is told apart by its text.
            // The list is kept in a variable because both iterators must come from the same one,
            // and the end iterator is not followed when no button says "Cards".
            const QList<QPushButton *> views = w->findChildren<QPushButton *>(QStringLiteral("auditViewButton"));
            const auto cards = std::find_if(views.cbegin(), views.cend(), [](QPushButton *b) { return b->text() == QLatin1String("Cards"); });
            if (expect(cards != views.cend(), QStringLiteral("the audit's \"Cards\" view button")))
                (*cards)->click();
        }
        // The audit is at the lower end of the page, so these pictures scroll as far as the bar
        // goes. The bar's maximum depends on the layout, which is why the page has settled before
        // this.
        if (then == QLatin1String("cards") || then == QLatin1String("audit") || then == QLatin1String("stale-audit")) {
            if (auto *scroll = need<QScrollArea>(w, QStringLiteral("analyticsScroll")))
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        settle(600);
        // The audit and card pictures show the page itself. Just the report and the range picker
        // have to stand open over it.
        if (then == QLatin1String("report") || then == QLatin1String("stale-report") || then == QLatin1String("range"))
            opened(w, QStringLiteral("the analytics ") + then);
        return w;
    };
    r["analytics-audit"] = {desk, [analyticsPage](QSize s) { return analyticsPage(s, QStringLiteral("audit")); }};
    r["analytics"] = {desk, [analyticsPage](QSize s) { return analyticsPage(s, QString()); }};
    r["analytics-narrow"] = {QSize(760, 0), [analyticsPage](QSize s) { return analyticsPage(s, QString()); }};
    r["analytics-cards"] = {desk, [analyticsPage](QSize s) { return analyticsPage(s, QStringLiteral("cards")); }};
    r["analytics-report"] = {desk, [analyticsPage](QSize s) { return analyticsPage(s, QStringLiteral("report")); }};
    r["analytics-report-stale"] = {desk, [analyticsPage](QSize s) { return analyticsPage(s, QStringLiteral("stale-report")); }};
    // The audit list's rows kept under the failure bar after a refused period.
    r["analytics-audit-stale"] = {desk, [analyticsPage](QSize s) { return analyticsPage(s, QStringLiteral("stale-audit")); }};
    r["analytics-range"] = {desk, [analyticsPage](QSize s) { return analyticsPage(s, QStringLiteral("range")); }};
    r["profile-narrow"] = {QSize(760, 0), [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::profile);
        // A fixed wait and no condition: a page slower than this is drawn as far as it has come
        // and is not counted as a miss.
        settle(900);
        return w;
    }};
    r["notifications"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::homePortal);
        settle(300);
        if (auto *button = need<QAbstractButton>(w, QStringLiteral("notificationsButton")))
            button->click();
        settle(500);
        return w;
    }};
    auto settingsPage = [](QSize s, int tab) {
        QWidget *w = applicationOnPage(s, Page::labSettings);
        settle(900);
        // The tab is switched after the page has had time to fill. The entries below use tabs 0 to
        // 3, and a missing screen is recorded and leaves the window as it is.
        if (auto *screen = need<LabSettingsScreen>(w))
            screen->setCurrentTab(tab);
        settle(500);
        return w;
    };
    r["settings-branding"] = {desk, [settingsPage](QSize s) { return settingsPage(s, 0); }};
    r["settings-letterhead"] = {desk, [settingsPage](QSize s) { return settingsPage(s, 1); }};
    r["settings-tax"] = {desk, [settingsPage](QSize s) { return settingsPage(s, 2); }};
    r["settings-templates"] = {desk, [settingsPage](QSize s) { return settingsPage(s, 3); }};
    r["settings-narrow"] = {QSize(760, 0), [settingsPage](QSize s) { return settingsPage(s, 0); }};
    // The catalogue views of the test management page (masters, profiles, sample types,
    // calculations) and their dialogs, over the sample laboratory's catalogue.
    const auto catalogueTab = [](QSize s, int subTab) {
        // Tab numbers as the entries use them: 0 masters, 1 profiles, 2 tests, 3 sample types, 4
        // calculations. Unlike testsPage this waits a fixed time, so lists that come late show up
        // as a missing row or button in the helpers below.
        auto *root = static_cast<QuillonApp *>(application(s, true));
        if (auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top()))
            shell->openTestManagementTab(subTab);
        settle(1500);
        need<TestManagementScreen>(root);
        return static_cast<QWidget *>(root);
    };
    const auto clickIn = [](QWidget *w, const QString &name) {
        // Several buttons may carry one name, in other rows or on hidden tabs, so the first one
        // visible is clicked. isVisible is false while the window itself is hidden, so the window
        // must have been shown before this is called. When none is visible the miss is recorded
        // and nothing is clicked.
        const QList<QAbstractButton *> buttons = w->findChildren<QAbstractButton *>(name);
        const auto shown = std::find_if(buttons.cbegin(), buttons.cend(), [](QAbstractButton *b) { return b->isVisible(); });
        if (expect(shown != buttons.cend(), QStringLiteral("no button shown named ") + name))
            (*shown)->click();
        settle(700);
    };
    const auto onRow = [catalogueTab, clickIn](int subTab, const QString &list, const QString &action, int row = 0) {
        // Captured by copy on purpose: the list and action names arrive as references to
        // temporaries that are gone when the entry runs. The copy turns them into strings of the
        // entry's own.
        return [=](QSize s) {
            QWidget *w = catalogueTab(s, subTab);
            // Rows count from 0 but are reported from 1, so an empty masters list is recorded as
            // "row 1 of mastersList". The steps inside are then skipped, as idAt would have no row
            // to name.
            if (auto *frame = need<CatalogueListFrame>(w, list);
                frame && expect(frame->model()->rowCount() > row, QStringLiteral("row %1 of ").arg(row + 1) + list)) {
                // The action buttons are named by what they do and not by row, so the row has to
                // be made current before the click. The short wait lets the frame follow the new
                // choice.
                frame->setCurrentId(frame->model()->idAt(row));
                settle(200);
                clickIn(frame, QStringLiteral("rowAction_") + action);
                opened(w, list + QLatin1Char(' ') + action);
            }
            return w;
        };
    };
    const auto cardsOf = [catalogueTab, clickIn](int subTab) {
        return [=](QSize s) {
            QWidget *w = catalogueTab(s, subTab);
            // Switches the list's view and opens nothing, so no dialog is demanded afterwards.
            clickIn(w, QStringLiteral("viewToggle"));
            return w;
        };
    };
    r["catalogue-masters-cards"] = {desk, cardsOf(0)};
    r["catalogue-master-add"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 0);
        // The button's own name serves as the label of a miss too, so a report of "addMaster"
        // points at the button whose dialog did not come up.
        clickIn(w, QStringLiteral("addMaster"));
        opened(w, QStringLiteral("addMaster"));
        return w;
    }};
    r["catalogue-master-profile-order"] = {desk, onRow(0, QStringLiteral("mastersList"), QStringLiteral("profiles"))};
    r["catalogue-master-delete"] = {desk, onRow(0, QStringLiteral("mastersList"), QStringLiteral("delete"))};
    r["catalogue-profiles-cards"] = {desk, cardsOf(1)};
    r["catalogue-profile-add"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 1);
        clickIn(w, QStringLiteral("addProfile"));
        opened(w, QStringLiteral("addProfile"));
        return w;
    }};
    r["catalogue-profile-edit"] = {desk, onRow(1, QStringLiteral("profilesList"), QStringLiteral("edit"))};
    r["catalogue-profile-tests"] = {desk, onRow(1, QStringLiteral("profilesList"), QStringLiteral("tests"))};
    r["catalogue-profile-order"] = {desk, onRow(1, QStringLiteral("profilesList"), QStringLiteral("order"))};
    r["catalogue-sample-types-cards"] = {desk, cardsOf(3)};
    r["catalogue-sample-type-edit"] = {desk, onRow(3, QStringLiteral("sampleTypesList"), QStringLiteral("edit"))};
    r["catalogue-sample-type-add"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 3);
        clickIn(w, QStringLiteral("addSampleType"));
        opened(w, QStringLiteral("addSampleType"));
        return w;
    }};
    r["catalogue-formula-create"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 4);
        clickIn(w, QStringLiteral("fab_add_test_mgmt"));
        opened(w, QStringLiteral("fab_add_test_mgmt"));
        return w;
    }};
    r["catalogue-formula-edit"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 4);
        // No row is chosen here: clickIn takes the first visible edit button, and so the formula
        // it belongs to. An empty list leaves no such button and fails the entry.
        clickIn(w, QStringLiteral("calculationEdit"));
        opened(w, QStringLiteral("calculationEdit"));
        return w;
    }};
    r["catalogue-formula-simulator"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 4);
        // The order matters: the compute button is looked for after the simulator has been opened
        // and given time to appear. The picture then shows the simulator after computing and not
        // as it first opens.
        clickIn(w, QStringLiteral("calculationSimulate"));
        clickIn(w, QStringLiteral("computeResult"));
        opened(w, QStringLiteral("the simulator"));
        return w;
    }};
}

} // namespace shots
