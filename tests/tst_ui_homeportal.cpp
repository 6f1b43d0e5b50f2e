/*
 * Drives the portal page of the signed-in application against a scripted laboratory server and
 * checks what its widgets show and which pages its controls open. A case first sets the server's
 * answers, then calls openPortal, which stores a session, starts the application and switches the
 * frame to the portal; widgets are then found by object name. Profiles and doctors reach the page
 * through the shared catalogue state, which some cases also read or edit directly. The page's
 * destinations are static, so prepare fills them with recording lambdas and finish clears them
 * again.
 */
#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "frame/Router.h"
#include "providers/AuthProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/StateRegistry.h"
#include "screens/home/HomeScreen.h"
#include "screens/checkout/TestDetailScreen.h"
#include "screens/checkout/TestsGridScreen.h"
#include "screens/notifications/NotificationsScreen.h"
#include "screens/home/SpecialistCard.h"
#include "services/StorageService.h"
#include "widgets/CustomCard.h"
#include "widgets/ElidedLabel.h"
#include "widgets/LoadFailureBar.h"
#include "widgets/StateView.h"
#include "widgets/TestCategoryCard.h"

#include "ListAnswers.h"
#include "SignedInCase.h"

#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <limits>

namespace {

// One test row as the server sends it. The code is cut from the name, so "Haemoglobin" gets "HAEM"
// and a one-letter name such as "A" stays "A".
QJsonObject test(qint64 id, const QString &name, double price)
{
    return QJsonObject{{"id", id}, {"name", name}, {"code", name.left(4).toUpper()}, {"price", price}, {"department_id", 1},
                       {"department", QJsonObject{{"id", 1}, {"name", "Haematology"}}}};
}

// A profile as the laboratory server lists it: its tests joined in.
QJsonObject profile(qint64 id, const QString &name, double price, const QJsonArray &tests, QJsonValue offer = QJsonValue::Null)
{
    // The count is taken from the array itself, so a row can never disagree with the tests joined
    // into it. With no offer passed, offer_price is sent as an explicit null.
    return QJsonObject{{"id", id}, {"name", name}, {"price", price}, {"offer_price", offer}, {"tests", tests},
                       {"tests_count", tests.size()}, {"department", QJsonObject{{"id", 1}, {"name", "Haematology"}}}};
}

// The cases lean on the order and contents of these rows: the first has three tests and an offer
// price, the others one test and no offer, and some cases pick rows by index. Reordering them
// changes the expected names.
QJsonArray fiveProfiles()
{
    return {profile(11, "Complete Blood Count (CBC)", 1250.75, {test(1, "Haemoglobin", 120), test(2, "WBC Count", 90), test(3, "Platelets", 80)}, 999),
            profile(12, "Liver Function Test (LFT)", 600, {test(10, "Bilirubin", 150)}),
            profile(13, "Kidney Function Test (KFT)", 700, {test(20, "Creatinine", 150)}),
            profile(14, "Lipid Profile", 800, {test(30, "Cholesterol", 150)}),
            profile(15, "Thyroid Profile", 500, {test(40, "TSH", 250)})};
}

// The rows grow poorer from first to last: a full one with a null image, one with an unreadable id
// and a whole-number rating, and one with neither specialization nor rating. The expected "4.9",
// "5.0" and "---" follow from that.
QJsonArray doctors()
{
    return {QJsonObject{{"id", 7}, {"name", "Dr. Kavita Rao"}, {"specialization", "General Physician"}, {"phone", "+91 90110 23456"},
                        {"image", QJsonValue::Null}, {"rating", 4.9}},
            // The id cannot be read as a number; the doctor still counts.
            QJsonObject{{"id", "doc-12"}, {"name", "Dr. Sameer Joshi"}, {"specialization", "Diabetologist"}, {"rating", 5}},
            QJsonObject{{"id", 9}, {"name", "Dr. Anjali Kulkarni"}}};
}

// A section showing its content, with no word about its load.
bool saysNothing(QWidget *home, const char *state)
{
    // The name must belong to a StateView under the page, as the result is used without a check.
    auto *view = home->findChild<StateView *>(QString::fromLatin1(state));
    // Both parts are needed: after a failed reload the content can stay up with the failure bar
    // over it, so the face alone would not tell.
    return view->face() == StateView::Face::content && !view->failureBarShown();
}

} // namespace

// Qt Test runs the private slots on one object, so the members below are shared by the cases and
// have to be reset between them. A slot ending in _data feeds rows to the slot of the same name,
// which reads them with QFETCH.
class TestUiHomePortal : public LabCase {
    Q_OBJECT

    LabFixture::Options options() const override { return LabFixture::Options{.manualClock = true}; }
    // Puts a recording function behind the portal's destinations. A function notes its name in
    // `opened` and returns a plain widget with that same object name, so a case can check both
    // that the page was asked for and that it reached the top of the stack.
    void prepare() override
    {
        opened.clear();
        openedTests.clear();
        HomeScreen::Destinations &to = HomeScreen::destinations();
        to.testsGrid = [this] { opened << "testsGrid"; auto *w = new QWidget(); w->setObjectName("testsGrid"); return w; };
        to.notifications = [this] { opened << "notifications"; auto *w = new QWidget(); w->setObjectName("notifications"); return w; };
        to.doctors = [this] { opened << "doctors"; auto *w = new QWidget(); w->setObjectName("doctors"); return w; };
        // The model is kept as well, so that a case can tell which test of a profile was passed
        // on.
        to.testDetail = [this](TestModel t) {
            opened << "testDetail";
            openedTests << t;
            auto *w = new QWidget();
            w->setObjectName("testDetail");
            return w;
        };
    }
    void finish() override
    {
        // The application and its pages go first, while the destinations they may call are still
        // in place. The destinations are static and their lambdas hold `this`, so they must not
        // stay behind once the case is over.
        root.reset();
        HomeScreen::destinations() = {};
    }
    TestEnvironment &env() const { return lab->env(); }
    // Made by openPortal and owned here; it is null until then and again after finish.
    std::unique_ptr<QuillonApp> root;
    QList<QString> opened;          // what each destination was asked for
    QList<TestModel> openedTests;

    // Sets the answers of the two separate list addresses and leaves the wizard's alone. It may be
    // called again in the middle of a case to replace earlier answers, as the retry check does.
    void serveCatalog(const QJsonArray &profiles, const QJsonArray &doctorRows)
    {
        server().onJson("GET", "/api/pathology/test-packages", 200, listBody(profiles));
        server().onJson("GET", "/api/pathology/doctors", 200, listBody(doctorRows));
    }

    // The signed-in main frame switched to the portal, once both lists have answered.
    // `account` is the signed-in user as the server sent it; none: a staff account that
    // carried neither its laboratory nor a blood group.
    HomeScreen *openPortal(bool waitForLists = true, QJsonObject account = {})
    {
        // The timeout, token and user are stored before QuillonApp is built, because the
        // application reads the session back as it starts; written later, they would not bring up
        // the signed-in frame.
        StorageService::saveSessionTimeoutHours(24);
        // QVERIFY leaves its function with a bare return, which does not compile in a function
        // returning a pointer, hence the lambda. A failure is recorded but ends only the lambda,
        // and the lines after it still run.
        [&] { QVERIFY(QCoro::waitFor(StorageService::saveToken("tok"))); }();
        env().clock().advance(60'000);
        if (account.isEmpty())
            account = {{"id", 5}, {"name", "Asha Rao"}, {"role", "admin"}, {"pathology_id", 2}};
        // Stored and read back at start, as a session that outlives the run.
        StorageService::saveUser(*UserModel::fromJson(account));
        root = std::make_unique<QuillonApp>();
        root->resize(1200, 900);
        root->show();
        NavigationShell *shell = nullptr;
        // The frame arrives on the stack some time after the window shows, so the cast is retried
        // until it succeeds. As a timeout leaves just the lambda, the null check below is what
        // stops this function.
        [&] { QTRY_VERIFY((shell = qobject_cast<NavigationShell *>(root->navigationStack()->top()))); }();
        if (!shell)
            return nullptr;
        Router::go(shell, Page::homePortal);
        // Asked for after Router::go, which brings the page up. The result may be null, so callers
        // check it with QVERIFY before using it.
        auto *home = qobject_cast<HomeScreen *>(shell->builtPage(Page::homePortal));
        // A case that has to act while the first answers are still on their way passes false and
        // does its own waiting.
        if (home && waitForLists)
            settled(home);
        return home;
    }

    // The same state object the page reads, so an edit made through it is seen by the portal
    // without any request.
    static CatalogueProvider &catalogue() { return StateRegistry::instance().catalogue(); }

    // Waits on the shared catalogue; the page passed in is not looked at. It returns at once when
    // no load is running, so a case that has just triggered one must first wait for its request to
    // be seen, or it would check the old content.
    static void settled(HomeScreen *)
    {
        QTRY_VERIFY(!catalogue().isLoading());
    }

    // Counted from the server's request log, which makes it the sign that a load of the catalogue
    // has started. The count covers earlier loads too unless the log was cleared, so compare it
    // with a value taken before.
    int wizardRequests() const { return server().requests("GET", "/api/pathology/bookings/wizard-data").size(); }

    // Names in card order. It looks for up to five cards, as many as fiveProfiles serves, so a
    // page that showed more than its first two would be caught; a missing index is passed over and
    // merely shortens the list.
    static QStringList panelNames(HomeScreen *home)
    {
        QStringList names;
        for (int i = 0; i < 5; ++i)
            if (auto *card = home->findChild<CustomCard *>(QStringLiteral("panelCard_%1").arg(i)))
                names << card->findChild<ElidedLabel *>("panelName")->text();
        return names;
    }

    // Collects the cards until an index is missing, so they must be numbered from 0 without gaps:
    // with cards 0 and 2 present, only card 0 would be returned.
    static QList<SpecialistCard *> specialistCards(HomeScreen *home)
    {
        QList<SpecialistCard *> cards;
        for (int i = 0;; ++i) {
            auto *card = home->findChild<SpecialistCard *>(QStringLiteral("specialistCard_%1").arg(i));
            if (!card)
                return cards;
            cards << card;
        }
    }

    // A null widget fails the case here, but QVERIFY returns from this helper alone and the caller
    // carries on with its next line.
    static void click(QWidget *w)
    {
        QVERIFY(w);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    }

private Q_SLOTS:
    void showsGreetingFirstTwoProfilesAndTheDoctors()
    {
        serveCatalog(fiveProfiles(), doctors());
        HomeScreen *home = openPortal();
        QVERIFY(home);
        QCOMPARE(home->findChild<ElidedLabel *>("greetingName")->text(), QStringLiteral("Asha Rao"));

        // Five profiles are served and two are expected: the first two, in the server's order.
        QCOMPARE(panelNames(home), (QStringList{"Complete Blood Count (CBC)", "Liver Function Test (LFT)"}));
        // This profile is listed at 1250.75 with an offer of 999, so the text expected below shows
        // both which price is used and how it is rounded.
        auto *first = home->findChild<CustomCard *>("panelCard_0");
        QCOMPARE(first->findChild<ElidedLabel *>("panelTestsCount")->text(), QStringLiteral("3 Tests Included"));
        // The list price, rounded; the offer price is not shown.
        QCOMPARE(first->findChild<QLabel *>("panelPrice")->text(), QStringLiteral("\u20B91251"));
        QVERIFY(saysNothing(home, "testsPanelState"));

        // Three cards for three rows: an id that is no number or a missing rating does not cost a
        // doctor the card.
        const QList<SpecialistCard *> cards = specialistCards(home);
        QCOMPARE(cards.size(), 3);
        QStringList names, ratings, specializations;
        for (SpecialistCard *card : cards) {
            names << card->findChild<ElidedLabel *>("specialistName")->text();
            specializations << card->findChild<ElidedLabel *>("specialistSpecialization")->text();
            ratings << card->findChild<QLabel *>("specialistRating")->text();
        }
        QCOMPARE(names, (QStringList{"Dr. Kavita Rao", "Dr. Sameer Joshi", "Dr. Anjali Kulkarni"}));
        // A rating is written with one decimal, so the whole number 5 reads "5.0"; a doctor
        // without one gets "---".
        QCOMPARE(ratings, (QStringList{"4.9", "5.0", "---"}));
        // Nothing stands in for what the server did not send.
        QCOMPARE(specializations, (QStringList{"General Physician", "Diabetologist", ""}));
        // The id is optional in the model. "doc-12" leaves it empty instead of turning into 0 or
        // some other number, while 7 is read as it stands.
        QVERIFY(!cards[1]->doctor().id);
        QCOMPARE(cards[0]->doctor().id, std::optional<qint64>(7));
        QVERIFY(!cards[0]->showsPhoto());

        // The account carried no figure of the person's: none is made up or left empty.
        QVERIFY(!home->findChild<QWidget *>("vitalsRow")->isVisibleTo(home));
    }

    // What the server sent with the account shows: the person's blood group, the
    // laboratory's name and where it is. What it did not send is left out, line by line,
    // and a section it sent nothing for is left out whole; no "---", no empty bullet, no
    // score nobody gave, no heart rate or weight.
    void accountFiguresAndLaboratory_data()
    {
        const QJsonObject base{{"id", 5}, {"name", "Asha Rao"}, {"role", "admin"}, {"pathology_id", 2}};
        // Works on a copy of the base account, so no row sees what another added. A key already in
        // the base would be replaced by the new value.
        const auto with = [base](const QJsonObject &more) {
            QJsonObject account = base;
            for (auto it = more.begin(); it != more.end(); ++it)
                account.insert(it.key(), it.value());
            return account;
        };
        QTest::addColumn<QJsonObject>("account");
        QTest::addColumn<QString>("bloodGroup");   // empty: no figures row
        QTest::addColumn<QString>("labName");      // empty: no title line
        QTest::addColumn<QString>("place");        // empty: no place line
        // The place line joins the address and the city part with a bullet, and the city and state
        // with a comma.
        QTest::newRow("all of it")
            << with({{"blood_group", "B+"},
                     {"pathology", QJsonObject{{"id", 2}, {"name", "Sunrise Diagnostics"}, {"address", "12 MG Road"},
                                               {"city", "Pune"}, {"state", "Maharashtra"}}}})
            << "B+" << "Sunrise Diagnostics" << "12 MG Road \u2022 Pune, Maharashtra";
        // An address made of blanks counts as none, so the place line is empty and the name stands
        // alone.
        QTest::newRow("laboratory name only")
            << with({{"pathology", QJsonObject{{"id", 2}, {"name", "Sunrise Diagnostics"}, {"address", "  "}}}})
            << "" << "Sunrise Diagnostics" << "";
        // The laboratory is also read from the key pathology_data. With the city as the sole part,
        // the line is just "Pune", without bullet or comma, and the section shows although it has
        // no title.
        QTest::newRow("city only, no name")
            << with({{"pathology_data", QJsonObject{{"id", 2}, {"city", "Pune"}}}}) << "" << "" << "Pune";
        QTest::newRow("blood group, no laboratory") << with({{"blood_group", "O-"}}) << "O-" << "" << "";
        QTest::newRow("nothing: a null blood group") << with({{"blood_group", QJsonValue::Null}}) << "" << "" << "";
    }
    void accountFiguresAndLaboratory()
    {
        QFETCH(QJsonObject, account);
        QFETCH(QString, bloodGroup);
        QFETCH(QString, labName);
        QFETCH(QString, place);
        // Both lists are empty, which keeps the page to the sections fed by the account.
        serveCatalog({}, {});
        HomeScreen *home = openPortal(true, account);
        QVERIFY(home);

        QCOMPARE(home->findChild<QWidget *>("vitalsRow")->isVisibleTo(home), !bloodGroup.isEmpty());
        // These cards must not exist at all, unlike the row around them, which is built in every
        // case and merely hidden when there is no blood group.
        QVERIFY(!home->findChild<QWidget *>("vitalCard_heartRate"));
        QVERIFY(!home->findChild<QWidget *>("vitalCard_weight"));
        if (!bloodGroup.isEmpty())
            QCOMPARE(home->findChild<QWidget *>("vitalCard_bloodGroup")->findChild<QLabel *>("vitalValue")->accessibleName(),
                     bloodGroup);

        QWidget *nearby = home->findChild<QWidget *>("nearbySection");
        // isVisibleTo asks whether the widget would show if the given ancestor did, so the answer
        // does not depend on the window's state. One of the two lines is enough for the section to
        // show.
        QCOMPARE(nearby->isVisibleTo(home), !labName.isEmpty() || !place.isEmpty());
        auto *title = home->findChild<ElidedLabel *>("nearbyTitle");
        auto *line = home->findChild<ElidedLabel *>("nearbyLine");
        // Measured against the section and not the page, so that a line hidden on its own account
        // is told apart from one hidden along with its section.
        QCOMPARE(title->isVisibleTo(nearby), !labName.isEmpty());
        QCOMPARE(title->text(), labName);
        QCOMPARE(line->isVisibleTo(nearby), !place.isEmpty());
        QCOMPARE(line->text(), place);
        QVERIFY(!home->findChild<QWidget *>("nearbyRatingChip"));
        // Nothing on the page's account-side sections reads as a placeholder.
        for (QWidget *section : {home->findChild<QWidget *>("vitalsRow"), nearby}) {
            // Hidden labels are passed over, since their text reaches nobody. The accessible name
            // is checked too, as a screen reader would speak a placeholder that the text does not
            // show.
            for (QLabel *label : section->findChildren<QLabel *>())
                if (label->isVisibleTo(home))
                    QVERIFY2(!label->text().contains("---") && !label->accessibleName().contains("---"), qPrintable(label->text()));
        }
    }

    // The lists are the catalogue state's, whichever answer brought them, and a change
    // there shows without a reload.
    void showsTheCatalogueState()
    {
        // The wizard's answer carries the lists in one body, so the separate package address is
        // not asked, as the zero below confirms. It holds the fourth and fifth profiles and the
        // third doctor, which cannot be mistaken for the first rows the other cases serve.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                       QJsonObject{{"success", true},
                                   {"data", QJsonObject{{"tests", QJsonArray{test(1, "Haemoglobin", 120)}},
                                                        {"test_packages", QJsonArray{fiveProfiles().at(3), fiveProfiles().at(4)}},
                                                        {"departments", QJsonArray{QJsonObject{{"id", 1}, {"name", "Haematology"}}}},
                                                        {"doctors", QJsonArray{doctors().at(2)}}}}});
        HomeScreen *home = openPortal();
        QVERIFY(home);
        QCOMPARE(server().requests("GET", "/api/pathology/test-packages").size(), 0);
        QCOMPARE(panelNames(home), (QStringList{"Lipid Profile", "Thyroid Profile"}));
        QList<SpecialistCard *> cards = specialistCards(home);
        QCOMPARE(cards.size(), 1);
        QCOMPARE(cards[0]->findChild<ElidedLabel *>("specialistName")->text(), QStringLiteral("Dr. Anjali Kulkarni"));
        QCOMPARE(cards[0]->findChild<QLabel *>("specialistRating")->text(), QStringLiteral("---"));

        // A local copy is changed and handed back through syncWithPackagesList. Dropping its first
        // entry, "Lipid Profile", leaves "Thyroid Profile" as the one card expected.
        QList<TestPackageModel> edited = catalogue().testPackages();
        edited.removeFirst();
        catalogue().syncWithPackagesList(edited);
        QTRY_COMPARE(panelNames(home), QStringList{"Thyroid Profile"});
        QCOMPARE(specialistCards(home).first(), cards[0]);   // the doctors did not change: same card
    }

    void panelRowByCount_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("cards");
        QTest::newRow("none: only the heading") << 0 << 0;
        QTest::newRow("one across the row") << 1 << 1;
        QTest::newRow("two") << 2 << 2;
    }
    // The row of cards is hidden when it would be empty, while the heading and its button stay for
    // any count. An empty list is an ordinary answer, so no failure or other notice may appear.
    void panelRowByCount()
    {
        QFETCH(int, count);
        QFETCH(int, cards);
        QJsonArray rows;
        for (int i = 0; i < count; ++i)
            rows.append(fiveProfiles().at(i));
        serveCatalog(rows, QJsonArray());
        HomeScreen *home = openPortal();
        QVERIFY(home);
        QCOMPARE(panelNames(home).size(), cards);
        QCOMPARE(home->findChild<QWidget *>("testsPanelRow")->isVisibleTo(home), cards > 0);
        QVERIFY(home->findChild<QWidget *>("testsPanelHeading")->isVisibleTo(home));
        QVERIFY(home->findChild<QWidget *>("testsPanelViewAll")->isVisibleTo(home));
        QVERIFY(saysNothing(home, "testsPanelState"));
        if (cards == 1) {
            // A lone card leaves the gap of the missing second at its right.
            QWidget *row = home->findChild<QWidget *>("testsPanelRow");
            QWidget *card = home->findChild<QWidget *>("panelCard_0");
            // QRect::right() is x + width - 1, hence the extra 1. In a row 400 wide, a card at x 0
            // with width 386 has its right edge at 385, and 400 - 385 - 1 gives the 14 expected.
            // It is retried because the layout may settle a little later.
            QTRY_COMPARE(row->width() - card->geometry().right() - 1, 14);
        }
        // An empty doctors list keeps the heading and its button over an empty strip.
        QVERIFY(specialistCards(home).isEmpty());
        QVERIFY(home->findChild<QWidget *>("specialistsViewAll")->isVisibleTo(home));
        QVERIFY(saysNothing(home, "specialistsState"));
    }

    // A profile's list price in whole rupees, counted from its paise.
    void priceText_data()
    {
        QTest::addColumn<std::optional<double>>("price");
        QTest::addColumn<QString>("text");
        QTest::newRow("half up") << std::optional<double>(1250.5) << "\u20B91251";
        QTest::newRow("below half") << std::optional<double>(499.4) << "\u20B9499";
        // priceText itself writes a known zero as a price. The card is stricter: a profile served
        // with price 0 reads "Price not known", as panelCardTexts checks.
        QTest::newRow("free") << std::optional<double>(0.0) << "\u20B90";
        QTest::newRow("the largest amount") << std::optional<double>(1e12) << "\u20B91000000000000";
        // A double holds both 1e12 and 1e12 + 1 exactly, so these two rows test the limit itself
        // and not a rounding of it. The limit is included; one rupee more has no text.
        QTest::newRow("just past the largest amount") << std::optional<double>(1e12 + 1) << "---";
        QTest::newRow("beyond any amount billed") << std::optional<double>(1e300) << "---";
        QTest::newRow("not finite") << std::optional<double>(std::numeric_limits<double>::infinity()) << "---";
        // An empty optional goes the same way as an amount out of range: both come out as "---",
        // not as zero.
        QTest::newRow("not known") << std::optional<double>() << "---";
    }
    void priceText()
    {
        QFETCH(std::optional<double>, price);
        QFETCH(QString, text);
        QCOMPARE(HomeScreen::priceText(Money::ofRupees(price)), text);
    }

    void panelCardTexts_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("price");
        // A price of 0 is none the server gave, and no price is made up for it.
        QTest::newRow("priced 0, no tests") << profile(1, "Free Camp", 0, {}) << "0 Tests Included" << "Price not known";
        // 499.4 is below the half and rounds down to 499. The count comes from the three tests
        // joined in.
        QTest::newRow("three tests") << profile(2, "Basic", 499.4, {test(1, "A", 1), test(2, "B", 1), test(3, "C", 1)})
                                     << "3 Tests Included" << "\u20B9499";
    }
    void panelCardTexts()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QString, count);
        QFETCH(QString, price);
        serveCatalog({row}, {});
        HomeScreen *home = openPortal();
        QVERIFY(home);
        auto *card = home->findChild<CustomCard *>("panelCard_0");
        QVERIFY(card);
        QCOMPARE(card->findChild<ElidedLabel *>("panelTestsCount")->text(), count);
        QCOMPARE(card->findChild<QLabel *>("panelPrice")->text(), price);
    }

    // Four ways to fail: an error status, a status of 200 whose body says success is false, a body
    // that is no JSON, and a list whose row has a number for its name. The status alone therefore
    // never decides whether a load worked.
    void failedLoadShowsAFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("server error") << 500 << QByteArray(R"({"success": false, "message": "Server Error"})");
        QTest::newRow("refused") << 200 << QByteArray(R"({"success": false, "message": "Unauthenticated."})");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>maintenance</html>");
        // A single row that cannot be read fails the whole list; it is not dropped in silence.
        QTest::newRow("unreadable row") << 200 << QByteArray(R"({"success": true, "data": [{"id": 1, "name": 5}]})");
    }
    void failedLoadShowsAFailure()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The raw bytes go out unchanged under a JSON content type, which is what lets the HTML
        // body through. Both lists fail alike, so both sections have to report it.
        server().on("GET", "/api/pathology/test-packages", FakeResponse::raw(status, body, "application/json"));
        server().on("GET", "/api/pathology/doctors", FakeResponse::raw(status, body, "application/json"));
        HomeScreen *home = openPortal();
        QVERIFY(home);
        QVERIFY(catalogue().testPackagesFailed());
        auto *panel = home->findChild<StateView *>("testsPanelState");
        QCOMPARE(panel->face(), StateView::Face::failed);
        // The section's words lead the failure's own (the server's, where it gave any).
        QVERIFY2(panel->errorText().startsWith(QStringLiteral("Could not load the test profiles: ")), qPrintable(panel->errorText()));
        // Just this row checks how the text ends: the server's own message follows the section's
        // words. The other rows are held to the opening words alone.
        if (status == 500)
            QVERIFY(panel->errorText().endsWith(QStringLiteral("Server Error")));
        QVERIFY(panel->findChild<QWidget *>("stateRetry")->isVisibleTo(home));
        QVERIFY(home->findChild<StateView *>("specialistsState")->errorText().startsWith(QStringLiteral("Could not load the doctors: ")));
        QVERIFY(panelNames(home).isEmpty());

        // Retry loads the catalogue again and the content replaces the failure.
        serveCatalog(fiveProfiles(), doctors());
        // Opening the page may already have asked for the wizard's data, so the retry is judged by
        // one request more than before and not by a total.
        const int before = wizardRequests();
        QTest::mouseClick(panel->findChild<QWidget *>("stateRetry"), Qt::LeftButton);
        // Seeing the request first matters: settled would pass at once if it ran before the new
        // load had begun, and the checks below would meet the old failure.
        QTRY_COMPARE(wizardRequests(), before + 1);
        settled(home);
        QCOMPARE(panelNames(home).size(), 2);
        QCOMPARE(specialistCards(home).size(), 3);
        QVERIFY(saysNothing(home, "testsPanelState"));
        QVERIFY(saysNothing(home, "specialistsState"));
    }

    // A reload that fails over content differs from a first load that fails: the cards stay and a
    // bar above them says they are the last ones loaded, where the failed first load shows an
    // error with a retry button.
    void failedReloadKeepsWhatWasShown()
    {
        serveCatalog(fiveProfiles(), doctors());
        HomeScreen *home = openPortal();
        QVERIFY(home);
        // The lists are held, so only the wizard's answer is asked for again.
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 503, QJsonObject{{"success", false}});
        // Empties the log so that the counts below cover the reload alone: one wizard request and
        // none for the packages.
        server().clearRequests();
        // The key press needs an active window and a focused widget to travel from. F5 is sent to
        // the search button, which shows that the page reloads from wherever the focus is within
        // it.
        root->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(root.get()));
        QWidget *focused = home->findChild<QWidget *>("searchButton");
        focused->setFocus();
        QTest::keyClick(focused, Qt::Key_F5);
        QTRY_COMPARE(wizardRequests(), 1);
        settled(home);
        QCOMPARE(server().requests("GET", "/api/pathology/test-packages").size(), 0);
        QCOMPARE(panelNames(home).size(), 2);
        QCOMPARE(specialistCards(home).size(), 3);
        QCOMPARE(home->findChild<StateView *>("testsPanelState")->failureBar()->text(),
                 QStringLiteral("Could not refresh the test profiles; showing the last ones loaded."));
        QCOMPARE(home->findChild<StateView *>("specialistsState")->failureBar()->text(),
                 QStringLiteral("Could not refresh the doctors; showing the last ones loaded."));
        QVERIFY(home->findChild<StateView *>("specialistsState")->failureBar()->isVisibleTo(home));
    }

    // Two loads overlap and the older answer comes last. The page must hold on to the newer
    // profiles when the late ones turn up.
    void onlyTheNewestLoadIsShown()
    {
        const QJsonArray stale{profile(1, "Stale Profile", 100, {test(1, "A", 1)})};
        const QJsonArray fresh{profile(2, "Fresh Profile", 200, {test(2, "B", 1)})};
        // Answers are handed out in the order of the requests: the first caller gets the stale
        // list after a delay of 700, the second the fresh list without one.
        server().onSequence("GET", "/api/pathology/test-packages",
                            {FakeResponse::json(200, listBody(stale), 700), FakeResponse::json(200, listBody(fresh))});
        server().onJson("GET", "/api/pathology/doctors", 200, listBody({}));
        // Waiting for the lists here would let the stale answer finish before the reload, and the
        // loads would no longer overlap.
        HomeScreen *home = openPortal(false);
        QVERIFY(home);
        // The first request must have reached the server before the reload, or the reload could be
        // the one to draw the stale answer.
        QTRY_COMPARE(server().requests("GET", "/api/pathology/test-packages").size(), 1);
        home->reload();
        QTRY_COMPARE(panelNames(home), QStringList{"Fresh Profile"});
        QTest::qWait(900);   // the first answer has arrived by now and must be dropped
        QCOMPARE(panelNames(home), QStringList{"Fresh Profile"});
    }

    void profileTapOpensItsFirstTest()
    {
        QJsonArray rows = fiveProfiles();
        // Replaces the second profile by one without tests, so the page holds one card that leads
        // nowhere beside one that opens a test.
        rows[1] = profile(12, "Empty Profile", 100, {});
        serveCatalog(rows, doctors());
        HomeScreen *home = openPortal();
        QVERIFY(home);
        NavigationStack *stack = root->navigationStack();
        QWidget *frame = stack->top();

        click(home->findChild<CustomCard *>("panelCard_1"));   // no tests: nothing opens
        QCOMPARE(stack->top(), frame);
        QVERIFY(opened.isEmpty());

        // The first of this profile's three tests is the one opened. `opened` then holds a single
        // entry, which also confirms that the tap on the empty profile left nothing behind.
        click(home->findChild<CustomCard *>("panelCard_0"));
        QCOMPARE(opened, QStringList{"testDetail"});
        QCOMPARE(openedTests.first().id, 1);
        QCOMPARE(openedTests.first().name, QStringLiteral("Haemoglobin"));
        QCOMPARE(stack->top()->objectName(), QStringLiteral("testDetail"));
        // Pushed over the frame, which stays on the portal.
        QCOMPARE(qobject_cast<NavigationShell *>(frame)->currentTab(), Page::homePortal);
    }

    // The notifications button opens the notifications page over the frame; Escape or
    // its back button returns.
    void notificationsOpenTheirPage()
    {
        // Takes away the recording function set by prepare. With no destination given, the portal
        // opens its real notifications page, as the cast below requires.
        HomeScreen::destinations().notifications = nullptr;
        serveCatalog(fiveProfiles(), {});
        HomeScreen *home = openPortal();
        QVERIFY(home);
        NavigationStack *stack = root->navigationStack();
        QWidget *frame = stack->top();
        click(home->findChild<QToolButton *>("notificationsButton"));
        auto *page = qobject_cast<NotificationsScreen *>(stack->top());
        QVERIFY(page);
        QCOMPARE(page->unreadCount(), 2);
        click(page->findChild<QToolButton *>("standInBack"));
        QTRY_COMPARE(stack->top(), frame);
    }

    // The catalogue's own pages stand behind the portal's catalogue controls.
    void catalogueControlsOpenTheCatalogue()
    {
        // Both recording functions are removed, so the card and the search button lead to the real
        // catalogue screens.
        HomeScreen::destinations().testsGrid = nullptr;
        HomeScreen::destinations().testDetail = nullptr;
        serveCatalog(fiveProfiles(), {});
        HomeScreen *home = openPortal();
        QVERIFY(home);
        NavigationStack *stack = root->navigationStack();
        QWidget *frame = stack->top();
        click(home->findChild<CustomCard *>("panelCard_0"));
        auto *detail = qobject_cast<TestDetailScreen *>(stack->top());
        QVERIFY(detail);
        QCOMPARE(detail->test().name, QStringLiteral("Haemoglobin"));
        QVERIFY(Router::pop(detail));
        // The search button sits on the frame, so the frame has to be back on top before the
        // button is clicked.
        QTRY_COMPARE(stack->top(), frame);
        click(home->findChild<QToolButton *>("searchButton"));
        QVERIFY(qobject_cast<TestsGridScreen *>(stack->top()));
    }

    // A row names a control by its object name and the page it should ask for. The category
    // controls take their object names from their labels, so renaming a category changes the name
    // to look up here.
    void controlsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("page");
        QTest::newRow("search") << "searchButton" << "testsGrid";
        QTest::newRow("notifications") << "notificationsButton" << "notifications";
        QTest::newRow("explore") << "exploreTestsButton" << "testsGrid";
        QTest::newRow("categories view all") << "categoriesViewAll" << "testsGrid";
        QTest::newRow("first category") << "category_Lungs" << "testsGrid";
        QTest::newRow("last category") << "category_Covid-19" << "testsGrid";
        QTest::newRow("tests panel view all") << "testsPanelViewAll" << "testsGrid";
        QTest::newRow("specialists view all") << "specialistsViewAll" << "doctors";
        // Tapping a single doctor opens the doctors page, the same one as the button beside the
        // heading.
        QTest::newRow("a specialist") << "specialistCard_2" << "doctors";
    }
    void controlsOpenTheirPages()
    {
        QFETCH(QString, control);
        QFETCH(QString, page);
        serveCatalog(fiveProfiles(), doctors());
        HomeScreen *home = openPortal();
        QVERIFY(home);
        QWidget *frame = root->navigationStack()->top();
        // Looked up as a plain QWidget because the controls are of different classes; the click
        // goes to the middle of the widget.
        click(home->findChild<QWidget *>(control));
        // The whole list is compared, so a control that opened its page twice, or another one
        // besides, would fail.
        QCOMPARE(opened, QStringList{page});
        QCOMPARE(root->navigationStack()->top()->objectName(), page);
        // The new page lies over the frame: the frame itself stays on the portal tab, which is
        // what shows again once the page is closed.
        QCOMPARE(qobject_cast<NavigationShell *>(frame)->currentTab(), Page::homePortal);
    }

    // Changes the signed-in user while the page is open. The texts are compared right after
    // setUser without retrying, so the page has to follow the change within that call.
    void greetingFollowsTheSession()
    {
        serveCatalog({}, {});
        HomeScreen *home = openPortal();
        QVERIFY(home);
        // The default account names no laboratory, so the section starts hidden and its later
        // appearance can only come from the new user.
        QVERIFY(!home->findChild<QWidget *>("nearbySection")->isVisibleTo(home));
        UserModel other = *UserModel::fromJson({{"id", 6}, {"name", "Ravi Menon"}, {"role", "admin"}, {"pathology_id", 2},
                                                {"pathology", QJsonObject{{"id", 2}, {"name", "Lakeview Labs"}}}});
        StateRegistry::instance().auth().setUser(other);
        QCOMPARE(home->findChild<ElidedLabel *>("greetingName")->text(), QStringLiteral("Ravi Menon"));
        // The laboratory follows the account too.
        QVERIFY(home->findChild<QWidget *>("nearbySection")->isVisibleTo(home));
        QCOMPARE(home->findChild<ElidedLabel *>("nearbyTitle")->text(), QStringLiteral("Lakeview Labs"));
    }
};

// Supplies main() and runs the slots of the class. The generated moc file is included after it
// because a class with Q_OBJECT declared in a .cpp file needs its meta-object code in the same
// unit.
QTEST_MAIN(TestUiHomePortal)
#include "tst_ui_homeportal.moc"
