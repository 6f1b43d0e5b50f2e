// The whole client shown to assistive technology: the signed-in window against the sample
// laboratory, each page of the frame opened in turn, each row action of the list pages run
// (its sheet or dialog opened, then closed) and the flows that close a sheet under a written
// outcome, each held long enough for a screen reader walking the accessible tree (walker.py,
// started beside it by run_a11y_check.sh) to read what is shown. What it checks is that the
// client lives through being read: it ends with exit code 0, not with a crash.
#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "frame/Page.h"
#include "frame/PageTable.h"
#include "frame/Router.h"
#include "screens/invoices/RecordPaymentSheet.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/reports/ReportPaymentEditorSheet.h"
#include "services/StorageService.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"
#include "widgets/ModalOverlay.h"
#include "widgets/list/ListPage.h"
#include "models/ListPageProxy.h"

#include "LabFixture.h"
#include "RowActionProbe.h"
#include "SampleLab.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <functional>

#ifndef QUILLON_FIXTURES_DIR
#define QUILLON_FIXTURES_DIR ""
#endif

Q_DECLARE_METATYPE(Page)

class A11yTour : public QObject {
    Q_OBJECT

    std::optional<LabFixture> lab;
    std::optional<SampleLab> sample;
    std::unique_ptr<QuillonApp> root;
    NavigationShell *shell = nullptr;

    FakeLabServer &server() const { return lab->server(); }

    // The walks the walker finished, as it writes them to the file it was given.
    static int walksDone()
    {
        QFile file(qEnvironmentVariable("QUILLON_A11Y_WALKS"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
    }

    // Runs the event loop for `ms`, or until `done` answers true. Not QTest::qWait: it sleeps
    // between its turns of the loop, and the walker's every call would wait for them.
    static void spin(int ms, const std::function<bool()> &done = {})
    {
        QEventLoop loop;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done && done())
                loop.quit();
        });
        poll.start(20);
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec();
    }

    // At least `ms`, and until the walker has finished the walk it was on: it reads what
    // was just opened in that walk or in the next ones, which go on while the tour does.
    static void held(int ms = 100)
    {
        const int from = walksDone();
        spin(ms);
        if (!qEnvironmentVariableIsEmpty("QUILLON_A11Y_WALKS"))
            spin(1200, [from] { return walksDone() > from; });
    }

    QList<ModalOverlay *> layers() const { return ModalOverlay::openOver(root.get()); }

    void closeLayers()
    {
        for (ModalOverlay *layer : layers())
            layer->dismiss();
        QTRY_VERIFY(layers().isEmpty());
        // The closed layers fade out and are deleted after; the walker reads them meanwhile.
        held();
    }

    void backToTheFrame()
    {
        NavigationStack *stack = root->navigationStack();
        while (stack->top() != shell && Router::pop(stack->top()))
            held(150);
        QCOMPARE(stack->top(), static_cast<QWidget *>(shell));
    }

    ListPage *listOf(Page page) const
    {
        QWidget *built = shell->builtPage(page);
        return built ? built->findChild<ListPage *>() : nullptr;
    }

    template <typename Sheet>
    Sheet *openSheet() const
    {
        for (ModalOverlay *layer : layers())
            if (auto *sheet = layer->findChild<Sheet *>())
                return sheet;
        return nullptr;
    }

    // Runs the row action `key` on the row of the record `rowKey` of the page's list.
    bool runOn(Page page, const QString &key, const QString &rowKey)
    {
        ListPage *list = listOf(page);
        if (!list || !list->rowActions())
            return false;
        const QModelIndex row = RowActionProbe::rowOf(*list->pages(), rowKey);
        return row.isValid() && RowActionProbe::run(*list->rowActions(), key, row);
    }

    void openPage(Page page)
    {
        Router::go(shell, page);
        QTRY_VERIFY(shell->builtPage(page));
        if (ListPage *list = listOf(page))
            QTRY_VERIFY_WITH_TIMEOUT(list->pages()->rowCount() > 0, 5000);
        held();
    }

private Q_SLOTS:
    void initTestCase()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        sample.emplace(server(), SampleLab::Options{QStringLiteral("admin@sample-lab.test"), QStringLiteral("sample-pass"),
                                                    QStringLiteral(QUILLON_FIXTURES_DIR)});
        StorageService::saveSessionTimeoutHours(24);
        QVERIFY(lab->signIn(QStringLiteral("tok"), QJsonObject{{"id", 1}, {"name", "Asha Verma"}, {"role", "admin"}, {"pathology_id", 1}}));
        root = std::make_unique<QuillonApp>();
        root->resize(1280, 860);
        root->show();
        QTRY_VERIFY((shell = qobject_cast<NavigationShell *>(root->navigationStack()->top())));
        // The bridge comes on once the accessibility bus answered.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), 10000);
        held();
    }

    void cleanupTestCase()
    {
        root.reset();
        sample.reset();
        lab.reset();
    }

    void everyPageOpens_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("subTab");
        // Every row of the page table the app installed, so that a page added there is toured.
        for (const PageRow &row : PageTable::rows()) {
            if (row.page != Page::testManagement)
                QTest::newRow(qPrintable(QStringLiteral("page %1").arg(int(row.page)))) << row.page << -1;
        }
        for (int subTab = 0; subTab < int(PageTable::testViews().size()); ++subTab)
            QTest::newRow(qPrintable(QStringLiteral("test management %1").arg(subTab))) << Page::testManagement << subTab;
    }
    void everyPageOpens()
    {
        QFETCH(Page, page);
        QFETCH(int, subTab);
        if (subTab >= 0) {
            Router::goTestManagement(shell, subTab);
        } else {
            Router::go(shell, page);
            QTRY_VERIFY(shell->builtPage(page));
        }
        held();
    }

    // Each row action of the list pages on its first row: its sheet or dialog opens, is read
    // and closed; a page it opens is left again. Outputs that leave the client (print, files,
    // messages) are not run.
    void rowActionsOpenAndClose_data()
    {
        QTest::addColumn<Page>("page");
        QTest::newRow("reports") << Page::reports;
        QTest::newRow("invoices") << Page::invoices;
        QTest::newRow("bookings") << Page::bookings;
        QTest::newRow("doctors") << Page::doctors;
    }
    void rowActionsOpenAndClose()
    {
        QFETCH(Page, page);
        openPage(page);
        ListPage *list = listOf(page);
        if (!list || !list->rowActions())
            QSKIP("the page has no row actions");
        const QStringList leaveTheClient{QStringLiteral("print"), QStringLiteral("invoice"), QStringLiteral("whatsapp"),
                                         QStringLiteral("email"), QStringLiteral("download"), QStringLiteral("share")};
        const QList<RowActions::Action> actions = list->rowActions()->actions();
        for (const RowActions::Action &action : actions) {
            const QString key = action.key;
            if (leaveTheClient.contains(key))
                continue;
            const QModelIndex row = list->pages()->index(0, 0);
            if (!RowActionProbe::run(*list->rowActions(), key, row))
                continue;
            held();
            closeLayers();
            backToTheFrame();
            Router::go(shell, page);
            held(150);
        }
    }

    // A payment whose outcome is not known on an invoice, a refused save of the same
    // booking's report payment, then that report's page: the sheets close and the outcome
    // bars show while the walker reads.
    void refusedReportPaymentThenItsReport()
    {
        server().onJson("POST", "/api/pathology/invoices/{id}/payment", 503, QJsonObject{{"success", false}});
        server().onJson("POST", "/api/pathology/reports/{id}/payment", 422,
                        QJsonObject{{"success", false}, {"message", "The amount exceeds the amount due."}});

        openPage(Page::invoices);
        QVERIFY(runOn(Page::invoices, QStringLiteral("pay"), QStringLiteral("302")));
        RecordPaymentSheet *pay = nullptr;
        QTRY_VERIFY((pay = openSheet<RecordPaymentSheet>()));
        held();
        pay->amountField()->setText(QStringLiteral("100"));
        pay->findChild<QAbstractButton *>(QStringLiteral("confirmPayment"))->click();
        QTRY_VERIFY(!openSheet<RecordPaymentSheet>());
        held();

        openPage(Page::reports);
        QVERIFY(runOn(Page::reports, QStringLiteral("payment"), QStringLiteral("202")));
        ReportPaymentEditorSheet *editor = nullptr;
        QTRY_VERIFY((editor = openSheet<ReportPaymentEditorSheet>()));
        auto *save = editor->findChild<CustomButton *>(QStringLiteral("savePaymentButton"));
        QTRY_VERIFY(save->isVisible());
        held();
        editor->findChild<QLineEdit *>(QStringLiteral("amountField"))->setText(QStringLiteral("50"));
        save->click();
        // A question about the payment not confirmed, when asked, is answered yes.
        spin(200);
        if (!editor->isBusy() && server().requests("POST", "/api/pathology/reports/202/payment").isEmpty()) {
            for (ModalOverlay *layer : layers())
                if (auto *yes = layer->findChild<QAbstractButton *>(QStringLiteral("dialogPrimary")))
                    yes->click();
        }
        QTRY_COMPARE(server().requests("POST", "/api/pathology/reports/202/payment").size(), 1);
        QTRY_VERIFY(editor->errorText().has_value());
        held();
        closeLayers();

        const qsizetype loads = server().requests("GET", "/api/pathology/reports/202").size();
        QVERIFY(runOn(Page::reports, QStringLiteral("view"), QStringLiteral("202")));
        QTRY_VERIFY(qobject_cast<ReportDetailScreen *>(root->navigationStack()->top()));
        QTRY_VERIFY(server().requests("GET", "/api/pathology/reports/202").size() > loads);
        held(800);
        backToTheFrame();
    }
};

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    AppStyle::apply(app, AppStyle::Sheet::signIn);
    A11yTour tour;
    return QTest::qExec(&tour, argc, argv);
}

#include "a11ytour.moc"
