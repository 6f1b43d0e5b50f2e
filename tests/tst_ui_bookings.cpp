/*
 * Drives the bookings page against a fake laboratory server and checks what the page shows, what
 * it sends and how it reports the outcome. A test usually registers the server's answers, calls
 * show() to build the page and wait for the first load, then acts on widgets found by object name
 * or through a row action, and reads back labels, overlays and recorded requests. The provider
 * comes from the shared StateRegistry, while the screen, the file dialogs and the document handler
 * belong to the test object. Answers must be registered before the step that triggers their
 * request. Outcomes that arrive later are polled with the QTRY macros, and the absence of a
 * request is checked after a short fixed wait.
 */
#include "models/BookingsTableModel.h"
#include "models/ListPageProxy.h"
#include "models/ListRoles.h"
#include "providers/BookingsListProvider.h"
#include "providers/StateRegistry.h"
#include "frame/AppDrawer.h"
#include "screens/bookings/AllBookingsScreen.h"
#include "screens/bookings/BookingCard.h"
#include "screens/bookings/BookingDispatch.h"
#include "screens/bookings/BookingsTableViews.h"
#include "services/DocumentHandler.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/StandardPrintModal.h"
#include "widgets/StateView.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "RowsInView.h"

#include "DocumentFakes.h"
#include "SettledPayment.h"
#include "SignedInCase.h"
#include "RowActionProbe.h"
#include "UiProbes.h"

#include <QAccessible>
#include <QComboBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>
#include <optional>
#include <numeric>

namespace {

// Has the header and the end marker of a PDF with 300 blanks between them and no objects, so it
// suits tests that fetch, save or hand over a document, not tests that would draw a page.
QByteArray pdf()
{
    return "%PDF-1.4\n" + QByteArray(300, ' ') + "\n%%EOF\n";
}

// The amounts stay at 250 paid of 1000 whatever payment status is passed, so booking(1, "paid")
// still carries a due of 750. A test whose result depends on the money overwrites these keys
// itself. No invoice_id, report_id, samples or patient object is set, which the document,
// dispatch, summary and e-mail tests rely on as their starting point.
QJsonObject booking(int id, const QString &payment = QStringLiteral("unpaid"), const QString &report = QStringLiteral("pending"))
{
    return QJsonObject{{"id", id},
                       {"booking_no", QStringLiteral("BK-%1").arg(id)},
                       {"patient_name", QStringLiteral("Patient %1").arg(id)},
                       {"patient_phone", "9876500000"},
                       {"doctor_name", "Dr. Mehta"},
                       {"net_amount", 1000},
                       {"paid_amount", 250},
                       {"due_amount", 750},
                       {"payment_status", payment},
                       {"report_status", report},
                       {"created_at", "2026-03-05T15:07:00"}};
}

// Wraps the rows in the success/data envelope that the list request expects; a bare array would
// not have the same shape as the answers used for the other routes.
QJsonObject listOf(const QJsonArray &rows) { return QJsonObject{{"success", true}, {"data", rows}}; }

// Buttons laid side by side: those on one line must share their top and every one the
// same height, so their labels stand on one baseline.
void verifyOneLine(const QList<QWidget *> &buttons)
{
    // A single button would pass the comparisons below without proving anything, so at least two
    // are required. A failing QVERIFY returns from this helper alone; a caller with further steps
    // has to look at QTest::currentTestFailed() itself.
    QVERIFY(buttons.size() > 1);
    const int height = buttons.first()->height();
    for (QWidget *a : buttons) {
        QVERIFY2(a->height() == height, qPrintable(a->objectName()));
        for (QWidget *b : buttons) {
            // Global coordinates make buttons with different parents comparable.
            const QRect ra(a->mapToGlobal(QPoint(0, 0)), a->size());
            const QRect rb(b->mapToGlobal(QPoint(0, 0)), b->size());
            // Two buttons count as being on one line when their vertical spans overlap. With a
            // height of 30, a button at top 100 ends at 129: one at top 110 overlaps it and fails
            // for its different top, while one at top 140 has wrapped to the next line and is not
            // compared.
            if (ra.top() <= rb.bottom() && rb.top() <= ra.bottom())
                QVERIFY2(ra.top() == rb.top(), qPrintable(a->objectName() + QStringLiteral(" / ") + b->objectName()));
        }
    }
}

// A widget's box in global coordinates.
QRect globalBox(const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

} // namespace

// Holds what one test's page needs: the fakes standing in for the system's dialogs and document
// programs, a temporary folder for saved files, and the page itself. The page is declared last, so
// even plain destruction of the object ends it before the fakes it may still use.
class TestUiBookings : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // Without a usable temporary folder the paths given to the save dialog would be
        // meaningless, so this is checked before the fakes are put in place.
        QVERIFY(dir.isValid());
        DocumentFakes::install(dialogs, handler);
        // Opening a document reports failure by default, yet the attempt is still recorded in
        // handler.opened. That is why the save test can expect a path there and the print test can
        // count one attempt.
        handler.openWorks = false;
    }
    void finish() override
    {
        // The page goes first, so nothing it still runs can reach for the dialogs or the handler
        // after the fakes are removed. In a test that has already reset the page this does
        // nothing.
        screen.reset();
        DocumentFakes::remove();
    }
    FakeFileDialogs dialogs;
    FakeDocumentHandler handler;
    QTemporaryDir dir;
    std::unique_ptr<AllBookingsScreen> screen;

    // Builds the page on the given rows and returns once the provider reports them loaded, so
    // callers can read the count and the table at once. It also leaves one list request in the
    // server's record; tests that count a later reload clear the record first or expect that one.
    // It suits successful first loads: a failing one would keep it waiting until the timeout.
    AllBookingsScreen *show(const QJsonArray &rows, QSize size = QSize(1300, 800))
    {
        // Registered before the screen exists, because the load starts with the page and would
        // otherwise meet a route without these rows.
        server().onJson("GET", "/api/pathology/bookings", 200, listOf(rows));
        screen = std::make_unique<AllBookingsScreen>(StateRegistry::instance().bookingsList());
        screen->resize(size);
        screen->show();
        // The QTRY macros leave the enclosing function with a bare return, which does not compile
        // in a function that returns a pointer. The lambda gives them a void function to leave. On
        // a timeout the test is marked failed, but show() itself carries on and still returns the
        // page.
        [&] { QTRY_VERIFY(StateRegistry::instance().bookingsList().bookings().status() == LoadStatus::loaded); }();
        return screen.get();
    }
    // Reads the label as shown, words included, so singular and plural are checked too: "1
    // Booking" against "2 Bookings". It is empty while nothing is known of the list.
    QString count() const { return screen->findChild<QLabel *>("bookingsCount")->text(); }
    StateView::Face face() const { return screen->findChild<StateView *>("bookingsState")->face(); }
    // The view's model holds the rows of the current page after filtering, so rowCount() on it
    // gives at most one page and not the number of bookings loaded.
    RecordTableView *table() const { return screen->findChild<RecordTableView *>("bookingsTable"); }
    // The parse result is dereferenced without a check, so the object passed in must be one that
    // BookingModel::fromJson accepts. The objects made by booking() serve for this.
    BookingModel model(const QJsonObject &json) const { return *BookingModel::fromJson(json); }
    // Runs a row action on the list's first booking, as the row's context menu does.
    bool act(const QString &key) const
    {
        // The index comes from the page model, so "first" means the first row of the current page
        // after the chips and the search. The tests below show a single booking when they use it,
        // or do not depend on which row it is. A false result says the action could not be run and
        // is checked by the caller.
        return RowActionProbe::run(*screen->listPage()->rowActions(), key, screen->pageModel()->index(0, 0));
    }

private Q_SLOTS:
    // QTest runs this once before the first test, so the application's fonts and paddings are in
    // force before a widget is built. The column, height and overlap checks measure real geometry
    // and would otherwise measure the platform's default style.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }


    // ---- The list -------------------------------------------------------------------

    // At a desk's 1366x768 window (the page 1096x678 beside the drawer) and larger, the
    // search and the tabs leave at least eight rows in view.
    void eightRowsInView_data() { deskPageRows(); }
    // The sizes come from the shared deskPageRows() table. Twenty bookings are more than the eight
    // that must be in view and fewer than a page of fifty, so neither a lack of rows nor the pager
    // affects the result.
    void eightRowsInView()
    {
        QFETCH(QSize, size);
        QJsonArray rows;
        for (int id = 1; id <= 20; ++id)
            rows.append(booking(id));
        show(rows, size);
        verifyEightRowsInView(table());
    }

    void listShowsTheLoadedRows()
    {
        // The three bookings differ in payment and report status, so the totals below show that
        // the "All" chip and the count do not depend on the status.
        show({booking(1, "paid", "approved"), booking(2), booking(3, "partial")});
        QCOMPARE(server().requests("GET", "/api/pathology/bookings").size(), 1);
        QCOMPARE(count(), QStringLiteral("3 Bookings"));
        QCOMPARE(screen->findChild<QRadioButton *>("statusChip_all")->text(), QStringLiteral("All (3)"));
        QCOMPARE(face(), StateView::Face::content);
        QCOMPARE(table()->model()->rowCount(), 3);
        const QModelIndex first = table()->model()->index(0, BookingsTableModel::Booking);
        QCOMPARE(first.data().toString(), QStringLiteral("BK-1"));
        // The raw time 2026-03-05T15:07:00 is shown with the day first and a twelve-hour clock:
        // 15:07 becomes 3:07 PM.
        QCOMPARE(first.data(ListRoles::Detail).toString(), QStringLiteral("05 Mar 2026, 3:07 PM"));
        // The pill shows the payment word of the third booking, "partial", with a capital; the
        // view is handed the finished text through a role rather than the raw status.
        QCOMPARE(table()->model()->index(2, BookingsTableModel::Payment).data(ListRoles::PillText).toString(), QStringLiteral("Partial"));
        QCOMPARE(table()->model()->headerData(BookingsTableModel::Actions, Qt::Horizontal).toString(), QStringLiteral("ACTIONS"));
    }

    void chipsNarrowTheRows_data()
    {
        QTest::addColumn<QString>("chip");
        QTest::addColumn<QString>("count");
        // The expected counts follow from the three rows the test loads: PAID/approved,
        // Due/in_process and unpaid/pending. "paid" finds the first whatever its letter case,
        // "partial" finds none, and "unpaid" takes both the unpaid row and the one marked Due.
        QTest::newRow("Paid") << "paid" << "1 Booking";
        QTest::newRow("Partial Due") << "partial" << "0 Bookings";
        QTest::newRow("Unpaid, with due") << "unpaid" << "2 Bookings";
        // On the report side one row is approved; the pending chip takes the pending row and the
        // one in process, which gives two.
        QTest::newRow("Reports Approved") << "approved" << "1 Booking";
        QTest::newRow("Reports Pending, with in process") << "pending" << "2 Bookings";
    }
    void chipsNarrowTheRows()
    {
        QFETCH(QString, chip);
        QFETCH(QString, count);
        show({booking(1, "PAID", "approved"), booking(2, "Due", "in_process"), booking(3, "unpaid", "pending")});
        screen->findChild<QRadioButton *>("statusChip_" + chip)->click();
        // The fetched variable named count hides the member function of that name, so the function
        // has to be reached through this.
        QCOMPARE(this->count(), count);
        QCOMPARE(screen->statusFilter(), chip);
        // "0 Bookings" is the one expected text that begins with a zero, so the first character is
        // enough to tell whether the empty face or the rows should show.
        QCOMPARE(face(), count.startsWith('0') ? StateView::Face::empty : StateView::Face::content);
        // The "All" chip still counts every loaded row, and no request was sent.
        QCOMPARE(screen->findChild<QRadioButton *>("statusChip_all")->text(), QStringLiteral("All (3)"));
        QCOMPARE(server().requests("GET", "/api/pathology/bookings").size(), 1);
    }

    void searchNarrowsTheLoadedRows()
    {
        show({booking(1234), booking(77)});
        // Typed in lower case and cut short, "bk-12" must still find BK-1234 and leave out BK-77:
        // the search ignores case and matches part of the number.
        screen->findChild<QLineEdit *>("bookingsSearch")->setText(QStringLiteral("bk-12"));
        QCOMPARE(count(), QStringLiteral("1 Booking"));
        QCOMPARE(table()->model()->index(0, BookingsTableModel::Booking).data().toString(), QStringLiteral("BK-1234"));
        // Still the one request of the first load, which shows that the search filters the rows
        // already in memory.
        QCOMPARE(server().requests("GET", "/api/pathology/bookings").size(), 1);
    }

    // With 120 bookings the pages hold 50, 50 and 20 rows. Pages are numbered from 1, so page 3
    // begins after 2 × 50 rows and its first position reads 101: positions run through the whole
    // list and do not start again on a page.
    void pagerMovesThroughFifties()
    {
        QJsonArray rows;
        for (int i = 1; i <= 120; ++i)
            rows << booking(i);
        show(rows);
        QCOMPARE(table()->model()->rowCount(), 50);
        screen->pageModel()->setRequestedPage(3);
        QCOMPARE(table()->model()->rowCount(), 20);
        QCOMPARE(table()->model()->index(0, BookingsTableModel::Position).data().toString(), QStringLiteral("101"));
    }

    void failedReloadKeepsTheRowsAndSaysSo()
    {
        show({booking(1), booking(2)});
        // Replaces the good answer that show() registered, so the first load succeeds and the
        // refresh alone fails.
        server().onJson("GET", "/api/pathology/bookings", 500, QJsonObject{{"success", false}, {"message", "Server Error"}});
        screen->findChild<QToolButton *>("refreshButton")->click();
        // The click merely starts the request. Without waiting for the failed status the next
        // checks would read the page as it stood before the answer and pass for the wrong reason.
        QTRY_COMPARE(StateRegistry::instance().bookingsList().bookings().status(), LoadStatus::failed);
        QCOMPARE(count(), QStringLiteral("2 Bookings"));
        QCOMPARE(face(), StateView::Face::content);
        // The bar's text has two parts: the page's own words on what could not be done, then the
        // server's message. They are checked apart, so the wording between them may change.
        QVERIFY(failureBarText(screen.get()).startsWith(QStringLiteral("Could not refresh the bookings:")));
        QVERIFY(failureBarText(screen.get()).contains(QStringLiteral("Server Error")));
    }

    void firstLoadFailureOffersRetry()
    {
        server().onJson("GET", "/api/pathology/bookings", 500, QJsonObject{{"success", false}, {"message", "Server Error"}});
        // The page is built by hand here because show() waits for the loaded status, which a
        // failing first load does not reach.
        screen = std::make_unique<AllBookingsScreen>(StateRegistry::instance().bookingsList());
        screen->show();
        QTRY_COMPARE(face(), StateView::Face::failed);
        // Nothing is known of the bookings: neither the count nor the chip says "0".
        QCOMPARE(count(), QString());
        QCOMPARE(screen->findChild<QRadioButton *>("statusChip_all")->text(), QStringLiteral("All (---)"));
        server().onJson("GET", "/api/pathology/bookings", 200, listOf({booking(5)}));
        // Emits the state view's signal directly instead of pressing its button, so this checks
        // that the page listens to a retry, whatever the button looks like. The good answer has to
        // be registered before it, since the signal starts the new load.
        emit screen->findChild<StateView *>("bookingsState")->retry();
        QTRY_COMPARE(count(), QStringLiteral("1 Booking"));
        QCOMPARE(face(), StateView::Face::content);
        QCOMPARE(screen->findChild<QRadioButton *>("statusChip_all")->text(), QStringLiteral("All (1)"));
    }

    void tableColumnWidths()
    {
        // Wide: the shared columns split what the fixed ones leave.
        const QList<qreal> wide = BookingsTableViews::columnWidths(1400);
        // The fixed columns take 38 + 80 + 85 + 200 = 403, which leaves 997 of 1400. The four
        // shared columns split that by 0.225, 0.325, 0.25 and 0.2: 224.325, 324.025, 249.25 and
        // 199.4.
        const QList<qreal> expected{38, 224.325, 324.025, 249.25, 199.4, 80, 85, 200};
        QCOMPARE(wide.size(), expected.size());
        // The shares are products of floating-point numbers, so they are compared with a relative
        // tolerance. On failure the message is the index of the wrong column.
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(qFuzzyCompare(wide[i], expected[i]), qPrintable(QString::number(i)));

        // Narrower: the booking column keeps the room its time needs, the other three share
        // the rest in their proportions, and the whole still fills the width.
        const int timeRoom = BookingsTableViews::bookingColumnMinWidth();
        // Guards the case itself. With 403 taken by the fixed columns, the booking column's plain
        // share at 1000 would be 0.225 × 597 = 134.325; if the time needed no more than that, the
        // checks below would not reach the minimum at all. The room depends on the font, so it is
        // read from the code rather than written as a number.
        QVERIFY(timeRoom > 0.225 * (1000 - BookingsTableViews::fixedColumnsWidth));
        const QList<qreal> middle = BookingsTableViews::columnWidths(1000);
        QCOMPARE(middle[1], qreal(timeRoom));
        QVERIFY(qFuzzyCompare(std::accumulate(middle.begin(), middle.end(), 0.0), 1000.0));
        // The first of these shares is 0.325 and the last 0.2, so their widths must keep the ratio
        // 1.625 even after the booking column has taken more than its part.
        QVERIFY(qFuzzyCompare(middle[2] / middle[4], 0.325 / 0.2));

        // Narrowest: at least 780, wider when the time and the others' floor need it; it
        // scrolls sideways.
        const QList<qreal> narrow = BookingsTableViews::columnWidths(600);
        // Below the minimum the layout is worked out as if the width were 780. The three other
        // shared columns keep 0.775 of what the fixed ones leave, 0.775 × 377 = 292.175, and the
        // booking column gets its full time room. The sum, 695.175 plus that room, passes 780 once
        // the room exceeds 84.825, its plain share at 780. The test takes the larger of the two.
        const qreal floor = BookingsTableViews::fixedColumnsWidth + timeRoom + 0.775 * (780 - BookingsTableViews::fixedColumnsWidth);
        QVERIFY(qFuzzyCompare(std::accumulate(narrow.begin(), narrow.end(), 0.0), std::max<qreal>(780, floor)));
        QCOMPARE(narrow[1], qreal(timeRoom));
    }

    // At the desk's common sizes (the page beside the drawer) the booking time fits its
    // column whole.
    void bookingTimeFitsItsColumn_data()
    {
        // The value is the width of the whole window; the test takes the drawer off it to get the
        // page's width.
        QTest::addColumn<int>("screenWidth");
        QTest::newRow("1366") << 1366;
        QTest::newRow("1920") << 1920;
    }
    void bookingTimeFitsItsColumn()
    {
        QFETCH(int, screenWidth);
        QJsonArray rows;
        // Times with different digits, months and one- or two-digit hours, because in a
        // proportional font the widest text cannot be told from its length alone.
        const QStringList times{"2026-09-28T12:59:00", "2026-05-08T08:05:00", "2026-03-14T09:30:00", "2026-12-30T23:48:00"};
        for (int i = 0; i < times.size(); ++i) {
            QJsonObject b = booking(i + 1);
            b["created_at"] = times[i];
            rows << b;
        }
        show(rows, QSize(screenWidth - AppDrawer::drawerWidth, 768));
        // The columns get their widths after the view is laid out; the further wait lets a later
        // resize, such as one caused by a scroll bar appearing, settle before anything is
        // measured.
        QTRY_VERIFY(table()->columnWidth(BookingsTableModel::Booking) > 0);
        QTest::qWait(50);
        // Measured in the font meant for the time line. The table's own font could give a
        // different width and make the comparison meaningless.
        const QFontMetrics metrics(BookingsTableViews::timeFont());
        int longest = 0;
        for (int row = 0; row < table()->model()->rowCount(); ++row)
            longest = std::max(longest, metrics.horizontalAdvance(
                                            table()->model()->index(row, BookingsTableModel::Booking).data(ListRoles::Detail).toString()));
        // What is left for the text: the column's width less the cell padding on both sides and
        // less the indent of the time line.
        const int room = table()->columnWidth(BookingsTableModel::Booking) - 2 * RecordItemDelegate::cellPadding
                         - BookingsTableViews::timeIndent;
        QVERIFY2(room >= longest, qPrintable(QStringLiteral("%1 < %2").arg(room).arg(longest)));
        // Every column is in view: the time's room was not bought with a sideways scroll.
        int columns = 0;
        // Adds up the real column widths and holds them against the viewport, so widening the
        // booking column at the cost of pushing another one out of view would fail.
        for (int c = 0; c < BookingsTableModel::ColumnCount; ++c)
            columns += table()->columnWidth(c);
        QVERIFY2(columns <= table()->viewport()->width(), qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(table()->viewport()->width())));
    }

    // The raw status is in capitals with an underscore, so a page that showed it unchanged would
    // fail in the table and in the card alike.
    void statusesReadAsWords()
    {
        show({booking(1, "partial", "IN_PROCESS")});
        const QModelIndex report = table()->model()->index(0, BookingsTableModel::Report);
        QCOMPARE(report.data(ListRoles::PillText).toString(), QStringLiteral("In Process"));
        // The accessible text names the column as well. Heard alone, "In Process" would not say
        // whether the payment or the report is meant.
        QCOMPARE(report.data(Qt::AccessibleTextRole).toString(), QStringLiteral("Report In Process"));
        screen->setViewMode(ViewMode::Cards);
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        // Cards are filled after the switch of view, so their number is awaited before one of them
        // is touched.
        QTRY_COMPARE(grid->cards().size(), 1);
        QCOMPARE(grid->cards().first()->findChild<QLabel *>("reportBadge")->text(), QStringLiteral("In Process"));
        // The payment badge is a button while the report badge is a plain label, hence the
        // different types in the two look-ups; findChild with the wrong type would return null.
        QCOMPARE(grid->cards().first()->findChild<QPushButton *>("paymentBadge")->text(), QStringLiteral("Partial"));
    }

    // Scrolled to the end, the last row's actions and the last card's figures and buttons
    // stand clear of "+".
    void newBookingButtonCoversNothing()
    {
        // Twenty bookings make the content taller than the page, in the table and in the cards, so
        // there is an end to scroll to.
        QJsonArray rows;
        for (int i = 1; i <= 20; ++i)
            rows << booking(i);
        show(rows, QSize(1366 - AppDrawer::drawerWidth, 768));
        auto *add = screen->findChild<QToolButton *>("addBookingButton");
        QVERIFY(add && add->isVisible());
        // The page scrolls as a whole.
        auto *page = screen->findChild<QScrollArea *>("bookingsScroll");
        // The scroll range exists once the layout has run. Setting the value earlier would be
        // clamped to 0 and leave the page at its top.
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        // The columns fit beside the vertical scroll bar: no sideways scroll at 1366.
        QTRY_COMPARE(table()->horizontalScrollBar()->maximum(), 0);
        const int last = table()->model()->rowCount() - 1;
        QRect actions = table()->visualRect(table()->model()->index(last, BookingsTableModel::Actions));
        // visualRect() answers in the viewport's coordinates while the button's box is global. The
        // corner is mapped and the size kept, after which the two boxes can be compared.
        actions.moveTopLeft(table()->viewport()->mapToGlobal(actions.topLeft()));
        // Makes sure the last row has a place inside the table's viewport; a row outside it could
        // not overlap the button and the next check would prove nothing.
        QVERIFY(table()->viewport()->rect().intersects(table()->visualRect(table()->model()->index(last, 0))));
        QVERIFY(!globalBox(add).intersects(actions));

        screen->setViewMode(ViewMode::Cards);
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        QTRY_COMPARE(grid->cards().size(), 20);
        // The cards have a height of their own, so the range is awaited and the page scrolled to
        // its end again; the position reached in the table is not reused.
        QTRY_VERIFY(page->verticalScrollBar()->maximum() > 0);
        page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
        QTest::qWait(20);
        QWidget *card = grid->cards().last();
        // Gathers the two amounts and the buttons of the last card, the parts a user must read or
        // press. The card's empty margins may lie under the button without failing the test.
        QList<QWidget *> figures{card->findChild<QLabel *>("netAmount"), card->findChild<QLabel *>("dueAmount")};
        for (QPushButton *button : card->findChild<QWidget *>("cardActions")->findChildren<QPushButton *>())
            figures << button;
        for (QWidget *figure : figures) {
            // A hidden figure could keep a stale box that overlaps nothing, so visibility is
            // checked before the position.
            QVERIFY(figure->isVisible());
            QVERIFY2(!globalBox(add).intersects(globalBox(figure)), qPrintable(figure->objectName()));
        }
    }

    void cardButtonsShareOneHeightAndTop_data()
    {
        // The three widths give three, two and one card in a row. The card itself is wider or
        // narrower in each case, so its buttons may wrap differently, and the rule of one height
        // and one top per line must hold in each.
        QTest::addColumn<int>("width");
        QTest::newRow("three cards a row") << 1600;
        QTest::newRow("two cards a row, at 1366") << 1366 - AppDrawer::drawerWidth;
        QTest::newRow("one card a row") << 600;
    }
    void cardButtonsShareOneHeightAndTop()
    {
        QFETCH(int, width);
        show({booking(1), booking(2)}, QSize(width, 768));
        screen->setViewMode(ViewMode::Cards);
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        QTRY_COMPARE(grid->cards().size(), 2);
        QTest::qWait(20);
        QList<QWidget *> buttons;
        for (QPushButton *button : grid->cards().first()->findChild<QWidget *>("cardActions")->findChildren<QPushButton *>())
            buttons << button;
        // The number is fixed first, since a button that was missing from the card would otherwise
        // go unnoticed in the comparison.
        QCOMPARE(buttons.size(), 6);
        verifyOneLine(buttons);
    }

    void cardsPerRow_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        // The widths stand in pairs on both sides of the limits: 699 still gives one column and
        // 700 two, 1149 still two and 1150 three. A limit moved by one pixel, or a < turned into
        // <=, fails a row.
        QTest::newRow("699") << 699 << 1;
        QTest::newRow("700") << 700 << 2;
        QTest::newRow("1149") << 1149 << 2;
        QTest::newRow("1150") << 1150 << 3;
    }
    void cardsPerRow()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QCOMPARE(BookingCard::columnsFor(width), columns);
    }

    // A reload in the cards view fills the same cards again (a booking added on top, one
    // changed) and leaves the scroll where it was.
    void reloadKeepsTheCardsAndTheScroll()
    {
        QJsonArray rows;
        for (int i = 1; i <= 12; ++i)
            rows << booking(i);
        // A width of 600 is below the 700 limit for two columns, so the twelve cards stand in one
        // tall column and give the page enough to scroll.
        show(rows, QSize(600, 700));
        screen->setViewMode(ViewMode::Cards);
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        QTRY_COMPARE(grid->cards().size(), 12);
        // Keeps the widget pointers, so that the later comparison tells the same cards refilled
        // from new cards with equal content.
        const QList<QWidget *> before = grid->cards();
        // The page scrolls as a whole.
        auto *scroll = screen->findChild<QScrollArea *>("bookingsScroll");
        // The range has to exceed 800 before that value is set; a shorter range would clamp it and
        // the final check would compare against the wrong position.
        QTRY_VERIFY(scroll->verticalScrollBar()->maximum() > 800);
        scroll->verticalScrollBar()->setValue(800);

        // Puts booking 40 in front and changes booking 3. The new order is 40, 1, 2, 3 and so on,
        // thirteen rows in all, so booking 3 is now at index 3.
        QJsonArray next{booking(40, "paid")};
        for (int i = 1; i <= 12; ++i)
            next << (i == 3 ? booking(3, "paid", "approved") : booking(i));
        server().onJson("GET", "/api/pathology/bookings", 200, listOf(next));
        screen->findChild<QToolButton *>("refreshButton")->click();
        QTRY_COMPARE(grid->cards().size(), 13);
        // The cards stay at their places and take on the booking that now belongs there: the first
        // card used to show BK-1 and now shows BK-40. One card is added at the end for the
        // thirteenth row. Code that keeps a card must therefore not assume that it keeps its
        // booking.
        QCOMPARE(grid->cards().mid(0, 12), before);
        QCOMPARE(grid->cards().first()->findChild<QLabel *>("bookingNo")->text(), QStringLiteral("BK-40"));
        QCOMPARE(grid->cards().at(3)->findChild<QLabel *>("reportBadge")->text(), QStringLiteral("Approved"));
        QCOMPARE(scroll->verticalScrollBar()->value(), 800);
    }

    void cardsShowTheBooking()
    {
        QJsonObject b = booking(9, "partial");
        // One decimal in, two out: 12.4 must read ₹12.40. The second booking keeps the usual 750,
        // so a figure taken from the wrong row would show.
        b["due_amount"] = 12.4;
        // Present but empty, which must read as a missing phone and not as a blank line.
        b["patient_phone"] = "";
        b["samples"] = QJsonArray{QJsonObject{{"barcode", "S-1"}, {"sample_type", QJsonObject{{"name", "Serum"}}}}};
        show({b, booking(10)});
        screen->findChild<QRadioButton *>("cardsViewButton")->click();
        QCOMPARE(screen->viewMode(), ViewMode::Cards);
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        QTRY_COMPARE(grid->cards().size(), 2);
        QWidget *card = grid->cards().first();
        QCOMPARE(card->findChild<QLabel *>("dueAmount")->text(), QStringLiteral("Due: ₹12.40"));
        QCOMPARE(card->findChild<ElidedLabel *>("patientPhone")->text(), QStringLiteral("No phone recorded"));
        QCOMPARE(card->findChild<QWidget *>("sampleChip")->accessibleName(), QStringLiteral("Serum: S-1"));
        QCOMPARE(card->findChild<ElidedLabel *>("doctorName")->text(), QStringLiteral("Dr. Mehta"));
        QCOMPARE(grid->cards().at(1)->findChild<QLabel *>("dueAmount")->text(), QStringLiteral("Due: ₹750.00"));

        // Its payment button opens the payment dialog of its booking.
        card->findChild<QPushButton *>("rowAction_payment")->click();
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        QCOMPARE(inOverlay<QComboBox>(screen.get(), "paymentStatus")->currentData().toString(), QStringLiteral("partial"));
    }

    // ---- Payment --------------------------------------------------------------------

    void initialPaymentStatus_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("chosen");
        QTest::newRow("paid") << "Paid" << "paid";
        QTest::newRow("partial") << "partial" << "partial";
        // The choice is matched without regard to case. "DUE" stands for unpaid, and a word the
        // dialog does not know falls back to unpaid as well.
        QTest::newRow("due") << "DUE" << "unpaid";
        QTest::newRow("unknown word") << "refunded" << "unpaid";
    }
    void initialPaymentStatus()
    {
        QFETCH(QString, status);
        QFETCH(QString, chosen);
        show({booking(4, status)});
        QVERIFY(act("payment"));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        QCOMPARE(inOverlay<QComboBox>(screen.get(), "paymentStatus")->currentData().toString(), chosen);
        // The field starts with the recorded 250, with two decimals, whichever status was chosen
        // in the box; the amount comes from the booking and not from its status word.
        QCOMPARE(inOverlay<QLineEdit>(screen.get(), "paymentAmount")->text(), QStringLiteral("250.00"));
        // Heard by its label, not by the entry it shows, though no booking wizard was built.
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        QVERIFY(heard);
        QCOMPARE(heard->text(QAccessible::Name), QStringLiteral("Payment Status"));
    }

    void partialPaymentSendsItsBodyThenReloads()
    {
        // Booking 41 is unpaid with 250 recorded, so a new total of 320.56 raises it. That keeps
        // the question asked before a lower total out of this test.
        show({booking(41)});
        server().onJson("POST", "/api/pathology/bookings/{id}/payment", 200, QJsonObject{{"success", true}});
        // Drops the first load from the record, so the single list request expected further down
        // can be no other than the reload after the payment.
        server().clearRequests();
        QVERIFY(act("payment"));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        auto *status = inOverlay<QComboBox>(screen.get(), "paymentStatus");
        status->setCurrentIndex(status->findData("partial"));
        auto *amount = inOverlay<QLineEdit>(screen.get(), "paymentAmount");
        // The amount field must be shown for a partial payment before text is put in it; setText()
        // would also work on a hidden field and cover up the fault.
        QVERIFY(amount->isVisibleTo(status->window()));
        // Blanks at both ends and a third decimal in one input: the blanks go and 320.555 is
        // rounded to 320.56.
        amount->setText(QStringLiteral(" 320.555 "));
        auto *mode = inOverlay<QComboBox>(screen.get(), "paymentMode");
        mode->setCurrentIndex(mode->findText("UPI / QR Scan"));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();

        // Above the ₹250 recorded: sent at once, rounded to paise, and shown as sent.
        QCOMPARE(amount->text(), QStringLiteral("320.56"));
        QTRY_COMPARE(server().requests("POST", "/api/pathology/bookings/41/payment").size(), 1);
        // The new total goes out under both paid_amount and amount, and the payment mode as its
        // short key, not as the words of the list. The comparison covers the whole object, so an
        // extra key fails it too.
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/41/payment").first().json(),
                 (QJsonObject{{"payment_status", "partial"}, {"paid_amount", 320.56}, {"amount", 320.56}, {"payment_mode", "upi"}}));
        QTRY_COMPARE(server().requests("GET", "/api/pathology/bookings").size(), 1);
        QVERIFY(sawMessage(screen.get(), QStringLiteral("Payment status updated successfully!")));
        QTRY_VERIFY(!inOverlay<QComboBox>(screen.get(), "paymentStatus"));
    }

    void partialPaymentOutOfRangeIsNotSent_data()
    {
        QTest::addColumn<QString>("typed");
        // Both ends of the range are excluded: 0 pays nothing, and 1000 is the whole net amount,
        // which is no longer a partial payment. Letters cover input that is no number.
        QTest::newRow("zero") << "0";
        QTest::newRow("the whole net amount") << "1000";
        QTest::newRow("letters") << "abc";
    }
    void partialPaymentOutOfRangeIsNotSent()
    {
        QFETCH(QString, typed);
        show({booking(42)});
        QVERIFY(act("payment"));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        auto *status = inOverlay<QComboBox>(screen.get(), "paymentStatus");
        status->setCurrentIndex(status->findData("partial"));
        inOverlay<QLineEdit>(screen.get(), "paymentAmount")->setText(typed);
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        // There is no event to wait for when nothing should happen. The pause gives a request sent
        // by mistake the time to reach the server and be counted.
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/42/payment").size(), 0);
        auto *error = inOverlay<QWidget>(screen.get(), "errorBox");
        // The box is looked up inside the dialog, so finding it visible also shows that the dialog
        // stayed open with its reason.
        QVERIFY(error && error->isVisibleTo(status->window()));
    }

    // The outcome goes to the list's message bar, also when the dialog was closed while
    // the request ran; the list loads again after it whatever the answer. Only an answer
    // that says so is a failure: a payment with no clear answer may have been recorded.
    void paymentOutcomeReachesTheList_data()
    {
        // The HTTP status, the raw body, whether the dialog is closed before the answer, the words
        // expected in the message bar, and the bar's kind as an integer.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("closeFirst");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("kind");
        // Not known: the words the dialog opened again names the payment in, naming the
        // money it moves (₹250 of ₹1000 was paid).
        const QString unknown;
        const int plain = int(MessageBar::Kind::plain);
        const int failure = int(MessageBar::Kind::failure);
        const int success = int(MessageBar::Kind::success);
        const QByteArray failed = R"({"success": false})";
        QTest::newRow("done") << 200 << QByteArray(R"({"success": true})") << false << "Payment status updated successfully!" << success;
        // A 500 leaves the payment in doubt even though its body says it failed, while the same
        // body with a 200 below is a plain failure. The HTTP status is weighed before the body is
        // believed.
        QTest::newRow("server error: not known, not failed") << 500 << failed << false << unknown << plain;
        // A success status with a body that is not JSON says nothing about the payment, so it is
        // handled as in doubt and not as done.
        QTest::newRow("unreadable 2xx: not known") << 200 << QByteArray("<html>gateway</html>") << false << unknown << plain;
        QTest::newRow("2xx saying it failed, no words") << 200 << failed << false << "Failed to update payment" << failure;
        // Without words from the server the HTTP status is added to the page's own text; the
        // refused row further down shows the server's message taking that place.
        QTest::newRow("4xx, no words") << 409 << failed << false << "Failed to update payment (HTTP 409)" << failure;
        QTest::newRow("server error after the dialog was closed") << 500 << failed << true << unknown << plain;
        QTest::newRow("refused after the dialog was closed")
            << 422 << QByteArray(R"({"success": false, "message": "Booking is locked"})") << true
            << "Failed to update payment: Booking is locked" << failure;
        QTest::newRow("done after the dialog was closed") << 200 << QByteArray(R"({"success": true})") << true
                                                          << "Payment status updated successfully!" << success;
    }
    void paymentOutcomeReachesTheList()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(bool, closeFirst);
        QFETCH(QString, shown);
        QFETCH(int, kind);
        show({booking(43)});
        // When the dialog is to be closed first the answer is held back for 400 ms, which leaves
        // room to dismiss the dialog while the request is still running. The body is sent raw
        // because one row needs an answer that is not JSON.
        server().on("POST", "/api/pathology/bookings/{id}/payment", FakeResponse::raw(status, answer, "application/json", closeFirst ? 400 : 0));
        server().clearRequests();
        QVERIFY(act("payment"));
        QTRY_VERIFY(inOverlay<QPushButton>(screen.get(), "dialogPrimary"));
        auto *choice = inOverlay<QComboBox>(screen.get(), "paymentStatus");
        choice->setCurrentIndex(choice->findData("paid"));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        if (closeFirst) {
            // The request must have reached the server before the dialog goes. Dismissed earlier,
            // the test would cover a payment that was not yet under way.
            QTRY_COMPARE(server().requests("POST", "/api/pathology/bookings/43/payment").size(), 1);
            // Closes the overlay that holds the box directly, so this way of closing does not
            // depend on a button that may be disabled while the request runs.
            ModalOverlay::enclosing(choice)->dismiss();
            QTRY_VERIFY(!inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        }
        if (shown.isEmpty()) {
            // The doubt is filed under the booking, so the test looks it up with the same subject
            // that the dialog uses for booking 43.
            const UnconfirmedPayments::Subject booking43{.booking = RecordId::of(43)};
            QTRY_VERIFY(!inDoubtText(booking43).isEmpty());
            // This text contains the time of sending and cannot stand in the data table, so it is
            // taken from the record at run time. Its start is still checked: "paid" means 1000 in
            // total, 250 was recorded, so the money moved is ₹750.00.
            shown = inDoubtText(booking43);
            QVERIFY(shown.startsWith(QStringLiteral("\u20B9750.00 sent at ")));
        }
        QVERIFY(sawMessage(screen.get(), shown));
        QCOMPARE(int(MessageBar::forWindow(screen.get())->currentKind()), kind);
        const auto posts = server().requests("POST", "/api/pathology/bookings/43/payment");
        // Exactly one request, also after a server error or an unreadable answer: a payment in
        // doubt must not be sent again by itself, or it might be recorded twice.
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = posts.first().json();
        // QJsonObject returns its keys in sorted order, so the list can be compared as a whole
        // whatever order they were written in.
        QCOMPARE(body.keys(), (QStringList{"amount", "paid_amount", "payment_mode", "payment_status"}));
        QCOMPARE(body.value("payment_status").toString(), QStringLiteral("paid"));
        // Paid in full sends the net total of 1000 and not the 750 still due, since the route
        // takes the total paid. The message bar names the difference, the request the total.
        QCOMPARE(body.value("paid_amount").toDouble(), 1000.0);
        QCOMPARE(body.value("amount").toDouble(), 1000.0);
        QCOMPARE(body.value("payment_mode").toString(), QStringLiteral("cash"));
        QTRY_COMPARE(server().requests("GET", "/api/pathology/bookings").size(), 1);
        // Checked last for every row, so the dialog is gone after a failure and after a doubtful
        // answer as well as after a success.
        QTRY_VERIFY(!inOverlay<QComboBox>(screen.get(), "paymentStatus"));
    }

    // The dialog sets the total paid: a total below the one recorded removes payments, so
    // it names what goes and sends only on a yes; a total at or above it goes at once.
    void aLowerTotalAsksFirst_data()
    {
        // How the booking is marked, the total recorded for it, the status chosen and the amount
        // typed in the dialog, then the total sent and the question expected. The net total is
        // 1000 in each row.
        QTest::addColumn<QString>("marked");
        QTest::addColumn<double>("recorded");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("sent");
        QTest::addColumn<QString>("question");   // empty: sent at once
        QTest::newRow("partial typed below the payments recorded")
            << "partial" << 600.0 << "partial" << "200" << 200.0
            << "Saving sets the amount paid for BK-44 from ₹600.00 to ₹200.00 and removes ₹400.00 of the payments recorded. Remove it?";
        // Paid in full can lower a total too: with 1200 recorded against a net of 1000, choosing
        // "paid" sets 1000 and takes 200 away.
        QTest::newRow("paid over more than the net recorded")
            << "paid" << 1200.0 << "paid" << "" << 1000.0
            << "Saving sets the amount paid for BK-44 from ₹1,200.00 to ₹1,000.00 and removes ₹200.00 of the payments recorded. Remove it?";
        QTest::newRow("unpaid over payments recorded")
            << "partial" << 300.0 << "unpaid" << "" << 0.0
            << "Saving sets the amount paid for BK-44 from ₹300.00 to ₹0.00 and removes ₹300.00 of the payments recorded. Remove it?";
        // A booking marked paid with 0 recorded contradicts itself. The 0 is not taken as the
        // amount, so the question cannot name a figure and says that payments of unknown size are
        // removed.
        QTest::newRow("unpaid over a booking marked paid with nothing recorded")
            << "paid" << 0.0 << "unpaid" << "" << 0.0
            << "Saving sets the amount paid for BK-44 to ₹0.00 and removes the payments recorded, whose amount could not be read. Remove them?";
        QTest::newRow("partial raising the total") << "partial" << 300.0 << "partial" << "400" << 400.0 << "";
        // The limit itself: 300 over 300 removes nothing, so there is no question. Asking at
        // "lower or equal" would fail here.
        QTest::newRow("the same total again") << "partial" << 300.0 << "partial" << "300" << 300.0 << "";
        QTest::newRow("unpaid over nothing") << "unpaid" << 0.0 << "unpaid" << "" << 0.0 << "";
    }
    void aLowerTotalAsksFirst()
    {
        QFETCH(QString, marked);
        QFETCH(double, recorded);
        QFETCH(QString, chosen);
        QFETCH(QString, typed);
        QFETCH(double, sent);
        QFETCH(QString, question);
        QJsonObject b = booking(44, marked);
        b["paid_amount"] = recorded;
        // Keeps the due in step with the recorded total. For the row with 1200 recorded it becomes
        // -200, a credit.
        b["due_amount"] = 1000 - recorded;
        show({b});
        server().onJson("POST", "/api/pathology/bookings/{id}/payment", 200, QJsonObject{{"success", true}});
        const QString path = QStringLiteral("/api/pathology/bookings/44/payment");
        QVERIFY(act("payment"));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        auto *choice = inOverlay<QComboBox>(screen.get(), "paymentStatus");
        choice->setCurrentIndex(choice->findData(chosen));
        // An empty entry leaves the field as the dialog filled it; "paid" and "unpaid" get their
        // total from the choice and need no typing.
        if (!typed.isEmpty())
            inOverlay<QLineEdit>(screen.get(), "paymentAmount")->setText(typed);
        QPushButton *save = inOverlay<QPushButton>(screen.get(), "dialogPrimary");
        // Reads the message of the topmost overlay. It is called once two overlays are open, so
        // the last one is the question and the one beneath it the payment dialog. An overlay
        // without a message gives an empty text, which fails the comparison with a readable
        // result.
        const auto asked = [&] {
            auto *message = ModalOverlay::openOver(screen.get()).last()->findChild<QLabel *>("dialogMessage");
            return message ? message->accessibleName() : QString();
        };

        if (!question.isEmpty()) {
            // Declined: nothing is sent and the dialog stays.
            save->click();
            // Two open overlays mean that the question stands over the payment dialog and has not
            // replaced it.
            QTRY_COMPARE(ModalOverlay::openOver(screen.get()).size(), 2);
            QCOMPARE(asked(), question);
            ModalOverlay::openOver(screen.get()).last()->findChild<QAbstractButton *>("dialogSecondary")->click();
            // One overlay left: the question is gone and the payment dialog is back, with the
            // choice and the amount as they were, since the next click sends them without entering
            // them again.
            QTRY_COMPARE(ModalOverlay::openOver(screen.get()).size(), 1);
            QTest::qWait(50);
            QCOMPARE(server().requests("POST", path).size(), 0);
            QVERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        }
        // Confirmed, or nothing to ask: sent as chosen.
        save->click();
        if (!question.isEmpty()) {
            // The question comes again on the second attempt; having declined it once must not
            // count as an answer.
            QTRY_COMPARE(ModalOverlay::openOver(screen.get()).size(), 2);
            QCOMPARE(asked(), question);
            ModalOverlay::openOver(screen.get()).last()->findChild<QAbstractButton *>("dialogPrimary")->click();
        }
        QTRY_COMPARE(server().requests("POST", path).size(), 1);
        // Compares the new total, not the difference: lowering 600 to 200 sends 200.
        QCOMPARE(server().requests("POST", path).first().json().value("paid_amount").toDouble(), sent);
        QVERIFY(sawMessage(screen.get(), QStringLiteral("Payment status updated successfully!")));
    }

    // A booking whose amounts could not be read is never shown settled, and its payment
    // is still offered.
    void unknownDueIsNotShownPaid()
    {
        QJsonObject b = booking(46);
        // Without these three keys there is no amount from which the due could be worked out.
        for (const char *key : {"net_amount", "paid_amount", "due_amount"})
            b.remove(QLatin1String(key));
        show({b});
        const QModelIndex billing = table()->model()->index(0, BookingsTableModel::Billing);
        QCOMPARE(billing.data().toString(), QStringLiteral("---"));
        QCOMPARE(billing.data(ListRoles::Detail).toString(), QStringLiteral("Payment not known"));

        screen->findChild<QRadioButton *>("cardsViewButton")->click();
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        QTRY_COMPARE(grid->cards().size(), 1);
        QCOMPARE(grid->cards().first()->findChild<QLabel *>("dueAmount")->text(), QStringLiteral("Payment not known"));
        QVERIFY(grid->cards().first()->findChild<QPushButton *>("rowAction_payment"));

        // The table's payment cell opens the dialog; "paid" is refused for want of a total,
        // a partial payment of what was received goes through.
        screen->setViewMode(ViewMode::Table);
        // Emits the table's clicked signal with the payment cell's index in place of a mouse
        // event, so the test does not depend on where the cell is drawn.
        emit table()->clicked(table()->model()->index(0, BookingsTableModel::Payment));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        QCOMPARE(inOverlay<QLabel>(screen.get(), "paymentNet")->text(), QStringLiteral("Net Total: ---"));
        QCOMPARE(inOverlay<QLabel>(screen.get(), "paymentDue")->text(), QStringLiteral("Current Due: ---"));
        server().onJson("POST", "/api/pathology/bookings/{id}/payment", 200, QJsonObject{{"success", true}});
        auto *choice = inOverlay<QComboBox>(screen.get(), "paymentStatus");
        choice->setCurrentIndex(choice->findData("paid"));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        QTest::qWait(50);
        // "Paid" would have to send the net total, which is not known here. The refusal is shown
        // in the dialog, which stays open so another status can be chosen.
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/46/payment").size(), 0);
        QVERIFY(inOverlay<QWidget>(screen.get(), "errorBox")->isVisibleTo(choice->window()));
        choice->setCurrentIndex(choice->findData("partial"));
        inOverlay<QLineEdit>(screen.get(), "paymentAmount")->setText(QStringLiteral("400"));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        // Whether it passes what is owed cannot be told: sent once the desk says so.
        QTRY_COMPARE(ModalOverlay::openOver(screen.get()).size(), 2);
        ModalOverlay::openOver(screen.get()).last()->findChild<QAbstractButton *>("dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/bookings/46/payment").size(), 1);
        // Sends the 400 that was typed: the confirmation lets the amount through and does not
        // change it.
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/46/payment").first().json().value("paid_amount").toDouble(), 400.0);
    }

    // A partial payment sets the total paid; against a net total that could not be read
    // nobody can tell whether it is more than is owed: the dialog says so and sends only
    // once the desk confirms. Against a net total that is known it goes at once (a total
    // at or past the net is refused).
    void partialPaymentAgainstANetNotKnownAsksFirst_data()
    {
        // The known case is the counterpart that shows the question comes from the missing net
        // total and not from the partial payment as such.
        QTest::addColumn<bool>("netKnown");
        QTest::newRow("net total not known") << false;
        QTest::newRow("net total known") << true;
    }
    void partialPaymentAgainstANetNotKnownAsksFirst()
    {
        QFETCH(bool, netKnown);
        QJsonObject b = booking(48, "partial");
        if (!netKnown) {
            // The due goes along with the net total, since 250 paid plus 750 due would still give
            // away the 1000. The 250 paid stays known, so a total of 400 is no lowering and cannot
            // raise the other question.
            b.remove("net_amount");
            b.remove("due_amount");
        }
        show({b});
        server().onJson("POST", "/api/pathology/bookings/{id}/payment", 200, QJsonObject{{"success", true}});
        const QString path = QStringLiteral("/api/pathology/bookings/48/payment");
        QVERIFY(act("payment"));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        auto *choice = inOverlay<QComboBox>(screen.get(), "paymentStatus");
        choice->setCurrentIndex(choice->findData("partial"));
        inOverlay<QLineEdit>(screen.get(), "paymentAmount")->setText(QStringLiteral("400"));
        QPushButton *save = inOverlay<QPushButton>(screen.get(), "dialogPrimary");
        save->click();
        if (!netKnown) {
            QTRY_COMPARE(ModalOverlay::openOver(screen.get()).size(), 2);
            ModalOverlay *question = ModalOverlay::openOver(screen.get()).last();
            QCOMPARE(question->findChild<QLabel *>("dialogMessage")->accessibleName(),
                     QStringLiteral("The net total is not known, so nobody can tell whether ₹400.00 is more than is owed. "
                                    "Save ₹400.00 all the same?"));
            // The confirming button repeats the amount, so the desk sees what it agrees to without
            // reading the message again.
            QCOMPARE(question->findChild<QAbstractButton *>("dialogPrimary")->text(), QStringLiteral("Save ₹400.00"));
            question->findChild<QAbstractButton *>("dialogSecondary")->click();
            QTRY_COMPARE(ModalOverlay::openOver(screen.get()).size(), 1);
            QTest::qWait(50);
            QCOMPARE(server().requests("POST", path).size(), 0);

            // The same click after the refusal, with nothing typed anew: the dialog must have kept
            // the 400 and must ask once more.
            save->click();
            QTRY_COMPARE(ModalOverlay::openOver(screen.get()).size(), 2);
            ModalOverlay::openOver(screen.get()).last()->findChild<QAbstractButton *>("dialogPrimary")->click();
        }
        QTRY_COMPARE(server().requests("POST", path).size(), 1);
        QCOMPARE(server().requests("POST", path).first().json().value("paid_amount").toDouble(), 400.0);
        QVERIFY(sawMessage(screen.get(), QStringLiteral("Payment status updated successfully!")));
    }

    // Amounts that cannot be right (text with grouping, past the money limit, below 0)
    // are not known, whatever the booking is marked: no figure, no settled mark, and the
    // payment dialog sends nothing in their place.
    void amountsThatCannotBeRightAreNotKnown_data()
    {
        // The value is a QJsonValue because the rows differ in type: one is a text and two are
        // numbers.
        QTest::addColumn<QJsonValue>("amount");
        QTest::addColumn<QString>("status");
        QTest::newRow("grouped text, marked paid") << QJsonValue("1,200.00") << "paid";
        QTest::newRow("past the money limit, marked paid") << QJsonValue(1e308) << "paid";
        QTest::newRow("below 0, marked partial") << QJsonValue(-5) << "partial";
    }
    void amountsThatCannotBeRightAreNotKnown()
    {
        QFETCH(QJsonValue, amount);
        QFETCH(QString, status);
        QJsonObject b = booking(47, status);
        // Puts the same bad value in each amount key, total_amount included, so no readable figure
        // is left from which another could be derived.
        for (const char *key : {"total_amount", "net_amount", "paid_amount", "due_amount"})
            b.insert(QLatin1String(key), amount);
        // A due below 0 is no amount that cannot be right: it is a credit.
        if (amount.toDouble() < 0)
            b.remove(QStringLiteral("due_amount"));
        show({b});
        const QModelIndex billing = table()->model()->index(0, BookingsTableModel::Billing);
        // The marks "paid" and "partial" must not lead to a settled or part-paid figure here; the
        // table says that it does not know.
        QCOMPARE(billing.data().toString(), QStringLiteral("---"));
        QCOMPARE(billing.data(ListRoles::Detail).toString(), QStringLiteral("Payment not known"));

        screen->findChild<QRadioButton *>("cardsViewButton")->click();
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        QTRY_COMPARE(grid->cards().size(), 1);
        QCOMPARE(grid->cards().first()->findChild<QLabel *>("netAmount")->text(), QStringLiteral("---"));
        QCOMPARE(grid->cards().first()->findChild<QLabel *>("dueAmount")->text(), QStringLiteral("Payment not known"));

        server().onJson("POST", "/api/pathology/bookings/{id}/payment", 200, QJsonObject{{"success", true}});
        QVERIFY(act("payment"));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
        QCOMPARE(inOverlay<QLabel>(screen.get(), "paymentNet")->text(), QStringLiteral("Net Total: ---"));
        QCOMPARE(inOverlay<QLabel>(screen.get(), "paymentDue")->text(), QStringLiteral("Current Due: ---"));
        // This line exists just for bookings with unreadable amounts, so finding it shows that the
        // dialog recognised the case and did not merely print dashes.
        auto *unknown = inOverlay<QLabel>(screen.get(), "paymentUnknown");
        QVERIFY(unknown);
        QCOMPARE(unknown->text(), QStringLiteral("Payment not known: the amounts of this booking could not be read."));
        // No amount read stands in the field.
        QCOMPARE(inOverlay<QLineEdit>(screen.get(), "paymentAmount")->text(), QString());

        // "Paid (Fully Cleared)" has no amount to send: refused, with the reason.
        auto *choice = inOverlay<QComboBox>(screen.get(), "paymentStatus");
        choice->setCurrentIndex(choice->findData("paid"));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/47/payment").size(), 0);
        auto *error = inOverlay<QWidget>(screen.get(), "errorBox");
        QVERIFY(error->isVisibleTo(choice->window()));
        QVERIFY(error->findChild<QLabel *>("errorText")->text().startsWith(QStringLiteral("The net total of this booking could not be read")));

        // A partial payment past the money limit is no amount either.
        choice->setCurrentIndex(choice->findData("partial"));
        inOverlay<QLineEdit>(screen.get(), "paymentAmount")->setText(QStringLiteral("1e308"));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/47/payment").size(), 0);
        // The same error box now carries the reason of the second attempt, so the text of the
        // first one was replaced.
        QCOMPARE(error->findChild<QLabel *>("errorText")->text(), QStringLiteral("Enter the amount paid so far, for example 500 or 120.50."));
    }

    // A card's buttons are its booking's row actions, in the card's words and order: each
    // opens what its action opens, for the booking the card shows.
    void cardButtonsRunTheirOwnActions_data()
    {
        // A value of opened with a blank in it is the title of the documents sheet; one without a
        // blank is the object name of the widget that must appear. The test tells the two apart by
        // that blank.
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("opened");
        QTest::newRow("view") << "view" << "bookingSummary";
        QTest::newRow("report") << "report" << "Report Print & Save Options (BK-2)";
        QTest::newRow("invoice") << "invoice" << "Invoice Print & Save Options (BK-2)";
        QTest::newRow("payment") << "payment" << "paymentStatus";
    }
    void cardButtonsRunTheirOwnActions()
    {
        QFETCH(QString, key);
        QFETCH(QString, opened);
        show({booking(1), booking(2)});
        screen->setViewMode(ViewMode::Cards);
        auto *grid = screen->findChild<CardListView *>("bookingCards");
        QTRY_COMPARE(grid->cards().size(), 2);
        // The second card is used on purpose: an action that ran for the first row whatever card
        // was pressed would show BK-1 in the title.
        QWidget *card = grid->cards().at(1);
        QStringList words;
        for (QPushButton *button : card->findChild<QWidget *>("cardActions")->findChildren<QPushButton *>()) {
            words << button->text();
            QCOMPARE(button->accessibleName(), button->text());
        }
        QCOMPARE(words, (QStringList{"View", "Report PDF", "Invoice", "Payment", "WhatsApp", "Email"}));

        // The probe turns the action's key into the button's object name, the same naming the row
        // action uses, so the test and the page cannot drift apart unnoticed.
        card->findChild<QPushButton *>(RowActionProbe::objectName(key))->click();
        if (opened.contains(QLatin1Char(' '))) {
            QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "bookingDocumentsSheet"));
            QCOMPARE(inOverlay<QWidget>(screen.get(), "bookingDocumentsSheet")->findChild<QLabel *>("documentsSheetTitle")->text(), opened);
        } else {
            QTRY_VERIFY(inOverlay<QWidget>(screen.get(), opened));
        }
    }

    // ---- Documents ------------------------------------------------------------------

    // The sheet of this page: its title, a box per layout with its own title and the two
    // buttons, and no paper to choose.
    void documentSheetsHaveThisPagesTitles_data()
    {
        // The action that opens the sheet, the sheet's title with the booking number, and the box
        // titles from top to bottom.
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("boxes");
        QTest::newRow("invoice") << "invoice" << "Invoice Print & Save Options (BK-7)"
                                 << QStringList{"Official Invoice Receipt (With Header & Footer)",
                                                "Letterhead Format (Without Header & Footer)"};
        QTest::newRow("report") << "report" << "Report Print & Save Options (BK-7)"
                                << QStringList{"Complete Report (With Header & Footer)", "Letterhead Format (Without Header/Footer)"};
    }
    void documentSheetsHaveThisPagesTitles()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);
        QFETCH(QStringList, boxes);
        show({booking(7)});
        QVERIFY(act(action));
        QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "bookingDocumentsSheet"));
        auto *sheet = inOverlay<QWidget>(screen.get(), "bookingDocumentsSheet");
        QCOMPARE(sheet->findChild<QLabel *>("documentsSheetTitle")->text(), title);
        QStringList shown;
        for (QLabel *label : sheet->findChildren<QLabel *>("documentBoxTitle"))
            shown << label->text();
        // Compared as a list, so a missing box, an extra one or a changed order fails.
        QCOMPARE(shown, boxes);
        for (const char *format : {"with_header_footer", "without_header_footer"}) {
            // The part after the underscore is the format key, the same word that the PDF request
            // carries in its query.
            auto *box = sheet->findChild<QWidget *>(QStringLiteral("documentBox_") + QLatin1String(format));
            QVERIFY(box);
            QCOMPARE(box->findChild<QPushButton *>("printButton")->text(), QStringLiteral("Print Directly"));
            QCOMPARE(box->findChild<QPushButton *>("saveButton")->text(), QStringLiteral("Save PDF..."));
        }
        // Rules out the general print dialog and its paper tiles: on this page the paper is fixed
        // and the requests below ask for a4.
        QVERIFY(!inOverlay<StandardPrintModal>(screen.get()));
        QVERIFY(!inOverlay<QAbstractButton>(screen.get(), "paperTile_a5"));
    }

    void saveDialogGetsTheCleanedNameAndTheFileOpens()
    {
        QJsonObject b = booking(7);
        // The slash would start a folder in a file name. It is replaced by an underscore, so
        // BK-07/26 becomes BK-07_26 in the suggestion.
        b["booking_no"] = "BK-07/26";
        b["invoice_id"] = 310;
        show({b});
        server().on("GET", "/public/invoices/310/pdf", FakeResponse::raw(200, pdf(), "application/pdf"));
        // The path the fake dialog returns, as if the user had chosen it. It differs from the
        // suggested name, so the test can tell that the chosen path is the one written and opened.
        dialogs.answer = dir.filePath("chosen.pdf");

        QVERIFY(act("invoice"));
        QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "documentBox_without_header_footer"));
        inOverlay<QWidget>(screen.get(), "documentBox_without_header_footer")->findChild<QPushButton *>("saveButton")->click();
        QTRY_VERIFY(!inOverlay<QWidget>(screen.get(), "bookingDocumentsSheet"));

        QTRY_COMPARE(dialogs.suggested.size(), 1);
        // The name is put together from the kind of document, the cleaned booking number, the
        // paper and the format key.
        QCOMPARE(dialogs.suggested.first(), QStringLiteral("Invoice_BK-07_26_a4_without_header_footer.pdf"));
        // The file is handed over for opening under the chosen path. The fake reports that opening
        // failed, yet the page still says the file was saved, since the saving itself went well.
        QTRY_COMPARE(handler.opened, QStringList{dir.filePath("chosen.pdf")});
        QVERIFY(sawMessage(screen.get(), QStringLiteral("Saved: chosen.pdf")));
        const auto asked = server().requests("GET", "/public/invoices/310/pdf");
        // One fetch serves both the saving and the opening; the document is not downloaded a
        // second time.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().queryItems().queryItemValue("format"), QStringLiteral("without_header_footer"));
        QCOMPARE(asked.first().queryItems().queryItemValue("paper"), QStringLiteral("a4"));
    }

    void failedPrintEndsInTheSaveFlow()
    {
        QJsonObject b = booking(8);
        b["report_id"] = 208;
        show({b});
        server().on("GET", "/public/reports/208/pdf", FakeResponse::raw(200, pdf(), "application/pdf"));
        // Printing is attempted and reported as failed, which sets off the chain under test:
        // print, then open a temporary copy, then offer to save.
        handler.printWorks = false;
        // An empty answer stands for a save dialog that the user cancelled.
        dialogs.answer = std::nullopt;

        QVERIFY(act("report"));
        QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "documentBox_with_header_footer"));
        inOverlay<QWidget>(screen.get(), "documentBox_with_header_footer")->findChild<QPushButton *>("printButton")->click();

        QTRY_COMPARE(handler.printed.size(), 1);
        // The suggested name keeps the format of the box whose print button was pressed, so the
        // fallback offers the same document.
        QTRY_COMPARE(dialogs.suggested, QStringList{"Report_BK-8_a4_with_header_footer.pdf"});
        QCOMPARE(server().requests("GET", "/public/reports/208/pdf").first().queryItems().queryItemValue("paper"), QStringLiteral("a4"));
        // The system could neither print nor open the temporary copy; the save dialog was
        // cancelled, so nothing more is opened.
        QTest::qWait(50);
        // The one attempt is that on the temporary copy. A second would mean that a file was
        // opened although the save dialog gave no path.
        QCOMPARE(handler.opened.size(), 1);
    }

    void invoiceByBookingIdCarriesTheReportIdFlag_data()
    {
        QTest::addColumn<QJsonValue>("invoiceId");
        QTest::addColumn<QString>("route");
        // Without an invoice id the route is built from the booking's own id, 11. With one, the
        // invoice's id, 311, is used and the booking's id does not appear.
        QTest::newRow("no invoice id: by the booking, as a report id") << QJsonValue() << "/public/reports/11/invoice/pdf";
        QTest::newRow("an invoice id") << QJsonValue(311) << "/public/invoices/311/pdf";
    }
    void invoiceByBookingIdCarriesTheReportIdFlag()
    {
        QFETCH(QJsonValue, invoiceId);
        QFETCH(QString, route);
        QJsonObject b = booking(11);
        // A null value in the table means the key is left out altogether, which is not the same as
        // a booking that carries an explicit null.
        if (!invoiceId.isNull())
            b["invoice_id"] = invoiceId;
        show({b});
        server().on("GET", route, FakeResponse::raw(200, pdf(), "application/pdf"));
        dialogs.answer = dir.filePath("invoice.pdf");
        QVERIFY(act("invoice"));
        QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "documentBox_with_header_footer"));
        inOverlay<QWidget>(screen.get(), "documentBox_with_header_footer")->findChild<QPushButton *>("saveButton")->click();
        QTRY_COMPARE(dialogs.suggested.size(), 1);
        // Only the route of this row is registered and counted. The request is checked without a
        // wait because the document has been asked for by the time a file name is suggested.
        QCOMPARE(server().requests("GET", route).size(), 1);
    }

    // ---- Summary --------------------------------------------------------------------

    void summaryShowsTheBooking()
    {
        // The plain booking has neither samples nor tests; the address and the phone are blanked
        // and the due is set to 0. The summary treats these gaps differently: the phone and the
        // samples get a line saying there is none, while the tests, the due and the address are
        // left out.
        QJsonObject b = booking(12);
        b["address"] = "";
        b["patient_phone"] = "";
        b["due_amount"] = 0;
        show({b});
        QVERIFY(act("view"));
        QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "bookingSummary"));
        QCOMPARE(inOverlay<ElidedLabel>(screen.get(), "dialogTitle")->text(), QStringLiteral("Booking & Invoice Summary (BK-12)"));
        QCOMPARE(inOverlay<QLabel>(screen.get(), "summaryPhone")->text(), QStringLiteral("No phone recorded"));
        QVERIFY(inOverlay<QLabel>(screen.get(), "summaryNoSamples"));
        QVERIFY(!inOverlay<QLabel>(screen.get(), "summaryTestsHeading"));
        QVERIFY(!inOverlay<QLabel>(screen.get(), "summaryDue"));
        QVERIFY(!inOverlay<QLabel>(screen.get(), "summaryAddress"));

        // Its actions stand on one line, one height and one top.
        QList<QWidget *> actions;
        // These five are the actions the summary offers itself. A name that is not found would put
        // a null pointer in the list, so a renamed button shows up here.
        for (const QString key : {"report", "invoice", "payment", "whatsapp", "email"})
            actions << inOverlay<QWidget>(screen.get(), "summaryAction_" + key);
        QTest::qWait(20);
        verifyOneLine(actions);
        // A failure inside verifyOneLine() ends that helper and not this test, so the test stops
        // here itself and does not press on with a summary already found wrong.
        if (QTest::currentTestFailed())
            return;

        // "Payment" closes the summary, then opens the payment dialog.
        inOverlay<QPushButton>(screen.get(), "summaryAction_payment")->click();
        // The order matters: the summary has to be gone before the payment dialog is looked for,
        // as two overlays at once would not be the flow described.
        QTRY_VERIFY(!inOverlay<QWidget>(screen.get(), "bookingSummary"));
        QTRY_VERIFY(inOverlay<QComboBox>(screen.get(), "paymentStatus"));
    }

    // ---- Dispatch -------------------------------------------------------------------

    void whatsAppPromptsAndIds_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("prompt");
        // idWithLinks is the id sent when the booking has its report and invoice, idWithout the
        // one sent when it has neither.
        QTest::addColumn<qint64>("idWithLinks");
        QTest::addColumn<std::optional<qint64>>("idWithout");
        const std::optional<qint64> none;
        QTest::newRow("report with letterhead") << 0 << "Send official report (with Header & Footer) for Test Patient (#BK-42) to:" << qint64(242) << none;
        QTest::newRow("invoice without letterhead")
            << 3 << "Send letterhead invoice (without Header & Footer) for Test Patient (#BK-42) to:" << qint64(342) << none;
        // The confirmation is about the booking itself, so its id is 42 in both cases, while a
        // report or an invoice has no id to offer until one is linked.
        QTest::newRow("booking confirmation") << 4 << "Send booking confirmation for Test Patient (#BK-42) to:" << qint64(42)
                                              << std::optional<qint64>(42);
    }
    void whatsAppPromptsAndIds()
    {
        QFETCH(int, option);
        QFETCH(QString, prompt);
        QFETCH(qint64, idWithLinks);
        QFETCH(std::optional<qint64>, idWithout);
        BookingModel b;
        b.id = 42;
        b.bookingNo = QStringLiteral("BK-42");
        b.patientName = QStringLiteral("Test Patient");
        const auto &chosen = BookingDispatch::whatsAppOptions().at(option);
        QCOMPARE(BookingDispatch::promptFor(chosen, b), prompt);
        // Asked before the two ids are set: a report or invoice must give no id at all, and not
        // fall back to the booking's 42, which could belong to someone else's document.
        QCOMPARE(BookingDispatch::idFor(chosen, b), idWithout);
        b.reportId = 242;
        b.invoiceId = 342;
        // The ids 242 and 342 differ from each other and from 42, so a mix-up between report,
        // invoice and booking would show.
        QCOMPARE(BookingDispatch::idFor(chosen, b), std::optional<qint64>(idWithLinks));
    }

    // A report or invoice the booking does not have yet is never asked for by the
    // booking's id: it is said so, and no number is asked for nor anything sent.
    void whatsAppWithoutTheRecordSendsNothing_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<QString>("shown");
        QTest::newRow("invoice") << 2 << "No invoice has been issued for this booking yet, so none can be sent.";
        QTest::newRow("report") << 1 << "No report has been issued for this booking yet, so none can be sent.";
    }
    void whatsAppWithoutTheRecordSendsNothing()
    {
        QFETCH(int, option);
        QFETCH(QString, shown);
        show({booking(45)});
        server().clearRequests();
        // Calls the dispatch directly instead of going through the sheet, so the option is picked
        // by its position in the list. The message must be there at once, as no request or prompt
        // comes before it.
        auto task = BookingDispatch::sendWhatsApp(screen.get(), BookingDispatch::whatsAppOptions().at(option), model(booking(45)));
        QVERIFY(sawMessage(screen.get(), shown));
        QVERIFY(!inOverlay<QWidget>(screen.get(), "indiaPhonePrompt"));
        // Counts requests of whatever kind, so a look-up of the missing record would fail this as
        // well as a sending.
        QCOMPARE(server().requestCount(), 0);

        // With the record, its own id is what the flow is given: the number is asked for.
        QJsonObject linked = booking(45);
        // Both ids are set, so the same object serves the invoice row and the report row.
        linked["invoice_id"] = 345;
        linked["report_id"] = 245;
        auto asking = BookingDispatch::sendWhatsApp(screen.get(), BookingDispatch::whatsAppOptions().at(option), model(linked));
        QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "indiaPhonePrompt"));
    }

    void whatsAppSheetOffersFiveOptions()
    {
        show({booking(13)});
        QVERIFY(act("whatsapp"));
        QTRY_VERIFY(inOverlay<QWidget>(screen.get(), "whatsAppDispatchSheet"));
        QList<QPushButton *> options = inOverlay<QWidget>(screen.get(), "whatsAppDispatchSheet")->findChildren<QPushButton *>("whatsAppOption");
        QCOMPARE(options.size(), 5);
        // The confirmation is last in the sheet, which agrees with its position 4 in the dispatch
        // options.
        QCOMPARE(options.last()->accessibleName(), QStringLiteral("Send Booking Confirmation Message"));
        // Choosing one closes the sheet; the number prompt belongs to the dispatch helper.
        options.first()->click();
        QTRY_VERIFY(!inOverlay<QWidget>(screen.get(), "whatsAppDispatchSheet"));
    }

    void emailIsSentToTheTypedAddress_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("shown");
        // The server's own words take the place of the page's standard text on success. On a
        // refusal they follow the standard text, and without them the HTTP status does.
        QTest::newRow("sent, with the server's message")
            << 200 << QJsonObject{{"success", true}, {"message", "Mail queued"}} << "Mail queued";
        QTest::newRow("sent, no message") << 200 << QJsonObject{{"success", true}} << "Booking email dispatched successfully!";
        QTest::newRow("refused, no message")
            << 422 << QJsonObject{{"success", false}} << "Failed to deliver email. Please verify SMTP mail configuration. (HTTP 422)";
        QTest::newRow("refused with a message") << 422 << QJsonObject{{"success", false}, {"message", "Bad address"}}
                                                << "Failed to deliver email. Please verify SMTP mail configuration. Bad address";
        // After a 503 the e-mail may or may not have gone out, so the text names the address and
        // advises asking the recipient instead of calling it a failure.
        QTest::newRow("not known") << 503 << QJsonObject{{"success", false}}
                                   << "No clear answer from the server: the e-mail to lab@example.com may have been sent. "
                                      "Ask the recipient before sending it again.";
    }
    void emailIsSentToTheTypedAddress()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(QString, shown);
        QJsonObject b = booking(14);
        // The address offered in the dialog comes from the nested patient object; the flat patient
        // fields of booking() hold no e-mail.
        b["patient"] = QJsonObject{{"id", 5}, {"name", "Patient 14"}, {"email", "p14@example.com"}};
        show({b});
        server().onJson("POST", "/api/pathology/bookings/{id}/email", status, answer);
        QVERIFY(act("email"));
        QTRY_VERIFY(inOverlay<QLineEdit>(screen.get(), "recipientEmail"));
        auto *address = inOverlay<QLineEdit>(screen.get(), "recipientEmail");
        QCOMPARE(address->text(), QStringLiteral("p14@example.com"));
        address->setText(QStringLiteral("  lab@example.com "));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/bookings/14/email").size(), 1);
        // The body holds the typed address without its blanks and nothing else; the offered
        // address must not be sent once it was overwritten.
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/14/email").first().json(), (QJsonObject{{"email", "lab@example.com"}}));
        // The page says it; refused, the dialog stays with the address and the server's words.
        QVERIFY(sawMessage(screen.get(), shown));
        // A refusal is certain, so the dialog stays open for another try and keeps the text
        // exactly as typed, blanks included. After a success or a doubtful answer it closes, which
        // makes a second sending a deliberate step.
        if (status == 422) {
            QCOMPARE(inOverlay<QLabel>(screen.get(), "errorText")->text(), shown);
            QCOMPARE(inOverlay<QLineEdit>(screen.get(), "recipientEmail")->text(), QStringLiteral("  lab@example.com "));
        } else {
            QTRY_VERIFY(!inOverlay<QLineEdit>(screen.get(), "recipientEmail"));
        }
    }

    void blankEmailSendsNothing()
    {
        show({booking(15)});
        QVERIFY(act("email"));
        QTRY_VERIFY(inOverlay<QLineEdit>(screen.get(), "recipientEmail"));
        // This booking has no patient object, so there is no address to offer and the field starts
        // empty.
        QCOMPARE(inOverlay<QLineEdit>(screen.get(), "recipientEmail")->text(), QString());
        // Blanks count as no address: the text is trimmed before it is judged, so three blanks
        // must not be sent.
        inOverlay<QLineEdit>(screen.get(), "recipientEmail")->setText(QStringLiteral("   "));
        inOverlay<QPushButton>(screen.get(), "dialogPrimary")->click();
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/15/email").size(), 0);
    }

    // However the e-mail dialog ends (cancelled, or the page closed under it) nothing is
    // sent and nothing is left waiting on it (the sanitizer build finds what is).
    void emailDialogEndsCleanly_data()
    {
        QTest::addColumn<bool>("closePage");
        QTest::newRow("cancelled") << false;
        QTest::newRow("page closed while it shows") << true;
    }
    void emailDialogEndsCleanly()
    {
        QFETCH(bool, closePage);
        show({booking(16)});
        // A good answer is ready on purpose, so a request sent by mistake would go through and be
        // counted.
        server().onJson("POST", "/api/pathology/bookings/{id}/email", 200, QJsonObject{{"success", true}});
        QVERIFY(act("email"));
        QTRY_VERIFY(inOverlay<QLineEdit>(screen.get(), "recipientEmail"));
        inOverlay<QLineEdit>(screen.get(), "recipientEmail")->setText(QStringLiteral("lab@example.com"));
        if (closePage) {
            // Destroys the page while its dialog is open. There is no page left in which to look
            // for the dialog, so its disappearance is checked in the other branch only.
            screen.reset();
        } else {
            inOverlay<QPushButton>(screen.get(), "dialogSecondary")->click();
            QTRY_VERIFY(!inOverlay<QLineEdit>(screen.get(), "recipientEmail"));
        }
        // Gives whatever still waits on the dialog the chance to run, so a late sending or a use
        // of the destroyed page would come out before the test ends.
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", "/api/pathology/bookings/16/email").size(), 0);
    }
};

// Creates the application object and runs the private slots in the order they are declared. The
// moc file is included below because the class with Q_OBJECT is defined in this source file and
// not in a header.
QTEST_MAIN(TestUiBookings)
#include "tst_ui_bookings.moc"
