#include "config/AppTheme.h"
#include "screens/auth/PasswordRecoverySheet.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/ModalOverlay.h"

#include "SignedInCase.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTest>

// The server() used throughout comes from the base class, as do the prepare and finish hooks
// overridden here. Answers must be registered before the click that causes the request.
class TestUiRecovery : public LabCase {
    Q_OBJECT

    void prepare() override
    {
        // This is a static of MessageBar, so the value stays set for the whole process, not just
        // for one window.
        MessageBar::gapMs = 10;
        // The window owns both fields as children, so replacing or resetting this pointer destroys
        // them too.
        signIn = std::make_unique<QWidget>();
        signIn->resize(1000, 800);
        signInEmail = new QLineEdit(signIn.get());
        signInPassword = new QLineEdit(signIn.get());
        // There is no layout here, so without the move both fields would lie on top of each other
        // at the origin.
        signInPassword->move(0, 60);
        // A known value lets tests tell an untouched field from a cleared one: a successful reset
        // empties it, while a refused reset or a sheet closed early must leave "old secret".
        signInPassword->setText("old secret");
        signIn->show();
        QVERIFY(QTest::qWaitForWindowExposed(signIn.get()));
    }
    // Deleting the window also deletes the two fields, so signInEmail and signInPassword may not
    // be used again until prepare has set them anew.
    void finish() override { signIn.reset(); }
    std::unique_ptr<QWidget> signIn;
    QLineEdit *signInEmail = nullptr;
    QLineEdit *signInPassword = nullptr;
    // A QPointer turns null when the sheet is destroyed, which is how the successful reset test
    // sees that the sheet is gone.
    QPointer<PasswordRecoverySheet> sheet;

    // These paths look up recorded requests. Several onJson calls spell the same paths out as
    // literals, so a changed route has to be changed in both places.
    static const QString sendRoute() { return QStringLiteral("/api/password/send-otp"); }
    static const QString resetRoute() { return QStringLiteral("/api/password/reset"); }

    void openSheet(const QString &signInText = QStringLiteral("  asha@lab.test "))
    {
        signInEmail->setText(signInText);
        // The sheet is handed the sign-in fields themselves: it reads the address from the first
        // when it opens, and a successful reset writes to both.
        BottomSheet *holder = PasswordRecoverySheet::open(signIn.get(), signInEmail, signInPassword);
        sheet = qobject_cast<PasswordRecoverySheet *>(holder->sheetContent());
        QVERIFY(sheet);
    }

    // Looks a child up by object name and type. The sheet must be open; the name has to match the
    // one set in the sheet, and T must be the widget's class or a base of it.
    template<typename T> T *find(const char *name) const
    {
        T *w = sheet->findChild<T *>(QString::fromLatin1(name));
        // qFatal ends the whole run, so callers can chain on the result without a null check, and
        // a renamed widget is reported by name.
        if (!w)
            qFatal("no %s in the sheet", name);
        return w;
    }
    QLabel *errorLabel() const { return find<QLabel>("errorText"); }
    QLabel *noticeLabel() const { return find<QLabel>("noticeText"); }
    // isVisibleTo asks whether the box would show if the sheet did, so the answer depends on the
    // box and its parents below the sheet, not on whether the sheet itself is on screen.
    bool errorShown() const { return find<QWidget>("errorBox")->isVisibleTo(sheet); }
    bool noticeShown() const { return find<QWidget>("noticeBox")->isVisibleTo(sheet); }

    // Sends a real press and release to the middle of the button, so a disabled button does not
    // react, just as for a user.
    void click(const char *name) { QTest::mouseClick(find<QAbstractButton>(name), Qt::LeftButton); }

    void reachStepTwo()
    {
        server().onJson("POST", "/api/password/send-otp", 200, QJsonObject{{"success", true}, {"message", "Code sent"}});
        openSheet();
        // No address is typed: the one openSheet put into the sign-in field has already been
        // carried over.
        click("sendOtpButton");
        QTRY_COMPARE(sheet->step(), 2);
        // The sign-in screen said the code went; read, the bar is free for what follows.
        if (MessageBar *bar = MessageBar::forWindow(signIn.get(), false); bar && bar->currentText() == QLatin1String("Code sent"))
            bar->dismissCurrent();
        // Drops the send that led here, so later counts start at zero: a refused resend, for
        // example, must then show exactly one send request.
        server().clearRequests();
    }

    // Only fills the fields; the caller clicks the button. The values go in as given, so blanks at
    // the ends reach the sheet's own checks.
    void fillStepTwo(const QString &code, const QString &password, const QString &confirmation)
    {
        find<QLineEdit>("otpField")->setText(code);
        find<QLineEdit>("newPassword")->setText(password);
        find<QLineEdit>("confirmPassword")->setText(confirmation);
    }

private Q_SLOTS:
    // The message boxes take their text colours from the application's style sheet.
    void initTestCase() { AppStyle::apply(*qobject_cast<QApplication *>(QCoreApplication::instance())); }


    // Text without an at sign is taken for a user name and not carried over, so "asha" gives an
    // empty recovery field.
    void prefill_data()
    {
        QTest::addColumn<QString>("signInText");
        QTest::addColumn<QString>("recovery");
        QTest::newRow("address between blanks") << "  asha@lab.test " << "asha@lab.test";
        QTest::newRow("user name without at sign") << "asha" << "";
        QTest::newRow("empty") << "" << "";
    }
    void prefill()
    {
        QFETCH(QString, signInText);
        QFETCH(QString, recovery);
        openSheet(signInText);
        QCOMPARE(find<QLineEdit>("recoveryEmail")->text(), recovery);
        QCOMPARE(sheet->step(), 1);
        QCOMPARE(find<QLabel>("stepTitle")->text(), QStringLiteral("Password Recovery"));
        QCOMPARE(find<QLabel>("stepSubtitle")->text(), QStringLiteral("Reset your password using a 6-digit email OTP"));
        QCOMPARE(find<QLineEdit>("recoveryEmail")->accessibleName(), QStringLiteral("Registered Email Address"));
    }

    // The blanks row shows that a field is not accepted merely for holding characters, and the
    // last row that a dotted name without an at sign is refused.
    void invalidAddressSendsNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("no at sign") << "asha.lab.test";
    }
    void invalidAddressSendsNothing()
    {
        QFETCH(QString, typed);
        openSheet();
        // Overwrites the valid address that openSheet prefilled; otherwise the click would send a
        // code.
        find<QLineEdit>("recoveryEmail")->setText(typed);
        click("sendOtpButton");
        QCOMPARE(sheet->errorText(), std::optional<QString>("Please enter a valid email address."));
        QVERIFY(errorShown());
        QCOMPARE(sheet->step(), 1);
        // The error is there at once, but a request sent by mistake would need the event loop to
        // reach the server. Without this wait the count of zero would prove nothing.
        QTest::qWait(50);
        QCOMPARE(server().requestCount(), 0);
    }

    void sendCodeMovesToStepTwo_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("server message") << QJsonObject{{"success", true}, {"message", "OTP sent to a***@lab.test"}}
                                        << "OTP sent to a***@lab.test";
        // Without a message from the server the sheet uses its own sentence, so the notice is not
        // left empty.
        QTest::newRow("no message") << QJsonObject{{"success", true}} << "OTP dispatched to your email.";
    }
    void sendCodeMovesToStepTwo()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, notice);
        server().onJson("POST", "/api/password/send-otp", 200, answer, 100);
        openSheet();
        // Typed with blanks again, so that the trimming before the send is tested apart from the
        // trimming of the prefill: the request below must carry the bare address.
        find<QLineEdit>("recoveryEmail")->setText("  asha@lab.test  ");
        click("sendOtpButton");
        // Both busy checks must follow the click directly, before any wait lets the answer arrive
        // and end the busy state.
        QVERIFY(sheet->isBusy());
        QVERIFY(find<CustomButton>("sendOtpButton")->isLoading());
        QTRY_COMPARE(sheet->step(), 2);
        QVERIFY(!sheet->isBusy());

        const auto sent = server().requests("POST", sendRoute());
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent.first().json(), QJsonObject({{"email", "asha@lab.test"}}));
        // Someone recovering a password is not signed in, so the request must go out without
        // credentials.
        QVERIFY(!sent.first().hasHeader("Authorization"));

        QCOMPARE(sheet->noticeText(), std::optional<QString>(notice));
        QVERIFY(noticeShown());
        QVERIFY(!errorShown());
        QCOMPARE(find<QLabel>("stepTitle")->text(), QStringLiteral("Email OTP Verification"));
        QCOMPARE(find<QLabel>("stepSubtitle")->text(), QStringLiteral("Enter the code sent to your email address"));
        QVERIFY(find<QWidget>("stepTwo")->isVisibleTo(sheet));
        QVERIFY(!find<QWidget>("stepOne")->isVisibleTo(sheet));
    }

    // The error is a fixed sentence plus a detail: the server's message if there is one, else the
    // status, as in "(HTTP 422)". A 200 that says success is false adds no detail, since its
    // status explains nothing.
    void refusedSendStaysOnStepOne_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("error");
        QTest::newRow("refusal with message") << 404 << QByteArray(R"({"success":false,"message":"No account with that email"})")
                                              << "Failed to send OTP. Please check the email address. No account with that email";
        QTest::newRow("refusal without message") << 422 << QByteArray(R"({"success":false})")
                                                 << "Failed to send OTP. Please check the email address. (HTTP 422)";
        QTest::newRow("2xx saying no") << 200 << QByteArray(R"({"success":false})")
                                       << "Failed to send OTP. Please check the email address.";
    }
    void refusedSendStaysOnStepOne()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, error);
        server().on("POST", sendRoute(), FakeResponse::raw(status, body, "application/json"));
        openSheet();
        click("sendOtpButton");
        QTRY_VERIFY(sheet->errorText().has_value());
        QCOMPARE(*sheet->errorText(), error);
        QCOMPARE(sheet->step(), 1);
        // A refused send must not also claim that a code went out.
        QVERIFY(!sheet->noticeText());
        QCOMPARE(errorLabel()->palette().color(QPalette::WindowText), AppTheme::error);
    }

    // A code whose send has no clear answer may be in the mailbox: the code step opens,
    // saying so in amber, neither as sent nor as failed.
    void sendNotKnownMayHaveGone_data()
    {
        // The status alone does not decide: a 500 with readable JSON counts as unclear, and so
        // does a 200 with an HTML body, while the 404 and 422 of the refusal test are plain
        // refusals.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("not JSON") << 502 << QByteArray("<html>Bad gateway</html>");
        QTest::newRow("server error") << 500 << QByteArray(R"({"success":false,"message":"Mailer down"})");
        QTest::newRow("unreadable 2xx") << 200 << QByteArray("<html>Welcome</html>");
    }
    void sendNotKnownMayHaveGone()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        // The content type says JSON even for the HTML bodies, so the sheet has to find out from
        // the body itself that it cannot be read.
        server().on("POST", sendRoute(), FakeResponse::raw(status, body, "application/json"));
        openSheet();
        click("sendOtpButton");
        QTRY_VERIFY(sheet->cautionText().has_value());
        QCOMPARE(*sheet->cautionText(), QStringLiteral("No clear answer from the server: the OTP code may have been sent. "
                                                       "Check your email before asking for another."));
        QCOMPARE(sheet->step(), 2);
        QVERIFY(!sheet->errorText());
        QVERIFY(!sheet->noticeText());
        // One request only: an unclear answer must not make the sheet send again by itself, as
        // that could mail a second code.
        QCOMPARE(server().requests("POST", sendRoute()).size(), 1);
    }

    // The rows sit at the limits. " 12345 " has seven characters but five once trimmed, so it
    // fails; "12345 " as a password counts its blank, makes six and passes. "abcdef" passes
    // because only the length of the code is checked here, and the mismatch row uses passwords
    // long enough that only the comparison can fail.
    void localChecksOfStepTwo_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("confirmation");
        QTest::addColumn<QString>("error"); // empty: the request goes out
        QTest::newRow("five-digit code") << "12345" << "secret" << "secret" << "Please enter a valid 6-digit OTP code.";
        QTest::newRow("code between blanks counts trimmed") << " 12345 " << "secret" << "secret"
                                                          << "Please enter a valid 6-digit OTP code.";
        QTest::newRow("short password") << "123456" << "12345" << "12345" << "Password must be at least 6 characters.";
        QTest::newRow("mismatch") << "123456" << "secret1" << "secret2" << "Passwords do not match.";
        QTest::newRow("letters pass the code check") << "abcdef" << "secret" << "secret" << "";
        QTest::newRow("trailing blank counts in the password") << "123456" << "12345 " << "12345 " << "";
    }
    void localChecksOfStepTwo()
    {
        QFETCH(QString, code);
        QFETCH(QString, password);
        QFETCH(QString, confirmation);
        QFETCH(QString, error);
        reachStepTwo();
        // Refusing the reset keeps the sheet open for the rows that pass the local checks, so the
        // step can be compared at the end in both branches.
        server().onJson("POST", "/api/password/reset", 422, QJsonObject{{"success", false}, {"message", "Bad code"}});
        fillStepTwo(code, password, confirmation);
        click("verifyButton");
        if (error.isEmpty()) {
            // The request count was cleared on the way to step two, so the first request seen here
            // is the reset.
            QVERIFY(server().waitForRequests(1));
            QTRY_COMPARE(sheet->errorText(), std::optional<QString>("Failed to reset password. Check your OTP. Bad code"));
        } else {
            QCOMPARE(sheet->errorText(), std::optional<QString>(error));
            // The notice of the sent code stays beside a failed check.
            QCOMPARE(sheet->noticeText(), std::optional<QString>("Code sent"));
            // As with an invalid address, this gives a wrongly sent request time to arrive before
            // none is expected.
            QTest::qWait(50);
            QCOMPARE(server().requestCount(), 0);
        }
        QCOMPARE(sheet->step(), 2);
    }

    void otpFieldTakesSixCharacters()
    {
        reachStepTwo();
        auto *otp = find<QLineEdit>("otpField");
        otp->clear();
        // Real key presses test the limit as a user meets it: the seventh digit is dropped and the
        // first six stay.
        QTest::keyClicks(otp, "1234567");
        QCOMPARE(otp->text(), QStringLiteral("123456"));
    }

    void successfulResetClosesAndFillsSignIn_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("message");
        QTest::newRow("server message") << QJsonObject{{"success", true}, {"message", "Password changed"}} << "Password changed";
        QTest::newRow("no message") << QJsonObject{{"success", true}} << "Password reset successfully! Please sign in.";
    }
    void successfulResetClosesAndFillsSignIn()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, message);
        reachStepTwo();
        server().onJson("POST", "/api/password/reset", 200, answer);
        // The password ends in a blank on purpose. It must arrive unchanged in both password
        // fields of the request, unlike the address, which is trimmed.
        fillStepTwo("482913", "n3w pass ", "n3w pass ");
        click("verifyButton");
        QTRY_VERIFY(ModalOverlay::openOver(signIn.get()).isEmpty());

        const auto sent = server().requests("POST", resetRoute());
        QCOMPARE(sent.size(), 1);
        // The whole body is compared, so an added or missing key fails the test. The code goes out
        // twice, as "otp" and as "token".
        QCOMPARE(sent.first().json(), QJsonObject({{"email", "asha@lab.test"},
                                                   {"otp", "482913"},
                                                   {"token", "482913"},
                                                   {"password", "n3w pass "},
                                                   {"password_confirmation", "n3w pass "}}));
        QVERIFY(!sent.first().hasHeader("Authorization"));

        // The sign-in field held the address with blanks around it; the reset replaces it with the
        // trimmed one that was used.
        QCOMPARE(signInEmail->text(), QStringLiteral("asha@lab.test"));
        QVERIFY(signInPassword->text().isEmpty());
        MessageBar *bar = MessageBar::forWindow(signIn.get(), false);
        QVERIFY(bar);
        // This can be compared directly because reachStepTwo dismissed the earlier "Code sent"
        // message, which would otherwise still be the current one.
        QCOMPARE(bar->currentText(), message);
        QCOMPARE(bar->currentKind(), MessageBar::Kind::success);
        // The overlay can leave the list of open ones before its content is deleted, so the
        // deletion is waited for separately.
        QTRY_VERIFY(!sheet); // the sheet is gone
    }

    // After a refusal the user can correct the code and try again, so the sheet stays open with
    // its fields filled, and the sign-in password is not cleared.
    void refusedResetKeepsEverything()
    {
        reachStepTwo();
        server().onJson("POST", "/api/password/reset", 422, QJsonObject{{"success", false}});
        fillStepTwo("482913", "secret", "secret");
        click("verifyButton");
        QTRY_COMPARE(sheet->errorText(), std::optional<QString>("Failed to reset password. Check your OTP. (HTTP 422)"));
        QCOMPARE(sheet->step(), 2);
        QCOMPARE(find<QLineEdit>("otpField")->text(), QStringLiteral("482913"));
        QCOMPARE(find<QLineEdit>("newPassword")->text(), QStringLiteral("secret"));
        QCOMPARE(signInPassword->text(), QStringLiteral("old secret"));
        QVERIFY(!ModalOverlay::openOver(signIn.get()).isEmpty());
    }

    // A resend the server refuses sent no code: its text is an error, not a green notice.
    void refusedResendShowsAsError()
    {
        reachStepTwo();
        // This answer takes over from the success that reachStepTwo registered for the same route.
        server().onJson("POST", "/api/password/send-otp", 429,
                        QJsonObject{{"success", false}, {"message", "Too many attempts, wait a minute"}});
        click("resendButton");
        const QString said = QStringLiteral("Failed to resend OTP code. Please try again. Too many attempts, wait a minute");
        QTRY_COMPARE(sheet->errorText(), std::optional<QString>(said));
        QVERIFY(errorShown());
        QCOMPARE(errorLabel()->text(), said);
        QCOMPARE(errorLabel()->palette().color(QPalette::WindowText), AppTheme::error);
        // The "Code sent" notice from the first send must go, or the sheet would show success and
        // failure together.
        QVERIFY(!sheet->noticeText());
        QVERIFY(!noticeShown());
        QCOMPARE(sheet->step(), 2);
        const auto sent = server().requests("POST", sendRoute());
        QCOMPARE(sent.size(), 1);
        // The resend uses the address from step one, which is not on view at this step.
        QCOMPARE(sent.first().json(), QJsonObject({{"email", "asha@lab.test"}}));
    }

    void resendShowsNotice_data()
    {
        QTest::addColumn<QJsonObject>("answer");
        QTest::addColumn<QString>("notice");
        QTest::newRow("server message") << QJsonObject{{"success", true}, {"message", "New code sent"}} << "New code sent";
        QTest::newRow("no message") << QJsonObject{{"success", true}} << "A fresh OTP code has been sent.";
    }
    void resendShowsNotice()
    {
        QFETCH(QJsonObject, answer);
        QFETCH(QString, notice);
        reachStepTwo();
        server().onJson("POST", "/api/password/send-otp", 200, answer, 100);
        click("resendButton");
        // Checked straight after the click: the button is off while a resend is under way, which
        // keeps a second click from asking for another code.
        QVERIFY(!find<QPushButton>("resendButton")->isEnabled());
        // Both expected texts differ from the "Code sent" already showing, so this wait cannot end
        // on the old notice.
        QTRY_COMPARE(sheet->noticeText(), std::optional<QString>(notice));
        QVERIFY(find<QPushButton>("resendButton")->isEnabled());
        QCOMPARE(noticeLabel()->palette().color(QPalette::WindowText), AppTheme::success);
        QVERIFY(!sheet->errorText());
    }

    void changeGoesBackKeepingFields()
    {
        reachStepTwo();
        // A two-digit code fails the local check, which puts up an error without any request and
        // gives the way back something to clear.
        fillStepTwo("12", "x", "y");
        click("verifyButton");
        QVERIFY(sheet->errorText());
        find<QAbstractButton>("changeLink")->click();
        QCOMPARE(sheet->step(), 1);
        QVERIFY(!sheet->errorText());
        QVERIFY(!sheet->noticeText());
        QCOMPARE(find<QLineEdit>("recoveryEmail")->text(), QStringLiteral("asha@lab.test"));
        // Going back clears the messages but not what was typed, even a code that was just
        // refused.
        QCOMPARE(find<QLineEdit>("otpField")->text(), QStringLiteral("12"));
    }

    void eyeButtonShowsThePassword()
    {
        reachStepTwo();
        auto *field = find<QLineEdit>("newPassword");
        QCOMPARE(field->echoMode(), QLineEdit::Password);
        // The toggle is an action and not a widget, so it is looked up directly and needs its own
        // null check.
        auto *toggle = sheet->findChild<QAction *>("newPasswordToggle");
        QVERIFY(toggle);
        QCOMPARE(toggle->text(), QStringLiteral("Show password"));
        // As on the sign-in screen: a struck-out eye while hidden, an open one while shown.
        const auto image = [](const QIcon &icon) { return icon.pixmap(QSize(24, 24), 1.0).toImage(); };
        // QIcon has no comparison of its own, so the icons are drawn at one size and scale and
        // compared as images.
        const QImage struckOut = image(Icons::icon("visibility_off", AppTheme::muted));
        const QImage open = image(Icons::icon("visibility", AppTheme::muted));
        QCOMPARE(image(toggle->icon()), struckOut);
        toggle->trigger();
        QCOMPARE(field->echoMode(), QLineEdit::Normal);
        QCOMPARE(toggle->text(), QStringLiteral("Hide password"));
        QCOMPARE(image(toggle->icon()), open);
        // Each password field has its own toggle: showing the new password must leave the
        // confirmation hidden.
        QCOMPARE(find<QLineEdit>("confirmPassword")->echoMode(), QLineEdit::Password);
        QCOMPARE(image(sheet->findChild<QAction *>("confirmPasswordToggle")->icon()), struckOut);
    }

    // The code field has the focus when its step opens and centres its text; its "000000"
    // hint still shows until the first digit is typed.
    void codeHintShowsWhileFocused()
    {
        QApplication::setCursorFlashTime(0); // a steady cursor, the same in every picture
        // A field only gets the keyboard focus in an active window, and the focus is part of what
        // is tested here.
        signIn->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(signIn.get()));
        reachStepTwo();
        auto *otp = find<QLineEdit>("otpField");
        QTRY_VERIFY(otp->hasFocus());
        QCOMPARE(otp->placeholderText(), QStringLiteral("000000"));
        QVERIFY(otp->alignment() & Qt::AlignHCenter);
        // The step slides and fades in: the hint is judged once the field has settled.
        const auto hintPixels = [otp] {
            // Grabs the field with and without its placeholder and counts the pixels that differ.
            // Text, cursor and frame are the same in both pictures, so what differs is the hint.
            const QImage withHint = otp->grab().toImage();
            otp->setPlaceholderText(QString());
            const QImage withoutHint = otp->grab().toImage();
            // The hint is put back because the wait below calls this repeatedly, and the next
            // picture needs it again.
            otp->setPlaceholderText(QStringLiteral("000000"));
            int differing = 0;
            // Pictures of different sizes cannot be compared pixel by pixel; the count then stays
            // zero and the wait tries again.
            if (withHint.size() == withoutHint.size())
                for (int y = 0; y < withHint.height(); ++y)
                    for (int x = 0; x < withHint.width(); ++x)
                        differing += withHint.pixel(x, y) != withoutHint.pixel(x, y);
            return differing;
        };
        // Asks for more than 150 differing pixels, so a hint that is missing or still very faint
        // does not pass. The message calls the function again to report the count.
        QTRY_VERIFY2(hintPixels() > 150, qPrintable(QString::number(hintPixels())));

        // The first digit takes the hint's place.
        QTest::keyClick(otp, Qt::Key_4);
        // The same comparison the other way round: with a digit typed, removing the placeholder
        // must change no pixel, which shows that nothing of the hint was still drawn.
        const QImage typed = otp->grab().toImage();
        otp->setPlaceholderText(QString());
        QCOMPARE(otp->grab().toImage(), typed);
    }

    // An answer that comes after the sheet was closed changes no field of the sign-in
    // form; the sign-in screen still says what became of the reset.
    void lateAnswerAfterCloseIsIgnored()
    {
        reachStepTwo();
        server().onJson("POST", "/api/password/reset", 200, QJsonObject{{"success", true}, {"message", "Done"}}, 300);
        fillStepTwo("482913", "secret", "secret");
        click("verifyButton");
        // Closes the sheet while the reset is still unanswered. From here on the test looks only
        // at the sign-in window, as the sheet may be gone.
        click("closeButton");
        QVERIFY(server().waitForRequests(1));
        // To show that nothing changes, the test must wait until the answer has surely been
        // handled; checking earlier would pass even if the late answer did write to the fields.
        QTest::qWait(500);
        QCOMPARE(signInPassword->text(), QStringLiteral("old secret"));
        // The blanks are still there, so the field was not rewritten with the trimmed address as
        // it is after a reset with the sheet open.
        QCOMPARE(signInEmail->text(), QStringLiteral("  asha@lab.test "));
        MessageBar *bar = MessageBar::forWindow(signIn.get(), false);
        QVERIFY(bar);
        QTRY_COMPARE(bar->currentText(), QStringLiteral("Done"));
        QCOMPARE(bar->currentKind(), MessageBar::Kind::success);
    }

    void escapeAndBackdropClose()
    {
        openSheet();
        auto *holder = qobject_cast<BottomSheet *>(ModalOverlay::openOver(signIn.get()).constFirst());
        QVERIFY(holder);
        // The key goes to the field inside the sheet, so this also shows that the field does not
        // keep Escape to itself.
        QTest::keyClick(find<QLineEdit>("recoveryEmail"), Qt::Key_Escape);
        QVERIFY(holder->isFinished());

        openSheet();
        holder = qobject_cast<BottomSheet *>(ModalOverlay::openOver(signIn.get()).constFirst());
        // The point is in the holder's own coordinates, near its top left corner, which is
        // backdrop and not sheet in this window. The press alone must close it, without a release.
        QTest::mousePress(holder, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(holder->isFinished());
    }
};

// The generated main makes a QApplication, which the widgets need and which the cast in
// initTestCase relies on.
QTEST_MAIN(TestUiRecovery)
#include "tst_ui_recovery.moc"
