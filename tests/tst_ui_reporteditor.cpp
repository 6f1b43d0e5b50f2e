/*
 * Drives the report page's payment editor through its widgets, with a fake server behind it, and
 * checks both what is shown and what is sent. A test sets the server's answers first, opens the
 * page and then the sheet, fills fields found by object name, and reads back the figures, the
 * message bar, the dialogs and the recorded requests. Object names, request paths and message
 * texts are therefore a contract with the sheet: renaming one there breaks the lookup here. The
 * tests of late answers also work on two pieces of shared state, the time limit in
 * ApiLimits::defaultMs and the payments kept by UnconfirmedPayments, which outlive the sheet that
 * sent them.
 */
#include "models/ReportResultsTableModel.h"
#include "providers/ReportDetailProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/reports/ReportDetailOutputs.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "services/ApiService.h"
#include "services/DocumentHandler.h"
#include "services/FileDialogs.h"
#include "services/UnconfirmedPayments.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/StatusPill.h"

#include "FakeDocumentHandler.h"
#include "FakeFileDialogs.h"
#include "SettledPayment.h"
#include "ReportDetailCase.h"
#include "SignedInCase.h"
#include "UiProbes.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSemaphore>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

using namespace ReportSample;

// The report's pricing and payment editor, opened from its page: its figures, what it
// saves, what it asks before, and what it says of a save whose outcome is not known.
class TestUiReportEditor : public ReportDetailCase {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test. The cast result is dereferenced unchecked,
    // so the application object has to be a QApplication, which is what QTEST_MAIN creates when Qt
    // Widgets is in use.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }

    // Past the bill the due is 0 and says nothing: while the amount is typed the last tile
    // names what goes over the bill, and "Pay Full Due" is offered only while something is
    // owed before this payment.
    void theDueTileSaysWhatGoesPastTheBill_data()
    {
        // Columns are matched by name and type: each QFETCH in the test must name a column
        // declared here with the same type. The amount paid before is an int because it is written
        // into the server's JSON; the typed values are text because they go into line edits.
        QTest::addColumn<int>("paidBefore");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("paid");
        QTest::addColumn<QString>("last");     // the last tile as it is read out
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QString>("role");
        QTest::addColumn<bool>("fullDue");
        // The bill is ₹520 in all the rows, from the single ESR test served below. Here 520 - 520
        // = 0, so the tile still reads as a due, in the success tone, and there is nothing left to
        // offer in full.
        QTest::newRow("paid in full, nothing typed") << 520 << "0" << "" << "₹520.00" << "DUE: ₹0.00" << "success" << "body" << false;
        // 520 paid before + 220 typed = 740 paid, and 740 - 520 = 220 over. The tone is empty and
        // the role becomes "warning": the tile uses one or the other, not both.
        QTest::newRow("₹220 typed on a bill paid in full")
            << 520 << "0" << "220" << "₹740.00" << "OVER THE BILL: ₹220.00" << "" << "warning" << false;
        // 300 + 100 = 400 paid, which leaves 520 - 400 = 120 due.
        QTest::newRow("part paid, typed within") << 300 << "0" << "100" << "₹400.00" << "DUE: ₹120.00" << "danger" << "body" << true;
        // 300 + 300 = 600 paid, 80 over the bill. The chip stays on offer although the tile warns,
        // because it looks at the due before this payment: 520 - 300 = 220 is still owed.
        QTest::newRow("part paid, typed past") << 300 << "0" << "300" << "₹600.00" << "OVER THE BILL: ₹80.00" << "" << "warning" << true;
        // The overrun needs no typed amount: the discount brings the net to 520 - 100 = 420, and
        // the 520 already paid is 100 above it.
        QTest::newRow("a discount takes the bill below what was paid")
            << 520 << "100" << "" << "₹520.00" << "OVER THE BILL: ₹100.00" << "" << "warning" << false;
    }
    // Runs once for each row above. The fields are set in code and the labels read right after,
    // with no wait, so the sheet must recompute its figures synchronously whenever a field's text
    // changes.
    void theDueTileSaysWhatGoesPastTheBill()
    {
        QFETCH(int, paidBefore);
        QFETCH(QString, discount);
        QFETCH(QString, typed);
        QFETCH(QString, paid);
        QFETCH(QString, last);
        QFETCH(QString, tone);
        QFETCH(QString, role);
        QFETCH(bool, fullDue);
        serveEditor(QStringLiteral(R"({"success": true, "data": {"packages": [], "unassigned_tests": [{"id": 11, "name": "ESR", "price": 520}],
            "discount": 0, "tax": 0, "paid_amount": %1}})").arg(paidBefore).toUtf8());
        // The page is held by a smart pointer and owns the widgets looked up under it, so it has
        // to stay in scope until the last check on the sheet.
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("discountField")->setText(discount);
        sheet->findChild<QLineEdit *>("amountField")->setText(typed);
        QCOMPARE(sheet->findChild<QLabel *>("figure_paid")->text(), paid);
        auto *tile = sheet->findChild<QLabel *>("figure_due");
        // The accessible name carries caption and amount together, so this one comparison catches
        // both a wrong figure and a caption that did not switch between the due and the overrun.
        QCOMPARE(tile->accessibleName(), last);
        QCOMPARE(tile->property("tone").toString(), tone);
        QCOMPARE(tile->property("textRole").toString(), role);
        // isVisibleTo() asks whether the chip would show if the sheet did, so the answer does not
        // depend on the window really being on screen.
        QCOMPARE(sheet->findChild<QPushButton *>("payFullDueChip")->isVisibleTo(sheet), fullDue);
    }

    // Walks one sheet through loading, typing and the full-due chip. The loaded figures are CBC
    // 600 + ESR 400 = 1,000, with 400 paid before, hence 600 due.
    void theEditorFiguresFollowTheFields()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), "₹1,000.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), "₹600.00");
        // Price fields are named after the kind of item and its id: "packagePrice_" or
        // "testPrice_" followed by the server's id. The loaded price is shown with two decimals
        // and no currency sign.
        QCOMPARE(sheet->findChild<QLineEdit *>("packagePrice_3")->text(), "600.00");

        sheet->findChild<QLineEdit *>("discountField")->setText("100");
        sheet->findChild<QLineEdit *>("amountField")->setText("50");
        // The discount lowers the net, 1,000 - 100 = 900. The typed 50 counts as paid at once, 400
        // + 50 = 450, and so the due is 900 - 450 = 450.
        QCOMPARE(sheet->findChild<QLabel *>("figure_net_payable")->text(), "₹900.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_paid")->text(), "₹450.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), "₹450.00");

        // The chip replaces the typed amount instead of adding to it. It fills in what was owed
        // before this payment, 900 - 400 = 500, and not the 450 the due tile shows while 50 is
        // typed.
        sheet->findChild<QPushButton *>("payFullDueChip")->click();
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), "500.00");
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), "₹0.00");
        QVERIFY(sheet->findChild<QWidget *>("paymentHistory")->isVisibleTo(sheet));
    }

    // Follows one accepted save from the fields to the request body, then to the closed sheet, the
    // reloaded page and the server's message in the page's bar.
    void theEditorSavesWhatItShowsAndReloadsThePage()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().onJson("POST", "/api/pathology/reports/7/payment", 200, QJsonObject{{"success", true}, {"message", "Payment saved"}});
        auto screen = openPage();
        QVERIFY(screen);
        // A QPointer, because the sheet may be destroyed once the save closes it; it then turns
        // null, where a plain pointer would dangle in the checks after the click.
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("testPrice_11")->setText("450.5");
        // A cleared discount is not an error and is not left out: it goes out as 0 in the body
        // checked below.
        sheet->findChild<QLineEdit *>("discountField")->clear();
        sheet->findChild<QLineEdit *>("amountField")->setText("200");
        auto *mode = sheet->findChild<QComboBox *>("paymentModeField");
        // The second entry of the mode list is the one sent as "UPI" below, so reordering that
        // list breaks this test.
        mode->setCurrentIndex(1);
        // The spaces around the note are there to be trimmed: the body carries "ref 9".
        sheet->findChild<QLineEdit *>("notesField")->setText(" ref 9 ");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();

        // The click only starts the save and the request arrives through the event loop, so this
        // polls. It must come before the [0] below, which needs a recorded request.
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        const QJsonObject body = server().requests("POST", "/api/pathology/reports/7/payment")[0].json();
        // Both sides are parsed and written out again in compact form, so spacing and key order in
        // the expected text do not matter, and a failure prints the two bodies. A key too many or
        // too few fails as well.
        QCOMPARE(QJsonDocument(body).toJson(QJsonDocument::Compact),
                 QJsonDocument(obj(R"({"package_prices": {"3": 600}, "test_prices": {"11": 450.5}, "discount": 0,
                                       "tax": 0, "add_payment": 200, "payment_mode": "UPI", "notes": "ref 9"})"))
                     .toJson(QJsonDocument::Compact));
        // Either state counts as closed: the sheet may have been destroyed already, or be closed
        // and still waiting for deletion. The null test has to come first.
        QTRY_VERIFY(!sheet || sheet->isClosed());
        // The first request loaded the page, the second is the reload after the save.
        QTRY_COMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 2);
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
    }

    // A refusal with a reason leaves the sheet as it was, so the desk can correct the amount. The
    // page shows the server's words after a fixed opening that says nothing was recorded.
    void theEditorStaysOpenWhenTheSaveIsRefused()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().onJson("POST", "/api/pathology/reports/7/payment", 422,
                        QJsonObject{{"success", false}, {"message", "The payment is more than the amount due."}});
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("amountField")->setText("900");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        // ₹300 past the due: sent once the desk confirms.
        StandardDialog *question = nullptr;
        // The dialog appears some time after the click, so the lookup is repeated until it finds
        // one. The assignment inside the condition keeps the pointer for the next line.
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_COMPARE(barText(screen.get()), "The payment was not recorded. The payment is more than the amount due.");
        QVERIFY(!sheet->isClosed());
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), "900");
        // The sheet has to come out of its busy state after a refusal, or the corrected amount
        // could not be saved.
        QTRY_VERIFY(!sheet->isBusy());
        // Still only the page's first load: a refused save changed nothing, so there is nothing to
        // reload.
        QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 1);
    }

    // A payment that takes the paid amount past the net payable says by how much before it
    // goes, and goes only once the desk says so; so does one against a due nobody can
    // tell. One within the due goes at once. (CBC 600 and ESR 400, ₹400 paid before.)
    void theEditorAsksBeforePayingPastTheDue_data()
    {
        // Bytes and not a number, so that a row can put null in the server's JSON for a paid
        // amount that was not given.
        QTest::addColumn<QByteArray>("paidBefore");
        QTest::addColumn<QString>("discount");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("asked");   // empty: nothing asked
        // The edge of the rule: the due is 1,000 - 400 = 600, and paying exactly that is not past
        // it, so no question is asked.
        QTest::newRow("within the due") << QByteArray("400") << "0" << "600" << QString();
        // 820 - 600 = 220 too much. The question gives all three figures: the payment, the excess
        // and the due.
        QTest::newRow("past the due") << QByteArray("400") << "0" << "820"
                                      << "₹820.00 is ₹220.00 more than the ₹600.00 due. Record ₹820.00 all the same?";
        // The due follows the discount typed in the sheet: the net is 1,000 - 480 = 520, so 520 -
        // 400 = 120 is owed, and 340 is 220 more than that.
        QTest::newRow("paid ₹740 on a net of ₹520") << QByteArray("400") << "480" << "340"
                                                   << "₹340.00 is ₹220.00 more than the ₹120.00 due. Record ₹340.00 all the same?";
        // The net of 1,000 - 700 = 300 is below the 400 already paid, so the due would be -100.
        // The question has its own wording here, which gives the ₹100 as paid beyond the bill and
        // no negative due.
        QTest::newRow("already paid beyond the net")
            << QByteArray("400") << "700" << "50"
            << "Nothing is owed: ₹100.00 was already paid beyond the bill, so all of ₹50.00 is more than is owed. "
               "Record ₹50.00 all the same?";
        QTest::newRow("the due not known") << QByteArray("null") << "0" << "100"
                                           << "The due is not known, so nobody can tell whether ₹100.00 is more than is owed. "
                                              "Record ₹100.00 all the same?";
    }
    // Each row that is asked goes through the question twice, first declined and then confirmed,
    // so that declining is shown to send nothing and to leave the same sheet usable. The row that
    // is not asked goes straight to the checks at the end.
    void theEditorAsksBeforePayingPastTheDue()
    {
        QFETCH(QByteArray, paidBefore);
        QFETCH(QString, discount);
        QFETCH(QString, amount);
        QFETCH(QString, asked);
        QByteArray details = kPaymentDetails;
        // Works only while the sample spells this member exactly so: replace() changes nothing
        // when the text is not found, and the rows would then run on the ₹400 of the sample.
        details.replace("\"paid_amount\": 400", "\"paid_amount\": " + paidBefore);
        const QString paymentPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, details, "application/json"));
        server().onJson("POST", paymentPath, 200, QJsonObject{{"success", true}, {"message", "Payment saved"}});
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("discountField")->setText(discount);
        sheet->findChild<QLineEdit *>("amountField")->setText(amount);
        auto *save = sheet->findChild<CustomButton *>("savePaymentButton");
        save->click();
        if (!asked.isEmpty()) {
            // Declined: nothing goes, and the sheet keeps what was typed.
            StandardDialog *question = nullptr;
            QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
            QCOMPARE(question->findChild<QLabel *>("dialogMessage")->accessibleName(), asked);
            // The button repeats the amount with two decimals whatever was typed, so "820" gives
            // "Record ₹820.00".
            QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), "Record ₹" + QString::number(amount.toDouble(), 'f', 2));
            QTest::mouseClick(question->findChild<QPushButton *>("dialogSecondary"), Qt::LeftButton);
            QTRY_VERIFY(!screen->findChild<StandardDialog *>());
            // Something that must not happen cannot be polled for. The wait gives a request sent
            // by mistake time to reach the server before the count is read.
            QTest::qWait(100);
            QVERIFY(server().requests("POST", paymentPath).isEmpty());
            // The pointer is tested first, since a sheet that closed wrongly may already be gone.
            QVERIFY(sheet && !sheet->isClosed() && !sheet->isBusy());
            QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), amount);

            // The declined question leaves no trace: the second click asks again, and only this
            // answer lets the payment go.
            save->click();
            QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
            QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        }
        // One request in all, although Save was clicked twice in the rows that ask.
        QTRY_COMPARE(server().requests("POST", paymentPath).size(), 1);
        QCOMPARE(server().requests("POST", paymentPath)[0].json().value("add_payment").toDouble(), amount.toDouble());
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
    }

    // A save the server recorded, or whose outcome is not known, closes the sheet and
    // reloads the report (a second Save could pay twice); only a refusal keeps the sheet
    // open with what was typed, and nothing reloads.
    void theEditorReadsTheSaveOutcome_data()
    {
        // Status, body and delay together make up the server's answer. The delay counts against
        // the 300 ms limit the test sets, and "stays" tells whether the sheet is expected to
        // remain open.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<bool>("stays");
        QTest::addColumn<QString>("message");
        // Not known: said in the words the editor opened again names the payment in.
        const QString unconfirmed;
        QTest::newRow("recorded") << 200 << QByteArray(R"({"success": true, "message": "Payment saved"})") << 0 << false
                                  << "Payment saved";
        // A 200 with an empty body still counts as recorded, and the sheet supplies its own
        // sentence.
        QTest::newRow("recorded, no message") << 200 << QByteArray() << 0 << false << "Payment and pricing updated successfully!";
        // The body overrules the status: success false in a 200 is a refusal, so the sheet stays
        // open as it does for a 4xx.
        QTest::newRow("2xx saying it failed") << 200 << QByteArray(R"({"success": false, "message": "Report is locked"})") << 0
                                              << true << "The payment was not recorded. Report is locked";
        // With no message to quote, the status code is given so that the desk has something to
        // report.
        QTest::newRow("refused without words") << 409 << QByteArray("{}") << 0 << true
                                               << "The payment was not recorded. (HTTP 409)";
        // A 500 does not tell whether the payment was stored before the failure, so it counts as
        // not known and its "boom" is not what the page says.
        QTest::newRow("server error") << 500 << QByteArray(R"({"message": "boom"})") << 0 << false << unconfirmed;
        // The status promises success but the body cannot be read as JSON, so the outcome is not
        // known. It differs from the empty body above, which is taken as recorded.
        QTest::newRow("unreadable 2xx") << 200 << QByteArray("<html>ok</html>") << 0 << false << unconfirmed;
        // The answer would say success, but it takes 1500 ms against a limit of 300 ms, so the
        // sheet has to decide without it.
        QTest::newRow("time-out") << 200 << QByteArray(R"({"success": true})") << 1500 << false << unconfirmed;
    }
    // The rows part at "stays": a refusal is checked in the branch that returns early, while
    // recorded and unknown outcomes share the last two checks, sheet closed and report loaded a
    // second time.
    void theEditorReadsTheSaveOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(bool, stays);
        QFETCH(QString, message);
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().on("POST", "/api/pathology/reports/7/payment", FakeResponse::raw(status, body, "application/json", delayMs));
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        // The limit is global, so it must be put back on every way out. A failed QVERIFY or
        // QCOMPARE returns from the function at once, which a plain assignment at the end would
        // miss.
        const auto restore = qScopeGuard([limit = ApiLimits::defaultMs] { ApiLimits::defaultMs = limit; });
        // Lowered only after the sheet has loaded, so that the short limit applies to the save and
        // not to opening the page.
        ApiLimits::defaultMs = 300;
        sheet->findChild<QLineEdit *>("amountField")->setText("100");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        // An empty expectation stands for "not known". The sentence holds the time of sending,
        // which no row can contain in advance, so it is taken from the payment kept in doubt for
        // report 7 and then expected in the bar.
        if (message.isEmpty()) {
            const UnconfirmedPayments::Subject report7{.report = RecordId::of(7)};
            QTRY_VERIFY(!inDoubtText(report7).isEmpty());
            message = inDoubtText(report7);
            // Only the opening is compared, because this test runs on the real clock and the time
            // that follows changes from run to run.
            QVERIFY(message.startsWith(QStringLiteral("₹100.00 sent at ")));
        }
        QTRY_COMPARE(barText(screen.get()), message);
        // An outcome that is not known must not lead to an automatic retry: the server has seen
        // one request in each of the rows.
        QCOMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        if (stays) {
            QVERIFY(sheet && !sheet->isClosed());
            // The refusal is said in the sheet as well as in the page's bar, in the same words.
            QCOMPARE(sheet->errorText(), std::optional<QString>(message));
            QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), "100");
            QTest::qWait(100);
            QCOMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 1);
            return;
        }
        QTRY_VERIFY(!sheet || sheet->isClosed());
        QTRY_COMPARE(server().requests("GET", "/api/pathology/reports/7").size(), 2);
    }

    // A save with a payment whose answer came after the time limit: the editor opened again
    // names it and starts from it while the loaded figures have not moved, asks before
    // saving, and sends the same save with its first key. Figures that moved settle it.
    void theEditorNamesAPaymentNotConfirmed_data()
    {
        // The one column decides whether the server's paid amount has changed by the time the
        // editor is opened again.
        QTest::addColumn<bool>("figuresMoved");
        QTest::newRow("the server has not stored it yet") << false;
        QTest::newRow("the figures moved") << true;
    }
    // Sends ₹220 with an answer that comes too late, then opens the editor a second time.
    // Depending on the row, the payment is found settled by the new figures, or it is offered
    // again and sent under its first key until the server confirms it.
    void theEditorNamesAPaymentNotConfirmed()
    {
        QFETCH(bool, figuresMoved);
        // The manual clock fixes the time of sending, so the sentence can be checked down to
        // "14:02".
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        const QString paymentPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        // The answer says the payment was saved, but 1500 ms after the request. With the limit at
        // 300 ms the sheet has given up before that.
        server().on("POST", paymentPath, FakeResponse::raw(200, R"({"success": true, "message": "Payment saved"})", "application/json", 1500));
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        ApiLimits::defaultMs = 300;
        sheet->findChild<QLineEdit *>("amountField")->setText("220");
        sheet->findChild<QComboBox *>("paymentModeField")->setCurrentIndex(1);
        sheet->findChild<QLineEdit *>("notesField")->setText("ref 9");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        // Said on the page in the words the editor opened again says it in.
        QTRY_VERIFY2(barText(screen.get()).startsWith("₹220.00 sent at 14:02 was not confirmed by the server"), qPrintable(barText(screen.get())));
        const QString said = barText(screen.get());
        QTRY_VERIFY(!sheet || sheet->isClosed());
        // Raised again before the second opening. The payment path still answers after 1500 ms, so
        // the second save could not be confirmed under the short limit.
        ApiLimits::defaultMs = 10000;
        if (figuresMoved) {
            QByteArray paid = kPaymentDetails;
            // 400 + 220 = 620: the paid amount has grown by exactly the payment in doubt, as it
            // would if the server had stored it.
            paid.replace("\"paid_amount\": 400", "\"paid_amount\": 620");
            server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, paid, "application/json"));
        }
        // Waits until the first sheet is no longer a child of the page, so that a lookup for the
        // second one cannot find the old one.
        QTRY_VERIFY(!screen->findChild<ReportPaymentEditorSheet *>());

        sheet = openEditor(screen.get());
        QVERIFY(sheet);
        auto *amount = sheet->findChild<QLineEdit *>("amountField");
        // With moved figures the payment counts as arrived: no caution, an empty amount field, and
        // nothing left in doubt for the report.
        if (figuresMoved) {
            QVERIFY(!sheet->cautionText());
            QCOMPARE(amount->text(), QString());
            QVERIFY(UnconfirmedPayments::of(UnconfirmedPayments::Subject{.report = RecordId::of(7)}).isEmpty());
            return;
        }
        QVERIFY(sheet->cautionText());
        // The caution box repeats the earlier bar message word for word, so the desk can recognise
        // it as the same payment.
        QCOMPARE(*sheet->cautionText(), said);
        // One event is said in one place: the box, no longer the bar behind the editor too.
        QVERIFY(barText(screen.get()) != said);
        // "220.00" and not the "220" that was typed: the field is filled from the payment kept in
        // doubt, along with its mode and its note.
        QCOMPARE(amount->text(), "220.00");
        QCOMPARE(sheet->paymentMode(), "UPI");
        QCOMPARE(sheet->findChild<QLineEdit *>("notesField")->text(), "ref 9");

        if (MessageBar *bar = MessageBar::forWindow(screen.get(), false))
            bar->dismissCurrent();
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        // The button says that the payment is sent again, not recorded anew. Until it is pressed
        // the server has seen only the first request.
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), "Send ₹220.00 Again");
        QCOMPARE(server().requests("POST", paymentPath).size(), 1);
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
        const QList<RecordedRequest> sent = server().requests("POST", paymentPath);
        QCOMPARE(sent.size(), 2);
        // An empty key must be ruled out first, or two missing headers would pass the next
        // comparison as equal.
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        // Same key and same body make the second request a repeat of the first one, so a server
        // that honours the key can answer it without taking the money twice.
        QCOMPARE(sent[1].header("Idempotency-Key"), sent[0].header("Idempotency-Key"));
        QCOMPARE(sent[1].json(), sent[0].json());
        // The confirmed repeat settles the payment: nothing remains in doubt for the report.
        QVERIFY(UnconfirmedPayments::of(UnconfirmedPayments::Subject{.report = RecordId::of(7)}).isEmpty());
    }

    // ₹600 recorded on the booking's invoice whose answer came too late: the report's editor
    // names it but does not start from it. A save here is a payment of the report, asked
    // about first and sent under a key of its own, whatever money it moves: the invoice's
    // request never goes where the desk did not send it, and it stays in doubt.
    void theEditorNamesAPaymentOfItsBookingSentOnTheInvoice_data()
    {
        // The amount typed in the report's editor, and the button expected on the question. The
        // first row repeats the ₹600 in doubt on purpose: even then the button reads "Record", not
        // "Send ... Again".
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("asked");
        QTest::newRow("the same money") << "600" << "Record ₹600.00";
        QTest::newRow("other money") << "100" << "Record ₹100.00";
    }
    // Puts a payment in doubt without any widget, through the invoice's route, and then pays on
    // the report. The two are tied by the booking: the payment is filed under booking 41, and
    // report 7's editor still names it.
    void theEditorNamesAPaymentOfItsBookingSentOnTheInvoice()
    {
        QFETCH(QString, amount);
        QFETCH(QString, asked);
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        const QString invoicePath = QStringLiteral("/api/pathology/invoices/301/payment");
        const QString reportPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        server().on("POST", invoicePath, FakeResponse::raw(200, R"({"success": true})", "application/json", 1500));
        server().on("POST", reportPath, FakeResponse::raw(200, R"({"success": true, "message": "Payment saved"})", "application/json"));
        using Unconfirmed = UnconfirmedPayments;
        // The closing pair, ₹400 and ₹600, equals the paid amount and the due that kPaymentDetails
        // gives, so the figures the editor loads have not moved since this payment.
        const Unconfirmed::Payment first = Unconfirmed::prepare(Unconfirmed::Route::invoice, RecordId::of(301), Unconfirmed::Subject{.booking = RecordId::of(41)},
                                                                QJsonObject{{"amount", 600}, {"payment_mode", "upi"}}, Money::ofRupees(600), "upi",
                                                                QString(), {Money::ofRupees(400), Money::ofRupees(600)});
        // Marks the payment as being sent, before its request goes out. It can be turned down, so
        // the result is checked.
        QVERIFY(Unconfirmed::beginSending(first));
        ApiLimits::defaultMs = 300;
        // The invoice path answers after 1500 ms against a limit of 300 ms, so the result is
        // unknown and the payment is in doubt before the page opens. The limit is then raised for
        // the rest of the test.
        QVERIFY(payAndSettle(first).unknown());
        ApiLimits::defaultMs = 10000;

        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QVERIFY(sheet->cautionText());
        QVERIFY2(sheet->cautionText()->startsWith("₹600.00 sent at 14:02 on the invoice was not confirmed by the server"),
                 qPrintable(*sheet->cautionText()));
        // Unlike a payment sent from the report itself, this one is only named: the amount starts
        // blank, and the desk has to type what it wants to pay here.
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), QString());
        sheet->findChild<QLineEdit *>("amountField")->setText(amount);
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), asked);
        // The question has to name the payment in doubt, so that whoever confirms knows that ₹600
        // may already have been taken on the invoice.
        QVERIFY(question->findChild<QLabel *>("dialogMessage")->accessibleName().contains("₹600.00 sent at 14:02 on the invoice"));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_VERIFY(!sheet || sheet->isClosed());
        QTRY_COMPARE(server().requests("POST", reportPath).size(), 1);
        const RecordedRequest further = server().requests("POST", reportPath)[0];
        QCOMPARE(further.json().value("add_payment").toDouble(), amount.toDouble());
        // A shared key would let a server take this payment for a repeat of the invoice's, which
        // is most tempting in the row where both are ₹600.
        QVERIFY(further.header("Idempotency-Key") != first.key.toUtf8());
        // Paying on the report neither repeats the invoice's request nor settles it: the invoice
        // path has still seen one request, and the booking still has one payment in doubt.
        QCOMPARE(server().requests("POST", invoicePath).size(), 1);
        QCOMPARE(Unconfirmed::of(Unconfirmed::Subject{.booking = RecordId::of(41)}).size(), 1);
    }

    // Closed and opened again while its save runs, the editor sends no second save until
    // the first one's outcome came.
    void aSecondSaveWhileOneRunsSendsNothing()
    {
        const QString paymentPath = QStringLiteral("/api/pathology/reports/7/payment");
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        // Starts at 0, so the handler waits until the test releases it. It is shared with the
        // handler's lambda, which the server keeps and may hold longer than this function runs.
        // The 10 s limit keeps a failed test from blocking the handler for good.
        auto gate = std::make_shared<QSemaphore>();
        server().onHandler("POST", paymentPath, [gate](const RecordedRequest &) {
            gate->tryAcquire(1, 10000);
            return FakeResponse::json(200, QJsonObject{{"success", true}, {"message", "Payment saved"}});
        });
        auto screen = openPage();
        QVERIFY(screen);
        QPointer<ReportPaymentEditorSheet> sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("amountField")->setText("220");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        // The first save has to have reached the server before the sheet is closed; otherwise this
        // would not test a save that is under way.
        QTRY_COMPARE(server().requests("POST", paymentPath).size(), 1);
        // Closing the sheet does not cancel its save: the outcome still arrives at the end of the
        // test, said on the page.
        QTest::mouseClick(sheet->findChild<QToolButton *>("closeButton"), Qt::LeftButton);
        QTRY_VERIFY(!screen->findChild<ReportPaymentEditorSheet *>());

        sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("amountField")->setText("220");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_VERIFY(sheet->errorText());
        // The block is per booking and is not held by the sheet, since this is a new sheet that
        // knows nothing of the first one's click. It is refused before it is sent, so the sheet
        // does not turn busy.
        QCOMPARE(*sheet->errorText(), "A payment of this report's booking is still under way: wait for its outcome before saving again.");
        QVERIFY(!sheet->isBusy());
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", paymentPath).size(), 1);

        // Lets the first answer out. Its message appears although the sheet that sent it is gone,
        // and the second save is not sent afterwards on its own.
        gate->release();
        QTRY_COMPARE(barText(screen.get()), "Payment saved");
        QCOMPARE(server().requests("POST", paymentPath).size(), 1);
    }

    // A typed price that is not a number stops the save in the sheet itself, before the server is
    // involved.
    void theEditorRefusesAPriceItCannotRead()
    {
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        sheet->findChild<QLineEdit *>("packagePrice_3")->setText("abc");
        // While it cannot be read, the CBC price adds nothing to the sum: 1,000 - 600 leaves the
        // 400 of ESR.
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), "₹400.00");
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        // Checked right after the click, with no wait, so the refusal must come synchronously. It
        // names the item, not the field.
        QCOMPARE(sheet->errorText(), std::optional<QString>("Enter a valid price for CBC."));
        QTest::qWait(100);
        QCOMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 0);
    }

    // A figure that cannot be right (past the money limit, below 0) shows as "---", leaves
    // the sums it enters not known, and is never sent back: neither as null nor as a
    // number nobody typed.
    void theEditorShowsNoFigureItCouldNotRead_data()
    {
        // A piece of raw JSON, placed inside the profile's object as it stands. It is bytes so
        // that a row can hold numbers such as 1e308, which parse as a valid double but lie past
        // what the sheet accepts as money.
        QTest::addColumn<QByteArray>("profile");   // price and catalogue price
        QTest::addColumn<QByteArray>("discount");
        QTest::addColumn<QByteArray>("paid");
        QTest::addColumn<QStringList>("figures");  // subtotal, net payable, paid, due
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("count");   // the profile's tests_count
        QTest::newRow("a profile price past the money limit")
            << QByteArray(R"("current_price": 1e308, "catalog_price": 1e308)") << QByteArray("0") << QByteArray("100")
            << QStringList{"---", "---", "₹100.00", "---"} << "Catalog: --- • 4 parameters"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        // The two prices are judged apart: the -5 is not known, while the catalogue price of 1,000
        // is still shown. The profile's price is left out of the body, and with it
        // "package_prices", which would have been empty.
        QTest::newRow("a negative profile price")
            << QByteArray(R"("current_price": -5, "catalog_price": 1000)") << QByteArray("0") << QByteArray("100")
            << QStringList{"---", "---", "₹100.00", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        // 900 + 150 = 1,050 is known, and so is the net. Only the paid amount and the due that
        // needs it are not. The body is complete, because the paid amount is not something the
        // sheet sends.
        QTest::newRow("a negative paid amount")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("0") << QByteArray("-5")
            << QStringList{"₹1,050.00", "₹1,050.00", "---", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"discount":0,"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        QTest::newRow("no paid amount given")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("0") << QByteArray("null")
            << QStringList{"₹1,050.00", "₹1,050.00", "---", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"discount":0,"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        // Without the discount there is no net, and without the net no due, but the subtotal
        // stands. The body has no "discount" member at all; a 0 there would be a discount nobody
        // typed.
        QTest::newRow("a discount past the money limit")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("1e308") << QByteArray("100")
            << QStringList{"₹1,050.00", "---", "₹100.00", "---"} << "Catalog: ₹1,000.00 • 4 parameters"
            << QByteArray(R"({"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})") << QByteArray("4");
        // A count of tests nobody gave is not known, never a made-up 1.
        QTest::newRow("no count of tests")
            << QByteArray(R"("current_price": 900, "catalog_price": 1000)") << QByteArray("0") << QByteArray("null")
            << QStringList{"₹1,050.00", "₹1,050.00", "---", "---"} << "Catalog: ₹1,000.00 • --- parameters"
            << QByteArray(R"({"discount":0,"package_prices":{"202":900},"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})")
            << QByteArray("null");
    }
    // After the figures, the test looks at the fields, the payment history and the full-due chip,
    // and then saves with nothing typed, to show that what was not known is left out of the
    // request.
    void theEditorShowsNoFigureItCouldNotRead()
    {
        QFETCH(QByteArray, profile);
        QFETCH(QByteArray, discount);
        QFETCH(QByteArray, paid);
        QFETCH(QStringList, figures);
        QFETCH(QString, catalog);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, count);
        // The payment of -5 in the history is the same in all the rows, so the history has a
        // figure that cannot be shown whichever row runs.
        const QByteArray details = R"({"success": true, "data": {"packages": [{"id": 202, "name": "Lipid Profile", )" + profile
            + R"(, "tests_count": )" + count + R"(}], "unassigned_tests": [{"id": 11, "name": "ESR", "price": 150}], "discount": )" + discount
            + R"(, "tax": 0, "paid_amount": )" + paid + R"(, "payments": [{"amount": -5, "payment_mode": "Cash"}]}})";
        serveEditor(details);
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        QStringList shown;
        // The order must match the "figures" column: subtotal, net payable, paid, due.
        for (const char *name : {"figure_subtotal", "figure_net_payable", "figure_paid", "figure_due"})
            shown << sheet->findChild<QLabel *>(name)->text();
        QCOMPARE(shown, figures);
        bool catalogShown = false;
        for (QLabel *l : sheet->findChildren<QLabel *>())
            catalogShown = catalogShown || l->text() == catalog;
        QVERIFY2(catalogShown, qPrintable(catalog));
        // Nothing made up stands in a field: a figure not known leaves it blank, a dash in
        // its place.
        for (QLineEdit *field : sheet->findChildren<QLineEdit *>()) {
            // The bound catches a number such as 1e308 written out in full, which would be over
            // 300 digits long. The field's name and text are printed on failure.
            QVERIFY2(field->text().size() < 20, qPrintable(field->objectName() + ": " + field->text()));
            // The amount and the notes start blank by design, so they are left out. Any other
            // blank field has to show the dash, which tells a figure that is not known from one of
            // 0.
            if (field->text().isEmpty() && field->objectName() != QLatin1String("amountField")
                && field->objectName() != QLatin1String("notesField"))
                QCOMPARE(field->placeholderText(), QStringLiteral("---"));
        }
        bool historyUnknown = false;
        for (QLabel *l : sheet->findChild<QWidget *>("paymentHistory")->findChildren<QLabel *>())
            historyUnknown = historyUnknown || l->text() == QStringLiteral("--- via Cash");
        QVERIFY(historyUnknown);

        // The full due is not known: nothing is filled in, and the sheet says why.
        sheet->findChild<QPushButton *>("payFullDueChip")->click();
        // With nothing filled in, the save below carries no payment. That is why it goes out
        // without the question asked before a payment against a due that is not known, and why the
        // expected bodies have no "add_payment".
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), QString());
        QVERIFY(sheet->errorText().value_or(QString()).startsWith(QStringLiteral("The amount due is not known")));

        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        QCOMPARE(QJsonDocument(server().requests("POST", "/api/pathology/reports/7/payment")[0].json()).toJson(QJsonDocument::Compact),
                 body);
    }

    // The price typed in a field is the one sent: one field per id however often the
    // server lists a test (the last listing's price shown), and a price typed over one
    // that was not known is the desk's. The figures and the full due follow the typed price.
    void theEditorSendsTheTypedPrice_data()
    {
        // The whole answer of the server, since the two rows differ in its structure and not only
        // in a figure.
        QTest::addColumn<QByteArray>("details");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");          // the field's text before typing
        QTest::addColumn<QString>("subtotalBefore");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QString>("due");
        QTest::addColumn<QString>("pricesKey");
        QTest::addColumn<QJsonObject>("prices");
        // ESR comes as 400 and then as 300 under one id: the later 300 is shown, and the subtotal
        // is 300 + 100 = 400 with the test counted once. Typing 500 gives 600, all of it due
        // because nothing was paid, and id 11 goes out once.
        QTest::newRow("a test listed twice") << QByteArray(R"({"success": true, "data": {"packages": [],
            "unassigned_tests": [{"id": 11, "name": "ESR", "price": 400}, {"id": 12, "name": "CRP", "price": 100},
                                 {"id": 11, "name": "ESR", "price": 300}],
            "discount": 0, "tax": 0, "paid_amount": 0}})")
                                             << "testPrice_11" << "300.00" << "₹400.00" << "500" << "₹600.00" << "₹600.00"
                                             << "test_prices" << QJsonObject{{"11", 500}, {"12", 100}};
        // The field starts blank and the subtotal not known. Typing 850 makes both known: 850 +
        // 150 = 1,000, less the 100 paid leaves 900.
        QTest::newRow("over a profile price not known") << QByteArray(R"({"success": true, "data": {"packages": [{"id": 202,
            "name": "Lipid Profile", "current_price": 1e308, "catalog_price": 1000}],
            "unassigned_tests": [{"id": 11, "name": "ESR", "price": 150}], "discount": 0, "tax": 0, "paid_amount": 100}})")
                                                        << "packagePrice_202" << "" << "---" << "850" << "₹1,000.00" << "₹900.00"
                                                        << "package_prices" << QJsonObject{{"202", 850}};
    }
    void theEditorSendsTheTypedPrice()
    {
        QFETCH(QByteArray, details);
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QFETCH(QString, subtotalBefore);
        QFETCH(QString, typed);
        QFETCH(QString, subtotal);
        QFETCH(QString, due);
        QFETCH(QString, pricesKey);
        QFETCH(QJsonObject, prices);
        serveEditor(details);
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        // findChildren() and not findChild(), which would return the first match and hide a second
        // field of the same name.
        const auto fields = sheet->findChildren<QLineEdit *>(field);
        QCOMPARE(fields.size(), 1);
        QCOMPARE(fields[0]->text(), shown);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotalBefore);
        fields[0]->setText(typed);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotal);
        QCOMPARE(sheet->findChild<QLabel *>("figure_due")->text(), due);
        sheet->findChild<QPushButton *>("payFullDueChip")->click();
        const QString fullDue = due.mid(1);
        QCOMPARE(sheet->findChild<QLineEdit *>("amountField")->text(), fullDue);
        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        const QJsonObject sent = server().requests("POST", "/api/pathology/reports/7/payment")[0].json();
        QCOMPARE(sent.value(pricesKey).toObject(), prices);
        QCOMPARE(sent.value("add_payment").toDouble(), fullDue.toDouble());
    }

    // A profile or test the server listed without an id is billed, shown with the badge and
    // counted, but its price cannot be changed and is never sent: no "0" key goes out, and
    // two such rows stay two rows.
    void theEditorSendsNoPriceWithoutAnId_data()
    {
        // Two members of the "data" object as raw JSON, so that a row can leave out an id or give
        // it as null.
        QTest::addColumn<QByteArray>("lists");      // the "packages" and "unassigned_tests" members
        QTest::addColumn<QStringList>("names");     // the price fields' names, in order
        QTest::addColumn<int>("withoutId");
        QTest::addColumn<QString>("subtotal");
        QTest::addColumn<QByteArray>("body");
        // Both prices count, 900 + 600 = 1,500, but only CBC has an id to send its price under.
        QTest::newRow("a profile without an id")
            << QByteArray(R"("packages": [{"name": "Lipid", "current_price": 900}, {"id": 3, "name": "CBC", "current_price": 600}],
                             "unassigned_tests": [])")
            << QStringList{"Price of Lipid", "Price of CBC"} << 1 << "₹1,500.00"
            << QByteArray(R"({"discount":0,"package_prices":{"3":600},"payment_mode":"Cash","tax":0})");
        // A null id is treated like a missing one. The sum is 900 + 500 + 150 = 1,550, and since
        // neither profile can be sent, the body has no "package_prices".
        QTest::newRow("two profiles without an id")
            << QByteArray(R"("packages": [{"name": "Lipid", "current_price": 900}, {"id": null, "name": "Thyroid", "current_price": 500}],
                             "unassigned_tests": [{"id": 11, "name": "ESR", "price": 150}])")
            << QStringList{"Price of Lipid", "Price of Thyroid", "Price of ESR"} << 2 << "₹1,550.00"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"11":150}})");
        // Without ids the equal name must not merge the two tests, as an equal id would: 150 + 200
        // + 300 = 650.
        QTest::newRow("two tests without an id, of one name")
            << QByteArray(R"("packages": [], "unassigned_tests": [{"name": "ESR", "price": 150}, {"name": "ESR", "price": 200},
                                                                  {"id": 12, "name": "CRP", "price": 300}])")
            << QStringList{"Price of ESR", "Price of ESR", "Price of CRP"} << 2 << "₹650.00"
            << QByteArray(R"({"discount":0,"payment_mode":"Cash","tax":0,"test_prices":{"12":300}})");
    }
    void theEditorSendsNoPriceWithoutAnId()
    {
        QFETCH(QByteArray, lists);
        QFETCH(QStringList, names);
        QFETCH(int, withoutId);
        QFETCH(QString, subtotal);
        QFETCH(QByteArray, body);
        const QByteArray details = R"({"success": true, "data": {)" + lists + R"(, "discount": 0, "tax": 0, "paid_amount": 0}})";
        serveEditor(details);
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        // Matches by the beginning of the name, so it also finds the fields of items without an
        // id, whatever follows the underscore. The names are then compared in the order
        // findChildren() returns them.
        const QList<QLineEdit *> fields =
            sheet->findChildren<QLineEdit *>(QRegularExpression(QStringLiteral("^(packagePrice|testPrice)_")));
        QStringList shown;
        QList<QLineEdit *> locked;
        for (QLineEdit *field : fields) {
            shown << field->accessibleName();
            if (field->isReadOnly())
                locked << field;
        }
        QCOMPARE(shown, names);
        QCOMPARE(locked.size(), withoutId);
        QCOMPARE(sheet->findChildren<StatusPill *>("priceNoId").size(), withoutId);
        // The qualified call reads the text of the QLabel base, even if StatusPill has a text() of
        // its own.
        for (StatusPill *badge : sheet->findChildren<StatusPill *>("priceNoId"))
            QCOMPARE(badge->QLabel::text(), RecordId::kBadge);
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotal);
        // Typing into such a price changes nothing.
        for (QLineEdit *field : std::as_const(locked)) {
            // Typed as key presses, because a read-only line edit ignores those but accepts
            // setText(), which would prove nothing here.
            field->setFocus();
            QTest::keyClicks(field, "1");
        }
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), subtotal);

        sheet->findChild<CustomButton *>("savePaymentButton")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/7/payment").size(), 1);
        QCOMPARE(QJsonDocument(server().requests("POST", "/api/pathology/reports/7/payment")[0].json()).toJson(QJsonDocument::Compact),
                 body);
    }

    void theEditorSaysWhyItCouldNotLoad_data()
    {
        // The first column is the complete answer to the details request, the second the exact
        // text expected in the sheet.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("no data") << QByteArray(R"({"success": true, "data": null})") << "Failed to load report billing details.";
        QTest::newRow("refused with a reason") << QByteArray(R"({"success": false, "message": "Report locked"})") << "Report locked";
        // A price given as text is not converted, even though "9" could be read as a number. The
        // whole load fails, and the message names the member at fault.
        QTest::newRow("price as text") << QByteArray(R"({"success": true, "data": {"unassigned_tests": [{"id": 1, "price": "9"}]}})")
                                       << "Error loading billing details: \"price\" is not a number";
    }
    // Fails the load first, then lets it succeed through the sheet's own retry button, so that the
    // same sheet has to get from the error to the figures.
    void theEditorSaysWhyItCouldNotLoad()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, message);
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, answer, "application/json"));
        auto screen = openPage();
        QVERIFY(screen);
        ReportPaymentEditorSheet *sheet = openEditor(screen.get());
        QVERIFY(sheet);
        // Read without a wait, so this relies on openEditor() returning only when loading has
        // ended, with or without success.
        QCOMPARE(sheet->loadError(), std::optional<QString>(message));
        QCOMPARE(sheet->findChild<QLabel *>("paymentLoadError")->text(), message);

        // Registering the same path again replaces the earlier answer, so the retry gets details
        // that can be read.
        server().on("GET", "/api/pathology/reports/7/payment-details", FakeResponse::raw(200, kPaymentDetails, "application/json"));
        sheet->findChild<CustomButton *>("tryAgainButton")->click();
        // Both conditions are needed: the error alone could already be cleared while the second
        // load is still running.
        QTRY_VERIFY(!sheet->isLoading() && !sheet->loadError());
        QCOMPARE(sheet->findChild<QLabel *>("figure_subtotal")->text(), "₹1,000.00");
    }
};

// Supplies main() and runs the private slots as tests. The .moc include after it is needed because
// a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestUiReportEditor)
#include "tst_ui_reporteditor.moc"
