/*
 * These tests start the whole application signed out, against a fake server, and drive the sign-in
 * screen through its named child widgets. They cover its branding, the request it sends, what
 * follows an accepted or a refused sign-in, and how the screen is drawn. Most cases have the same
 * shape: register the server's answers, start the root, take the login screen from the top of the
 * navigation stack, act, then compare widgets and recorded requests. Answers come first because
 * the application may ask as soon as it starts. State is read through the StateRegistry singleton,
 * the same one the application uses.
 */
#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "providers/AuthProvider.h"
#include "providers/CatalogueProvider.h"
#include "providers/DoctorsProvider.h"
#include "providers/PatientsProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/LoginScreen.h"
#include "services/StorageService.h"
#include "config/AppTheme.h"
#include "widgets/CustomButton.h"
#include "widgets/CustomCard.h"
#include "widgets/DropShadow.h"
#include "widgets/Icons.h"

#include "SignedInCase.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

// Built on LabCase and not on SignedInCase, since the cases here have to begin at the sign-in
// screen.
class TestUiLogin : public LabCase {
    Q_OBJECT

    static QJsonObject signedInAnswer()
    {
        // The ids come back in later checks: user 7 of laboratory 3 gives the session key "7@3"
        // and the X-Pathology-ID header "3". Change them together.
        return {{"success", true}, {"token", "tok"}, {"user", QJsonObject{{"id", 7}, {"name", "Asha Rao"}, {"role", "admin"}, {"pathology_id", 3}}}};
    }

    // The root with the sign-in screen on top, once the session read has settled.
    std::unique_ptr<QuillonApp> startSignedOut()
    {
        auto root = std::make_unique<QuillonApp>();
        root->show();
        // On a timeout QTRY_VERIFY leaves its function with a bare return, which would not compile
        // in one that returns a pointer. The lambda, called on the spot, gives it a void function
        // to leave. The failure is recorded, but the root is still returned and the caller goes
        // on.
        [&] { QTRY_VERIFY(StateRegistry::instance().auth().isReady()); }();
        return root;
    }

    // Null when another screen is on top, so a caller can also use it to check that sign-in is
    // what the user sees. The stack keeps the screen; the pointer is good while the screen lives.
    static LoginScreen *loginOn(QuillonApp &root) { return qobject_cast<LoginScreen *>(root.navigationStack()->top()); }
    // QIcon has no comparison of its own, so icons are compared by their pixels. The fixed size
    // and the ratio of 1.0 keep the result independent of the display's scaling.
    static QImage iconImage(const QIcon &icon) { return icon.pixmap(QSize(24, 24), 1.0).toImage(); }

private Q_SLOTS:
    // The window's icon is the laboratory mark, drawn as Qt's own SVG icon draws the file.
    void windowIconIsTheAppMark()
    {
        auto root = startSignedOut();
        const QIcon viaPlugin(QStringLiteral(":/images/app-mark.svg"));
        QVERIFY(!root->windowIcon().isNull());
        for (const int size : {16, 32, 64}) {
            // Both images are brought to one format because QImage counts images of different
            // formats as unequal, even when they look the same. The size is compared first, since
            // an icon may hand back a pixmap smaller than the one asked for.
            const QImage shown = root->windowIcon().pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
            QCOMPARE(shown.size(), QSize(size, size));
            QCOMPARE(shown, viaPlugin.pixmap(QSize(size, size), 1.0).toImage().convertToFormat(QImage::Format_ARGB32));
        }
    }

    void buttonLabel_data()
    {
        QTest::addColumn<QJsonValue>("buttonText");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own text, trimmed") << QJsonValue("  Enter the Lab  ") << "MediLab" << "Enter the Lab";
        QTest::newRow("blanks only count as unset") << QJsonValue("   ") << "MediLab" << "Sign In to MediLab";
        QTest::newRow("empty text") << QJsonValue("") << "MediLab" << "Sign In to MediLab";
        QTest::newRow("absent") << QJsonValue() << "MediLab" << "Sign In to MediLab";
        QTest::newRow("absent, no name") << QJsonValue() << "" << "Sign In to Quillon";
    }
    void buttonLabel()
    {
        QFETCH(QJsonValue, buttonText);
        QFETCH(QString, appName);
        QFETCH(QString, expected);
        PlatformBrandingModel branding = PlatformBrandingModel::defaults();
        branding.appName = appName;
        // A null value leaves the text that defaults() gave, while an empty string replaces it, so
        // "absent" and "empty text" are separate cases with one result. Traced: "  Enter the Lab
        // " is trimmed and used; "   " trims to nothing and gives "Sign In to MediLab"; with no
        // application name either, the name becomes "Quillon".
        if (buttonText.isString())
            branding.loginButtonText = buttonText.toString();
        QCOMPARE(LoginScreen::buttonLabelFor(branding), expected);
    }

    // The screen shows the stored branding at once and the fresh one, asked for once,
    // when it comes.
    void screenFollowsTheBranding_data()
    {
        QTest::addColumn<QJsonObject>("stored");
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<QJsonObject>("branding");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("button");
        QTest::newRow("own texts") << QJsonObject() << "Quillon Sign In"
                                   << QJsonObject{{"app_name", "MediLab"}, {"login_page_title", "Welcome back"},
                                                  {"login_page_subtitle", "Staff only"}, {"login_button_text", " Go "}}
                                   << "Welcome back" << "Staff only" << "Go";
        QTest::newRow("empty texts fall back") << QJsonObject() << "Quillon Sign In"
                                               << QJsonObject{{"app_name", "MediLab"}, {"login_page_title", ""},
                                                              {"login_page_subtitle", ""}, {"login_button_text", ""}}
                                               << "Quillon Sign In" << "Laboratory & Diagnostic Pathology Suite" << "Sign In to MediLab";
        // Here the stored title shows first and the fresh one replaces it. The fresh answer has no
        // subtitle and no button text, so both fall back, the button with the new name, "MediLab",
        // and not with "Old Lab".
        QTest::newRow("stored, then fresh") << QJsonObject{{"app_name", "Old Lab"}, {"login_page_title", "Stored title"}} << "Stored title"
                                            << QJsonObject{{"app_name", "MediLab"}, {"login_page_title", "Welcome back"}}
                                            << "Welcome back" << "Laboratory & Diagnostic Pathology Suite" << "Sign In to MediLab";
    }
    void screenFollowsTheBranding()
    {
        QFETCH(QJsonObject, stored);
        QFETCH(QString, storedTitle);
        QFETCH(QJsonObject, branding);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, button);
        // Saved before the root is made, because the screen is expected to show the stored texts
        // from the start. Rows with nothing stored expect the built-in title instead.
        if (!stored.isEmpty())
            StorageService::savePlatformBranding(PlatformBrandingModel::fromJson(stored));
        server().onJson("GET", "/api/public/branding", 200, QJsonObject{{"success", true}, {"data", branding}});
        // startSignedOut() is not used here: its wait runs the event loop, and the fresh branding
        // could arrive before the stored title has been compared.
        auto root = std::make_unique<QuillonApp>();
        root->show();
        LoginScreen *login = loginOn(*root);
        QVERIFY(login);
        QCOMPARE(login->findChild<QLabel *>("loginTitle")->text(), storedTitle);
        // Waits for the fresh answer to reach the provider. Each row's fresh branding is named
        // "MediLab" and the stored one is not, so stored data cannot end this wait early.
        QTRY_COMPARE(StateRegistry::instance().settings().branding().appName, QStringLiteral("MediLab"));
        QTRY_COMPARE(login->findChild<QLabel *>("loginTitle")->text(), title);
        QCOMPARE(login->findChild<QLabel *>("loginSubtitle")->text(), subtitle);
        auto *signIn = login->findChild<CustomButton *>("signInButton");
        QCOMPARE(signIn->text(), button);
        QCOMPARE(signIn->accessibleName(), button);
        // Leaves time for a second request to turn up; without the pause the count of 1 could pass
        // too soon.
        QTest::qWait(100);
        QCOMPARE(server().requests("GET", "/api/public/branding").size(), 1);
    }

    void emailIsTrimmedAndPasswordSentAsTyped()
    {
        server().onJson("POST", "/api/login", 200, signedInAnswer());
        auto root = startSignedOut();
        LoginScreen *login = loginOn(*root);
        QVERIFY(login);
        // Becomes null when the screen is destroyed, which the plain pointer cannot tell. After a
        // successful sign-in the plain pointer must not be used again.
        QPointer<LoginScreen> watched(login);
        login->findChild<QLineEdit *>("emailField")->setText("  admin@lab.test \t");
        login->findChild<QLineEdit *>("passwordField")->setText("  secret pw ");
        QTest::mouseClick(login->findChild<CustomButton *>("signInButton"), Qt::LeftButton);

        QVERIFY(server().waitForRequests(1));
        QTRY_COMPARE(server().requests("POST", "/api/login").size(), 1);
        const QJsonObject body = server().requests("POST", "/api/login").first().json();
        QCOMPARE(body.value("email").toString(), QStringLiteral("admin@lab.test"));
        QCOMPARE(body.value("password").toString(), QStringLiteral("  secret pw "));

        // The main frame takes the window, with nothing beneath it to go back to.
        QTRY_VERIFY(qobject_cast<NavigationShell *>(root->navigationStack()->top()));
        QCOMPARE(root->navigationStack()->count(), 1);
        QTRY_VERIFY(watched.isNull());
    }

    // Once signed in, the catalogue and the patient directory hold the laboratory's lists.
    void signingInLoadsTheLaboratorysLists()
    {
        server().onJson("POST", "/api/login", 200, signedInAnswer());
        server().onJson("GET", "/api/pathology/bookings/wizard-data", 200,
                       QJsonObject{{"success", true},
                                   {"data", QJsonObject{{"tests", QJsonArray{QJsonObject{{"id", 11}, {"name", "Haemoglobin"}, {"price", 120}}}},
                                                        {"test_packages", QJsonArray{QJsonObject{{"id", 21}, {"name", "Lipid Profile"}, {"price", 800}}}},
                                                        {"departments", QJsonArray{QJsonObject{{"id", 3}, {"name", "Haematology"}}}},
                                                        {"doctors", QJsonArray{QJsonObject{{"id", 31}, {"name", "Dr. Kavita Rao"}}}}}}});
        server().onJson("GET", "/api/pathology/patients", 200,
                       QJsonObject{{"success", true}, {"data", QJsonArray{QJsonObject{{"id", 41}, {"name", "Meera Pillai"}}}}});
        auto root = startSignedOut();
        LoginScreen *login = loginOn(*root);
        QVERIFY(login);
        login->findChild<QLineEdit *>("emailField")->setText("admin@lab.test");
        login->findChild<QLineEdit *>("passwordField")->setText("secret");
        QTest::mouseClick(login->findChild<CustomButton *>("signInButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<NavigationShell *>(root->navigationStack()->top()));

        // Made by the frame, not by this test's asking.
        StateRegistry &registry = StateRegistry::instance();
        // Has to come before registry.catalogue() and registry.patients() are called below, or the
        // calls themselves could account for the providers being there.
        QTRY_VERIFY(registry.madeInOrder().contains("CatalogueProvider") && registry.madeInOrder().contains("PatientsProvider"));
        CatalogueProvider &catalogue = registry.catalogue();
        QTRY_VERIFY(!catalogue.isLoading());
        QCOMPARE(catalogue.tests().size(), 1);
        QCOMPARE(catalogue.tests().first().name, QStringLiteral("Haemoglobin"));
        QCOMPARE(catalogue.testPackages().first().name, QStringLiteral("Lipid Profile"));
        // The doctors arrive in the same wizard-data answer as the tests, packages and
        // departments, yet are read from another provider. One answer therefore has to fill both.
        QCOMPARE(registry.doctors().doctors().first().name, QStringLiteral("Dr. Kavita Rao"));
        QCOMPARE(catalogue.departments().first().name, QStringLiteral("Haematology"));
        PatientsProvider &patients = registry.patients();
        QTRY_COMPARE(patients.allPatients().size(), 1);
        QCOMPARE(patients.allPatients().first().name, QStringLiteral("Meera Pillai"));
        // Loaded for the user who signed in, with that user's laboratory.
        QCOMPARE(catalogue.loadedForSession(), std::optional<QString>("7@3"));
        const RecordedRequest wizardRequest = server().requests("GET", "/api/pathology/bookings/wizard-data").constLast();
        QCOMPARE(wizardRequest.header("X-Pathology-ID"), QByteArray("3"));
    }

    void refusedSignInShowsTheMessageAndKeepsTheFields()
    {
        server().onJson("POST", "/api/login", 401, QJsonObject{{"success", false}, {"message", "Wrong password for this account"}});
        auto root = startSignedOut();
        LoginScreen *login = loginOn(*root);
        auto *errorBox = login->findChild<QWidget *>("loginErrorBox");
        // isHidden() asks about the box's own state, whatever its parents do. The later
        // isVisible() is stricter: the box and all its ancestors must be shown.
        QVERIFY(errorBox->isHidden());
        login->findChild<QLineEdit *>("emailField")->setText("admin@lab.test");
        login->findChild<QLineEdit *>("passwordField")->setText("nope");
        // Calls the coroutine directly and waits for its result, so the checks below can compare
        // at once without retrying. A refusal comes back as false.
        QVERIFY(!QCoro::waitFor(login->signIn()));

        QVERIFY(errorBox->isVisible());
        QCOMPARE(login->findChild<QLabel *>("loginErrorText")->text(), QStringLiteral("Wrong password for this account"));
        QCOMPARE(login->findChild<QLineEdit *>("emailField")->text(), QStringLiteral("admin@lab.test"));
        QCOMPARE(login->findChild<QLineEdit *>("passwordField")->text(), QStringLiteral("nope"));
        QCOMPARE(root->navigationStack()->top(), login);
    }

    // The icons of the error box and of the ended-session notice are drawn when their box
    // first shows, not for the sign-in screen's first frame, which shows neither.
    void hiddenNoticeIconsAreDrawnWhenTheirBoxShows()
    {
        server().onJson("POST", "/api/login", 401, QJsonObject{{"success", false}, {"message", "Wrong password for this account"}});
        auto root = startSignedOut();
        LoginScreen *login = loginOn(*root);
        // The icon label has no name to be found by, so it is known by its fixed size: its minimum
        // and maximum sizes are equal. The first such label in the box is taken.
        const auto iconOf = [&](const char *box) {
            for (QLabel *label : login->findChild<QWidget *>(box)->findChildren<QLabel *>())
                if (label->minimumSize() == label->maximumSize())
                    return label;
            // The cast is needed because both returns of the lambda must have the same type, and a
            // bare nullptr would not be a QLabel pointer.
            return static_cast<QLabel *>(nullptr);
        };
        QLabel *errorIcon = iconOf("loginErrorBox");
        QLabel *noticeIcon = iconOf("sessionExpiredNotice");
        QVERIFY(errorIcon && noticeIcon);
        QVERIFY(errorIcon->pixmap().isNull());
        QVERIFY(noticeIcon->pixmap().isNull());

        login->findChild<QLineEdit *>("emailField")->setText("admin@lab.test");
        login->findChild<QLineEdit *>("passwordField")->setText("nope");
        QVERIFY(!QCoro::waitFor(login->signIn()));
        QVERIFY(errorIcon->isVisible());
        // The expected picture is drawn at the label's own pixel ratio, since a pixmap made for
        // another scale would differ. The notice's icon must still be empty afterwards: showing
        // one box does not draw the other's icon.
        QCOMPARE(errorIcon->pixmap().toImage(), Icons::pixmap(QStringLiteral("error"), AppTheme::error, 20, errorIcon->devicePixelRatioF()).toImage());
        QVERIFY(noticeIcon->pixmap().isNull());
    }

    void offlineSignInIsRefusedWithoutARequest()
    {
        // This failing answer is what makes the application count as offline. The fields stay
        // blank, but blank fields do not hold a request back, as the double-tap case shows, so the
        // missing login request is down to the connection.
        server().onJson("GET", "/api/public/stats", 503, QJsonObject{});
        auto root = startSignedOut();
        LoginScreen *login = loginOn(*root);
        QVERIFY(!QCoro::waitFor(login->signIn()));
        QCOMPARE(login->findChild<QLabel *>("loginErrorText")->text(),
                 QStringLiteral("Internet connection required to log in. Offline login is not permitted."));
        QCOMPARE(server().requests("POST", "/api/login").size(), 0);
    }

    void aSecondTapWhileSigningInDoesNothing()
    {
        server().onJson("POST", "/api/login", 401, QJsonObject{{"success", false}, {"message", "No"}}, 400);
        auto root = startSignedOut();
        LoginScreen *login = loginOn(*root);
        auto *signIn = login->findChild<CustomButton *>("signInButton");
        QTest::mouseClick(signIn, Qt::LeftButton);
        QTRY_VERIFY(StateRegistry::instance().auth().isLoading());
        QVERIFY(signIn->isLoading());
        QTest::mouseClick(signIn, Qt::LeftButton);
        // Goes past the button, so the refusal has to come from signIn() or from what it calls,
        // and not from a button that ignores clicks while loading.
        QVERIFY(!QCoro::waitFor(login->signIn()));
        QTRY_VERIFY(!StateRegistry::instance().auth().isLoading());
        QVERIFY(!signIn->isLoading());
        QCOMPARE(server().requests("POST", "/api/login").size(), 1);
    }

    // The sign-in button's shadow and the card's shadow each have room to fade out: the
    // form around the button and the card around its box reach past the shadow.
    void shadowsHaveRoomToFade()
    {
        auto root = startSignedOut();
        root->resize(1400, 900);
        LoginScreen *login = loginOn(*root);
        auto *signIn = login->findChild<CustomButton *>("signInButton");
        auto *shadow = qobject_cast<DropShadow *>(signIn->graphicsEffect());
        QVERIFY(shadow);
        QWidget *form = signIn->parentWidget();
        QTRY_VERIFY(signIn->width() > 200);
        // boundingRectFor() answers in the button's own coordinates; moving the result by the
        // button's position puts it in those of the form, its parent, where the two can be
        // compared. The wait above lets the layout give the button its real width first.
        const QRectF shadowInForm = shadow->boundingRectFor(QRectF(signIn->rect())).translated(signIn->pos());
        QVERIFY2(QRectF(form->rect()).contains(shadowInForm), qPrintable(QStringLiteral("shadow reaches %1, %2 of %3 x %4")
                                                                            .arg(shadowInForm.right()).arg(shadowInForm.bottom())
                                                                            .arg(form->width()).arg(form->height())));
        // The fields stand where they stood: the room comes out of the card's padding.
        auto *email = login->findChild<QLineEdit *>("emailField");
        auto *card = login->findChild<CustomCard *>("loginCard");
        QCOMPARE(email->mapTo(card, QPoint()).x() - int(card->boxRect().left()), 24);
        // The field's right edge is mapped from its width, not from rect().right(), which for
        // whole-number rectangles is one pixel less. boxRect() is compared in the card's
        // coordinates, so 24 is the gap between box and field on either side.
        QCOMPARE(int(card->boxRect().right()) - (email->mapTo(card, QPoint(email->width(), 0)).x()), 24);

        // The card's own shadow spreads 6 at the sides and reaches 10 below its box.
        const QRectF cardShadow = card->boxRect().adjusted(-6, 0, 6, 10);
        QVERIFY(QRectF(card->rect()).contains(cardShadow));
    }

    void passwordEyeAndRememberMe()
    {
        auto root = startSignedOut();
        LoginScreen *login = loginOn(*root);
        auto *password = login->findChild<QLineEdit *>("passwordField");
        QCOMPARE(password->echoMode(), QLineEdit::Password);
        auto *eye = login->findChild<QAction *>("passwordVisibilityToggle");
        QVERIFY(eye);
        // A struck-out eye while hidden, an open one while shown; the recovery sheet's
        // password fields follow the same convention.
        QCOMPARE(iconImage(eye->icon()), iconImage(Icons::icon("visibility_off", AppTheme::muted)));
        eye->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Normal);
        // The text names what the next press will do, while the icon shows the present state, so
        // the two change together but say opposite things.
        QCOMPARE(eye->text(), QStringLiteral("Hide password"));
        QCOMPARE(iconImage(eye->icon()), iconImage(Icons::icon("visibility", AppTheme::muted)));
        eye->trigger();
        QCOMPARE(password->echoMode(), QLineEdit::Password);

        // The box starts ticked, so a single click has to turn it off. The request count below
        // shows that neither this nor the eye sends a sign-in.
        QVERIFY(login->rememberMe());
        login->findChild<QCheckBox *>("rememberMe")->click();
        QVERIFY(!login->rememberMe());
        QCOMPARE(server().requests("POST", "/api/login").size(), 0);
    }
};

QTEST_MAIN(TestUiLogin)
#include "tst_ui_login.moc"
