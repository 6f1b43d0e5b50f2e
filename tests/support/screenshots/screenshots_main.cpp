// Renders the shared widgets offscreen into PNG files, so that their look can be checked
// without a display: quillon-screenshots [--out DIR] [--size WxH] [--list] [NAME...]
// A screen is drawn at the size asked (1366x768 unless told) into NAME-WxH.png; a sample of
// a widget, or a screen kept at a width of its own, keeps that width.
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

using namespace shots;

namespace {

// Draws named pictures of the program's screens into PNG files. The table of entries is put
// together first, then main starts Qt on a hidden platform, sets up a fake server with a sample
// laboratory, reads the arguments and goes through the table, building, showing, grabbing and
// deleting one widget at a time. Builders report what they missed through the shared list
// `unreached`, which main empties before a build and reads after the widget has settled, so that a
// picture is written when the list is still empty. The exit code is 0 when nothing failed, 1 when
// something did and 2 for a bad size.
Registry registry()
{
    Registry r;
    addPageTable(r);
    addFrameAndWidgets(r);
    addSessionsAndRecords(r);
    addLists(r);
    addCatalogueAndLedgers(r);
    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    // Has to come before QApplication, which picks its platform plugin while it is constructed. A
    // value already set is kept, so the run can also be watched on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon-screenshots"));
    AppStyle::apply(app);

    FakeLabServer server;
    // Points at a local of main, so it is valid for as long as the entries are being built. Locals
    // go in reverse order, so the laboratory and the environment are gone before the server they
    // were made from.
    fakeServer = &server;
    TestEnvironment environment(server.apiBase());
    SampleLab::Options sample;
    sample.fixturesDir = QStringLiteral(QUILLON_FIXTURES_DIR);
    SampleLab lab(server, sample);
    // No look-up of a public host: the sample laboratory is the whole world here.
    OfflineSyncService::setProbeHostNameForTesting(QString());

    QString outDir = QStringLiteral("screenshots");
    QSize runSize(1366, 768);
    QStringList wanted;
    bool list = false;
    const QStringList args = QCoreApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        // The value must follow the option. A last argument "--out" with nothing after it falls
        // through to the names and is then reported as an unknown screen.
        if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
            outDir = args[++i];
        } else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(QLatin1Char('x'));
            bool wide = false, high = false;
            // Both flags stay false unless there are exactly two parts and each is a number, so
            // "1366", "800x" and "1x2x3" are all refused. The smallest size let through is
            // 320x240.
            runSize = parts.size() == 2 ? QSize(parts[0].toInt(&wide), parts[1].toInt(&high)) : QSize();
            if (!wide || !high || runSize.width() < 320 || runSize.height() < 240) {
                fprintf(stderr, "--size wants WIDTHxHEIGHT, such as 1366x768 or 1920x1080 (not \"%s\")\n", qPrintable(args[i]));
                return 2;
            }
        } else if (args[i] == QLatin1String("--list")) {
            list = true;
        } else {
            wanted << args[i];
        }
    }

    const auto renderers = registry();
    if (list) {
        // The map is sorted by name, so the list and the drawing below share one order, whatever
        // order the entries were added in.
        for (const auto &[name, renderer] : renderers)
            printf("%s\n", qPrintable(name));
        return 0;
    }
    int failures = 0;
    // An unknown name makes the run fail but does not stop it: the known names beside it are still
    // drawn.
    for (const QString &name : std::as_const(wanted)) {
        if (!renderers.count(name)) {
            fprintf(stderr, "%s: no such screen (--list names them)\n", qPrintable(name));
            ++failures;
        }
    }
    // A folder that can't be made is not reported here. It shows when the pictures are saved into
    // it, and those count as failures.
    QDir().mkpath(outDir);
    for (const auto &[name, renderer] : renderers) {
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        // Width and height are settled apart. An entry of 700x0 in a run of 1366x768 is drawn at
        // 700x768 and its file name ends in -700x768.png, while one giving both goes into plain
        // NAME.png.
        const bool ownWidth = renderer.size.width() > 0;
        const bool ownHeight = renderer.size.height() > 0;
        const QSize size(ownWidth ? renderer.size.width() : runSize.width(), ownHeight ? renderer.size.height() : runSize.height());
        // The builder itself records misses, so the list is emptied before it runs. What an
        // earlier entry left would otherwise fail this one too.
        unreached.clear();
        QWidget *w = renderer.build(size);
        w->resize(size);
        w->show();
        settle();
        // A screen's picture is named by the size it was drawn at, so both sizes can stand
        // side by side.
        const QString file = QDir(outDir).filePath(
            ownWidth && ownHeight ? name + QStringLiteral(".png")
                                  : QStringLiteral("%1-%2x%3.png").arg(name).arg(size.width()).arg(size.height()));
        // Checked after the widget has settled and before anything is saved. A failed entry writes
        // no file, so a picture from an earlier run stays in the folder as it was.
        if (!unreached.isEmpty()) {
            fprintf(stderr, "%s: could not reach what it draws: %s\n", qPrintable(name), qPrintable(unreached.join(QStringLiteral("; "))));
            ++failures;
        } else if (w->grab().save(file)) {
            printf("%s\n", qPrintable(file));
        } else {
            fprintf(stderr, "could not write %s\n", qPrintable(file));
            ++failures;
        }
        // The window goes before its leftovers are cleared below, with a short wait for events
        // still pending, so that it can't write to the data folder afterwards.
        delete w;
        settle(50);
        // Payments a screen left in doubt are the data folder's: the next screen starts
        // without them.
        QFile::remove(UnconfirmedPayments::filePath());
        UnconfirmedPayments::close();
    }
    if (failures > 0)
        fprintf(stderr, "%d screen(s) not drawn\n", failures);
    return failures == 0 ? 0 : 1;
}
