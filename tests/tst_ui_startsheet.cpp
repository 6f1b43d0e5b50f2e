#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "providers/AuthProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/LoginScreen.h"
#include "screens/auth/PasswordRecoverySheet.h"
#include "widgets/AppStyle.h"
#include "widgets/CustomButton.h"

#include "SignedInCase.h"

#include <QApplication>
#include <QJsonObject>
#include <QLineEdit>
#include <QTest>

#include <coroutine>
#include <memory>
#include <optional>

namespace {

QJsonObject signedInAnswer()
{
    return {{"success", true}, {"token", "tok"}, {"user", QJsonObject{{"id", 7}, {"name", "Asha Rao"}, {"role", "admin"}, {"pathology_id", 3}}}};
}

// What a start at the sign-in screen puts in force first, and what it puts in force once
// someone signs in.
enum class State { signedOut, refused, sessionRefused, recoveryOpen };

// Records whether the whole sheet was in force when the main frame began to be built.
class FrameWatch : public QObject {
public:
    std::optional<bool> wholeSheetAtFrame;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ChildAdded && !wholeSheetAtFrame) {
            // The frame is being built into the stack; the sign-in screen was there first.
            auto *child = static_cast<QChildEvent *>(event)->child();
            if (child->isWidgetType() && !qobject_cast<LoginScreen *>(child))
                wholeSheetAtFrame = qApp->styleSheet() == AppTheme::lightTheme().styleSheet;
        }
        return false;
    }
};

} // namespace

Q_DECLARE_METATYPE(State)

class TestUiStartSheet : public LabCase {
    Q_OBJECT

    void finish() override { AppStyle::apply(*qApp); }

    // The sign-in window in `state` under `sheet`, as drawn.
    QImage drawSignIn(State state, AppStyle::Sheet sheet)
    {
        AuthProvider &auth = StateRegistry::instance().auth();
        if (state == State::sessionRefused) {
            // The session ends before the window is made, as at a start after it was refused.
            lab->server().onJson("POST", "/api/login", 200, signedInAnswer());
            [&] { QTRY_VERIFY_WITH_TIMEOUT(auth.isReady(), 5000); }();
            [&] { QVERIFY(QCoro::waitFor(auth.login(QStringLiteral("admin@lab.test"), QStringLiteral("secret")))); }();
            auto end = auth.endRefusedSession();
            [&] { QTRY_VERIFY(!auth.user()); }();
        }
        AppStyle::apply(*qApp, sheet);
        auto root = std::make_unique<QuillonApp>();
        root->resize(1366, 768);
        root->show();
        [&] { QTRY_VERIFY(auth.isReady()); }();
        auto *login = qobject_cast<LoginScreen *>(root->navigationStack()->top());
        if (!login)
            return QImage();
        if (state == State::refused) {
            lab->server().onJson("POST", "/api/login", 401, QJsonObject{{"success", false}, {"message", "Wrong password for this account"}});
            login->findChild<QLineEdit *>("emailField")->setText("admin@lab.test");
            login->findChild<QLineEdit *>("passwordField")->setText("nope");
            [&] { QVERIFY(!QCoro::waitFor(login->signIn())); }();
        }
        if (state == State::recoveryOpen)
            PasswordRecoverySheet::open(login, login->findChild<QLineEdit *>("emailField"), login->findChild<QLineEdit *>("passwordField"));
        QTest::qWait(state == State::recoveryOpen ? 900 : 300);
        if (sheet == AppStyle::Sheet::signIn && qApp->styleSheet() != AppTheme::lightTheme().signInSheet)
            return QImage(); // the whole sheet came in: nothing to compare
        return root->grab().toImage();
    }

private Q_SLOTS:
    // A caret that blinks would make two drawings of one screen differ.
    void initTestCase() { QApplication::setCursorFlashTime(0); }

    // A start at the sign-in screen reads only the rules the screen and what it opens select;
    // the screen looks to the pixel as it does under the whole sheet, in each of its states.
    void signInLooksTheSameUnderItsOwnRules_data()
    {
        QTest::addColumn<State>("state");
        QTest::newRow("signed out") << State::signedOut;
        QTest::newRow("sign-in refused") << State::refused;
        QTest::newRow("session refused") << State::sessionRefused;
        QTest::newRow("password recovery open") << State::recoveryOpen;
    }
    void signInLooksTheSameUnderItsOwnRules()
    {
        QFETCH(State, state);
        QVERIFY(AppTheme::lightTheme().signInSheet.size() < AppTheme::lightTheme().styleSheet.size() / 3);
        const QImage whole = drawSignIn(state, AppStyle::Sheet::whole);
        QVERIFY(!whole.isNull());
        lab.emplace();
        const QImage own = drawSignIn(state, AppStyle::Sheet::signIn);
        QVERIFY2(!own.isNull(), "the sign-in screen did not stay under its own rules");
        QCOMPARE(own.size(), whole.size());
        int differ = 0;
        for (int y = 0; y < whole.height(); ++y)
            for (int x = 0; x < whole.width(); ++x)
                differ += whole.pixel(x, y) != own.pixel(x, y);
        QCOMPARE(differ, 0);
    }

    // The sign-in rules, made from the rules as written, are word for word the whole sheet's
    // rules before its first section and its sections for the sign-in screen and what it
    // opens; a start that asks for them alone leaves the whole sheet unmade.
    void signInRulesAreTheWholeSheetsOwn()
    {
        const QString whole = AppTheme::lightTheme().styleSheet;
        const QStringList kept = {"Forms in sheets", "Dialogs", "Sign-in", "Password recovery"};
        const QStringList sections = whole.split(QStringLiteral("\n/* "));
        QString expected = sections.first();
        for (const QString &section : sections.mid(1)) {
            if (kept.contains(section.left(section.indexOf(QStringLiteral(" */")))))
                expected += QStringLiteral("\n/* ") + section;
        }
        const AppTheme::Theme signInOnly = AppTheme::lightTheme(AppTheme::Sheets::signInOnly);
        QCOMPARE(signInOnly.signInSheet, expected);
        QCOMPARE(AppTheme::lightTheme().signInSheet, expected);
        QVERIFY(signInOnly.styleSheet.isEmpty());
        QVERIFY(expected.contains(QStringLiteral("QFrame#loginErrorBox")));
    }

    // Signing in puts the whole sheet in force before the main frame is built, so that the
    // frame is styled once and by every rule.
    void wholeSheetComesBeforeTheFrame()
    {
        lab->server().onJson("POST", "/api/login", 200, signedInAnswer());
        AppStyle::apply(*qApp, AppStyle::Sheet::signIn);
        QuillonApp root;
        FrameWatch watch;
        root.navigationStack()->installEventFilter(&watch);
        root.show();
        QTRY_VERIFY(StateRegistry::instance().auth().isReady());
        auto *login = qobject_cast<LoginScreen *>(root.navigationStack()->top());
        QVERIFY(login);
        QCOMPARE(qApp->styleSheet(), AppTheme::lightTheme().signInSheet);
        login->findChild<QLineEdit *>("emailField")->setText("admin@lab.test");
        login->findChild<QLineEdit *>("passwordField")->setText("secret");
        QTest::mouseClick(login->findChild<CustomButton *>("signInButton"), Qt::LeftButton);
        QTRY_VERIFY(qobject_cast<NavigationShell *>(root.navigationStack()->top()));
        QCOMPARE(watch.wholeSheetAtFrame, std::optional<bool>(true));
        QCOMPARE(qApp->styleSheet(), AppTheme::lightTheme().styleSheet);
    }
};

QTEST_MAIN(TestUiStartSheet)
#include "tst_ui_startsheet.moc"
