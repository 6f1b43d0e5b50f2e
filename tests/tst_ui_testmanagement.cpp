/*
 * Drives the test management screen as the desk would, by clicks, keys and dialogs, against a fake
 * server that records the requests it gets. A test sets the answers first, shows the screen, which
 * loads its lists, and then acts; it checks both what the screen says and what was sent. That
 * second half matters most where an action must be refused: the recorded requests show that
 * nothing went out. The tests cover the header, the add and edit form, deleting one or several
 * tests, the built-in examples, failed reloads, the pull from the super admin, and export and
 * import.
 */
#include "app/PageTable.h"
#include "models/ListPageProxy.h"
#include "models/TestCatalogCsv.h"
#include "models/TestsTableModel.h"
#include "providers/TestManagementState.h"
#include "screens/catalogue/CatalogueViews.h"
#include "screens/testmanagement/TestEditorForm.h"
#include "screens/testmanagement/TestImportDialog.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"
#include "widgets/StateView.h"
#include "widgets/list/CardListView.h"
#include "widgets/list/ListPage.h"
#include "widgets/list/RecordTableView.h"
#include "widgets/list/RowActions.h"

#include "FakeFileDialogs.h"
#include "SignedInCase.h"
#include "TestManagementCase.h"
#include "ListAnswers.h"
#include "RowsInView.h"
#include "UiProbes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <tuple>
#include <QScrollBar>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

namespace {

// The first of threeTests as a record, for the edit form.
TestModel esrTest()
{
    // The id decides the address a save goes to, /11 under the tests path. Sample types and
    // profile are left unset, so what a test finds in the sent body comes from what it chose
    // itself.
    TestModel esr;
    esr.id = 11;
    esr.name = QStringLiteral("ESR");
    esr.shortName = QStringLiteral("ESR");
    esr.departmentId = 4;
    return esr;
}

// Waits for `text` in the window's message bar, passing over others; it is then dismissed.
bool sawBar(QWidget *window, const QString &text, MessageBar::Kind kind)
{
    // Called without the second argument, the bar is used without a null check, unlike in the
    // calls that pass false.
    MessageBar *bar = MessageBar::forWindow(window);
    QElapsedTimer clock;
    clock.start();
    // The message may follow a server answer, so it is looked for again until five seconds have
    // passed.
    while (clock.elapsed() < 5000) {
        if (bar->isShowing() && bar->currentText() == text) {
            // The kind is read before the message is dismissed, because afterwards the bar may
            // already show the next one.
            const bool sameKind = bar->currentKind() == kind;
            bar->dismissCurrent();
            return sameKind;
        }
        // Another message is in the way: dismissing it lets a queued one come up. Messages passed
        // over here are gone, so a test cannot look for them afterwards.
        if (bar->isShowing())
            bar->dismissCurrent();
        // Waiting runs the event loop, without which neither the server's answer nor the next
        // message could arrive.
        QTest::qWait(20);
    }
    return false;
}

} // namespace

// Answers that the lists need are set on server() before showScreen(), because showing the screen
// already asks for them. An answer set later for the same path takes the place of the earlier one,
// which the retry tests rely on.
class TestUiTestManagement : public TestManagementCase {
    Q_OBJECT

    QStringList deletedPaths() const
    {
        // The paths are kept in the order they arrived and with repeats, so a comparison also
        // catches a wrong order or a delete sent twice.
        QStringList paths;
        for (const RecordedRequest &r : server().requests())
            if (r.method == QLatin1String("DELETE"))
                paths << r.path;
        return paths;
    }

private Q_SLOTS:
    void initTestCase() { prepareViews(); }

    // The header of each sub-tab; a number that names no view shows the masters view under
    // the general header, and its add button does nothing.
    void header_data()
    {
        QTest::addColumn<int>("subTab");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        // The count in brackets comes from the loaded list: three tests here, one master in the
        // next row. The general header has no count.
        QTest::newRow("tests") << 2 << "All Diagnostic Tests" << "Test catalog (3) \u2022 Parameters & normal ranges";
        QTest::newRow("masters") << 0 << "Test Master" << "Master units (1) \u2022 Diagnostic departments";
        QTest::newRow("five") << 5 << "Test Management" << "Laboratory test parameters and profiles";
        QTest::newRow("minus one") << -1 << "Test Management" << "Laboratory test parameters and profiles";
    }
    void header()
    {
        QFETCH(int, subTab);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        auto screen = showScreen(subTab);
        QCOMPARE(screen->findChild<QLabel *>("testManagementTitle")->text(), title);
        QCOMPARE(screen->findChild<QLabel *>("testManagementSubtitle")->text(), subtitle);
        // The numbers 5 and -1 both fall back to view 0, while the title above still tells them
        // from the real masters tab.
        QCOMPARE(screen->viewTab(), subTab == 2 ? 2 : 0);
        screen->findChild<QToolButton *>("fab_add_test_mgmt")->click();
        // For 0 this checks merely that no test editor opens; the masters view has an add of its
        // own.
        QCOMPARE(screen->findChild<TestEditorForm *>() != nullptr, subTab == 2);
    }

    // A list whose load failed is counted in the header as not known, never as none (the
    // header test above has the counts of lists that loaded).
    void headerCountsOnlyWhatLoaded()
    {
        // Set before the screen is shown, so the list of masters has never loaded and there is no
        // earlier count to fall back on.
        server().onJson("GET", "/api/pathology/departments", 500, QJsonObject{{"message", "Database offline"}});
        auto screen = showScreen(0);
        QTRY_COMPARE(screen->findChild<QLabel *>("testManagementSubtitle")->text(),
                     QStringLiteral("Master units (---) \u2022 Diagnostic departments"));
    }

    // A sample type the server sent without an id (none, 0 or below) could not be named in the
    // saved test, so neither the add form's picker nor the edit form's dropdown offers it;
    // what is offered and picked is sent.
    void sampleTypePickersOfferOnlyNumbered_data()
    {
        QTest::addColumn<bool>("add");
        QTest::newRow("add form picker") << true;
        QTest::newRow("edit form dropdown") << false;
    }
    void sampleTypePickersOfferOnlyNumbered()
    {
        QFETCH(bool, add);
        // Four sample types, of which one can be named in a saved test: the others have id 0, id
        // -3 and no id.
        server().onJson("GET", "/api/pathology/sample-types", 200,
                        listBody(QJsonArray{QJsonObject{{"id", 0}, {"name", "Zero"}}, QJsonObject{{"id", -3}, {"name", "Below zero"}},
                                            QJsonObject{{"name", "No id"}}, QJsonObject{{"id", 5}, {"name", "Serum"}}}));
        // Both saves are answered in both rows; the row decides which of them is used.
        server().onJson("POST", testsPath, 200, QJsonObject{{"success", true}});
        server().onJson("PUT", testsPath + QStringLiteral("/11"), 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        // The state keeps all four, unusable ones included, so leaving them out is the work of the
        // forms. Waiting here also keeps a form from opening before the list has come.
        QTRY_COMPARE(screen->state().sampleTypes().size(), 4);
        if (add)
            screen->findChild<QPushButton *>("addTestParameter")->click();
        else
            TestEditorForm::openEdit(screen.get(), screen->state(), esrTest());
        TestEditorForm *form = nullptr;
        // The form may open a moment after the click, so the search is repeated and its result
        // kept by the assignment inside the check.
        QTRY_VERIFY((form = screen->findChild<TestEditorForm *>()));
        // Taken now, while the editor is the one dialog open. Once the picker is up there are two,
        // and the same search could return either.
        StandardDialog *editor = screen->findChild<StandardDialog *>();
        if (add) {
            form->findChild<QPushButton *>("pickSampleTypes")->click();
            StandardDialog *picker = nullptr;
            // With two dialogs open, the picker is told from the editor by its title.
            QTRY_VERIFY((picker = [&]() -> StandardDialog * {
                for (StandardDialog *d : screen->findChildren<StandardDialog *>())
                    if (d->title() == QStringLiteral("Select Sample Types"))
                        return d;
                return nullptr;
            }()));
            QStringList offered;
            for (QCheckBox *box : picker->findChildren<QCheckBox *>()) {
                offered << box->text();
                // Everything offered is ticked, so an unusable sample type in the picker would
                // also end up in the draft and in the sent body.
                box->setChecked(true);
            }
            QCOMPARE(offered, QStringList{QStringLiteral("Serum")});
            picker->findChild<QPushButton *>("dialogPrimary")->click();
            QTRY_COMPARE(RecordId::json(form->draft().sampleTypeIds), QJsonArray{5});
            // The add form starts with an empty name, whereas the edit form already has "ESR".
            QTest::keyClicks(form->findChild<QLineEdit *>("editorName"), QStringLiteral("Serum Iron"));
        } else {
            auto *type = form->findChild<QComboBox *>("editorSampleType");
            QStringList offered;
            for (int i = 0; i < type->count(); ++i)
                offered << type->itemText(i);
            // The first entry stands for no sample type, so "Serum" is at index 1.
            QCOMPARE(offered, (QStringList{"-- None / Default --", "Serum"}));
            type->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
            // user. The signal is sent by hand so that the form takes this as the desk's choice.
            Q_EMIT type->activated(1);
        }
        editor->findChild<QPushButton *>("dialogPrimary")->click();
        const QString method = add ? QStringLiteral("POST") : QStringLiteral("PUT");
        const QString path = add ? testsPath : testsPath + QStringLiteral("/11");
        QTRY_COMPARE(server().requests(method, path).size(), 1);
        const QJsonObject body = server().requests(method, path).first().json();
        // The choice is sent twice over: as a list and as the single primary id. Both must name 5.
        QCOMPARE(body.value("sample_type_ids"), QJsonValue(QJsonArray{5}));
        QCOMPARE(body.value("sample_type_id"), QJsonValue(5));
    }

    // A stored test that names a sample type by an id that is no record's opens with a line
    // naming it, so that the save that leaves it out is the desk's choice; the line stays
    // through a refused save, and a sample type chosen in the dropdown replaces the list
    // and the line.
    void storedSampleTypeWithoutIdIsNamed()
    {
        server().onJson("GET", "/api/pathology/sample-types", 200,
                        listBody(QJsonArray{QJsonObject{{"id", 5}, {"name", "Serum"}}, QJsonObject{{"id", 6}, {"name", "Urine"}}}));
        const QString path = testsPath + QStringLiteral("/11");
        // The first save is refused on purpose, to see whether the notice outlives an attempt that
        // changed nothing.
        server().onJson("PUT", path, 422, QJsonObject{{"message", "The name has already been taken."}});
        auto screen = showScreen();
        QTRY_COMPARE(screen->state().sampleTypes().size(), 2);
        // The sample types as the server stores them: the reading keeps the 0 for the form
        // to name, and takes the first id that names a record as the primary one.
        const std::optional<TestModel> stored =
            TestModel::fromJson(QJsonObject{{"id", 11}, {"sample_type_ids", QJsonArray{0, 5}}});
        // Read through fromJson and not set by hand, so the test uses what the reading really
        // makes of {0, 5}: the list with its 0, and 5 as the primary id.
        QVERIFY(stored);
        TestModel esr = esrTest();
        esr.sampleTypeIds = stored->sampleTypeIds;
        esr.sampleTypeId = stored->sampleTypeId;
        QCOMPARE(esr.sampleTypeIds, (QList<qint64>{0, 5}));
        QCOMPARE(esr.sampleTypeId, std::optional<qint64>(5));
        TestEditorForm::openEdit(screen.get(), screen->state(), esr);
        TestEditorForm *form = nullptr;
        QTRY_VERIFY((form = screen->findChild<TestEditorForm *>()));
        const QString line = QStringLiteral("The sample type id 0 stored for this test could not be read: saving leaves it "
                                            "out of the test's sample types.");
        auto *shown = form->findChild<QLabel *>("noticeText");
        QCOMPARE(shown->text(), line);
        // isVisibleTo asks whether the label would show if the form did, so the result does not
        // hang on the dialog's own state.
        QVERIFY(shown->isVisibleTo(form));
        auto *type = form->findChild<QComboBox *>("editorSampleType");
        // The dropdown holds one sample type and shows the primary one, which is 5.
        QCOMPARE(type->currentText(), QStringLiteral("Serum"));

        screen->findChild<StandardDialog *>()->findChild<QPushButton *>("dialogPrimary")->click();
        // errorText() is empty until the refusal has come back, so this also waits for the request
        // to be finished.
        QTRY_VERIFY(form->errorText());
        QCOMPARE(server().requests("PUT", path).size(), 1);
        const QJsonObject body = server().requests("PUT", path).first().json();
        // The stored list was {0, 5}; the 0 is left out as the notice said, and 5 remains.
        QCOMPARE(body.value("sample_type_ids"), QJsonValue(QJsonArray{5}));
        QCOMPARE(body.value("sample_type_id"), QJsonValue(5));
        QCOMPARE(shown->text(), line);
        QVERIFY(shown->isVisibleTo(form));

        // One choice in the dropdown replaces the whole list: {0, 5} becomes {6}. The id that
        // could not be read is then gone, and the notice with it.
        type->setCurrentIndex(type->findText(QStringLiteral("Urine")));
        Q_EMIT type->activated(type->currentIndex());
        QVERIFY(!form->noticeText());
        QVERIFY(!shown->isVisibleTo(form));
        QCOMPARE(RecordId::json(form->draft().sampleTypeIds), QJsonArray{6});
    }

    // An edit that changes nothing sends what the test has: a test in no profile stays in
    // none, and one without a test master is not filed under the first the list holds. The
    // form shows the master it lacks as not chosen, refuses the save in its box until the
    // desk picks one, and sends nothing before that.
    void untouchedEditSendsWhatTheTestHas_data()
    {
        // Optional columns keep "the test has none" apart from an id. A plain number would need
        // some value to mean none, which is just what the form must not make up.
        QTest::addColumn<std::optional<qint64>>("master");
        QTest::addColumn<std::optional<qint64>>("profile");
        QTest::addColumn<bool>("mastersListed");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QJsonValue>("sentMaster");
        QTest::addColumn<QJsonValue>("sentProfile");
        const QString noMaster = QStringLiteral("This test has no test master. Choose its Test Master before saving.");
        const QJsonValue none(QJsonValue::Null);
        QTest::newRow("both given") << std::optional<qint64>(9) << std::optional<qint64>(21) << true << QString()
                                    << QJsonValue(9) << QJsonValue(21);
        QTest::newRow("no profile") << std::optional<qint64>(9) << std::optional<qint64>() << true << QString()
                                    << QJsonValue(9) << none;
        QTest::newRow("no master: the desk picks one") << std::optional<qint64>() << std::optional<qint64>(21) << true
                                                       << noMaster << QJsonValue(9) << QJsonValue(21);
        QTest::newRow("neither") << std::optional<qint64>() << std::optional<qint64>() << true << noMaster << QJsonValue(9)
                                 << none;
        // With no master to pick, the test ends at the refusal, so the last two columns are
        // placeholders and are not compared.
        QTest::newRow("no master, none listed to pick")
            << std::optional<qint64>() << std::optional<qint64>() << false
            << QStringLiteral("This test has no test master, and no test master is listed to choose from. Reload the "
                              "test masters, then choose its Test Master before saving.")
            << QJsonValue() << QJsonValue();
    }
    void untouchedEditSendsWhatTheTestHas()
    {
        QFETCH(std::optional<qint64>, master);
        QFETCH(std::optional<qint64>, profile);
        QFETCH(bool, mastersListed);
        QFETCH(QString, refusal);
        QFETCH(QJsonValue, sentMaster);
        QFETCH(QJsonValue, sentProfile);
        // The test's own master, 9, is second in the list. A form that fell back on the first
        // entry would show Haematology and send 4, and so be caught; the profiles 20 and 21 below
        // are arranged the same way.
        const QJsonArray masters{QJsonObject{{"id", 4}, {"name", "Haematology"}}, QJsonObject{{"id", 9}, {"name", "Biochemistry"}}};
        server().onJson("GET", "/api/pathology/departments", 200, listBody(mastersListed ? masters : QJsonArray{}));
        server().onJson("GET", "/api/pathology/test-packages", 200,
                        listBody(QJsonArray{QJsonObject{{"id", 20}, {"name", "Fever Profile"}},
                                            QJsonObject{{"id", 21}, {"name", "Anaemia Profile"}}}));
        const QString path = testsPath + QStringLiteral("/11");
        server().onJson("PUT", path, 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        // Both lists must be in before the form opens, since its dropdowns are filled from them.
        // For the row without masters the expected size is 0.
        QTRY_COMPARE(screen->state().packages().size(), 2);
        QTRY_COMPARE(screen->state().departments().size(), mastersListed ? 2 : 0);
        TestModel esr = esrTest();
        // Replaces the master 4 that esrTest() sets, with nullopt in the rows where the test has
        // none.
        esr.departmentId = master;
        esr.testPackageId = profile;
        TestEditorForm::openEdit(screen.get(), screen->state(), esr);
        TestEditorForm *form = nullptr;
        QTRY_VERIFY((form = screen->findChild<TestEditorForm *>()));
        auto *masterBox = form->findChild<QComboBox *>("editorMaster");
        auto *profileBox = form->findChild<QComboBox *>("editorProfile");
        // Read before the first save and before anything is picked, because the boxes change
        // further down. The comparison comes at the end.
        const QStringList shown{masterBox->currentText(), profileBox->currentText()};
        QPushButton *update = screen->findChild<StandardDialog *>()->findChild<QPushButton *>("dialogPrimary");
        update->click();

        if (!refusal.isEmpty()) {
            QTRY_COMPARE(form->errorText(), std::optional<QString>(refusal));
            // A request sent by mistake would need a moment to arrive; without the wait the count
            // of 0 would prove little.
            QTest::qWait(50);
            QCOMPARE(server().requests("PUT", path).size(), 0);
            QVERIFY(!form->isClosed());
            // Nothing can be picked in this row. Both boxes must be blank, and the test ends with
            // the form still open.
            if (!mastersListed) {
                QCOMPARE(shown, (QStringList{QString(), QString()}));
                return;
            }
            masterBox->setCurrentIndex(masterBox->findText(QStringLiteral("Biochemistry")));
            // As setCurrentIndex alone does not count as the user's choice, activated is sent too.
            // The choice must also clear the refusal.
            Q_EMIT masterBox->activated(masterBox->currentIndex());
            QVERIFY(!form->errorText());
            update->click();
        }
        QTRY_COMPARE(server().requests("PUT", path).size(), 1);
        const QJsonObject body = server().requests("PUT", path).first().json();
        // A missing key would read as undefined, which is not equal to null. The "no profile" row
        // therefore asks for the field to be sent, with null in it.
        QCOMPARE(body.value("department_id"), sentMaster);
        QCOMPARE(body.value("test_package_id"), sentProfile);
        // What the form showed before anything was picked: the test's own, or nothing.
        QCOMPARE(shown, (QStringList{master ? QStringLiteral("Biochemistry") : QString(),
                                     profile ? QStringLiteral("Anaemia Profile") : QString()}));
    }

    // A refused save keeps the editor open with what was typed and the server's words in
    // its red box; the next save that is done closes it and says so.
    void failedSaveKeepsEditorOpen()
    {
        // Refused with a message, which must appear behind the form's own words.
        server().onJson("POST", testsPath, 422, QJsonObject{{"message", "The code has already been taken."}});
        auto screen = showScreen();
        screen->findChild<QPushButton *>("addTestParameter")->click();
        TestEditorForm *form = nullptr;
        QTRY_VERIFY((form = screen->findChild<TestEditorForm *>()));
        auto *name = form->findChild<QLineEdit *>("editorName");
        QTest::keyClicks(name, QStringLiteral("Serum Iron"));
        screen->findChild<StandardDialog *>()->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(form->errorText(),
                     std::optional<QString>(QStringLiteral("The server did not save the test parameter: The code has already been taken.")));
        QVERIFY(!form->isClosed());
        QCOMPARE(name->text(), QStringLiteral("Serum Iron"));
        // Nobody chose a master here: 4 is what the add form starts with, and it must survive the
        // refusal like the typed name.
        QCOMPARE(form->draft().departmentId, RecordId::of(4));

        // Replaces the refusal, so the same form can be sent again unchanged.
        server().onJson("POST", testsPath, 201, QJsonObject{{"success", true}});
        // Closing may delete the form, so it is watched through a QPointer; the bare pointer must
        // not be used after the next click.
        QPointer<TestEditorForm> guard(form);
        screen->findChild<StandardDialog *>()->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_VERIFY(guard.isNull() || guard->isClosed());
        QTRY_COMPARE(barText(screen.get()), QStringLiteral("Test Parameter created successfully!"));
        // One refused and one accepted request. The name in the last one shows that the typed text
        // was sent again without being typed anew.
        QCOMPARE(server().requests("POST", testsPath).size(), 2);
        QCOMPARE(server().requests("POST", testsPath).last().json().value("name").toString(), QStringLiteral("Serum Iron"));
    }

    // The bulk delete acts on the selected rows the view shows, names them in its question,
    // sends one DELETE after another and reports the count.
    void bulkDelete_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("named");
        QTest::addColumn<QStringList>("deleted");
        QTest::addColumn<QString>("message");
        // The refused test 12 stands in the middle: 11 after it must still be asked for, so one
        // refusal does not end the run. Two of three are then reported as deleted.
        QTest::newRow("three, one refused")
            << "" << "Delete 3 Test Parameters?" << QStringList{"Serum LDH", "CRP", "ESR"}
            << QStringList{"/api/pathology/tests/13", "/api/pathology/tests/12", "/api/pathology/tests/11"}
            << "2 Test Parameter(s) deleted successfully.";
        // "e" is found in "Serum LDH" and "ESR" but not in "CRP", so 12 stays selected but hidden
        // and must be neither named nor deleted.
        QTest::newRow("one hidden by the search")
            << "e" << "Delete 2 Test Parameters?" << QStringList{"Serum LDH", "ESR"}
            << QStringList{"/api/pathology/tests/13", "/api/pathology/tests/11"} << "2 Test Parameter(s) deleted successfully.";
        QTest::newRow("two hidden by the search")
            << "serum" << "Delete 1 Test Parameters?" << QStringList{"Serum LDH"} << QStringList{"/api/pathology/tests/13"}
            << "1 Test Parameter(s) deleted successfully.";
    }
    void bulkDelete()
    {
        QFETCH(QString, search);
        QFETCH(QString, title);
        QFETCH(QStringList, named);
        QFETCH(QStringList, deleted);
        QFETCH(QString, message);
        server().onJson("DELETE", "/api/pathology/tests/{id}", 200, QJsonObject{{"success", true}});
        // The answer for 12 has to win over the general one for {id}, so that exactly this test is
        // refused.
        server().onJson("DELETE", "/api/pathology/tests/12", 422, QJsonObject{{"message", "Test is used in bookings."}});
        auto screen = showScreen();
        auto *view = screen->findChild<TestsView *>();
        // Selected before the search is typed, so the search can hide rows that are already
        // selected.
        view->model()->setSelectedIds({13, 12, 11});
        screen->findChild<QLineEdit *>("testsSearch")->setText(search);
        auto *bulk = screen->findChild<QPushButton *>("bulkDeleteTests");
        QCOMPARE(bulk->text(), QStringLiteral("Delete Selected (%1)").arg(named.size()));
        bulk->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->title(), title);
        const QString text = question->findChild<QLabel *>("dialogMessage")->text();
        // The bullet before the name makes sure it is found as an entry of the list and not
        // somewhere else in the question. Names that are hidden must be absent.
        for (const QString &name : {QStringLiteral("ESR"), QStringLiteral("CRP"), QStringLiteral("Serum LDH")})
            QCOMPARE(text.contains(QStringLiteral("\u2022 ") + name), named.contains(name));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), QStringLiteral("Delete (%1)").arg(named.size()));
        question->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(barText(screen.get()), message);
        // Refused requests are recorded too, so this is the list of what was asked for, in order,
        // not of what was deleted.
        QCOMPARE(deletedPaths(), deleted);
        // The whole selection is dropped afterwards, including rows the search had hidden. With
        // nothing selected, the button goes as well.
        QVERIFY(screen->state().testsView.selectedIds.isEmpty());
        QVERIFY(!bulk->isVisible());
        // The refusal is a second message that waits behind the count, so the count is dismissed
        // to bring it up.
        if (named.contains(QStringLiteral("CRP"))) {
            MessageBar::forWindow(screen.get(), false)->dismissCurrent();
            QTRY_COMPARE(barText(screen.get()), QStringLiteral("Not deleted: CRP: Test is used in bookings."));
        }
    }

    // Tests the server sent without a usable id show the "No Entry ID" badge, keep keys of
    // their own, offer neither edit nor delete in the table, the menu or the cards, and are
    // never ticked: "Select page" passes over them and the bulk delete counts only the rest.
    void testsWithoutAnIdAreNeitherChangedNorTicked_data()
    {
        QTest::addColumn<QJsonValue>("id");
        QTest::newRow("0") << QJsonValue(0);
        QTest::newRow("-3") << QJsonValue(-3);
    }
    void testsWithoutAnIdAreNeitherChangedNorTicked()
    {
        QFETCH(QJsonValue, id);
        // Used twice below, so two rows share the same unusable id. A key made from the id alone
        // would be the same for both.
        const QJsonObject nameless{{"id", id}, {"name", "ESR"}, {"short_name", "ESR"}};
        server().onJson("GET", testsPath, 200, listBody(QJsonArray{nameless, nameless, threeTests.at(2)}));
        server().onJson("DELETE", "/api/pathology/tests/{id}", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        auto *view = screen->findChild<TestsView *>();
        ListPage *list = view->list();
        QTRY_COMPARE(list->pages()->rowCount(), 3);
        const QModelIndex first = list->pages()->index(0, TestsTableModel::Actions);
        QCOMPARE(first.data(ListRoles::PillText).toString(), QStringLiteral("No Entry ID"));
        // Equal keys would let the list take one row for the other, for example when it keeps the
        // current row through a reload.
        QVERIFY(list->pages()->index(0, 0).data(ListRoles::RowKey) != list->pages()->index(1, 0).data(ListRoles::RowKey));
        // Actions 0 and 1 are edit and delete. The third row, with id 13, shows that they are off
        // for the row and not for the whole list.
        for (int i : {0, 1}) {
            QVERIFY(!list->rowActions()->isEnabled(i, first));
            QVERIFY(list->rowActions()->isEnabled(i, list->pages()->index(2, TestsTableModel::Actions)));
        }
        auto *table = screen->findChild<RecordTableView *>("testsTable");
        table->setFocus();
        table->setCurrentIndex(list->pages()->index(1, TestsTableModel::Name));
        // Return and Delete are the keyboard's way to edit and delete, and must be stopped just
        // like the buttons.
        QTest::keyClick(table, Qt::Key_Return);
        QTest::keyClick(table, Qt::Key_Delete);
        // Gives anything that was queued by the keys a chance to open before the test looks for
        // it.
        QCoreApplication::processEvents();
        QVERIFY(!screen->findChild<TestEditorForm *>());
        QVERIFY(!screen->findChild<StandardDialog *>());

        screen->findChild<QCheckBox *>("selectPage")->click();
        QCOMPARE(screen->state().testsView.selectedIds, QList<qint64>{13});
        QCOMPARE(screen->findChild<QPushButton *>("bulkDeleteTests")->text(), QStringLiteral("Delete Selected (1)"));
        // The box reads as fully checked with one of three rows ticked, because rows that cannot
        // be ticked do not count towards the page.
        QVERIFY(screen->findChild<QCheckBox *>("selectPage")->isChecked());

        screen->findChild<QToolButton *>("testsDisplaySwitch")->click();
        QWidget *card = nullptr;
        // The visible card is sought by its button's accessible name. Both nameless tests are
        // called ESR, and either will do.
        QTRY_VERIFY((card = [&]() -> QWidget * {
            for (QPushButton *b : screen->findChildren<QPushButton *>("cardEdit"))
                if (b->isVisible() && b->accessibleName() == QStringLiteral("Edit ESR"))
                    return b->parentWidget();
            return nullptr;
        }()));
        // The buttons stay in sight but are disabled, whereas the cards of the built-in examples
        // hide theirs.
        QVERIFY(!card->findChild<QPushButton *>("cardEdit")->isEnabled());
        QVERIFY(!card->findChild<QPushButton *>("cardDelete")->isEnabled());
        QVERIFY(!card->findChild<QCheckBox *>("cardSelect")->isEnabled());
        QVERIFY(deletedPaths().isEmpty());
    }

    // The edit of a test the server sent without a usable id opens no form, says why, and
    // sends nothing: saved, it would change no test, or go out as a new one.
    void editOfATestWithoutAnIdSendsNothing_data()
    {
        QTest::addColumn<QJsonValue>("id");   // undefined: no "id" at all
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("0") << QJsonValue(0);
        QTest::newRow("-3") << QJsonValue(-3);
    }
    void editOfATestWithoutAnIdSendsNothing()
    {
        QFETCH(QJsonValue, id);
        QJsonObject json{{"name", "ESR"}, {"short_name", "ESR"}, {"department_id", 4}};
        // "missing" leaves the key out altogether, so an absent id and a bad one are both tried.
        if (!id.isUndefined())
            json.insert("id", id);
        // The reading accepts such a test, since it can still be listed. The refusal comes later,
        // when a draft for an edit is asked for.
        const std::optional<TestModel> test = TestModel::fromJson(json);
        QVERIFY(test);
        // The draft is refused by itself, before any form is involved; openEdit below must then
        // report that instead of opening.
        QVERIFY(!TestEditorDraft::forEdit(*test, {}));
        // Both ways a save could go out are answered with success, so a request sent by mistake
        // would go through smoothly and be seen in the record.
        server().on("PUT", testsPath + QStringLiteral("/{id}"), FakeResponse::json(200, QJsonObject{{"success", true}}));
        server().onJson("POST", testsPath, 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        QVERIFY(!TestEditorForm::openEdit(screen.get(), screen->state(), *test));
        QVERIFY(!screen->findChild<TestEditorForm *>());
        QVERIFY(sawBar(screen.get(), RecordId::reason(QStringLiteral("test")), MessageBar::Kind::failure));
        QTest::qWait(50);
        // The lists are loaded with GET; a request of another kind would be a save or a delete
        // that should not have happened.
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method == QLatin1String("GET"), qPrintable(r.method + QLatin1Char(' ') + r.path));
    }

    // Deleting one test says what became of it: deleted, refused with the server's words, or
    // not known (it may have gone; the list is reloaded).
    void deleteSaysTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("shown");
        QTest::newRow("deleted") << 200 << "Test Parameter deleted successfully.";
        QTest::newRow("refused") << 422 << "The test parameter was not deleted: Test is used in bookings.";
        // A 500 leaves open whether the test was deleted before the server failed, so the words
        // must not claim either. The name is put in for %1 in the test body.
        QTest::newRow("not known") << 500
                                   << "No clear answer from the server: %1 may have been deleted. The list was reloaded; "
                                      "check it before trying again.";
    }
    void deleteSaysTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(QString, shown);
        // The 500 carries the same message as the refusal, yet its expected text leaves the
        // message out: the status decides which words are used.
        const QJsonObject body = status == 200 ? QJsonObject{{"success", true}}
                                               : QJsonObject{{"success", false}, {"message", "Test is used in bookings."}};
        server().onJson("DELETE", "/api/pathology/tests/{id}", status, body);
        auto screen = showScreen();
        auto *view = screen->findChild<TestsView *>();
        auto *table = screen->findChild<RecordTableView *>("testsTable");
        // Which test comes first depends on the view's order, so its id is read from the row and
        // its name looked up in the state.
        const QModelIndex first = view->list()->pages()->index(0, TestsTableModel::Name);
        const qint64 id = first.data(TestsTableModel::TestIdRole).toLongLong();
        QString name;
        for (const TestModel &t : screen->state().tests())
            if (t.id == id)
                name = t.name;
        table->setFocus();
        table->setCurrentIndex(first);
        QTest::keyClick(table, Qt::Key_Delete);
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        // Set up before the click, so the message is caught even if it is shown and replaced
        // quickly. The first one after the click is compared.
        QSignalSpy said(MessageBar::forWindow(screen.get()), &MessageBar::messageShown);
        question->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_VERIFY(!said.isEmpty());
        // The name is filled in only where the text has a place for it, as arg() without a place
        // marker prints a warning.
        QCOMPARE(said.first().first().toString(), shown.contains(QLatin1String("%1")) ? shown.arg(name) : shown);
        QCOMPARE(deletedPaths().size(), 1);
    }

    // When the tests cannot be loaded, the view says its rows are built-in examples, not the
    // laboratory's. Their rows offer no edit, delete or tick (their action cell says
    // "Example"), the list no "Select all listed", their cards no buttons; Enter, Delete and
    // the export send nothing; Retry brings the laboratory's list, which offers them all.
    void builtInExamplesAreRefused()
    {
        // The first load fails, so there is no earlier list to keep and the built-in rows take its
        // place.
        server().onJson("GET", testsPath, 500, QJsonObject{{"message", "Database offline"}});
        auto screen = showScreen();
        auto *view = screen->findChild<TestsView *>();
        LoadFailureBar *bar = view->failureBar();
        QVERIFY(bar->isVisible());
        // The view's own explanation comes first and the server's message follows on a new line.
        QCOMPARE(bar->text(), QStringLiteral("The laboratory's tests could not be loaded. The tests below are built-in examples, "
                                             "not your laboratory's: they cannot be edited or deleted.\nDatabase offline"));
        QCOMPARE(view->list()->pages()->rowCount(), 12);

        auto *table = screen->findChild<RecordTableView *>("testsTable");
        QTRY_VERIFY(table->isVisible());
        const QAbstractItemModel *rows = view->list()->pages();
        // Every example row is checked, for the words in its action cell, the tick and both
        // actions.
        for (int row = 0; row < rows->rowCount(); ++row) {
            QCOMPARE(rows->index(row, TestsTableModel::Actions).data(ListRoles::PillText).toString(), QStringLiteral("Example"));
            QVERIFY(!ListPage::takesTick(rows->index(row, TestsTableModel::Select)));
            for (int action = 0; action < 2; ++action)
                QVERIFY(!view->list()->rowActions()->isEnabled(action, rows->index(row, TestsTableModel::Name)));
        }
        QVERIFY(!screen->findChild<QCheckBox *>("selectPage")->isVisible());
        // A tick could be set by mouse or by keyboard, so both are tried: a click in the middle of
        // the tick cell, then Space on the row.
        const QRect tick = table->visualRect(rows->index(0, TestsTableModel::Select));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, tick.center());
        table->setFocus();
        table->setCurrentIndex(rows->index(0, TestsTableModel::Name));
        QTest::keyClick(table, Qt::Key_Space);
        QCOMPARE(screen->state().testsView.selectedIds.size(), 0);
        QTest::keyClick(table, Qt::Key_Return);
        QTest::keyClick(table, Qt::Key_Delete);
        // Leaves time for a form or a question that opens late, so that their absence below means
        // something.
        QTest::qWait(50);
        QVERIFY(!screen->findChild<TestEditorForm *>());
        QVERIFY(!screen->findChild<StandardDialog *>());
        QVERIFY(!screen->findChild<QPushButton *>("bulkDeleteTests")->isVisible());
        // An export of the examples could be mistaken for the laboratory's catalogue, so it is
        // refused with a message and no save dialog appears.
        screen->findChild<QPushButton *>("downloadExcel")->click();
        QVERIFY(sawBar(screen.get(), QStringLiteral("The laboratory's tests are not loaded: there is nothing to export."),
                       MessageBar::Kind::failure));
        QVERIFY(!screen->findChild<QPushButton *>("exportSave"));

        screen->findChild<QToolButton *>("testsDisplaySwitch")->click();
        QTRY_VERIFY(!screen->findChildren<QPushButton *>("cardEdit").isEmpty());
        // isHidden is asked because a button is also not visible when its card is out of sight.
        // Here the buttons themselves must have been hidden.
        for (const char *name : {"cardEdit", "cardDelete"})
            for (QPushButton *button : screen->findChildren<QPushButton *>(QLatin1String(name)))
                QVERIFY2(button->isHidden(), name);
        for (QCheckBox *box : screen->findChildren<QCheckBox *>("cardSelect"))
            QVERIFY(box->isHidden());
        // After every key, click and export above, the server must have seen nothing but loads.
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(r.method == QLatin1String("GET"), qPrintable(r.method + QLatin1Char(' ') + r.path));

        // The same address now answers with the real list, so "Retry" can succeed.
        server().onJson("GET", testsPath, 200, listBody(threeTests));
        bar->retryButton()->click();
        QTRY_COMPARE(view->list()->pages()->rowCount(), 3);
        // The rows can arrive before the other lists have finished, so the end of loading is
        // awaited before the bar is judged.
        QTRY_VERIFY(!screen->state().isLoading());
        QVERIFY(!bar->isVisible());
        // Cards made for the examples must not keep their hidden buttons once they show the
        // laboratory's tests.
        QVERIFY(screen->findChildren<QPushButton *>("cardEdit").first()->isEnabled());
        QVERIFY(!screen->findChildren<QPushButton *>("cardEdit").first()->isHidden());
        QVERIFY(screen->findChild<QCheckBox *>("selectPage")->isVisible());
        QVERIFY(ListPage::takesTick(view->list()->pages()->index(0, TestsTableModel::Select)));
    }

    // A reload that fails says so over the rows it keeps; when the list it keeps is empty,
    // the view shows the failure with Retry, not "no tests found".
    void failedReloadIsSaid_data()
    {
        QTest::addColumn<QJsonArray>("first");
        QTest::newRow("rows kept") << threeTests;
        QTest::newRow("empty list") << QJsonArray{};
    }
    void failedReloadIsSaid()
    {
        QFETCH(QJsonArray, first);
        // The first request gets the list and the second the failure, so the reload fails with
        // something already loaded.
        server().onSequence("GET", testsPath, {FakeResponse::json(200, listBody(first)),
                                               FakeResponse::json(503, QJsonObject{{"message", "Maintenance until 6 pm"}})});
        auto screen = showScreen();
        auto *view = screen->findChild<TestsView *>();
        StateView *face = view->list()->stateView();
        // Holds in both rows: the empty face for the empty list, and another face when there are
        // rows.
        QCOMPARE(face->face() == StateView::Face::empty, first.isEmpty());
        QVERIFY(!view->failureBar()->isVisible());

        screen->findChild<QToolButton *>("testManagementRefresh")->click();
        // Both waits are needed. isLoading() is also false before the reload has begun, so the
        // second request is awaited first.
        QTRY_COMPARE(server().requests("GET", testsPath).size(), 2);
        QTRY_VERIFY(!screen->state().isLoading());
        // "No tests found" after a failed reload would state something the server did not say.
        QVERIFY(face->face() != StateView::Face::empty);
        if (!first.isEmpty()) {
            QVERIFY(view->failureBar()->isVisible());
            QCOMPARE(view->failureBar()->text(),
                     QStringLiteral("The tests could not be reloaded; the list shows what was loaded before.\nMaintenance until 6 pm"));
            QCOMPARE(view->list()->pages()->rowCount(), 3);
            QCOMPARE(face->face(), StateView::Face::content);
            return;
        }
        // Without rows there is nothing for a bar to stand over, so the failure fills the view and
        // the bar stays away.
        QVERIFY(!view->failureBar()->isVisible());
        QCOMPARE(face->face(), StateView::Face::failed);
        QCOMPARE(face->errorText(), QStringLiteral("Maintenance until 6 pm"));
        server().onJson("GET", testsPath, 200, listBody(threeTests));
        // This "Retry" belongs to the failed face and not to the bar, so it is a second way to the
        // same reload.
        QTest::mouseClick(face->findChild<QAbstractButton *>("stateRetry"), Qt::LeftButton);
        QTRY_COMPARE(view->list()->pages()->rowCount(), 3);
        QTRY_COMPARE(face->face(), StateView::Face::content);
    }

    // The pull is done only when the server says "success": true; otherwise the red bar
    // holds the failure text and the server's words, no result is shown and nothing
    // is reloaded.
    void pullNotConfirmed_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("shown");
        // The counts look like a success, but "success" is missing, so it is not taken for one.
        // With no message from the server the text ends without a colon.
        QTest::newRow("success missing") << QJsonObject{{"stats", QJsonObject{{"tests_added", 3}}}}
                                         << "Failed to fetch catalog from Super Admin";
        QTest::newRow("success missing, with message") << QJsonObject{{"message", "Sync queued for tonight"}}
                                                       << "Failed to fetch catalog from Super Admin: Sync queued for tonight";
        QTest::newRow("success false") << QJsonObject{{"success", false}, {"message", "Master catalogue locked"}}
                                       << "Failed to fetch catalog from Super Admin: Master catalogue locked";
    }
    void pullNotConfirmed()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, shown);
        // The HTTP status is 200 in each row, so the decision must come from the body.
        server().onJson("POST", "/api/pathology/tests/fetch-from-super-admin", 200, answer);
        auto screen = showScreen();
        screen->findChild<QPushButton *>("masterPullButton")->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        question->findChild<QPushButton *>("dialogPrimary")->click();
        QVERIFY(sawBar(screen.get(), shown, MessageBar::Kind::failure));
        QVERIFY(!screen->findChild<QLabel *>("masterPullMessage"));
        QCOMPARE(server().requests("POST", "/api/pathology/tests/fetch-from-super-admin").size(), 1);
        // One request is the screen's first load. A confirmed pull leads to a second one, as
        // pullShowsResult checks.
        QCOMPARE(server().requests("GET", testsPath).size(), 1);
    }

    // Saving writes the export under the chosen name, with ".csv" added when it has none.
    void exportSavesFile()
    {
        QTemporaryDir dir;
        FakeFileDialogs dialogs;
        // The chosen name has no ending, so the file expected below is "catalogue.csv".
        dialogs.answer = dir.filePath(QStringLiteral("catalogue"));
        FileDialogs::setInstance(&dialogs);
        auto screen = showScreen();
        screen->findChild<QPushButton *>("downloadExcel")->click();
        QPushButton *save = nullptr;
        // The click on the download button does not save yet: a dialog with its own save button
        // comes first.
        QTRY_VERIFY((save = screen->findChild<QPushButton *>("exportSave")));
        save->click();
        QTRY_COMPARE(barText(screen.get()), QStringLiteral("Saved CSV: catalogue.csv"));
        QCOMPARE(dialogs.suggested, QStringList{QStringLiteral("tests_catalog.csv")});
        QFile file(dir.filePath(QStringLiteral("catalogue.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is compared with the export text made from the same loaded tests, so this
        // checks the writing and not the format.
        QCOMPARE(QString::fromUtf8(file.readAll()), TestCatalogCsv::exportText(screen->state().tests()));
    }

    // A row whose price cannot be read keeps the import from being sent until it is mended.
    void importRefusesUnreadablePrice()
    {
        server().onJson("POST", "/api/pathology/tests/import-json", 200, QJsonObject{{"success", true}, {"message", "1 imported"}});
        auto screen = showScreen();
        screen->findChild<QPushButton *>("uploadExcel")->click();
        TestImportDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<TestImportDialog *>()));
        auto *confirm = dialog->findChild<QPushButton *>("importConfirm");
        // With no rows at all there is nothing to send, so the button starts disabled.
        QVERIFY(!confirm->isEnabled());
        // The price is the seventh field. "Rs. twelve" has no number in it, so the row is counted
        // as not valid rather than sent with a price of 0.
        dialog->setText(QStringLiteral("Bio,,Iron,FE,,FE01,Rs. twelve,ug/dL"));
        QVERIFY(!confirm->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>("importBadge")->text(), QStringLiteral("0 Valid Rows Detected, 1 not valid"));
        // click() does nothing on a disabled button; the count of requests confirms that no other
        // path sends the rows.
        confirm->click();
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-json").size(), 0);
        // The text replaces what was there. "Rs. 1200" is readable: the currency mark is passed
        // over and 1200 is sent as a number.
        dialog->setText(QStringLiteral("Bio,,Iron,FE,,FE01,Rs. 1200,ug/dL"));
        QVERIFY(confirm->isEnabled());
        QCOMPARE(confirm->accessibleName(), QStringLiteral("Confirm & Import (1)"));
        confirm->click();
        QTRY_COMPARE(barText(screen.get()), QStringLiteral("1 imported"));
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-json").first().json().value("tests").toArray().first()
                     .toObject().value("price").toDouble(),
                 1200.0);
    }

    // While rows that are not valid hold the import back, the words beside its button say
    // why and what to do; with every row valid they are gone.
    void importSaysWhyItIsOff_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        const QString good = QStringLiteral("Bio,,Iron,FE,,FE01,120,ug/dL");
        const QString bad = QStringLiteral("Bio,,Zinc,ZN,,ZN01,twelve,ug/dL");
        // The same good row twice is accepted, so a repeated row is no reason to hold the import
        // back.
        QTest::newRow("all valid") << good + QLatin1Char('\n') + good << QString();
        QTest::newRow("one not valid") << good + QLatin1Char('\n') + bad << QStringLiteral("1 row is not valid: fix or remove it");
        // The bad rows stand around a good one. The wording changes with the count: "row is" and
        // "it" for one, "rows are" and "them" for two.
        QTest::newRow("two not valid") << bad + QLatin1Char('\n') + good + QLatin1Char('\n') + bad
                                       << QStringLiteral("2 rows are not valid: fix or remove them");
    }
    void importSaysWhyItIsOff()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        auto screen = showScreen();
        screen->findChild<QPushButton *>("uploadExcel")->click();
        TestImportDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<TestImportDialog *>()));
        dialog->setText(text);
        auto *confirm = dialog->findChild<QPushButton *>("importConfirm");
        auto *words = dialog->findChild<QLabel *>("importBlockedReason");
        QVERIFY(words);
        QCOMPARE(confirm->isEnabled(), reason.isEmpty());
        QCOMPARE(words->isVisible(), !reason.isEmpty());
        if (!reason.isEmpty())
            QCOMPARE(words->text(), reason);
        // The reason is also the button's description, so it reaches someone who hears the button
        // and does not see the words beside it. It must be empty again when nothing blocks the
        // import.
        QCOMPARE(confirm->accessibleDescription(), reason);
    }

    // A stray double quote, pasted or in a picked .csv file, spoils its own line only: the
    // preview keeps every line as a row, the spoiled one is not valid and stops the import;
    // once mended, every row is sent.
    void importKeepsEachLineApart_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("pasted") << false;
        QTest::newRow("picked file") << true;
    }
    void importKeepsEachLineApart()
    {
        QFETCH(bool, fromFile);
        server().onJson("POST", "/api/pathology/tests/import-json", 200, QJsonObject{{"success", true}, {"message", "3 imported"}});
        auto screen = showScreen();
        screen->findChild<QPushButton *>("uploadExcel")->click();
        TestImportDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<TestImportDialog *>()));
        auto *confirm = dialog->findChild<QPushButton *>("importConfirm");
        // Gives the same text either way, so pasted rows and rows from a file must be read alike.
        const auto give = [&](const QString &text) {
            if (fromFile)
                dialog->takeFile(QStringLiteral("tests.csv"), text.toUtf8());
            else
                dialog->setText(text);
        };
        // The quote after "Tube 5" is never closed. In CSV a quoted field may run across line
        // ends, so a reader that took it as an opening quote would swallow the CRP line as well.
        const QString lines = QStringLiteral("Bio,,ESR,E,,C1,90,mm/hr\n"
                                             "Bio,,Tube 5\" long,T,,C2,50,cm\n"
                                             "Bio,,CRP,C,,C3,120,mg/L");
        give(lines);
        QStringList preview;
        for (int i = 0; i < dialog->findChild<QListWidget *>("importPreview")->count(); ++i)
            preview << dialog->findChild<QListWidget *>("importPreview")->item(i)->text();
        // The spoiled line keeps its number and its place. The rest of it is shown in one piece,
        // since its commas can no longer be relied on to part the fields.
        QCOMPARE(preview, (QStringList{"1. ESR    mm/hr    Valid",
                                       "2. Tube 5 long,T,,C2,50,cm        Not readable: a double quote is out of place",
                                       "3. CRP    mg/L    Valid"}));
        QCOMPARE(dialog->findChild<QLabel *>("importBadge")->text(), QStringLiteral("2 Valid Rows Detected, 1 not valid"));
        // The count on the button covers valid rows alone, and is 2 even while the button is
        // disabled by the third.
        QCOMPARE(confirm->accessibleName(), QStringLiteral("Confirm & Import (2)"));
        QVERIFY(!confirm->isEnabled());
        confirm->click();
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-json").size(), 0);

        // Mended as CSV asks: the field stands in quotes and the quote inside it is doubled, so
        // "Tube 5"" long" is read as Tube 5" long.
        give(QString(lines).replace(QStringLiteral("Tube 5\" long"), QStringLiteral("\"Tube 5\"\" long\"")));
        QCOMPARE(confirm->accessibleName(), QStringLiteral("Confirm & Import (3)"));
        QVERIFY(confirm->isEnabled());
        confirm->click();
        QTRY_COMPARE(barText(screen.get()), QStringLiteral("3 imported"));
        const QJsonArray sent = server().requests("POST", "/api/pathology/tests/import-json").first().json().value("tests").toArray();
        QStringList names;
        QList<double> prices;
        for (const QJsonValue &row : sent) {
            names << row.toObject().value("name").toString();
            prices << row.toObject().value("price").toDouble();
        }
        // Names and prices are compared in order, which shows that no row was lost, joined to
        // another or moved.
        QCOMPARE(names, (QStringList{"ESR", "Tube 5\" long", "CRP"}));
        QCOMPARE(prices, (QList<double>{90, 50, 120}));
    }

    // Only a file that was read is uploaded: with none picked, or a picked one that cannot
    // be read, nothing goes to the server; the dialog still asks for a file, and a file that
    // could not be read says why in a red bar.
    void importSendsNothingWithoutAReadFile_data()
    {
        QTest::addColumn<QString>("picked");   // under the test's own folder; empty: cancelled
        QTest::addColumn<bool>("failureShown");
        QTest::newRow("none picked") << QString() << false;
        QTest::newRow("absent spreadsheet") << QStringLiteral("absent.xlsx") << true;
        QTest::newRow("absent csv") << QStringLiteral("absent.csv") << true;
        QTest::newRow("a folder") << QStringLiteral("folder.xlsx") << true;
    }
    void importSendsNothingWithoutAReadFile()
    {
        QFETCH(QString, picked);
        QFETCH(bool, failureShown);
        QTemporaryDir dir;
        // A folder whose name ends like a spreadsheet: it exists and its ending is accepted, so
        // the failure can come only from reading it.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.xlsx")));
        FakeFileDialogs dialogs;
        dialogs.chosen = picked.isEmpty() ? QString() : dir.filePath(picked);
        FileDialogs::setInstance(&dialogs);
        // Both imports would succeed if they were sent, so a stray request would not be hidden
        // behind an error.
        server().onJson("POST", "/api/pathology/tests/import-excel", 200, QJsonObject{{"success", true}});
        server().onJson("POST", "/api/pathology/tests/import-json", 200, QJsonObject{{"success", true}});
        auto screen = showScreen();
        screen->findChild<QPushButton *>("uploadExcel")->click();
        TestImportDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = screen->findChild<TestImportDialog *>()));
        dialog->findChild<QPushButton *>("importBrowse")->click();
        // Compared as a list, so the order of the offered endings counts as well.
        QCOMPARE(dialogs.offered, (QStringList{"xlsx", "csv", "xls"}));
        // The file chosen could not be read, and the bar says so with the reason (it once
        // blamed the file picker).
        const QString prefix = QStringLiteral("Could not read the file %1: ").arg(picked);
        if (failureShown) {
            QTRY_VERIFY(barText(screen.get()).startsWith(prefix));
            // The prefix alone would name the file but give no reason, so something must follow
            // it.
            QVERIFY(barText(screen.get()).size() > prefix.size());   // the reason follows
        } else {
            // Cancelling is no error. The wait gives a mistaken message time to appear before the
            // bar is found empty.
            QTest::qWait(50);
            QCOMPARE(barText(screen.get()), QString());
        }
        // The dialog must look as if no file had been chosen: the title still invites a choice,
        // and the preview's first row is still the hint.
        QCOMPARE(dialog->findChild<QLabel *>("importFileTitle")->text(),
                 QStringLiteral("Click to Select Excel / CSV File from Device"));
        QCOMPARE(dialog->findChild<QListWidget *>("importPreview")->item(0)->text(),
                 QStringLiteral("No rows parsed yet. Select an Excel / CSV file or paste CSV rows above."));
        auto *confirm = dialog->findChild<QPushButton *>("importConfirm");
        QVERIFY(!confirm->isEnabled());
        // Clicked although disabled, with a wait after it, so that both counts of 0 are taken
        // after an import could have arrived.
        confirm->click();
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-excel").size(), 0);
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-json").size(), 0);
    }

    // The pull asks first, then shows the server's message and counts over reloaded lists.
    void pullShowsResult()
    {
        // The answer has counts for tests alone and no message, so the remaining lines and the
        // text of the result must come from the defaults.
        server().onJson("POST", "/api/pathology/tests/fetch-from-super-admin", 200,
                        QJsonObject{{"success", true}, {"stats", QJsonObject{{"tests_added", 3}, {"tests_updated", 1}}}});
        auto screen = showScreen();
        screen->findChild<QPushButton *>("masterPullButton")->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->title(), QStringLiteral("Refresh from Super Admin"));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), QStringLiteral("Fetch Now"));
        question->findChild<QPushButton *>("dialogPrimary")->click();
        QLabel *message = nullptr;
        QTRY_VERIFY((message = screen->findChild<QLabel *>("masterPullMessage")));
        // The server sent no words of its own, so the built-in sentence is shown.
        QCOMPARE(message->text(), QStringLiteral("All Test Management data refreshed successfully from Super Admin!"));
        QStringList lines;
        for (QLabel *line : screen->findChildren<QLabel *>("masterPullLine"))
            lines << line->accessibleName();
        // "tests_updated" is worded as refreshed. Kinds that the answer does not mention still get
        // a line, with 0 for both counts.
        QCOMPARE(lines, (QStringList{"Tests: 3 added, 1 refreshed", "Profiles: 0 added, 0 refreshed",
                                     "Test Masters: 0 added, 0 refreshed", "Formulas: 0 added, 0 refreshed"}));
        // The first load and the reload after the confirmed pull.
        QCOMPARE(server().requests("GET", testsPath).size(), 2);
    }
};

// Makes a main() with a QApplication, which the widgets need, and runs the private slots as tests;
// the _data slots supply their rows.
QTEST_MAIN(TestUiTestManagement)
#include "tst_ui_testmanagement.moc"
