/*
 * A single data-driven test opens a page whose request is made to fail, then checks that the page
 * shows the failure's words and that its Retry button asks again. The test first gives the fake
 * server the row's answers, then has opener() build the page. Where a load is needed beforehand,
 * the function opener() returns runs it and waits for its end, so the answers must already stand.
 * The page then opens over the state that load left. The message and the button are both looked
 * for inside one named part of the page, not in the whole window.
 */
#include "models/TestModel.h"
#include "providers/AnalyticsProvider.h"
#include "providers/AuthProvider.h"
#include "providers/BookingProvider.h"
#include "providers/FinancialsProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/InventoryProvider.h"
#include "providers/DoctorsProvider.h"
#include "providers/ProfileState.h"
#include "providers/ReportDetailProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/analytics/AnalyticsAuditTabs.h"
#include "screens/analytics/AnalyticsScreen.h"
#include "screens/checkout/TestsGridScreen.h"
#include "screens/doctors/DoctorsScreen.h"
#include "screens/financials/FinancialsScreen.h"
#include "screens/home/HomeScreen.h"
#include "screens/inventory/InventoryScreen.h"
#include "screens/profile/ProfileScreen.h"
#include "screens/reports/ReportDetailScreen.h"
#include "screens/settings/LabSettingsScreen.h"
#include "services/ApiService.h"

#include "LabFixture.h"
#include "SignedInCase.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QJsonArray>
#include <QLabel>
#include <QTest>
#include <functional>
#include <memory>

// A load that fails is said on the page that shows it, in the server's words, with a
// "Retry" that asks again: never nothing, never an empty list.
class TestUiLoadFailure : public SignedInCase {
    Q_OBJECT

    using Open = std::function<std::unique_ptr<QWidget>(QString &partName)>;

    static TestModel laboratoryTest(qint64 id, const QString &name)
    {
        TestModel t;
        t.id = id;
        t.name = name;
        t.price = Money::ofRupees(300);
        t.category = TestModel::detectCategory(name);
        return t;
    }

    // The page, and the name of the part of it that shows the load. A page that loads only
    // when asked has its load run here: once, and again when the first was good (the
    // reload fails).
    Open opener(const QString &page)
    {
        // What comes back is a function still to be run: no load starts until the caller invokes
        // it with the string to fill. This name is matched whole, while the home and stock
        // branches match a prefix and choose the part later.
        if (page == QLatin1String("checkout grid")) {
            return [](QString &part) -> std::unique_ptr<QWidget> {
                CatalogueProvider &labs = StateRegistry::instance().catalogue();
                // Tests of the laboratory's are shown; their reload fails.
                labs.syncWithTestsList({laboratoryTest(1, QStringLiteral("Lipid Profile")), laboratoryTest(2, QStringLiteral("CBC"))});
                // Waited for, so the grid is built over two tests and a reload that has already
                // failed. The tests were put in by hand, which is why this row has no good first
                // answer.
                QCoro::waitFor(labs.fetchInitialData());
                part = QStringLiteral("catalogueState");
                return std::make_unique<TestsGridScreen>(labs, StateRegistry::instance().checkout());
            };
        }
        if (page == QLatin1String("doctors page") || page.startsWith(QLatin1String("home"))) {
            // The catalogue's answer fails, so its lists are asked for one by one.
            server().onJson("GET", "/api/pathology/bookings/wizard-data", 503, QJsonObject{{"success", false}});
            // By the time this runs, two routes have failing answers: the row's own, set by the
            // test, and the wizard-data one, set just above while opener() was running.
            return [page](QString &part) -> std::unique_ptr<QWidget> {
                StateRegistry &registry = StateRegistry::instance();
                QCoro::waitFor(registry.catalogue().fetchInitialData());
                if (page == QLatin1String("doctors page")) {
                    part = QStringLiteral("doctorsList");
                    return std::make_unique<DoctorsScreen>(registry.doctors());
                }
                // One home screen shows both lists, so the part tells them apart: "home profiles"
                // is sought in testsPanelState, "home doctors" in specialistsState. A message in
                // the other list cannot satisfy the test.
                part = page == QLatin1String("home profiles") ? QStringLiteral("testsPanelState") : QStringLiteral("specialistsState");
                return std::make_unique<HomeScreen>(registry.auth(), registry.catalogue(), registry.doctors());
            };
        }
        if (page == QLatin1String("lab settings")) {
            return [](QString &part) -> std::unique_ptr<QWidget> {
                SettingsProvider &settings = StateRegistry::instance().settings();
                QCoro::waitFor(settings.fetchSettings());
                // A value means the good first answer has been used up, so a second load is run to
                // meet the failure. The settings row goes 200 with "City Lab", then 503. Had the
                // first load failed, there would be no value and the page would open at once.
                if (settings.labSettings().hasValue())
                    QCoro::waitFor(settings.fetchSettings());
                part = QStringLiteral("settingsState");
                return std::make_unique<LabSettingsScreen>(settings, StateRegistry::instance().whatsAppSession());
            };
        }
        if (page == QLatin1String("analytics audit")) {
            return [](QString &part) -> std::unique_ptr<QWidget> {
                AnalyticsProvider &analytics = StateRegistry::instance().analytics();
                QCoro::waitFor(analytics.fetchAnalytics());
                // The row whose tests list is empty must pass this check too, or its failing
                // answer would not be fetched before the page opens.
                if (analytics.figures().hasValue())
                    QCoro::waitFor(analytics.fetchAnalytics());
                part = QStringLiteral("auditPage_0");
                auto screen = std::make_unique<AnalyticsScreen>(analytics);
                // The list stands at the page's foot, made when it comes into sight or is asked for.
                screen->findChild<AnalyticsAuditTabs *>()->list(0);
                return screen;
            };
        }
        if (page == QLatin1String("login history")) {
            return [](QString &part) -> std::unique_ptr<QWidget> {
                AuthProvider &auth = StateRegistry::instance().auth();
                // This state is made here and is not the registry's, so the very object that was
                // loaded has to be the one given to the page. A fresh one would know nothing of
                // the failed load.
                auto *state = new ProfileState(auth);
                QCoro::waitFor(state->load());
                if (state->profile().hasValue())
                    QCoro::waitFor(state->load());
                part = QStringLiteral("loginHistory");
                return std::make_unique<ProfileScreen>(auth, state);
            };
        }
        if (page == QLatin1String("report detail")) {
            return [](QString &part) -> std::unique_ptr<QWidget> {
                ReportModel report;
                // Must agree with the row's route, /api/pathology/reports/7, where the failing
                // answer waits. No load is run here, so the request has to come from the page or
                // its provider.
                report.id = 7;
                part = QStringLiteral("reportDetailState");
                return std::make_unique<ReportDetailScreen>(new ReportDetailProvider(report, StateRegistry::instance().settings()));
            };
        }
        if (page.startsWith(QLatin1String("stock"))) {
            return [page](QString &part) -> std::unique_ptr<QWidget> {
                InventoryProvider &stock = StateRegistry::instance().inventory();
                QCoro::waitFor(stock.fetchStock());
                if (stock.stock().hasValue())
                    QCoro::waitFor(stock.fetchStock());
                part = page == QLatin1String("stock log") ? QStringLiteral("movementList") : QStringLiteral("stockList");
                return std::make_unique<InventoryScreen>(stock);
            };
        }
        // Reached by a name that no branch above matches, which among the rows is "income ledger".
        // The page is left to ask for its figures by itself.
        return [](QString &part) -> std::unique_ptr<QWidget> {
            part = QStringLiteral("incomeList");
            return std::make_unique<FinancialsScreen>(StateRegistry::instance().financials());
        };
    }

    // Even with no tests this is an object with keys. The test takes an object without keys to
    // mean that there is no good first answer, so an empty list still counts as a good one.
    static QJsonObject analyticsAnswer(const QJsonArray &tests)
    {
        return QJsonObject{{"success", true}, {"data", QJsonObject{{"total_bookings", 4}, {"tests", tests}}}};
    }
    // Items and movements can be empty independently: the "stock items" row passes no items and
    // one movement, so the list it looks at is empty while the page does hold stock data.
    static QJsonObject stockAnswer(const QJsonArray &items, const QJsonArray &movements)
    {
        return QJsonObject{{"success", true}, {"data", items}, {"recent_movements", movements}};
    }

private Q_SLOTS:
    // A row streams its values in the order the columns are added: page, route, first, status,
    // said. The page name must be one that opener() tells apart.
    void failedLoadIsSaidWithRetry_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QJsonObject>("first"); // a good first answer; none: every answer fails
        // The failing answer's status: the analytics and profile calls word a failed status
        // themselves, and take the server's words from a refusal.
        QTest::addColumn<int>("status");
        // What the page says where the call words the failure itself (the doctors' list);
        // none: the server's words.
        QTest::addColumn<QString>("said");
        const QJsonObject none;
        const QJsonArray cbc{QJsonObject{{"name", "CBC"}, {"bookings_count", 3}}};
        const QJsonArray item{QJsonObject{{"id", 4}, {"name", "EDTA tubes"}, {"current_stock", 40}}};
        const QJsonArray movement{QJsonObject{{"id", 9}, {"type", "in"}, {"quantity", 5}, {"item", QJsonObject{{"name", "EDTA tubes"}}}}};
        QTest::newRow("checkout grid, reload of the tests") << "checkout grid" << "/api/pathology/bookings/wizard-data" << none << 503 << QString();
        QTest::newRow("doctors page, first load") << "doctors page" << "/api/pathology/doctors" << none << 503 << ApiService::kDoctorsNotLoaded;
        QTest::newRow("home profiles, first load") << "home profiles" << "/api/pathology/test-packages" << none << 503 << QString();
        QTest::newRow("home doctors, first load") << "home doctors" << "/api/pathology/doctors" << none << 503 << ApiService::kDoctorsNotLoaded;
        // The laboratory's own settings route answers nothing here, so the shared one speaks.
        QTest::newRow("lab settings, reload over the settings")
            << "lab settings" << "/api/settings"
            << QJsonObject{{"success", true}, {"data", QJsonObject{{"name", "City Lab"}, {"email", "desk@city.test"}}}} << 503 << QString();
        QTest::newRow("income ledger, first load") << "income ledger" << "/api/pathology/financials" << none << 503 << QString();
        QTest::newRow("analytics audit, reload over a tab with no rows")
            << "analytics audit" << "/api/pathology/analytics" << analyticsAnswer(QJsonArray()) << 200 << QString();
        QTest::newRow("analytics audit, reload over its rows") << "analytics audit" << "/api/pathology/analytics" << analyticsAnswer(cbc)
                                                        << 200 << QString();
        QTest::newRow("login history, first load") << "login history" << "/api/profile" << none << 200 << QString();
        QTest::newRow("login history, reload over its rows")
            << "login history" << "/api/profile"
            << QJsonObject{{"success", true},
                           {"user", QJsonObject{{"id", 1}, {"name", "Desk"}}},
                           {"login_history", QJsonArray{QJsonObject{{"action", 7}, {"created_at", "2026-12-15 09:00"}}}}}
            << 200 << QString();
        QTest::newRow("report detail, first load") << "report detail" << "/api/pathology/reports/7" << none << 503 << QString();
        QTest::newRow("stock log, first load") << "stock log" << "/api/pathology/stock" << none << 503 << QString();
        QTest::newRow("stock log, reload over its rows") << "stock log" << "/api/pathology/stock" << stockAnswer(item, movement) << 503 << QString();
        QTest::newRow("stock items, reload over movements only") << "stock items" << "/api/pathology/stock" << stockAnswer({}, movement)
                                                                 << 503 << QString();
    }
    void failedLoadIsSaidWithRetry()
    {
        QFETCH(QString, page);
        QFETCH(QString, route);
        QFETCH(QJsonObject, first);
        QFETCH(int, status);
        QFETCH(QString, said);
        const QString words = QStringLiteral("Down for maintenance");
        // The same body serves both kinds of failure. With 503 the status already tells of it;
        // with 200, as in the analytics and login history rows, "success": false is what makes it
        // a refusal.
        const QJsonObject failure{{"success", false}, {"message", words}};
        if (first.isEmpty())
            server().onJson("GET", route, status, failure);
        else
            server().onSequence("GET", route, {FakeResponse::json(200, first), FakeResponse::json(status, failure)});
        QString partName;
        std::unique_ptr<QWidget> screen = opener(page)(partName);
        screen->resize(1300, 900);
        screen->show();
        QVERIFY(QTest::qWaitForWindowExposed(screen.get()));
        auto *part = screen->findChild<QWidget *>(partName);
        QVERIFY(part);

        // Labels are gathered anew at each call, because QTRY_VERIFY repeats the call until one
        // turns up and the page may make or show it late. contains() lets the message stand inside
        // a longer text.
        const auto saying = [&]() -> QLabel * {
            for (QLabel *label : part->findChildren<QLabel *>())
                if (label->isVisible() && label->text().contains(said.isEmpty() ? words : said))
                    return label;
            return nullptr;
        };
        QTRY_VERIFY(saying());
        // The word may be the button's text or its accessible name, so a button showing just an
        // icon passes too. If several match, the last one found is pressed.
        QAbstractButton *retry = nullptr;
        for (QAbstractButton *button : part->findChildren<QAbstractButton *>())
            if (button->isVisible() && (button->accessibleName() == QLatin1String("Retry") || button->text() == QLatin1String("Retry")))
                retry = button;
        QVERIFY(retry);

        // Earlier loads are in this count: a reload row that has asked twice starts from 2, and
        // the click must bring it to 3. The answer to that request is not examined.
        const qsizetype before = server().requests("GET", route).size();
        retry->click();
        QTRY_COMPARE(server().requests("GET", route).size(), before + 1);
    }
};

// Supplies main() with the application object that widgets need. The .moc include below is
// required because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestUiLoadFailure)
#include "tst_ui_loadfailure.moc"
