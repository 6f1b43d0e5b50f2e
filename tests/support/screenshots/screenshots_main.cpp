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

#include "app/QuillonApp.h"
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

namespace {

struct Renderer {
    // A width or height of 0 is the run's (--size); a sample of a widget gives both.
    QSize size;
    std::function<QWidget *(QSize)> build;
};

// A screen drawn at the run's size.
const QSize desk(0, 0);

// What an entry could not reach (a button, a page, a row, a dialog): the entry then fails
// instead of drawing something other than its name says.
QStringList unreached;

void unreachable(const QString &what) { unreached << what; }

// The first child of the kind and name, or nullptr with the miss recorded.
template <class T>
T *need(const QObject *in, const QString &name = QString())
{
    T *found = in ? in->findChild<T *>(name) : nullptr;
    if (!found)
        unreachable(QStringLiteral("no %1%2").arg(QLatin1String(T::staticMetaObject.className()),
                                                 name.isEmpty() ? QString() : QStringLiteral(" named ") + name));
    return found;
}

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

void settle(int ms = 450)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool waitUntil(const std::function<bool()> &done, int ms = 3000)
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
struct RefusedCatalogue {
    DoctorsProvider *doctors;
    CatalogueProvider *catalogue;
    QString base;
};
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

QLabel *caption(const QString &text, QWidget *parent = nullptr)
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
    QWidget *w = ::page(size);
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

std::map<QString, Renderer> registry()
{
    std::map<QString, Renderer> r;

    r["sign-in"] = {desk, [](QSize s) { return application(s, false); }};
    r["main-frame"] = {desk, [](QSize s) { return application(s, true); }};
    r["main-frame-narrow"] = {QSize(600, 0), [](QSize s) { return application(s, true); }};
    // The narrowest window with the sidebar: the bars' words cut short, the chips as icons.
    r["frame-650"] = {QSize(650, 0), [](QSize s) { return application(s, true); }};
    r["home-portal"] = {desk, [](QSize s) { return applicationOnPage(s, Page::homePortal); }};
    r["home-portal-bottom"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::homePortal);
        if (auto *scroll = need<QScrollArea>(w, QStringLiteral("homeScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return w;
    }};
    r["home-portal-narrow"] = {QSize(600, 0), [](QSize s) { return applicationOnPage(s, Page::homePortal); }};
    // The drawers with every entry: the frame's own on a narrow window, and the one the
    // booking wizard attaches.
    r["main-frame-drawer-narrow"] = {QSize(600, 0), [](QSize s) {
        QWidget *w = application(s, true);
        if (auto *shell = need<NavigationShell>(w))
            shell->openDrawer();
        settle(400);
        return w;
    }};
    r["app-drawer"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::bookingWizard);
        if (auto *shell = need<NavigationShell>(w))
            AppDrawer::open(shell, Page::bookingWizard);
        settle(400);
        // Scrolled to its last entries.
        if (auto *drawer = need<AppDrawer>(w))
            if (auto *scroll = need<QScrollArea>(drawer))
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        settle(200);
        return w;
    }};

    r["dashboard"] = {desk, [](QSize s) { return applicationOnPage(s, Page::dashboard); }};
    r["dashboard-narrow"] = {QSize(600, 0), [](QSize s) { return applicationOnPage(s, Page::dashboard); }};
    r["dashboard-cards"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        if (auto *cards = need<QAbstractButton>(w, QStringLiteral("cardsViewButton")))
            cards->click();
        settle(300);
        if (auto *scroll = need<QScrollArea>(w, QStringLiteral("dashboardScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return w;
    }};
    auto printSheet = [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        StandardPrintModal::Options options;
        options.title = QStringLiteral("Diagnostic Report Print");
        options.documentNo = QStringLiteral("BK-1412");
        options.subtitle = QStringLiteral("Patient: Ananya Iyer");
        options.onWhatsApp = [] {};
        StandardPrintModal::open(w, options);
        settle(500);
        opened(w, QStringLiteral("printing"));
        return w;
    };
    r["print-sheet"] = {desk, printSheet};
    // Too low for every row: the choices scroll between the heading and the buttons.
    r["print-sheet-short-window"] = {QSize(1000, 520), printSheet};

    r["pager-wide"] = {QSize(900, 90), [](QSize s) { return pager(s, 480, 4); }};
    r["pager-first-of-eight"] = {QSize(900, 90), [](QSize s) { return pager(s, 400, 1); }};
    r["pager-empty"] = {QSize(700, 90), [](QSize s) { return pager(s, 0, 1); }};
    r["pager-narrow"] = {QSize(420, 130), [](QSize s) { return pager(s, 480, 4); }};
    r["pager-very-narrow"] = {QSize(300, 130), [](QSize s) { return pager(s, 480, 4); }};

    r["buttons"] = {QSize(460, 470), [](QSize s) {
        QWidget *w = page(s);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(24, 20, 24, 20);
        layout->setSpacing(10);
        layout->addWidget(caption(QStringLiteral("Filled")));
        layout->addWidget(new CustomButton(QStringLiteral("Send 6-Digit OTP")));
        layout->addWidget(caption(QStringLiteral("Filled, teal colour, width 200, height 48")));
        auto *teal = new CustomButton(QStringLiteral("Collect Payment"));
        teal->setColor(AppTheme::accent);
        teal->setButtonWidth(200);
        teal->setButtonHeight(48);
        layout->addWidget(teal);
        layout->addWidget(caption(QStringLiteral("Outlined, teal colour (label stays violet)")));
        auto *outlined = new CustomButton(QStringLiteral("Print Receipt"));
        outlined->setOutlined(true);
        outlined->setColor(AppTheme::accent);
        layout->addWidget(outlined);
        layout->addWidget(caption(QStringLiteral("Loading")));
        auto *loading = new CustomButton(QStringLiteral("Saving"));
        loading->setLoading(true);
        layout->addWidget(loading);
        layout->addStretch(1);
        return w;
    }};

    r["cards-and-tiles"] = {QSize(860, 430), [](QSize s) {
        QWidget *w = page(s);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(24, 20, 24, 20);
        layout->setSpacing(14);
        auto *cards = new QHBoxLayout();
        auto makeCard = [](const QString &title, const QString &value, std::optional<QColor> colour, bool tappable,
                           std::optional<QPen> border) {
            auto *content = new QWidget();
            auto *col = new QVBoxLayout(content);
            col->setContentsMargins(0, 0, 0, 0);
            auto *t = new QLabel(title);
            AppStyle::setTextRole(t, AppTheme::TextRole::caption, AppTheme::bodyPixelSize);
            auto *v = new QLabel(value);
            AppStyle::setTextRole(v, AppTheme::TextRole::heading);
            col->addWidget(t);
            col->addWidget(v);
            auto *card = new CustomCard(content, QMargins(18, 16, 18, 16));
            card->setColor(colour);
            card->setBorder(border);
            if (tappable)
                card->setOnTap([] {});
            return card;
        };
        cards->addWidget(makeCard(QStringLiteral("Today's bookings"), QStringLiteral("42"), std::nullopt, false, std::nullopt));
        cards->addWidget(makeCard(QStringLiteral("Pending reports"), QStringLiteral("7"), QColor(0xFF, 0xF8, 0xE1), true, std::nullopt));
        cards->addWidget(makeCard(QStringLiteral("Collected"), QStringLiteral("₹18,450"), std::nullopt, true,
                                  QPen(AppTheme::accent, 1.5)));
        layout->addLayout(cards);
        layout->addWidget(caption(QStringLiteral("Test category tiles")));
        auto *tiles = new QGridLayout();
        tiles->setSpacing(12);
        const std::tuple<const char *, const char *, QColor> categories[] = {
            {"Haematology", "bloodtype", QColor(0xFF, 0xE4, 0xE6)},
            {"Biochemistry", "science", QColor(0xE0, 0xF2, 0xFE)},
            {"Urine Analysis", "water_drop", QColor(0xFE, 0xF9, 0xC3)},
            {"Cardiac Markers and a rather long name", "monitor_heart", QColor(0xDC, 0xFC, 0xE7)},
            {"Microbiology", "biotech", QColor(0xED, 0xE9, 0xFE)},
        };
        int i = 0;
        for (const auto &[name, icon, colour] : categories) {
            tiles->addWidget(new TestCategoryCard(QString::fromUtf8(name), QString::fromLatin1(icon), colour), 0, i++);
        }
        layout->addLayout(tiles);
        layout->addStretch(1);
        return w;
    }};

    r["dialog-confirm-destructive"] = {QSize(1000, 640), [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        StandardDialog::openConfirm(w, QStringLiteral("Delete staff account?"),
                                    QStringLiteral("Asha Menon will lose access to this laboratory at once. "
                                                   "Bookings she made stay on record."),
                                    QStringLiteral("Delete"), QStringLiteral("delete"), true, {});
        return w;
    }};
    r["dialog-confirm-narrow"] = {QSize(440, 640), [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        StandardDialog::openConfirm(w, QStringLiteral("Activate account?"), QStringLiteral("Ravi can sign in again."),
                                    QStringLiteral("Activate"), QStringLiteral("help"), false, {});
        return w;
    }};
    r["dialog-form-medium"] = {QSize(1000, 640), [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        auto *body = new QWidget();
        auto *form = new QVBoxLayout(body);
        form->setContentsMargins(0, 0, 0, 0);
        auto *label = new QLabel(QStringLiteral("Expense title"));
        AppStyle::setTextRole(label, AppTheme::TextRole::label);
        auto *edit = new QLineEdit();
        edit->setPlaceholderText(QStringLiteral("e.g. Reagent purchase"));
        auto *label2 = new QLabel(QStringLiteral("Payment mode"));
        AppStyle::setTextRole(label2, AppTheme::TextRole::label);
        auto *combo = new QComboBox();
        combo->addItems({QStringLiteral("Cash"), QStringLiteral("UPI")});
        form->addWidget(label);
        form->addWidget(edit);
        form->addWidget(label2);
        form->addWidget(combo);
        StandardDialog::Options options;
        options.title = QStringLiteral("Add Expense");
        options.subtitle = QStringLiteral("Recorded against today's ledger");
        options.icon = QStringLiteral("info");
        options.body = body;
        options.primaryActionText = QStringLiteral("Save Expense");
        options.onPrimaryAction = [] {};
        options.secondaryActionText = QStringLiteral("Cancel");
        options.size = StandardDialogSize::medium;
        StandardDialog::open(w, options);
        return w;
    }};

    r["sync-badges"] = {QSize(520, 380), [](QSize s) {
        QWidget *w = page(s);
        auto *grid = new QGridLayout(w);
        grid->setContentsMargins(24, 20, 24, 20);
        const std::tuple<SyncStatus, int, int> states[] = {
            {SyncStatus::online, 0, 0}, {SyncStatus::online, 2, 0}, {SyncStatus::offline, 0, 0},
            {SyncStatus::offline, 3, 0}, {SyncStatus::syncing, 0, 0}, {SyncStatus::syncing, 4, 0},
            {SyncStatus::online, 1, 2}, {SyncStatus::checking, 0, 0},
        };
        int row = 0;
        for (const auto &[status, pending, setAside] : states) {
            auto *full = new SyncStatusBadge(false);
            auto *compact = new SyncStatusBadge(true);
            // Each shows its given state, not what the queue service finds meanwhile.
            for (SyncStatusBadge *badge : {full, compact}) {
                QObject::disconnect(&OfflineSyncService::instance(), nullptr, badge, nullptr);
                badge->display(status, pending, setAside);
            }
            grid->addWidget(full, row, 0, Qt::AlignLeft);
            grid->addWidget(compact, row, 1, Qt::AlignLeft);
            ++row;
        }
        grid->setColumnStretch(2, 1);
        return w;
    }};

    r["logos"] = {QSize(520, 170), [](QSize s) {
        QWidget *w = page(s);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(24, 20, 24, 20);
        row->setSpacing(24);
        QColor tealShadow = AppTheme::accent;
        tealShadow.setAlphaF(0.25f);
        row->addWidget(new DynamicAppLogo(84, 22, std::nullopt, DynamicAppLogo::Shadow{tealShadow, QPointF(0, 8), 24}, QMargins(8, 8, 8, 8)));
        row->addWidget(new DynamicAppLogo(28, 8));
        row->addWidget(new DynamicAppLogo(26, 6));
        row->addWidget(new DynamicAppLogo(22, 5));
        auto *emblem = new QLabel();
        DynamicAppLogo probe(84, 22);
        emblem->setPixmap(probe.drawnEmblem(84, 84));
        row->addWidget(caption(QStringLiteral("drawn emblem:")));
        row->addWidget(emblem);
        auto *small = new QLabel();
        DynamicAppLogo probe22(22, 5);
        small->setPixmap(probe22.drawnEmblem(22, 22));
        row->addWidget(small);
        row->addStretch(1);
        return w;
    }};

    r["message-bar"] = {QSize(900, 300), [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        MessageBar::show(w, QStringLiteral("Password reset successfully! Please sign in."), MessageBar::Kind::success);
        return w;
    }};
    r["message-bar-failure-narrow"] = {QSize(420, 300), [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        MessageBar::show(w, QStringLiteral("Could not reach the server. The booking is saved and will be sent automatically."),
                         MessageBar::Kind::failure);
        return w;
    }};

    auto recovery = [](QSize s, int step, bool refusedResend) {
        QWidget *w = page(s);
        auto *email = new QLineEdit(w);
        email->setText(QStringLiteral("admin@citylab.in"));
        email->setGeometry(40, 40, 300, 44);
        auto *password = new QLineEdit(w);
        password->setEchoMode(QLineEdit::Password);
        password->setGeometry(40, 96, 300, 44);
        w->show();
        BottomSheet *holder = PasswordRecoverySheet::open(w, email, password);
        auto *sheet = qobject_cast<PasswordRecoverySheet *>(holder->sheetContent());
        if (step == 2) {
            fakeServer->onJson("POST", "/api/password/send-otp", 200,
                               QJsonObject{{"success", true}, {"message", "A 6-digit code was sent to admin@citylab.in"}});
            auto send = sheet->sendCode();
            waitUntil([sheet] { return sheet->step() == 2; });
            if (refusedResend) {
                fakeServer->onJson("POST", "/api/password/send-otp", 429,
                                   QJsonObject{{"success", false}, {"message", "Too many attempts. Try again in a minute."}});
                auto again = sheet->resend();
                waitUntil([sheet] { return sheet->errorText().has_value(); });
            }
        }
        return w;
    };
    r["recovery-step1"] = {QSize(900, 700), [recovery](QSize s) { return recovery(s, 1, false); }};
    r["recovery-step2"] = {QSize(900, 860), [recovery](QSize s) { return recovery(s, 2, false); }};
    r["recovery-step2-refused-resend"] = {QSize(900, 860), [recovery](QSize s) { return recovery(s, 2, true); }};
    r["recovery-step1-short-window"] = {QSize(500, 420), [recovery](QSize s) { return recovery(s, 1, false); }};

    r["theme-inputs"] = {QSize(520, 360), [](QSize s) {
        QWidget *w = page(s);
        auto *form = new QVBoxLayout(w);
        form->setContentsMargins(24, 20, 24, 20);
        auto *label = new QLabel(QStringLiteral("Patient name"));
        AppStyle::setTextRole(label, AppTheme::TextRole::label);
        auto *edit = new QLineEdit();
        edit->setPlaceholderText(QStringLiteral("Full name"));
        auto *focused = new QLineEdit(QStringLiteral("Focused field"));
        auto *disabled = new QLineEdit(QStringLiteral("Disabled field"));
        disabled->setEnabled(false);
        auto *combo = new QComboBox();
        combo->addItems({QStringLiteral("Male"), QStringLiteral("Female")});
        auto *buttons = new QHBoxLayout();
        buttons->addWidget(new QPushButton(QStringLiteral("Standard")));
        auto *flat = new QPushButton(QStringLiteral("Text button"));
        flat->setFlat(true);
        buttons->addWidget(flat);
        buttons->addStretch(1);
        form->addWidget(label);
        form->addWidget(edit);
        form->addWidget(focused);
        form->addWidget(disabled);
        form->addWidget(combo);
        form->addLayout(buttons);
        form->addStretch(1);
        w->show();
        focused->setFocus();
        return w;
    }};

    // The messaging connection page and the settings tab, with the sample laboratory's
    // account linked or waiting for its QR code to be scanned.
    auto sampleMessaging = [](bool linked) {
        if (linked)
            QCoro::waitFor(ApiService::connectWhatsAppSession(QStringLiteral("919876543210")));
        else
            QCoro::waitFor(ApiService::disconnectWhatsAppSession());
    };
    auto sessionSettled = [] {
        const WhatsAppSessionProvider &session = StateRegistry::instance().whatsAppSession();
        waitUntil([&session] { return !session.isLoading() && !session.isQrLoading(); }, 5000);
        settle(300);
    };
    auto connectPage = [sampleMessaging, sessionSettled](QSize s, bool linked) {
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
        QWidget *w = applicationOnPage(s, Page::bookingWizard);
        auto *wizard = need<BookingWizardScreen>(w);
        if (!wizard)
            return w;
        waitUntil([] { return !StateRegistry::instance().catalogue().isLoading(); });
        if (auto *name = need<QLineEdit>(wizard, QStringLiteral("patientName")))
            name->setText(QStringLiteral("Ananya Iyer"));
        if (auto *age = need<QLineEdit>(wizard, QStringLiteral("patientAge")))
            age->setText(QStringLiteral("34"));
        if (auto *phone = need<QLineEdit>(wizard, QStringLiteral("patientPhone")))
            phone->setText(QStringLiteral("9845012345"));
        if (step >= 1)
            wizard->next();
        if (withTests) {
            TestSelectionStep *tests = wizard->testStep();
            const auto &profiles = StateRegistry::instance().catalogue().testPackages();
            if (expect(!profiles.isEmpty(), QStringLiteral("the sample laboratory's profiles")))
                if (auto *tabs = need<QTabBar>(tests, QStringLiteral("catalogueTabs")))
                    tabs->setCurrentIndex(1);
            if (auto *profile = need<QPushButton>(tests, QStringLiteral("profileButton")))
                profile->click();
            if (auto *list = tests->testList(); expect(list && list->model()->rowCount() > 3, QStringLiteral("a fourth test to tick")))
                list->model()->setData(list->model()->index(3, 0), Qt::Checked, Qt::CheckStateRole);
        }
        if (step >= 2)
            wizard->next();
        settle(300);
        expect(wizard->currentStep() == step, QStringLiteral("step %1 of the booking").arg(step + 1));
        return w;
    };
    r["booking-step1"] = {desk, [wizardAt](QSize s) { return wizardAt(s, 0, false); }};
    r["booking-step1-picker"] = {desk, [wizardAt](QSize s) {
        QWidget *w = wizardAt(s, 0, false);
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
        fakeServer->on(QStringLiteral("POST"), QStringLiteral("/api/pathology/bookings"),
                       FakeResponse::json(201, QJsonObject{{"success", true}, {"data", QJsonObject{{"booking_no", "BK-20261216-0042"}}}},
                                          1500));
        ApiLimits::bookingMs = 300;
        if (auto *wizard = w->findChild<BookingWizardScreen *>()) {
            auto task = wizard->confirm();
            waitUntil([w] { return !w->findChild<BookingWizardScreen *>(); }, 8000);
        }
        ApiLimits::reset();
        need<QLabel>(w, QStringLiteral("successBookingNo"));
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
        numberless.onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}, {"data", QJsonObject{{"id", 42}}}});
        const QString base = ApiConfig::baseUrl();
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
        waitUntil([&auth] { return auth.isReady(); });
        if (!auth.user()) {
            const SampleLab::Options sample;
            auto task = auth.login(sample.email, sample.password);
            waitUntil([&auth] { return auth.user().has_value(); }, 8000);
        }
        auto end = auth.endRefusedSession();
        waitUntil([&auth] { return !auth.user(); });
        return application(s, false);
    }};

    // The report detail page of the sample laboratory's first report, over the frame.
    auto reportDetail = [](QSize s, bool letterhead, int scroll, bool editor) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        auto *root = static_cast<QuillonApp *>(w);
        std::optional<ReportModel> report;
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
            const QList<QRadioButton *> formats = page->findChildren<QRadioButton *>(QStringLiteral("reportFormatSegment"));
            if (expect(formats.size() > 1, QStringLiteral("the letterhead format")))
                formats[1]->click();
        }
        settle(300);
        if (auto *area = need<QScrollArea>(page, QStringLiteral("reportDetailScroll")))
            area->verticalScrollBar()->setValue(scroll < 0 ? area->verticalScrollBar()->maximum() : scroll);
        if (editor) {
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
        report.id = 9201;
        BookingModel booking;
        booking.bookingNo = QStringLiteral("BK-2026-0041");
        booking.patientName = QStringLiteral("Anil Kumar");
        report.booking = booking;
        const QString base = ApiConfig::baseUrl();
        ApiConfig::setBaseUrlForTesting(closed.apiBase());
        Router::openReportDetail(root->navigationStack()->top(), report);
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
        if (page && details) {
            ReportPaymentChanges changes;
            changes.addPayment = Money::ofRupees(220);
            changes.paymentMode = QStringLiteral("UPI");
            const UnconfirmedPayments::Payment sent = UnconfirmedPayments::prepare(
                UnconfirmedPayments::Route::report, RecordId::of(201), {}, changes.toBody(), changes.addPayment, changes.paymentMode, QString(),
                {details->paidAmount, Money()});
            UnconfirmedPayments::settle(sent, WriteOutcome::unknownOutcome());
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
            if (table && actions && expect(waitUntil([table] { return table->model()->rowCount() > 0; }, 5000), QStringLiteral("a recent booking")))
                expect(RowActionProbe::run(*actions, QStringLiteral("track"), table->model()->index(0, 0)), QStringLiteral("the booking's tracking"));
        }
        settle(600);
        need<SampleTrackingScreen>(w);
        return w;
    }};
    r["sample-tracking"] = {desk, [](QSize s) {
        QWidget *w = page(s);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        StateRegistry &registry = StateRegistry::instance();
        layout->addWidget(new SampleTrackingScreen(registry.auth(), registry.booking()));
        return w;
    }};

    // The bookings page and its dialogs, over the sample laboratory's bookings.
    const auto bookingsPage = [](QSize s, ViewMode mode) {
        QWidget *w = applicationOnPage(s, Page::bookings);
        auto *screen = need<AllBookingsScreen>(w);
        if (screen) {
            expect(waitUntil([screen] { return screen->pageModel()->rowCount() > 0; }, 5000), QStringLiteral("the sample laboratory's bookings"));
            screen->setViewMode(mode);
        }
        settle(400);
        return std::make_pair(w, screen);
    };
    const auto bookingsAction = [bookingsPage](QSize s, const QString &action) {
        auto [w, screen] = bookingsPage(s, ViewMode::Table);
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
        if (screen)
            screen->setStatusFilter(QStringLiteral("unpaid"));
        settle(300);
        return w;
    }};
    r["bookings-summary"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("view")); }};
    r["bookings-payment"] = {desk, [bookingsAction](QSize s) {
        QWidget *w = bookingsAction(s, QStringLiteral("payment"));
        if (auto *combo = need<QComboBox>(w, QStringLiteral("paymentStatus")); combo && expect(combo->findData(QStringLiteral("partial")) >= 0, QStringLiteral("a partial payment status")))
            combo->setCurrentIndex(combo->findData(QStringLiteral("partial")));
        settle(300);
        return w;
    }};
    // A payment of each booking sent on its invoice whose answer came too late: the dialog
    // names it and starts from it.
    r["bookings-payment-unconfirmed"] = {desk, [bookingsPage, bookingsAction](QSize s) {
        bookingsPage(s, ViewMode::Table);
        for (const BookingModel &b : StateRegistry::instance().bookingsList().rows()) {
            const UnconfirmedPayments::Payment sent = UnconfirmedPayments::prepare(
                UnconfirmedPayments::Route::invoice, RecordId::of(b.invoiceId), UnconfirmedPayments::Subject::ofBooking(b),
                QJsonObject{{"amount", 150}, {"payment_mode", "upi"}}, Money::ofRupees(150), QStringLiteral("upi"), QString(),
                UnconfirmedPayments::figuresOf(b));
            UnconfirmedPayments::settle(sent, WriteOutcome::unknownOutcome());
        }
        return bookingsAction(s, QStringLiteral("payment"));
    }};
    r["bookings-report-print"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("report")); }};
    r["bookings-whatsapp"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("whatsapp")); }};
    r["bookings-email"] = {desk, [bookingsAction](QSize s) { return bookingsAction(s, QStringLiteral("email")); }};

    // The reports list, its sheets and dialogs over the sample laboratory's reports.
    auto reportsPage = [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::reports);
        auto *screen = need<ReportsListScreen>(w);
        if (screen)
            expect(waitUntil([] { return StateRegistry::instance().reports().hasLoaded() && !StateRegistry::instance().reports().isLoading(); }),
                   QStringLiteral("the sample laboratory's reports"));
        settle(300);
        return w;
    };
    auto onReport = [reportsPage](const QString &status, const QString &action) {
        return [reportsPage, status, action](QSize s) {
            QWidget *w = reportsPage(s);
            auto *screen = w->findChild<ReportsListScreen *>();
            bool found = false;
            for (const ReportModel &report : StateRegistry::instance().reports().reports()) {
                if (screen && report.status == status) {
                    actOn(screen->listPage(), action, QString::number(report.id));
                    found = true;
                    break;
                }
            }
            settle(900);
            if (expect(found, QStringLiteral("a report ") + status))
                opened(w, QStringLiteral("the report's ") + action);
            return w;
        };
    };
    r["reports-table"] = {desk, reportsPage};
    r["reports-table-narrow"] = {QSize(800, 0), reportsPage};
    r["reports-cards"] = {desk, [reportsPage](QSize s) {
        QWidget *w = reportsPage(s);
        if (auto *screen = w->findChild<ReportsListScreen *>())
            screen->setViewMode(ViewMode::Cards);
        settle(400);
        return w;
    }};
    r["reports-cards-one-column"] = {QSize(1000, 0), [reportsPage](QSize s) {
        QWidget *w = reportsPage(s);
        if (auto *screen = w->findChild<ReportsListScreen *>())
            screen->setViewMode(ViewMode::Cards);
        settle(400);
        return w;
    }};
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
        InvoicesProvider &invoices = StateRegistry::instance().invoices();
        expect(waitUntil([&invoices] { return invoices.hasLoaded() && !invoices.isLoading(); }, 5000), QStringLiteral("the sample laboratory's invoices"));
        if (screen && !action.isEmpty()) {
            bool found = false;
            for (const InvoiceModel &inv : invoices.invoices()) {
                if (!owing || InvoiceRules::owes(inv, 0.01)) {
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
        expect(waitUntil([&doctors] { return !doctors.doctors().isEmpty(); }, 5000), QStringLiteral("the sample laboratory's doctors"));
        settle(300);
        if (screen && action == QLatin1String("add")) {
            screen->openAddForm();
            settle(900);
        } else if (screen && !action.isEmpty()) {
            bool found = false;
            for (const DoctorModel &d : doctors.doctors()) {
                if (DoctorRules::isDue(d)) {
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
        doctorsPage(s, QString());
        for (const DoctorModel &d : StateRegistry::instance().doctors().doctors()) {
            if (!d.id)
                continue;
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
        expect(waitUntil([&patients] { return !patients.isLoading() && !patients.allPatients().isEmpty(); }, 5000),
               QStringLiteral("the sample laboratory's patients"));
        settle(300);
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
        expect(std::any_of(StateRegistry::instance().invoices().invoices().cbegin(), StateRegistry::instance().invoices().invoices().cend(),
                           [](const InvoiceModel &inv) { return InvoiceRules::owes(inv, 0.01); }),
               QStringLiteral("an invoice with a due"));
        for (const InvoiceModel &inv : StateRegistry::instance().invoices().invoices()) {
            if (!screen || !InvoiceRules::owes(inv, 0.01))
                continue;
            const InvoicePaymentDraft draft{inv.dueAmount, QStringLiteral("cash")};
            const UnconfirmedPayments::Payment sent = UnconfirmedPayments::prepare(
                UnconfirmedPayments::Route::invoice, RecordId::of(inv.id), UnconfirmedPayments::Subject::ofInvoice(inv), draft.toBody(),
                draft.amount, draft.mode, QString(), UnconfirmedPayments::figuresOf(inv));
            UnconfirmedPayments::settle(sent, WriteOutcome::unknownOutcome());
            MessageBar::show(w, UnconfirmedPayments::unknownOutcomeText(sent),
                             MessageBar::Kind::plain, 60000);
            actOn(screen->listPage(), QStringLiteral("pay"), QString::number(inv.id));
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
        expect(waitUntil([&staff] { return staff.directory().hasValue() && !staff.isLoading(); }, 5000), QStringLiteral("the sample laboratory's staff"));
        auto *screen = need<StaffManagementScreen>(w);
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
    for (const char *action : {"add", "edit", "reset", "permissions", "view", "toggle", "delete"}) {
        const QString key = QString::fromLatin1(action);
        r["staff-" + key] = {desk, [staffPage, key](QSize s) { return staffPage(s, key); }};
    }
    // The stock page of the sample laboratory, then a dialog for the first item.
    auto stockPage = [](QSize s, const QString &action) {
        QWidget *w = applicationOnPage(s, Page::stock);
        InventoryProvider &inventory = StateRegistry::instance().inventory();
        expect(waitUntil([&inventory] { return inventory.stock().hasValue() && !inventory.isLoading(); }, 5000),
               QStringLiteral("the sample laboratory's stock"));
        auto *screen = need<InventoryScreen>(w);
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
        if (screen && !action.isEmpty() && action != QLatin1String("log"))
            opened(w, QStringLiteral("the stock's ") + action);
        return w;
    };
    r["stock"] = {desk, [stockPage](QSize s) { return stockPage(s, QString()); }};
    r["stock-cards"] = {QSize(760, 0), [stockPage](QSize s) { return stockPage(s, QString()); }};
    r["stock-log"] = {desk, [stockPage](QSize s) { return stockPage(s, QStringLiteral("log")); }};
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
        other.onJson("GET", path, status, answer);
        const QString base = ApiConfig::baseUrl();
        ApiConfig::setBaseUrlForTesting(other.apiBase());
        reload();
        settle(900);
        ApiConfig::setBaseUrlForTesting(base);
        return w;
    };
    // Staff and stock that the server sent without usable ids beside ones with ids: the
    // rows without show the "No Entry ID" badge in place of their actions.
    const auto withoutIds = [reloadedFrom](QWidget *w, const QString &path, const QJsonObject &answer,
                                           const std::function<void()> &reload) { return reloadedFrom(w, path, 200, answer, reload); };
    // Scrolled to the end of the page, where the lists under the first end.
    const auto toPageEnd = [](QWidget *w) {
        for (auto *area : w->findChildren<QAbstractScrollArea *>())
            if (area->isVisible())
                area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        settle(400);
        return w;
    };
    // The stock's reload failed: the items and the movement log each keep their rows under
    // the failure bar with "Retry".
    r["stock-log-failed"] = {desk, [stockPage, reloadedFrom, toPageEnd](QSize s) {
        QWidget *w = stockPage(s, QString());
        reloadedFrom(w, "/api/pathology/stock", 503, QJsonObject{{"message", "The stock service is restarting. Try again shortly."}},
                     [] { auto load = StateRegistry::instance().inventory().fetchStock(); });
        return toPageEnd(w);
    }};
    // The login history's reload failed: its rows stay under the failure bar.
    r["profile-history-failed"] = {desk, [reloadedFrom, toPageEnd](QSize s) {
        QWidget *w = applicationOnPage(s, Page::profile);
        settle(900);
        reloadedFrom(w, "/api/profile", 200, QJsonObject{{"success", false}, {"message", "Sign-in records are being archived."}}, [w] {
            if (auto *refresh = need<QPushButton>(w, QStringLiteral("refreshHistoryButton")))
                refresh->click();
        });
        return toPageEnd(w);
    }};
    r["staff-no-id"] = {desk, [staffPage, withoutIds](QSize s) {
        QWidget *w = staffPage(s, QString());
        const QJsonObject permission{{"id", 4}, {"name", "Bookings"}};
        QJsonArray rows;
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
        for (const auto &[id, name] : {std::pair{QJsonValue(3), "CBC Kit"}, std::pair{QJsonValue("abc"), "Gloves"}, std::pair{QJsonValue(-3), "Swabs"}})
            items << QJsonObject{{"id", id}, {"name", name}, {"category", "Reagents"}, {"unit", "Kits"}, {"current_stock", 20}, {"reorder_level", 5}};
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
            for (auto *area : screen->findChildren<QAbstractScrollArea *>())
                if (area->isVisible())
                    area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        }
        settle(300);
        return w;
    };
    r["bookings-table-end"] = {desk, [bookingsAtEnd](QSize s) { return bookingsAtEnd(s, ViewMode::Table); }};
    r["bookings-cards-end"] = {desk, [bookingsAtEnd](QSize s) { return bookingsAtEnd(s, ViewMode::Cards); }};

    // Test management: the tests view of the sample laboratory and its dialogs.
    auto testsPage = [](QSize s, int subTab) -> QWidget * {
        auto *root = static_cast<QuillonApp *>(application(s, true));
        if (auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top()))
            shell->openTestManagementTab(subTab);
        settle(300);
        if (auto *screen = need<TestManagementScreen>(root))
            expect(waitUntil([screen] { return !screen->state().isLoading(); }, 5000), QStringLiteral("the test catalogue"));
        settle(600);
        return root;
    };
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
        auto run = AgeWiseRangeDialog::ask(v, {male, female}, QString());
    })};
    r["tests-import"] = {desk, testsDialog([](TestsView *v) {
        v->openImport();
        if (auto *dialog = need<TestImportDialog>(v->window()))
            dialog->setText(TestCatalogCsv::sampleTemplate() + QStringLiteral("\nSerology,,Dengue NS1,NS1,,NS1,abc,Index,,Negative"));
    })};
    r["tests-export"] = {desk, testsDialog([](TestsView *v) { v->openExport(); })};
    r["tests-pull-confirm"] = {desk, [testsPage](QSize s) {
        QWidget *w = testsPage(s, 2);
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
        const QJsonObject answer = status == 200 ? QJsonObject{{"success", true}, {"data", QJsonArray{}}}
                                                 : QJsonObject{{"message", "Database offline"}};
        for (const char *list : {"tests", "test-packages", "sample-types", "calculations", "departments"})
            troubled.onJson("GET", QStringLiteral("/api/pathology/") + QLatin1String(list), status, answer);
        const QString base = ApiConfig::baseUrl();
        auto *root = static_cast<QuillonApp *>(reload ? testsPage(s, subTab) : application(s, true));
        ApiConfig::setBaseUrlForTesting(troubled.apiBase());
        if (reload) {
            if (auto *screen = root->findChild<TestManagementScreen *>())
                auto load = screen->state().loadAll();
        } else if (auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top())) {
            shell->openTestManagementTab(subTab);
        }
        settle(300);
        if (auto *screen = root->findChild<TestManagementScreen *>())
            waitUntil([screen] { return !screen->state().isLoading(); }, 5000);
        settle(600);
        ApiConfig::setBaseUrlForTesting(base);
        return root;
    };
    r["tests-load-failed"] = {desk, [troubledTab](QSize s) { return troubledTab(s, 2, 500, false); }};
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
        expect(waitUntil([&financials] { return financials.hasLoaded() && !financials.isLoading(); }, 5000),
               QStringLiteral("the sample laboratory's ledgers"));
        if (!screen)
            return w;
        screen->selectLedger(ledger);
        if (!mode.isEmpty())
            screen->setViewMode(mode == QLatin1String("cards") ? ViewMode::Cards : ViewMode::Table);
        const auto kind = ledger == 0 ? FinancialsScreen::Kind::income : FinancialsScreen::Kind::expense;
        const LedgerEntry *editable = nullptr;
        for (const LedgerEntry &entry : screen->model(kind)->rows())
            if (entry.changeable() && !editable)
                editable = &entry;
        if (dialog == QLatin1String("choice"))
            screen->openAddChoice();
        else if (dialog == QLatin1String("add"))
            FinanceEntrySheet::openAdd(screen, financials, ledger == 0 ? FinancialsProvider::Ledger::income : FinancialsProvider::Ledger::expense);
        else if ((dialog == QLatin1String("edit") || dialog == QLatin1String("delete"))
                 && expect(editable, QStringLiteral("an entry that can be changed")))
            (screen->*(dialog == QLatin1String("edit") ? &FinancialsScreen::editEntry : &FinancialsScreen::deleteEntry))(kind, *editable);
        settle(700);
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
        if (step != QLatin1String("grid") || !search.isEmpty()) {
            booking.clearTests();
            for (int i = 0; i < std::min<qsizetype>(2, catalogue.tests().size()); ++i)
                booking.toggleTest(catalogue.tests()[i]);
        }
        if (step == QLatin1String("detail") && !catalogue.tests().isEmpty()) {
            home->openTestDetail(catalogue.tests().first());
        } else {
            home->openTestsGrid();
            if (!search.isEmpty())
                if (auto *field = need<QLineEdit>(w, QStringLiteral("catalogueSearch")))
                    field->setText(search);
            settle(300);
            if (step == QLatin1String("review") || step == QLatin1String("payment") || step == QLatin1String("refused"))
                if (auto *grid = need<TestsGridScreen>(w))
                    grid->openReview();
            settle(300);
            // The review starts empty: payment is reached with a beneficiary typed, and
            // "refused" shows what an order without one says.
            auto *review = step == QLatin1String("grid") ? nullptr : need<ReviewOrderScreen>(w);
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
        if (step == QLatin1String("payment"))
            need<PaymentMethodScreen>(w);
        else if (step == QLatin1String("grid"))
            need<TestsGridScreen>(w);
        return w;
    };
    r["checkout-grid"] = {desk, [checkoutAt](QSize s) { return checkoutAt(s, QStringLiteral("grid"), QString()); }};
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
        auto load = analytics.fetchAnalytics();
        expect(waitUntil([&analytics] { return analytics.figures().status() == LoadStatus::loaded; }, 5000),
               QStringLiteral("the sample laboratory's figures"));
        settle(400);
        auto *screen = need<AnalyticsScreen>(w);
        if (then == QLatin1String("stale-report") || then == QLatin1String("stale-audit")) {
            // A range the sample laboratory refuses (over two years): the figures stay, named
            // by their own period.
            analytics.setCustomRange(QDate(2021, 1, 1), QDate(2023, 12, 31));
            expect(waitUntil([&analytics] { return analytics.figures().status() == LoadStatus::failed; }, 5000),
                   QStringLiteral("a refused range"));
            settle(200);
        }
        if (screen && (then == QLatin1String("report") || then == QLatin1String("stale-report")))
            screen->openReportDialog();
        else if (screen && then == QLatin1String("range"))
            screen->openRangePicker();
        else if (then == QLatin1String("cards")) {
            const QList<QPushButton *> views = w->findChildren<QPushButton *>(QStringLiteral("auditViewButton"));
            const auto cards = std::find_if(views.cbegin(), views.cend(), [](QPushButton *b) { return b->text() == QLatin1String("Cards"); });
            if (expect(cards != views.cend(), QStringLiteral("the audit's \"Cards\" view button")))
                (*cards)->click();
        }
        if (then == QLatin1String("cards") || then == QLatin1String("audit") || then == QLatin1String("stale-audit")) {
            if (auto *scroll = need<QScrollArea>(w, QStringLiteral("analyticsScroll")))
                scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        }
        settle(600);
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
    r["profile"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::profile);
        settle(900);
        return w;
    }};
    r["profile-narrow"] = {QSize(760, 0), [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::profile);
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
        auto *root = static_cast<QuillonApp *>(application(s, true));
        if (auto *shell = qobject_cast<NavigationShell *>(root->navigationStack()->top()))
            shell->openTestManagementTab(subTab);
        settle(1500);
        need<TestManagementScreen>(root);
        return static_cast<QWidget *>(root);
    };
    const auto clickIn = [](QWidget *w, const QString &name) {
        const QList<QAbstractButton *> buttons = w->findChildren<QAbstractButton *>(name);
        const auto shown = std::find_if(buttons.cbegin(), buttons.cend(), [](QAbstractButton *b) { return b->isVisible(); });
        if (expect(shown != buttons.cend(), QStringLiteral("no button shown named ") + name))
            (*shown)->click();
        settle(700);
    };
    const auto onRow = [catalogueTab, clickIn](int subTab, const QString &list, const QString &action, int row = 0) {
        return [=](QSize s) {
            QWidget *w = catalogueTab(s, subTab);
            if (auto *frame = need<CatalogueListFrame>(w, list);
                frame && expect(frame->model()->rowCount() > row, QStringLiteral("row %1 of ").arg(row + 1) + list)) {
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
            clickIn(w, QStringLiteral("viewToggle"));
            return w;
        };
    };
    r["catalogue-masters"] = {desk, [catalogueTab](QSize s) { return catalogueTab(s, 0); }};
    r["catalogue-masters-cards"] = {desk, cardsOf(0)};
    r["catalogue-master-add"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 0);
        clickIn(w, QStringLiteral("addMaster"));
        opened(w, QStringLiteral("addMaster"));
        return w;
    }};
    r["catalogue-master-profile-order"] = {desk, onRow(0, QStringLiteral("mastersList"), QStringLiteral("profiles"))};
    r["catalogue-master-delete"] = {desk, onRow(0, QStringLiteral("mastersList"), QStringLiteral("delete"))};
    r["catalogue-profiles"] = {desk, [catalogueTab](QSize s) { return catalogueTab(s, 1); }};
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
    r["catalogue-sample-types"] = {desk, [catalogueTab](QSize s) { return catalogueTab(s, 3); }};
    r["catalogue-sample-types-cards"] = {desk, cardsOf(3)};
    r["catalogue-sample-type-edit"] = {desk, onRow(3, QStringLiteral("sampleTypesList"), QStringLiteral("edit"))};
    r["catalogue-sample-type-add"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 3);
        clickIn(w, QStringLiteral("addSampleType"));
        opened(w, QStringLiteral("addSampleType"));
        return w;
    }};
    r["catalogue-calculations"] = {desk, [catalogueTab](QSize s) { return catalogueTab(s, 4); }};
    r["catalogue-formula-create"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 4);
        clickIn(w, QStringLiteral("fab_add_test_mgmt"));
        opened(w, QStringLiteral("fab_add_test_mgmt"));
        return w;
    }};
    r["catalogue-formula-edit"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 4);
        clickIn(w, QStringLiteral("calculationEdit"));
        opened(w, QStringLiteral("calculationEdit"));
        return w;
    }};
    r["catalogue-formula-simulator"] = {desk, [catalogueTab, clickIn](QSize s) {
        QWidget *w = catalogueTab(s, 4);
        clickIn(w, QStringLiteral("calculationSimulate"));
        clickIn(w, QStringLiteral("computeResult"));
        opened(w, QStringLiteral("the simulator"));
        return w;
    }};

    return r;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quillon-screenshots"));
    AppStyle::apply(app);

    FakeLabServer server;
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
        if (args[i] == QLatin1String("--out") && i + 1 < args.size()) {
            outDir = args[++i];
        } else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(QLatin1Char('x'));
            bool wide = false, high = false;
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
        for (const auto &[name, renderer] : renderers)
            printf("%s\n", qPrintable(name));
        return 0;
    }
    int failures = 0;
    for (const QString &name : std::as_const(wanted)) {
        if (!renderers.count(name)) {
            fprintf(stderr, "%s: no such screen (--list names them)\n", qPrintable(name));
            ++failures;
        }
    }
    QDir().mkpath(outDir);
    for (const auto &[name, renderer] : renderers) {
        if (!wanted.isEmpty() && !wanted.contains(name))
            continue;
        const bool ownWidth = renderer.size.width() > 0;
        const bool ownHeight = renderer.size.height() > 0;
        const QSize size(ownWidth ? renderer.size.width() : runSize.width(), ownHeight ? renderer.size.height() : runSize.height());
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
        if (!unreached.isEmpty()) {
            fprintf(stderr, "%s: could not reach what it draws: %s\n", qPrintable(name), qPrintable(unreached.join(QStringLiteral("; "))));
            ++failures;
        } else if (w->grab().save(file)) {
            printf("%s\n", qPrintable(file));
        } else {
            fprintf(stderr, "could not write %s\n", qPrintable(file));
            ++failures;
        }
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
