/*
 * Runs the catalogue screens (masters, profiles, sample types and calculations) against a fake
 * laboratory server and checks what they show and what they send. signedIn() sets up a default
 * answer for each list; a test replaces those it cares about before it builds a view, because
 * host() and SharedView load the lists straight away. The test then works the real widgets, found
 * by object name in the view or in the dialog laid over its window. What counts as proof is the
 * requests the server recorded, the message shown and the state of the dialog or list.
 */
#include "providers/CatalogDeskProvider.h"
#include "providers/TestManagementState.h"
#include "screens/catalogue/CalculationsView.h"
#include "screens/catalogue/CatalogueForm.h"
#include "screens/catalogue/CatalogueListFrame.h"
#include "screens/catalogue/CatalogueViews.h"
#include "screens/catalogue/FormulaBuilderForm.h"
#include "screens/catalogue/FormulaSimulator.h"
#include "screens/catalogue/MastersView.h"
#include "screens/catalogue/ProfilesView.h"
#include "screens/catalogue/ReorderForm.h"
#include "screens/catalogue/SampleTypesView.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"
#include "widgets/FigureStrip.h"
#include "widgets/StateView.h"
#include "widgets/list/RecordTableView.h"

#include "SignedInCase.h"
#include "UiProbes.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoroTask>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QTest>

// Lets a whole server answer be a column of a test table, as orderSaveOutcome_data() needs. It has
// to stand at global scope and ahead of that use.
Q_DECLARE_METATYPE(FakeResponse)

namespace {

// The ids tie the fixtures together: 4 is the target of the stored calculations, while 7 and 8 are
// the operands and also the tests of the profile with id 5.
const QJsonArray kTests{
    QJsonObject{{"id", 4}, {"name", "Albumin"}, {"short_name", "ALB"}, {"price", 120}, {"sample_type_ids", QJsonArray{1}}},
    QJsonObject{{"id", 7}, {"name", "Total Bilirubin"}, {"short_name", "TBIL"}, {"price", 150}},
    QJsonObject{{"id", 8}, {"name", "Direct Bilirubin"}, {"short_name", "DBIL"}, {"price", 150}},
};

// Wraps a payload in the envelope that the list answers share.
QJsonObject ok(const QJsonValue &data) { return QJsonObject{{"success", true}, {"data", data}}; }

} // namespace

class TestUiCatalogue : public SignedInCase {
    Q_OBJECT

    void signedIn() override
    {
        // These settings belong to the program and not to a view, so they are in place before the
        // first view is made.
        ApiLimits::defaultMs = 1500;
        MessageBar::gapMs = 0;
        serveCatalogue();
    }

    // Registers the default answers. Registering the same method and path again replaces the
    // answer for later requests, which is how tests change one list and keep the rest.
    void serveCatalogue()
    {
        server().onJson("GET", "/api/pathology/tests", 200, ok(kTests));
        server().onJson("GET", "/api/pathology/departments", 200,
                        ok(QJsonArray{QJsonObject{{"id", 2}, {"name", "Biochemistry"}, {"profiles_count", 1}}}));
        // kTests[1] and kTests[2] are ids 7 and 8 in that order, the order the reorder tests start
        // from.
        server().onJson("GET", "/api/pathology/test-packages", 200,
                        ok(QJsonArray{QJsonObject{{"id", 5}, {"name", "Liver Profile"}, {"price", 600}, {"department", QJsonObject{{"id", 2}, {"name", "Biochemistry"}}},
                                                  {"tests", QJsonArray{kTests[1], kTests[2]}}}}));
        // Two names share the word "Serum", so a search for it lists ids 1 and 2 and hides 3.
        const QJsonArray types{QJsonObject{{"id", 1}, {"name", "Serum A"}}, QJsonObject{{"id", 2}, {"name", "Serum B"}},
                               QJsonObject{{"id", 3}, {"name", "Urine"}}};
        server().onJson("GET", "/api/pathology/sample-types", 200, ok(types));
        // The first calculation is stored with spaces inside its number ("0 . 5"), so the views
        // have to read it as one half. The second has no human-readable text and holds a sign that
        // the editor cannot read.
        server().onJson("GET", "/api/pathology/calculations", 200,
                        ok(QJsonArray{QJsonObject{{"id", 9}, {"name", "Indirect Bilirubin"}, {"target_test_id", 4},
                                                  {"target_test", QJsonObject{{"id", 4}, {"name", "Albumin"}}},
                                                  {"formula_expression", "( [7] - [8] ) / 0 . 5"}, {"formula_human", "( Total Bilirubin - Direct Bilirubin ) ÷ 0 . 5"},
                                                  {"operand_test_ids", QJsonArray{7, 8}}, {"is_active", 1}},
                                      QJsonObject{{"id", 10}, {"name", "Odd"}, {"target_test_id", 4}, {"formula_expression", "[7] ^ 2"},
                                                  {"operand_test_ids", QJsonArray{7}}}}));
    }

    // Builds a view over the desk in a shown window, then runs the event loop until the lists are
    // loaded. The window owns the view, and *view is only a borrowed pointer. The view keeps using
    // the desk, so callers declare the desk before the window: locals are destroyed in reverse
    // order, which removes the view first.
    template <typename View>
    std::unique_ptr<QWidget> host(CatalogDeskProvider &desk, View **view)
    {
        auto window = std::make_unique<QWidget>();
        window->resize(1300, 850);
        auto *column = new QVBoxLayout(window.get());
        *view = new View(desk, window.get());
        column->addWidget(*view);
        window->show();
        // Loading comes after the view is attached and shown, so the view learns of the lists the
        // same way it does in use, by being told of them.
        QCoro::waitFor(desk.loadAll());
        return window;
    }

    // A view of one sub-tab over the page's shared lists, as the page makes it; `pulls`
    // counts the runs of its master catalogue pull.
    struct SharedView {
        // Declared ahead of the window so that it is destroyed after it; the view inside the
        // window works on this state to the end.
        TestManagementState state;
        QWidget window;
        CatalogueViews::Made made;
        int pulls = 0;

        // Makes the view through the same factory the page uses, then blocks until its lists are
        // loaded. Server answers for a test must therefore be registered before this object is
        // constructed.
        explicit SharedView(int subTab)
        {
            window.resize(1300, 850);
            auto *column = new QVBoxLayout(&window);
            // The callback holds the address of this object, so a SharedView has to stay where it
            // was built.
            made = CatalogueViews::make(subTab, state, &window, [this] { ++pulls; });
            column->addWidget(made.view);
            window.show();
            QCoro::waitFor(state.loadAll());
        }
        StateView *face() const { return made.view->findChild<StateView *>(); }
    };

    // The formula builder opened to add a calculation named `name`, over the desk's lists.
    struct FormulaFixture {
        // Comes before the window for the same reason as in SharedView: the form in the window
        // must go before the desk does.
        CatalogDeskProvider desk;
        std::unique_ptr<QWidget> window;
        // Owned by the window's overlay, not by the fixture, and valid only while the dialog is
        // open.
        FormulaBuilderForm *form = nullptr;
        template <typename W>
        W *find(const char *name) const { return inOverlay<W>(window.get(), name); }
        // Saves and answers the body the server was sent.
        QJsonObject save(FakeLabServer &server) const
        {
            find<QPushButton>("dialogPrimary")->click();
            // QTRY_COMPARE leaves the enclosing function with a plain return, which a function
            // returning a value cannot contain; the lambda gives it a void function to leave.
            [&] { QTRY_COMPARE(server.requests("POST", "/api/pathology/calculations").size(), 1); }();
            return server.requests("POST", "/api/pathology/calculations").first().json();
        }
    };
    // Fills the fixture by reference instead of returning it, because QVERIFY needs a void
    // function. A failed check leaves only this helper, so callers ask currentTestFailed() before
    // going on.
    void openFormulaBuilder(FormulaFixture &f, const QString &name)
    {
        // The save answer is registered up front, so that a test can press the save button without
        // further setup.
        server().onJson("POST", "/api/pathology/calculations", 201, QJsonObject{{"success", true}});
        CalculationsView *view = nullptr;
        f.window = host(f.desk, &view);
        view->openAdd();
        f.form = inOverlay<FormulaBuilderForm>(f.window.get());
        QVERIFY(f.form);
        f.find<QLineEdit>("formulaName")->setText(name);
    }

private Q_SLOTS:
    // A refused save keeps the form with the server's words; a save without a sure answer
    // closes it (a second press could save twice) and says it may have been made.
    void failedSaveKeepsDialogOpen_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("message");

        // The server's words are expected behind a text that says which action failed; the error
        // column holds just what the server sends.
        QTest::newRow("refused") << 422 << true << "A profile of that name exists."
                                 << "Failed to create Test Profile: A profile of that name exists.";
        QTest::newRow("done") << 201 << false << "" << "Test Profile created successfully!";
        // A 500 does not tell whether the profile was stored, so this row expects neither success
        // nor failure, but the text for a save that may have been made.
        QTest::newRow("server error") << 500 << false << "" << CatalogueForm::kMaybeSaved;
    }
    void failedSaveKeepsDialogOpen()
    {
        QFETCH(int, status);
        QFETCH(bool, stillOpen);
        QFETCH(QString, error);
        QFETCH(QString, message);

        server().onJson("POST", "/api/pathology/test-packages", status,
                        status == 422 ? QJsonObject{{"success", false}, {"message", error}} : QJsonObject{{"success", status < 300}});
        CatalogDeskProvider desk;
        ProfilesView *view = nullptr;
        auto window = host(desk, &view);
        view->findChild<QPushButton *>("addProfile")->click();
        auto *name = inOverlay<QLineEdit>(window.get(), "profileName");
        QVERIFY(name);
        name->setText(QStringLiteral("Hepatic Panel"));
        inOverlay<QLineEdit>(window.get(), "profilePrice")->setText(QStringLiteral("750"));
        inOverlay<QLineEdit>(window.get(), "profileOffer")->setText(QStringLiteral("650.5"));
        inOverlay<QPushButton>(window.get(), "dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/test-packages").size(), 1);
        // The typed texts arrive as numbers, "750" as 750 and "650.5" as 650.5. Nothing was chosen
        // for the master, so its id 2, the only one served, is expected under both keys.
        QCOMPARE(server().requests("POST", "/api/pathology/test-packages").first().json(),
                 (QJsonObject{{"name", "Hepatic Panel"}, {"price", 750}, {"offer_price", 650.5}, {"test_master_id", 2}, {"department_id", 2}}));
        if (stillOpen) {
            // The overlay is searched afresh on each poll because the dialog could close
            // meanwhile, and a pointer kept from before would then dangle.
            QTRY_VERIFY(inOverlay<CatalogueForm>(window.get()) && !inOverlay<CatalogueForm>(window.get())->isBusy());
            QCOMPARE(inOverlay<CatalogueForm>(window.get())->errorText().value_or(QString()), message);
            // What was typed must survive the refusal, so the user can correct it and save again.
            QCOMPARE(inOverlay<QLineEdit>(window.get(), "profileName")->text(), QStringLiteral("Hepatic Panel"));
            // The page says it too, in the failure colour.
            QVERIFY(sawMessage(window.get(), message));
        } else {
            QTRY_VERIFY(!inOverlay<CatalogueForm>(window.get()));
            QVERIFY(sawMessage(window.get(), message));
        }
    }

    void unreadablePriceIsNotSent()
    {
        CatalogDeskProvider desk;
        ProfilesView *view = nullptr;
        auto window = host(desk, &view);
        // The row buttons act on the current row, so the row is chosen by id before "Edit" is
        // pressed.
        view->list()->setCurrentId(5);
        view->list()->findChild<QPushButton *>("rowAction_edit")->click();
        auto *price = inOverlay<QLineEdit>(window.get(), "profilePrice");
        QVERIFY(price);
        QCOMPARE(price->text(), QStringLiteral("600"));
        // The master is preselected from the department object nested in the profile that the
        // server sent.
        QCOMPARE(inOverlay<QComboBox>(window.get(), "profileMaster")->currentData().toLongLong(), 2);
        // The text is a six followed by two capital letters O, which looks like 600 but is no
        // number. It has to be refused by name and not read as 6 or 0.
        price->setText(QStringLiteral("6OO"));
        inOverlay<QPushButton>(window.get(), "dialogPrimary")->click();
        // Gives a request sent by mistake time to reach the server before its absence is checked.
        QTest::qWait(100);
        QVERIFY(inOverlay<CatalogueForm>(window.get())->errorText().value_or(QString()).contains(QStringLiteral("\"6OO\" is not an amount")));
        QCOMPARE(server().requests("PUT", "/api/pathology/test-packages/5").size(), 0);
    }

    // Ticks by id: a search hides one ticked row, the bulk delete acts on the listed ones,
    // one is refused; the refused one stays ticked and the message names it.
    void bulkDeleteFromTheList()
    {
        // Only ids 1 and 2 get an answer to DELETE, one accepted and one refused; id 3 must never
        // be asked for.
        server().onJson("DELETE", "/api/pathology/sample-types/1", 200, QJsonObject{{"success", true}});
        server().onJson("DELETE", "/api/pathology/sample-types/2", 409, QJsonObject{{"message", "Used by tests."}});
        CatalogDeskProvider desk;
        SampleTypesView *view = nullptr;
        auto window = host(desk, &view);
        CatalogueListFrame *list = view->list();
        QCOMPARE(list->model()->rowCount(), 3);
        list->findChild<QCheckBox *>("selectAll")->setChecked(true);
        // All three rows are ticked before the search narrows the list, so there is a hidden tick
        // to be left alone.
        QCOMPARE(list->selection().ids(), (QList<qint64>{1, 2, 3}));
        view->findChild<QLineEdit *>("sampleTypeSearch")->setText(QStringLiteral("serum"));
        QCOMPARE(list->model()->ids(), (QList<qint64>{1, 2}));
        // Counts the ticked rows that are also listed: three are ticked, but Urine is filtered
        // out.
        QCOMPARE(list->findChild<QPushButton *>("deleteSelected")->text(), QStringLiteral("Delete Selected (2)"));
        list->findChild<QPushButton *>("deleteSelected")->click();
        auto *confirm = inOverlay<QPushButton>(window.get(), "dialogPrimary");
        QVERIFY(confirm);
        QCOMPARE(confirm->text(), QStringLiteral("Delete (2)"));
        confirm->click();
        QVERIFY(sawMessage(window.get(), QStringLiteral("1 Specimen Sample Type(s) deleted. Not deleted: Serum B (Used by tests.).")));
        QCOMPARE(server().requests("DELETE", "/api/pathology/sample-types/3").size(), 0);
        // The hidden tick was not acted on; the refused one stays for another try.
        QCOMPARE(list->selection().ids(), (QList<qint64>{2, 3}));
    }

    // The catalogue lists beside each other say and place the same things alike: "Reset"
    // before the add button, and the tick box over the rows in the same words.
    void siblingListsAgree_data()
    {
        QTest::addColumn<int>("subTab");
        QTest::addColumn<QString>("reset");
        QTest::addColumn<QString>("add");
        QTest::newRow("test profiles") << 1 << "resetProfileFilters" << "addProfile";
        QTest::newRow("sample types") << 3 << "resetSampleTypeSearch" << "addSampleType";
    }
    void siblingListsAgree()
    {
        QFETCH(int, subTab);
        QFETCH(QString, reset);
        QFETCH(QString, add);
        SharedView shared(subTab);
        auto *resetButton = shared.made.view->findChild<QPushButton *>(reset);
        auto *addButton = shared.made.view->findChild<QPushButton *>(add);
        QVERIFY(resetButton && addButton);
        // x() is measured from the parent, so the positions compared below mean something only if
        // both buttons have the same one.
        QCOMPARE(resetButton->parentWidget(), addButton->parentWidget());
        // The order is read only when the button is on screen and so has been given its place by
        // the layout.
        QTRY_VERIFY(resetButton->isVisible());
        QVERIFY2(resetButton->x() < addButton->x(), "Reset stands after the add button");
        QCOMPARE(shared.made.view->findChild<QCheckBox *>("selectAll")->text(), QStringLiteral("Select all listed"));
    }

    // One row's delete and a formula's switch say their outcome as every write does:
    // done in the success colour, refused with the server's words, not known as "may have".
    void oneWriteSaysItsOutcome_data()
    {
        QTest::addColumn<QString>("write");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");   // empty: nothing said
        QTest::addColumn<int>("kind");

        // The message kind is carried as an int, so that the row where nothing is said can simply
        // hold 0.
        QTest::newRow("delete done") << "delete" << 200 << "Sample Type deleted." << int(MessageBar::Kind::success);
        QTest::newRow("delete refused") << "delete" << 409 << "Urine was not deleted: Used by tests." << int(MessageBar::Kind::failure);
        // A 502 leaves open whether the delete went through, so the text says "may have been" and
        // the kind is plain, neither success nor failure.
        QTest::newRow("delete not known") << "delete" << 502 << "The server did not answer: Urine may have been deleted. The list is reloaded."
                                          << int(MessageBar::Kind::plain);
        // A switch that worked is already visible in its own box, so no message is expected.
        QTest::newRow("switch done") << "switch" << 200 << QString() << 0;
        QTest::newRow("switch refused") << "switch" << 409 << "The formula was not switched: Used by tests."
                                        << int(MessageBar::Kind::failure);
        QTest::newRow("switch not known") << "switch" << 502
                                          << "The server did not answer: the formula may have been switched. The list is reloaded."
                                          << int(MessageBar::Kind::plain);
    }
    void oneWriteSaysItsOutcome()
    {
        QFETCH(QString, write);
        QFETCH(int, status);
        QFETCH(QString, shown);
        QFETCH(int, kind);
        // Chooses the body to suit the status: JSON with a reason for 409, an HTML page for 502
        // and plain success otherwise. All three are sent as application/json, so the HTML has to
        // be recognised as unreadable from its content.
        const QByteArray body = status == 409 ? QByteArray(R"({"success":false,"message":"Used by tests."})")
                                : status == 502 ? QByteArray("<html>Bad gateway</html>")
                                                : QByteArray(R"({"success":true})");
        CatalogDeskProvider desk;
        std::unique_ptr<QWidget> window;
        QString method, path;
        if (write == QLatin1String("delete")) {
            method = "DELETE";
            path = "/api/pathology/sample-types/3";
            server().on(method, path, FakeResponse::raw(status, body, "application/json"));
            SampleTypesView *view = nullptr;
            window = host(desk, &view);
            view->list()->setCurrentId(3);
            // The Delete key is handled by the table, which therefore takes the focus before the
            // key is sent.
            view->list()->table()->setFocus();
            QTest::keyClick(view->list()->table(), Qt::Key_Delete);
            auto *confirm = inOverlay<QPushButton>(window.get(), "dialogPrimary");
            QVERIFY(confirm);
            confirm->click();
        } else {
            method = "POST";
            path = "/api/pathology/calculations/9/toggle";
            server().on(method, path, FakeResponse::raw(status, body, "application/json"));
            CalculationsView *view = nullptr;
            window = host(desk, &view);
            QCheckBox *active = nullptr;
            // The assignment inside the check keeps the pointer that the successful poll found.
            // The first card is calculation 9, the one whose toggle address is answered above.
            QTRY_VERIFY((active = view->findChild<QCheckBox *>("calculationActive")));
            // Listens before the click, because a message could come and go before a later look at
            // the bar.
            QSignalSpy said(MessageBar::forWindow(window.get()), &MessageBar::messageShown);
            active->click();
            QTRY_COMPARE(server().requests(method, path).size(), 1);
            if (shown.isEmpty()) {
                // Silence can only be shown by waiting: the request has been recorded, and a
                // message would follow its answer.
                QTest::qWait(200);
                QVERIFY(said.isEmpty());
                return;
            }
        }
        MessageBar *bar = MessageBar::forWindow(window.get());
        QTRY_COMPARE(bar->currentText(), shown);
        QCOMPARE(int(bar->currentKind()), kind);
        // Exactly one request, also after the 502: a write with an unknown outcome must not be
        // sent again by itself.
        QCOMPARE(server().requests(method, path).size(), 1);
    }

    // The sample type's name is a chip in the tone of its kind; a name of no known kind
    // stays neutral.
    void sampleTypeChipsTakeTheirKindsTone_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Tone>("tone");

        // The names put the telling word at the start, in the middle of a phrase and in capitals,
        // so the match can depend neither on position nor on case.
        QTest::newRow("blood") << "Whole Blood (EDTA)" << Tone::danger;
        QTest::newRow("urine") << "Random urine" << Tone::warning;
        QTest::newRow("swab") << "Throat Swab" << Tone::info;
        QTest::newRow("serum") << "SERUM" << Tone::success;
        QTest::newRow("other") << "Plasma (Fluoride)" << Tone::neutral;
    }
    void sampleTypeChipsTakeTheirKindsTone()
    {
        QFETCH(QString, name);
        QFETCH(Tone, tone);

        // Replaces the three default types by a single one, so row 0 is certain to be the row
        // under test.
        server().onJson("GET", "/api/pathology/sample-types", 200, ok(QJsonArray{QJsonObject{{"id", 6}, {"name", name}}}));
        CatalogDeskProvider desk;
        SampleTypesView *view = nullptr;
        auto window = host(desk, &view);
        // The chip is read through the model's roles, which spares the test from looking at
        // painted pixels.
        const QModelIndex cell = view->list()->model()->index(0, CatalogTableModel::firstOwnColumn);
        QCOMPARE(cell.data(ListRoles::PillText).toString(), name);
        QCOMPARE(cell.data(ListRoles::PillTone).value<Tone>(), tone);
    }

    // Enter opens the current row's record; Delete asks before deleting it.
    void keysActOnTheCurrentRow_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("opened");

        // Enter is expected to open the form with this object name; the row for Delete leaves it
        // empty, which the test takes to mean a question instead of a form.
        QTest::newRow("enter") << int(Qt::Key_Return) << "sampleTypeForm";
        QTest::newRow("delete") << int(Qt::Key_Delete) << "";
    }
    void keysActOnTheCurrentRow()
    {
        QFETCH(int, key);
        QFETCH(QString, opened);

        CatalogDeskProvider desk;
        SampleTypesView *view = nullptr;
        auto window = host(desk, &view);
        CatalogueListFrame *list = view->list();
        list->setCurrentId(3);
        list->table()->setFocus();
        QTest::keyClick(list->table(), Qt::Key(key));
        if (opened.isEmpty()) {
            auto *confirm = inOverlay<QPushButton>(window.get(), "dialogPrimary");
            QVERIFY(confirm);
            QCOMPARE(confirm->text(), QStringLiteral("Delete"));
        } else {
            auto *form = inOverlay<CatalogueForm>(window.get());
            QVERIFY(form);
            QCOMPARE(form->objectName(), opened);
            // The form must hold the record of row 3 and not, say, of the first row.
            QCOMPARE(inOverlay<QLineEdit>(window.get())->text(), QStringLiteral("Urine"));
        }
        // Holds for both keys: Delete has only asked so far, and nothing is sent until the
        // question is confirmed.
        QCOMPARE(server().requests("DELETE", "/api/pathology/sample-types/3").size(), 0);
    }

    // Keys of the keypad and a constant: "0 . 5" is one number in what is sent.
    void formulaBuilderSendsDecimalNumbers()
    {
        FormulaFixture f;
        openFormulaBuilder(f, QStringLiteral("Half bilirubin"));
        // A failed check in the helper returns from the helper only; without this the test would
        // go on with a form that is null.
        if (QTest::currentTestFailed())
            return;
        // The number is put together from three entries, the keys "0" and "." and the constant
        // "5", which have to join as 0.5 instead of standing as three parts.
        f.form->addOperand(7);
        f.form->pressKey(QStringLiteral("*"));
        f.form->pressKey(QStringLiteral("0"));
        f.form->pressKey(QStringLiteral("."));
        f.form->addConstant(QStringLiteral("5"));
        // The strip shows names and the sign ×, while the expression sent below holds ids in
        // brackets and a plain *.
        QCOMPARE(f.find<QLabel>("formulaStrip")->text(), QStringLiteral("Total Bilirubin \u00D7 0.5"));
        const QJsonObject body = f.save(server());
        QCOMPARE(body.value("formula_expression").toString(), QStringLiteral("[7] * 0.5"));
        // The test never picks a target; 4 is the first test in the served list.
        QCOMPARE(body.value("target_test_id").toInteger(), 4);
        // The operand list is worked out from the formula, so it names test 7 alone.
        QCOMPARE(body.value("operand_test_ids").toArray(), QJsonArray{7});
    }

    // A constant added right after another is refused with the reason, not run into it
    // ("5" then "100" is not 5100); the field keeps its text, and after an operator the
    // same constant goes in.
    void formulaBuilderKeepsNumbersApart()
    {
        FormulaFixture f;
        openFormulaBuilder(f, QStringLiteral("Scaled bilirubin"));
        if (QTest::currentTestFailed())
            return;
        auto *constant = f.find<QLineEdit>("formulaConstant");
        auto *add = f.find<QPushButton>("formulaAddConstant");
        auto *strip = f.find<QLabel>("formulaStrip");
        f.form->addOperand(7);
        f.form->pressKey(QStringLiteral("*"));
        constant->setText(QStringLiteral("5"));
        add->click();
        constant->setText(QStringLiteral("100"));
        add->click();
        // The refused 100 must leave no trace in the formula, neither as 5100 nor as a separate
        // part.
        QCOMPARE(strip->text(), QStringLiteral("Total Bilirubin \u00D7 5"));
        QCOMPARE(f.form->errorText().value_or(QString()),
                 QStringLiteral("Two numbers cannot stand side by side: put an operator between 5 and 100."));
        QCOMPARE(constant->text(), QStringLiteral("100"));
        // After the operator the same button is pressed again without retyping, which works only
        // because the field kept its text.
        f.form->pressKey(QStringLiteral("+"));
        add->click();
        QCOMPARE(strip->text(), QStringLiteral("Total Bilirubin \u00D7 5 + 100"));
        // The complaint has to disappear once the constant is accepted, or it would seem to
        // concern the new formula.
        QCOMPARE(f.form->errorText(), std::nullopt);
        QCOMPARE(f.save(server()).value("formula_expression").toString(), QStringLiteral("[7] * 5 + 100"));
    }

    // A stored formula the strip cannot hold as it is opens no editor: the page says why,
    // and nothing is sent that would store it changed.
    void unreadableFormulaIsNotOpened_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown sign") << "[7] ^ 2"
                                      << "This formula holds \"^\", which cannot be read here. It is kept as it is; build it anew to change it.";
        // "5 10" could be taken for 510 if the space were dropped, so it must be refused instead
        // of being joined.
        QTest::newRow("two numbers side by side")
            << "[7] + 5 10"
            << "This formula holds the numbers 5 and 10 side by side, which cannot be read here. It is kept as it is; "
               "build it anew to change it.";
    }
    void unreadableFormulaIsNotOpened()
    {
        QFETCH(QString, stored);
        QFETCH(QString, message);
        // Serves this calculation alone, so the single edit button below certainly belongs to it.
        server().onJson("GET", "/api/pathology/calculations", 200,
                        ok(QJsonArray{QJsonObject{{"id", 10}, {"name", "Odd"}, {"target_test_id", 4}, {"formula_expression", stored},
                                                  {"operand_test_ids", QJsonArray{7}}}}));
        CatalogDeskProvider desk;
        CalculationsView *view = nullptr;
        auto window = host(desk, &view);
        QTRY_COMPARE(view->findChildren<QPushButton *>("calculationEdit").size(), 1);
        view->findChild<QPushButton *>("calculationEdit")->click();
        QVERIFY(sawMessage(window.get(), message));
        QVERIFY(!inOverlay<FormulaBuilderForm>(window.get()));
        // Looks through the whole record, not just one address: reading calculations is allowed,
        // any other method on them is not.
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method == QLatin1String("GET") || !r.path.contains(QLatin1String("calculations")), qPrintable(r.path));
    }

    // A calculation the server sent without a name is "---" on its card, as in the table,
    // and to a screen reader.
    void namelessCalculationCard()
    {
        // The name key is left out altogether, not sent as an empty text.
        server().onJson("GET", "/api/pathology/calculations", 200,
                        ok(QJsonArray{QJsonObject{{"id", 10}, {"target_test_id", 4}, {"formula_expression", "[7] + 1"},
                                                  {"operand_test_ids", QJsonArray{7}}}}));
        CatalogDeskProvider desk;
        CalculationsView *view = nullptr;
        auto window = host(desk, &view);
        QLabel *title = nullptr;
        QTRY_VERIFY((title = view->findChild<QLabel *>("calculationTitle")));
        QCOMPARE(title->text(), QStringLiteral("---"));
        QWidget *card = title->parentWidget();
        // Climbs from the title to the first ancestor that carries a row id, which is the card
        // itself. Should none have one, the loop ends on null and the next check reports it.
        while (card && !card->property("rowId").isValid())
            card = card->parentWidget();
        QVERIFY(card);
        QCOMPARE(card->accessibleName(), QStringLiteral("---"));
    }

    // A calculation card's three actions stand in one row at one height.
    void cardActionsShareOneRow()
    {
        CatalogDeskProvider desk;
        CalculationsView *view = nullptr;
        auto window = host(desk, &view);
        QTRY_VERIFY(view->findChild<QPushButton *>("calculationSimulate"));
        // Delivers pending layout requests now; the buttons' heights and positions are not final
        // until these have been handled.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        // findChild() returns the first match, so the three buttons compared are those of the
        // first card.
        const auto *simulate = view->findChild<QPushButton *>("calculationSimulate");
        for (const char *name : {"calculationEdit", "calculationDelete"}) {
            const auto *b = view->findChild<QPushButton *>(name);
            QCOMPARE(b->height(), simulate->height());
            QCOMPARE(b->y(), simulate->y());
        }
    }

    // The simulator works the formula out from the inputs typed.
    void simulatorComputesTheFormula_data()
    {
        // All rows go through (total - direct) / 0.5, the stored formula of the first calculation,
        // so each expected figure is twice the difference.
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("direct");
        QTest::addColumn<QString>("shown");

        QTest::newRow("starting values") << "10.0" << "10.0" << "Computed Albumin: 0.00";
        QTest::newRow("difference over a half") << "3.5" << "1.25" << "Computed Albumin: 4.50";
        QTest::newRow("whole result") << "61" << "1" << "Computed Albumin: 120.00";
        // 0.3337 / 0.5 is 0.6674, which rounds to 0.67.
        QTest::newRow("rounded to hundredths") << "1.3337" << "1" << "Computed Albumin: 0.67";
        // -0.001 / 0.5 is -0.002. Rounded to two places that would read "-0.00", so the sign has
        // to be dropped.
        QTest::newRow("tiny negative is zero") << "1" << "1.001" << "Computed Albumin: 0.00";
        QTest::newRow("negative") << "1" << "3.5" << "Computed Albumin: -5.00";
        // The input at fault is named by its test, not by its id or place, and no figure is shown.
        QTest::newRow("not a number") << "abc" << "1" << "Computed Albumin: Enter a number for Total Bilirubin";
    }
    void simulatorComputesTheFormula()
    {
        QFETCH(QString, total);
        QFETCH(QString, direct);
        QFETCH(QString, shown);

        CatalogDeskProvider desk;
        CalculationsView *view = nullptr;
        auto window = host(desk, &view);
        QTRY_VERIFY(view->findChild<QPushButton *>("calculationSimulate"));
        view->findChild<QPushButton *>("calculationSimulate")->click();
        auto *simulator = inOverlay<FormulaSimulator>(window.get());
        QVERIFY(simulator);
        // Inputs are looked up by the id of the test they stand for, so the order in which the
        // formula lists them does not matter.
        simulator->input(7)->setText(total);
        simulator->input(8)->setText(direct);
        simulator->findChild<QPushButton *>("computeResult")->click();
        QCOMPARE(simulator->resultText(), shown);
    }

    void simulatorSaysDivisionByZero()
    {
        // Built by hand and given no tests, so the simulator is tried without a server, a desk or
        // an overlay.
        CalculationModel calculation;
        calculation.name = QStringLiteral("Ratio");
        calculation.targetTestName = QStringLiteral("Ratio");
        calculation.formulaExpression = QStringLiteral("[7] / ( [8] - 2 )");
        calculation.operandTestIds = {7, 8};
        FormulaSimulator simulator(calculation, {});
        // 2 - 2 makes the divisor zero, so the value that input 7 starts with does not matter. The
        // outcome comes back as text in place of a figure.
        simulator.input(8)->setText(QStringLiteral("2"));
        QCOMPARE(simulator.compute(), QStringLiteral("Division by zero"));
    }

    // Each view over the page's lists: a list that could not be loaded shows the failure
    // with "Retry", never the text of an empty list; an empty list shows its text and the
    // pull of the master catalogue, which runs the page's pull. Neither offers the actions
    // of a row ("Choose a row for its actions", Edit, Delete): there is none.
    void failedAndEmptyFaces_data()
    {
        QTest::addColumn<int>("subTab");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("text");

        // Each entry gives two rows, one for an empty list and one for a failed load, so a further
        // view needs one line here.
        const struct {
            const char *name;
            int subTab;
            const char *path;
            const char *empty;
        } views[] = {
            {"masters", 0, "/api/pathology/departments", "No laboratory departments registered."},
            {"profiles", 1, "/api/pathology/test-packages", "No test profiles or health packages found."},
            {"sample types", 3, "/api/pathology/sample-types", "No specimen sample types yet."},
            {"calculations", 4, "/api/pathology/calculations", "No test calculations or automated formulas active."},
        };
        for (const auto &v : views) {
            QTest::addRow("%s, empty", v.name) << v.subTab << QString::fromLatin1(v.path) << false << QString::fromUtf8(v.empty);
            QTest::addRow("%s, failed", v.name) << v.subTab << QString::fromLatin1(v.path) << true << QStringLiteral("Database offline");
        }
    }
    void failedAndEmptyFaces()
    {
        QFETCH(int, subTab);
        QFETCH(QString, path);
        QFETCH(bool, fails);
        QFETCH(QString, text);

        // The answer for this one list is replaced before SharedView is made, since its
        // constructor does the loading. The other lists load normally.
        if (fails)
            server().onJson("GET", path, 500, QJsonObject{{"message", "Database offline"}});
        else
            server().onJson("GET", path, 200, ok(QJsonArray{}));
        SharedView shown(subTab);
        StateView *face = shown.face();
        QVERIFY(face);
        // A failed load and an empty list both have no rows; the face is what tells the user which
        // of the two it was.
        QCOMPARE(face->face(), fails ? StateView::Face::failed : StateView::Face::empty);
        // A list that could not be loaded is counted as nothing, not as none (the
        // calculations view counts its formulas nowhere).
        auto *count = shown.made.view->findChild<QLabel *>(QStringLiteral("listCount"));
        QCOMPARE(count != nullptr, subTab != 4);
        if (count) {
            // After a failure the label is blank, because a "0" would claim that the server had
            // been asked and has none.
            QCOMPARE(count->text().isEmpty(), fails);
            QCOMPARE(count->text().contains(QLatin1Char('0')), !fails);
        }
        // Only the sample types tab has its first figure checked, and the same rule holds there:
        // "---" for not known, "0" for none.
        if (auto *figures = shown.made.view->findChild<FigureStrip *>(); figures && subTab == 3)
            QCOMPARE(figures->figure(0)->value(), fails ? QStringLiteral("---") : QStringLiteral("0"));
        // Looks the bar up anew on each call and counts a missing bar as not shown, so views that
        // have none pass as well.
        const auto actionBarShown = [&shown] {
            auto *bar = shown.made.view->findChild<QWidget *>(QStringLiteral("rowActionBar"));
            return bar && bar->isVisible();
        };
        QVERIFY(!actionBarShown());
        auto *pull = face->findChild<QPushButton *>("emptyMasterPullButton");
        QVERIFY(pull);
        // The button exists under both faces, so its visibility is what has to be checked, not its
        // presence.
        QCOMPARE(pull->isVisible(), !fails);
        if (!fails) {
            QCOMPARE(face->emptyText(), text);
            QCOMPARE(pull->text(), QStringLiteral("Fetch from Super Admin"));
            pull->click();
            QCOMPARE(shown.pulls, 1);
            // The empty face has no retry, so the rest applies to the failed load only.
            return;
        }
        QCOMPARE(face->errorText(), text);
        QVERIFY(!face->findChild<QLabel *>("stateEmptyText")->isVisible());
        // Remembers how many requests the loading made, so that the one caused by the retry can be
        // told apart.
        const qsizetype before = server().requests("GET", path).size();
        // The server has recovered but still has no records, so a working retry must change the
        // face from failed to empty.
        server().onJson("GET", path, 200, ok(QJsonArray{}));
        QTest::mouseClick(face->findChild<QAbstractButton *>("stateRetry"), Qt::LeftButton);
        QTRY_COMPARE(server().requests("GET", path).size(), before + 1);
        QTRY_COMPARE(face->face(), StateView::Face::empty);
        QVERIFY(!count || count->text().contains(QLatin1Char('0')));
        QVERIFY(!actionBarShown());
        // "Retry" reloads the list; it must not start the pull of the master catalogue.
        QCOMPARE(shown.pulls, 0);
    }

    // A search that matches no sample type says so in its own words, and offers no row's
    // actions; cleared, the rows and their actions come back.
    void sampleTypeSearchThatMatchesNothing()
    {
        SharedView shown(3);
        StateView *face = shown.face();
        QVERIFY(face);
        QCOMPARE(face->face(), StateView::Face::content);
        // The same widget is followed through the whole test: it is hidden while nothing matches
        // and comes back afterwards.
        auto *bar = shown.made.view->findChild<QWidget *>(QStringLiteral("rowActionBar"));
        QVERIFY(bar && bar->isVisible());
        auto *search = shown.made.view->findChild<QLineEdit *>(QStringLiteral("sampleTypeSearch"));
        QVERIFY(search);
        search->setText(QStringLiteral("no such specimen"));
        QTRY_COMPARE(face->face(), StateView::Face::empty);
        // The text differs from the one for a list without records ("No specimen sample types
        // yet."), since here records do exist.
        QCOMPARE(face->emptyText(), QStringLiteral("No matching specimen sample types found."));
        QVERIFY(!bar->isVisible());
        search->clear();
        QTRY_COMPARE(face->face(), StateView::Face::content);
        QVERIFY(bar->isVisible());
    }

    // A reload that fails keeps the rows it had under a bar that says so, with "Retry"; one
    // that fails after an empty list shows the failure, not "none registered".
    void failedReloadIsSaid_data()
    {
        QTest::addColumn<QJsonArray>("first");
        // The two starting lists lead to different outcomes of the same failed reload: with rows
        // there is something worth keeping on screen, without rows there is not.
        QTest::newRow("rows kept") << QJsonArray{QJsonObject{{"id", 2}, {"name", "Biochemistry"}}};
        QTest::newRow("empty list") << QJsonArray{};
    }
    void failedReloadIsSaid()
    {
        QFETCH(QJsonArray, first);
        const QString path = QStringLiteral("/api/pathology/departments");
        // The first answer is used up by the load in SharedView and the second by the reload
        // below, so this list must be fetched once, and only once, while loading.
        server().onSequence("GET", path, {FakeResponse::json(200, ok(first)),
                                          FakeResponse::json(503, QJsonObject{{"message", "Maintenance until 6 pm"}})});
        SharedView shown(0);
        auto *list = shown.made.view->findChild<CatalogueListFrame *>();
        LoadFailureBar *bar = list->failureBar();
        QCOMPARE(shown.face()->face(), first.isEmpty() ? StateView::Face::empty : StateView::Face::content);
        // Runs the reload to its end before anything is checked, so the faces need no polling.
        QCoro::waitFor(shown.state.fetchDepartments());
        if (first.isEmpty()) {
            QCOMPARE(shown.face()->face(), StateView::Face::failed);
            QCOMPARE(shown.face()->errorText(), QStringLiteral("Maintenance until 6 pm"));
            // With no rows to keep, the failure takes the whole face, and the bar would only say
            // the same thing twice.
            QVERIFY(!bar->isVisible());
            return;
        }
        QCOMPARE(shown.face()->face(), StateView::Face::content);
        // The row from the first load is still there although the reload brought none.
        QCOMPARE(list->model()->rowCount(), 1);
        QVERIFY(bar->isVisible());
        QCOMPARE(bar->text(), QStringLiteral("The list could not be reloaded; it shows what was loaded before.\nMaintenance until 6 pm"));
        // Replaces the spent sequence by a good answer with one more master, so a count of 2
        // proves that the retry fetched new data.
        server().onJson("GET", path, 200, ok(QJsonArray{QJsonObject{{"id", 2}, {"name", "Biochemistry"}}, QJsonObject{{"id", 3}, {"name", "Serology"}}}));
        bar->retryButton()->click();
        QTRY_COMPARE(list->model()->rowCount(), 2);
        QVERIFY(!bar->isVisible());
    }

    // The order is saved only when the server says "success": true; an answer without it
    // keeps the dialog with the server's words after the failure text (the page says the
    // same), and an answer
    // that cannot be read closes it saying the order may have been saved.
    void orderSaveOutcome_data()
    {
        QTest::addColumn<FakeResponse>("answer");
        QTest::addColumn<bool>("stillOpen");
        QTest::addColumn<QString>("shown");

        // Each of these answers has status 200, so the body alone decides whether the order counts
        // as saved.
        const auto json = [](const char *body) { return FakeResponse::raw(200, body, "application/json"); };
        QTest::newRow("success true") << json(R"({"success":true})") << false << "Test parameters reordered successfully!";
        // With no message to quote, the failure text stands alone, without a trailing colon.
        QTest::newRow("success missing") << json(R"({"status":"ok"})") << true << "Failed to save test order";
        QTest::newRow("success missing, with message") << json(R"({"message":"Queued for review"})") << true
                                                       << "Failed to save test order: Queued for review";
        QTest::newRow("success false") << json(R"({"success":false,"message":"Profile locked"})") << true
                                       << "Failed to save test order: Profile locked";
        // A page in place of JSON says nothing about the order, so the dialog closes as it does
        // after a server error on a profile save.
        QTest::newRow("html page") << FakeResponse::raw(200, "<html>Welcome</html>") << false << CatalogueForm::kMaybeSaved;
    }
    void orderSaveOutcome()
    {
        QFETCH(FakeResponse, answer);
        QFETCH(bool, stillOpen);
        QFETCH(QString, shown);

        server().on("POST", "/api/pathology/test-packages/5/reorder-tests", answer);
        CatalogDeskProvider desk;
        ProfilesView *view = nullptr;
        auto window = host(desk, &view);
        view->list()->setCurrentId(5);
        view->list()->findChild<QPushButton *>("rowAction_order")->click();
        QVERIFY(inOverlay<ReorderForm>(window.get()));
        // Saves without moving anything: the outcome depends on the answer, not on a change in the
        // order.
        inOverlay<QPushButton>(window.get(), "dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/test-packages/5/reorder-tests").size(), 1);
        if (stillOpen) {
            // The dialog is open while it waits as well, so the test holds on until it is no
            // longer busy before reading its error.
            QTRY_VERIFY(inOverlay<CatalogueForm>(window.get()) && !inOverlay<CatalogueForm>(window.get())->isBusy());
            QCOMPARE(inOverlay<CatalogueForm>(window.get())->errorText().value_or(QString()), shown);
            QVERIFY(sawMessage(window.get(), shown));
        } else {
            QTRY_VERIFY(!inOverlay<CatalogueForm>(window.get()));
            QVERIFY(sawMessage(window.get(), shown));
        }
    }

    // A profile holding a test the server sent without an id cannot have its order saved:
    // a list without that test would drop it from the profile, one with 0 would name none.
    void orderOfAProfileWithATestWithoutAnId_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("id 0") << QJsonValue(0);
        // An undefined value stands for a missing key; the test body then leaves the id out of the
        // object altogether.
        QTest::newRow("no id") << QJsonValue(QJsonValue::Undefined);
    }
    void orderOfAProfileWithATestWithoutAnId()
    {
        QFETCH(QJsonValue, id);
        QJsonObject nameless{{"name", "Bilirubin Total"}, {"price", 100}};
        if (!id.isUndefined())
            nameless.insert("id", id);
        server().onJson("GET", "/api/pathology/test-packages", 200,
                        ok(QJsonArray{QJsonObject{{"id", 5}, {"name", "Liver Profile"}, {"price", 600},
                                                  {"tests", QJsonArray{QJsonObject{{"id", 7}, {"name", "Albumin"}, {"price", 90}}, nameless}}}}));
        // The server would accept the order if it were sent, so only the check made before the
        // dialog opens can keep it back.
        server().onJson("POST", "/api/pathology/test-packages/5/reorder-tests", 200, QJsonObject{{"success", true}});
        CatalogDeskProvider desk;
        ProfilesView *view = nullptr;
        auto window = host(desk, &view);
        view->list()->setCurrentId(5);
        view->list()->findChild<QPushButton *>("rowAction_order")->click();
        QVERIFY(!inOverlay<ReorderForm>(window.get()));
        // The message names the profile and says what to do next, because the user sees no dialog
        // that could explain it.
        QVERIFY(sawMessage(window.get(), QStringLiteral("A test in \"Liver Profile\" has no id the server can take, so its order "
                                                        "cannot be saved; reload the list and try again.")));
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", "/api/pathology/test-packages/5/reorder-tests").size(), 0);
    }

    // The order dialog from the keyboard: Alt+Down moves the current row; the body sent
    // holds the ids in the new order.
    void reorderFromTheKeyboard()
    {
        server().onJson("POST", "/api/pathology/test-packages/5/reorder-tests", 200, QJsonObject{{"success", true}});
        CatalogDeskProvider desk;
        ProfilesView *view = nullptr;
        auto window = host(desk, &view);
        view->list()->setCurrentId(5);
        view->list()->findChild<QPushButton *>("rowAction_order")->click();
        auto *form = inOverlay<ReorderForm>(window.get());
        QVERIFY(form);
        QListView *list = form->list();
        list->setFocus();
        QCOMPARE(list->currentIndex().row(), 0);
        // The first row cannot move up, so the button is off from the start and not only after a
        // move.
        QVERIFY(!form->findChild<QPushButton *>("moveUp")->isEnabled());
        QTest::keyClick(list, Qt::Key_Down, Qt::AltModifier);
        // The profile holds 7 and 8 in that order; one step down puts the current row 7 behind 8.
        QCOMPARE(form->model()->ids(), *RecordId::allOf({8, 7}));
        // With two rows the moved one is now last, which also shows that the current row went
        // along with it.
        QVERIFY(!form->findChild<QPushButton *>("moveDown")->isEnabled());
        inOverlay<QPushButton>(window.get(), "dialogPrimary")->click();
        QTRY_COMPARE(server().requests("POST", "/api/pathology/test-packages/5/reorder-tests").size(), 1);
        // The order travels as the sequence of the ids in one array, with no position numbers
        // beside them.
        QCOMPARE(server().requests("POST", "/api/pathology/test-packages/5/reorder-tests").first().json(),
                 (QJsonObject{{"test_ids", QJsonArray{8, 7}}}));
        QVERIFY(sawMessage(window.get(), QStringLiteral("Test parameters reordered successfully!")));
    }

    // A master's counts read as a desk says them, one and many, in the cells of its row.
    void masterRowsSayTheirCounts()
    {
        // The counts are crossed (1 and 3, then 12 and 1), so both columns are seen in the
        // singular and in the plural.
        server().onJson("GET", "/api/pathology/departments", 200,
                        ok(QJsonArray{QJsonObject{{"id", 2}, {"name", "Biochemistry"}, {"tests_count", 1}, {"profiles_count", 3}},
                                      QJsonObject{{"id", 3}, {"name", "Serology"}, {"tests_count", 12}, {"profiles_count", 1}}}));
        CatalogDeskProvider desk;
        MastersView *view = nullptr;
        auto window = host(desk, &view);
        const CatalogTableModel *model = view->list()->model();
        QTRY_COMPARE(model->rowCount(), 2);
        // Counts columns from the first that belongs to this view, so the expected texts do not
        // depend on how many shared columns stand before it.
        const auto cell = [&](int row, int own) {
            return model->index(row, CatalogTableModel::firstOwnColumn + own).data().toString();
        };
        QCOMPARE(QStringList({cell(0, 0), cell(0, 1), cell(0, 2)}), QStringList({"Biochemistry", "1 test mapped", "3 Profiles"}));
        QCOMPARE(QStringList({cell(1, 0), cell(1, 1), cell(1, 2)}), QStringList({"Serology", "12 tests mapped", "1 Profile"}));
    }

    // The profiles follow the search and the chosen master together; typing keeps the
    // choice, and a reload of the masters brings their new names and counts with the
    // choice kept by id.
    void masterChoiceOutlivesSearchAndReload()
    {
        // Makes the master list twice over: first with two masters, later with another count for
        // Serology and a third master.
        const auto masters = [](int serologyCount, bool withNew) {
            QJsonArray list{QJsonObject{{"id", 2}, {"name", "Biochemistry"}, {"profiles_count", 2}},
                            QJsonObject{{"id", 3}, {"name", "Serology"}, {"profiles_count", serologyCount}}};
            if (withNew)
                list.append(QJsonObject{{"id", 6}, {"name", "Histology"}, {"profiles_count", 0}});
            return ok(list);
        };
        const auto profile = [](int id, const char *name, int master, const char *masterName) {
            return QJsonObject{{"id", id}, {"name", name}, {"price", 500}, {"department", QJsonObject{{"id", master}, {"name", masterName}}}};
        };
        server().onJson("GET", "/api/pathology/departments", 200, masters(1, false));
        // Two of the profiles belong to Biochemistry and both begin with "Li", so master and
        // search each have something of their own to filter out.
        server().onJson("GET", "/api/pathology/test-packages", 200,
                        ok(QJsonArray{profile(5, "Liver Profile", 2, "Biochemistry"), profile(11, "Lipid Profile", 2, "Biochemistry"),
                                      profile(12, "Fever Profile", 3, "Serology")}));
        CatalogDeskProvider desk;
        ProfilesView *view = nullptr;
        auto window = host(desk, &view);
        auto *filter = view->findChild<QComboBox *>("profileMasterFilter");
        auto *search = view->findChild<QLineEdit *>();
        QVERIFY(filter && search);
        QCOMPARE(view->list()->model()->ids(), (QList<qint64>{5, 11, 12}));

        filter->setCurrentIndex(filter->findData(2));
        // Setting the index from code does not emit activated(), which Qt keeps for a choice made
        // by the user, so it is emitted by hand.
        emit filter->activated(filter->currentIndex());
        QCOMPARE(view->list()->model()->ids(), (QList<qint64>{5, 11}));
        QTest::keyClicks(search, QStringLiteral("li"));
        // "li" fits both Biochemistry profiles, so nothing changes yet; adding "v" leaves only
        // Liver Profile.
        QCOMPARE(view->list()->model()->ids(), (QList<qint64>{5, 11}));
        QTest::keyClicks(search, QStringLiteral("v"));
        QCOMPARE(view->list()->model()->ids(), (QList<qint64>{5}));
        QCOMPARE(filter->currentData(), QVariant(qint64(2)));

        server().onJson("GET", "/api/pathology/departments", 200, masters(4, true));
        desk.reload(CatalogDeskProvider::Entry::TestMaster);
        // Four entries: three masters behind one leading entry. This count marks the point at
        // which the new list has reached the filter.
        QTRY_COMPARE(filter->count(), 4);
        // Index 2 is the second master, after the leading entry and Biochemistry; its label shows
        // the new count of 4 instead of 1.
        QCOMPARE(filter->itemText(2), QStringLiteral("Serology (4 Profiles)"));
        QCOMPARE(filter->currentData(), QVariant(qint64(2)));
        // The reload must leave both filters in force: master 2 and the text "liv" together still
        // give only profile 5.
        QCOMPARE(view->list()->model()->ids(), (QList<qint64>{5}));
    }

    // The master filter is sized by a number of characters, not by its masters' names: a
    // laboratory with a very long name (or hundreds of names) gets the same box, which a
    // narrow window may squeeze no further than that many characters; the list it opens is
    // as wide as the longest name, so every master reads whole there.
    void masterFilterIsSizedByCharactersAndItsListFitsTheLongestMaster()
    {
        // Only the middle name changes between the two lists, so any change in the box's size
        // would come from that name.
        const auto masters = [](const char *longName) {
            return ok(QJsonArray{QJsonObject{{"id", 2}, {"name", "Biochemistry"}, {"profiles_count", 1}},
                                 QJsonObject{{"id", 3}, {"name", longName}, {"profiles_count", 12}},
                                 QJsonObject{{"id", 4}, {"name", "Serology"}, {"profiles_count", 0}}});
        };
        server().onJson("GET", "/api/pathology/departments", 200, masters("Haematology"));
        CatalogDeskProvider desk;
        // Loads before the view exists, unlike host(), so the filter is filled while it is being
        // built and the sizes below already reflect the short names.
        QCoro::waitFor(desk.loadAll());
        QWidget window;
        window.resize(1300, 850);
        auto *column = new QVBoxLayout(&window);
        auto *view = new ProfilesView(desk, &window);
        column->addWidget(view);
        window.show();
        auto *filter = view->findChild<QComboBox *>("profileMasterFilter");
        QVERIFY(filter);
        // Both sizes are kept from the short names, to be compared once the long one has arrived.
        const QSize hint = filter->sizeHint(), least = filter->minimumSizeHint();
        // The smallest width must still hold the promised number of characters, measured here as
        // that many letters x in the filter's own font.
        QVERIFY(least.width() >= filter->minimumContentsLength() * filter->fontMetrics().horizontalAdvance(QLatin1Char('x')));

        server().onJson("GET", "/api/pathology/departments", 200, masters("Clinical Pathology and Immunohaematology of the Blood Bank"));
        desk.reload(CatalogDeskProvider::Entry::TestMaster);
        const QString longest = QStringLiteral("Clinical Pathology and Immunohaematology of the Blood Bank (12 Profiles)");
        // Waiting for the new label ensures that the unchanged sizes checked next were read after
        // the long name came in.
        QTRY_COMPARE(filter->itemText(2), longest);
        QCOMPARE(filter->sizeHint(), hint);
        QCOMPARE(filter->minimumSizeHint(), least);

        // The list gets its real width only when it is opened, so it has to be on screen before it
        // is measured.
        filter->showPopup();
        QTRY_VERIFY(filter->view()->isVisible());
        // The viewport is the area left for the rows inside the frame, so comparing it with the
        // text width shows that the name is not cut off.
        QVERIFY(filter->view()->viewport()->width() >= filter->view()->fontMetrics().horizontalAdvance(longest));
        // Closes the popup before the window is destroyed at the end of the test, so it does not
        // go on holding the input.
        filter->hidePopup();
    }
};

QTEST_MAIN(TestUiCatalogue)
#include "tst_ui_catalogue.moc"
