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


QStringList unreached;

void unreachable(const QString &what) { unreached << what; }

// Whether it holds, with what it would have shown recorded when not.
bool expect(bool holds, const QString &what)
{
    if (!holds)
        unreachable(what);
    return holds;
}

FakeLabServer *fakeServer = nullptr;

// Runs the row action named `key` on the listed record with this key (ListRoles::RowKey),
// as the row's context menu does.
void actOn(ListPage *list, const QString &key, const QString &rowKey)
{
    if (expect(list && list->rowActions(), QStringLiteral("the list offering ") + key))
        expect(RowActionProbe::run(*list->rowActions(), key, RowActionProbe::rowOf(*list->pages(), rowKey)),
               QStringLiteral("the action ") + key + QStringLiteral(" on row ") + rowKey);
}

void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool waitUntil(const std::function<bool()> &done, int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// A catalogue of its own, loaded from a server that refuses it, so that the shared catalogue
// stays as the other pictures need it. The server is kept to the end of the run: its routes
// only answer, and the window holds nothing of it. The client is left pointing at it; the
// caller points it back at `base` once its page has loaded.
RefusedCatalogue refusedCatalogue(QWidget *w)
{
    static FakeLabServer &closed = *new FakeLabServer;
    const QJsonObject words{{"message", "The test catalogue is being updated. Try again in a few minutes."}};
    closed.onJson("GET", "/api/pathology/bookings/wizard-data", 503, words);
    closed.onJson("GET", "/api/pathology/tests", 503, words);
    const QString base = ApiConfig::baseUrl();
    ApiConfig::setBaseUrlForTesting(closed.apiBase());
    auto *doctors = new DoctorsProvider(w);
    auto *catalogue = new CatalogueProvider(*doctors, w);
    expect(waitUntil([catalogue] { return !catalogue->isLoading() && catalogue->catalogueError().has_value(); }, 5000),
           QStringLiteral("a failed catalogue load"));
    return {doctors, catalogue, base};
}

// Whether a dialog or sheet stands open over the window, recorded as missing when not.
bool opened(QWidget *w, const QString &what)
{
    const QList<ModalOverlay *> overlays = w->findChildren<ModalOverlay *>();
    const bool open = std::any_of(overlays.cbegin(), overlays.cend(), [](ModalOverlay *o) { return o->isVisible(); });
    return expect(open, QStringLiteral("no dialog or sheet open for ") + what);
}

QWidget *page(QSize size)
{
    auto *w = new QWidget();
    w->setAutoFillBackground(true);
    w->resize(size);
    return w;
}

QLabel *caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 12px; font-weight: 600;").arg(AppTheme::css(AppTheme::muted)));
    return label;
}

// A page with a few blocks behind a dialog or sheet, so the dimming shows.
QWidget *backdropPage(QSize size)
{
    QWidget *w = page(size);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(32, 24, 32, 24);
    auto *heading = new QLabel(QStringLiteral("Staff & Access"));
    AppStyle::setTextRole(heading, AppTheme::TextRole::heading);
    layout->addWidget(heading);
    auto *grid = new QGridLayout();
    for (int i = 0; i < 6; ++i) {
        auto *text = new QLabel(QStringLiteral("Block %1").arg(i + 1));
        grid->addWidget(new CustomCard(text), i / 3, i % 3);
    }
    layout->addLayout(grid);
    layout->addStretch(1);
    return w;
}

QWidget *pager(QSize size, int total, int page)
{
    QWidget *w = shots::page(size);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addStretch(1);
    auto *bar = new TablePaginationBar();
    bar->setState(total, page);
    layout->addWidget(bar);
    return w;
}

// The whole window as the user sees it, signed in to the sample laboratory or not.
QWidget *application(QSize size, bool signedIn)
{
    AuthProvider &auth = StateRegistry::instance().auth();
    waitUntil([&auth] { return auth.isReady(); });
    if (signedIn && !auth.user()) {
        const SampleLab::Options sample;
        auto task = auth.login(sample.email, sample.password);
        waitUntil([&auth] { return auth.user().has_value(); }, 8000);
    } else if (!signedIn && auth.user()) {
        auto task = auth.logout();
        waitUntil([&auth] { return !auth.user(); });
    }
    expect(bool(auth.user()) == signedIn, signedIn ? QStringLiteral("the sample laboratory's sign-in") : QStringLiteral("signing out"));
    auto *root = new QuillonApp();
    root->resize(size);
    root->show();
    settle(900);
    return root;
}

// The whole window signed in, switched to one page of the main frame.
QWidget *applicationOnPage(QSize size, Page page)
{
    auto *root = static_cast<QuillonApp *>(application(size, true));
    auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top());
    if (expect(shell, QStringLiteral("the main frame")))
        shell->selectPage(page);
    settle(900);
    expect(shell && shell->currentTab() == page, QStringLiteral("page %1 of the main frame").arg(int(page)));
    return root;
}

// A name made of words for a picture's file: "Income & expense" is "income-expense".
QString slug(QStringView words)
{
    QString out;
    for (const QChar c : words) {
        if (c.isLetterOrNumber())
            out += c.toLower();
        else if (!out.isEmpty() && !out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    }
    while (out.endsWith(QLatin1Char('-')))
        out.chop(1);
    return out;
}

// The page once its first loads have answered: no spinner turning in the window.
QWidget *settledPage(QWidget *w)
{
    waitUntil([w] {
        const QList<BusySpinner *> spinners = w->findChildren<BusySpinner *>();
        return std::none_of(spinners.cbegin(), spinners.cend(), [](BusySpinner *b) { return b->isVisible(); });
    }, 5000);
    settle(400);
    return w;
}

// Every page of the main frame's table as it first shows, named "page-" and the words its
// stand-in would name it by, and each view of a page listed as a menu of views after its
// own words too: a page added to the table is drawn with no edit here.
void addPageTable(std::map<QString, Renderer> &r)
{
    for (const PageRow &row : mainFramePages()) {
        const QString name = QStringLiteral("page-") + slug(row.areaName);
        if (row.views.empty()) {
            r[name] = {desk, [page = row.page](QSize s) { return settledPage(applicationOnPage(s, page)); }};
            continue;
        }
        for (int view = 0; view < int(row.views.size()); ++view)
            r[name + QLatin1Char('-') + slug(row.views[view].label)] = {desk, [page = row.page, view](QSize s) {
                auto *root = static_cast<QuillonApp *>(application(s, true));
                auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top());
                if (expect(shell, QStringLiteral("the main frame")))
                    shell->openTestManagementTab(view);
                settle(300);
                expect(shell && shell->currentTab() == page, QStringLiteral("view %1 of page %2").arg(view).arg(int(page)));
                return settledPage(root);
            }};
    }
}

} // namespace shots
