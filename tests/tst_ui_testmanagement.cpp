#include "models/TestCatalogCsv.h"
#include "models/TestsTableModel.h"
#include "providers/TestManagementState.h"
#include "screens/testmanagement/TestEditorForm.h"
#include "screens/testmanagement/TestImportDialog.h"
#include "screens/testmanagement/TestManagementScreen.h"
#include "screens/testmanagement/TestsView.h"
#include "services/FileDialogs.h"
#include "widgets/AppStyle.h"
#include "widgets/MessageBar.h"
#include "widgets/StandardDialog.h"

#include "LabFixture.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTest>

namespace {

const QString testsPath = QStringLiteral("/api/pathology/tests");

QJsonObject listBody(const QJsonArray &rows) { return QJsonObject{{"success", true}, {"data", rows}}; }

const QJsonArray threeTests{QJsonObject{{"id", 11}, {"name", "ESR"}, {"short_name", "ESR"}},
                            QJsonObject{{"id", 12}, {"name", "CRP"}, {"short_name", "CRP"}},
                            QJsonObject{{"id", 13}, {"name", "Serum LDH"}, {"short_name", "LDH"}}};

QString barText(QWidget *window)
{
    MessageBar *bar = MessageBar::forWindow(window, false);
    return bar ? bar->currentText() : QString();
}

class FakeDialogs final : public FileDialogs {
public:
    std::optional<QString> answer;
    QStringList suggested;
    QCoro::Task<std::optional<QString>> saveFile(QString, QString name, QStringList) override
    {
        suggested << name;
        std::optional<QString> copy = answer;
        co_return copy;
    }
    QCoro::Task<std::optional<QString>> openFile(QString, QStringList) override { co_return std::nullopt; }
    QCoro::Task<std::optional<QString>> pickImage(QString) override { co_return std::nullopt; }
};

} // namespace

class TestUiTestManagement : public QObject {
    Q_OBJECT

    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }

    std::unique_ptr<TestManagementScreen> showScreen(int subTab = 2)
    {
        auto screen = std::make_unique<TestManagementScreen>(new TestManagementState(), subTab);
        screen->resize(1300, 900);
        screen->show();
        [&] {
            QTRY_COMPARE(server().requests("GET", testsPath).size(), 1);
            QTRY_VERIFY(!screen->state().isLoading());
        }();
        return screen;
    }

    QStringList deletedPaths() const
    {
        QStringList paths;
        for (const RecordedRequest &r : server().requests())
            if (r.method == QLatin1String("DELETE"))
                paths << r.path;
        return paths;
    }

private Q_SLOTS:
    void initTestCase()
    {
        AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance()));
        TestManagementScreen::setTabFactory(2, [](TestManagementScreen &screen, QWidget *parent) {
            auto *view = new TestsView(screen, parent);
            return TestManagementScreen::Tab{view, [view] { view->openAdd(); }};
        });
    }

    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        QVERIFY(lab->signIn());
        server().onJson("GET", testsPath, 200, listBody(threeTests));
        server().onJson("GET", "/api/pathology/departments", 200,
                        listBody(QJsonArray{QJsonObject{{"id", 4}, {"name", "Haematology"}}}));
        for (const char *path : {"/api/pathology/test-packages", "/api/pathology/sample-types", "/api/pathology/calculations"})
            server().onJson("GET", path, 200, listBody(QJsonArray{}));
    }
    void cleanup()
    {
        lab.reset();
        FileDialogs::setInstance(nullptr);
    }

    // The header of each sub-tab; a number that names no view shows the masters view under
    // the general header, and its add button does nothing.
    void header_data()
    {
        QTest::addColumn<int>("subTab");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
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
        QCOMPARE(screen->viewTab(), subTab == 2 ? 2 : 0);
        screen->findChild<QToolButton *>("fab_add_test_mgmt")->click();
        QCOMPARE(screen->findChild<TestEditorForm *>() != nullptr, subTab == 2);
    }

    // A refused save keeps the editor open with what was typed and the server's words in
    // its red box; the next save that is done closes it and says so.
    void failedSaveKeepsEditorOpen()
    {
        server().onJson("POST", testsPath, 422, QJsonObject{{"message", "The code has already been taken."}});
        auto screen = showScreen();
        screen->findChild<QPushButton *>("addTestParameter")->click();
        TestEditorForm *form = nullptr;
        QTRY_VERIFY((form = screen->findChild<TestEditorForm *>()));
        auto *name = form->findChild<QLineEdit *>("editorName");
        QTest::keyClicks(name, QStringLiteral("Serum Iron"));
        screen->findChild<StandardDialog *>()->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(form->errorText(), std::optional<QString>(QStringLiteral("The code has already been taken.")));
        QVERIFY(!form->isClosed());
        QCOMPARE(name->text(), QStringLiteral("Serum Iron"));
        QCOMPARE(form->draft().departmentId, std::optional<qint64>(4));

        server().onJson("POST", testsPath, 201, QJsonObject{{"success", true}});
        QPointer<TestEditorForm> guard(form);
        screen->findChild<StandardDialog *>()->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_VERIFY(guard.isNull() || guard->isClosed());
        QTRY_COMPARE(barText(screen.get()), QStringLiteral("Test Parameter created successfully!"));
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
        QTest::newRow("three, one refused")
            << "" << "Delete 3 Test Parameters?" << QStringList{"Serum LDH", "CRP", "ESR"}
            << QStringList{"/api/pathology/tests/13", "/api/pathology/tests/12", "/api/pathology/tests/11"}
            << "2 Test Parameter(s) deleted successfully.";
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
        server().onJson("DELETE", "/api/pathology/tests/12", 422, QJsonObject{{"message", "Test is used in bookings."}});
        auto screen = showScreen();
        auto *view = screen->findChild<TestsView *>();
        view->model()->setSelectedIds({13, 12, 11});
        screen->findChild<QLineEdit *>("testsSearch")->setText(search);
        auto *bulk = screen->findChild<QPushButton *>("bulkDeleteTests");
        QCOMPARE(bulk->text(), QStringLiteral("Delete Selected (%1)").arg(named.size()));
        bulk->click();
        StandardDialog *question = nullptr;
        QTRY_VERIFY((question = screen->findChild<StandardDialog *>()));
        QCOMPARE(question->title(), title);
        const QString text = question->findChild<QLabel *>("dialogMessage")->text();
        for (const QString &name : {QStringLiteral("ESR"), QStringLiteral("CRP"), QStringLiteral("Serum LDH")})
            QCOMPARE(text.contains(QStringLiteral("\u2022 ") + name), named.contains(name));
        QCOMPARE(question->findChild<QPushButton *>("dialogPrimary")->text(), QStringLiteral("Delete (%1)").arg(named.size()));
        question->findChild<QPushButton *>("dialogPrimary")->click();
        QTRY_COMPARE(barText(screen.get()), message);
        QCOMPARE(deletedPaths(), deleted);
        QVERIFY(screen->state().testsView.selectedIds.isEmpty());
        QVERIFY(!bulk->isVisible());
        if (named.contains(QStringLiteral("CRP"))) {
            MessageBar::forWindow(screen.get(), false)->dismissCurrent();
            QTRY_COMPARE(barText(screen.get()), QStringLiteral("Not deleted: CRP: Test is used in bookings."));
        }
    }

    // Saving writes the export under the chosen name, with ".csv" added when it has none.
    void exportSavesFile()
    {
        QTemporaryDir dir;
        FakeDialogs dialogs;
        dialogs.answer = dir.filePath(QStringLiteral("catalogue"));
        FileDialogs::setInstance(&dialogs);
        auto screen = showScreen();
        screen->findChild<QPushButton *>("downloadExcel")->click();
        QPushButton *save = nullptr;
        QTRY_VERIFY((save = screen->findChild<QPushButton *>("exportSave")));
        save->click();
        QTRY_COMPARE(barText(screen.get()), QStringLiteral("Saved CSV: catalogue.csv"));
        QCOMPARE(dialogs.suggested, QStringList{QStringLiteral("tests_catalog.csv")});
        QFile file(dir.filePath(QStringLiteral("catalogue.csv")));
        QVERIFY(file.open(QIODevice::ReadOnly));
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
        QVERIFY(!confirm->isEnabled());
        dialog->setText(QStringLiteral("Bio,,Iron,FE,,FE01,Rs. twelve,ug/dL"));
        QVERIFY(!confirm->isEnabled());
        QCOMPARE(dialog->findChild<QLabel *>("importBadge")->text(), QStringLiteral("0 Valid Rows Detected, 1 not valid"));
        confirm->click();
        QTest::qWait(50);
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-json").size(), 0);
        dialog->setText(QStringLiteral("Bio,,Iron,FE,,FE01,Rs. 1200,ug/dL"));
        QVERIFY(confirm->isEnabled());
        QCOMPARE(confirm->accessibleName(), QStringLiteral("Confirm & Import (1)"));
        confirm->click();
        QTRY_COMPARE(barText(screen.get()), QStringLiteral("1 imported"));
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-json").first().json().value("tests").toArray().first()
                     .toObject().value("price").toDouble(),
                 1200.0);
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
        const auto give = [&](const QString &text) {
            if (fromFile)
                dialog->takeFile(QStringLiteral("tests.csv"), text.toUtf8());
            else
                dialog->setText(text);
        };
        const QString lines = QStringLiteral("Bio,,ESR,E,,C1,90,mm/hr\n"
                                             "Bio,,Tube 5\" long,T,,C2,50,cm\n"
                                             "Bio,,CRP,C,,C3,120,mg/L");
        give(lines);
        QStringList preview;
        for (int i = 0; i < dialog->findChild<QListWidget *>("importPreview")->count(); ++i)
            preview << dialog->findChild<QListWidget *>("importPreview")->item(i)->text();
        QCOMPARE(preview, (QStringList{"1. ESR    mm/hr    Valid",
                                       "2. Tube 5 long,T,,C2,50,cm        Not readable: a double quote is out of place",
                                       "3. CRP    mg/L    Valid"}));
        QCOMPARE(dialog->findChild<QLabel *>("importBadge")->text(), QStringLiteral("2 Valid Rows Detected, 1 not valid"));
        QCOMPARE(confirm->accessibleName(), QStringLiteral("Confirm & Import (2)"));
        QVERIFY(!confirm->isEnabled());
        confirm->click();
        QCOMPARE(server().requests("POST", "/api/pathology/tests/import-json").size(), 0);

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
        QCOMPARE(names, (QStringList{"ESR", "Tube 5\" long", "CRP"}));
        QCOMPARE(prices, (QList<double>{90, 50, 120}));
    }

    // The pull asks first, then shows the server's message and counts over reloaded lists.
    void pullShowsResult()
    {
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
        QCOMPARE(message->text(), QStringLiteral("All Test Management data refreshed successfully from Super Admin!"));
        QStringList lines;
        for (QLabel *line : screen->findChildren<QLabel *>("masterPullLine"))
            lines << line->accessibleName();
        QCOMPARE(lines, (QStringList{"Tests: 3 added, 1 refreshed", "Profiles: 0 added, 0 refreshed",
                                     "Test Masters: 0 added, 0 refreshed", "Formulas: 0 added, 0 refreshed"}));
        QCOMPARE(server().requests("GET", testsPath).size(), 2);
    }
};

QTEST_MAIN(TestUiTestManagement)
#include "tst_ui_testmanagement.moc"
