// The list pages and the dialogs their rows open, their failures and their ends.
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

// Registers pictures of the list pages and of what opens from them: bookings, reports, invoices,
// doctors, patients, staff and stock. Most entries go through a helper for their page, which opens
// the application there, waits until the provider holds the sample laboratory's data, and then may
// run an action or change the view. The data must be in before an action runs, as the row it acts
// on comes from the loaded list. The providers in StateRegistry, the unconfirmed payments and the
// API address are shared by the whole program, so entries that touch them have to mind the order
// of their steps.
void addLists(Registry &r)
{
    // The bookings page and its dialogs, over the sample laboratory's bookings.
    const auto bookingsPage = [](QSize s, ViewMode mode) {
        QWidget *w = applicationOnPage(s, Page::bookings);
        // The screen can come back null, and the helper then skips the steps that need it but
        // still returns the window.
        auto *screen = need<AllBookingsScreen>(w);
        if (screen) {
            // The wait ends as soon as the page's model has a row, or fails at the limit of 5000.
            // A failure does not stop the function, so the callers check the rows again before
            // they use one.
            expect(waitUntil([screen] { return screen->pageModel()->rowCount() > 0; }, 5000), QStringLiteral("the sample laboratory's bookings"));
            screen->setViewMode(mode);
        }
        settle(400);
        // Both are returned: the window is what an entry hands back for the picture, and the
        // screen is what it works on before that.
        return std::make_pair(w, screen);
    };
    // Runs a row action by its name on the first booking of the page, then waits for what it
    // opens. The table view is used for every action.
    const auto bookingsAction = [bookingsPage](QSize s, const QString &action) {
        auto [w, screen] = bookingsPage(s, ViewMode::Table);
        // Checked once more because the wait in bookingsPage may have run out. Without a row there
        // is no index to give to the action.
        if (screen && screen->pageModel()->rowCount() > 0) {
            expect(RowActionProbe::run(*screen->listPage()->rowActions(), action, screen->pageModel()->index(0, 0)),
                   QStringLiteral("the booking's ") + action);
        }
        settle(600);
        opened(w, QStringLiteral("the booking's ") + action);
        return w;
    };
    r["bookings-table"] = {desk, [bookingsPage](QSize s) { return bookingsPage(s, ViewMode::Table).first; }};
    r["bookings-table-narrow"] = {QSize(700, 0), [bookingsPage](QSize s) { return bookingsPage(s, ViewMode::Table).first; }};
    r["bookings-cards"] = {desk, [bookingsPage](QSize s) { return bookingsPage(s, ViewMode::Cards).first; }};
    r["bookings-cards-two"] = {QSize(1100, 0), [bookingsPage](QSize s) { return bookingsPage(s, ViewMode::Cards).first; }};
    r["bookings-cards-narrow"] = {QSize(600, 0), [bookingsPage](QSize s) { return bookingsPage(s, ViewMode::Cards).first; }};
    r["bookings-unpaid-chip"] = {desk, [bookingsPage](QSize s) {
        auto [w, screen] = bookingsPage(s, ViewMode::Table);
        // The filter is set after the page has loaded, so the picture shows loaded rows narrowed
        // down to the unpaid ones.
        if (screen)
            screen->setStatusFilter(QStringLiteral("unpaid"));
        settle(300);
        return w;
    }};
    r["bookings-summary"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("view")); }};
    r["bookings-payment"] = {desk, [bookingsAction](QSize s) {
        QWidget *w = bookingsAction(s, QStringLiteral("payment"));
        // findData returns -1 for a value the box does not hold, and setCurrentIndex(-1) would
        // leave the box with no choice at all. The check reports a missing status and keeps the
        // current choice instead.
        if (auto *combo = need<QComboBox>(w, QStringLiteral("paymentStatus")); combo && expect(combo->findData(QStringLiteral("partial")) >= 0, QStringLiteral("a partial payment status")))
            combo->setCurrentIndex(combo->findData(QStringLiteral("partial")));
        settle(300);
        return w;
    }};
    // A payment of each booking sent on its invoice whose answer came too late: the dialog
    // names it and starts from it.
    r["bookings-payment-unconfirmed"] = {desk, [bookingsPage, bookingsAction](QSize s) {
        // This first page is opened only to get the bookings loaded, and its window is not used.
        // The picture comes from the second one, opened by bookingsAction at the end.
        bookingsPage(s, ViewMode::Table);
        // Each booking gets such a payment because the action at the end takes whichever one
        // stands first on the page. That way the dialog finds one for it whatever the sorting.
        for (const BookingModel &b : StateRegistry::instance().bookingsList().rows()) {
            // The sum is given twice, as 150 in the request's body and as Money for the record.
            // The two must be the same amount, and so must the mode.
            const UnconfirmedPayments::Payment sent = UnconfirmedPayments::prepare(
                UnconfirmedPayments::Route::invoice, RecordId::of(b.invoiceId), UnconfirmedPayments::Subject::ofBooking(b),
                QJsonObject{{"amount", 150}, {"payment_mode", "upi"}}, Money::ofRupees(150), QStringLiteral("upi"), QString(),
                UnconfirmedPayments::figuresOf(b));
            // This settle belongs to UnconfirmedPayments and closes the prepared payment with an
            // outcome; it is not the wait of the same name. The unknown outcome is what makes the
            // payment an unconfirmed one.
            UnconfirmedPayments::settle(sent, WriteOutcome::unknownOutcome());
        }
        // Opened only after the payments are recorded, so that the dialog finds them when it
        // starts.
        return bookingsAction(s, QStringLiteral("payment"));
    }};
    r["bookings-report-print"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("report")); }};
    r["bookings-whatsapp"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("whatsapp")); }};
    r["bookings-email"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("email")); }};

    // The reports list, its sheets and dialogs over the sample laboratory's reports.
    auto reportsPage = [](QSize s) {
        // The reports are ready when one load has finished and no other is running. Testing only
        // for the end of loading would also pass before the first load had begun.
        QWidget *w = applicationOnPage(s, Page::reports);
        auto *screen = need<ReportsListScreen>(w);
        if (screen)
            expect(waitUntil([] { return StateRegistry::instance().reports().hasLoaded() && !StateRegistry::instance().reports().isLoading(); }),
                   QStringLiteral("the sample laboratory's reports"));
        settle(300);
        return w;
    };
    // Does not draw anything itself but returns the function for an entry. The status picks the
    // report, the action is what is done to it, and both are captured by value because the entry
    // runs after this call is over.
    auto onReport = [reportsPage](const QString &status, const QString &action) {
        return [reportsPage, status, action](QSize s) {
            QWidget *w = reportsPage(s);
            // reportsPage returns only the window, so the screen is looked up in it again.
            auto *screen = w->findChild<ReportsListScreen *>();
            bool found = false;
            for (const ReportModel &report : StateRegistry::instance().reports().reports()) {
                // The first report with the wanted status is used and the loop stops there. Its id
                // as text is the key by which actOn finds the row.
                if (screen && report.status == status) {
                    actOn(screen->listPage(), action, QString::number(report.id));
                    found = true;
                    break;
                }
            }
            settle(900);
            // If no report had the status, that alone is reported. Looking for an opened sheet as
            // well would add a second failure with the same cause.
            if (expect(found, QStringLiteral("a report ") + status))
                opened(w, QStringLiteral("the report's ") + action);
            return w;
        };
    };
    // The helper already takes a size and returns a window, so it can be stored as it is, without
    // a lambda around it.
    r["reports-table"] = {desk, reportsPage};
    r["reports-table-narrow"] = {QSize(800, 0), reportsPage};
    r["reports-cards"] = {desk, [reportsPage](QSize s) {
        QWidget *w = reportsPage(s);
        if (auto *screen = w->findChild<ReportsListScreen *>())
            screen->setViewMode(ViewMode::Cards);
        settle(400);
        return w;
    }};
    // The same steps as the entry above in a window 1000 wide, where the cards fall into one
    // column.
    r["reports-cards-one-column"] = {QSize(1000, 0), [reportsPage](QSize s) {
        QWidget *w = reportsPage(s);
        if (auto *screen = w->findChild<ReportsListScreen *>())
            screen->setViewMode(ViewMode::Cards);
        settle(400);
        return w;
    }};
    // Entering and approving results use a report still in process. The print, invoice, message,
    // test and email entries use an approved one.
    r["reports-result-entry"] = {desk, onReport(QStringLiteral("in_process"), QStringLiteral("results"))};
    r["reports-print-sheet"] = {desk, onReport(QStringLiteral("approved"), QStringLiteral("print"))};
    r["reports-invoice-sheet"] = {desk, onReport(QStringLiteral("approved"), QStringLiteral("invoice"))};
    r["reports-whatsapp-sheet"] = {desk, onReport(QStringLiteral("approved"), QStringLiteral("whatsapp"))};
    r["reports-included-tests"] = {desk, onReport(QStringLiteral("approved"), QStringLiteral("tests"))};
    r["reports-approve-confirm"] = {desk, onReport(QStringLiteral("in_process"), QStringLiteral("approve"))};
    r["reports-email"] = {desk, onReport(QStringLiteral("approved"), QStringLiteral("email"))};
    // The invoices page of the sample laboratory, then one of its dialogs for the first
    // invoice that fits.
    auto invoicesPage = [](QSize s, const QString &action, bool owing) {
        QWidget *w = applicationOnPage(s, Page::invoices);
        auto *screen = need<InvoicesScreen>(w);
        // Held by reference, so the wait below sees the provider's flags change as the answer
        // comes in.
        InvoicesProvider &invoices = StateRegistry::instance().invoices();
        expect(waitUntil([&invoices] { return invoices.hasLoaded() && !invoices.isLoading(); }, 5000), QStringLiteral("the sample laboratory's invoices"));
        // With an empty action the page is returned as loaded; otherwise the loop looks for the
        // first invoice that fits.
        if (screen && !action.isEmpty()) {
            bool found = false;
            for (const InvoiceModel &inv : invoices.invoices()) {
                // With owing false the first invoice in the list is taken, whatever is due on it.
                // With owing true, those without a due are passed over until one has it.
                if (!owing || InvoiceRules::owes(inv, 0.01)) {
                    // The receipt is opened through the screen directly. The other actions go
                    // through the list, which finds the row by the invoice's id as text.
                    if (action == QLatin1String("receipt"))
                        screen->openReceipt(inv);
                    else
                        actOn(screen->listPage(), action, QString::number(inv.id));
                    found = true;
                    break;
                }
            }
            settle(900);
            if (expect(found, owing ? QStringLiteral("an invoice with a due") : QStringLiteral("an invoice")))
                opened(w, QStringLiteral("the invoice's ") + action);
        }
        return w;
    };
    // Referring doctors of the sample laboratory, then a sheet for the first doctor owed.
    auto doctorsPage = [](QSize s, const QString &action) {
        QWidget *w = applicationOnPage(s, Page::doctors);
        auto *screen = need<DoctorsScreen>(w);
        DoctorsProvider &doctors = StateRegistry::instance().doctors();
        // This waits for a doctor to be there and not for the end of a load, so an empty list
        // fails at the limit even if the server answered properly.
        expect(waitUntil([&doctors] { return !doctors.doctors().isEmpty(); }, 5000), QStringLiteral("the sample laboratory's doctors"));
        settle(300);
        // Adding needs no doctor, so the form is opened from the screen without any search for a
        // row.
        if (screen && action == QLatin1String("add")) {
            screen->openAddForm();
            settle(900);
        } else if (screen && !action.isEmpty()) {
            bool found = false;
            for (const DoctorModel &d : doctors.doctors()) {
                // The first doctor with commission due is taken for each of the row actions, not
                // only for the payout, so the profile, edit and delete pictures show the same
                // doctor as long as the list is the same.
                if (DoctorRules::isDue(d)) {
                    // The row's key is the id as text when the doctor has one, and the name
                    // otherwise. An id of 12 gives "12".
                    actOn(screen->findChild<ListPage *>(QStringLiteral("doctorsList")), action, d.id ? QString::number(*d.id) : d.name);
                    found = true;
                    break;
                }
            }
            settle(900);
            expect(found, QStringLiteral("a doctor owed commission"));
        }
        if (screen && !action.isEmpty())
            opened(w, QStringLiteral("the doctor's ") + action);
        return w;
    };
    r["doctors"] = {desk, [doctorsPage](QSize s) { return doctorsPage(s, QString()); }};
    r["doctors-narrow"] = {QSize(760, 0), [doctorsPage](QSize s) { return doctorsPage(s, QString()); }};
    r["doctor-form-add"] = {desk, [doctorsPage](QSize s) { return doctorsPage(s, QStringLiteral("add")); }};
    r["doctor-form-edit"] = {desk, [doctorsPage](QSize s) { return doctorsPage(s, QStringLiteral("edit")); }};
    r["doctor-profile"] = {desk, [doctorsPage](QSize s) { return doctorsPage(s, QStringLiteral("view")); }};
    r["doctor-payout"] = {desk, [doctorsPage](QSize s) { return doctorsPage(s, QStringLiteral("pay")); }};
    // A payout of ₹500 to each doctor whose answer came too late.
    r["doctor-payout-unconfirmed"] = {desk, [doctorsPage](QSize s) {
        // Opened with no action, only to load the doctors for the loop below; the window in the
        // picture comes from the last line.
        doctorsPage(s, QString());
        for (const DoctorModel &d : StateRegistry::instance().doctors().doctors()) {
            // The id is optional here. A payment has to be recorded against a certain doctor, so
            // those without an id are left out.
            if (!d.id)
                continue;
            // At 100 paise to the rupee, 50000 paise are the ₹500. The draft that makes the
            // request's body and the amount kept in the record must name the same sum and mode.
            // The last pair holds the doctor's paid and unpaid commission as they stand at this
            // point.
            const UnconfirmedPayments::Payment sent = UnconfirmedPayments::prepare(
                UnconfirmedPayments::Route::payout, RecordId::of(d.id), {}, PayoutDraft{QStringLiteral("upi"), Money::ofPaise(50000)}.toBody(), Money::ofPaise(50000),
                QStringLiteral("upi"), QString(), {d.paidCommission, d.unpaidCommission});
            UnconfirmedPayments::settle(sent, WriteOutcome::unknownOutcome());
        }
        return doctorsPage(s, QStringLiteral("pay"));
    }};
    r["doctor-delete"] = {desk, [doctorsPage](QSize s) { return doctorsPage(s, QStringLiteral("delete")); }};
    // The patient directory of the sample laboratory, then a dialog for its first patient.
    auto patientsPage = [](QSize s, const QString &action) {
        QWidget *w = applicationOnPage(s, Page::patients);
        auto *screen = need<PatientsDirectoryScreen>(w);
        PatientsProvider &patients = StateRegistry::instance().patients();
        // Both parts are needed: a list with patients in it may still be loading again, and a load
        // that has ended may have brought none.
        expect(waitUntil([&patients] { return !patients.isLoading() && !patients.allPatients().isEmpty(); }, 5000),
               QStringLiteral("the sample laboratory's patients"));
        settle(300);
        // Here "cards" is not a row action but a change of view, so nothing opens and opened is
        // not called for it.
        if (screen && action == QLatin1String("cards")) {
            screen->setViewMode(ViewMode::Cards);
            settle(400);
        } else if (screen && !action.isEmpty() && !patients.allPatients().isEmpty()) {
            actOn(screen->listPage(), action, patients.allPatients().first().serverKey().value_or(QString()));
            settle(900);
            opened(w, QStringLiteral("the patient's ") + action);
        }
        return w;
    };
    r["patients"] = {desk, [patientsPage](QSize s) { return patientsPage(s, QString()); }};
    r["patients-cards"] = {QSize(1000, 0), [patientsPage](QSize s) { return patientsPage(s, QStringLiteral("cards")); }};
    r["patient-edit"] = {desk, [patientsPage](QSize s) { return patientsPage(s, QStringLiteral("edit")); }};
    r["patient-summary"] = {desk, [patientsPage](QSize s) { return patientsPage(s, QStringLiteral("view")); }};
    r["patient-history"] = {desk, [patientsPage](QSize s) { return patientsPage(s, QStringLiteral("history")); }};
    r["patient-delete"] = {desk, [patientsPage](QSize s) { return patientsPage(s, QStringLiteral("delete")); }};
    r["invoices"] = {desk, [invoicesPage](QSize s) { return invoicesPage(s, QString(), false); }};
    r["invoices-narrow"] = {QSize(760, 0), [invoicesPage](QSize s) { return invoicesPage(s, QString(), false); }};
    r["invoices-cards"] = {desk, [invoicesPage](QSize s) {
        // The page is loaded in its usual view with no action, and the change to cards follows.
        QWidget *w = invoicesPage(s, QString(), false);
        if (auto *screen = w->findChild<InvoicesScreen *>())
            screen->setViewMode(ViewMode::Cards);
        settle(400);
        return w;
    }};
    r["invoice-breakdown"] = {desk, [invoicesPage](QSize s) { return invoicesPage(s, QStringLiteral("breakdown"), true); }};
    r["invoice-record-payment"] = {desk, [invoicesPage](QSize s) { return invoicesPage(s, QStringLiteral("pay"), true); }};
    // The payment sheet opened again after a payment of the invoice went unconfirmed while
    // the page's message of it was up: the sheet's box says it, the bar no longer.
    r["invoice-record-payment-unconfirmed"] = {desk, [invoicesPage](QSize s) {
        QWidget *w = invoicesPage(s, QString(), false);
        auto *screen = w->findChild<InvoicesScreen *>();
        // The loop below passes silently over a list in which no invoice owes anything. This check
        // makes that case show up under its own name.
        expect(std::any_of(StateRegistry::instance().invoices().invoices().cbegin(), StateRegistry::instance().invoices().invoices().cend(),
                           [](const InvoiceModel &inv) { return InvoiceRules::owes(inv, 0.01); }),
               QStringLiteral("an invoice with a due"));
        for (const InvoiceModel &inv : StateRegistry::instance().invoices().invoices()) {
            if (!screen || !InvoiceRules::owes(inv, 0.01))
                continue;
            // The draft pays the whole due in cash. The request's body, the amount and the mode
            // below are all read from it, so they cannot differ from one another.
            const InvoicePaymentDraft draft{inv.dueAmount, QStringLiteral("cash")};
            const UnconfirmedPayments::Payment sent = UnconfirmedPayments::prepare(
                UnconfirmedPayments::Route::invoice, RecordId::of(inv.id), UnconfirmedPayments::Subject::ofInvoice(inv), draft.toBody(),
                draft.amount, draft.mode, QString(), UnconfirmedPayments::figuresOf(inv));
            UnconfirmedPayments::settle(sent, WriteOutcome::unknownOutcome());
            // The message goes up before the sheet opens, as the sheet has to find it there. The
            // 60000 is far longer than the wait of 900 below, so the bar does not run out by
            // itself, and if it is missing from the picture, opening the sheet took it away.
            MessageBar::show(w, UnconfirmedPayments::unknownOutcomeText(sent),
                             MessageBar::Kind::plain, 60000);
            actOn(screen->listPage(), QStringLiteral("pay"), QString::number(inv.id));
            // Only the first invoice that owes gets the payment and the sheet. Going on would open
            // a sheet for each of the others.
            break;
        }
        settle(900);
        opened(w, QStringLiteral("the payment"));
        return w;
    }};
    r["invoice-receipt"] = {desk, [invoicesPage](QSize s) { return invoicesPage(s, QStringLiteral("receipt"), false); }};
    r["invoice-receipt-compact"] = {QSize(500, 0), [invoicesPage](QSize s) { return invoicesPage(s, QStringLiteral("receipt"), false); }};

    // Staff accounts of the sample laboratory, then a dialog for the first account.
    auto staffPage = [](QSize s, const QString &action) {
        QWidget *w = applicationOnPage(s, Page::staff);
        StaffProvider &staff = StateRegistry::instance().staff();
        // Ready means that the directory holds a value and no load is running. A value alone could
        // be there while a new load is under way.
        expect(waitUntil([&staff] { return staff.directory().hasValue() && !staff.isLoading(); }, 5000), QStringLiteral("the sample laboratory's staff"));
        auto *screen = need<StaffManagementScreen>(w);
        // Adding has a button on the page instead of a row action, so the button is found by its
        // name and clicked.
        if (screen && action == QLatin1String("add")) {
            if (auto *add = need<QPushButton>(w, QStringLiteral("addStaffButton")))
                add->click();
        } else if (screen && !action.isEmpty() && expect(!staff.staff().isEmpty(), QStringLiteral("a staff account"))) {
            actOn(screen->list(), action, QString::number(staff.staff().first().id));
        }
        settle(900);
        if (screen && !action.isEmpty())
            opened(w, QStringLiteral("the account's ") + action);
        return w;
    };
    r["staff"] = {desk, [staffPage](QSize s) { return staffPage(s, QString()); }};
    r["staff-cards"] = {QSize(760, 0), [staffPage](QSize s) { return staffPage(s, QString()); }};
    // One entry for each action, named after it: "edit" becomes "staff-edit". The names must match
    // those that staffPage and the list's row actions understand.
    for (const char *action : {"add", "edit", "reset", "permissions", "view", "toggle", "delete"}) {
        const QString key = QString::fromLatin1(action);
        // key is captured by value, so each stored function keeps the action of its own pass
        // through the loop.
        r["staff-" + key] = {desk, [staffPage, key](QSize s) { return staffPage(s, key); }};
    }
    // The stock page of the sample laboratory, then a dialog for the first item.
    auto stockPage = [](QSize s, const QString &action) {
        QWidget *w = applicationOnPage(s, Page::stock);
        InventoryProvider &inventory = StateRegistry::instance().inventory();
        expect(waitUntil([&inventory] { return inventory.stock().hasValue() && !inventory.isLoading(); }, 5000),
               QStringLiteral("the sample laboratory's stock"));
        auto *screen = need<InventoryScreen>(w);
        // These two are buttons on the page; all other actions except "log" belong to a row of the
        // list.
        const QStringList buttons{QStringLiteral("add"), QStringLiteral("report")};
        if (screen && buttons.contains(action)) {
            const QString name = action == QLatin1String("add") ? QStringLiteral("addStockItemButton") : QStringLiteral("stockReportButton");
            if (auto *button = need<QPushButton>(w, name))
                button->click();
        } else if (screen && action == QLatin1String("log")) {
            for (auto *area : screen->findChildren<QAbstractScrollArea *>())
                if (area->isVisible())
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        } else if (screen && !action.isEmpty() && expect(!inventory.items().isEmpty(), QStringLiteral("a stock item"))) {
            actOn(screen->list(), action, QString::number(inventory.items().first().id));
        }
        settle(900);
        // "log" is left out because it only scrolls, and a check for something opened would fail.
        if (screen && !action.isEmpty() && action != QLatin1String("log"))
            opened(w, QStringLiteral("the stock's ") + action);
        return w;
    };
    r["stock"] = {desk, [stockPage](QSize s) { return stockPage(s, QString()); }};
    r["stock-cards"] = {QSize(760, 0), [stockPage](QSize s) { return stockPage(s, QString()); }};
    r["stock-log"] = {desk, [stockPage](QSize s) { return stockPage(s, QStringLiteral("log")); }};
    // "log" is not in this list, as it has its own entry above.
    for (const char *action : {"add", "report", "edit", "in", "out", "delete"}) {
        const QString key = QString::fromLatin1(action);
        r["stock-" + key] = {desk, [stockPage, key](QSize s) { return stockPage(s, key); }};
    }

    // A page shown, then loaded again from a server of its own that answers its route as
    // given (rows without ids, a failure).
    const auto reloadedFrom = [](QWidget *w, const QString &path, int status, const QJsonObject &answer,
                                 const std::function<void()> &reload) {
        // Kept to the end of the run: its route only answers, and the window holds nothing of it.
        static FakeLabServer &other = *new FakeLabServer;
        // The answer is set before the address changes and the reload starts. The server is the
        // same one in every call, but each call gives its route a new answer first, so the two
        // stock entries can use one path with different results.
        other.onJson("GET", path, status, answer);
        const QString base = ApiConfig::baseUrl();
        // From here until the address is put back, requests built from it go to the other server,
        // which has answers only for the routes given to it. Only the reload should run in
        // between.
        ApiConfig::setBaseUrlForTesting(other.apiBase());
        reload();
        settle(900);
        // The address is shared by the whole run. If it stayed changed, the entries after this one
        // would load their pages from the other server.
        ApiConfig::setBaseUrlForTesting(base);
        return w;
    };
    // Staff and stock that the server sent without usable ids beside ones with ids: the
    // rows without show the "No Entry ID" badge in place of their actions.
    const auto withoutIds = [reloadedFrom](QWidget *w, const QString &path, const QJsonObject &answer,
                                           const std::function<void()> &reload) { return reloadedFrom(w, path, 200, answer, reload); };
    // Scrolled to the end of the page, where the lists under the first end.
    const auto toPageEnd = [](QWidget *w) {
        // Every visible area is scrolled, because the lists on the page and the page itself can
        // each have a bar. Hidden ones are passed over.
        for (auto *area : w->findChildren<QAbstractScrollArea *>())
            if (area->isVisible())
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        settle(400);
        return w;
    };
    // The stock's reload failed: the items and the movement log each keep their rows under
    // the failure bar with "Retry".
    r["stock-log-failed"] = {desk, [stockPage, reloadedFrom, toPageEnd](QSize s) {
        // The first load has to succeed, since the picture is about rows that stay after a
        // failure. The 503 is met only by the second load.
        QWidget *w = stockPage(s, QString());
        reloadedFrom(w, "/api/pathology/stock", 503, QJsonObject{{"message", "The stock service is restarting. Try again shortly."}},
                     [] { auto load = StateRegistry::instance().inventory().fetchStock(); });
        return toPageEnd(w);
    }};
    // The login history's reload failed: its rows stay under the failure bar.
    r["profile-history-failed"] = {desk, [reloadedFrom, toPageEnd](QSize s) {
        QWidget *w = applicationOnPage(s, Page::profile);
        settle(900);
        // This failure comes with status 200 and is told by "success" being false in the body,
        // unlike the stock entry above, which fails by its status. The reload is a click on the
        // page's own button.
        reloadedFrom(w, "/api/profile", 200, QJsonObject{{"success", false}, {"message", "Sign-in records are being archived."}}, [w] {
            if (auto *refresh = need<QPushButton>(w, QStringLiteral("refreshHistoryButton")))
                refresh->click();
        });
        return toPageEnd(w);
    }};
    r["staff-no-id"] = {desk, [staffPage, withoutIds](QSize s) {
        QWidget *w = staffPage(s, QString());
        // The same permission goes into each account and into the list of all permissions, so the
        // accounts refer to one the page knows.
        const QJsonObject permission{{"id", 4}, {"name", "Bookings"}};
        QJsonArray rows;
        // The three ids are 7, 0 and null. Only the 7 is a usable id, so one row keeps its actions
        // beside two that show the badge. The email is made from the part of the name before the
        // space, in lower case.
        for (const auto &[id, name] : {std::pair{QJsonValue(7), "Meera Iyer"}, std::pair{QJsonValue(0), "Ravi Das"},
                                       std::pair{QJsonValue(QJsonValue::Null), "Asha Nair"}})
            rows << QJsonObject{{"id", id}, {"name", name}, {"email", QString::fromLatin1(name).section(' ', 0, 0).toLower() + "@lab.in"},
                                {"status", "active"}, {"staff_permissions", QJsonArray{permission}}};
        return withoutIds(w, "/api/pathology/staff", QJsonObject{{"success", true}, {"data", rows}, {"all_permissions", QJsonArray{permission}}},
                          [] { auto load = StateRegistry::instance().staff().fetchStaff(); });
    }};
    r["stock-no-id"] = {desk, [stockPage, withoutIds](QSize s) {
        QWidget *w = stockPage(s, QString());
        QJsonArray items;
        // The ids are 3, a text that is no number, and -3, so the unusable ones differ in kind:
        // one has the wrong type and one is out of range.
        for (const auto &[id, name] : {std::pair{QJsonValue(3), "CBC Kit"}, std::pair{QJsonValue("abc"), "Gloves"}, std::pair{QJsonValue(-3), "Swabs"}})
            items << QJsonObject{{"id", id}, {"name", name}, {"category", "Reagents"}, {"unit", "Kits"}, {"current_stock", 20}, {"reorder_level", 5}};
        // Both movements belong to item 3, the one with a usable id. The first has an id of its
        // own and the second has none, so the log is drawn with both sorts of row.
        const QJsonArray movements{QJsonObject{{"id", 9}, {"stock_item_id", 3}, {"type", "out"}, {"quantity", 1}},
                                   QJsonObject{{"stock_item_id", 3}, {"type", "in"}, {"quantity", 4}}};
        return withoutIds(w, "/api/pathology/stock", QJsonObject{{"success", true}, {"data", items}, {"recent_movements", movements}},
                          [] { auto load = StateRegistry::instance().inventory().fetchStock(); });
    }};

    // Bookings scrolled to the end, where the "+" stands over
    // the last row and the last card.
    const auto bookingsAtEnd = [bookingsPage](QSize s, ViewMode mode) {
        auto [w, screen] = bookingsPage(s, mode);
        if (screen) {
            // bookingsPage has already waited for the rows and the layout, so the maximum read
            // here covers the whole of the loaded page.
            for (auto *area : screen->findChildren<QAbstractScrollArea *>())
                if (area->isVisible())
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
        settle(300);
        return w;
    };
    r["bookings-table-end"] = {desk, [bookingsAtEnd](QSize s) { return bookingsAtEnd(s, ViewMode::Table); }};
    r["bookings-cards-end"] = {desk, [bookingsAtEnd](QSize s) { return bookingsAtEnd(s, ViewMode::Cards); }};
}

} // namespace shots
