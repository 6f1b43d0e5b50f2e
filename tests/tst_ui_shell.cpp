#include "app/Pages.h"
#include "app/QuillonApp.h"
#include "frame/AppDrawer.h"
#include "frame/NavigationShell.h"
#include "frame/PageHost.h"
#include "frame/PageTable.h"
#include "models/SupportContact.h"
#include "frame/NavigationStack.h"
#include "frame/Router.h"
#include "frame/SessionSwitch.h"
#include "providers/AuthProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/PatientsProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/LoginScreen.h"
#include "screens/home/HomeScreen.h"
#include "services/Clock.h"
#include "services/CredentialStore.h"
#include "services/DocumentHandler.h"
#include "services/OfflineQueueStore.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"
#include "widgets/AppStyle.h"
#include "widgets/ElidedLabel.h"
#include "widgets/ModalOverlay.h"
#include "widgets/WrapLabel.h"

#include "SignedInCase.h"

#include <QAbstractButton>
#include <QCoroSignal>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QToolButton>
#include <QSignalSpy>
#include <QTest>

namespace {
// A keychain that answers a read only once the test releases it, as one that prompts.
class HeldKeychain final : public QObject, public CredentialStore {
    Q_OBJECT
public:
    QString token;
    bool answered = false;
    QCoro::Task<std::optional<QString>> read(QString) override
    {
        if (!answered)
            co_await qCoro(this, &HeldKeychain::released);
        answered = true;
        co_return std::optional<QString>(token);
    }
    QCoro::Task<bool> write(QString, QString value) override
    {
        token = value;
        co_return true;
    }
    QCoro::Task<bool> remove(QString) override
    {
        token.clear();
        co_return true;
    }

Q_SIGNALS:
    void released();
};

// Records the addresses the frame hands to the system.
class RecordingHandler final : public DocumentHandler {
public:
    QList<QUrl> opened;
    QCoro::Task<bool> printFile(QString) override { co_return false; }
    bool openFile(const QString &) override { return false; }
    bool openUrl(const QUrl &url) override
    {
        opened << url;
        return true;
    }
};
} // namespace

class TestUiShell : public LabCase {
    Q_OBJECT

    LabFixture::Options options() const override { return LabFixture::Options{.manualClock = true}; }
    void prepare() override
    {
        handler.opened.clear();
        DocumentHandler::setInstance(&handler);
    }
    void finish() override { DocumentHandler::setInstance(nullptr); }
    TestEnvironment &env() const { return lab->env(); }
    RecordingHandler handler;

    void storeSession(qint64 hours, qint64 loginAgoMs,
                      const QJsonObject &user = {{"id", 5}, {"name", "asha Rao"}, {"role", "admin"}, {"pathology_id", 2}})
    {
        StorageService::saveSessionTimeoutHours(hours);
        QVERIFY(QCoro::waitFor(StorageService::saveToken("tok")));
        env().clock().advance(loginAgoMs);
        StorageService::saveUser(*UserModel::fromJson(user));
    }

    void serveBranding(const QJsonObject &branding)
    {
        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", branding}});
    }

    static LoginScreen *login(QuillonApp &root) { return qobject_cast<LoginScreen *>(root.navigationStack()->top()); }

    int wizardRequests() const { return server().requests("GET", "/api/pathology/bookings/wizard-data").size(); }

    // A root with a live session, once the main frame has taken the window.
    NavigationShell *startSignedIn(std::unique_ptr<QuillonApp> &root, qint64 loginAgoMs = 60'000,
                                   const std::optional<QJsonObject> &user = std::nullopt)
    {
        if (user)
            storeSession(24, loginAgoMs, *user);
        else
            storeSession(24, loginAgoMs);
        root = std::make_unique<QuillonApp>();
        root->show();
        NavigationShell *shell = nullptr;
        [&] {
            QTRY_VERIFY((shell = qobject_cast<NavigationShell *>(root->navigationStack()->top())));
        }();
        return shell;
    }

    // The page entries' list of a place ("sidebar", "frameDrawer": the narrow frame's drawer,
    // "appDrawer": a screen's own drawer, handed back in `drawer`), in a window sized for it
    // and opened; none when it is missing.
    static QWidget *openEntryList(QuillonApp &root, NavigationShell *shell, const QString &where,
                                  ModalOverlay **drawer = nullptr)
    {
        root.setMinimumSize(0, 0);
        root.resize(where == "frameDrawer" ? 600 : 1366, 768);
        bool narrowAsAsked = false;
        [&] {
            QTRY_COMPARE(shell->isNarrow(), where == "frameDrawer");
            narrowAsAsked = true;
        }();
        if (!narrowAsAsked)
            return nullptr;
        if (where == "sidebar")
            return shell->findChild<QWidget *>("sidebar");
        if (where == "frameDrawer") {
            shell->openDrawer();
            return root.findChild<QWidget *>("drawerSidebar");
        }
        ModalOverlay *opened = AppDrawer::open(shell, Page::bookingWizard);
        if (drawer)
            *drawer = opened;
        return opened->content();
    }

private Q_SLOTS:
    // The switch makes the sign-in screen through the factory the pages register.
    void initTestCase() { registerPages(); }

    void titleFromBranding_data()
    {
        QTest::addColumn<QJsonObject>("branding");
        QTest::addColumn<QString>("title");
        QTest::newRow("empty name") << QJsonObject{{"app_name", ""}, {"site_name", ""}} << "Quillon - Laboratory & Diagnostic Suite";
        QTest::newRow("named") << QJsonObject{{"app_name", "MediLab Cloud"}} << "MediLab Cloud - Laboratory & Diagnostic Suite";
    }
    void titleFromBranding()
    {
        QFETCH(QJsonObject, branding);
        QFETCH(QString, title);
        serveBranding(branding);
        QuillonApp root;
        root.show();
        QTRY_VERIFY(server().requests("GET", "/api/public/branding").size() >= 1);
        QTRY_COMPARE(root.windowTitle(), title);

        PlatformBrandingModel unnamed = PlatformBrandingModel::defaults();
        unnamed.appName.clear();
        QCOMPARE(QuillonApp::titleFor(unnamed), QStringLiteral("Quillon - Laboratory & Diagnostic Suite"));
    }

    void firstScreen_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::addColumn<qint64>("agoMs");
        QTest::addColumn<bool>("tokenRestored");
        QTest::addColumn<bool>("mainFrame");
        QTest::addColumn<QString>("notice"); // the headline of the sign-in screen's notice
        QTest::newRow("signed out") << false << qint64(0) << true << false << "";
        QTest::newRow("live session") << true << qint64(3'600'000) << true << true << "";
        QTest::newRow("expired session") << true << qint64(43'200'000) << true << false << "12-Hour Session Expired";
        // Started again after a run whose token lived in memory only: no session without it.
        QTest::newRow("token not restored") << true << qint64(3'600'000) << false << false << "Please Sign In Again";
    }
    void firstScreen()
    {
        QFETCH(bool, stored);
        QFETCH(qint64, agoMs);
        QFETCH(bool, tokenRestored);
        QFETCH(bool, mainFrame);
        QFETCH(QString, notice);
        const bool expiredNotice = !notice.isEmpty();
        if (stored)
            storeSession(12, agoMs);
        OfflineQueueStore::add({{"endpoint", server().apiBase() + "/pathology/bookings"}, {"method", "POST"},
                                {"payload", QJsonObject{{"patient_name", "Meena"}}}, {"pathology_id", 2}}, Clock::instance().nowMs());
        if (!tokenRestored) {
            CredentialStore::setInstance(std::make_unique<MemoryCredentialStore>());
            StorageService::setDirectoriesForTesting(env().path() + "/data", env().path() + "/cache");
        }
        QuillonApp root;
        root.show();
        QTRY_VERIFY(StateRegistry::instance().auth().isReady());
        QCoreApplication::processEvents();
        NavigationStack *stack = root.navigationStack();
        QTRY_COMPARE(bool(qobject_cast<NavigationShell *>(stack->top())), mainFrame);
        QCOMPARE(stack->count(), 1);
        if (!mainFrame) {
            auto *login = qobject_cast<LoginScreen *>(stack->top());
            QVERIFY(login);
            auto *noticeBox = login->findChild<QWidget *>("sessionExpiredNotice");
            QCOMPARE(noticeBox->isVisible(), expiredNotice);
            if (expiredNotice) {
                QCOMPARE(login->findChild<QLabel *>("sessionExpiredHeadline")->text(), notice);
                QVERIFY(!StorageService::getUser()); // the stored session is gone
            }
        }
        if (!tokenRestored)
            QCOMPARE(login(root)->findChild<QLabel *>("sessionExpiredHint")->text(),
                     QStringLiteral("The session could not be restored on this computer. Bookings waiting on this "
                                    "computer are kept and will be sent once you sign in."));
        // Whatever became of the session, the bookings waiting on this computer stay, and
        // nothing of the laboratory was asked for without a token.
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);
        for (const RecordedRequest &r : server().requests())
            if (r.path.startsWith("/api/pathology/"))
                QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok"));
    }

    // While the keychain has not answered, neither screen shows: the frame would load the
    // laboratory's data before its token is known.
    void noFrameBeforeTheTokenIsKnown()
    {
        storeSession(24, 60'000);
        auto held = std::make_unique<HeldKeychain>();
        HeldKeychain *keychain = held.get();
        keychain->token = QStringLiteral("tok");
        CredentialStore::setInstance(std::move(held));
        StorageService::setDirectoriesForTesting(env().path() + "/data", env().path() + "/cache");

        QuillonApp root;
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCoreApplication::processEvents();
        QVERIFY(!StateRegistry::instance().auth().isReady());
        QCOMPARE(root.navigationStack()->top()->objectName(), QStringLiteral("sessionRestoring"));
        for (const RecordedRequest &r : server().requests())
            QVERIFY2(!r.path.startsWith("/api/pathology/"), qPrintable(r.path));

        Q_EMIT keychain->released();
        QTRY_VERIFY(qobject_cast<NavigationShell *>(root.navigationStack()->top()));
        QCOMPARE(root.navigationStack()->count(), 1);
        QTRY_VERIFY(std::any_of(server().requests().cbegin(), server().requests().cend(),
                                [](const RecordedRequest &r) { return r.path.startsWith("/api/pathology/"); }));
        for (const RecordedRequest &r : server().requests())
            if (r.path.startsWith("/api/pathology/"))
                QCOMPARE(r.header("Authorization"), QByteArray("Bearer tok"));
    }

    // A queued booking whose send meets a refused token: the frame gives way to the sign-in
    // screen, which says why; the booking stays queued and goes once the desk signs in.
    void refusedSessionAsksTheDeskToSignIn()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        QVERIFY(shell);
        OfflineQueueStore::add({{"endpoint", server().apiBase() + "/pathology/bookings"}, {"method", "POST"},
                                {"payload", QJsonObject{{"patient_name", "Meena"}}}, {"pathology_id", 2}}, Clock::instance().nowMs());
        server().onJson("POST", "/api/pathology/bookings", 401, QJsonObject{{"message", "Unauthenticated."}});
        QCoro::waitFor(OfflineSyncService::instance().processBackgroundSync());

        QTRY_VERIFY(login(*root));
        LoginScreen *screen = login(*root);
        QCOMPARE(root->navigationStack()->count(), 1);
        QTRY_VERIFY(screen->findChild<QWidget *>("sessionExpiredNotice")->isVisible());
        QCOMPARE(screen->findChild<QLabel *>("sessionExpiredHeadline")->text(), QStringLiteral("Please Sign In Again"));
        QCOMPARE(screen->findChild<QLabel *>("sessionExpiredHint")->text(),
                 QStringLiteral("The server no longer accepts this session. Bookings waiting on this computer are kept "
                                "and will be sent once you sign in."));
        QCOMPARE(OfflineQueueStore::waiting().size(), 1);

        server().onJson("POST", "/api/pathology/bookings", 201, QJsonObject{{"success", true}});
        server().onJson("POST", "/api/login", 200,
                        QJsonObject{{"success", true}, {"token", "tok-2"}, {"user", QJsonObject{{"id", 5}, {"name", "Asha"}, {"pathology_id", 2}}}});
        screen->findChild<QLineEdit *>("emailField")->setText("asha@lab.test");
        screen->findChild<QLineEdit *>("passwordField")->setText("pw");
        QTest::mouseClick(screen->findChild<QWidget *>("signInButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<NavigationShell *>(root->navigationStack()->top()));
        QTRY_VERIFY(OfflineQueueStore::waiting().isEmpty());
        QCOMPARE(server().requests("POST", "/api/pathology/bookings").constLast().header("Authorization"), QByteArray("Bearer tok-2"));
    }

    void routerBuildsEachPageOnceAndKeepsIt()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        QVERIFY(shell);
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        QTRY_VERIFY(!catalogue.isLoading()); // the frame's own first load
        server().clearRequests();
        QCOMPARE(shell->currentTab(), Page::dashboard);
        QCOMPARE(shell->builtPageOrder(), QList<Page>({Page::dashboard}));

        Router::go(shell->currentPage(), Page::stock);
        QCOMPARE(shell->currentTab(), Page::stock);
        QPointer<QWidget> stock = shell->builtPage(Page::stock);
        QVERIFY(stock);
        QCOMPARE(shell->currentPage(), stock.data());
        // The stock page is registered by its area, so the frame builds it, not a stand-in.
        QVERIFY(stock->objectName() == QLatin1String("inventoryScreen") || stock->findChild<QWidget *>("inventoryScreen"));
        QVERIFY(!stock->findChild<QLabel *>("standInText"));

        Router::go(stock, Page::dashboard);
        Router::go(shell->currentPage(), Page::stock);
        QCoreApplication::processEvents();
        QCOMPARE(shell->builtPage(Page::stock), stock.data());
        QCOMPARE(shell->currentPage(), stock.data());
        QCOMPARE(shell->builtPageOrder(), QList<Page>({Page::dashboard, Page::stock}));
        QVERIFY(stock->isVisible());
        QVERIFY(!shell->builtPage(Page::dashboard)->isVisible());

        // The wizard reloads the catalogue on every switch through the router, the
        // sidebar's own entry does not.
        Router::go(shell, Page::bookingWizard);
        Router::go(shell, Page::bookingWizard);
        QTRY_COMPARE(wizardRequests(), 2);
        QTRY_VERIFY(!catalogue.isLoading());
        shell->findChild<QPushButton *>("sidebarEntry_1")->click();
        QVERIFY(!catalogue.isLoading());   // a load would have begun at once
        QCOMPARE(wizardRequests(), 2);

        // A number that names no page shows the dashboard.
        Router::go(shell, Page(10));
        QCOMPARE(shell->currentPage(), shell->builtPage(Page::dashboard));
        Router::go(shell, Page(-3));
        QCOMPARE(shell->currentPage(), shell->builtPage(Page::dashboard));

        // Outside a frame nothing changes.
        QWidget loose;
        Router::go(&loose, Page::invoices);
        QCOMPARE(shell->currentTab(), Page::dashboard);
        QVERIFY(!shell->builtPage(Page::invoices));
    }

    // The catalogue loads once the frame has drawn, and again before the wizard shows; the
    // patient directory's first load comes with the frame.
    void frameLoadsTheCatalogueAndThePatients()
    {
        server().onJson("GET", "/api/pathology/patients", 200,
                       QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "Meera Pillai"}}}}});
        storeSession(24, 60'000);
        // Made before the frame, so that every catalogue load after this one is the frame's.
        CatalogueProvider &catalogue = StateRegistry::instance().catalogue();
        QTRY_VERIFY(!catalogue.isLoading());
        QCOMPARE(wizardRequests(), 1);
        QVERIFY(!StateRegistry::instance().madeInOrder().contains("PatientsProvider"));

        QuillonApp root;
        root.show();
        NavigationShell *shell = nullptr;
        QTRY_VERIFY((shell = qobject_cast<NavigationShell *>(root.navigationStack()->top())));
        QTRY_COMPARE(wizardRequests(), 2);
        QTRY_VERIFY(StateRegistry::instance().madeInOrder().contains("PatientsProvider"));
        QTRY_COMPARE(StateRegistry::instance().patients().allPatients().size(), 1);
        QCOMPARE(StateRegistry::instance().patients().allPatients().first().name, QStringLiteral("Meera Pillai"));
        QTRY_VERIFY(!catalogue.isLoading());

        // The load starts before the page changes.
        QList<Page> pageAtLoadStart;
        const auto watch = connect(&catalogue, &CatalogueProvider::changed, this, [&] {
            if (catalogue.isLoading())
                pageAtLoadStart << shell->currentTab();
        });
        Router::go(shell, Page::bookingWizard);
        disconnect(watch);
        QCOMPARE(pageAtLoadStart, QList<Page>{Page::dashboard});
        QCOMPARE(shell->currentTab(), Page::bookingWizard);
        QTRY_COMPARE(wizardRequests(), 3);
    }

    void testManagementKeepsEachSubTab()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        Router::goTestManagement(shell->currentPage(), 3);
        QCOMPARE(shell->currentTab(), Page::testManagement);
        QCOMPARE(shell->testMenuExpandedOverride(), std::optional<bool>(true));
        QPointer<QWidget> first = shell->currentPage();
        QCOMPARE(first->property("pageKey").toString(), QStringLiteral("test_mgmt_3"));

        Router::goTestManagement(shell, 3); // same sub-tab: the same screen
        QCOMPARE(shell->currentPage(), first.data());

        Router::goTestManagement(shell, 4);
        QPointer<QWidget> second = shell->currentPage();
        QCOMPARE(second->property("pageKey").toString(), QStringLiteral("test_mgmt_4"));
        QCOMPARE(shell->currentTitle(), QStringLiteral("Test Calculations & Formula"));

        Router::go(shell, Page::patients);
        QVERIFY(!shell->testMenuExpandedOverride());
        QVERIFY(!shell->isTestMenuExpanded());
        QVERIFY(!shell->builtPageOrder().contains(Page::testManagement));

        // Each sub-tab comes back to the screen it had.
        Router::goTestManagement(shell, 3);
        QCOMPARE(shell->currentPage(), first.data());
        shell->findChild<QPushButton *>("testSubEntry_4")->click();
        QCOMPARE(shell->currentPage(), second.data());
        shell->findChild<QPushButton *>("testSubEntry_1")->click();
        QCOMPARE(shell->currentTab(), Page::testManagement);
        QCOMPARE(shell->currentPage()->property("pageKey").toString(), QStringLiteral("test_mgmt_1"));
    }

    // A kept test management screen shows the lists as the server has them when it is
    // chosen again, not as they were when it was left.
    void testManagementRevisitShowsFreshLists()
    {
        const auto serveMasters = [this](const QStringList &names) {
            QJsonArray rows;
            for (int i = 0; i < names.size(); ++i)
                rows.append(QJsonObject{{"id", i + 1}, {"name", names.at(i)}});
            server().onJson("GET", "/api/pathology/departments", 200, QJsonObject{{"success", true}, {"data", rows}});
        };
        serveMasters({"Biochemistry"});
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        Router::goTestManagement(shell->currentPage(), 0);
        QPointer<QWidget> masters = shell->currentPage();
        auto *subtitle = masters->findChild<QLabel *>("testManagementSubtitle");
        QTRY_COMPARE(subtitle->text(), QStringLiteral("Master units (1) \u2022 Diagnostic departments"));

        // Added elsewhere while another page is shown.
        serveMasters({"Biochemistry", "Haematology"});
        Router::go(shell, Page::dashboard);

        Router::goTestManagement(shell, 0);
        QCOMPARE(shell->currentPage(), masters.data());
        QTRY_COMPARE(subtitle->text(), QStringLiteral("Master units (2) \u2022 Diagnostic departments"));
    }

    void testMenuHeaderToggles()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        shell->sidebarSelect(Page::bookings);
        shell->sidebarSelectSubTab(2);
        shell->sidebarSelect(Page::bookings);
        auto *header = shell->findChild<QPushButton *>("testManagementMenu");
        header->click();
        QCOMPARE(shell->currentTab(), Page::testManagement);
        QCOMPARE(shell->testSubTab(), 2);
        QVERIFY(shell->isTestMenuExpanded());
        header->click();
        QCOMPARE(shell->currentTab(), Page::testManagement);
        QVERIFY(!shell->isTestMenuExpanded());
        shell->findChild<QPushButton *>("sidebarEntry_0")->click();
        QCOMPARE(shell->testMenuExpandedOverride(), std::optional<bool>(false));
        QVERIFY(shell->findChild<QWidget *>("testManagementSubMenu")->isHidden());
    }

    void signOutLeavesTheSignInScreenAlone()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        root->navigationStack()->push(new QLabel("a full page over the frame"));
        shell->findChild<QToolButton *>("topBarLogout")->click(); // under the page, so not by mouse
        NavigationStack *stack = root->navigationStack();
        QTRY_VERIFY(stack->count() == 1 && qobject_cast<LoginScreen *>(stack->top()));
        QVERIFY(!StorageService::getUser());
        QVERIFY(!StateRegistry::instance().auth().isSessionExpired());
    }

    void watchdogExpiryHandsTheWindowBack()
    {
        std::unique_ptr<QuillonApp> root;
        startSignedIn(root);
        env().clock().advance(24 * 3'600'000);
        QCoro::waitFor(StateRegistry::instance().auth().checkSession());
        NavigationStack *stack = root->navigationStack();
        QTRY_VERIFY(stack->count() == 1 && qobject_cast<LoginScreen *>(stack->top()));
        QVERIFY(stack->top()->findChild<QWidget *>("sessionExpiredNotice")->isVisible());
    }

    // A page is made inside the frame's page area, so the style sheet meets it once; a
    // factory of the older form, which makes its page loose, still works (its page is
    // moved in once).
    void pagesAreMadeInThePageArea_data()
    {
        QTest::addColumn<bool>("takesParent");
        QTest::newRow("factory given the page area") << true;
        QTest::newRow("factory of the older form") << false;
    }
    void pagesAreMadeInThePageArea()
    {
        QFETCH(bool, takesParent);
        // Counts the moves of a page from one parent to another.
        struct Moves : QObject {
            int count = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::ParentChange;
                return false;
            }
        } moves;
        QPointer<QLabel> made;
        QWidget *given = nullptr;
        // The root registers every page; the test's own factory comes after it.
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        if (takesParent)
            PageHost::setPageFactory(Page::doctors, [&](QWidget *parent) {
                given = parent;
                made = new QLabel(QStringLiteral("Doctors"), parent);
                made->installEventFilter(&moves);
                return made.data();
            });
        else
            PageHost::setPageFactory(Page::doctors, [&] {
                made = new QLabel(QStringLiteral("Doctors"));
                made->installEventFilter(&moves);
                return made.data();
            });
        shell->findChild<QPushButton *>("sidebarEntry_7")->click();
        QWidget *pageArea = shell->findChild<QWidget *>("pageArea");
        QVERIFY(made);
        QCOMPARE(shell->currentPage(), made.data());
        QCOMPARE(made->parentWidget(), pageArea);
        QVERIFY(made->isVisible());
        QCOMPARE(given, takesParent ? pageArea : nullptr);
        QCOMPARE(moves.count, takesParent ? 0 : 1);
        root.reset();
        PageHost::setPageFactory(Page::doctors, PageHost::PageFactory());
    }

    // Pushed over the frame and taken off again, the frame shows the page it showed.
    void routerPushesAndPopsOverTheFrame()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        NavigationStack *stack = root->navigationStack();
        Router::go(shell->currentPage(), Page::stock);
        QPointer<QWidget> stock = shell->currentPage();
        QVERIFY(stock);
        QCOMPARE(stock.data(), shell->builtPage(Page::stock));

        auto *over = new QLabel("a full page");
        QVERIFY(Router::push(stock, over));
        QCOMPARE(stack->top(), over);
        QVERIFY(!shell->isVisible());
        QPointer<QLabel> replaced(over);
        auto *instead = new QLabel("in its place");
        QVERIFY(Router::replaceTop(over, instead));
        QCOMPARE(stack->pages(), QList<QWidget *>({shell, instead}));
        QTRY_VERIFY(replaced.isNull());

        QVERIFY(Router::pop(instead));
        QCOMPARE(stack->top(), shell);
        QCOMPARE(shell->currentTab(), Page::stock);
        QCOMPARE(shell->currentPage(), stock.data());
        QVERIFY(stock->isVisible());
        QVERIFY(!Router::pop(stock)); // the frame is the last page

        // With no stack to take it, a page is not kept.
        QWidget loose;
        QPointer<QLabel> nowhere(new QLabel("nowhere"));
        QVERIFY(!Router::push(&loose, nowhere));
        QVERIFY(nowhere.isNull());
    }

    // The sign-in screen and the frame only announce; the switch alone puts the other in
    // their place. Without it each stays where it is.
    void onlyTheSessionSwitchSwaps_data()
    {
        QTest::addColumn<QString>("event");
        QTest::addColumn<bool>("withSwitch");
        for (const char *event : {"sign-in", "sign-out", "expiry"}) {
            QTest::addRow("%s, switch", event) << QString::fromLatin1(event) << true;
            QTest::addRow("%s, no switch", event) << QString::fromLatin1(event) << false;
        }
    }
    void onlyTheSessionSwitchSwaps()
    {
        QFETCH(QString, event);
        QFETCH(bool, withSwitch);
        const bool signingIn = event == QLatin1String("sign-in");
        if (signingIn)
            server().onJson("POST", "/api/login", 200,
                            QJsonObject{{"success", true}, {"token", "tok"},
                                        {"user", QJsonObject{{"id", 7}, {"name", "Asha Rao"}, {"role", "admin"}, {"pathology_id", 3}}}});
        else
            storeSession(24, 60'000);

        NavigationStack stack;
        stack.resize(1200, 800);
        stack.show();
        SessionSwitch *session = withSwitch ? new SessionSwitch(&stack) : nullptr;
        if (session)
            session->start();
        else if (signingIn)
            stack.push(new LoginScreen());
        else
            stack.push(new NavigationShell());
        QWidget *first = stack.top();

        if (signingIn) {
            auto *login = qobject_cast<LoginScreen *>(first);
            QVERIFY(login);
            QSignalSpy started(login, &LoginScreen::sessionStarted);
            login->findChild<QLineEdit *>("emailField")->setText("admin@lab.test");
            login->findChild<QLineEdit *>("passwordField")->setText("secret");
            QVERIFY(QCoro::waitFor(login->signIn()));
            QCOMPARE(started.size(), 1);
        } else {
            auto *frame = qobject_cast<NavigationShell *>(first);
            QVERIFY(frame);
            QSignalSpy ended(frame, &NavigationShell::sessionEnded);
            stack.push(new QLabel("a full page over the frame"));
            if (event == QLatin1String("sign-out")) {
                QCoro::waitFor(StateRegistry::instance().auth().logout());
            } else {
                env().clock().advance(24 * 3'600'000);
                QCoro::waitFor(StateRegistry::instance().auth().checkSession());
            }
            QTRY_COMPARE(ended.size(), 1);
        }
        QCoreApplication::processEvents();

        if (!withSwitch) {
            QVERIFY(stack.holds(first));
            return;
        }
        QCOMPARE(stack.count(), 1);
        if (signingIn) {
            QVERIFY(qobject_cast<NavigationShell *>(stack.top()));
            QCOMPARE(session->current(), SessionSwitch::Home::mainFrame);
        } else {
            auto *login = qobject_cast<LoginScreen *>(stack.top());
            QVERIFY(login);
            QCOMPARE(session->current(), SessionSwitch::Home::signIn);
            QCOMPARE(login->findChild<QWidget *>("sessionExpiredNotice")->isVisible(), event == QLatin1String("expiry"));
        }
    }

    // Every way a page goes on the stack gives it the stack's size before it is shown, so
    // that it is laid out once, at that size; the root's first screen has the window's.
    void pagesTakeTheStackSizeBeforeTheyShow_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("shown");
        for (const char *way : {"push", "replaceTop", "replace", "replaceAll"}) {
            QTest::addRow("%s, stack hidden", way) << QString::fromLatin1(way) << false;
            QTest::addRow("%s, stack shown", way) << QString::fromLatin1(way) << true;
        }
    }
    void pagesTakeTheStackSizeBeforeTheyShow()
    {
        QFETCH(QString, way);
        QFETCH(bool, shown);
        // Records each size it is given and the size it has when it is first polished, just
        // before its layout first runs.
        class SizedPage : public QWidget {
        public:
            QList<QSize> sizes;
            QSize atPolish;
        protected:
            void resizeEvent(QResizeEvent *event) override { sizes << event->size(); }
            bool event(QEvent *event) override
            {
                if (event->type() == QEvent::Polish && !atPolish.isValid())
                    atPolish = size();
                return QWidget::event(event);
            }
        };
        NavigationStack stack;
        stack.resize(1000, 700);
        if (shown) {
            stack.show();
            QVERIFY(QTest::qWaitForWindowExposed(&stack));
        }
        auto *first = new QLabel(QStringLiteral("first page"));
        stack.push(first);
        auto *page = new SizedPage;
        if (way == QLatin1String("push"))
            stack.push(page);
        else if (way == QLatin1String("replaceTop"))
            stack.replaceTop(page);
        else if (way == QLatin1String("replace"))
            QVERIFY(stack.replace(first, page));
        else
            stack.replaceAll(page);
        QCOMPARE(stack.top(), page);
        if (!shown) {
            stack.show();
            QVERIFY(QTest::qWaitForWindowExposed(&stack));
        }
        QCoreApplication::processEvents();
        QCOMPARE(page->atPolish, QSize(1000, 700));
        QCOMPARE(page->sizes, QList<QSize>{QSize(1000, 700)});

        QuillonApp root;
        QCOMPARE(root.navigationStack()->top()->size(), root.size());
    }

    void sessionClockText_data()
    {
        QTest::addColumn<QString>("appName");
        QTest::addColumn<qint64>("hours");
        QTest::addColumn<qint64>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("full day") << "Quillon" << qint64(24) << qint64(1439) << QString::fromUtf8("Quillon • 24h Session: 23h 59m remaining");
        QTest::newRow("not padded") << "MediLab" << qint64(8) << qint64(125) << QString::fromUtf8("MediLab • 8h Session: 2h 5m remaining");
        QTest::newRow("nothing left") << "MediLab" << qint64(24) << qint64(0) << QString::fromUtf8("MediLab • 24h Session: 0h 0m remaining");
        QTest::newRow("no name") << "" << qint64(24) << qint64(60)
                                 << QString::fromUtf8("Tavrin Pathology Lab Suite • 24h Session: 1h 0m remaining");
    }
    void sessionClockText()
    {
        QFETCH(QString, appName);
        QFETCH(qint64, hours);
        QFETCH(qint64, minutes);
        QFETCH(QString, text);
        QCOMPARE(NavigationShell::sessionText(appName, hours, minutes), text);
    }

    void sessionClockOnTheTopBar()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root, 60'000);
        auto *clock = shell->findChild<ElidedLabel *>("sessionClock");
        QCOMPARE(clock->text(), QString::fromUtf8("Quillon • 24h Session: 23h 59m remaining"));
        env().clock().advance(134 * 60'000);
        QCoro::waitFor(StateRegistry::instance().auth().checkSession());
        QCOMPARE(clock->text(), QString::fromUtf8("Quillon • 24h Session: 21h 45m remaining"));
        QCOMPARE(shell->findChild<QLabel *>("topBarAvatar")->text(), QStringLiteral("A"));
        QCOMPARE(shell->findChild<ElidedLabel *>("topBarUserName")->text(), QStringLiteral("asha Rao"));
    }

    // A user the server sent without a name or role is not named "User" nor made a patient:
    // the name reads "---" (the avatar its "U"), the role line the laboratory's.
    void userWithoutNameOrRole()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root, 60'000, QJsonObject{{"id", 5}, {"pathology_id", 2}});
        QCOMPARE(shell->findChild<ElidedLabel *>("topBarUserName")->text(), QStringLiteral("---"));
        QCOMPARE(shell->findChild<QLabel *>("topBarAvatar")->text(), QStringLiteral("U"));
        QCOMPARE(shell->findChild<ElidedLabel *>("sidebarUserName")->text(), QStringLiteral("---"));
        QCOMPARE(shell->findChild<ElidedLabel *>("sidebarUserRole")->text(), QStringLiteral("Senior Lab Administrator"));
    }

    void supportStrip_data()
    {
        QTest::addColumn<QJsonObject>("branding");
        QTest::addColumn<bool>("tutorialShown");
        QTest::addColumn<QString>("tutorialOpens");
        QTest::addColumn<QString>("dials");
        QTest::addColumn<QString>("chatNumber");
        QTest::newRow("scheme added, whatsapp number") << QJsonObject{{"support_tutorial_url", "videos.example.org/start"}, {"support_phone", "+91 (98765) 43-210"},
                                                                      {"support_whatsapp", "+91 99887 76655"}}
                                                       << true << "https://videos.example.org/start" << "tel:+919876543210" << "919988776655";
        QTest::newRow("http kept, phone for chat") << QJsonObject{{"support_tutorial_url", "http://videos.example.org/a"}, {"support_phone", "98765 43210"},
                                                                  {"support_whatsapp", ""}}
                                                   << true << "http://videos.example.org/a" << "tel:9876543210" << "919876543210";
        QTest::newRow("tutorial off") << QJsonObject{{"support_tutorial_url", "videos.example.org"}, {"support_tutorial_enabled", false},
                                                     {"support_phone", "+1 555 0100"}, {"support_whatsapp", "15550100"}}
                                      << false << "" << "tel:+15550100" << "15550100";
    }
    void supportStrip()
    {
        QFETCH(QJsonObject, branding);
        QFETCH(bool, tutorialShown);
        QFETCH(QString, tutorialOpens);
        QFETCH(QString, dials);
        QFETCH(QString, chatNumber);
        serveBranding(branding);
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        const QString phone = branding.value("support_phone").toString();
        QTRY_COMPARE(StateRegistry::instance().settings().branding().supportPhone, phone);
        auto *tutorial = shell->findChild<QPushButton *>("tutorialButton");
        QCOMPARE(tutorial->isVisible(), tutorialShown);
        if (tutorialShown) {
            tutorial->click();
            QCOMPARE(handler.opened.takeLast(), QUrl(tutorialOpens));
        }
        shell->findChild<QPushButton *>("supportPhoneChip")->click();
        QCOMPARE(handler.opened.takeLast(), QUrl(dials));
        shell->findChild<QPushButton *>("whatsAppSupportChip")->click();
        // The messaging application's address comes first; this opener takes it.
        const QUrl chat = handler.opened.takeLast();
        QCOMPARE(chat.scheme(), QStringLiteral("whatsapp"));
        QCOMPARE(QUrlQuery(chat).queryItemValue("phone"), chatNumber);
        QCOMPARE(QUrlQuery(chat).queryItemValue("text", QUrl::FullyDecoded), SupportContact::greeting);
    }

    void narrowWindowsUseTheAppBar_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::newRow("649") << 649 << true;
        QTest::newRow("650") << 650 << false;
    }
    void narrowWindowsUseTheAppBar()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        root->setMinimumSize(0, 0);
        root->resize(width, 900);
        QTRY_COMPARE(shell->isNarrow(), narrow);
        QCOMPARE(shell->findChild<QWidget *>("appBar")->isVisible(), narrow);
        QCOMPARE(shell->findChild<QWidget *>("sidebar")->isVisible(), !narrow);
        QCOMPARE(shell->findChild<QWidget *>("topBar")->isVisible(), !narrow);
        QCOMPARE(shell->findChild<QWidget *>("supportStrip")->isVisible(), !narrow);
        if (narrow) {
            shell->openDrawer();
            QVERIFY(shell->isDrawerOpen());
            Router::go(shell, Page::reports);
            QCOMPARE(shell->currentTitle(), QStringLiteral("Report Entry & Approval Workflow"));
        }
    }

    // The window narrows to the width where the drawer takes over and below: the bars'
    // words are cut with an ellipsis and the chips keep their icons, and nothing is
    // squeezed or pushed past its bar's edge.
    void narrowWindowsKeepTheBarsWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<QStringList>("elided");
        QTest::newRow("650, sidebar") << 650 << false << QStringList{"sessionClock", "supportText"};
        QTest::newRow("400, drawer") << 400 << true << QStringList{"appBarTitle"};
    }
    void narrowWindowsKeepTheBarsWhole()
    {
        QFETCH(int, width);
        QFETCH(bool, narrow);
        QFETCH(QStringList, elided);
        AppStyle::apply(*qApp);
        const auto unstyle = qScopeGuard([] { qApp->setStyleSheet(QString()); });
        serveBranding(QJsonObject{{"support_tutorial_url", "videos.example.org/start"}, {"support_phone", "+91 98765 43210"}});
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        root->resize(1366, 768);
        QTRY_COMPARE(StateRegistry::instance().settings().branding().supportPhone, QStringLiteral("+91 98765 43210"));
        Router::go(shell, Page::reports);

        // As a person drags the edge: the sidebar's layout reaches the drawer's width, and
        // the drawer's layout goes on from there.
        root->resize(std::max(width, 649), 768);
        QTRY_COMPARE(root->width(), std::max(width, 649));
        root->resize(width, 768);
        QTRY_COMPARE(root->width(), width);
        QTRY_COMPARE(shell->isNarrow(), narrow);
        QTRY_VERIFY(shell->minimumSizeHint().width() <= width);
        QVERIFY(root->minimumSizeHint().width() <= width);
        QTest::qWait(50);

        for (const QString &name : elided) {
            auto *label = shell->findChild<ElidedLabel *>(name);
            QVERIFY2(label && label->isVisible(), qPrintable(name));
            QVERIFY2(label->isElided(), qPrintable(name));
            QVERIFY(label->displayedText().endsWith(QChar(0x2026)));
            QCOMPARE(label->toolTip(), label->text());
        }
        for (const char *barName : {"topBar", "supportStrip", "appBar"}) {
            auto *bar = shell->findChild<QWidget *>(barName);
            if (!bar->isVisible())
                continue;
            QCOMPARE(bar->width(), narrow ? width : width - 270);
            for (QWidget *part : bar->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
                if (!part->isVisible())
                    continue;
                const QString what = QStringLiteral("%1/%2").arg(barName, part->objectName());
                QVERIFY2(bar->rect().contains(part->geometry()), qPrintable(what));
                // A label or chip that cannot elide is never given less than its words need.
                if (qobject_cast<QLabel *>(part) || qobject_cast<QAbstractButton *>(part))
                    QVERIFY2(part->width() >= part->sizeHint().width(), qPrintable(what));
            }
        }
        if (!narrow) {
            for (const char *chipName : {"tutorialButton", "supportPhoneChip", "whatsAppSupportChip"}) {
                auto *chip = shell->findChild<QPushButton *>(chipName);
                QVERIFY(chip->isVisible());
                QVERIFY2(chip->text().isEmpty(), chipName);
                QVERIFY(!chip->toolTip().isEmpty());
                QVERIFY(!chip->accessibleName().isEmpty());
            }
            // Wide again, the chips take their words back.
            root->resize(1366, 768);
            QTRY_COMPARE(shell->findChild<QPushButton *>("whatsAppSupportChip")->text(), QStringLiteral("WhatsApp Support"));
            QVERIFY(!shell->findChild<ElidedLabel *>("sessionClock")->isElided());
        }
    }

    // The sidebar, the frame's own drawer on narrow windows and the drawer that screens with a
    // frame of their own attach list exactly the page table's rows, each under its number
    // with its words, icon and badge: the sidebar in the table's order, a divider between its
    // blocks; the drawer in the table's order within each group, the groups in theirs. The
    // test management row is the menu of its views.
    void listsShowThePageTable_data()
    {
        QTest::addColumn<QString>("where");
        QTest::newRow("sidebar") << "sidebar";
        QTest::newRow("frame drawer") << "frameDrawer";
        QTest::newRow("screen drawer") << "appDrawer";
    }
    void listsShowThePageTable()
    {
        QFETCH(QString, where);
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        QVERIFY(shell);
        QWidget *list = openEntryList(*root, shell, where);
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        const bool sidebar = where != "appDrawer";
        const QString prefix = sidebar ? QStringLiteral("sidebarEntry_") : QStringLiteral("drawerEntry_");
        const QString menuName = sidebar ? QStringLiteral("testManagementMenu") : QStringLiteral("drawerTestManagement");
        const QString subPrefix = sidebar ? QStringLiteral("testSubEntry_") : QStringLiteral("drawerSubEntry_");

        // Each entry as "object name | words | icon", top to bottom.
        QStringList expected;
        const auto expect = [&](const PageRow &row) {
            const QString name = row.page == Page::testManagement ? menuName : prefix + QString::number(int(row.page));
            expected << name + " | " + (sidebar ? row.sidebarLabel : row.drawerLabel).toString() + " | "
                            + (sidebar ? row.sidebarIcon : row.drawerIcon).toString();
        };
        if (sidebar) {
            for (const PageRow::SidebarPlace place : PageTable::sidebarPlaces)
                for (const PageRow &row : PageTable::rows())
                    if (row.sidebar == place)
                        expect(row);
        } else {
            for (const PageRow::DrawerGroup group : PageTable::drawerGroups)
                for (const PageRow &row : PageTable::rows())
                    if (row.drawer == group)
                        expect(row);
        }
        QList<QPushButton *> entries;
        for (QPushButton *button : list->findChildren<QPushButton *>())
            if ((button->objectName().startsWith(prefix) || button->objectName() == menuName) && button->isVisibleTo(list))
                entries << button;
        std::sort(entries.begin(), entries.end(), [list](QWidget *a, QWidget *b) {
            return a->mapTo(list, QPoint()).y() < b->mapTo(list, QPoint()).y();
        });
        QStringList shown;
        for (QPushButton *entry : entries)
            shown << entry->objectName() + " | " + entry->accessibleName() + " | " + entry->property("iconName").toString();
        QCOMPARE(shown, expected);

        // Only the drawer's entries carry a badge, each the one its row names.
        for (const PageRow &row : PageTable::rows()) {
            auto *entry = list->findChild<QPushButton *>(prefix + QString::number(int(row.page)));
            if (!entry)
                continue;
            auto *pill = entry->findChild<QLabel *>("drawerPill");
            QCOMPARE(pill ? pill->text() : QString(), sidebar ? QString() : row.drawerBadge.toString());
        }

        // The test management menu's views, in the table's order, and no more.
        const std::span<const TestViewRow> views = PageTable::testViews();
        for (int subTab = 0; subTab < int(views.size()); ++subTab) {
            auto *entry = list->findChild<QPushButton *>(subPrefix + QString::number(subTab));
            QVERIFY(entry);
            QCOMPARE(entry->accessibleName(), views[subTab].label.toString());
            QCOMPARE(entry->property("iconName").toString(), views[subTab].icon.toString());
        }
        QVERIFY(!list->findChild<QPushButton *>(subPrefix + QString::number(views.size())));
    }

    // Every row of the page table is made by its factory, none by the stand-in.
    void everyPageHasAFactory()
    {
        registerPages();
        for (const PageRow &row : PageTable::rows())
            QVERIFY2(PageHost::hasFactory(row.page), qPrintable(row.title.toString()));
    }

    // Each row is a page of its own: of two rows under one number, both entries would open
    // the first row's page and the second's would never be made.
    void everyRowHasANumberOfItsOwn()
    {
        registerPages();
        QSet<int> numbers;
        for (const PageRow &row : PageTable::rows()) {
            QVERIFY2(!numbers.contains(int(row.page)), qPrintable(row.title.toString()));
            numbers.insert(int(row.page));
        }
    }

    // A page's own factory (a test's page) makes it in place of its row's; emptied, it
    // leaves the page to the stand-in; the table installed again (each start of the app)
    // makes each page by its row once more.
    void ownFactoryStandsInForTheRows()
    {
        registerPages();
        QPointer<QLabel> own;
        PageHost::setPageFactory(Page::stock, [&own](QWidget *parent) -> QWidget * {
            own = new QLabel(QStringLiteral("own"), parent);
            return own;
        });
        {
            PageHost host;
            host.showPage(Page::stock, -1);
            QVERIFY(own);
            QCOMPARE(host.currentWidget(), own.data());
        }
        PageHost::setPageFactory(Page::stock, PageHost::PageFactory());
        QVERIFY(!PageHost::hasFactory(Page::stock));
        {
            PageHost host;
            host.showPage(Page::stock, -1);
            QVERIFY(host.currentWidget()->findChild<QLabel *>("standInText"));
        }
        registerPages();
        QVERIFY(PageHost::hasFactory(Page::stock));
        PageHost host;
        host.showPage(Page::stock, -1);
        QVERIFY(!host.currentWidget()->findChild<QLabel *>("standInText"));
    }

    // The portal is offered under its page title, after every page the lists offered
    // before it: in the sidebar, in the frame's own drawer on narrow windows and in the
    // drawer that screens with a frame of their own attach. Each entry opens the portal
    // page in the frame and closes its drawer.
    void portalEntryOpensThePortal_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("sidebar") << "sidebar" << "sidebarEntry_";
        QTest::newRow("frame drawer") << "frameDrawer" << "sidebarEntry_";
        QTest::newRow("screen drawer") << "appDrawer" << "drawerEntry_";
    }
    void portalEntryOpensThePortal()
    {
        QFETCH(QString, where);
        QFETCH(QString, prefix);
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        QVERIFY(shell);
        ModalOverlay *appDrawer = nullptr;
        QWidget *list = openEntryList(*root, shell, where, &appDrawer);
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());

        // The page entries, top to bottom as the list shows them.
        QList<QPushButton *> entries;
        for (QPushButton *button : list->findChildren<QPushButton *>())
            if (button->objectName().startsWith(prefix) && button->isVisibleTo(list))
                entries << button;
        std::sort(entries.begin(), entries.end(), [list](QWidget *a, QWidget *b) {
            return a->mapTo(list, QPoint()).y() < b->mapTo(list, QPoint()).y();
        });
        QVERIFY(entries.size() > 10);
        QPushButton *portal = entries.last();
        QCOMPARE(portal->objectName(), prefix + QString::number(int(Page::homePortal)));
        QCOMPARE(portal->text(), QStringLiteral("Quillon Portal"));
        QCOMPARE(portal->accessibleName(), QStringLiteral("Quillon Portal"));
        QVERIFY(!portal->property("current").toBool());

        QTest::mouseClick(portal, Qt::LeftButton);
        QCOMPARE(shell->currentTab(), Page::homePortal);
        auto *home = qobject_cast<HomeScreen *>(shell->builtPage(Page::homePortal));
        QVERIFY(home);
        QCOMPARE(shell->currentPage(), home);
        QTRY_VERIFY(home->isVisible());
        QVERIFY(!shell->isDrawerOpen());
        if (appDrawer)
            QTRY_VERIFY(appDrawer->isFinished());
        if (where == "sidebar")
            QTRY_VERIFY(portal->property("current").toBool());
        else
            QCOMPARE(shell->currentTitle(), QStringLiteral("Quillon Portal"));
    }

    // Every label that wraps its words remembers the heights it took: a plain one lays its
    // text out again each time a layout asks, and a page's first layout asks many times over.
    void everyWrappingLabelRemembersItsHeights()
    {
        std::unique_ptr<QuillonApp> root;
        NavigationShell *shell = startSignedIn(root);
        QVERIFY(shell);
        root->resize(1366, 768);
        QStringList plain;
        const auto look = [&](const QString &where) {
            QTest::qWait(50);
            for (QLabel *label : root->findChildren<QLabel *>())
                if (label->wordWrap() && !dynamic_cast<WrapLabel *>(label))
                    plain << where + ": " + (label->objectName().isEmpty() ? label->text().left(40) : label->objectName());
        };
        look(QStringLiteral("frame"));
        for (const PageRow &row : PageTable::rows()) {
            Router::go(shell, row.page);
            look(row.title.toString());
            for (int view = 0; view < int(row.views.size()); ++view) {
                shell->sidebarSelectSubTab(view);
                look(row.views[std::size_t(view)].label.toString());
            }
        }
        plain.removeDuplicates();
        QVERIFY2(plain.isEmpty(), qPrintable(plain.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(TestUiShell)
#include "tst_ui_shell.moc"
