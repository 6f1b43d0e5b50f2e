#include "models/TestModel.h"
#include "providers/BookingProvider.h"
#include "providers/FinancialsProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/StateRegistry.h"
#include "screens/checkout/TestsGridScreen.h"
#include "screens/financials/FinancialsScreen.h"

#include "LabFixture.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

// A load that fails is said on the page that shows it, in the server's words, with a
// "Retry" that asks again: never nothing, never an empty list.
class TestUiLoadFailure : public QObject {
    Q_OBJECT
    std::optional<LabFixture> lab;
    FakeLabServer &server() const { return lab->server(); }

    using Open = std::function<std::unique_ptr<QWidget>(QString &partName)>;

    static TestModel laboratoryTest(qint64 id, const QString &name)
    {
        TestModel t;
        t.id = id;
        t.name = name;
        t.price = 300;
        t.category = TestModel::detectCategory(name);
        return t;
    }

    // The page, and the name of the part of it that shows the load.
    Open opener(const QString &page)
    {
        if (page == QLatin1String("checkout grid")) {
            return [](QString &part) -> std::unique_ptr<QWidget> {
                CatalogueProvider &labs = StateRegistry::instance().catalogue();
                // Tests of the laboratory's are shown; their reload fails.
                labs.syncWithTestsList({laboratoryTest(1, QStringLiteral("Lipid Profile")), laboratoryTest(2, QStringLiteral("CBC"))});
                QCoro::waitFor(labs.fetchInitialData());
                part = QStringLiteral("catalogueState");
                return std::make_unique<TestsGridScreen>(labs, StateRegistry::instance().booking());
            };
        }
        return [](QString &part) -> std::unique_ptr<QWidget> {
            part = QStringLiteral("incomeList");
            return std::make_unique<FinancialsScreen>(StateRegistry::instance().financials());
        };
    }

private Q_SLOTS:
    void init()
    {
        lab.emplace();
        QVERIFY(lab->isRunning());
        QVERIFY(lab->signIn());
    }
    void cleanup() { lab.reset(); }

    void failedLoadIsSaidWithRetry_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("route");
        QTest::newRow("checkout grid, reload of the tests") << "checkout grid" << "/api/pathology/bookings/wizard-data";
        QTest::newRow("income ledger, first load") << "income ledger" << "/api/pathology/financials";
    }
    void failedLoadIsSaidWithRetry()
    {
        QFETCH(QString, page);
        QFETCH(QString, route);
        const QString words = QStringLiteral("Down for maintenance");
        server().onJson("GET", route, 503, QJsonObject{{"success", false}, {"message", words}});
        QString partName;
        std::unique_ptr<QWidget> screen = opener(page)(partName);
        screen->resize(1300, 900);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        auto *part = screen->findChild<QWidget *>(partName);
        QVERIFY(part);

        const auto saying = [&]() -> QLabel * {
            for (QLabel *label : part->findChildren<QLabel *>())
                if (label->isVisible() && label->text().contains(words))
                    return label;
            return nullptr;
        };
        QTRY_VERIFY(saying());
        QAbstractButton *retry = nullptr;
        for (QAbstractButton *button : part->findChildren<QAbstractButton *>())
            if (button->isVisible() && (button->accessibleName() == QLatin1String("Retry") || button->text() == QLatin1String("Retry")))
                retry = button;
        QVERIFY(retry);

        const qsizetype before = server().requests("GET", route).size();
        retry->click();
        QTRY_COMPARE(server().requests("GET", route).size(), before + 1);
    }
};

QTEST_MAIN(TestUiLoadFailure)
#include "tst_ui_loadfailure.moc"
