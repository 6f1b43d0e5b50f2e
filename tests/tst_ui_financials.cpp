/*
 * Runs the financials page against a fake server and checks what a person sees beside what was
 * sent. A test sets the server's answer to the ledger request, shows the page, which loads on
 * being shown, then presses buttons, keys or cards and compares texts, open dialogs and recorded
 * requests. The provider taken from StateRegistry is shared with the page, so tests also wait on
 * it or fetch through it directly. Answers must be in place before the page is shown, because the
 * first load uses them. Helpers build the ledger answers, open the add form and press a row's
 * action in one of three ways.
 */
#include "config/AppTheme.h"
#include "models/LedgerTableModel.h"
#include "models/ListPageProxy.h"
#include "providers/FinancialsProvider.h"
#include "providers/StateRegistry.h"
#include "services/UnconfirmedPayments.h"
#include "services/api/ApiRequest.h"
#include "screens/financials/FinanceEntrySheet.h"
#include "screens/financials/FinancialsScreen.h"
#include "screens/financials/LedgerViews.h"
#include "widgets/ElidedLabel.h"
#include "widgets/FigureStrip.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/TablePaginationBar.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/ActionsDelegate.h"
#include "widgets/list/RecordTableView.h"

#include "RowsInView.h"
#include "SignedInCase.h"
#include "UiProbes.h"

#include <QJsonArray>
#include <atomic>
#include <memory>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QSignalSpy>
#include <QTest>

namespace {

// The page loads with a GET here. Writes add the ledger's name and, for an edit or a delete, the
// entry's id, as in "/expense/101".
const QString ledgerPath = QStringLiteral("/api/pathology/financials");

// Builds a whole ledger answer with the given number of rows. The totals are fixed and do not add
// up from the rows: body(3, 2) holds incomes of 101, 102 and 103 but says "12.50", so a page that
// summed its rows would fail. The total income is a QJsonValue so that a test can pass a number, a
// numeric text or a text that is no number.
QJsonObject body(int incomes, int expenses, const QJsonValue &totalIncome = QJsonValue(QStringLiteral("12.50")))
{
    QJsonArray in, out;
    // Income ids run from 1, so row r has id r + 1. Only the first is a test payment, which makes
    // row 0 the locked row and the later ones editable whenever two or more are asked for.
    for (int i = 1; i <= incomes; ++i)
        in.append(QJsonObject{{"id", i},
                              {"type", i == 1 ? "test_payment" : "custom"},
                              {"category", QStringLiteral("Income %1").arg(i)},
                              {"amount", 100 + i},
                              {"date", "2025-03-05T10:00:00"}});
    // Expense ids start at 101, so the first row, Rent at 12000, is the one that the route
    // "/expense/101" names. Expenses carry no type and no date.
    for (int i = 1; i <= expenses; ++i)
        out.append(QJsonObject{{"id", 100 + i}, {"category", i == 1 ? "Rent" : "Reagents"}, {"amount", i == 1 ? 12000 : 50},
                               {"payment_mode", "bank_transfer"}});
    // The figures come in several shapes on purpose: a text, a fraction with one decimal, whole
    // numbers and a negative. The page has to bring them all to two decimals, as 1234.6 to
    // "1,234.60".
    return QJsonObject{{"success", true},
                       {"data", QJsonObject{{"total_income", totalIncome},
                                            {"total_test_income", 1234.6},
                                            {"total_custom_income", 0},
                                            {"total_expense", 4},
                                            {"net_profit", -250.5},
                                            {"incomes", in},
                                            {"expenses", out}}}};
}

// The income ledger as the server lists it: a test payment and an entry made by hand that
// share an id (they come from two tables), then, unless left out, two entries made by hand
// without a usable id (none, and one that is no number).
QJsonObject mixedIncome(bool withoutIds = true)
{
    // Starts from an answer with no rows, so the totals stay those of body() while the incomes are
    // replaced below.
    QJsonObject answer = body(0, 0);
    QJsonObject data = answer.value("data").toObject();
    // The test payment stands first. Anything that looked up 802 by id alone would stop at row 0,
    // while the tests act on row 1, Consulting, and so notice the mistake.
    QJsonArray incomes{QJsonObject{{"id", 802}, {"type", "test_payment"}, {"category", "Test Payment"}, {"amount", 850}},
                       QJsonObject{{"id", 802}, {"type", "custom"}, {"category", "Consulting"}, {"amount", 1500},
                                   {"description", "Dr. visit"}}};
    // These become rows 2 and 3. Their categories differ so that a card can be found by its
    // category.
    if (withoutIds) {
        incomes.append(QJsonObject{{"type", "custom"}, {"category", "Misc A"}, {"amount", 100}});
        incomes.append(QJsonObject{{"id", "n/a"}, {"type", "custom"}, {"category", "Misc B"}, {"amount", 200}});
    }
    data.insert("incomes", incomes);
    // QJsonObject::value() hands out a copy, so the changed "data" has to be put back into the
    // answer; without this line the answer would still hold the empty ledger. The other tests that
    // alter a body do the same.
    answer.insert("data", data);
    return answer;
}

// One sentence for three places: the action cell's tooltip, the card badge's tooltip and the
// message bar when the action is called directly.
const QString noIdReason = QStringLiteral("The server sent this entry without an id, so it cannot be edited or deleted here.");

// A figure of the summary is an elided line; other texts are labels.
QString text(QWidget *root, const char *name)
{
    // The elided line is tried first, then a label of the same name. The name must belong to one
    // of the two, since the second lookup is used without a check.
    if (auto *line = root->findChild<ElidedLabel *>(name))
        return line->text();
    return root->findChild<QLabel *>(name)->text();
}
} // namespace

// Holds the page's tests. Unless a test sets another answer, the ledger has three incomes, the
// first a test payment, and two expenses; many row numbers and tab counts below rest on that.
class TestUiFinancials : public SignedInCase {
    Q_OBJECT

    void signedIn() override { server().onJson("GET", ledgerPath, 200, body(3, 2)); }

    // Shows a page of the given width and returns once its first load has ended, well or badly, so
    // callers can compare texts at once. The caller owns the page, which closes when the pointer
    // goes out of scope.
    std::unique_ptr<FinancialsScreen> showScreen(int width = 1300)
    {
        auto screen = std::make_unique<FinancialsScreen>(StateRegistry::instance().financials());
        screen->resize(width, 900);
        screen->show();
        // QTRY_VERIFY returns without a value when it fails, which a function with a result cannot
        // do, so it runs inside a lambda. A failure is recorded but does not leave showScreen(). A
        // load error counts as an end too, or the tests of a failed first load would wait in vain.
        [&] { QTRY_VERIFY(StateRegistry::instance().financials().hasLoaded() || StateRegistry::instance().financials().loadError()); }();
        return screen;
    }

    // The add choice, then the form of the kind chosen.
    FinanceEntrySheet *openAdd(FinancialsScreen *screen, const char *kind)
    {
        // Returns null when the choice or the form does not appear, so callers verify the pointer
        // before using it. The kind, "income" or "expense", completes the object name of the
        // choice button.
        QTest::mouseClick(screen->findChild<QPushButton *>("fab_add_financial"), Qt::LeftButton);
        QPushButton *choice = nullptr;
        [&] { QTRY_VERIFY((choice = screen->findChild<QPushButton *>(QStringLiteral("entryChoice_") + kind))); }();
        // The lambda above only records its failure and control comes on to here; without this
        // check the click would go to a null button.
        if (!choice)
            return nullptr;
        QTest::mouseClick(choice, Qt::LeftButton);
        FinanceEntrySheet *sheet = nullptr;
        [&] { QTRY_VERIFY((sheet = screen->findChild<FinanceEntrySheet *>())); }();
        return sheet;
    }

    // A row action pressed as a person would: "icon" in the table's Action column, "key"
    // (Enter edits, Delete deletes) on the table's current row, "card" the card's button.
    void pressAction(FinancialsScreen *screen, FinancialsScreen::Kind kind, int row, const QString &action, const QString &way)
    {
        // The row counts in the ledger model. A failed check in here leaves only this helper, so a
        // caller has to ask QTest::currentTestFailed() before going on.
        ListPage *list = screen->list(kind);
        LedgerTableModel *model = screen->model(kind);
        if (way == QLatin1String("card")) {
            screen->setViewMode(ViewMode::Cards);
            // Cards are matched by the category they show, not by id, because ids may repeat or be
            // absent. The categories in view must therefore differ.
            const QString category = model->record(row).category;
            const auto find = [&] {
                return visibleChild<LedgerCard>(screen, [&](LedgerCard *c) {
                    return c->findChild<QLabel *>("ledgerCardCategory")->text() == category;
                });
            };
            QTRY_VERIFY(find());
            LedgerCard *card = find();
            QPushButton *button = action == QLatin1String("edit") ? card->editButton() : card->deleteButton();
            // A card that does not offer the action hides its button. Nothing is pressed then, and
            // the caller's own checks decide whether that was right.
            if (button->isVisible())
                QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
        screen->setViewMode(ViewMode::Table);
        RecordTableView *table = list->table();
        QTRY_VERIFY(table->isVisible());
        // The index belongs to the table's model while the row and column come from the ledger
        // model. The comparison below ends the helper if the two do not name the same entry,
        // before a wrong row is pressed.
        const QModelIndex index = table->model()->index(row, model->columnOf(LedgerTableModel::Field::Category));
        QCOMPARE(index.data().toString(), model->record(row).category);
        if (way == QLatin1String("icon")) {
            clickActionIcon(table, index.siblingAtColumn(model->columnOf(LedgerTableModel::Field::Action)), action);
        } else {
            // A widget gets the keyboard focus only in an active window, so the window is
            // activated and waited for before setFocus(). The current index then tells the key
            // which entry it is for.
            screen->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(screen));
            table->setFocus();
            table->setCurrentIndex(index);
            QTest::keyClick(table, action == QLatin1String("edit") ? Qt::Key_Return : Qt::Key_Delete);
        }
    }

private Q_SLOTS:
    // The page loads its figures when first shown, not only on a refresh.
    void loadsWhenFirstShown()
    {
        auto screen = showScreen();
        // Exactly one request: showing the page starts the load, and does not start it twice.
        QCOMPARE(server().requests("GET", ledgerPath).size(), 1);
        QCOMPARE(text(screen.get(), "summaryValue_income"), QStringLiteral("\u20B912.50"));
        // The split is read from its own two totals: 1234.6 gains its second decimal and its
        // grouping comma, and 0 is shown as an amount rather than as unknown.
        QCOMPARE(text(screen.get(), "summarySplit"), QStringLiteral("Test: \u20B91,234.60 | Custom: \u20B90.00"));
        // -250.5 is drawn with the minus sign U+2212, not a hyphen, and the sign stands before the
        // rupee sign.
        QCOMPARE(text(screen.get(), "summaryValue_net"), QStringLiteral("\u2212\u20B9250.50"));
        QCOMPARE(text(screen.get(), "summaryNetSubtitle"), QStringLiteral("Net Deficit (Loss)"));
        auto *tabs = screen->findChild<QTabBar *>("ledgerTabs");
        QCOMPARE(tabs->tabText(0), QStringLiteral("Income Ledger (3)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Expense Ledger (2)"));
        QVERIFY(screen->findChild<RecordTableView *>("incomeTable")->isVisible());
        // The ledger made before the figures came takes them when they come, and so does the
        // other one when it is first shown.
        QCOMPARE(screen->findChild<RecordTableView *>("incomeTable")->model()->rowCount(), 3);
        // Choosing the tab shows the expense ledger for the first time, after the load has ended,
        // so its two rows must come from figures already held and not from another request.
        tabs->setCurrentIndex(1);
        QCOMPARE(screen->findChild<RecordTableView *>("expenseTable")->model()->rowCount(), 2);

        QTest::mouseClick(screen->findChild<QPushButton *>("financialsRefresh"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("GET", ledgerPath).size(), 2);
    }

    // The net figure says a loss as a loss: the sign before the rupee sign, grouped like the
    // other figures, on a card of the loss tone; a gain or nothing stays teal.
    void netFigureTakesItsSignAndTone_data()
    {
        // The net is a QJsonValue so that one row can carry a text in place of a number.
        QTest::addColumn<QJsonValue>("net");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QColor>("accent");
        QTest::newRow("loss") << QJsonValue(-30980) << QStringLiteral("\u2212\u20B930,980.00") << "Net Deficit (Loss)"
                              << AppTheme::danger;
        QTest::newRow("gain") << QJsonValue(125000.5) << QStringLiteral("\u20B9125,000.50") << "Net Earnings (Profit)"
                              << AppTheme::accent;
        // Zero sits on the edge between the two tones: it takes the gain's words and colour.
        QTest::newRow("nothing either way") << QJsonValue(0) << QStringLiteral("\u20B90.00") << "Net Earnings (Profit)"
                                            << AppTheme::accent;
        // A net that cannot be read is neither gain nor loss. It shows "---", says so in the hint
        // and keeps the ordinary accent, so that an unknown figure does not look like a deficit.
        QTest::newRow("not known") << QJsonValue("n/a") << QStringLiteral("---") << "Not known" << AppTheme::accent;
    }
    void netFigureTakesItsSignAndTone()
    {
        QFETCH(QJsonValue, net);
        QFETCH(QString, shown);
        QFETCH(QString, hint);
        QFETCH(QColor, accent);
        // Only the net is replaced, and the answer is set before the page is shown because the
        // first load is the one under test.
        QJsonObject answer = body(1, 1);
        QJsonObject data = answer.value("data").toObject();
        data.insert("net_profit", net);
        answer.insert("data", data);
        server().onJson("GET", ledgerPath, 200, answer);
        auto screen = showScreen();
        QCOMPARE(text(screen.get(), "summaryValue_net"), shown);
        QCOMPARE(text(screen.get(), "summaryNetSubtitle"), hint);
        QCOMPARE(screen->findChild<FigureCard *>("summaryCard_net")->accent(), accent);
    }

    // A total the client cannot read shows as not known, and a failed reload keeps the
    // figures shown and says so.
    void unreadableAndFailedReload()
    {
        // The answers are served in turn: the first load gets a total income that is no number,
        // the reload gets the error.
        server().onSequence("GET", ledgerPath, {FakeResponse::json(200, body(1, 1, QStringLiteral("n/a"))),
                                                FakeResponse::json(500, QJsonObject{{"message", "down"}})});
        auto screen = showScreen();
        QCOMPARE(text(screen.get(), "summaryValue_income"), QStringLiteral("---"));
        // One unreadable total does not spoil the others: the expense total of 4 from the same
        // answer is still shown.
        QCOMPARE(text(screen.get(), "summaryValue_expense"), QStringLiteral("\u20B94.00"));
        screen->reload();
        // The bar ends with the server's own message, "down", after saying that the figures come
        // from the last good load. The total and the tab count checked next are still those of the
        // first answer.
        QTRY_VERIFY(failureBarText(screen.get()).endsWith(QStringLiteral("from the last good load. down")));
        QCOMPARE(text(screen.get(), "summaryValue_expense"), QStringLiteral("\u20B94.00"));
        QCOMPARE(screen->findChild<QTabBar *>("ledgerTabs")->tabText(0), QStringLiteral("Income Ledger (1)"));
    }

    // In a narrow window the title wraps rather than being cut by the Refresh button.
    void narrowTitleWraps()
    {
        auto screen = showScreen(560);
        // Layout work waits in the event queue as LayoutRequest events. Delivering them now gives
        // the title its final width before it is measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        auto *title = screen->findChild<QLabel *>("financialsTitle");
        // Makes sure the title really is too long for one line at this width; otherwise the check
        // below would pass without any wrapping.
        QVERIFY(title->fontMetrics().horizontalAdvance(title->text()) > title->width());
        verifyWholeText(title);
    }

    // Ledgers that were never given are not counted: a failed first load leaves the tabs
    // saying so rather than "0".
    void failedFirstLoadCountsNothing()
    {
        // Replaces the usual answer before the page is shown, so no load has ever succeeded and
        // there are no earlier figures to fall back on.
        server().onJson("GET", ledgerPath, 500, QJsonObject{{"message", "down"}});
        auto screen = showScreen();
        auto *tabs = screen->findChild<QTabBar *>("ledgerTabs");
        QCOMPARE(tabs->tabText(0), QStringLiteral("Income Ledger (---)"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Expense Ledger (---)"));
    }

    // An element of the ledger that is no object is left out and counted in a notice, while the
    // readable rows and the totals are still shown. The second half follows that notice and the
    // loading bar through a reload.
    void malformedRowIsSkippedWithANotice()
    {
        QJsonObject answer = body(2, 1);
        QJsonObject data = answer.value("data").toObject();
        QJsonArray expenses = data.value("expenses").toArray();
        // A bare number stands where an object is expected. The array now has two elements, of
        // which one can be read, hence "(1)" on the tab below and "1 ledger entry" in the notice.
        expenses.append(5);
        data.insert("expenses", expenses);
        answer.insert("data", data);
        server().onJson("GET", ledgerPath, 200, answer);
        auto screen = showScreen();
        QVERIFY(screen->findChild<QFrame *>("financialsSkipped")->isVisible());
        QVERIFY(text(screen.get(), "financialsSkippedText").startsWith(QStringLiteral("1 ledger entry could not be read")));
        QCOMPARE(text(screen.get(), "summaryValue_income"), QStringLiteral("\u20B912.50"));
        QCOMPARE(screen->findChild<QTabBar *>("ledgerTabs")->tabText(1), QStringLiteral("Expense Ledger (1)"));

        // A reload over the figures shown runs the thin bar under the header until it lands;
        // a load that skips nothing takes the notice away.
        QVERIFY(!shown(screen.get(), "financialsLoadingBar"));
        // The answer is held until the gate is released, so the state during a reload can be
        // checked without racing the server.
        const auto gate = server().onJsonHeld("GET", ledgerPath, 200, body(3, 2));
        screen->reload();
        QTRY_VERIFY(shown(screen.get(), "financialsLoadingBar"));
        // The notice belongs to the rows still on show, so it stays while the reload runs and goes
        // only when the new answer lands.
        QVERIFY(shown(screen.get(), "financialsSkipped"));
        gate->release();
        QTRY_VERIFY(!shown(screen.get(), "financialsLoadingBar"));
        QVERIFY(!shown(screen.get(), "financialsSkipped"));
        QCOMPARE(screen->findChild<QTabBar *>("ledgerTabs")->tabText(1), QStringLiteral("Expense Ledger (2)"));
    }

    // The add sends the form's body and the page reloads; a refusal keeps the form open
    // with the server's words and the typed values.
    void addEntry_data()
    {
        // "staysOpen" tells whether the form survives the answer, "shown" is the start of the
        // message, and "reloads" counts the ledger requests made after the first load.
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<bool>("staysOpen");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("reloads");
        // A saved entry and one without a clear answer both reload the page, since the ledger may
        // have changed. A refusal changed nothing, so it does not.
        QTest::newRow("saved") << 201 << QJsonObject{{"id", 77}} << false << "Expense recorded successfully!" << 1;
        QTest::newRow("refused") << 422 << QJsonObject{{"message", "Category is not allowed"}} << true
                                 << "The expense was not saved: Category is not allowed" << 0;
        // A 503 does not tell whether the entry was recorded. The form closes and the bar names
        // the sum and when it was sent; the time varies, so only the words before it are compared.
        QTest::newRow("no clear answer") << 503 << QJsonObject{} << false
                                         << "₹850.00 sent at " << 1;
    }
    void addEntry()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, answer);
        QFETCH(bool, staysOpen);
        QFETCH(QString, shown);
        QFETCH(int, reloads);
        // The answer takes 150 ms, which leaves the first request running while the further
        // presses below are made.
        server().onJson("POST", ledgerPath + "/expense", status, answer, 150);
        auto screen = showScreen();
        FinanceEntrySheet *sheet = openAdd(screen.get(), "expense");
        QVERIFY(sheet);
        QCOMPARE(sheet->categoryField()->accessibleName(), QStringLiteral("Expense Category *"));
        // The spaces are typed on purpose: the request must carry "Electricity" without them,
        // while a refused form must still show the text as typed.
        sheet->categoryField()->setText(QStringLiteral(" Electricity "));
        sheet->amountField()->setText(QStringLiteral("850"));
        QPushButton *save = sheet->window()->findChild<QPushButton *>("dialogPrimary");
        QVERIFY(save);
        QCOMPARE(save->text(), QStringLiteral("Record Expense"));
        QTest::mouseClick(save, Qt::LeftButton);
        // A second press while the first runs sends nothing more.
        QTest::mouseClick(save, Qt::LeftButton);
        // Calls save() directly as well, past the button, so the form itself has to refuse a
        // second run and cannot rely on the button being disabled.
        sheet->save();
        QTRY_COMPARE(server().requests("POST", ledgerPath + "/expense").size(), 1);
        // The amount goes out as a number, not as the text in the field, and an untouched
        // description goes out as an empty text.
        QCOMPARE(server().requests("POST", ledgerPath + "/expense").first().json(),
                 (QJsonObject{{"category", "Electricity"}, {"amount", 850}, {"description", ""}}));
        // The sheet pointer is used only when the form is expected to stay. Otherwise the form may
        // already be deleted, so the page is searched for one instead.
        QTRY_VERIFY(staysOpen ? !sheet->isBusy() : !screen->findChild<FinanceEntrySheet *>());
        if (staysOpen) {
            QCOMPARE(sheet->errorText().value_or(QString()), shown);
            QCOMPARE(sheet->categoryField()->text(), QStringLiteral(" Electricity "));
        } else {
            QTRY_VERIFY2(barText(screen.get()).startsWith(shown), qPrintable(barText(screen.get())));
        }
        // One request for the first load plus the expected reloads: 2 after a save, still 1 after
        // a refusal.
        QTRY_COMPARE(server().requests("GET", ledgerPath).size(), 1 + reloads);
        // Counted again once everything has ended, because an ignored press must not have been
        // queued to go out later.
        QCOMPARE(server().requests("POST", ledgerPath + "/expense").size(), 1);
    }

    // A new entry goes with a key of its own. One whose answer was not known is named by
    // the form opened again, which starts from it, asks, and sends it again with its first
    // key; the server records it once. Another entry of the same money (another category
    // and description) is another entry: asked about, it goes as typed under a key of its
    // own, and the first stays in doubt.
    void anEntryInDoubtIsSentAgainWithItsKey_data()
    {
        // "other" turns the second save into a different entry of the same amount; without it the
        // form is sent as it was refilled.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("other");
        QTest::newRow("income") << "income" << false;
        QTest::newRow("expense") << "expense" << false;
        QTest::newRow("income, another entry") << "income" << true;
        QTest::newRow("expense, another entry") << "expense" << true;
    }
    void anEntryInDoubtIsSentAgainWithItsKey()
    {
        QFETCH(QString, kind);
        QFETCH(bool, other);
        const QString path = ledgerPath + "/" + kind;
        auto taken = std::make_shared<std::atomic<int>>(0);
        // The entry is accepted, but the answer comes only after 800 ms. With the shorter limit
        // set below, the client gives up first and cannot know that the server took it.
        server().onHandler("POST", path, [taken](const RecordedRequest &) {
            ++*taken;
            return FakeResponse::json(201, QJsonObject{{"id", 77}}, 800);
        });
        auto screen = showScreen();
        FinanceEntrySheet *sheet = openAdd(screen.get(), qPrintable(kind));
        QVERIFY(sheet);
        // The amount field carries the rupee sign before it, as the other amount fields do.
        QCOMPARE(sheet->amountField()->actions().size(), 1);
        sheet->categoryField()->setText(QStringLiteral("Rent"));
        sheet->amountField()->setText(QStringLiteral("220"));
        sheet->descriptionField()->setText(QStringLiteral("March"));
        // The limit of 300 ms is shared by requests that use the default, so the old value is kept
        // and put back once the form has closed. With 300 still in force, the second send,
        // answered after 800 ms as well, would end in doubt again.
        const int limit = ApiLimits::defaultMs;
        ApiLimits::defaultMs = 300;
        sheet->save();
        QTRY_VERIFY(!screen->findChild<FinanceEntrySheet *>());
        ApiLimits::defaultMs = limit;
        // Lets the reload that follows the unclear answer finish before the form is opened again.
        QTRY_VERIFY(!StateRegistry::instance().financials().isLoading());
        if (MessageBar *bar = MessageBar::forWindow(screen->window(), false))
            bar->dismissCurrent();

        sheet = openAdd(screen.get(), qPrintable(kind));
        QVERIFY(sheet);
        // The caution is optional, and the next line reads through it, so its presence is verified
        // first.
        QVERIFY(sheet->cautionText());
        QVERIFY2(sheet->cautionText()->startsWith("₹220.00 sent at"), qPrintable(*sheet->cautionText()));
        // "220" was typed, yet the form starts from "220.00": the refilled amount is written with
        // two decimals. The category comes back too.
        QCOMPARE(sheet->amountField()->text(), "220.00");
        QCOMPARE(sheet->categoryField()->text(), "Rent");
        // The amount is left at 220.00, so only the words tell the two entries apart.
        if (other) {
            sheet->categoryField()->setText(QStringLiteral("Electricity"));
            sheet->descriptionField()->setText(QStringLiteral("April bill"));
        }
        sheet->save();
        // The question stands over the form's own dialog: its button says what it sends.
        const QString asked = other ? QStringLiteral("Record ₹220.00") : QStringLiteral("Send ₹220.00 Again");
        // The form and the question each have a button named "dialogPrimary", so the question's is
        // picked by its text. The lambda returns null until the question is there, which lets it
        // be polled.
        const auto asking = [&]() -> QPushButton * {
            for (QPushButton *button : screen->window()->findChildren<QPushButton *>("dialogPrimary"))
                if (button->text() == asked)
                    return button;
            return nullptr;
        };
        QTRY_VERIFY(asking());
        // Saving has only asked so far: the server has still seen one request, the first attempt.
        QCOMPARE(server().requests("POST", path).size(), 1);
        QTest::mouseClick(asking(), Qt::LeftButton);
        QTRY_COMPARE(server().requests("POST", path).size(), 2);
        const QList<RecordedRequest> sent = server().requests("POST", path);
        // The key must be at least 32 characters long. The comparison below then expects equal
        // keys for the same entry and different keys for another.
        QVERIFY(sent[0].header("Idempotency-Key").size() >= 32);
        QCOMPARE(sent[1].header("Idempotency-Key") == sent[0].header("Idempotency-Key"), !other);
        if (other) {
            QCOMPARE(sent[1].json().value("category").toString(), "Electricity");
            QCOMPARE(sent[1].json().value("description").toString(), "April bill");
        } else {
            // A repeat sends the same body as well as the same key, even though the amount passed
            // through the form as "220.00" in between.
            QCOMPARE(sent[1].json(), sent[0].json());
        }
        QTRY_VERIFY(!screen->findChild<FinanceEntrySheet *>());
        const QList<UnconfirmedPayments::Payment> still = UnconfirmedPayments::of(UnconfirmedPayments::Subject::ofLedger(
            kind == "income" ? UnconfirmedPayments::Route::income : UnconfirmedPayments::Route::expense));
        // Once the repeat is answered nothing is left in doubt. After another entry one payment
        // remains, and its category shows that it is the first one, Rent.
        QCOMPARE(still.size(), other ? 1 : 0);
        if (other)
            QCOMPARE(still[0].body.value("category").toString(), "Rent");
    }

    // An entry in doubt is settled by its own ledger: the entry appearing (the same
    // category, description, day and amount), never by a total that test payments move too.
    void anEntryInDoubtIsSettledOnlyByItsOwnLedger()
    {
        const QString path = ledgerPath + "/income";
        // Answered after 800 ms against the limit of 300 set below, so the entry is left in doubt
        // although the server accepted it.
        server().onJson("POST", path, 201, QJsonObject{{"id", 77}}, 800);
        auto screen = showScreen();
        FinanceEntrySheet *sheet = openAdd(screen.get(), "income");
        QVERIFY(sheet);
        sheet->categoryField()->setText(QStringLiteral("Consulting"));
        sheet->amountField()->setText(QStringLiteral("220"));
        sheet->descriptionField()->setText(QStringLiteral("Dr. visit"));
        const int limit = ApiLimits::defaultMs;
        ApiLimits::defaultMs = 300;
        sheet->save();
        QTRY_VERIFY(!screen->findChild<FinanceEntrySheet *>());
        ApiLimits::defaultMs = limit;
        QTRY_VERIFY(!StateRegistry::instance().financials().isLoading());
        const UnconfirmedPayments::Subject income = UnconfirmedPayments::Subject::ofLedger(UnconfirmedPayments::Route::income);
        // The starting point: one income in doubt. The reloads below are judged by whether this
        // list still holds it.
        QCOMPARE(UnconfirmedPayments::of(income).size(), 1);

        // The rows carry today's date because the day is part of what identifies the entry; an old
        // date would leave it in doubt for the wrong reason.
        const QString today = QDateTime::currentDateTime().toString(Qt::ISODate);
        // Puts the given rows and total into the next answer and fetches it. waitFor() runs the
        // event loop until the fetch has ended, so the list of entries in doubt can be read
        // straight after. The totals passed climb from 12.5 by 500, 220 and 220, to 512.5, 732.5
        // and 952.5.
        const auto reloadWith = [&](const QJsonArray &incomes, double total) {
            QJsonObject answer = body(0, 0, total);
            QJsonObject data = answer.value("data").toObject();
            data.insert("incomes", incomes);
            answer.insert("data", data);
            server().onJson("GET", ledgerPath, 200, answer);
            QCoro::waitFor(StateRegistry::instance().financials().fetchFinancials());
        };
        // A test payment of ₹500 today: the total rose past the entry, which stays in doubt.
        reloadWith({QJsonObject{{"id", 9}, {"type", "test_payment"}, {"category", "Consulting"}, {"amount", 500},
                                {"description", "Dr. visit"}, {"date", today}}},
                   512.5);
        QCOMPARE(UnconfirmedPayments::of(income).size(), 1);
        // Another entry by hand of the same money, with other words: still in doubt.
        reloadWith({QJsonObject{{"id", 10}, {"type", "custom"}, {"category", "Rent"}, {"amount", 220}, {"date", today}}}, 732.5);
        // The total has just risen by exactly 220, the amount in doubt. That is not enough: the
        // row behind it is Rent without a description, not Consulting.
        QCOMPARE(UnconfirmedPayments::of(income).size(), 1);
        // The entry itself appears: the server holds it.
        reloadWith({QJsonObject{{"id", 11}, {"type", "custom"}, {"category", "Consulting"}, {"amount", 220},
                                {"description", "Dr. visit"}, {"date", today}}},
                   952.5);
        QVERIFY(UnconfirmedPayments::of(income).isEmpty());
    }

    // A category of spaces counts as empty. The amount is valid, so the refusal can come only from
    // the category; the form says so itself and no request is made.
    void invalidEntryIsNotSent()
    {
        auto screen = showScreen();
        FinanceEntrySheet *sheet = openAdd(screen.get(), "income");
        QVERIFY(sheet);
        sheet->categoryField()->setText(QStringLiteral("   "));
        sheet->amountField()->setText(QStringLiteral("100"));
        sheet->save();
        QCOMPARE(sheet->errorText().value_or(QString()), QStringLiteral("Please fill valid category and amount"));
        // Allows 50 ms for a request sent by mistake to reach the server before the count is
        // taken.
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", ledgerPath + "/income").size(), 0);
    }

    // Editing starts from the row: the amount with two decimals.
    void editFillsFromTheRow()
    {
        // 101 is the id of the first expense, the record passed to editEntry() below.
        server().onJson("PUT", ledgerPath + "/expense/101", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        screen->selectLedger(1);
        screen->editEntry(FinancialsScreen::Kind::expense,
                          screen->model(FinancialsScreen::Kind::expense)->record(0));
        FinanceEntrySheet *sheet = nullptr;
        QTRY_VERIFY((sheet = screen->findChild<FinanceEntrySheet *>()));
        // The server sent 12000; the field shows it with decimals but without the grouping comma
        // used on the page.
        QCOMPARE(sheet->amountField()->text(), QStringLiteral("12000.00"));
        sheet->save();
        QTRY_COMPARE(server().requests("PUT", ledgerPath + "/expense/101").size(), 1);
        // The text "12000.00" goes back out as the number 12000 when nothing was changed.
        QCOMPARE(server().requests("PUT", ledgerPath + "/expense/101").first().json().value("amount").toDouble(), 12000.0);
        QTRY_VERIFY(barText(screen.get()).startsWith(QStringLiteral("Expense updated successfully!")));
    }

    // The delete question names the row and its amount; the outcome is said either way.
    void deleteAsksAndSays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        // The three answers stand for three outcomes: 204 is done, 404 is a clear refusal, and 500
        // leaves it open whether the row was deleted, so the message must claim neither.
        QTest::newRow("deleted") << 204 << "The expense record \"Rent\" was deleted.";
        QTest::newRow("refused") << 404 << "The expense record was not deleted (HTTP 404)";
        QTest::newRow("not known") << 500 << "No clear answer from the server: the expense record may have been deleted.";
    }
    void deleteAsksAndSays()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        // The answer has an empty body, so the message has to be worded from the status alone.
        server().on("DELETE", ledgerPath + "/expense/101", FakeResponse::raw(status, QByteArray(), "application/json"));
        auto screen = showScreen();
        screen->selectLedger(1);
        screen->deleteEntry(FinancialsScreen::Kind::expense,
                          screen->model(FinancialsScreen::Kind::expense)->record(0));
        StandardDialog *question = nullptr;
        // The question is awaited and the pointer is set inside the check, so the lines below have
        // a dialog to work with.
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QVERIFY(question->findChild<QLabel *>("dialogMessage")->accessibleName().endsWith(QStringLiteral("\"Rent\" (\u20B912,000.00)?")));
        // The spy listens before the button is pressed, so a message shown at once is not missed.
        // Its first entry is the first thing said about the outcome.
        QSignalSpy said(MessageBar::forWindow(screen.get()), &MessageBar::messageShown);
        QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
        QTRY_VERIFY(!said.isEmpty());
        QVERIFY2(said.first().first().toString().startsWith(shown), qPrintable(said.first().first().toString()));
        QCOMPARE(server().requests("DELETE", ledgerPath + "/expense/101").size(), 1);
    }

    // Test payments are shown only: no edit, no delete.
    void testPaymentsAreLocked()
    {
        auto screen = showScreen();
        // Row 0 of the usual answer is the test payment. The action is called directly, past the
        // hidden buttons, and must still open no question.
        screen->deleteEntry(FinancialsScreen::Kind::income,
                          screen->model(FinancialsScreen::Kind::income)->record(0));
        QTest::qWait(50);
        QVERIFY(!screen->findChild<StandardDialog *>());
        screen->setViewMode(ViewMode::Cards);
        // Hidden cards are left out, so the count of 3 is that of the income ledger on show. The
        // first card is taken as the test payment and the last as an entry made by hand.
        QList<LedgerCard *> cards;
        for (LedgerCard *card : screen->findChildren<LedgerCard *>())
            if (card->isVisible())
                cards << card;
        QCOMPARE(cards.size(), 3);
        QVERIFY(!cards.first()->editButton()->isVisible());
        QVERIFY(cards.first()->findChild<QLabel *>("autoSyncedBadge")->isVisible());
        QVERIFY(cards.last()->editButton()->isVisible());
    }

    // A row's keys act on its entry through the ledger's actions; a test payment has none.
    void rowKeys_data()
    {
        // "opens" names what the key must bring up; an empty text means nothing at all.
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opens");
        QTest::newRow("Delete asks") << 1 << int(Qt::Key_Delete) << "question";
        QTest::newRow("Enter edits") << 1 << int(Qt::Key_Return) << "form";
        QTest::newRow("Delete on a test payment") << 0 << int(Qt::Key_Delete) << "";
        QTest::newRow("Enter on a test payment") << 0 << int(Qt::Key_Return) << "";
    }
    void rowKeys()
    {
        QFETCH(int, row);
        QFETCH(int, key);
        QFETCH(QString, opens);
        auto screen = showScreen();
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        auto *table = screen->findChild<RecordTableView *>("incomeTable");
        QTRY_COMPARE(table->model()->rowCount(), 3);
        table->setFocus();
        table->setCurrentIndex(table->model()->index(row, 1));
        // The usual incomes have ids from 1, so row 1 must carry id 2. This confirms that the key
        // will act on "Income 2" and not on a neighbour.
        QCOMPARE(table->currentIndex().data(LedgerTableModel::EntryIdRole).toLongLong(), qint64(row + 1));
        QTest::keyClick(table, Qt::Key(key));
        if (opens == QLatin1String("question")) {
            StandardDialog *question = nullptr;
            QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
            QVERIFY(question->findChild<QLabel *>("dialogMessage")->accessibleName().contains(QStringLiteral("\"Income 2\"")));
        } else if (opens == QLatin1String("form")) {
            FinanceEntrySheet *sheet = nullptr;
            QTRY_VERIFY((sheet = screen->findChild<FinanceEntrySheet *>()));
            QCOMPARE(sheet->categoryField()->text(), QStringLiteral("Income 2"));
        } else {
            // Nothing is expected to open, so there is no event to wait for; the short pause gives
            // a wrong dialog time to appear.
            QTest::qWait(50);
            QVERIFY(!screen->findChild<StandardDialog *>());
            QVERIFY(!screen->findChild<FinanceEntrySheet *>());
        }
    }

    // Ids repeat in the income ledger (test payments and entries made by hand come from two
    // tables): Edit and Delete act on the row they were pressed on, not on the first row
    // with its id.
    void rowActionActsOnItsOwnRow_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("way");
        // Each of the two actions is tried in each of the three ways, six cases in all, because
        // they reach the entry by different paths.
        for (const char *way : {"icon", "key", "card"}) {
            QTest::addRow("edit by %s", way) << "edit" << way;
            QTest::addRow("delete by %s", way) << "delete" << way;
        }
    }
    void rowActionActsOnItsOwnRow()
    {
        QFETCH(QString, action);
        QFETCH(QString, way);
        server().onJson("GET", ledgerPath, 200, mixedIncome());
        // Both rows with id 802 would lead to this same route, so the route alone cannot prove the
        // right row was used. The form's texts, the body sent and the delete question do that.
        server().onJson("PUT", ledgerPath + "/income/802", 200, QJsonObject{{"success", true}});
        server().on("DELETE", ledgerPath + "/income/802", FakeResponse::raw(204, QByteArray(), "application/json"));
        auto screen = showScreen();
        QTRY_COMPARE(screen->model(FinancialsScreen::Kind::income)->rowCount(), 4);
        // Row 1 is Consulting; row 0 above it is the test payment with the same id.
        pressAction(screen.get(), FinancialsScreen::Kind::income, 1, action, way);
        if (QTest::currentTestFailed())
            return;
        if (action == QLatin1String("edit")) {
            FinanceEntrySheet *sheet = nullptr;
            QTRY_VERIFY((sheet = screen->findChild<FinanceEntrySheet *>()));
            QCOMPARE(sheet->categoryField()->text(), QStringLiteral("Consulting"));
            QCOMPARE(sheet->amountField()->text(), QStringLiteral("1500.00"));
            QCOMPARE(sheet->descriptionField()->text(), QStringLiteral("Dr. visit"));
            sheet->save();
            // Compares the full list of writes, so a second write or one to another route fails
            // too.
            QTRY_COMPARE(server().writes(), QStringList{"PUT " + ledgerPath + "/income/802"});
            // The form was saved untouched, so the body must repeat the row's own values, with
            // "1500.00" turned back into 1500.
            QCOMPARE(server().requests("PUT", ledgerPath + "/income/802").first().json(),
                     (QJsonObject{{"category", "Consulting"}, {"amount", 1500}, {"description", "Dr. visit"}}));
        } else {
            StandardDialog *question = nullptr;
            QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
            QVERIFY(question->findChild<QLabel *>("dialogMessage")->accessibleName().endsWith(
                QStringLiteral("\"Consulting\" (\u20B91,500.00)?")));
            QTest::mouseClick(question->findChild<QPushButton *>("dialogPrimary"), Qt::LeftButton);
            QTRY_COMPARE(server().writes(), QStringList{"DELETE " + ledgerPath + "/income/802"});
            QTRY_VERIFY(barText(screen.get()).startsWith(QStringLiteral("The income record \"Consulting\" was deleted.")));
        }
    }

    // An entry the server sent without a usable id cannot be named in a route: its Edit
    // and Delete are not offered, the row says why, and nothing is sent however they are
    // reached.
    void entryWithoutAnIdIsNotChanged_data()
    {
        // Rows 2 and 3 of the mixed ledger are Misc A, sent with no id, and Misc B, whose id is
        // "n/a".
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("way");
        QTest::newRow("no id, edit by icon") << 2 << "edit" << "icon";
        QTest::newRow("no id, delete by key") << 2 << "delete" << "key";
        QTest::newRow("unreadable id, edit by key") << 3 << "edit" << "key";
        QTest::newRow("unreadable id, delete by icon") << 3 << "delete" << "icon";
        QTest::newRow("unreadable id, edit by card") << 3 << "edit" << "card";
    }
    void entryWithoutAnIdIsNotChanged()
    {
        QFETCH(int, row);
        QFETCH(QString, action);
        QFETCH(QString, way);
        server().onJson("GET", ledgerPath, 200, mixedIncome());
        auto screen = showScreen();
        LedgerTableModel *model = screen->model(FinancialsScreen::Kind::income);
        QTRY_COMPARE(model->rowCount(), 4);
        // The press itself may find nothing to act on; what matters is that neither a form nor a
        // question follows from it.
        pressAction(screen.get(), FinancialsScreen::Kind::income, row, action, way);
        if (QTest::currentTestFailed())
            return;
        // Handles what is already queued, so a form or question opened by a posted event would be
        // there to be found.
        QCoreApplication::processEvents();
        QVERIFY(!screen->findChild<FinanceEntrySheet *>());
        QVERIFY(!screen->findChild<StandardDialog *>());

        // The row says why it offers neither.
        const QModelIndex actionCell = model->index(row, model->columnOf(LedgerTableModel::Field::Action));
        QCOMPARE(actionCell.data().toString(), QStringLiteral("No Entry ID"));
        QCOMPARE(actionCell.data(Qt::ToolTipRole).toString(), noIdReason);
        screen->setViewMode(ViewMode::Cards);
        QLabel *badge = nullptr;
        for (LedgerCard *card : screen->findChildren<LedgerCard *>())
            if (card->isVisible() && card->findChild<QLabel *>("ledgerCardCategory")->text() == model->record(row).category) {
                // Only the card of this row is checked, found by its category among the visible
                // ones.
                QVERIFY(!card->editButton()->isVisible());
                QVERIFY(!card->deleteButton()->isVisible());
                badge = card->findChild<QLabel *>("autoSyncedBadge");
            }
        // The badge is set only inside the loop, so a null here also means that no card matched
        // and the button checks never ran.
        QVERIFY(badge && badge->isVisible());
        QCOMPARE(badge->text(), QStringLiteral("No Entry ID"));
        QCOMPARE(badge->toolTip(), noIdReason);

        // Reached in any other way, the action says why and sends nothing.
        (screen.get()->*(action == QLatin1String("edit") ? &FinancialsScreen::editEntry : &FinancialsScreen::deleteEntry))(
            FinancialsScreen::Kind::income, model->record(row));
        // The message must already be in the bar when the call returns, as the comparison does not
        // wait.
        QCOMPARE(barText(screen.get()), noIdReason);
        QVERIFY(!screen->findChild<FinanceEntrySheet *>());
        QVERIFY(!screen->findChild<StandardDialog *>());
        // Covers the pressed action and the direct call together: neither sent a write.
        QCOMPARE(server().writes(), QStringList());
    }

    // A test payment and an entry made by hand with the same id are two rows: a reload
    // keeps the selection on the entry chosen.
    void reloadKeepsAnEntrySharingItsId()
    {
        // Leaves out the rows without ids, so the ledger is just the two that share 802.
        server().onJson("GET", ledgerPath, 200, mixedIncome(false));
        auto screen = showScreen();
        auto *table = screen->findChild<RecordTableView *>("incomeTable");
        QTRY_COMPARE(table->model()->rowCount(), 2);
        table->setCurrentIndex(table->model()->index(1, 2));
        // Fetches the same answer again. Restoring the selection by id alone would land on row 0,
        // the test payment; it must stay on row 1.
        QCoro::waitFor(StateRegistry::instance().financials().fetchFinancials());
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(table->currentIndex().siblingAtColumn(2).data().toString(), QStringLiteral("Consulting"));
    }

    // A row whose amount could not be read shows "---" and its form opens with the amount
    // empty: a save must not send a 0 nobody typed.
    void unreadableAmountOpensEmpty()
    {
        QJsonObject answer = body(0, 0);
        QJsonObject data = answer.value("data").toObject();
        // The id is usable, so the entry can be edited; only its amount is no number.
        data.insert("expenses", QJsonArray{QJsonObject{{"id", 31}, {"category", "Courier"}, {"amount", "n/a"}}});
        answer.insert("data", data);
        server().onJson("GET", ledgerPath, 200, answer);
        server().onJson("PUT", ledgerPath + "/expense/31", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        screen->selectLedger(1);
        LedgerTableModel *model = screen->model(FinancialsScreen::Kind::expense);
        QTRY_COMPARE(model->rowCount(), 1);
        QCOMPARE(model->index(0, model->columnOf(LedgerTableModel::Field::Amount)).data().toString(), QStringLiteral("---"));
        pressAction(screen.get(), FinancialsScreen::Kind::expense, 0, QStringLiteral("edit"), QStringLiteral("icon"));
        if (QTest::currentTestFailed())
            return;
        FinanceEntrySheet *sheet = nullptr;
        QTRY_VERIFY((sheet = screen->findChild<FinanceEntrySheet *>()));
        QCOMPARE(sheet->categoryField()->text(), QStringLiteral("Courier"));
        QCOMPARE(sheet->amountField()->text(), QString());
        // Saving without typing an amount is refused with the same words as an empty category, and
        // the list of writes stays empty.
        sheet->save();
        QCOMPARE(sheet->errorText().value_or(QString()), QStringLiteral("Please fill valid category and amount"));
        QCOMPARE(server().writes(), QStringList());
        // The amount typed is what goes out.
        sheet->amountField()->setText(QStringLiteral("45"));
        sheet->save();
        QTRY_COMPARE(server().writes(), QStringList{"PUT " + ledgerPath + "/expense/31"});
        QCOMPARE(server().requests("PUT", ledgerPath + "/expense/31").first().json().value("amount").toDouble(), 45.0);
    }

    // F5 loads again wherever the focus is on the page: inside a ledger or above it.
    void f5Reloads_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("ledger table") << "incomeTable";
        QTest::newRow("ledger tabs") << "ledgerTabs";
        QTest::newRow("refresh button") << "financialsRefresh";
    }
    void f5Reloads()
    {
        QFETCH(QString, focus);
        auto screen = showScreen();
        screen->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(screen.get()));
        // The first load has to be over before F5 is pressed, so that the second request counted
        // below can come only from the key.
        QTRY_VERIFY(!StateRegistry::instance().financials().isLoading());
        QCOMPARE(server().requests("GET", ledgerPath).size(), 1);
        auto *target = screen->findChild<QWidget *>(focus);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F5);
        QTRY_COMPARE(server().requests("GET", ledgerPath).size(), 2);
    }

    // A reload that adds or removes entries above the selected one keeps the selection on
    // the same entry.
    void reloadKeepsTheSelectedEntry_data()
    {
        // The numbers of entries before and after the reload. The rows differ at the top, so the
        // chosen entry moves down or up by one.
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        QTest::newRow("entry added above") << 2 << 3;
        QTest::newRow("entry removed above") << 3 << 2;
    }
    void reloadKeepsTheSelectedEntry()
    {
        QFETCH(int, before);
        QFETCH(int, after);
        // The ledger's newest entry comes first: a longer ledger has more rows above.
        const auto ledger = [](int count) {
            QJsonObject answer = body(0, 0);
            QJsonObject data = answer.value("data").toObject();
            QJsonArray expenses;
            // Counts down, so ids fall from 100 + count to 101 and the oldest entry is last. With
            // two entries the rows are 102 and 101; with three they are 103, 102 and 101.
            for (int i = count; i >= 1; --i)
                expenses.append(QJsonObject{{"id", 100 + i}, {"category", QStringLiteral("Expense %1").arg(i)}, {"amount", 10 * i}});
            data.insert("expenses", expenses);
            answer.insert("data", data);
            return answer;
        };
        server().onSequence("GET", ledgerPath, {FakeResponse::json(200, ledger(before)), FakeResponse::json(200, ledger(after))});
        auto screen = showScreen();
        screen->selectLedger(1);
        auto *table = screen->findChild<RecordTableView *>("expenseTable");
        QTRY_COMPARE(table->model()->rowCount(), before);
        // The last row is id 101 whatever the length. Going from 2 entries to 3, it moves from row
        // 1 to row 2; going from 3 to 2, from row 2 to row 1.
        const QModelIndex chosen = table->model()->index(before - 1, 2);
        QCOMPARE(chosen.data(LedgerTableModel::EntryIdRole).toLongLong(), qint64(101));
        table->setCurrentIndex(chosen);
        QCoro::waitFor(StateRegistry::instance().financials().fetchFinancials());
        QCOMPARE(table->model()->rowCount(), after);
        QCOMPARE(table->currentIndex().data(LedgerTableModel::EntryIdRole).toLongLong(), qint64(101));
        QCOMPARE(table->currentIndex().row(), after - 1);
        // The current index and the selection are separate in Qt, so both are checked: one
        // selected row, and it is the same entry.
        const QModelIndexList selected = table->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data(LedgerTableModel::EntryIdRole).toLongLong(), qint64(101));
    }

    // Fifty a page; the page asked for comes back when the rows do.
    // The "+" stands beside the shown ledger's view switch: it covers neither the pager
    // nor a card, and the table's columns fit the width without a sideways scroll bar.
    void addButtonCoversNothing_data()
    {
        QTest::addColumn<int>("ledger");
        QTest::addColumn<ViewMode>("mode");
        QTest::addColumn<int>("width");
        QTest::newRow("income table") << 0 << ViewMode::Table << 1100;
        QTest::newRow("income cards") << 0 << ViewMode::Cards << 1100;
        QTest::newRow("expense table") << 1 << ViewMode::Table << 1100;
        QTest::newRow("expense cards") << 1 << ViewMode::Cards << 1100;
        QTest::newRow("wide income table") << 0 << ViewMode::Table << 1650;
    }
    void addButtonCoversNothing()
    {
        QFETCH(int, ledger);
        QFETCH(ViewMode, mode);
        QFETCH(int, width);
        auto screen = showScreen(width);
        screen->selectLedger(ledger);
        screen->setViewMode(mode);
        const auto kind = ledger == 0 ? FinancialsScreen::Kind::income : FinancialsScreen::Kind::expense;
        ListPage *list = screen->list(kind);
        // An empty ledger would have no rows or cards to cover, and the checks below would prove
        // little.
        QVERIFY(screen->model(kind)->rowCount() > 0);
        auto *add = screen->findChild<QPushButton *>("fab_add_financial");
        QVERIFY(add);
        QTRY_VERIFY(add->isVisible());
        // The button must belong to the list of the ledger chosen, not to the one left behind.
        QCOMPARE(add->parentWidget(), list);
        // The widgets have different parents, so their rectangles are compared in global
        // coordinates.
        const auto globalRect = [](const QWidget *w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
        const QRect button = globalRect(add);
        QVERIFY(!button.intersects(globalRect(list->pager())));
        if (mode == ViewMode::Table) {
            QVERIFY(!button.intersects(globalRect(list->table())));
            QVERIFY(!list->table()->horizontalScrollBar()->isVisible());
        }
        int cards = 0;
        for (const LedgerCard *card : list->findChildren<LedgerCard *>()) {
            if (!card->isVisible())
                continue;
            ++cards;
            QVERIFY2(!button.intersects(globalRect(card)), qPrintable(card->accessibleName()));
        }
        // Cards must have been seen in the card view, or the loop above checked nothing, and none
        // may be left visible in the table view.
        QCOMPARE(cards > 0, mode == ViewMode::Cards);
    }

    // The ledgers' pills ("Custom Income", "BANK TRANSFER") and action buttons stand under
    // their headings at a desk's sizes, as the reports list's do.
    void pillsAndActionsStandUnderTheirHeadings_data() { deskPageRows({QStringLiteral("income"), QStringLiteral("expense")}); }
    // Checks one ledger's table at one page size. The shared rows supply the ledger's name as
    // "page" and the size.
    void pillsAndActionsStandUnderTheirHeadings()
    {
        QFETCH(QString, page);
        QFETCH(QSize, size);
        auto screen = showScreen(size.width());
        // showScreen() sets the width but a height of 900, so the full size is applied here.
        screen->resize(size);
        const bool income = page == QLatin1String("income");
        screen->selectLedger(income ? 0 : 1);
        screen->setViewMode(ViewMode::Table);
        RecordTableView *table = screen->list(income ? FinancialsScreen::Kind::income : FinancialsScreen::Kind::expense)->table();
        QTRY_VERIFY(table->isVisible() && table->model()->rowCount() > 0);
        // The new size, ledger and view lead to fresh layout work; it is delivered, and the pause
        // lets the rest settle, before positions are measured.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QTest::qWait(50);
        verifyPillsUnderHeadings(table);
    }

    // A ledger that scrolls and one that fits stand in the same place: switching between
    // them moves nothing sideways.
    void switchingLedgersMovesNothingSideways()
    {
        // Twenty incomes are more than the page of 678 pixels set below can hold, while one
        // expense fits, so a scroll bar that took width from the page would show up as a shift.
        server().onJson("GET", ledgerPath, 200, body(20, 1));
        auto screen = showScreen(1366 - 270);
        screen->resize(1366 - 270, 768 - 90);
        auto *tabs = screen->findChild<QTabBar *>("ledgerTabs");
        auto *refresh = screen->findChild<QPushButton *>("financialsRefresh");
        QVERIFY(tabs && refresh);
        // Measures the right edge of the Refresh button in the page's own coordinates, after
        // pending layout is done. That edge moves if the room beside it changes.
        const auto rightEdge = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QTest::qWait(20);
            return refresh->mapTo(screen.get(), QPoint(refresh->width(), 0)).x();
        };
        const int income = rightEdge();
        tabs->setCurrentIndex(1);
        const int expenses = rightEdge();
        QCOMPARE(expenses, income);
        // Going back is checked too, so a shift that appears only on the return is caught.
        tabs->setCurrentIndex(0);
        QCOMPARE(rightEdge(), income);
    }

    // With 120 entries the third page holds the last 20, starting at 101. A reload to 60 entries
    // leaves two pages, so the second is shown, but the wish for the third is kept and met when a
    // further reload brings 120 again.
    void pagesKeepTheirPlace()
    {
        server().onSequence("GET", ledgerPath, {FakeResponse::json(200, body(120, 0)), FakeResponse::json(200, body(60, 0)),
                                                FakeResponse::json(200, body(120, 0))});
        auto screen = showScreen();
        ListPageProxy *model = screen->list(FinancialsScreen::Kind::income)->pages();
        auto *pager = screen->findChild<TablePaginationBar *>("incomePager");
        // Emits the pager's signal directly, as a person asking for page 3 would cause it to.
        Q_EMIT pager->pageChanged(3);
        QCOMPARE(model->rowCount(), 20);
        QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("101"));
        QCoro::waitFor(StateRegistry::instance().financials().fetchFinancials());
        // The proxy that picks the rows and the pager that shows the number must agree on the page
        // fallen back to.
        QCOMPARE(model->shownPage(), 2);
        QCOMPARE(pager->currentPage(), 2);
        QCoro::waitFor(StateRegistry::instance().financials().fetchFinancials());
        QCOMPARE(model->shownPage(), 3);
    }
};

// Supplies main() with an application object and runs the test slots. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestUiFinancials)
#include "tst_ui_financials.moc"
