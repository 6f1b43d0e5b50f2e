// The frame, the sign-in and the shared widgets, each drawn alone.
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

// Fills the registry with named pictures of the application frame, the sign-in and the shared
// widgets. An entry pairs a window size with a function that builds a widget for that size and
// returns it. Nothing is drawn while this runs, since the functions are only stored. Some pictures
// show the whole application on a chosen page, some a plain page with widgets laid out on it, and
// some a page with a dialog, sheet or message bar over it. Several functions wait with settle or
// waitUntil, so that a drawer, a sheet or a server's answer is there before they return.
void addFrameAndWidgets(Registry &r)
{
    // The flag alone separates this entry from the next: false draws the sign-in, true the main
    // frame at the same size.
    r["sign-in"] = {desk, [](QSize s) { return application(s, false); }};
    r["main-frame"] = {desk, [](QSize s) { return application(s, true); }};
    r["main-frame-narrow"] = {QSize(600, 0), [](QSize s) { return application(s, true); }};
    // The narrowest window with the sidebar: the bars' words cut short, the chips as icons.
    r["frame-650"] = {QSize(650, 0), [](QSize s) { return application(s, true); }};
    r["home-portal-bottom"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::homePortal);
        // The bar takes the maximum it has at this moment. Content that grew afterwards would
        // leave the view short of the end, so the scroll comes last.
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
        // openDrawer only starts the opening. Without the wait the picture could catch the drawer
        // part of the way in.
        settle(400);
        return w;
    }};
    r["app-drawer"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::bookingWizard);
        // Here the drawer is attached to the shell from outside through AppDrawer::open, not by
        // the shell's own openDrawer as in the entry above. The page given to it is the one the
        // window already shows.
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

    r["dashboard-narrow"] = {QSize(600, 0), [](QSize s) { return applicationOnPage(s, Page::dashboard); }};
    r["dashboard-cards"] = {desk, [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        // The view is changed by a click on the page's own button, so the picture goes through the
        // same path as a user's choice.
        if (auto *cards = need<QAbstractButton>(w, QStringLiteral("cardsViewButton")))
            cards->click();
        // The cards need not be as tall as the view they replace, so the layout must catch up
        // before the bar's maximum is read below.
        settle(300);
        if (auto *scroll = need<QScrollArea>(w, QStringLiteral("dashboardScroll")))
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
        return w;
    }};
    // Shared by the two entries below, which differ in window size alone. The sheet is opened
    // directly with made-up document details over the dashboard, so no booking has to be found
    // first.
    auto printSheet = [](QSize s) {
        QWidget *w = applicationOnPage(s, Page::dashboard);
        StandardPrintModal::Options options;
        options.title = QStringLiteral("Diagnostic Report Print");
        options.documentNo = QStringLiteral("BK-1412");
        options.subtitle = QStringLiteral("Patient: Ananya Iyer");
        // The callback is set but does nothing, so nothing can be sent from this picture.
        options.onWhatsApp = [] {};
        StandardPrintModal::open(w, options);
        settle(500);
        // Comes after the wait, because the sheet has to be up by the time it is looked for.
        opened(w, QStringLiteral("printing"));
        return w;
    };
    r["print-sheet"] = {desk, printSheet};
    // Too low for every row: the choices scroll between the heading and the buttons.
    r["print-sheet-short-window"] = {QSize(1000, 520), printSheet};

    // The same two figures, 480 and 4, are drawn again at widths of 420 and 300 below, so those
    // three pictures show what the width alone does to the bar. The other two keep to page 1, one
    // with 400 rows and one with none.
    r["pager-wide"] = {QSize(900, 90), [](QSize s) { return pager(s, 480, 4); }};
    r["pager-first-of-eight"] = {QSize(900, 90), [](QSize s) { return pager(s, 400, 1); }};
    r["pager-empty"] = {QSize(700, 90), [](QSize s) { return pager(s, 0, 1); }};
    r["pager-narrow"] = {QSize(420, 130), [](QSize s) { return pager(s, 480, 4); }};
    r["pager-very-narrow"] = {QSize(300, 130), [](QSize s) { return pager(s, 480, 4); }};

    // The buttons are created without a parent. Adding them to the layout makes the page their
    // parent, so they are deleted with it.
    r["buttons"] = {QSize(460, 470), [](QSize s) {
        QWidget *w = page(s);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(24, 20, 24, 20);
        layout->setSpacing(10);
        layout->addWidget(caption(QStringLiteral("Filled")));
        layout->addWidget(new CustomButton(QStringLiteral("Send 6-Digit OTP")));
        layout->addWidget(caption(QStringLiteral("Filled, teal colour, width 200, height 48")));
        auto *teal = new CustomButton(QStringLiteral("Collect Payment"));
        // The colour, width and height set here are the ones named in the caption above the
        // button. A change to one needs a change to the other, or the picture will mislead.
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
        // Nothing sets the loading state back, so the button is still loading when the picture is
        // taken, however late that is.
        loading->setLoading(true);
        layout->addWidget(loading);
        // The stretch takes the height left over. Without it the layout would share that height
        // out among the captions and buttons and spread them down the page.
        layout->addStretch(1);
        return w;
    }};

    r["cards-and-tiles"] = {QSize(860, 430), [](QSize s) {
        QWidget *w = page(s);
        auto *layout = new QVBoxLayout(w);
        layout->setContentsMargins(24, 20, 24, 20);
        layout->setSpacing(14);
        auto *cards = new QHBoxLayout();
        // Builds one card from a title and a value. The colour and border are optional and are
        // handed on as they come, so std::nullopt reaches the card's own setters and the card
        // decides what that looks like.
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
            // The tap callback is empty, because having one at all is what sets the card apart. A
            // card that is not tappable never gets the call.
            if (tappable)
                card->setOnTap([] {});
            return card;
        };
        // The three cards cover a plain one, one with a fill that can be tapped, and one with a
        // border that can be tapped.
        cards->addWidget(makeCard(QStringLiteral("Today's bookings"), QStringLiteral("42"), std::nullopt, false, std::nullopt));
        cards->addWidget(makeCard(QStringLiteral("Pending reports"), QStringLiteral("7"), QColor(0xFF, 0xF8, 0xE1), true, std::nullopt));
        cards->addWidget(makeCard(QStringLiteral("Collected"), QStringLiteral("₹18,450"), std::nullopt, true,
                                  QPen(AppTheme::accent, 1.5)));
        layout->addLayout(cards);
        layout->addWidget(caption(QStringLiteral("Test category tiles")));
        auto *tiles = new QGridLayout();
        tiles->setSpacing(12);
        // Each row holds a name, an icon name and a tile colour. One name is much longer than the
        // others on purpose, to show how a tile treats text that does not fit its column.
        const std::tuple<const char *, const char *, QColor> categories[] = {
            {"Haematology", "bloodtype", QColor(0xFF, 0xE4, 0xE6)},
            {"Biochemistry", "science", QColor(0xE0, 0xF2, 0xFE)},
            {"Urine Analysis", "water_drop", QColor(0xFE, 0xF9, 0xC3)},
            {"Cardiac Markers and a rather long name", "monitor_heart", QColor(0xDC, 0xFC, 0xE7)},
            {"Microbiology", "biotech", QColor(0xED, 0xE9, 0xFE)},
        };
        int i = 0;
        for (const auto &[name, icon, colour] : categories) {
            // The row stays 0 and i++ gives the column, so the five tiles stand side by side in
            // columns 0 to 4.
            tiles->addWidget(new TestCategoryCard(QString::fromUtf8(name), QString::fromLatin1(icon), colour), 0, i++);
        }
        layout->addLayout(tiles);
        layout->addStretch(1);
        return w;
    }};

    r["dialog-confirm-destructive"] = {QSize(1000, 640), [](QSize s) {
        QWidget *w = backdropPage(s);
        // The window is shown before the dialog is opened, so the dialog comes up over a page that
        // is already on screen. The other dialog and message bar entries keep the same order.
        w->show();
        // The true after the icon name asks for the destructive look; the narrow dialog below
        // passes false. The empty braces at the end leave the confirmation without an action, so
        // nothing is deleted.
        StandardDialog::openConfirm(w, QStringLiteral("Delete staff account?"),
                                    QStringLiteral("Asha Menon will lose access to this laboratory at once. "
                                                   "Bookings she made stay on record."),
                                    QStringLiteral("Delete"), QStringLiteral("delete"), true, {});
        return w;
    }};
    r["dialog-confirm-narrow"] = {QSize(440, 640), [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        // A short question in a window only 440 wide, to show how the dialog fits a narrow space.
        StandardDialog::openConfirm(w, QStringLiteral("Activate account?"), QStringLiteral("Ravi can sign in again."),
                                    QStringLiteral("Activate"), QStringLiteral("help"), false, {});
        return w;
    }};
    r["dialog-form-medium"] = {QSize(1000, 640), [](QSize s) {
        QWidget *w = backdropPage(s);
        w->show();
        // The form is built without a parent and handed over through options.body. Its labels and
        // fields belong to it through the layout, so they move into the dialog together with it.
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
        // Saving does nothing here, so a press of the button would record no expense.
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
        // Each row gives a status, the number of pending entries and the number set aside. Online,
        // offline and syncing appear both with an empty queue and with entries waiting, checking
        // appears only with an empty one, and a single row has entries set aside.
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
                // The first nullptr stands for any signal of the service and the second for any
                // slot of the badge, so this one call cuts every connection from the service to
                // the badge. It comes before display, so a later change of the queue cannot
                // overwrite the state set there.
                QObject::disconnect(&OfflineSyncService::instance(), nullptr, badge, nullptr);
                badge->display(status, pending, setAside);
            }
            grid->addWidget(full, row, 0, Qt::AlignLeft);
            grid->addWidget(compact, row, 1, Qt::AlignLeft);
            ++row;
        }
        // Column 2 holds nothing and takes all the spare width, which keeps the two columns of
        // badges close together on the left.
        grid->setColumnStretch(2, 1);
        return w;
    }};

    r["logos"] = {QSize(520, 170), [](QSize s) {
        QWidget *w = page(s);
        auto *row = new QHBoxLayout(w);
        row->setContentsMargins(24, 20, 24, 20);
        row->setSpacing(24);
        QColor tealShadow = AppTheme::accent;
        // Only this copy of the accent colour is made translucent; the theme's own value stays as
        // it is.
        tealShadow.setAlphaF(0.25f);
        row->addWidget(new DynamicAppLogo(84, 22, std::nullopt, DynamicAppLogo::Shadow{tealShadow, QPointF(0, 8), 24}, QMargins(8, 8, 8, 8)));
        row->addWidget(new DynamicAppLogo(28, 8));
        row->addWidget(new DynamicAppLogo(26, 6));
        row->addWidget(new DynamicAppLogo(22, 5));
        auto *emblem = new QLabel();
        // A logo used only for its drawing and never added to the page. It may go out of scope at
        // the end of the function, because the label keeps its own copy of the pixmap.
        DynamicAppLogo probe(84, 22);
        // The emblem is asked for directly, so the picture holds it whatever the logo widgets
        // beside it display.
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
        // A long message in a window 420 wide shows what the bar does with text that cannot fit on
        // one line.
        MessageBar::show(w, QStringLiteral("Could not reach the server. The booking is saved and will be sent automatically."),
                         MessageBar::Kind::failure);
        return w;
    }};

    // Opens the recovery sheet over two sign-in fields and takes it to the wanted step. Step 1 is
    // the sheet as it opens; step 2 is reached by really sending for a code against the fake
    // server. The flag refusedResend has an effect only together with step 2.
    auto recovery = [](QSize s, int step, bool refusedResend) {
        QWidget *w = page(s);
        auto *email = new QLineEdit(w);
        email->setText(QStringLiteral("admin@citylab.in"));
        // The fields are placed by hand, as the page has no layout here. The sheet is handed both
        // of them when it opens.
        email->setGeometry(40, 40, 300, 44);
        auto *password = new QLineEdit(w);
        password->setEchoMode(QLineEdit::Password);
        password->setGeometry(40, 96, 300, 44);
        w->show();
        BottomSheet *holder = PasswordRecoverySheet::open(w, email, password);
        auto *sheet = qobject_cast<PasswordRecoverySheet *>(holder->sheetContent());
        if (step == 2) {
            // The answer has to be in place before sendCode is called, since the request may go
            // out at once.
            fakeServer->onJson("POST", "/api/password/send-otp", 200,
                               QJsonObject{{"success", true}, {"message", "A 6-digit code was sent to admin@citylab.in"}});
            auto send = sheet->sendCode();
            // Waits for the step itself and not for a fixed time, as the sheet moves on only when
            // the server's answer has come in. The result of the call is kept in a variable across
            // the wait.
            waitUntil([sheet] { return sheet->step() == 2; });
            if (refusedResend) {
                // The same route now refuses with status 429. This must come after step 2 is
                // reached, or the first request could get the refusal and the sheet would never
                // leave step 1.
                fakeServer->onJson("POST", "/api/password/send-otp", 429,
                                   QJsonObject{{"success", false}, {"message", "Too many attempts. Try again in a minute."}});
                auto again = sheet->resend();
                // The refusal shows as an error text on the sheet, so its arrival ends the wait.
                waitUntil([sheet] { return sheet->errorText().has_value(); });
            }
        }
        return w;
    };
    // The helper is captured by value. The entry runs after this function has returned, when the
    // local variable is gone, so a reference to it would dangle.
    r["recovery-step1"] = {QSize(900, 700), [recovery](QSize s) { return recovery(s, 1, false); }};
    r["recovery-step2"] = {QSize(900, 860), [recovery](QSize s) { return recovery(s, 2, false); }};
    r["recovery-step2-refused-resend"] = {QSize(900, 860), [recovery](QSize s) { return recovery(s, 2, true); }};
    // Step 1 again in a window only 420 high, where the sheet has little room.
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
        // The window is shown before the focus is set, because a hidden widget does not hold the
        // keyboard focus and the field would lack its focused look.
        w->show();
        focused->setFocus();
        return w;
    }};
}

} // namespace shots
