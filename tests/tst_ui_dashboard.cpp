/*
 * Drives the dashboard, the print sheet, the drawer and the sample tracking page as a user would,
 * by clicks, keys and focus, and checks what the widgets then show. A dashboard test first scripts
 * the server's answer, then shows the screen, which loads by itself, and waits with the QTRY
 * macros until the answer has arrived. The screen and the test body reach the same providers
 * through StateRegistry, so a test can tell from the provider when a load has settled before it
 * acts. The print sheet tests need only a bare host widget and callbacks that record what was
 * chosen. The tests of the drawer and of tracking store a session first and then start the whole
 * app on it.
 */
#include "app/QuillonApp.h"
#include "frame/AppDrawer.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "config/AppTheme.h"
#include "providers/AuthProvider.h"
#include "providers/DashboardProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/LoginScreen.h"
#include "screens/dashboard/PathologyDashboardScreen.h"
#include "models/RecentBookingsTableModel.h"
#include "screens/dashboard/RecentBookingsViews.h"
#include "services/StorageService.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardPrintModal.h"
#include "widgets/StateView.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"
#include "screens/tracking/SampleTrackingScreen.h"
#include "services/StorageService.h"

#include "SignedInCase.h"
#include "UiProbes.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleTableInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QTest>

namespace {
// Wraps a payload in the envelope the dashboard endpoint answers with, so a test spells out only
// the fields it is about. An empty payload is still a successful answer, unlike the 500 in
// failedLoadIsShownAsFailure.
QJsonObject summary(const QJsonObject &data) { return QJsonObject{{"success", true}, {"data", data}}; }

QString metric(QWidget *screen, const QString &key)
{
    auto *label = screen->findChild<ElidedLabel *>("metricValue_" + key);
    return label ? label->text() : QStringLiteral("<none>");
}
} // namespace

// Qt Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows
// its namesake is run with, once for each row. Columns are fetched by name and type, so a QFETCH
// has to match its addColumn exactly.
class TestUiDashboard : public LabCase {
    Q_OBJECT

    std::unique_ptr<PathologyDashboardScreen> showScreen()
    {
        // The screen works on the registry's own providers, which outlive it, while the screen
        // itself belongs to the caller and goes at the end of the test. The server's answer has to
        // be scripted before this call, because showing the screen sets off the first load.
        auto screen = std::make_unique<PathologyDashboardScreen>(StateRegistry::instance().dashboard(), StateRegistry::instance().auth());
        screen->resize(1300, 900);
        screen->show();
        return screen;
    }

private Q_SLOTS:
    // The client's own theme: the print sheet's sizes depend on its fonts and style sheet.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }


    void periodToggleAsksForThePeriod_data()
    {
        // The segment is the object name of the button to click, the query is the whole query
        // string the server must then receive. Today has no row because the first load already
        // asks for it.
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("query");
        QTest::newRow("This Month") << "periodButton_month" << "period=month";
        QTest::newRow("All Time") << "periodButton_all" << "period=all";
    }
    void periodToggleAsksForThePeriod()
    {
        QFETCH(QString, segment);
        QFETCH(QString, query);
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({{"total_bookings", 4}}));
        auto screen = showScreen();
        QTRY_COMPARE(server().requests("GET", "/api/pathology/dashboard").size(), 1);   // the first load, after the first frame
        QCOMPARE(server().requests("GET", "/api/pathology/dashboard").first().query, "period=today");
        // The click waits until the first load has settled, so the second request counted below is
        // the toggle's and does not overlap the first.
        QTRY_VERIFY(StateRegistry::instance().dashboard().hasLoaded() && !StateRegistry::instance().dashboard().isLoading());
        QTRY_VERIFY(screen->findChild<QPushButton *>(segment));

        screen->findChild<QPushButton *>(segment)->click();
        QTRY_COMPARE(server().requests("GET", "/api/pathology/dashboard").size(), 2);
        QCOMPARE(server().requests("GET", "/api/pathology/dashboard").last().query, query);
        // The button is looked up again at each retry and no pointer is kept across the reload, so
        // the check does not depend on the toggle keeping the same widgets.
        QTRY_VERIFY(screen->findChild<QPushButton *>(segment) && screen->findChild<QPushButton *>(segment)->isChecked());
        QVERIFY(!screen->findChild<QPushButton *>("periodButton_today")->isChecked());
    }

    void indicatorsShowNumberForms_data()
    {
        // The payload is given as raw JSON because the type matters as much as the value: revenue
        // comes as a number, as text, or not at all.
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<QString>("patients");
        QTest::addColumn<QString>("revenue");
        // Whole rupees while the revenue has no paise, else to the paisa; grouped.
        QTest::newRow("whole") << QJsonObject{{"total_patients", 999}, {"total_revenue", 0.0}} << "999" << "\u20B90";
        // One digit after the point is filled up to two: 152000.5 shows as 152,000.50, not as
        // 152,000.5.
        QTest::newRow("fraction") << QJsonObject{{"total_patients", 0}, {"total_revenue", 152000.5}} << "0" << "\u20B9152,000.50";
        // Revenue may also come as text that is already grouped. "1,234.0" is read as 1234, and as
        // its fraction is zero it shows without decimals.
        QTest::newRow("thousands") << QJsonObject{{"total_patients", 1234567}, {"total_revenue", "1,234.0"}} << "1,234,567" << "\u20B91,234";
        // The third decimal is rounded, not cut off: 12345.678 becomes 12,345.68, where cutting
        // would give 12,345.67.
        QTest::newRow("paise rounded") << QJsonObject{{"total_patients", 1000}, {"total_revenue", 12345.678}} << "1,000" << "\u20B912,345.68";
        // A revenue that is missing or cannot be read is not known, never ₹0.
        QTest::newRow("revenue missing") << QJsonObject{{"total_patients", 3}} << "3" << "---";
        QTest::newRow("revenue unreadable") << QJsonObject{{"total_patients", 3}, {"total_revenue", "n/a"}} << "3" << "---";
        // A negative sum is readable as a number but still counts as unknown, so -40 shows the
        // same dashes as a missing value.
        QTest::newRow("revenue below 0") << QJsonObject{{"total_patients", 3}, {"total_revenue", -40}} << "3" << "---";
    }
    void indicatorsShowNumberForms()
    {
        QFETCH(QJsonObject, data);
        QFETCH(QString, patients);
        QFETCH(QString, revenue);
        // Added to each row, so the rows with an unknown revenue also prove that one bad figure
        // does not blank its neighbours: pending reports still shows 1,200.
        data.insert("pending_reports", 1200);
        server().onJson("GET", "/api/pathology/dashboard", 200, summary(data));
        auto screen = showScreen();
        // Only the first figure is waited for. The others come from the same answer and must be on
        // the page by then, so they are compared at once.
        QTRY_COMPARE(metric(screen.get(), "totalPatients"), patients);
        QCOMPARE(metric(screen.get(), "totalRevenue"), revenue);
        QCOMPARE(metric(screen.get(), "pendingReports"), QStringLiteral("1,200"));
        // An unreadable revenue is a gap in one figure and not a failed load, so the failure bar
        // has to stay hidden in these rows too.
        QVERIFY(!shown(screen.get(), "loadFailureBar"));
    }

    void formatNumber_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "0";
        QTest::newRow("999") << qint64(999) << "999";
        QTest::newRow("1000") << qint64(1000) << "1,000";
        // The minus sign must not count as a digit in the grouping: seven digits give -1,234,567,
        // with the sign directly before the first group.
        QTest::newRow("negative") << qint64(-1234567) << "-1,234,567";
    }
    void formatNumber()
    {
        QFETCH(qint64, number);
        QFETCH(QString, text);
        // Called on the class, without a screen or a server, so the grouping is checked apart from
        // loading and layout.
        QCOMPARE(PathologyDashboardScreen::_formatNumber(number), text);
    }

    // A load that fails is a failure on the page, not a day of zeros.
    void failedLoadIsShownAsFailure()
    {
        server().onJson("GET", "/api/pathology/dashboard", 500, QJsonObject{{"message", "down"}});
        auto screen = showScreen();
        QTRY_VERIFY(shown(screen.get(), "stateErrorText"));
        // The failed face is made when the failure first shows.
        auto *empty = screen->findChild<QLabel *>("stateErrorText");
        // With no answer to show, the figures must read as unknown. A 0 here would look like a
        // real day without patients or income.
        QCOMPARE(metric(screen.get(), "totalPatients"), QStringLiteral("---"));
        QCOMPARE(metric(screen.get(), "totalRevenue"), QStringLiteral("---"));
        // The failure text must not borrow the wording of the empty state, which would tell the
        // user that there are no bookings when in fact nothing is known.
        QVERIFY(!empty->text().contains("No recent"));
        QVERIFY(empty->text().startsWith(QStringLiteral("Failed to load dashboard")));
        QVERIFY(shown(screen.get(), "stateRetry"));
        // The way to this month belongs to the empty state of today. After a failure the block
        // offers a retry instead.
        QVERIFY(!shown(screen.get(), "viewThisMonthButton"));
    }

    void recentBookingsShowStatuses()
    {
        // The three bookings cover the three payment states and the two report labels. "released"
        // and "approved" both read Approved, while "in_process" reads Pending, and "due" reads
        // Unpaid.
        const QJsonArray recent{
            QJsonObject{{"id", 1}, {"booking_no", "BK-1"}, {"payment_status", "due"}, {"report_status", "released"}},
            QJsonObject{{"id", 2}, {"booking_no", "BK-2"}, {"payment_status", "partial"}, {"report_status", "approved"}},
            QJsonObject{{"id", 3}, {"booking_no", "BK-3"}, {"payment_status", "paid"}, {"report_status", "in_process"}},
        };
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({{"recent_bookings", recent}}));
        auto screen = showScreen();
        QTRY_VERIFY(shown(screen.get(), "recentBookingsTable"));
        auto *table = screen->findChild<RecordTableView *>("recentBookingsTable");
        QVERIFY(table);
        // The expected labels stand in the order of the bookings above, since the loop below uses
        // one index for the row and for both lists.
        const QStringList payment{"Unpaid", "Partial", "Paid"};
        const QStringList report{"Approved", "Approved", "Pending"};
        QTRY_COMPARE(table->model()->rowCount(), 3);
        // A screen reader reads each cell through the table's accessible interface.
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(table);
        QVERIFY(access && access->tableInterface());
        QCOMPARE(access->tableInterface()->rowCount(), 3);
        // Eight columns, as many as the widths that tableColumnWidths expects. A column added to
        // the table has to be added in both places.
        QCOMPARE(access->tableInterface()->columnCount(), 8);
        for (int i = 0; i < 3; ++i) {
            // The booking number is read from the model, but the two statuses through the
            // accessible cell, so a status that was only painted as a coloured pill and had no
            // text would fail here.
            QCOMPARE(table->model()->index(i, RecentBookingsTableModel::BookingNo).data().toString(), QStringLiteral("BK-%1").arg(i + 1));
            QCOMPARE(access->tableInterface()->cellAt(i, RecentBookingsTableModel::Payment)->text(QAccessible::Name), payment[i]);
            QCOMPARE(access->tableInterface()->cellAt(i, RecentBookingsTableModel::Report)->text(QAccessible::Name), report[i]);
            // Rows keep a height of at least 36 pixels, measured as laid out in the view and not
            // taken from a size hint.
            QVERIFY(table->visualRect(table->model()->index(i, 0)).height() >= 36);
        }
        QCOMPARE(access->tableInterface()->columnDescription(RecentBookingsTableModel::Payment), QStringLiteral("PAYMENT STATUS"));
        // Table and cards are two views of the same bookings: the switch must hide one as it shows
        // the other.
        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        QTRY_VERIFY(shown(screen.get(), "recentBookingsCards"));
        QVERIFY(!shown(screen.get(), "recentBookingsTable"));
        QWidget *card = nullptr;
        // The lookup is part of the retried expression, so the pointer is filled as soon as the
        // card exists and is not null when the lines below use it.
        QTRY_VERIFY((card = screen->findChild<QWidget *>("recentCard_0")));
        // The pills on a card show the same labels as the table's cells, but in capitals.
        QCOMPARE(card->findChild<QLabel *>("reportPill")->text(), QStringLiteral("APPROVED"));
        QCOMPARE(card->findChild<QLabel *>("paymentPill")->text(), QStringLiteral("UNPAID"));
        QCOMPARE(screen->findChild<CardListView *>("recentBookingsCards")->cards().size(), 3);
    }

    // The period and the view are choices of one among a few: radio buttons to a screen
    // reader, not check boxes.
    void togglesAreRadioButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("today") << "periodButton_today";
        QTest::newRow("this month") << "periodButton_month";
        QTest::newRow("all time") << "periodButton_all";
        QTest::newRow("table view") << "tableViewButton";
        QTest::newRow("cards view") << "cardsViewButton";
    }
    void togglesAreRadioButtons()
    {
        QFETCH(QString, button);
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({}));
        auto screen = showScreen();
        // The buttons are looked up without waiting for the load, so both toggles have to be there
        // as soon as the screen is shown.
        auto *widget = screen->findChild<QAbstractButton *>(button);
        QVERIFY(widget);
        QAccessibleInterface *access = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(access);
        QCOMPARE(access->role(), QAccessible::RadioButton);
        // The name a screen reader speaks has to be the one set on the button, so the custom role
        // must not lose it.
        QCOMPARE(access->text(QAccessible::Name), widget->accessibleName());
        // A click on the chosen one leaves it chosen.
        widget->click();
        // The second click is the one that matters: a plain checkable button would switch itself
        // off here and leave the group with nothing chosen.
        widget->click();
        QTRY_VERIFY(widget->isChecked());
        QVERIFY(access->state().checked);
    }

    // The session watchdog announces the session state every minute and a reload
    // announces new figures: both write into the blocks on the page, so the table keeps
    // its sideways scroll and the focused row keeps the focus.
    void stateChangesKeepScrollAndFocus()
    {
        // Builds two answers that differ in the patient count and in the payment of the second
        // booking. That booking's row is the focused one, so the reload changes a cell exactly
        // where focus and selection must survive.
        auto answer = [](qint64 patients, const QString &secondPayment) {
            const QJsonArray recent{
                QJsonObject{{"id", 1}, {"booking_no", "BK-1"}, {"payment_status", "paid"}, {"report_status", "pending"}},
                QJsonObject{{"id", 2}, {"booking_no", "BK-2"}, {"payment_status", secondPayment}, {"report_status", "pending"}},
                QJsonObject{{"id", 3}, {"booking_no", "BK-3"}, {"payment_status", "due"}, {"report_status", "approved"}},
            };
            return summary({{"total_patients", patients}, {"recent_bookings", recent}});
        };
        server().onJson("GET", "/api/pathology/dashboard", 200, answer(14, "due"));
        auto screen = std::make_unique<PathologyDashboardScreen>(StateRegistry::instance().dashboard(), StateRegistry::instance().auth());
        // Narrower than the 850 pixels the columns need at the least, so the table has to scroll
        // sideways.
        screen->resize(760, 900);
        screen->show();
        // A widget gets the keyboard focus only in an active window, so without this wait the
        // hasFocus() checks below could not hold.
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        DashboardProvider &dashboard = StateRegistry::instance().dashboard();
        QTRY_VERIFY(dashboard.hasLoaded() && !dashboard.isLoading());
        QTRY_COMPARE(metric(screen.get(), "totalPatients"), QStringLiteral("14"));
        QTRY_VERIFY(shown(screen.get(), "recentBookingsTable"));

        // A QPointer turns null when its widget is destroyed. The later QVERIFY(table) lines
        // therefore prove that the same table is still there and was not replaced by a new one
        // that looks alike.
        QPointer<RecordTableView> table = screen->findChild<RecordTableView *>("recentBookingsTable");
        QVERIFY(table);
        // A scroll bar cuts a value down to its maximum, so the range has to reach 156 before that
        // value can be set and compared.
        QTRY_VERIFY(table->horizontalScrollBar()->maximum() >= 156);
        table->setCurrentIndex(table->model()->index(0, 0));
        table->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(table->hasFocus());
        // Set after the current row and the focus, since both of those may scroll the table
        // themselves.
        table->horizontalScrollBar()->setValue(156);
        // Down the rows, the sideways scroll stays.
        QTest::keyClick(table, Qt::Key_Down);
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(table->horizontalScrollBar()->value(), 156);
        // Reads the selection afresh at each call. The selection is kept apart from the current
        // row, so both are checked: a model reset could restore one and lose the other.
        const auto selectedRows = [&table] {
            QList<int> rows;
            for (const QModelIndex &index : table->selectionModel()->selectedRows())
                rows << index.row();
            return rows;
        };
        QCOMPARE(selectedRows(), QList<int>{1});

        // Emits the announcement directly in place of waiting a minute for the watchdog. The
        // figures are unchanged, so whatever moves in the table afterwards comes from the
        // announcement alone.
        Q_EMIT StateRegistry::instance().auth().changed();
        QTest::qWait(50); // whatever the announcement set off has run
        QVERIFY(table);
        QCOMPARE(table->horizontalScrollBar()->value(), 156);
        QVERIFY(table->hasFocus());
        QCOMPARE(table->currentRow(), 1);

        server().onJson("GET", "/api/pathology/dashboard", 200, answer(15, "paid"));
        // Runs the event loop until the fetch has finished, so the provider holds the second
        // answer before the page is read.
        QCoro::waitFor(dashboard.fetchDashboardMetrics(true));
        QTRY_COMPARE(metric(screen.get(), "totalPatients"), QStringLiteral("15"));
        QVERIFY(table);
        // Shows that the new answer did reach the focused row. Without this, the checks on scroll
        // and focus could pass on a table that was not updated at all.
        QCOMPARE(table->model()->index(1, RecentBookingsTableModel::Payment).data().toString(), QStringLiteral("Paid"));
        QCOMPARE(table->horizontalScrollBar()->value(), 156);
        QVERIFY(table->hasFocus());
        QCOMPARE(table->currentRow(), 1);
        QCOMPARE(selectedRows(), QList<int>{1});
    }

    // The recent bookings' block says what it knows when there are none: nothing yet today
    // (with the way to this month), or nothing for another period.
    void recentBlockEmptyStates_data()
    {
        // The text names the period it speaks for, and the hint and the month button change with
        // it: only today has a shorter period than the one the button leads to.
        QTest::addColumn<QString>("period");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<bool>("monthButton");
        QTest::newRow("today") << "today" << "No recent patient bookings recorded for today."
                               << "Click below or switch to \"This Month\" or \"All Time\" to view previous records." << true;
        QTest::newRow("all time") << "all" << "No recent patient bookings recorded for this period."
                                  << "Start by creating a new booking from the wizard." << false;
    }
    void recentBlockEmptyStates()
    {
        QFETCH(QString, period);
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(bool, monthButton);
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({{"recent_bookings", QJsonArray{}}}));
        auto screen = showScreen();
        DashboardProvider &dashboard = StateRegistry::instance().dashboard();
        QTRY_VERIFY(dashboard.hasLoaded() && !dashboard.isLoading());
        // The screen starts on today, so that row needs no click. Another period needs its own
        // load to finish before the block's text can be judged.
        if (period != QLatin1String("today")) {
            screen->findChild<QPushButton *>("periodButton_" + period)->click();
            QTRY_COMPARE(server().requests("GET", "/api/pathology/dashboard").size(), 2);
            // hasLoaded() was already true after the first load, so it cannot tell when the second
            // has arrived. The wait is on figuresLoaded() instead.
            QTRY_VERIFY(dashboard.figuresLoaded() && !dashboard.isLoading());
        }
        auto *state = screen->findChild<StateView *>("recentState");
        QVERIFY(state);
        QTRY_COMPARE(state->face(), StateView::Face::empty);
        QCOMPARE(state->emptyText(), text);
        QVERIFY(shown(screen.get(), "stateEmptyHint"));
        QCOMPARE(screen->findChild<QLabel *>("stateEmptyHint")->text(), hint);
        // The way to a new booking is offered in both empty states, unlike the month button.
        QVERIFY(shown(screen.get(), "emptyNewBookingButton"));
        QCOMPARE(shown(screen.get(), "viewThisMonthButton"), monthButton);
        // The rest follows the month button, so a row without it ends here.
        if (!monthButton)
            return;
        // Counted just before the click, so the check asks for exactly one more request, however
        // many came before.
        const qsizetype before = server().requests("GET", "/api/pathology/dashboard").size();
        screen->findChild<QPushButton *>("viewThisMonthButton")->click();
        QTRY_COMPARE(server().requests("GET", "/api/pathology/dashboard").size(), before + 1);
        QCOMPARE(server().requests("GET", "/api/pathology/dashboard").last().query, QStringLiteral("period=month"));
    }

    // F5 loads the dashboard again wherever the focus is, the recent bookings' table too.
    void f5Reloads_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("period toggle") << "periodButton_today";
        QTest::newRow("recent bookings table") << "recentBookingsTable";
    }
    void f5Reloads()
    {
        QFETCH(QString, focus);
        // One booking is enough to make the table appear. With none, the empty state would stand
        // in its place and the table could not take the focus.
        const QJsonArray recent{QJsonObject{{"id", 1}, {"booking_no", "BK-1"}}};
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({{"recent_bookings", recent}}));
        auto screen = showScreen();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        DashboardProvider &dashboard = StateRegistry::instance().dashboard();
        QTRY_VERIFY(dashboard.hasLoaded() && !dashboard.isLoading());
        QTRY_VERIFY(shown(screen.get(), "recentBookingsTable"));
        auto *target = screen->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(target->hasFocus());
        const qsizetype before = server().requests("GET", "/api/pathology/dashboard").size();
        // The key is sent to the focused widget itself, so a table that kept F5 for its own use
        // would fail its row.
        QTest::keyClick(target, Qt::Key_F5);
        QTRY_COMPARE(server().requests("GET", "/api/pathology/dashboard").size(), before + 1);
    }

    void tableColumnWidths_data()
    {
        QTest::addColumn<qreal>("available");
        QTest::addColumn<QList<qreal>>("widths");
        // Five columns are fixed: 40 + 85 + 95 + 95 + 95 = 410. The other three share the rest by
        // 22, 38 and 40 percent. With 600 available the total stays at 850, so 440 are shared:
        // 96.8, 167.2 and 176.
        QTest::newRow("600 keeps 850") << qreal(600) << QList<qreal>{40, 96.8, 167.2, 176, 85, 95, 95, 95};
        // Above the minimum the whole width is used: 1210 - 410 leaves 800, shared as 176, 304 and
        // 320.
        QTest::newRow("1210") << qreal(1210) << QList<qreal>{40, 176, 304, 320, 85, 95, 95, 95};
    }
    void tableColumnWidths()
    {
        QFETCH(qreal, available);
        QFETCH(QList<qreal>, widths);
        const QList<qreal> got = RecentBookingsViews::columnWidths(available);
        // The sizes are compared first because the loop below indexes both lists by the length of
        // one.
        QCOMPARE(got.size(), widths.size());
        // Widths that come from a percentage are compared with a tolerance, since 96.8 and 167.2
        // have no exact binary form. The index in the message names the column that is off.
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(qFuzzyCompare(got[i], widths[i]), qPrintable(QString::number(i)));
    }

    void printSheetHandsTheChoiceAfterClosing()
    {
        QWidget host;
        host.resize(900, 800);
        host.show();
        QList<QStringList> saved, printed;
        bool closedBeforeCall = false;
        // Declared before the options because the save callback captures it by reference. The
        // callback reads it when it runs, by which time open() has returned and the pointer is
        // set.
        ModalOverlay *overlay = nullptr;
        // Builds fresh options for each opening, while the callbacks all write to the same lists.
        // After the second opening the lists therefore still show whether anything more was
        // called.
        auto options = [&] {
            StandardPrintModal::Options o;
            o.title = "Diagnostic Report Print";
            o.documentNo = "BK-77";
            // The callbacks are coroutines and take their arguments by value, so each has its own
            // copies in its frame. What they capture by reference are locals of the test, which
            // have to outlive the call.
            o.onSave = [&](QString paper, QString format) -> QCoro::Task<void> {
                // Records whether the sheet was already closed at the moment of the call. Asking
                // after the call would not tell which of the two came first.
                closedBeforeCall = overlay && overlay->isFinished();
                saved << QStringList{paper, format};
                co_return;
            };
            o.onPrint = [&](QString paper, QString format) -> QCoro::Task<void> {
                printed << QStringList{paper, format};
                co_return;
            };
            return o;
        };
        overlay = StandardPrintModal::open(&host, options());
        auto *sheet = qobject_cast<StandardPrintModal *>(overlay->content());
        QVERIFY(sheet);
        sheet->findChild<QAbstractButton *>("paperTile_legal")->click();
        sheet->findChild<QRadioButton *>("formatRadio_without_header_footer")->click();
        // Both buttons name the chosen paper, so their text has to follow the tile that was
        // clicked.
        QCOMPARE(sheet->findChild<QAbstractButton *>("saveButton")->text(), QStringLiteral("Save Legal PDF..."));
        QCOMPARE(sheet->findChild<QAbstractButton *>("printButton")->text(), QStringLiteral("Print Legal"));
        QVERIFY(sheet->findChild<QLabel *>("paperInfo")->text().startsWith("Legal Format: Long format"));
        sheet->findChild<QAbstractButton *>("saveButton")->click();
        QTRY_COMPARE(saved.size(), 1);
        QCOMPARE(saved.first(), QStringList({"legal", "without_header_footer"}));
        QVERIFY(closedBeforeCall);
        // Saving must not print as well: each button calls its own callback only.
        QVERIFY(printed.isEmpty());

        // Every opening starts again from A4 with header and footer.
        overlay = StandardPrintModal::open(&host, options());
        sheet = qobject_cast<StandardPrintModal *>(overlay->content());
        // The first opening ended on legal without header and footer, so a choice carried over
        // from it would show here.
        QCOMPARE(sheet->selectedPaper(), QStringLiteral("a4"));
        QCOMPARE(sheet->selectedFormat(), QStringLiteral("with_header_footer"));
        QVERIFY(sheet->findChild<QAbstractButton *>("paperTile_a4")->isChecked());
        QVERIFY(sheet->findChild<QRadioButton *>("formatRadio_with_header_footer")->isChecked());
        // These options set no WhatsApp callback, and the row is then not made at all, rather than
        // made and hidden.
        QVERIFY(!sheet->findChild<QWidget *>("whatsAppRow"));
        // The close button calls nothing.
        QPointer<ModalOverlay> second(overlay);
        sheet->findChild<QToolButton *>("printSheetClose")->click();
        // The overlay counts as finished right at the click but is deleted later, from the event
        // loop. That is why the next line waits for the pointer to turn null.
        QVERIFY(second->isFinished());
        QTRY_VERIFY(second.isNull());
        QCOMPARE(saved.size(), 1);
        QVERIFY(printed.isEmpty());
    }

    // With room for every row the sheet shows them all, the last one whole, and does not
    // scroll; only a window too low for them makes the choices scroll.
    void printSheetScrollsOnlyWhenTooLow_data()
    {
        // Each row is the size of the host window. The narrow one checks that text wrapped to 560
        // pixels still fits in height without scrolling.
        QTest::addColumn<QSize>("window");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("1000 x 1000") << QSize(1000, 1000) << false;
        QTest::newRow("1000 x 700") << QSize(1000, 700) << false;
        QTest::newRow("narrow, 560 x 900") << QSize(560, 900) << false;
        QTest::newRow("1000 x 520") << QSize(1000, 520) << true;
    }
    void printSheetScrollsOnlyWhenTooLow()
    {
        QFETCH(QSize, window);
        QFETCH(bool, scrolls);
        QWidget host;
        host.resize(window);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        StandardPrintModal::Options options;
        options.title = "Diagnostic Report Print";
        options.documentNo = "BK-1412";
        options.subtitle = QStringLiteral("Patient: Ananya Iyer");
        // Setting this callback is what adds the WhatsApp row, the last one on the sheet. The
        // subtitle and this row make the sheet taller, which is the harder case for fitting.
        options.onWhatsApp = [] {};
        ModalOverlay *overlay = StandardPrintModal::open(&host, options);
        auto *sheet = qobject_cast<StandardPrintModal *>(overlay->content());
        auto *scroll = sheet->findChild<QScrollArea *>("printSheetScroll");
        auto *lastRow = sheet->findChild<QWidget *>("whatsAppRow");
        // Gives the event loop time to finish the layout, since positions and scroll ranges are
        // read below without a retry.
        QTest::qWait(50);
        QVERIFY(host.rect().contains(sheet->geometry()));
        // Maps the last row into the coordinates of the viewport and asks for its whole rectangle,
        // so a row cut off at the lower edge counts as out of view. It measures at each call and
        // can be used again after scrolling.
        const auto lastRowInView = [&] {
            const QRect inViewport(lastRow->mapTo(scroll->viewport(), QPoint()), lastRow->size());
            return scroll->viewport()->rect().contains(inViewport);
        };
        if (!scrolls) {
            QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
            QVERIFY(!scroll->verticalScrollBar()->isVisible());
            QVERIFY(lastRowInView());
        } else {
            QVERIFY(scroll->verticalScrollBar()->isVisible());
            QVERIFY(scroll->verticalScrollBar()->maximum() > 0);
            QVERIFY(!lastRowInView());
            // Scrolled to the end, the last row has to come fully into view: a low window may hide
            // choices at first but must not put them out of reach.
            scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            QVERIFY(lastRowInView());
        }
    }

    // The radio button of the chosen format is drawn in that format's colour.
    void chosenFormatRadioTakesItsColour()
    {
        QWidget host;
        host.resize(1000, 900);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        StandardPrintModal::Options options;
        options.title = "Invoice Print";
        options.documentNo = "INV-9";
        auto *sheet = qobject_cast<StandardPrintModal *>(StandardPrintModal::open(&host, options)->content());
        auto *complete = sheet->findChild<QRadioButton *>("formatRadio_with_header_footer");
        auto *preprinted = sheet->findChild<QRadioButton *>("formatRadio_without_header_footer");
        // Renders the widget and takes the pixel at its centre, where the dot is drawn. The centre
        // comes from the image's own size and not the widget's, so it also holds on a screen with
        // a scale factor.
        const auto dot = [](QWidget *radio) {
            const QImage image = radio->grab().toImage();
            return image.pixelColor(image.width() / 2, image.height() / 2).rgb();
        };
        const QRgb amber = QColor(0xD9, 0x77, 0x06).rgb();
        // The format with header and footer is chosen when the sheet opens, so it shows the accent
        // colour while the centre of the other stays white. The click below swaps the two and
        // brings in the second format's own colour.
        QCOMPARE(dot(complete), AppTheme::accent.rgb());
        QCOMPARE(dot(preprinted), QColor(Qt::white).rgb());
        preprinted->click();
        QCOMPARE(dot(preprinted), amber);
        QCOMPARE(dot(complete), QColor(Qt::white).rgb());
    }

    void drawerSignOutReturnsToSignIn()
    {
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({}));
        // The session goes into storage before QuillonApp is made, as the app is expected to come
        // up on the shell without a sign-in. The token is saved by a task, so the test waits for
        // it before going on.
        StorageService::saveSessionTimeoutHours(24);
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        // The name starts with blanks and a small letter on purpose: the avatar must skip the
        // blanks and show a capital A.
        StorageService::saveUser(*UserModel::fromJson({{"id", 5}, {"name", "  asha Rao"}, {"role", "admin"}, {"pathology_id", 2},
                                                        {"pathology_name", "Sunrise Diagnostics"}}));
        QuillonApp root;
        root.show();
        NavigationStack *stack = root.navigationStack();
        NavigationShell *shell = nullptr;
        QTRY_VERIFY((shell = qobject_cast<NavigationShell *>(stack->top())));

        // The page given to the drawer decides which entry is marked as current: for the booking
        // wizard that is entry 1, and entry 0 must then be unmarked.
        ModalOverlay *overlay = AppDrawer::open(shell, Page::bookingWizard);
        auto *drawer = qobject_cast<AppDrawer *>(overlay->content());
        QVERIFY(drawer);
        // For this admin the line under the name shows the laboratory's name and not the role.
        QCOMPARE(drawer->findChild<ElidedLabel *>("drawerUserRole")->text(), QStringLiteral("Sunrise Diagnostics"));
        QCOMPARE(drawer->findChild<QLabel *>("drawerAvatar")->property("initialShown").toString(), QStringLiteral("A"));
        QVERIFY(drawer->findChild<QPushButton *>("drawerEntry_1")->property("current").toBool());
        QVERIFY(!drawer->findChild<QPushButton *>("drawerEntry_0")->property("current").toBool());

        drawer->findChild<QPushButton *>("drawerLogout")->click();
        // The count matters as much as the page: with the sign-in screen alone on the stack there
        // is no signed-in page left beneath it to go back to.
        QTRY_VERIFY(stack->count() == 1 && qobject_cast<LoginScreen *>(stack->top()));
        // Signing out has to clear the stored user and also the provider's figures. The provider
        // lives in the registry and outlasts the shell, so the next user would otherwise meet the
        // last one's bookings.
        QVERIFY(!StorageService::getUser());
        QVERIFY(StateRegistry::instance().dashboard().recentBookings().isEmpty());
        QVERIFY(!StateRegistry::instance().dashboard().hasLoaded());
    }

    void drawerEntriesSwitchPages()
    {
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({}));
        StorageService::saveSessionTimeoutHours(24);
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        StorageService::saveUser(*UserModel::fromJson({{"id", 5}, {"name", "Asha"}, {"role", "admin"}}));
        QuillonApp root;
        root.show();
        NavigationShell *shell = nullptr;
        QTRY_VERIFY((shell = qobject_cast<NavigationShell *>(root.navigationStack()->top())));

        ModalOverlay *overlay = AppDrawer::open(shell, Page::dashboard);
        auto *drawer = qobject_cast<AppDrawer *>(overlay->content());
        drawer->findChild<QPushButton *>("drawerTestManagement")->click();
        // Test management both switches the page and has a sub-menu, so the drawer stays open
        // after the click. A plain entry such as the one below switches the page and closes the
        // drawer.
        QCOMPARE(shell->currentTab(), Page::testManagement);
        QVERIFY(!overlay->isFinished());
        drawer->findChild<QPushButton *>("drawerEntry_16")->click();
        QCOMPARE(shell->currentTab(), Page::whatsAppPairing);
        QVERIFY(overlay->isFinished());

        // Reopened, the sub-menu starts closed.
        drawer = qobject_cast<AppDrawer *>(AppDrawer::open(shell, Page::whatsAppPairing)->content());
        QVERIFY(!drawer->isTestOpen());
        // isHidden() asks about the sub-menu itself and not about the widgets above it, so the
        // answer does not depend on whether the drawer is on screen yet.
        QVERIFY(drawer->findChild<QWidget *>("drawerTestSubMenu")->isHidden());
    }

    // "Track Sample" on a recent booking opens the tracking page of its first sample over
    // the frame, from the cards and from the table's row actions; "Back" returns to the
    // dashboard.
    void trackSampleOpensTheTrackingPage_data()
    {
        QTest::addColumn<QString>("view");
        QTest::newRow("cards") << "cards";
        QTest::newRow("table") << "table";
    }
    void trackSampleOpensTheTrackingPage()
    {
        QFETCH(QString, view);
        // The first booking has no samples and the second has two, so the test covers both the
        // disabled action and the choice of the first barcode, S-2207 and not E-2208.
        const QJsonArray recent{
            QJsonObject{{"id", 1}, {"booking_no", "BK-1"}, {"samples", QJsonArray{}}},
            QJsonObject{{"id", 2}, {"booking_no", "BK-2"},
                        {"samples", QJsonArray{QJsonObject{{"sample_type", QJsonObject{{"name", "Serum"}}}, {"barcode", "S-2207"}},
                                               QJsonObject{{"sample_type", QJsonObject{{"name", "EDTA"}}}, {"barcode", "E-2208"}}}}},
        };
        server().onJson("GET", "/api/pathology/dashboard", 200, summary({{"recent_bookings", recent}}));
        StorageService::saveSessionTimeoutHours(24);
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        StorageService::saveUser(*UserModel::fromJson({{"id", 5}, {"name", "Asha"}, {"role", "admin"}}));
        QuillonApp root;
        root.resize(1366, 768);
        root.show();
        NavigationStack *stack = root.navigationStack();
        NavigationShell *shell = nullptr;
        QTRY_VERIFY((shell = qobject_cast<NavigationShell *>(stack->top())));
        auto *dashboard = shell->findChild<PathologyDashboardScreen *>();
        QVERIFY(dashboard);
        auto *table = dashboard->findChild<RecordTableView *>("recentBookingsTable");
        // The rows have to be there before an index is taken, as an index into an empty model
        // would be invalid.
        QTRY_COMPARE(table->model()->rowCount(), 2);

        // Row 1 is BK-2, the booking with samples. The cards branch reaches the same booking as
        // recentCard_1.
        const QModelIndex second = table->model()->index(1, 0);
        if (view == QLatin1String("cards")) {
            dashboard->findChild<QAbstractButton *>("cardsViewButton")->click();
            QWidget *card = nullptr;
            QTRY_VERIFY((card = dashboard->findChild<QWidget *>("recentCard_1")));
            // A booking without a barcode has no sample to track: none is made up from its id.
            auto *untracked = dashboard->findChild<QWidget *>("recentCard_0")->findChild<QPushButton *>("rowAction_track");
            QVERIFY(untracked && !untracked->isEnabled());
            auto *track = card->findChild<QPushButton *>("rowAction_track");
            QVERIFY(track && track->isVisible());
            QCOMPARE(track->accessibleName(), QStringLiteral("Track Sample"));
            track->click();
        } else {
            // The table offers the same action in the row's menu; it runs through RowActions.
            auto *actions = dashboard->findChild<RowActions *>();
            QVERIFY(actions);
            // Actions are triggered by position, so the count and the text at position 1 are
            // checked first. A new order in the menu then fails here and does not run another
            // action.
            QCOMPARE(actions->actions().size(), 2);
            QCOMPARE(actions->actions().at(1).text, QStringLiteral("Track Sample"));
            actions->trigger(1, second);
        }
        SampleTrackingScreen *tracking = nullptr;
        QTRY_VERIFY((tracking = qobject_cast<SampleTrackingScreen *>(stack->top())));
        // The barcode has to arrive in the page's state, in its search field and in its heading,
        // so a page that opened without taking it over would fail.
        QCOMPARE(tracking->activeBarcode(), QStringLiteral("S-2207"));
        QCOMPARE(tracking->findChild<QLineEdit *>("barcodeField")->text(), QStringLiteral("S-2207"));
        QCOMPARE(tracking->findChild<QLabel *>("lifecycleHeading")->text(), QStringLiteral("Sample Lifecycle Status (S-2207)"));

        tracking->findChild<QToolButton *>("trackingBack")->click();
        // Comparing against the shell's own pointer shows that the tracking page lay over it and
        // that Back uncovered the same shell. The cast is needed because the macro compares two
        // values of one type.
        QTRY_COMPARE(stack->top(), static_cast<QWidget *>(shell));
        QCOMPARE(shell->currentTab(), Page::dashboard);
    }
};

// Creates the QApplication that initTestCase styles, then runs the slots. The moc file has to be
// included below because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestUiDashboard)
#include "tst_ui_dashboard.moc"
