/*
 * Drives the invoices page against a scripted server and checks both sides: what the widgets show,
 * and which requests the server recorded. A test first sets the answers of the routes it needs,
 * then calls showScreen(), which loads the list, so an answer set later only meets the next load.
 * From there it clicks or types as a user would, and polls with the QTRY macros, since answers
 * come back through the event loop. The payment tests follow one path: a card's pay action, the
 * sheet, perhaps a question, the POST, then the list's reload and the message bar. The provider
 * behind StateRegistry, the store of unconfirmed payments and the client's time limit are shared
 * state, so a test that shortens the limit lengthens it again before its next step.
 */
#include "models/ListRoles.h"
#include "config/AppTheme.h"
#include "models/InvoicesTableModel.h"
#include "providers/AuthProvider.h"
#include "providers/BookingsListProvider.h"
#include "providers/InvoicesProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "services/StorageService.h"
#include "services/UnconfirmedPayments.h"
#include "services/api/ApiRequest.h"
#include "screens/bookings/BookingPaymentSheet.h"
#include "screens/invoices/InvoiceBreakdownDialog.h"
#include "screens/invoices/InvoiceCard.h"
#include "screens/invoices/InvoiceKit.h"
#include "screens/invoices/InvoiceOutputs.h"
#include "screens/invoices/InvoicesScreen.h"
#include "screens/invoices/ReceiptPreviewDialog.h"
#include "screens/invoices/RecordPaymentSheet.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/ElidedLabel.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"
#include "UiProbes.h"

#include "InvoicesCase.h"
#include "ListAnswers.h"
#include "RowsInView.h"
#include "RowActionProbe.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <atomic>

namespace {

QString metric(QWidget *screen, const QString &key)
{
    auto *label = screen->findChild<ElidedLabel *>("metricValue_" + key);
    return label ? label->text() : QStringLiteral("<none>");
}

// Reads the count as worded, so tests compare the whole text, singular or plural: "0 Invoices", "1
// Invoice", "2 Invoices". It counts the rows shown, not those loaded: typing "ravi" over two
// loaded invoices gives "1 Invoice".
QString countText(QWidget *screen) { return screen->findChild<QLabel *>("invoiceCount")->text(); }

} // namespace

// Qt Test runs each private slot as a test, except set-up slots such as initTestCase(). A slot
// with a `_data` twin runs once per row of that twin. The column names and types given to
// addColumn must match the QFETCH lines exactly, or the test aborts at run time. The helpers above
// the slots are private but no slots, so they are not taken for tests.
class TestUiInvoices : public InvoicesCase {
    Q_OBJECT

    RecordPaymentSheet *openPaymentSheet(InvoicesScreen *screen, qint64 id)
    {
        // The pay action is sought on a card, so the page has to show its cards first. The helper
        // answers null when no visible card has this id, when that card has no pay action, or when
        // the click opened no sheet at once. Callers therefore check the result before using it.
        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        InvoiceCard *card = nullptr;
        // findChildren also returns hidden widgets, so a card counts only when it is visible. That
        // keeps the click off a card that is not on show.
        for (InvoiceCard *c : screen->findChildren<InvoiceCard *>())
            if (c->isVisible() && c->invoiceId() == id)
                card = c;
        if (!card)
            return nullptr;
        auto *pay = card->findChild<QAbstractButton *>("rowAction_pay");
        if (!pay)
            return nullptr;
        QTest::mouseClick(pay, Qt::LeftButton);
        // Looked up straight after the click with no waiting: the sheet has to exist by the time
        // the click has been handled. A page that opened it later would make this answer null.
        return screen->findChild<RecordPaymentSheet *>();
    }

    // Counts the payment requests that reached the server for invoice 2, whatever their answer,
    // even one still held back. It tells "sent" from "settled": in the tests with a gate it reads
    // 1 while the payment is still running. The cast to int lets QCOMPARE take it beside a plain
    // literal, as both sides must have one type.
    int payments() const { return int(server().requests("POST", "/api/pathology/invoices/2/payment").size()); }

private Q_SLOTS:
    // Runs once, before the first test, so that sizes, fonts and colours measured below are those
    // of the application's own style. The cast is needed because instance() is typed as the core
    // application; QTEST_MAIN has built a QApplication by then.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }


    // At a desk's 1366x768 window (the page 1096x678 beside the drawer) and larger, the
    // totals, the search and the tabs leave at least eight rows in view.
    void eightRowsInView_data() { deskPageRows(); }
    void eightRowsInView()
    {
        // showScreen() is given a width only. The resize that follows sets the height too, on
        // which the number of rows in view depends.
        QFETCH(QSize, size);
        auto screen = showScreen(size.width());
        screen->resize(size);
        verifyEightRowsInView(screen->findChild<RecordTableView *>());
    }

    // Covers the first load whole: one request without any query, two rows, and figures added up
    // on the client. The due of ₹360.00 is Ravi Kumar's 300 and the other invoice's 60; the 40
    // collected comes from that other invoice alone, as he has paid nothing.
    void firstLoadShowsRowsAndSummedTotals()
    {
        auto screen = showScreen();
        QCOMPARE(server().requests("GET", listPath).first().query, QString());
        QCOMPARE(countText(screen.get()), QStringLiteral("2 Invoices"));
        // No "stats" in the answer: the cards add up the listed invoices.
        QCOMPARE(metric(screen.get(), "collected"), QStringLiteral("\u20B940.00"));
        QCOMPARE(metric(screen.get(), "discount"), QStringLiteral("\u20B920.00"));
        QCOMPARE(metric(screen.get(), "due"), QStringLiteral("\u20B9360.00"));
        auto *table = screen->findChild<RecordTableView *>("invoicesTable");
        QVERIFY(table->isVisible());
        QCOMPARE(table->model()->index(1, InvoicesTableModel::Patient).data().toString(), QStringLiteral("Ravi Kumar"));
        QCOMPARE(table->model()->index(1, InvoicesTableModel::Status).data().toString(), QStringLiteral("UNPAID"));
        // The badge counts invoices that owe something, not money: both listed ones do, hence "2"
        // beside a due of ₹360.00.
        auto *badge = screen->findChild<QLabel *>("dueBadge");
        QVERIFY(badge->isVisible());
        QCOMPARE(badge->text(), QStringLiteral("2"));
    }

    // The count of invoices owing stands on the "Due Payments" tab, after its words: red on
    // a light red while another tab is chosen, white on the tab's fill once it is.
    void dueCountStandsOnItsTab_data()
    {
        QTest::addColumn<bool>("chosen");
        QTest::newRow("another tab chosen") << false;
        QTest::newRow("its tab chosen") << true;
    }
    void dueCountStandsOnItsTab()
    {
        QFETCH(bool, chosen);
        auto screen = showScreen();
        auto *tab = screen->findChild<QAbstractButton *>("invoiceTab_due");
        auto *count = screen->findChild<QLabel *>("dueBadge");
        // Choosing the tab starts a second load. Waiting for its request first proves that the
        // load has begun; only then does "not loading" mean that it has ended, and not that it has
        // yet to start.
        if (chosen) {
            tab->click();
            QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
            QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
        }
        QTRY_VERIFY(count->isVisible());
        QCOMPARE(count->text(), QStringLiteral("2"));
        // Brings both widgets into the screen's coordinates, so their rectangles compare whatever
        // their parents are. It is a lambda because the check below is retried: each try measures
        // afresh while the layout may still be settling.
        const auto onScreen = [&screen](const QWidget *w) { return QRect(w->mapTo(screen.get(), QPoint(0, 0)), w->size()); };
        QTRY_VERIFY2(onScreen(tab).contains(onScreen(count)),
                     qPrintable(QStringLiteral("the count at %1..%2, its tab at %3..%4")
                                    .arg(onScreen(count).left()).arg(onScreen(count).right())
                                    .arg(onScreen(tab).left()).arg(onScreen(tab).right())));
        // Where the tab's words end is reckoned from its size hint, from the tab's left edge. The
        // count has to start there or further right, or it would lie over the words.
        const int wordsEnd = onScreen(tab).left() + tab->sizeHint().width() - 14;
        QVERIFY(onScreen(count).left() >= wordsEnd);
        // As drawn: the count's words in their colour where the tab shows them.
        const QImage drawn = tab->grab(count->geometry()).toImage();
        // One pixel of exactly the expected colour is enough. The smoothed edges of the glyphs
        // blend with the fill behind them, so asking for more would depend on font and size. Both
        // loops stop at the first hit.
        bool inItsColour = false;
        const QColor words = chosen ? AppTheme::surface : AppTheme::danger;
        for (int y = 0; y < drawn.height() && !inItsColour; ++y)
            for (int x = 0; x < drawn.width() && !inItsColour; ++x)
                inItsColour = drawn.pixelColor(x, y).rgb() == words.rgb();
        QVERIFY2(inItsColour, qPrintable(words.name()));
        // The state is checked as a property as well as by its pixels, so a failure tells a wrong
        // state from a wrong drawing.
        QCOMPARE(count->property("onChosenTab").toBool(), chosen);
    }

    // A card names the referring doctor as every card does: a name that carries its title
    // as it stands, another after "Dr: ", none as a walk-in's.
    void cardNamesTheDoctorOnce_data()
    {
        QTest::addColumn<QJsonValue>("doctor");
        QTest::addColumn<QString>("shown");
        QTest::newRow("titled") << QJsonValue("Dr. Imran Shaikh") << "Dr. Imran Shaikh";
        QTest::newRow("untitled") << QJsonValue("Imran Shaikh") << "Dr: Imran Shaikh";
        QTest::newRow("none") << QJsonValue() << "Dr: Self / Walk-in";
    }
    void cardNamesTheDoctorOnce()
    {
        QFETCH(QJsonValue, doctor);
        QFETCH(QString, shown);
        QJsonObject invoice = invoiceJson(2, 300, 0, 300, "due", "Ravi Kumar");
        // The null row stands for an invoice without any booking object, not for a booking whose
        // doctor is null. The card has to find its walk-in wording from the absence alone.
        if (!doctor.isNull())
            invoice.insert("booking", QJsonObject{{"doctor", QJsonObject{{"name", doctor}}}});
        server().onJson("GET", listPath, 200, listBody(QJsonArray{invoice}));
        auto screen = showScreen();
        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        ElidedLabel *line = nullptr;
        // The assignment sits inside the check on purpose: QTRY_VERIFY evaluates it again until
        // the pointer is no longer null, so the lookup itself is what is retried. The inner
        // parentheses mark the assignment as meant. The same form serves below wherever a widget
        // appears late.
        QTRY_VERIFY((line = screen->findChild<ElidedLabel *>("invoiceDoctor")));
        QCOMPARE(line->text(), shown);
    }

    // Shows the two ways a search works. Typing filters the loaded rows on the page; the text goes
    // to the server only with the next load, here the one started by a tab. The "due" request
    // therefore carries both `status` and `search`.
    void dueTabSendsItsStatusWithTheTypedSearch()
    {
        auto screen = showScreen();
        auto *search = screen->findChild<QLineEdit *>("invoiceSearch");
        QTest::keyClicks(search, "ravi");
        // Typing narrows the loaded list and asks the server nothing.
        QCOMPARE(countText(screen.get()), QStringLiteral("1 Invoice"));
        // A request that must not come cannot be waited for, so the test gives it 50 ms to turn up
        // and then counts. Without the pause, a delayed search request would slip past the check.
        QTest::qWait(50);
        QCOMPARE(server().requests("GET", listPath).size(), 1);

        QTest::mouseClick(screen->findChild<QAbstractButton *>("invoiceTab_due"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
        const RecordedRequest sent = server().requests("GET", listPath).last();
        QCOMPARE(sent.queryItems().queryItemValue("status"), QStringLiteral("due"));
        QCOMPARE(sent.queryItems().queryItemValue("search"), QStringLiteral("ravi"));
        QVERIFY(screen->findChild<QAbstractButton *>("invoiceTab_due")->isChecked());

        // "All Invoices" sends no status.
        QTest::mouseClick(screen->findChild<QAbstractButton *>("invoiceTab_all"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("GET", listPath).size(), 3);
        // hasQueryItem is needed here: queryItemValue gives an empty string both for a missing
        // item and for an empty one, so it could not show that `status` was left out.
        QVERIFY(!server().requests("GET", listPath).last().queryItems().hasQueryItem("status"));
    }

    // An empty list says so and leads to the booking wizard, where invoices come from.
    void emptyListLeadsToTheWizard()
    {
        // Replaces the route's answer before the screen is shown, so that the very first load
        // already finds no invoices.
        server().onJson("GET", listPath, 200, listBody(QJsonArray{}));
        auto screen = showScreen();
        auto *state = screen->findChild<StateView *>("invoicesState");
        QTRY_COMPARE(state->face(), StateView::Face::empty);
        QVERIFY(state->emptyText().startsWith(QStringLiteral("No invoices found.")));
        auto *wizard = screen->findChild<QPushButton *>("openWizardButton");
        QVERIFY(wizard && wizard->isVisible());
        QCOMPARE(wizard->accessibleName(), QStringLiteral("Open 3-Step Wizard"));
    }

    // Each tap on a tab loads once: a tab newly chosen, and the tab already chosen too.
    void eachTabTapLoadsOnce_data()
    {
        QTest::addColumn<QStringList>("taps");
        QTest::addColumn<QStringList>("statuses");
        QTest::newRow("another tab") << QStringList{"due"} << QStringList{"due"};
        // The empty string means that no status was sent: queryItemValue returns it for an item
        // the query lacks, and "All Invoices" sends none.
        QTest::newRow("the tab chosen") << QStringList{"all"} << QStringList{""};
        QTest::newRow("another, then it again") << QStringList{"paid", "paid"} << QStringList{"paid", "paid"};
    }
    void eachTabTapLoadsOnce()
    {
        QFETCH(QStringList, taps);
        QFETCH(QStringList, statuses);
        auto screen = showScreen();
        for (const QString &tab : taps) {
            // Each tap's load is let finish before the next tap. Two taps in quick succession
            // could otherwise overlap, and the count would then say nothing about one load per
            // tap.
            QTest::mouseClick(screen->findChild<QAbstractButton *>("invoiceTab_" + tab), Qt::LeftButton);
            QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
        }
        QTest::qWait(50);
        const QList<RecordedRequest> sent = server().requests("GET", listPath);
        // The page's own first load stands at index 0, so the taps' requests start at index 1. For
        // the taps "paid", "paid" three requests are expected, and sent[1] and sent[2] both carry
        // "paid".
        QCOMPARE(sent.size(), 1 + taps.size());
        for (int i = 0; i < statuses.size(); ++i)
            QCOMPARE(sent[i + 1].queryItems().queryItemValue("status"), statuses[i]);
    }

    // A reload keeps the selected invoice selected, wherever it stands in the new rows.
    void reloadKeepsTheSelectedInvoice_data()
    {
        QTest::addColumn<QList<int>>("after");
        QTest::addColumn<int>("row");
        QTest::newRow("one on top") << QList<int>{9, 1, 2} << 2;
        QTest::newRow("one on top, one gone") << QList<int>{9, 2} << 1;
        QTest::newRow("order turned") << QList<int>{2, 1} << 0;
    }
    void reloadKeepsTheSelectedInvoice()
    {
        QFETCH(QList<int>, after);
        QFETCH(int, row);
        auto screen = showScreen();
        auto *table = screen->findChild<RecordTableView *>("invoicesTable");
        QTRY_COMPARE(table->model()->rowCount(), 2);
        // Selects Ravi Kumar's invoice, id 2, in the second row. From here on it is known by its
        // RowKey, not by its row number, which each data row below moves.
        table->setCurrentIndex(table->model()->index(1, InvoicesTableModel::Patient));
        QCOMPARE(table->currentIndex().data(ListRoles::RowKey).toString(), QStringLiteral("2"));

        QJsonArray rows;
        for (int id : after)
            rows << invoiceJson(id, 300, 0, 300, "due", QStringLiteral("Patient %1").arg(id));
        server().onJson("GET", listPath, 200, listBody(rows));
        // Loads through the provider instead of a tab, so that only the rows change: the tab, the
        // search and the view stay as they are. Whatever happens to the selection then comes from
        // the new rows alone.
        auto load = StateRegistry::instance().invoices().fetchInvoices(QString(), QStringLiteral("all"));
        QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
        QTRY_COMPARE(table->model()->rowCount(), int(after.size()));
        // The row count alone cannot tell new rows from old ones: {9, 2} and {2, 1} hold two, as
        // the first list does. The key of the top row differs in each case (9 or 2, where it was
        // 1), so waiting for it makes sure that the reload has reached the table.
        QTRY_COMPARE(table->model()->index(0, 0).data(ListRoles::RowKey).toString(), QString::number(after.first()));
        QCOMPARE(table->currentIndex().data(ListRoles::RowKey).toString(), QStringLiteral("2"));
        QCOMPARE(table->currentIndex().row(), row);
        // Qt keeps the current index and the selection apart, so either could be lost or moved
        // without the other. Exactly one row may be selected, and it must be the same invoice as
        // the current one.
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(ListRoles::RowKey).toString(), QStringLiteral("2"));
    }

    // "Record Payment" is offered for a row only while something is owed on it: in the
    // table's action column, its context menu, and when it is triggered for the row.
    void paymentOfferedOnlyWhileOwed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("offered");
        QTest::newRow("partly paid") << 0 << true;
        QTest::newRow("unpaid") << 1 << true;
        QTest::newRow("paid in full") << 2 << false;
    }
    void paymentOfferedOnlyWhileOwed()
    {
        QFETCH(int, row);
        QFETCH(bool, offered);
        // Adds a third invoice with 200 paid of 200, so that the list holds one partly paid, one
        // unpaid and one settled invoice, in the order of the data rows.
        QJsonArray rows = twoInvoices;
        rows << invoiceJson(3, 200, 200, 0, "paid", "Meera Nair");
        server().onJson("GET", listPath, 200, listBody(rows));
        auto screen = showScreen();
        auto *table = screen->findChild<RecordTableView *>("invoicesTable");
        QTRY_COMPARE(table->model()->rowCount(), 3);
        const QModelIndex index = table->model()->index(row, InvoicesTableModel::Patient);
        RowActions *actions = screen->listPage()->rowActions();
        const int pay = RowActionProbe::indexOf(*actions, QStringLiteral("pay"));
        QCOMPARE(actions->isEnabled(pay, index), offered);
        // The menu has the screen as its parent and a unique_ptr as its owner. As it is declared
        // after the screen, it is destroyed first and leaves its parent then, so it is not deleted
        // twice.
        std::unique_ptr<QMenu> menu(actions->makeMenu(index, screen.get()));
        auto *payItem = menu->findChild<QAction *>(QStringLiteral("rowAction_pay"));
        // The item has to be in the menu in all three cases, greyed out when nothing is owed. The
        // breakdown stays available even on the paid row, which shows that the row's other actions
        // are not switched off with it.
        QVERIFY(payItem);
        QCOMPARE(payItem->isEnabled(), offered);
        QVERIFY(menu->findChild<QAction *>(QStringLiteral("rowAction_breakdown"))->isEnabled());
        // Triggers the action even where it is disabled. A paid row must open no sheet even when
        // the action is triggered directly, past the greyed button and menu item.
        actions->trigger(pay, index);
        QCOMPARE(screen->findChild<RecordPaymentSheet *>() != nullptr, offered);
    }

    // A first load that fails says so with the server's words; "Retry" loads again.
    void failedFirstLoadOffersRetry()
    {
        server().onJson("GET", listPath, 500, QJsonObject{{"success", false}, {"message", "Database is down"}});
        auto screen = showScreen();
        auto *state = screen->findChild<StateView *>("invoicesState");
        QTRY_COMPARE(state->face(), StateView::Face::failed);
        QVERIFY(state->errorText().startsWith(QStringLiteral("Invoices could not be loaded.")));
        QVERIFY(state->errorText().contains(QStringLiteral("Database is down")));

        // The good answer must be in place before "Retry" is pressed, as the press sends the
        // second request at once. The face then turns from failed to content.
        server().onJson("GET", listPath, 200, listBody(twoInvoices));
        QTest::mouseClick(state->findChild<QAbstractButton *>("stateRetry"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
        QTRY_COMPARE(state->face(), StateView::Face::content);
        QCOMPARE(countText(screen.get()), QStringLiteral("2 Invoices"));
    }

    // Fails two loads in a row: one for "paid", then one for "All Invoices". The way back to "All
    // Invoices" matters, since the page also filters its loaded rows by tab, and only there can
    // the count of two and the full due of ₹360.00 be compared. The failure is told in the message
    // bar, and the rows stay in place.
    void failedReloadKeepsTheRowsAndSaysSo()
    {
        auto screen = showScreen();
        server().onJson("GET", listPath, 500, QJsonObject{{"success", false}, {"message", "Database is down"}});
        QTest::mouseClick(screen->findChild<QAbstractButton *>("invoiceTab_paid"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
        QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
        QTest::mouseClick(screen->findChild<QAbstractButton *>("invoiceTab_all"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("GET", listPath).size(), 3);
        QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
        QCOMPARE(countText(screen.get()), QStringLiteral("2 Invoices"));
        QCOMPARE(metric(screen.get(), "due"), QStringLiteral("\u20B9360.00"));
        QTRY_VERIFY(failureBarText(screen.get()).contains("Database is down"));
        QVERIFY(failureBarText(screen.get()).contains("the list shown is from the last good load"));
    }

    // Follows a payment that succeeds from start to end. The sheet opens with the whole due and
    // "upi" chosen; amount and mode are changed, one POST goes out, the list is loaded a second
    // time, the sheet closes and the bar names the sum.
    void cashPaymentSendsItsBodyAndReloads()
    {
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("300.00"));
        QCOMPARE(sheet->selectedMode(), QStringLiteral("upi"));
        // The spaces around the amount are there to be dropped: "  250  " must arrive as the
        // number 250, not as text and not as an invalid amount.
        sheet->amountField()->setText(QStringLiteral("  250  "));
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("paymentMode_cash"), Qt::LeftButton);
        QCOMPARE(sheet->selectedMode(), QStringLiteral("cash"));
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);

        QTRY_COMPARE(payments(), 1);
        // Compares the whole body, so a field too many fails as surely as a wrong one. The amount
        // is a JSON number.
        QCOMPARE(server().requests("POST", "/api/pathology/invoices/2/payment").first().json(),
                 (QJsonObject{{"amount", 250}, {"payment_mode", "cash"}}));
        QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());
        QTRY_VERIFY(barText(screen.get()).contains(QStringLiteral("Payment of \u20B9250.00 recorded successfully!")));
    }

    void invalidAmountSendsNothing_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::newRow("empty") << "";
        QTest::newRow("zero") << "0";
        QTest::newRow("negative") << "-10";
        QTest::newRow("letters") << "abc";
        // A comma makes the whole text invalid. Reading it as 1200, or only as far as the comma as
        // 1, would record a sum that the user did not mean.
        QTest::newRow("thousands separator") << "1,200";
        // Above zero as typed, yet 0.00 once rounded to two decimals, so a bare "greater than
        // zero" check would let it through.
        QTest::newRow("below a paisa") << "0.004";
    }
    void invalidAmountSendsNothing()
    {
        QFETCH(QString, amount);
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        sheet->amountField()->setText(amount);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        // Gives a payment sent by mistake time to reach the server before the count of zero is
        // trusted. The error and the untouched text are read afterwards: the sheet stays open with
        // what was typed, so the user can correct it.
        QTest::qWait(100);
        QCOMPARE(payments(), 0);
        QCOMPARE(sheet->errorText(), std::optional<QString>(QStringLiteral("Please enter a valid payment amount.")));
        QCOMPARE(sheet->amountField()->text(), amount);
    }

    // An amount past the due, or against a due that could not be read, says so and goes
    // only once confirmed (Ravi Kumar's invoice: ₹300 due).
    void amountAboveTheDueAsksFirst_data()
    {
        QTest::addColumn<QJsonValue>("due");   // undefined: as listed
        QTest::addColumn<QString>("asked");
        // Undefined means that the list is left as it is: 500 typed against a due of 300 is 200
        // more, and the question names all three sums.
        QTest::newRow("above the due") << QJsonValue(QJsonValue::Undefined)
                                       << "\u20B9500.00 is \u20B9200.00 more than the \u20B9300.00 due. Record \u20B9500.00 all the same?";
        QTest::newRow("the due not known") << QJsonValue("3,00.00")
                                           << "The due is not known, so nobody can tell whether \u20B9500.00 is more than is "
                                              "owed. Record \u20B9500.00 all the same?";
    }
    void amountAboveTheDueAsksFirst()
    {
        QFETCH(QJsonValue, due);
        QFETCH(QString, asked);
        // Both the due and the total are made unreadable, so that the due cannot be worked out as
        // total less paid either. Invoice 1 stays as it was.
        if (!due.isUndefined()) {
            QJsonObject unreadable = invoiceJson(2, 300, 0, 300, "due", "Ravi Kumar");
            unreadable.insert("due_amount", due);
            unreadable.insert("total_amount", due);
            server().onJson("GET", listPath, 200, listBody(QJsonArray{twoInvoices[0], unreadable}));
        }
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        sheet->amountField()->setText(QStringLiteral("500"));
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), QStringLiteral("Record \u20B9500.00"));
        QCOMPARE(question->findChild<QLabel *>("dialogMessage")->accessibleName(), asked);
        // Says no first: the question goes away, nothing is sent, and the sheet is left open and
        // not busy, ready for another press.
        QTest::mouseClick(question->findChild<QPushButton *>("dialogSecondary"), Qt::LeftButton);
        QTRY_VERIFY(!screen->findChild<StandardDialog *>());
        QCOMPARE(payments(), 0);
        QVERIFY(!sheet->isBusy());

        // The second press has to ask again. The earlier no must not count as an answer for later,
        // and only the primary button lets the payment go, with its 500 unchanged.
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_COMPARE(payments(), 1);
        QCOMPARE(server().requests("POST", "/api/pathology/invoices/2/payment").first().json().value("amount").toDouble(), 500.0);
    }

    // The answer is held back for 600 ms, so that the extra presses fall while the first payment
    // is running. The sheet has to refuse them by its busy state; once it has closed, the count of
    // one shows that neither press was queued up to be sent later.
    void secondPressWhilePayingSendsNothing()
    {
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 200, QJsonObject{{"success", true}}, 600);
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        auto *confirm = sheet->findChild<QAbstractButton *>("confirmPayment");
        QTest::mouseClick(confirm, Qt::LeftButton);
        QTRY_VERIFY(sheet->isBusy());
        // Presses twice more by different routes: a mouse event sent to the button, and a direct
        // click() call. Both have to be stopped while the sheet is busy.
        QTest::mouseClick(confirm, Qt::LeftButton);
        confirm->click();
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());
        QCOMPARE(payments(), 1);
    }

    void unansweredPaymentIsNotReportedFailed_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("502 from a gateway") << 502 << QByteArray(R"({"message": "Bad gateway"})");
        // A 2xx whose body cannot be read says nothing of the payment.
        QTest::newRow("200 with an HTML page") << 200 << QByteArray("<html><body>Please sign in to the proxy</body></html>");
    }
    // Covers answers that leave open whether the money was taken. A gateway's 502 and a 200 with
    // an unreadable page are treated alike: the bar claims neither success nor failure, the sheet
    // closes, and the list is loaded again.
    void unansweredPaymentIsNotReportedFailed()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        server().on("POST", "/api/pathology/invoices/{id}/payment", FakeResponse::raw(status, body));
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        QTRY_COMPARE(payments(), 1);
        // No second try is offered: the sheet closes and the list shows what the server holds.
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());
        QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
        QTRY_VERIFY(barText(screen.get()).contains(QStringLiteral("may have been recorded")));
        QVERIFY(!barText(screen.get()).contains(QStringLiteral("Failed to record payment")));
        QVERIFY(!barText(screen.get()).contains(QStringLiteral("recorded successfully")));
    }

    void refusedPaymentKeepsTheSheet_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("422") << 422;
        // A 2xx whose body says it failed is a refusal, not a recorded payment.
        QTest::newRow("200 saying it failed") << 200;
    }
    // A clear refusal is the opposite case: the server has said that nothing was recorded, so
    // trying again is harmless. The sheet stays open with the server's words and the chosen mode,
    // and the list is not reloaded because no figure can have changed.
    void refusedPaymentKeepsTheSheet()
    {
        QFETCH(int, status);
        // The same body goes out with 422 and with 200. Only the `success` field shows the second
        // one to be a refusal; judged by its status alone it would pass for a recorded payment.
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", status, QJsonObject{{"success", false}, {"message", "Invoice is closed"}});
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("paymentMode_card"), Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        QTRY_COMPARE(payments(), 1);
        QTRY_VERIFY(!sheet->isBusy());
        QCOMPARE(sheet->errorText(), std::optional<QString>(QStringLiteral("Failed to record payment: Invoice is closed")));
        QCOMPARE(sheet->selectedMode(), QStringLiteral("card"));
        QCOMPARE(server().requests("GET", listPath).size(), 1);
    }

    // Closed while its payment runs, the sheet leaves the outcome to the page.
    void sheetClosedWhilePayingStillTellsTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("said");
        QTest::addColumn<int>("listLoads");
        QTest::newRow("done: said, list reloaded")
            << 200 << QJsonObject{{"success", true}} << QStringLiteral("Payment of \u20B9300.00 recorded successfully!") << 2;
        QTest::newRow("not known: said, list reloaded")
            << 504 << QJsonObject{{"message", "Gateway timeout"}} << QStringLiteral("may have been recorded") << 2;
        QTest::newRow("refused: said, nothing to reload")
            << 422 << QJsonObject{{"success", false}, {"message", "Invoice is closed"}}
            << QStringLiteral("Failed to record payment: Invoice is closed") << 1;
    }
    void sheetClosedWhilePayingStillTellsTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, said);
        QFETCH(int, listLoads);
        // The 500 ms delay leaves time to see the sheet busy and close it before the answer
        // arrives. The outcome then has to come from the page, as the sheet is gone.
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", status, body, 500);
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        QTRY_VERIFY(sheet->isBusy());
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("closeButton"), Qt::LeftButton);
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());

        QTRY_VERIFY(barText(screen.get()).contains(said));
        // The reload starts with the message: once no load runs, the count is final.
        QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
        // Two loads mean the first one and a reload after the payment; one means that no reload
        // followed. A refusal changes nothing on the server, so it is the only case with a single
        // load.
        QCOMPARE(int(server().requests("GET", listPath).size()), listLoads);
        QCOMPARE(payments(), 1);
    }

    // A sheet opened again while the first payment runs sends no second one.
    void reopenedSheetWaitsForTheRunningPayment()
    {
        // The semaphore starts at zero, so the handler waits and the payment stays open until the
        // test releases it. The limit of 10 s keeps a failing test from leaving the handler
        // waiting for ever. The handler holds its own share of the semaphore, which therefore
        // lives as long as the handler needs it.
        auto gate = std::make_shared<QSemaphore>();
        server().onHandler("POST", "/api/pathology/invoices/{id}/payment", [gate](const RecordedRequest &) {
            gate->tryAcquire(1, 10000);
            return FakeResponse::json(200, QJsonObject{{"success", true}});
        });
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        // The payment must have reached the server before the sheet closes. Closing earlier would
        // leave it open whether there is any running payment for the second sheet to wait for.
        QTRY_COMPARE(payments(), 1);
        sheet->closeSheet();
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());

        RecordPaymentSheet *again = openPaymentSheet(screen.get(), 2);
        QVERIFY(again);
        QTest::mouseClick(again->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        // The second sheet answers on its own, without a request: it shows an error and does not
        // turn busy, so it can be used again once the first payment has ended.
        QTRY_VERIFY(again->errorText().has_value());
        QVERIFY(again->errorText()->contains(QStringLiteral("still under way")));
        QVERIFY(!again->isBusy());

        // Clears the bar first, so that the text read after the release can only have come from
        // the first payment's answer.
        if (MessageBar *bar = MessageBar::forWindow(screen.get(), false))
            bar->dismissCurrent();
        gate->release();
        QTRY_VERIFY(barText(screen.get()).contains(QStringLiteral("recorded successfully")));
        QCOMPARE(payments(), 1);
    }

    // ₹220 on a ₹520 invoice (₹300 paid) whose answer comes after the client's time limit;
    // the reload that follows comes before the server stored it. The sheet opened again
    // names the payment and asks; sent again unchanged it goes with its first key and the
    // server takes it once, changed it is a further payment with a key of its own. The
    // message bar, still shown, covers no control of the sheet: a click at the centre of
    // Confirm reaches Confirm.
    void paymentNotConfirmedIsNamedAndSentAgainWithItsKey_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("asked");
        QTest::addColumn<bool>("sameKey");
        QTest::addColumn<int>("taken");
        QTest::addColumn<QString>("between");
        QTest::newRow("the same payment again") << QString() << QStringLiteral("Send \u20B9220.00 Again") << true << 1 << QString();
        QTest::newRow("another amount") << QStringLiteral("100") << QStringLiteral("Record \u20B9100.00") << false << 2 << QString();
        QTest::newRow("after a sign-out") << QString() << QStringLiteral("Send \u20B9220.00 Again") << true << 1 << "sign-out";
        QTest::newRow("after a restart") << QString() << QStringLiteral("Send \u20B9220.00 Again") << true << 1 << "restart";
    }
    void paymentNotConfirmedIsNamedAndSentAgainWithItsKey()
    {
        QFETCH(QString, typed);
        QFETCH(QString, asked);
        QFETCH(bool, sameKey);
        QFETCH(int, taken);
        QFETCH(QString, between);
        // The clock is set by hand to 14:02 before anything is sent, so that the caution's "sent
        // at 14:02" can be compared literally, however long the test runs.
        lab->env().useManualClock();
        lab->env().clock().setNow(QDateTime(QDate::currentDate(), QTime(14, 2)).toMSecsSinceEpoch());
        server().onJson("GET", listPath, 200, listBody({invoiceJson(2, 520, 300, 220, "partial", "Ravi Kumar")}));
        // The server stores a payment only once the test lets it.
        auto gate = std::make_shared<QSemaphore>();
        // Counts the payments the server has taken, as opposed to the requests it has received,
        // which payments() counts. It is atomic because the handler waits while the test goes on
        // polling, so the two do not run in step.
        auto stored = std::make_shared<std::atomic<int>>(0);
        server().onHandler("POST", "/api/pathology/invoices/{id}/payment", [gate, stored](const RecordedRequest &) {
            gate->tryAcquire(1, 10000);
            ++*stored;
            return FakeResponse::json(200, QJsonObject{{"success", true}});
        });
        // With a limit of 400 ms the client gives up while the handler is still held at the gate.
        // That is the case in question: the request has arrived, its answer has not, and the
        // server has not stored the payment yet.
        ApiLimits::defaultMs = 400;
        auto screen = showScreen();
        RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
        QVERIFY(sheet);
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("220.00"));
        // Nothing is in doubt yet, so the sheet carries no caution. This gives the caution found
        // later its meaning: it comes from the first payment.
        QVERIFY(!sheet->cautionText());
        QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        QTRY_VERIFY(barText(screen.get()).startsWith(QStringLiteral("\u20B9220.00 sent at ")));
        QVERIFY(barText(screen.get()).contains(QStringLiteral(" was not confirmed by the server: it may have been recorded.")));
        const QString said = barText(screen.get());
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());
        // The reload has to end before the sheet is opened again. It still shows 220 due, since
        // the payment has not been stored, so it gives no sign that the payment went through and
        // the doubt has to remain.
        QTRY_COMPARE(server().requests("GET", listPath).size(), 2);
        QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
        // Back to a long limit before anything else is sent: the sign-in, the reload and the
        // second payment below must not run out of time as the first payment did.
        ApiLimits::defaultMs = 10000;
        // What is remembered is the data folder's: a new session, or a new run reading the
        // file, names the same payment.
        if (between == QLatin1String("sign-out")) {
            // waitFor() runs the event loop until the task is done, so the sign-out is complete
            // before the sign-in begins. The list is then loaded by hand, since the new session
            // needs its invoices before a card can be found.
            QCoro::waitFor(StateRegistry::instance().auth().logout());
            QVERIFY(lab->signIn());
            QCoro::waitFor(StateRegistry::instance().invoices().fetchInvoices(QString(), QStringLiteral("all")));
        } else if (between == QLatin1String("restart")) {
            UnconfirmedPayments::close();
        }

        RecordPaymentSheet *again = openPaymentSheet(screen.get(), 2);
        QVERIFY(again);
        QVERIFY(again->cautionText());
        QVERIFY2(again->cautionText()->startsWith(QStringLiteral("\u20B9220.00 sent at 14:02 was not confirmed by the server")),
                 qPrintable(*again->cautionText()));
        // One event, one wording, one place: the sheet's box, no longer the page's bar too.
        QCOMPARE(*again->cautionText(), said);
        // The bar may be empty or say something else, but not this sentence. Once the sheet has
        // taken the caution over, showing it twice would look like two payments in doubt.
        QVERIFY(barText(screen.get()) != said);
        QVERIFY(again->findChild<QLabel *>("cautionText")->isVisibleTo(again));
        QCOMPARE(again->amountField()->text(), QStringLiteral("220.00"));
        if (!typed.isEmpty())
            again->amountField()->setText(typed);

        // Confirm is clicked where the desk sees it.
        auto *confirm = again->findChild<QAbstractButton *>("confirmPayment");
        // The overlay has to be fully present before any position is read, as the checks below
        // work with points on the screen.
        QTRY_COMPARE(ModalOverlay::enclosing(again)->presence(), 1.0);
        MessageBar *bar = MessageBar::forWindow(screen.get(), false);
        QVERIFY(!bar || bar->currentText() != said);
        // childAt gives the topmost, innermost widget at a point. Confirm itself or something
        // inside it is right; anything else means that another widget covers the button, and the
        // failure message names it.
        const QPoint centre = confirm->mapTo(screen.get(), confirm->rect().center());
        QWidget *hit = screen->childAt(centre);
        QVERIFY2(hit == confirm || confirm->isAncestorOf(hit), hit ? qPrintable(hit->objectName()) : "nothing");

        // Asked first; a no sends nothing.
        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, centre);
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), asked);
        QVERIFY(question->findChild<QLabel *>("dialogMessage")->accessibleName().contains(QStringLiteral("\u20B9220.00 sent at 14:02")));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogSecondary"), Qt::LeftButton);
        QTRY_VERIFY(!screen->findChild<StandardDialog *>());
        // Still only the first request: asking has sent nothing, and neither has the no.
        QCOMPARE(payments(), 1);

        QTest::mouseClick(screen->windowHandle(), Qt::LeftButton, {}, confirm->mapTo(screen.get(), confirm->rect().center()));
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_COMPARE(payments(), 2);
        const QList<RecordedRequest> sent = server().requests("POST", "/api/pathology/invoices/2/payment");
        // The key tells the server whether two requests are one payment. The first request must
        // carry one, and the second repeats it only when the payment is unchanged: 220 again keeps
        // the key, while 100 typed over it gets a new one.
        QVERIFY(!sent[0].header("Idempotency-Key").isEmpty());
        QCOMPARE(sent[1].header("Idempotency-Key") == sent[0].header("Idempotency-Key"), sameKey);
        QCOMPARE(sent[1].json().value("amount").toDouble(), typed.isEmpty() ? 220.0 : typed.toDouble());
        QCOMPARE(sent[1].json().value("payment_mode").toString(), QStringLiteral("upi"));

        // One permit for each of the two requests, as the first may still be waiting at the gate.
        // The count is then compared twice, 100 ms apart: a payment taken late would match at
        // first and be one too high afterwards.
        gate->release(2);
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());
        QTRY_COMPARE(stored->load(), taken);
        QTest::qWait(100);
        QCOMPARE(stored->load(), taken);
        // Sent again and answered, the payment is settled; a further one leaves the first
        // in doubt until the list shows figures that moved.
        QCOMPARE(UnconfirmedPayments::of(UnconfirmedPayments::Subject{.invoice = RecordId::of(2)}).size(), sameKey ? 0 : 1);
    }

    // Booking 41 is billed by invoice 2 (₹300 of ₹520 paid). A payment of ₹220 whose answer
    // comes too late, on the invoice or in the booking's payment dialog, is named by the
    // other form, which asks before it records a payment of its own: another route is
    // another payment, under a key of its own, and never the first one's request sent where
    // the desk did not send it. The first stays in doubt.
    void aPaymentOfTheBookingIsNamedOnTheOtherRouteAndAskedAbout_data()
    {
        QTest::addColumn<bool>("invoiceFirst");
        QTest::newRow("the invoice, then the booking's dialog") << true;
        QTest::newRow("the booking's dialog, then the invoice") << false;
    }
    void aPaymentOfTheBookingIsNamedOnTheOtherRouteAndAskedAbout()
    {
        QFETCH(bool, invoiceFirst);
        // The shared figures are 520 billed, 300 paid and 220 due, on the invoice and on the
        // booking alike. `booking_id` and `invoice_id` point at each other, which is how one form
        // can find a payment made in the other.
        QJsonObject invoice = invoiceJson(2, 520, 300, 220, "partial", "Ravi Kumar");
        invoice.insert("booking_id", 41);
        server().onJson("GET", listPath, 200, listBody({invoice}));
        const QJsonObject booking{{"id", 41}, {"booking_no", "BK-41"}, {"patient_name", "Ravi Kumar"}, {"net_amount", 520},
                                  {"paid_amount", 300}, {"due_amount", 220}, {"payment_status", "partial"}, {"invoice_id", 2}};
        server().onJson("GET", "/api/pathology/bookings", 200, listBody({booking}));
        const QString invoicePath = QStringLiteral("/api/pathology/invoices/2/payment");
        const QString bookingPath = QStringLiteral("/api/pathology/bookings/41/payment");
        // One counter serves both routes, so it shows the payments taken in all. Each is counted
        // on arrival, but its answer takes 1500 ms: too late under the limit of 400 ms set below,
        // in good time under 10000 ms.
        auto stored = std::make_shared<std::atomic<int>>(0);
        for (const QString &path : {invoicePath, bookingPath})
            server().onHandler("POST", path, [stored](const RecordedRequest &) {
                ++*stored;
                return FakeResponse::json(200, QJsonObject{{"success", true}}, 1500);
            });
        auto screen = showScreen();
        const BookingModel listed = *BookingModel::fromJson(booking);
        BookingsListProvider &bookings = StateRegistry::instance().bookingsList();
        // The form of the booking's dialog that asks `asked`, or none.
        const auto dialogAsking = [&](const QString &asked) -> StandardDialog * {
            for (StandardDialog *d : screen->findChildren<StandardDialog *>())
                if (auto *primary = d->findChild<QPushButton *>("dialogPrimary"); primary && primary->text() == asked)
                    return d;
            return nullptr;
        };
        const auto payOnInvoice = [&] {
            RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
            QVERIFY(sheet);
            QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        };
        // Pays in the booking's dialog by setting its status to "paid", which settles the whole
        // 220 due. No amount is typed, so the sum is the same as the one sent from the invoice's
        // sheet.
        const auto payInDialog = [&] {
            BookingPaymentSheet::open(screen.get(), bookings, listed);
            BookingPaymentSheet *sheet = nullptr;
            QTRY_VERIFY((sheet = screen->findChild<BookingPaymentSheet *>()));
            auto *status = sheet->findChild<QComboBox *>("paymentStatus");
            status->setCurrentIndex(status->findData("paid"));
            StandardDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = dialogAsking("Save Payment")));
            QTest::mouseClick(dialog->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        };

        ApiLimits::defaultMs = 400;
        if (invoiceFirst)
            payOnInvoice();
        else
            payInDialog();
        const QString firstPath = invoiceFirst ? invoicePath : bookingPath;
        QTRY_COMPARE(server().requests("POST", firstPath).size(), 1);
        // Whichever form sent the payment has to be gone, and the bar has to name the sum as sent.
        // Only then is the payment on record as unconfirmed, with the other form free to be
        // opened.
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>() && !screen->findChild<BookingPaymentSheet *>());
        QTRY_VERIFY(barText(screen.get()).contains(QStringLiteral("\u20B9220.00 sent at ")));
        ApiLimits::defaultMs = 10000;
        // Dismisses the notice, so that the caution checked next is the one the other form shows
        // by itself.
        if (MessageBar *bar = MessageBar::forWindow(screen.get(), false))
            bar->dismissCurrent();

        // The other form names it, starts from it and asks.
        std::optional<QString> caution;
        if (invoiceFirst) {
            BookingPaymentSheet::open(screen.get(), bookings, listed);
            BookingPaymentSheet *sheet = nullptr;
            QTRY_VERIFY((sheet = screen->findChild<BookingPaymentSheet *>()));
            caution = sheet->cautionText();
            // The first payment covered the whole due, so the booking's form opens already set to
            // "paid", and saving it leads straight to the question.
            QCOMPARE(sheet->status(), PaymentStatus::paid);
            StandardDialog *dialog = dialogAsking("Save Payment");
            QVERIFY(dialog);
            QTest::mouseClick(dialog->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        } else {
            RecordPaymentSheet *sheet = openPaymentSheet(screen.get(), 2);
            QVERIFY(sheet);
            caution = sheet->cautionText();
            // It starts from the due, not from a payment made elsewhere.
            QCOMPARE(sheet->amountField()->text(), QStringLiteral("220.00"));
            QTest::mouseClick(sheet->findChild<QAbstractButton *>("confirmPayment"), Qt::LeftButton);
        }
        QVERIFY(caution);
        QVERIFY2(caution->startsWith(QStringLiteral("\u20B9220.00 sent at")), qPrintable(*caution));
        // The caution has to say where the first payment was made, not where it is being shown.
        // The desk can then look for it in the right place.
        QVERIFY2(caution->contains(invoiceFirst ? QStringLiteral("on the invoice was not confirmed")
                                                : QStringLiteral("in the booking's payment dialog was not confirmed")),
                 qPrintable(*caution));
        StandardDialog *question = nullptr;
        // The button reads "Record", not "Send ... Again": a yes here makes a further payment. The
        // check after it shows that opening the form and asking have not sent the first request
        // again.
        QTRY_VERIFY((question = dialogAsking(QStringLiteral("Record \u20B9220.00"))));
        QCOMPARE(server().requests("POST", firstPath).size(), 1);
        // The first payment is looked up by the booking in both cases, even when it was made on
        // the invoice, so it must be filed where either form finds it. With nothing on record,
        // value(0) gives an empty entry, and the check on the key catches that.
        const QString firstKey = UnconfirmedPayments::of(UnconfirmedPayments::Subject{.booking = RecordId::of(41)}).value(0).key;
        QVERIFY(!firstKey.isEmpty());
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);

        const QString otherPath = invoiceFirst ? bookingPath : invoicePath;
        QTRY_COMPARE(server().requests("POST", otherPath).size(), 1);
        // The key read from the store is text and the header is bytes, hence the conversion.
        // Different keys make these two payments: a repeated key could lead the server to take the
        // second for the first.
        QVERIFY(server().requests("POST", otherPath)[0].header("Idempotency-Key") != firstKey.toUtf8());
        QCOMPARE(server().requests("POST", firstPath).size(), 1);
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>() && !screen->findChild<BookingPaymentSheet *>());
        // Both payments were taken, one on each route. The answer to the second one must settle
        // that one alone, so the entry left over has to carry the first key.
        QTRY_COMPARE(stored->load(), 2);
        // Nothing the list shows moved: the first payment is still in doubt, by its key.
        const QList<UnconfirmedPayments::Payment> still = UnconfirmedPayments::of(UnconfirmedPayments::Subject{.booking = RecordId::of(41)});
        QCOMPARE(still.size(), 1);
        QCOMPARE(still[0].key, firstKey);
    }

    // A due the reader could not read: no view calls the invoice paid, payment is offered.
    void dueNotKnownIsShownAsNotKnown()
    {
        // The total and the due are text with a thousands separator, which is not read as a
        // number. The paid amount of 0 is readable, so a careless reader could take the invoice
        // for one with nothing to pay.
        QJsonObject unreadable = invoiceJson(2, 0, 0, 0, "due", "Ravi Kumar");
        unreadable.insert("total_amount", "1,200.00");
        unreadable.insert("due_amount", "1,200.00");
        server().onJson("GET", listPath, 200, listBody(QJsonArray{invoiceJson(1, 100, 40, 60, "partial", "Asha Rao"), unreadable}));
        auto screen = showScreen();
        auto *table = screen->findChild<RecordTableView *>("invoicesTable");
        QCOMPARE(table->model()->index(1, InvoicesTableModel::Status).data().toString(), QStringLiteral("NOT KNOWN"));
        QCOMPARE(table->model()->index(1, InvoicesTableModel::Due).data().toString(), QStringLiteral("---"));
        QCOMPARE(table->model()->index(1, InvoicesTableModel::NetPayable).data().toString(), QStringLiteral("---"));
        // One unknown due makes the sum unknown; showing ₹60.00, the readable part, would
        // understate what is owed. The badge still says "1", as only Asha Rao's invoice is known
        // to owe something.
        QCOMPARE(metric(screen.get(), "due"), QStringLiteral("---"));
        QCOMPARE(screen->findChild<QLabel *>("dueBadge")->text(), QStringLiteral("1"));

        // Under no paid/due tab: only "All".
        const auto countOnTab = [&](const QString &tab) {
            const auto before = server().requests("GET", listPath).size();
            QTest::mouseClick(screen->findChild<QAbstractButton *>("invoiceTab_" + tab), Qt::LeftButton);
            // The QTRY macros leave their function with a plain `return;`, which a lambda that
            // returns a QString cannot contain. The inner lambda returns nothing, so they can be
            // used inside it.
            [&] {
                QTRY_COMPARE(server().requests("GET", listPath).size(), before + 1);
                QTRY_VERIFY(!StateRegistry::instance().invoices().isLoading());
            }();
            return countText(screen.get());
        };
        QCOMPARE(countOnTab("paid"), QStringLiteral("0 Invoices"));
        QCOMPARE(countOnTab("due"), QStringLiteral("1 Invoice"));
        QCOMPARE(countOnTab("all"), QStringLiteral("2 Invoices"));

        screen->openBreakdown(*StateRegistry::instance().invoices().invoice(2));
        StandardDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<StandardDialog *>()));
        QCOMPARE(dialog->findChild<QWidget *>("breakdownStatus")->accessibleName(), QStringLiteral("NOT KNOWN"));
        QCOMPARE(dialog->findChild<ElidedLabel *>("amount_BalanceDue")->text(), QStringLiteral("---"));
        QCOMPARE(dialog->findChild<ElidedLabel *>("amount_NetPayable")->text(), QStringLiteral("---"));
        // Payment stays on offer, since calling the invoice settled would be a guess. The sheet
        // then has no sum to suggest: it leaves the amount empty and shows a notice instead of
        // filling in 0.
        auto *pay = dialog->findChild<QPushButton *>("dialogPrimary");
        QVERIFY(pay && pay->isVisible());
        QTest::mouseClick(pay, Qt::LeftButton);
        RecordPaymentSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = screen->findChild<RecordPaymentSheet *>()));
        QCOMPARE(sheet->findChild<ElidedLabel *>("outstandingDue")->text(), QStringLiteral("---"));
        QCOMPARE(sheet->amountField()->text(), QString());
        QVERIFY(sheet->noticeText().has_value());
        sheet->closeSheet();
        QTRY_VERIFY(!screen->findChild<RecordPaymentSheet *>());

        // The same invoice is read once more from its card and its receipt. Each view words the
        // unknown in its own way, so a change to one does not show in the others' checks.
        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        InvoiceCard *card = nullptr;
        for (InvoiceCard *c : screen->findChildren<InvoiceCard *>())
            if (c->isVisible() && c->invoiceId() == 2)
                card = c;
        QVERIFY(card);
        QCOMPARE(card->findChild<QWidget *>("cardStatus")->accessibleName(), QStringLiteral("NOT KNOWN"));
        QCOMPARE(card->findChild<QWidget *>("cardAmount_Due")->accessibleName(), QStringLiteral("Due: ---"));
        QVERIFY(card->findChild<QAbstractButton *>("rowAction_pay"));

        screen->openReceipt(*StateRegistry::instance().invoices().invoice(2));
        ReceiptPreviewDialog *receipt = nullptr;
        QTRY_VERIFY((receipt = screen->findChild<ReceiptPreviewDialog *>()));
        QCOMPARE(receipt->findChild<ElidedLabel *>("receiptStatus")->text(), QStringLiteral("NOT KNOWN"));
        QCOMPARE(receipt->findChild<QWidget *>("totalDue")->accessibleName(), QStringLiteral("Balance Due: ---"));
    }

    // A paid amount or due that cannot be right (null, below 0, past the money limit) is
    // not known: the card shows "---" for it, and a sum that takes it in reads "---".
    // Absent, a paid amount is nothing paid yet.
    void amountsThatCannotBeRightAreNotKnown_data()
    {
        QTest::addColumn<QJsonValue>("paid");
        QTest::addColumn<QJsonValue>("due");
        QTest::addColumn<QJsonValue>("stats");
        QTest::addColumn<QStringList>("card");      // its "Paid" and "Due" columns
        QTest::addColumn<QStringList>("metrics");   // collected, due
        // Undefined stands for "leave the field out", which differs from a JSON null that is sent.
        // The data rows rely on it: paid null is not known, paid absent is 0.
        const QJsonValue absent(QJsonValue::Undefined);
        QTest::newRow("paid null") << QJsonValue(QJsonValue::Null) << absent << absent << QStringList{"Paid: ---", "Due: ---"}
                                   << QStringList{"---", "---"};
        QTest::newRow("paid absent: nothing paid yet")
            << absent << absent << absent << QStringList{"Paid: \u20B90.00", "Due: \u20B9300.00"}
            << QStringList{"\u20B940.00", "\u20B9360.00"};
        // Only the paid amount is impossible here. The due of 305 is stated by itself and stands,
        // so the sum due is 60 + 305 = 365, while the sum collected is not known.
        QTest::newRow("paid below 0") << QJsonValue(-5) << QJsonValue(305) << absent
                                      << QStringList{"Paid: ---", "Due: \u20B9305.00"} << QStringList{"---", "\u20B9365.00"};
        QTest::newRow("paid past the money limit") << QJsonValue(1e308) << absent << absent << QStringList{"Paid: ---", "Due: ---"}
                                                   << QStringList{"---", "---"};
        // A due stated below 0 is a credit: nothing owed, never the bill worked out again.
        QTest::newRow("due below 0: a credit; totals below 0: summed")
            << QJsonValue(100) << QJsonValue(-5) << QJsonValue(QJsonObject{{"total_due", -5}, {"total_collected", "-5"}})
            << QStringList{"Paid: \u20B9100.00", "Credit: \u20B95.00"} << QStringList{"\u20B9140.00", "\u20B960.00"};
    }
    void amountsThatCannotBeRightAreNotKnown()
    {
        QFETCH(QJsonValue, paid);
        QFETCH(QJsonValue, due);
        QFETCH(QJsonValue, stats);
        QFETCH(QStringList, card);
        QFETCH(QStringList, metrics);
        // The fields that invoiceJson fills in are removed first, so that the invoice holds just
        // what the data row names. The status goes too, so it cannot hint at what the amounts
        // leave open.
        QJsonObject odd = invoiceJson(2, 300, 0, 0, "due", "Ravi Kumar");
        odd.remove("paid_amount");
        odd.remove("due_amount");
        odd.remove("status");
        if (!paid.isUndefined())
            odd.insert("paid_amount", paid);
        if (!due.isUndefined())
            odd.insert("due_amount", due);
        QJsonObject answer = listBody(QJsonArray{invoiceJson(1, 100, 40, 60, "partial", "Asha Rao"), odd});
        if (!stats.isUndefined())
            answer.insert("stats", stats);
        server().onJson("GET", listPath, 200, answer);
        auto screen = showScreen();
        QCOMPARE((QStringList{metric(screen.get(), "collected"), metric(screen.get(), "due")}), metrics);

        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        InvoiceCard *shown = nullptr;
        for (InvoiceCard *c : screen->findChildren<InvoiceCard *>())
            if (c->isVisible() && c->invoiceId() == 2)
                shown = c;
        QVERIFY(shown);
        // The last figure is the due, or a credit when nothing is owed.
        QWidget *owed = shown->findChild<QWidget *>("cardAmount_Due");
        if (!owed)
            owed = shown->findChild<QWidget *>("cardAmount_Credit");
        QVERIFY(owed);
        QCOMPARE((QStringList{shown->findChild<QWidget *>("cardAmount_Paid")->accessibleName(), owed->accessibleName()}), card);
    }

    // The card's actions, outlined and filled, stand on one line: one height, one top, one
    // font (so one baseline); the outlined one writes in its own colour and the filled
    // green and amber ones in a label colour that reads on them.
    void cardActionsShareOneRow()
    {
        auto screen = showScreen();
        screen->findChild<QAbstractButton *>("cardsViewButton")->click();
        InvoiceCard *card = nullptr;
        for (InvoiceCard *c : screen->findChildren<InvoiceCard *>())
            if (c->isVisible() && c->invoiceId() == 2)
                card = c;
        QVERIFY(card);
        // Waits for the pay button to be visible before measuring: the heights and positions
        // compared below mean something only once the card has been laid out.
        QTRY_VERIFY(card->findChild<QAbstractButton *>("rowAction_pay") && card->findChild<QAbstractButton *>("rowAction_pay")->isVisible());
        const QList<QAbstractButton *> row{card->findChild<QAbstractButton *>("rowAction_print"),
                                           card->findChild<QAbstractButton *>("rowAction_whatsapp"),
                                           card->findChild<QAbstractButton *>("rowAction_pay")};
        for (QAbstractButton *button : row) {
            QVERIFY(button);
            QCOMPARE(button->height(), row.first()->height());
            // The positions are mapped into the card, so the tops compare even if the buttons have
            // different parents.
            QCOMPARE(button->mapTo(card, QPoint()).y(), row.first()->mapTo(card, QPoint()).y());
            QCOMPARE(button->font(), row.first()->font());
        }
        QVERIFY(row[0]->geometry().right() < row[1]->geometry().left());
        auto *print = qobject_cast<CustomButton *>(row[0]);
        QVERIFY(print && print->isOutlined());
        QCOMPARE(print->labelColor(), AppTheme::inkSecondary);
        for (QAbstractButton *filled : {row[1], row[2]}) {
            auto *button = qobject_cast<CustomButton *>(filled);
            QVERIFY(button && button->color());
            // 4.5 is the least contrast the WCAG asks for between normal text and its background.
            // A new fill colour has to come with a label colour that still reaches it.
            QVERIFY2(AppTheme::contrastRatio(button->labelColor(), *button->color()) >= 4.5, qPrintable(button->text()));
        }
    }

    void breakdownLeadsToThePaymentSheet()
    {
        auto screen = showScreen();
        auto *table = screen->findChild<RecordTableView *>("invoicesTable");
        // A click on the patient cell opens the breakdown.
        const QRect cell = table->visualRect(table->model()->index(1, InvoicesTableModel::Patient));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
        StandardDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<StandardDialog *>()));
        QCOMPARE(dialog->title(), QStringLiteral("Invoice Breakdown"));
        // The breakdown says "DUE" for the invoice that the table lists as "UNPAID": the two views
        // have their own wording, and a test has to use the one of the view it reads.
        QCOMPARE(dialog->findChild<QWidget *>("breakdownStatus")->accessibleName(), QStringLiteral("DUE"));
        auto *pay = dialog->findChild<QPushButton *>("dialogPrimary");
        QVERIFY(pay && pay->isVisible());
        QCOMPARE(pay->text(), QStringLiteral("Record Payment"));
        QTest::mouseClick(pay, Qt::LeftButton);
        RecordPaymentSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = screen->findChild<RecordPaymentSheet *>()));
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("300.00"));
        // The breakdown has to go once the sheet is open; the sheet takes its place instead of
        // lying over it.
        QTRY_VERIFY(!screen->findChild<StandardDialog *>());
    }

    // A payment whose amount cannot be read, or cannot be right, shows "---" in the
    // breakdown's history and on the receipt, never 0.
    void paymentHistoryAmountNotKnown()
    {
        // The three payments are an unreadable amount, one below zero and a good one. The good one
        // last shows that the first two do not spoil the line after them.
        QJsonObject invoice = invoiceJson(5, 300, 120, 180, "partial", "Meera Nair");
        invoice.insert("payments", QJsonArray{QJsonObject{{"amount", "1,000.00"}, {"payment_mode", "cash"}},
                                              QJsonObject{{"amount", -20}, {"payment_mode", "upi"}},
                                              QJsonObject{{"amount", 120}, {"payment_mode", "card"}}});
        server().onJson("GET", listPath, 200, listBody(QJsonArray{invoice}));
        auto screen = showScreen();
        screen->openBreakdown(*StateRegistry::instance().invoices().invoice(5));
        StandardDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<StandardDialog *>()));
        QStringList history;
        // The amount is the last label created in a line, and findChildren keeps that order. A
        // label added after the amount would make this read the wrong text; the receipt's lines
        // are read the same way below.
        for (QWidget *line : dialog->findChildren<QWidget *>("paymentHistoryLine"))
            history << line->findChildren<ElidedLabel *>().constLast()->text();
        QCOMPARE(history, (QStringList{"---", "---", "\u20B9120.00"}));
        screen->findChild<StandardDialog *>()->close();

        screen->openReceipt(*StateRegistry::instance().invoices().invoice(5));
        ReceiptPreviewDialog *receipt = nullptr;
        QTRY_VERIFY((receipt = screen->findChild<ReceiptPreviewDialog *>()));
        QStringList lines;
        for (QWidget *line : receipt->findChildren<QWidget *>("receiptPaymentLine"))
            lines << line->findChildren<ElidedLabel *>().constLast()->text();
        // The receipt writes "INR" where the breakdown writes the rupee sign, so the good payment
        // reads differently in the two views while "---" is the same in both.
        QCOMPARE(lines, (QStringList{"---", "---", "INR 120.00"}));
    }

    // A discount given that cannot be read is named as not known in the breakdown and on
    // the receipt, and so is the gross total worked out of it; none given shows no line.
    void discountNotKnownIsNamed_data()
    {
        QTest::addColumn<QJsonValue>("discount");
        QTest::addColumn<QString>("breakdownLine");   // empty: no line
        QTest::addColumn<QString>("receiptLine");     // empty: no line
        QTest::addColumn<QString>("gross");
        QTest::newRow("not readable") << QJsonValue("ten") << "---" << "Discount (-): ---" << "---";
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << "---" << "Discount (-): ---" << "---";
        // The gross total is worked back from the bill: 300 + 20 = 320. With a discount that
        // cannot be read this sum cannot be made, hence "---" there; with none given it is the 300
        // itself.
        QTest::newRow("given") << QJsonValue(20) << "\u2212 \u20B920.00" << "Discount (-): INR 20.00" << "\u20B9320.00";
        QTest::newRow("none given") << QJsonValue(QJsonValue::Undefined) << "" << "" << "\u20B9300.00";
    }
    void discountNotKnownIsNamed()
    {
        QFETCH(QJsonValue, discount);
        QFETCH(QString, breakdownLine);
        QFETCH(QString, receiptLine);
        QJsonObject invoice = invoiceJson(5, 300, 120, 180, "partial", "Meera Nair");
        // invoiceJson may put in a discount of its own, so it is taken out before the row's value
        // goes in. That way "none given" really sends no such field.
        invoice.remove("discount");
        if (!discount.isUndefined())
            invoice.insert("discount", discount);
        server().onJson("GET", listPath, 200, listBody(QJsonArray{invoice}));
        auto screen = showScreen();
        screen->openBreakdown(*StateRegistry::instance().invoices().invoice(5));
        StandardDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<StandardDialog *>()));
        // A missing line is read as an empty string, which is what the data row expects when no
        // discount was given. One comparison thus covers both a wrong text and a line that should
        // not be there.
        auto *shown = dialog->findChild<ElidedLabel *>("amount_Discount");
        QCOMPARE(shown ? shown->text() : QString(), breakdownLine);
        // QTEST compares with the "gross" column of the current data row directly, which is why
        // this column has no QFETCH above.
        QTEST(dialog->findChild<ElidedLabel *>("amount_GrossTotal")->text(), "gross");
        screen->findChild<StandardDialog *>()->close();

        screen->openReceipt(*StateRegistry::instance().invoices().invoice(5));
        ReceiptPreviewDialog *receipt = nullptr;
        QTRY_VERIFY((receipt = screen->findChild<ReceiptPreviewDialog *>()));
        auto *line = receipt->findChild<QWidget *>("totalDiscount");
        QCOMPARE(line ? line->accessibleName() : QString(), receiptLine);
    }

    // 320 paid on a bill of 300 leaves a due of -20. The breakdown turns it round and shows a
    // credit of ₹20.00 on a line of its own; the balance due is left out, not shown as 0 or below.
    void overpaidBreakdownShowsACredit()
    {
        server().onJson("GET", listPath, 200, listBody(QJsonArray{invoiceJson(5, 300, 320, -20, "paid", "Meera Nair")}));
        auto screen = showScreen();
        screen->openBreakdown(*StateRegistry::instance().invoices().invoice(5));
        StandardDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<StandardDialog *>()));
        QCOMPARE(dialog->findChild<QWidget *>("breakdownStatus")->accessibleName(), QStringLiteral("PAID"));
        auto *credit = dialog->findChild<ElidedLabel *>("amount_Credit(Overpaid)");
        QVERIFY(credit);
        QCOMPARE(credit->text(), QStringLiteral("\u20B920.00"));
        QVERIFY(!dialog->findChild<ElidedLabel *>("amount_BalanceDue"));
        auto *pay = dialog->findChild<QPushButton *>("dialogPrimary");
        // Either form will do, no payment button at all or a hidden one: what counts is that the
        // user is offered no payment on an invoice that owes nothing.
        QVERIFY(!pay || !pay->isVisible());
    }
};

// Builds the QApplication that the widgets need and runs the class's slots. The .moc file is
// included below because the Q_OBJECT class is declared in a source file and not in a header, so
// its generated code has to be compiled here.
QTEST_MAIN(TestUiInvoices)
#include "tst_ui_invoices.moc"
