/*
 * Drives the reports screen, its result entry sheet and its output actions against a fake server,
 * and checks what a user would see, what requests go out and what messages appear. A test
 * registers its canned answers first and opens the screen next, because opening it starts the
 * first list load. It then clicks or types, and polls until the page settles. The screens share
 * the one reports provider held by StateRegistry, so a load started directly on the provider also
 * changes what an open screen shows. Outcomes are checked through the recorded requests, the
 * collected message texts and the fakes for file dialogs and documents.
 */
#include "models/ListRoles.h"
#include "models/ReportsTableModel.h"
#include "providers/ReportProvider.h"
#include "providers/StateRegistry.h"
#include "screens/reports/IncludedTestsDialog.h"
#include "screens/reports/ReportOutputActions.h"
#include "screens/reports/ReportsListScreen.h"
#include "screens/reports/ResultEntrySheet.h"
#include "services/DocumentHandler.h"
#include "services/FileDialogs.h"
#include "services/StorageService.h"
#include "services/ApiService.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StateView.h"
#include "models/ListPageProxy.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "RowsInView.h"
#include "widgets/list/RowActions.h"

#include "DocumentFakes.h"
#include "SignedInCase.h"
#include "RowActionProbe.h"
#include "UiProbes.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace {

// Builds the booking part of a report as the server would send it. The default invoiceId is a null
// QJsonValue, and then no "invoice_id" key is written at all, which differs from sending a null
// one.
QJsonObject booking(int id, const QString &no, const QJsonValue &invoiceId = QJsonValue())
{
    // The booking gives a total of 500 and says nothing of a payment, which the cards show as
    // "UNPAID". Test 11 has a unit and a range while test 12 has both empty, so one booking covers
    // the filled and the blank range line of the entry sheet.
    QJsonObject b{{"id", id},
                  {"booking_no", no},
                  {"patient", QJsonObject{{"name", "Asha Rao"}, {"phone", "9876543210"}, {"gender", "Female"}, {"age", 34}}},
                  {"total_amount", 500},
                  {"tests", QJsonArray{QJsonObject{{"id", 11}, {"name", "Haemoglobin"}, {"unit", "g/dL"}, {"normal_range", "12 - 15"}},
                                       QJsonObject{{"id", 12}, {"name", "WBC Count"}, {"unit", ""}, {"normal_range", ""}}}}};
    if (!invoiceId.isNull())
        b.insert("invoice_id", invoiceId);
    return b;
}

// The booking id is derived from the report id: report 201 belongs to booking 1, numbered "BK-1".
// Ids are therefore expected above 200. The invoice id is 300 unless the caller passes one, and an
// explicit QJsonValue() gives a booking without an invoice.
QJsonObject report(int id, const QString &status, const QJsonValue &invoiceId = 300)
{
    return QJsonObject{{"id", id}, {"booking_id", id - 200}, {"status", status},
                       {"booking", booking(id - 200, QStringLiteral("BK-%1").arg(id - 200), invoiceId)}};
}

// Wraps rows in the list answer. The stats are fixed and do not follow the rows: pending is 2,
// in_process 0 and approved 1 whatever is passed. Tests can so tell a number counted by the server
// from one counted on the page.
QJsonObject listBody(const QJsonArray &rows)
{
    return QJsonObject{{"success", true}, {"data", rows}, {"stats", QJsonObject{{"pending", 2}, {"in_process", 0}, {"approved", 1}}}};
}

// Builds the answer for a single report from its list row, so that list and detail agree on id,
// booking and status. The results go in as an array of rows, each with a "test_id" and a
// "result_value".
QJsonObject detailOf(const QJsonObject &listed, const QJsonArray &results)
{
    // QJsonObject has value semantics, so adding results to this copy leaves the caller's list row
    // as it was.
    QJsonObject r = listed;
    r.insert("results", results);
    return QJsonObject{{"success", true}, {"report", r}};
}

// A small body that starts with the PDF header and ends with the end-of-file marker, padded with
// 300 blanks between them. It holds no pages, so it suits only code that looks at the bytes and
// does not render them.
QByteArray pdf()
{
    return "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\n" + QByteArray(300, ' ') + "\n%%EOF\n";
}

// Finds a button by its exact text anywhere below root. It returns null when there is none yet, so
// callers can poll it while a dialog is still opening.
QPushButton *buttonWithText(QWidget *root, const QString &text)
{
    // isVisibleTo asks whether the button would show if root were shown. Buttons hidden in between
    // are passed over, even when their text matches.
    for (QPushButton *b : root->findChildren<QPushButton *>())
        if (b->text() == text && b->isVisibleTo(root))
            return b;
    return nullptr;
}

} // namespace

// Holds the fakes and the collected messages that the tests share. The members live as long as the
// test object and not for one test only, so signedIn() has to put them back to a known state and
// finish() takes the installed fakes out again.
class TestUiReports : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // Fails early when no temporary directory could be made, since the print test saves a file
        // into it.
        QVERIFY(saveDir.isValid());
        // Installs this object's own two fakes, so a test can set their answers and read what they
        // recorded through the members dialogs and handler.
        DocumentFakes::install(dialogs, handler);
        // Printing and opening are both set to fail, which is what sends the print test down its
        // path to saving a file.
        handler.printWorks = false;
        handler.openWorks = false;
        // The list outlives a single test, so old texts must go. Otherwise a contains() check
        // could pass on a message from an earlier test.
        messages.clear();
        // gapMs is static and so applies to every message bar. With no pause between messages, a
        // queued text comes up soon enough for the polling checks.
        MessageBar::gapMs = 0;
    }
    void finish() override
    {
        // Pairs with the install in signedIn(). The fakes are members of this object, so they must
        // not stay installed beyond it.
        DocumentFakes::remove();
    }
    FakeFileDialogs dialogs;
    FakeDocumentHandler handler;
    QTemporaryDir saveDir;
    // Texts in the order the message bar showed them, filled by the connection made in
    // showScreen(). Tests look for a text with contains(), so other messages before or after it do
    // no harm.
    QStringList messages;

    // Gives the recorded GET requests for the list, the first load included. A size of 2 therefore
    // means exactly one reload.
    QList<RecordedRequest> listRequests() const { return server().requests("GET", "/api/pathology/reports"); }

    // Opens the screen with the given rows and returns once the first load is over. The caller
    // owns the screen, and it goes when the test function ends.
    std::unique_ptr<ReportsListScreen> showScreen(const QJsonArray &rows)
    {
        // The answer must be in place before the screen is made, because the first load starts
        // without any further call from the test.
        server().onJson("GET", "/api/pathology/reports", 200, listBody(rows));
        auto screen = std::make_unique<ReportsListScreen>(StateRegistry::instance().reports());
        screen->resize(1300, 900);
        screen->show();
        // QTRY_VERIFY expands to a plain return on failure, which does not compile in a function
        // that returns a value, so it sits in a lambda. A timeout is recorded as a failure but
        // leaves only the lambda, and the lines below still run.
        [] { QTRY_VERIFY(StateRegistry::instance().reports().hasLoaded() && !StateRegistry::instance().reports().isLoading()); }();
        // Connected after the first load, so messages shown during that load are not collected.
        // Passing this as context ties the connection to the test object. A screen made without
        // showScreen() does not add to the list.
        connect(MessageBar::forWindow(screen.get()), &MessageBar::messageShown, this, [this](const QString &t) { messages << t; });
        return screen;
    }

    // Opens result entry and waits until the sheet exists, not until its stored values have come.
    // Callers wait for isLoading() to turn false before they read or type values. The result is
    // null if no sheet appeared in time.
    ResultEntrySheet *openSheet(ReportsListScreen &screen, const ReportModel &report)
    {
        screen.openResultEntry(report);
        ResultEntrySheet *sheet = nullptr;
        // The sheet is looked for under the window and not under the screen. The extra parentheses
        // mark the assignment inside the condition as intended, and the lambda is there for the
        // same reason as in showScreen().
        [&] { QTRY_VERIFY((sheet = screen.window()->findChild<ResultEntrySheet *>())); }();
        return sheet;
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test. The sizes checked below depend on the style,
    // so it has to be applied before any screen is made. The cast counts on the application object
    // being a QApplication.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }


    // At a desk's 1366x768 window (the page 1096x678 beside the drawer) and larger, the
    // banner, the search and the tabs leave at least eight rows in view.
    void eightRowsInView_data() { deskPageRows(); }
    void eightRowsInView()
    {
        // The sizes come from deskPageRows(), which fills the "size" column for this test and for
        // the pills test.
        QFETCH(QSize, size);
        QJsonArray rows;
        // Twenty rows are well above eight, so a shortfall can only come from the layout and not
        // from too little data.
        for (int id = 201; id <= 220; ++id)
            rows.append(report(id, "pending"));
        auto screen = showScreen(rows);
        // The resize comes after loading and replaces the 1300 by 900 that showScreen() sets.
        screen->resize(size);
        verifyEightRowsInView(screen->findChild<RecordTableView *>("reportsTable"));
    }

    // The status and payment pills stand under their headings at a desk's sizes.
    void pillsStandUnderTheirHeadings_data() { deskPageRows(); }
    void pillsStandUnderTheirHeadings()
    {
        QFETCH(QSize, size);
        // Two different statuses give pills of different text and width, so the alignment is not
        // checked for one width only.
        auto screen = showScreen({report(201, "pending"), report(202, "approved")});
        screen->resize(size);
        auto *table = screen->findChild<RecordTableView *>("reportsTable");
        QTRY_VERIFY(table && table->model()->rowCount() == 2);
        // Delivers the pending layout requests at once, and the short wait after it lets what
        // follows from them run. Without this the positions could still be those from before the
        // resize.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        verifyPillsUnderHeadings(table);
    }

    // A status the server did not count is not known: its chip says "---", never 0 or
    // nothing, and an answer without counts keeps the last ones.
    void chipCountNotGivenIsNotKnown()
    {
        // listBody() always gives all three counts, so the stats are replaced here by an object
        // that names only "pending". That is also why this test makes its own screen and does not
        // use showScreen().
        QJsonObject body = listBody({report(201, "pending")});
        body.insert("stats", QJsonObject{{"pending", 1}});
        server().onJson("GET", "/api/pathology/reports", 200, body);
        auto screen = std::make_unique<ReportsListScreen>(StateRegistry::instance().reports());
        screen->show();
        // Chips are found by object name, the prefix plus the status key, and read through their
        // accessible name, which carries both label and count.
        const auto chipName = [&](const char *key) {
            return screen->findChild<QAbstractButton *>(QStringLiteral("reportChip_") + QLatin1String(key))->accessibleName();
        };
        // This one polls, since the first load is still running when the screen has just been
        // shown. The next check needs no wait because both counts come from the same answer.
        QTRY_COMPARE(chipName("pending"), QStringLiteral("Pending Entry, 1"));
        QCOMPARE(chipName("in_process"), QStringLiteral("Pending Approval, ---"));
        // The second answer has no stats key at all. The pending chip must still say 1 from the
        // answer before it.
        body.remove("stats");
        server().onJson("GET", "/api/pathology/reports", 200, body);
        // Loads through the provider and not through the page, which must follow all the same. The
        // returned task is kept in a local until the test ends.
        auto again = StateRegistry::instance().reports().fetchReports();
        QTRY_VERIFY(!StateRegistry::instance().reports().isLoading());
        QCOMPARE(chipName("pending"), QStringLiteral("Pending Entry, 1"));
    }

    void tableShowsTheServersReports()
    {
        // Report 202 is written "Pending" on purpose: its capital letter is what separates the
        // exact comparison for the result entry label from a loose one.
        auto screen = showScreen({report(201, "pending"), report(202, "Pending"), report(203, "approved")});
        auto *table = screen->findChild<RecordTableView *>("reportsTable");
        QVERIFY(table && table->isVisibleTo(screen.get()));
        QTRY_COMPARE(table->model()->rowCount(), 3);
        const QAbstractItemModel *m = table->model();
        QCOMPARE(m->index(0, ReportsTableModel::Booking).data().toString(), QStringLiteral("BK-1"));
        // The Detail role carries the second line of the patient cell, made of age, gender and
        // phone from the booking's patient.
        QCOMPARE(m->index(0, ReportsTableModel::Patient).data(ListRoles::Detail).toString(), QStringLiteral("34 Yrs / Female | 9876543210"));
        // Result entry leads only for a status written exactly "pending".
        QCOMPARE(m->index(0, ReportsTableModel::Actions).data(ReportsTableModel::ActionTextsRole).toStringList().value(1),
                 QStringLiteral("Enter Results"));
        // The action texts are read at position 1, where result entry stands. "Pending" with a
        // capital gets "Edit Report" although it is the same word.
        QCOMPARE(m->index(1, ReportsTableModel::Actions).data(ReportsTableModel::ActionTextsRole).toStringList().value(1),
                 QStringLiteral("Edit Report"));
        // For an approved report the approve key is missing from the list altogether, so the row
        // does not offer it in any form.
        QVERIFY(!m->index(2, ReportsTableModel::Actions).data(ReportsTableModel::ActionKeysRole).toStringList().contains("approve"));
        QCOMPARE(m->index(2, ReportsTableModel::ApprovedBy).data().toString(), QStringLiteral("Approved"));
        QCOMPARE(screen->findChild<QLabel *>("reportsCount")->text(), QStringLiteral("3 Reports"));
        // The chips count what the server counted; "All Reports" what was loaded.
        QCOMPARE(screen->findChild<QAbstractButton *>("reportChip_all")->accessibleName(), QStringLiteral("All Reports, 3"));
        // The number 2 comes from the stats in listBody(). Only one row here is written exactly
        // "pending", so the rows are not where it was counted from.
        QCOMPARE(screen->findChild<QAbstractButton *>("reportChip_pending")->accessibleName(), QStringLiteral("Pending Entry, 2"));
        // The server counted 0 here, and a counted zero leaves the number out of the name. This
        // differs from a count that was not given, which reads "---".
        QCOMPARE(screen->findChild<QAbstractButton *>("reportChip_in_process")->accessibleName(), QStringLiteral("Pending Approval"));

        // The search filters what is loaded without asking the server.
        screen->findChild<QLineEdit *>("reportsSearch")->setText("bk-2");
        // "bk-2" finds "BK-2", so the match ignores case. The filter works at once, which is why
        // this check does not poll.
        QCOMPARE(table->model()->rowCount(), 1);
        QCOMPARE(screen->findChild<QLabel *>("reportsCount")->text(), QStringLiteral("1 Report"));
        // Still only the first load, which shows that typing in the search sent no request.
        QCOMPARE(listRequests().size(), 1);

        // A chip loads with its status and the search as typed.
        screen->findChild<QAbstractButton *>("reportChip_pending")->click();
        QTRY_COMPARE(listRequests().size(), 2);
        // The query is compared as a whole string, so the order of the parameters and the search
        // text in lower case both count.
        QCOMPARE(listRequests().last().query, QStringLiteral("search=bk-2&status=pending"));
    }

    // A reload keeps the selection and the current row on the report chosen, even when
    // another report stands in its place now (the list's count unchanged).
    void reloadKeepsTheSelectedReport_data()
    {
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("row");
        // Before the reload, report 202 stands in row 1. Here a new report 210 pushes it down to
        // row 2 while the list still has three rows, so a selection kept by row number would end
        // up on 201.
        QTest::newRow("one on top, the last gone") << QList<int>{210, 201, 202} << 2;
        QTest::newRow("the report now first") << QList<int>{202, 201, 203} << 0;
        // The plain case: nothing moves, and a reload with the same ids must not drop the
        // selection or shift it.
        QTest::newRow("same reports") << QList<int>{201, 202, 203} << 1;
    }
    void reloadKeepsTheSelectedReport()
    {
        QFETCH(QList<int>, after);
        QFETCH(int, row);
        auto screen = showScreen({report(201, "pending"), report(202, "pending"), report(203, "approved")});
        auto *table = screen->findChild<RecordTableView *>("reportsTable");
        QTRY_COMPARE(table->model()->rowCount(), 3);
        // Selects the second row in the Patient column. The column matters too, as it is checked
        // again after the reload.
        table->setCurrentIndex(table->model()->index(1, ReportsTableModel::Patient));
        QCOMPARE(table->currentIndex().data(ListRoles::RowKey).toString(), QStringLiteral("202"));

        // The reloaded rows are built from the ids in the test data and are all pending, so a
        // row's status may change while its id stays.
        QJsonArray rows;
        for (int id : after)
            rows << report(id, "pending");
        server().onJson("GET", "/api/pathology/reports", 200, listBody(rows));
        auto load = StateRegistry::instance().reports().fetchReports();
        // Both conditions are needed: the count shows that the reload was really sent, and the
        // loading flag that it has ended. The flag alone could be read as false before the request
        // went out.
        QTRY_VERIFY(listRequests().size() == 2 && !StateRegistry::instance().reports().isLoading());
        // Waits until the table itself shows the new order, because the table may follow the
        // provider a little later.
        QTRY_COMPARE(table->model()->index(0, 0).data(ListRoles::RowKey).toString(), QString::number(after.first()));
        QCOMPARE(table->currentIndex().data(ListRoles::RowKey).toString(), QStringLiteral("202"));
        QCOMPARE(table->currentIndex().row(), row);
        QCOMPARE(table->currentIndex().column(), int(ReportsTableModel::Patient));
        // The current index and the selection are separate things in a selection model, so each is
        // checked. Exactly one selected row means the old place was not left marked beside the new
        // one.
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(ListRoles::RowKey).toString(), QStringLiteral("202"));
    }

    // While a chip's load runs, what was loaded before says nothing of the reports of the
    // chip chosen: the page shows loading until the answer, and only an answer with none
    // is an empty list.
    void chipLoadShowsLoadingUntilItsAnswer()
    {
        auto screen = showScreen({report(201, "pending")});
        auto *content = screen->findChild<StateView *>("reportsState");
        auto *count = screen->findChild<QLabel *>("reportsCount");
        QCOMPARE(content->face(), StateView::Face::content);

        // The 500 ms delay keeps the answer back long enough for the loading face to be seen. With
        // an immediate answer the checks below could miss it.
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(203, "approved")}), 500);
        screen->findChild<QAbstractButton *>("reportChip_approved")->click();
        QVERIFY(StateRegistry::instance().reports().isLoading());
        // Checked without polling: the page must change in the same call as the click, so the
        // pending report never stands under the approved chip.
        QCOMPARE(content->face(), StateView::Face::loading);
        QCOMPARE(count->text(), QStringLiteral("Loading reports..."));
        QTRY_COMPARE(content->face(), StateView::Face::content);
        QCOMPARE(count->text(), QStringLiteral("1 Report"));

        // An answer with no rows, again held back for a moment, so loading has to show first and
        // empty only once the answer is in.
        server().onJson("GET", "/api/pathology/reports", 200, listBody({}), 300);
        screen->findChild<QAbstractButton *>("reportChip_in_process")->click();
        QCOMPARE(content->face(), StateView::Face::loading);
        QTRY_COMPARE(content->face(), StateView::Face::empty);
        QCOMPARE(content->findChild<QLabel *>("stateEmptyText")->text(), QStringLiteral("No diagnostic reports found."));
        QCOMPARE(count->text(), QStringLiteral("0 Reports"));
    }

    // A press on the chip already chosen loads again; a failed first load says so under
    // the page's heading, and "Try Again" loads again.
    void chosenChipAndTryAgainLoad()
    {
        auto screen = showScreen({report(201, "pending")});
        auto *all = screen->findChild<QAbstractButton *>("reportChip_all");
        QVERIFY(all->isChecked());
        // The chip is checked already, so its checked state does not change by this press. The
        // load must hang on the click itself and not on a change of state.
        all->click();
        QTRY_COMPARE(listRequests().size(), 2);
        QTRY_VERIFY(!StateRegistry::instance().reports().isLoading());

        // Clears what the provider holds. Without this the failure would follow a successful load,
        // and the page would not be in the state of a failed first load.
        StateRegistry::instance().reports().reset();
        // A 422 is an answer from the server with its own message, so the load ends at once as a
        // refusal.
        server().onJson("GET", "/api/pathology/reports", 422, QJsonObject{{"success", false}, {"message", "Lab closed"}});
        auto failing = std::make_unique<ReportsListScreen>(StateRegistry::instance().reports());
        failing->show();
        auto *state = failing->findChild<StateView *>("reportsState");
        QTRY_COMPARE(state->face(), StateView::Face::failed);
        QVERIFY(state->errorText().startsWith(QStringLiteral("The reports could not be loaded.\n")));
        // The first line is fixed, and this only requires that some reason follows it, without
        // tying the test to its wording.
        QVERIFY(state->errorText().size() > QStringLiteral("The reports could not be loaded.\n").size());
        auto *retry = state->findChild<QAbstractButton *>("stateRetry");
        QCOMPARE(retry->text(), QStringLiteral("Try Again"));
        // The new answer must replace the failing one before the button is pressed, or the retry
        // would fail again.
        server().onJson("GET", "/api/pathology/reports", 200, listBody({report(201, "pending")}));
        retry->click();
        QTRY_COMPARE(state->face(), StateView::Face::content);
    }

    void cardsShowTheirButtons()
    {
        // A booking without readable amounts is not known, never paid.
        QJsonObject unknownBill = report(204, "pending");
        // value() hands out a copy, so the changed booking has to be inserted back into its
        // report. The same holds for the dated booking below.
        QJsonObject bill = unknownBill.value("booking").toObject();
        bill.remove("total_amount");
        unknownBill.insert("booking", bill);
        // Written in capitals to show that the card treats "APPROVED" like "approved": the approve
        // button stays hidden.
        QJsonObject dated = report(203, "APPROVED");
        QJsonObject datedBooking = dated.value("booking").toObject();
        datedBooking.insert("created_at", "2026-03-14T10:00:00");
        dated.insert("booking", datedBooking);
        auto screen = showScreen({report(201, "pending"), dated, unknownBill});
        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        QWidget *card = nullptr;
        // The cards are waited for, since they need not exist right after the switch of view.
        QTRY_VERIFY((card = screen->findChild<QWidget *>("reportCard_203")));
        QCOMPARE(card->findChild<QLabel *>("statusPill")->text(), QStringLiteral("APPROVED"));
        // Dated as the tables are, not in the server's ISO form.
        QCOMPARE(card->findChild<QLabel *>("reportDate")->text(), QStringLiteral("14 Mar 2026"));
        QVERIFY(card->findChild<QPushButton *>("rowAction_results"));
        QCOMPARE(card->findChild<QPushButton *>("rowAction_results")->text(), QStringLiteral("Edit Values"));
        // The button still exists on the approved card but is hidden, so its visibility is asked
        // for and not its presence.
        QVERIFY(!card->findChild<QPushButton *>("rowAction_approve")->isVisibleTo(card));
        QWidget *pending = screen->findChild<QWidget *>("reportCard_201");
        QCOMPARE(pending->findChild<QPushButton *>("rowAction_results")->text(), QStringLiteral("Enter Values"));
        QVERIFY(pending->findChild<QPushButton *>("rowAction_approve"));
        // The total is 500 and no payment is given, which counts as unpaid. Card 204 lacks the
        // total itself, so nothing can be said and it reads "NOT KNOWN".
        QCOMPARE(pending->findChild<QLabel *>("paymentPill")->text(), QStringLiteral("UNPAID"));
        QWidget *unknown = screen->findChild<QWidget *>("reportCard_204");
        QCOMPARE(unknown->findChild<QLabel *>("paymentPill")->text(), QStringLiteral("NOT KNOWN"));
        // The break lies at a width of 1100: at 1099 there is still one column, and from 1100 on
        // there are two.
        QCOMPARE(ReportsListScreen::cardColumns(1099), 1);
        QCOMPARE(ReportsListScreen::cardColumns(1100), 2);

        // Filled and outlined actions side by side share one height, top and font (so one
        // baseline), on every line of the card's buttons.
        QTRY_VERIFY(pending->findChild<QPushButton *>("rowAction_view")->isVisible());
        QList<QPushButton *> actions;
        for (QPushButton *b : pending->findChildren<QPushButton *>())
            if (b->objectName().startsWith(QLatin1String("rowAction_")))
                actions << b;
        // Guards the loop below: with an empty list it would check nothing and still pass.
        QVERIFY(actions.size() >= 6);
        // Maps the top edge of a button to the number of buttons that share it, so buttons on one
        // line add up under one key. A neighbour that stood even one pixel lower would get a key
        // of its own.
        QHash<int, int> perLine;
        for (QPushButton *b : std::as_const(actions)) {
            QCOMPARE(b->height(), actions.first()->height());
            QCOMPARE(b->font(), actions.first()->font());
            ++perLine[b->y()];
        }
        QVERIFY(perLine.value(actions.first()->y()) >= 2); // "Enter Values" has an outlined neighbour
        // The approve button is filled, the view button outlined.
        QCOMPARE(pending->findChild<QPushButton *>("rowAction_approve")->property("variant").toString(), QStringLiteral("primary"));
        QCOMPARE(pending->findChild<QPushButton *>("rowAction_view")->property("variant").toString(), QStringLiteral("outline"));
    }

    // What can be done with a report follows the report, the same in the menu (with its
    // words), on its card and for the table's action column: no approving an approved one,
    // no tests to show for a booking without any.
    void rowActionsFollowTheReport_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("withTests");
        QTest::addColumn<bool>("approve");
        QTest::addColumn<QString>("entryText");
        QTest::newRow("pending") << "pending" << true << true << "Enter Results";
        QTest::newRow("approved") << "approved" << true << false << "Edit Report";
        // This row combines a status that is neither pending nor approved with a booking without
        // tests: it may be approved, but there are no tests to show.
        QTest::newRow("no tests") << "in_process" << false << true << "Edit Report";
    }
    void rowActionsFollowTheReport()
    {
        QFETCH(QString, status);
        QFETCH(bool, withTests);
        QFETCH(bool, approve);
        QFETCH(QString, entryText);
        QJsonObject listed = report(201, status);
        // An empty array replaces the two tests that booking() puts in, so the key is there but
        // has nothing in it.
        if (!withTests) {
            QJsonObject b = listed.value("booking").toObject();
            b.insert("tests", QJsonArray());
            listed.insert("booking", b);
        }
        auto screen = showScreen({listed});
        auto *table = screen->findChild<RecordTableView *>("reportsTable");
        QTRY_COMPARE(table->model()->rowCount(), 1);
        const QModelIndex row = table->model()->index(0, 0);
        auto *actions = screen->findChild<RowActions *>();
        QVERIFY(actions);

        // The menu is owned here. It is declared after screen and so is destroyed before the table
        // it was made for.
        std::unique_ptr<QMenu> menu(actions->makeMenu(row, table));
        QCOMPARE(menu->findChild<QAction *>("rowAction_approve")->isEnabled(), approve);
        QCOMPARE(menu->findChild<QAction *>("rowAction_tests")->isEnabled(), withTests);
        QCOMPARE(menu->findChild<QAction *>("rowAction_results")->text(), entryText);
        QVERIFY(menu->findChild<QAction *>("rowAction_view")->isEnabled());
        // Asks the shared actions directly, with the index in the Actions column as the table
        // would pass it. The answer has to agree with the menu's.
        QCOMPARE(actions->isEnabled(RowActionProbe::indexOf(*actions, "approve"), row.siblingAtColumn(ReportsTableModel::Actions)), approve);

        // Enter on a row opens its result entry.
        table->setFocus();
        table->setCurrentIndex(row.siblingAtColumn(ReportsTableModel::Patient));
        // Key events go to the table itself, with the current row set first, since Enter acts on
        // the row that is current.
        QTest::keyClick(table, Qt::Key_Return);
        QTRY_VERIFY(screen->window()->findChild<ResultEntrySheet *>());

        screen->setViewMode(ViewMode::Cards);
        QWidget *card = nullptr;
        QTRY_VERIFY((card = screen->findChild<QWidget *>("reportCard_201")));
        QTRY_VERIFY(card->isVisible());
        // What is disabled in the menu is hidden on the card, so the same expected value is
        // compared with visibility here.
        QCOMPARE(card->findChild<QPushButton *>("rowAction_approve")->isVisible(), approve);
        QVERIFY(card->findChild<QPushButton *>("rowAction_view")->isVisible());
    }

    // A booking that names no doctor is a walk-in's, on the card as in the table and sheet;
    // a named doctor follows "Dr: ", and a name that carries its title stands as it is.
    void cardNamesTheDoctorOrAWalkIn_data()
    {
        QTest::addColumn<QJsonValue>("doctor");
        QTest::addColumn<QString>("shown");
        QTest::newRow("no doctor") << QJsonValue() << "Dr: Self / Walk-in";
        QTest::newRow("blank doctor") << QJsonValue("  ") << "Dr: Self / Walk-in";
        QTest::newRow("named doctor") << QJsonValue("Mehta") << "Dr: Mehta";
        QTest::newRow("a name with its title") << QJsonValue("Dr. Imran Shaikh") << "Dr. Imran Shaikh";
    }
    void cardNamesTheDoctorOrAWalkIn()
    {
        QFETCH(QJsonValue, doctor);
        QFETCH(QString, shown);
        QJsonObject listed = report(201, "pending");
        // For a null value the key is left out of the booking, so the first data row tests a
        // missing name and the second a name made of blanks only.
        if (!doctor.isUndefined() && !doctor.isNull()) {
            QJsonObject b = listed.value("booking").toObject();
            b.insert("doctor_name", doctor);
            listed.insert("booking", b);
        }
        auto screen = showScreen({listed});
        screen->setViewMode(ViewMode::Cards);
        QWidget *card = nullptr;
        QTRY_VERIFY((card = screen->findChild<QWidget *>("reportCard_201")));
        QCOMPARE(card->findChild<QLabel *>("reportDoctor")->text(), shown);
    }

    // Typed into all day: Enter moves on, a failed save keeps every value, a good one sends
    // every id, reloads the list and closes.
    void resultEntryFlow()
    {
        const QJsonObject listed = report(201, "pending");
        auto screen = showScreen({listed});
        // The stored value carries blanks on both sides, so the shown text and the text sent back
        // can be told apart. The 400 ms delay leaves time to see the sheet before its values are
        // there.
        server().onJson("GET", "/api/pathology/reports/201", 200, detailOf(listed, {QJsonObject{{"test_id", 11}, {"result_value", " 13.4 "}}}),
                        400);
        const ReportModel model = *ReportModel::fromJson(listed);
        ResultEntrySheet *sheet = openSheet(*screen, model);
        auto *save = sheet->findChild<CustomButton *>("saveResultsButton");
        QVERIFY(save);
        // Nothing can be saved before the stored values are known.
        QVERIFY(!save->isEnabled());
        QTRY_VERIFY(!sheet->isLoading());
        QVERIFY(save->isEnabled());
        QCOMPARE(sheet->findChild<QLabel *>("resultEntrySubtitle")->text(), QStringLiteral("Booking #BK-1 - Asha Rao"));
        QCOMPARE(sheet->findChild<QLabel *>("resultRange_11")->text(), QStringLiteral("Range: 12 - 15 (g/dL)"));
        // Test 12 has neither range nor unit, and the line then shows "---" with nothing after it.
        QCOMPARE(sheet->findChild<QLabel *>("resultRange_12")->text(), QStringLiteral("Range: --- "));
        QLineEdit *hb = sheet->inputFor(11);
        QLineEdit *wbc = sheet->inputFor(12);
        // The field shows the stored " 13.4 " without its blanks. The sheet must still know the
        // stored form, since that is what goes back if nobody edits the field.
        QCOMPARE(hb->text(), QStringLiteral("13.4"));
        QCOMPARE(wbc->text(), QString());

        // Keyboard focus can only be held in an active window, so the window is activated before
        // the focus checks.
        sheet->window()->activateWindow();
        hb->setFocus();
        QTRY_VERIFY(hb->hasFocus());
        QTest::keyClick(hb, Qt::Key_Return);
        QTRY_VERIFY(wbc->hasFocus());
        // Typed with blanks on purpose: the field keeps them as typed, and only the value sent is
        // trimmed.
        QTest::keyClicks(wbc, " 7200 ");

        // A 422 is a clear refusal, so the sheet may say that the save failed and give the
        // server's reason.
        server().onJson("POST", "/api/pathology/reports/201/results", 422, QJsonObject{{"message", "Value out of range"}});
        save->click();
        // The button must show its busy state straight after the click, before the event loop has
        // run again.
        QVERIFY(save->isLoading());
        QCOMPARE(save->shownText(), QStringLiteral("Evaluating Formulas & Saving..."));
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/201/results").size(), 1);
        QTRY_VERIFY(!sheet->isBusy());
        QVERIFY(!sheet->isClosed());
        QCOMPARE(wbc->text(), QStringLiteral(" 7200 "));
        QTRY_VERIFY(messages.contains(QStringLiteral("Failed to save results. Value out of range")));
        QCOMPARE(sheet->errorText(), std::optional<QString>(QStringLiteral("Failed to save results. Value out of range")));
        // A refused save changed nothing on the server, so the list was not loaded again and only
        // the first request is there.
        QCOMPARE(listRequests().size(), 1);

        // A server error says nothing of the save: never "failed"; the values stay.
        server().onJson("POST", "/api/pathology/reports/201/results", 500, QJsonObject{{"message", "down"}});
        save->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/201/results").size(), 2);
        QTRY_VERIFY(!sheet->isBusy());
        QVERIFY(!sheet->isClosed());
        QCOMPARE(wbc->text(), QStringLiteral(" 7200 "));
        QTRY_VERIFY(messages.contains(QStringLiteral("No clear answer from the server: the results may have been saved.")));
        // It stays up long enough to be read; the next message follows once it is read.
        MessageBar::forWindow(screen.get())->dismissCurrent();

        server().onJson("POST", "/api/pathology/reports/201/results", 200, QJsonObject{{"success", true}});
        save->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/201/results").size(), 3);
        // The untouched value goes back as stored; the typed one without its blanks.
        QCOMPARE(server().requests("POST", "/api/pathology/reports/201/results").last().json(),
                 (QJsonObject{{"results", QJsonObject{{"11", " 13.4 "}, {"12", "7200"}}}}));
        QTRY_COMPARE(listRequests().size(), 2);
        QTRY_VERIFY(messages.contains(QStringLiteral("Diagnostic parameter results saved successfully!")));
        // Either state counts as closed: the sheet may be gone already, or still exist as an
        // object that says it is closed.
        QTRY_VERIFY(!screen->window()->findChild<ResultEntrySheet *>() || screen->window()->findChild<ResultEntrySheet *>()->isClosed());
    }

    // A range is shown only as the booking's age and gender choose it: where they leave
    // more than one possible, the sheet names each with its band, and no range goes out
    // with the values.
    void resultRangeFollowsWhatTheBookingGives_data()
    {
        QTest::addColumn<QJsonObject>("patient");
        QTest::addColumn<QString>("range");
        // The patients here leave out age, gender or both on purpose, so each data row adds only
        // the fields it is about.
        const QJsonObject asha{{"name", "Asha Rao"}, {"phone", "9876543210"}};
        QJsonObject noAge = asha;
        noAge.insert("gender", "Female");
        // Female is known, so the Male band drops out and two bands remain. Both are named,
        // because the age that would choose between them is not given.
        QTest::newRow("a woman without an age")
            << noAge << "Range: depends on age (not given): Female 0–60 y: 12.0 - 15.5; Female 60–100 y: 11.5 - 15.0 (g/dL)";
        QJsonObject noGender = asha;
        noGender.insert("age", 40);
        // At 40 the Female band from 60 to 100 is ruled out. One Female and one Male band remain,
        // and the gender decides between them.
        QTest::newRow("40 without a gender")
            << noGender << "Range: depends on gender (not given): Female 0–60 y: 12.0 - 15.5; Male 0–100 y: 13.5 - 17.5 (g/dL)";
        QJsonObject both = noAge;
        both.insert("age", 72);
        // Age 72 and Female leave only the band from 60 to 100, so its range stands alone without
        // any band named.
        QTest::newRow("a woman of 72") << both << "Range: 11.5 - 15.0 (g/dL)";
    }
    void resultRangeFollowsWhatTheBookingGives()
    {
        QFETCH(QJsonObject, patient);
        QFETCH(QString, range);
        QJsonObject listed = report(201, "pending");
        QJsonObject b = listed.value("booking").toObject();
        b.insert("patient", patient);
        const QJsonArray bands{
            QJsonObject{{"gender", "Female"}, {"age_from", 0}, {"age_to", 60}, {"unit", "Year"}, {"normal_range", "12.0 - 15.5"}},
            QJsonObject{{"gender", "Female"}, {"age_from", 60}, {"age_to", 100}, {"unit", "Year"}, {"normal_range", "11.5 - 15.0"}},
            QJsonObject{{"gender", "Male"}, {"age_from", 0}, {"age_to", 100}, {"unit", "Year"}, {"normal_range", "13.5 - 17.5"}}};
        // The plain "normal_range" of 12 - 17.5 spans all the bands. It appears in none of the
        // expected texts, so the age-wise ranges take its place. Having only one test also keeps
        // the body sent below to a single entry.
        b.insert("tests", QJsonArray{QJsonObject{{"id", 11}, {"name", "Haemoglobin"}, {"unit", "g/dL"},
                                                 {"normal_range", "12 - 17.5"}, {"age_wise_ranges", bands}}});
        listed.insert("booking", b);
        auto screen = showScreen({listed});
        server().onJson("GET", "/api/pathology/reports/201", 200, detailOf(listed, {}));
        ResultEntrySheet *sheet = openSheet(*screen, *ReportModel::fromJson(listed));
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->findChild<QLabel *>("resultRange_11")->text(), range);
        // The range is also the field's accessible description, so a screen reader gives the same
        // words as the label.
        QCOMPARE(sheet->inputFor(11)->accessibleDescription(), range);

        server().onJson("POST", "/api/pathology/reports/201/results", 200, QJsonObject{{"success", true}});
        QTest::keyClicks(sheet->inputFor(11), "19.2");
        sheet->findChild<CustomButton *>("saveResultsButton")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/201/results").size(), 1);
        // The whole body is compared, so a range sent beside the value would make this fail. The
        // value 19.2 lies above every band and is still sent as typed.
        QCOMPARE(server().requests("POST", "/api/pathology/reports/201/results").first().json(),
                 (QJsonObject{{"results", QJsonObject{{"11", "19.2"}}}}));
    }

    // Closed while its save runs, the sheet leaves the outcome to the list page, which
    // says it and, once the results were saved, loads again.
    void resultSaveClosedMidWriteIsSaid_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("listLoads");
        // The last column counts list loads with the first one included: 2 means the page reloaded
        // after the save, 1 that it did not.
        QTest::newRow("done") << 200 << "Diagnostic parameter results saved successfully!" << 2;
        QTest::newRow("refused") << 422 << "Failed to save results. Value out of range" << 1;
        // A 504 comes from a gateway and leaves open whether the save went through, so the wording
        // must not say that it failed.
        QTest::newRow("not known") << 504 << "No clear answer from the server: the results may have been saved." << 1;
    }
    void resultSaveClosedMidWriteIsSaid()
    {
        QFETCH(int, status);
        QFETCH(QString, said);
        QFETCH(int, listLoads);
        const QJsonObject listed = report(201, "pending");
        auto screen = showScreen({listed});
        server().onJson("GET", "/api/pathology/reports/201", 200, detailOf(listed, {QJsonObject{{"test_id", 11}, {"result_value", "13.4"}}}));
        ResultEntrySheet *sheet = openSheet(*screen, *ReportModel::fromJson(listed));
        QTRY_VERIFY(!sheet->isLoading());
        const QJsonObject answer = status == 200 ? QJsonObject{{"success", true}} : QJsonObject{{"message", "Value out of range"}};
        // The answer is held back for 400 ms so the sheet can be closed while the save is still on
        // its way.
        server().onJson("POST", "/api/pathology/reports/201/results", status, answer, 400);
        sheet->findChild<CustomButton *>("saveResultsButton")->click();
        // Makes sure that the save has begun. Closing before that would test an ordinary close and
        // not one in the middle of a write.
        QTRY_VERIFY(sheet->isBusy());
        sheet->closeSheet();
        QTRY_VERIFY(messages.contains(said));
        QTRY_COMPARE(int(listRequests().size()), listLoads);
        // Closing neither repeats the save nor sends a second one.
        QCOMPARE(server().requests("POST", "/api/pathology/reports/201/results").size(), 1);
    }

    void storedCopyOpensReadOnly()
    {
        const QJsonObject listed = report(201, "in_process");
        auto screen = showScreen({listed});
        // Puts a copy of the detail answer into local storage in the shape the server uses. With
        // the server out of reach, this copy is what fills the sheet.
        StorageService::cacheReportData(201, detailOf(listed, {QJsonObject{{"test_id", 11}, {"result_value", "12.2"}}}));
        // A 502 with an HTML body is no usable answer, so the sheet has to fall back to the stored
        // copy.
        server().on("GET", "/api/pathology/reports/201", FakeResponse::raw(502, "<html>Bad gateway</html>"));
        ResultEntrySheet *sheet = openSheet(*screen, *ReportModel::fromJson(listed));
        QTRY_VERIFY(!sheet->isLoading());
        // The notice is what tells the user that the values shown do not come fresh from the
        // server.
        QVERIFY(sheet->noticeText().has_value());
        QCOMPARE(sheet->inputFor(11)->text(), QStringLiteral("12.2"));
        // The copy may be older than what the server holds, so nothing can be typed over it and
        // saving stays off.
        QVERIFY(sheet->inputFor(11)->isReadOnly());
        QVERIFY(!sheet->findChild<CustomButton *>("saveResultsButton")->isEnabled());
    }

    // Stored results that cannot be read: the sheet says so and saves nothing, so no blank
    // is sent over a stored result.
    void unreadableResultsAreNotSaved()
    {
        const QJsonObject listed = report(201, "in_process");
        auto screen = showScreen({listed});
        QJsonObject detail = detailOf(listed, {});
        QJsonObject r = detail.value("report").toObject();
        // The results arrive here as an object keyed by test id where an array of rows is
        // expected. The answer itself is valid JSON with status 200, so only this part cannot be
        // read.
        r.insert("results", QJsonObject{{"11", "13.4"}});
        detail.insert("report", r);
        server().onJson("GET", "/api/pathology/reports/201", 200, detail);
        // An answer for saving is registered although none should be asked for: a save sent by
        // mistake would succeed and show up among the recorded requests.
        server().onJson("POST", "/api/pathology/reports/201/results", 200, QJsonObject{{"success", true}});
        ResultEntrySheet *sheet = openSheet(*screen, *ReportModel::fromJson(listed));
        QTRY_VERIFY(!sheet->isLoading());
        QCOMPARE(sheet->noticeText(), std::optional<QString>(ResultEntrySheet::unreadableResultsText()));
        QVERIFY(sheet->findChild<QWidget *>("noticeBox")->isVisibleTo(sheet));
        auto *save = sheet->findChild<CustomButton *>("saveResultsButton");
        QVERIFY(!save->isEnabled());
        QVERIFY(sheet->inputFor(11)->isReadOnly());
        // The field stays blank and does not guess at the 13.4 that the odd shape contains.
        QCOMPARE(sheet->inputFor(11)->text(), QString());
        // Tries both ways to a save, the button and Enter in the last field. Clicking a disabled
        // button does nothing in Qt.
        save->click();
        QTest::keyClick(sheet->inputFor(12), Qt::Key_Return);
        // Nothing is expected to happen, so there is no condition to poll for. The fixed wait
        // gives a wrong request time to arrive before the check.
        QTest::qWait(100);
        QVERIFY(server().requests("POST", "/api/pathology/reports/201/results").isEmpty());
    }

    void approveAsksThenReloads()
    {
        auto screen = showScreen({report(202, "in_process")});
        server().onJson("POST", "/api/pathology/reports/202/approve", 200, QJsonObject{{"success", true}});
        // Waits for the page model to hold the row, because the action needs a valid index into
        // it.
        QTRY_COMPARE(screen->listPage()->pages()->rowCount(), 1);
        QVERIFY(RowActionProbe::run(*screen->listPage()->rowActions(), "approve", screen->listPage()->pages()->index(0, 0)));
        QPushButton *confirm = nullptr;
        QTRY_VERIFY((confirm = buttonWithText(screen->window(), "Confirm Approval")));
        // Asking first is the point here: until the confirm button is pressed, no approval may
        // have gone out.
        QVERIFY(server().requests("POST", "/api/pathology/reports/202/approve").isEmpty());
        confirm->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/202/approve").size(), 1);
        QTRY_COMPARE(listRequests().size(), 2);
        QTRY_VERIFY(messages.contains(QStringLiteral("Report approved & released successfully!")));
    }

    // Approving and deleting say their outcome the one way every write does, and the list
    // then shows what the server holds: a refusal leaves the report as it was (a refused
    // delete does not even reload), an outcome not known reloads and says it may be done.
    void approveAndDeleteSayTheirOutcome_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QJsonArray>("listAfter");   // what the server lists after the write
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("listLoads");          // the first load included
        QTest::addColumn<QStringList>("approvers");  // the approver column of each row after
        // The same single row as in the first load. It stands for a server that changed nothing,
        // so the approver column must still read "Pending".
        const QJsonArray before{report(202, "in_process")};
        const QString approveMaybe = QStringLiteral("No clear answer from the server: the report may have been approved. The list "
                                                    "was reloaded; check it before trying again.");
        const QString deleteMaybe = QStringLiteral("No clear answer from the server: the report may have been deleted. The list "
                                                   "was reloaded; check it before trying again.");
        QTest::newRow("approve done") << "approve" << "Confirm Approval" << 200 << QByteArray(R"({"success": true})")
                                      << QJsonArray{report(202, "approved")} << "Report approved & released successfully!" << 2
                                      << QStringList{"Approved"};
        // A refused approval still reloads, hence 2 loads, while a refused delete further down
        // stays at 1.
        QTest::newRow("approve refused") << "approve" << "Confirm Approval" << 422
                                         << QByteArray(R"({"success": false, "message": "Results are missing"})") << before
                                         << "Failed to approve report: Results are missing" << 2 << QStringList{"Pending"};
        // The body has no message to pass on, so the status code takes its place in the text.
        QTest::newRow("approve refused without words") << "approve" << "Confirm Approval" << 403 << QByteArray("{}") << before
                                                       << "Failed to approve report (HTTP 403)" << 2 << QStringList{"Pending"};
        // A 500 does not tell whether the approval was stored, so its message "boom" is not shown
        // and the text says that it may have been done.
        QTest::newRow("approve not known") << "approve" << "Confirm Approval" << 500 << QByteArray(R"({"message": "boom"})")
                                           << before << approveMaybe << 2 << QStringList{"Pending"};
        QTest::newRow("delete done") << "delete" << "Delete Report" << 200 << QByteArray(R"({"success": true})") << QJsonArray()
                                     << "Report deleted successfully." << 2 << QStringList();
        QTest::newRow("delete refused") << "delete" << "Delete Report" << 409
                                        << QByteArray(R"({"success": false, "message": "An approved report cannot be deleted"})")
                                        << before << "Failed to delete report: An approved report cannot be deleted" << 1
                                        << QStringList{"Pending"};
        // The status is 200 but the body is not JSON. Success is not taken from the status alone,
        // so this counts as an unknown outcome.
        QTest::newRow("delete not known") << "delete" << "Delete Report" << 200 << QByteArray("<html>gateway</html>") << before
                                          << deleteMaybe << 2 << QStringList{"Pending"};
    }
    void approveAndDeleteSayTheirOutcome()
    {
        QFETCH(QString, action);
        QFETCH(QString, confirm);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QJsonArray, listAfter);
        QFETCH(QString, said);
        QFETCH(int, listLoads);
        QFETCH(QStringList, approvers);
        auto screen = showScreen({report(202, "in_process")});
        // The two writes differ in path as well as in method: approving posts below the pathology
        // reports, deleting goes to a route of its own.
        const QString path = action == "approve" ? QStringLiteral("/api/pathology/reports/202/approve")
                                                 : QStringLiteral("/api/reports/202");
        const QString method = action == "approve" ? QStringLiteral("POST") : QStringLiteral("DELETE");
        // The raw form sends the bytes as they are, which the data row with the HTML body needs,
        // since it could not be given as a JSON object.
        server().on(method, path, FakeResponse::raw(status, answer, "application/json"));
        QTRY_COMPARE(screen->listPage()->pages()->rowCount(), 1);
        // Replaced only after the first load is shown, so from here on a reload gets the list as
        // it stands after the write.
        server().onJson("GET", "/api/pathology/reports", 200, listBody(listAfter));
        QVERIFY(RowActionProbe::run(*screen->listPage()->rowActions(), action, screen->listPage()->pages()->index(0, 0)));
        QPushButton *yes = nullptr;
        QTRY_VERIFY((yes = buttonWithText(screen->window(), confirm)));
        yes->click();
        QTRY_COMPARE(server().requests(method, path).size(), 1);
        QTRY_VERIFY(messages.contains(said));
        QTRY_COMPARE(listRequests().size(), listLoads);
        QTRY_VERIFY(!StateRegistry::instance().reports().isLoading());
        // The check above passes as soon as the count is reached. Waiting a moment and comparing
        // again catches a reload too many, such as one after a refused delete.
        QTest::qWait(50);
        QCOMPARE(listRequests().size(), listLoads);
        QStringList shown;
        // Reads the approver column of every row. After a finished delete there are no rows, and
        // the list stays empty as expected.
        for (int row = 0; row < screen->listPage()->pages()->rowCount(); ++row)
            shown << screen->listPage()->pages()->index(row, ReportsTableModel::ApprovedBy).data().toString();
        QCOMPARE(shown, approvers);
    }

    void failedPrintFallsBackToSave()
    {
        const QJsonObject listed = report(201, "approved");
        auto screen = showScreen({listed});
        // The PDF can be asked for by more than one route, so each of them gets the same answer
        // and the test does not depend on which is tried first.
        for (const QUrl &url : ApiService::reportPdfRoutes(*RecordId::of(201), "without_header_footer", "a4"))
            server().on("GET", url.path(), FakeResponse::raw(200, pdf(), "application/pdf"));
        // The path that the fake save dialog hands back, as though the user had picked it.
        dialogs.answer = saveDir.filePath("report.pdf");
        // printReportPdf is a coroutine. waitFor runs the event loop until it has finished, so the
        // checks after it see the final state.
        QCoro::waitFor(ReportOutputActions::printReportPdf(screen.get(), *ReportModel::fromJson(listed), "without_header_footer"));
        // One print was tried and failed, since signedIn() turned printing off. Only then did the
        // save dialog come up.
        QCOMPARE(handler.printed.size(), 1);
        // The suggested name is made from the booking number and the chosen variant. Comparing the
        // whole list also shows that the dialog was opened only once.
        QCOMPARE(dialogs.suggested, QStringList{"Report_BK-1_without_header_footer.pdf"});
        QVERIFY(QFile::exists(saveDir.filePath("report.pdf")));
        // The saved file is handed over for opening as well. Opening is set to fail too, yet the
        // message still says where the report was saved.
        QCOMPARE(handler.opened.last(), saveDir.filePath("report.pdf"));
        QTRY_VERIFY(messages.contains(QStringLiteral("Downloading Diagnostic PDF Report...")));
        QTRY_VERIFY(messages.contains(QStringLiteral("Saved: report.pdf")));
    }

    // A booking without an invoice id has no invoice to send: nothing is asked and no
    // other kind of id goes out as an invoice id.
    void invoiceWhatsAppNeedsAnInvoiceId()
    {
        // The explicit null replaces the default invoice id of 300. The report id 201 and booking
        // id 1 are still there, and neither may stand in for it.
        const QJsonObject listed = report(201, "approved", QJsonValue());
        auto screen = showScreen({listed});
        QCoro::waitFor(ReportOutputActions::handleInvoiceWhatsApp(screen.get(), *ReportModel::fromJson(listed)));
        // No dialog may be open over the page, so the user is not asked for a number that could
        // not be used.
        QVERIFY(ModalOverlay::openOver(screen.get()).isEmpty());
        QTRY_VERIFY(messages.contains(QStringLiteral("No invoice has been issued for this booking yet, so none can be sent.")));
    }

    // A test whose price the server did not give once read "Included", as though its
    // profile paid for it.
    void includedTestsShowTheirPrices()
    {
        QList<TestModel> tests;
        // Three cases of price: a fraction, a zero and a missing key. A zero is a statement by the
        // server and a missing key is not, so they must be shown differently.
        for (const QJsonObject &row : {QJsonObject{{"id", 1}, {"name", "Haemoglobin"}, {"price", 1250.5}},
                                       QJsonObject{{"id", 2}, {"name", "WBC"}, {"price", 0}},
                                       QJsonObject{{"id", 3}, {"name", "Platelets"}}})
            tests << *TestModel::fromJson(row);
        IncludedTestsDialog dialog(tests);
        QStringList prices;
        for (QLabel *label : dialog.findChildren<QLabel *>("includedTestPrice"))
            prices << label->text();
        // 1250.5 is shown in whole rupees as 1251. Zero reads "Included" and the missing price
        // "---". The parentheses keep the macro from splitting the braced list at its commas.
        QCOMPARE(prices, (QStringList{"\u20B91251", "Included", "---"}));
    }
};

// Makes the application object and runs the private slots as tests. The moc include after it is
// needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUiReports)
#include "tst_ui_reports.moc"
