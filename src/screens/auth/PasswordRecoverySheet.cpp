/*
 * Resets a forgotten password in two steps that share one sheet. The widgets of both steps are
 * built once in the constructor; m_step and the two hidden flags hold the state, and render turns
 * them into titles, visibility and echo modes, so code that changes them calls render afterwards.
 * sendCode opens step two when the code was sent or may have been, changeEmail goes back, and
 * resend asks for another code from step two. These requests and verifyAndReset await submit,
 * which yields no outcome once the sheet is closed. A done reset closes the sheet and fills the
 * sign-in form.
 */
#include "screens/auth/PasswordRecoverySheet.h"

#include "config/AppTheme.h"
#include "providers/AuthProvider.h"
#include "widgets/AppStyle.h"
#include "widgets/BottomSheet.h"
#include "widgets/CustomButton.h"
#include "widgets/ElidedLabel.h"
#include "widgets/Icons.h"
#include "widgets/MessageBar.h"
#include "widgets/WrapLabel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A code sent whose fate is not known may be in the mailbox already: the desk looks
// there before asking for another.
const QString kCodeMaybeSent = QStringLiteral("No clear answer from the server: the OTP code may have been sent. Check your "
                                              "email before asking for another.");

// What a send done says: the server's own words, else ours.
QString doneText(const WriteOutcome &outcome, const QString &fallback)
{
    return outcome.message.isEmpty() ? fallback : outcome.message;
}

// The code field: its "000000" hint is centred like the digits. A centred QLineEdit hides
// its hint while it has focus, and this field has focus from the moment its step opens,
// so the hint is drawn here until the first digit is typed.
class CodeField : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

protected:
    // The base class paints first, so the frame and cursor are there and the hint goes on top. The
    // four tests leave exactly the case the base skips: empty text, a hint to show, focus, and
    // horizontal centring. Without the focus test the hint would be painted twice while the field
    // is unfocused.
    void paintEvent(QPaintEvent *event) override
    {
        QLineEdit::paintEvent(event);
        if (!text().isEmpty() || placeholderText().isEmpty() || !hasFocus() || !(alignment() & Qt::AlignHCenter))
            return;
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The style's own contents rectangle, less the field's text margins, centres the hint
        // within the area the digits will use.
        const QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &option, this).marginsRemoved(textMargins());
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(area, Qt::AlignCenter | Qt::TextSingleLine, placeholderText());
    }
};

} // namespace

// The base part of the sheet supplies the message boxes and busy handling used below. Both sign-in
// fields are kept as QPointer, which turns null if the sign-in form is destroyed while this sheet
// is open.
PasswordRecoverySheet::PasswordRecoverySheet(QLineEdit *signInEmail, QLineEdit *signInPassword, QWidget *parent)
    : FormSheet(parent), m_signInEmail(signInEmail), m_signInPassword(signInPassword)
{
    setObjectName(QStringLiteral("passwordRecoverySheet"));
    setAccessibleName(tr("Password Recovery"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 2, 24, 24);
    layout->setSpacing(14);
    layout->addWidget(buildHeader());

    auto *line = new QFrame(this);
    line->setFixedHeight(1);
    AppStyle::setStyleProperty(line, "surface", QStringLiteral("rule"));
    layout->addWidget(line);

    // The three message boxes sit above both steps, outside either step's widget, so a message set
    // just before a step change stays visible after it.
    layout->addWidget(errorBox());
    layout->addWidget(cautionBox());
    layout->addWidget(noticeBox());

    m_stepOne = buildStepOne();
    m_stepTwo = buildStepTwo();
    layout->addWidget(m_stepOne);
    layout->addWidget(m_stepTwo);
    layout->addStretch(1);

    // The order matters: buildStepOne must have made m_email, and render then copies its text into
    // the strip of step two. A null sign-in field counts as empty text, which leaves the recovery
    // field blank.
    m_email->setText(initialEmail(signInEmail ? signInEmail->text() : QString()));
    render();
}

BottomSheet *PasswordRecoverySheet::open(QWidget *signInScreen, QLineEdit *signInEmail, QLineEdit *signInPassword)
{
    return openInSheet(signInScreen, new PasswordRecoverySheet(signInEmail, signInPassword));
}

QString PasswordRecoverySheet::initialEmail(const QString &signInText)
{
    return signInText.contains(QLatin1Char('@')) ? signInText.trimmed() : QString();
}

// The title and subtitle labels are created without text; render fills them for the current step.
// The stretch of 1 gives the titles the width left beside the fixed 44-pixel shield.
QWidget *PasswordRecoverySheet::buildHeader()
{
    auto *lead = new QHBoxLayout();
    lead->setSpacing(12);
    auto *shield = new QLabel(this);
    shield->setFixedSize(44, 44);
    shield->setAlignment(Qt::AlignCenter);
    shield->setObjectName(QStringLiteral("recoveryShield"));
    shield->setPixmap(Icons::pixmap(QStringLiteral("shield_lock"), AppTheme::primary, 24, devicePixelRatioF()));
    lead->addWidget(shield, 0, Qt::AlignTop);

    auto *titles = new QVBoxLayout();
    titles->setSpacing(2);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("stepTitle"));
    AppStyle::setTextRole(m_title, AppTheme::TextRole::title, 19, QFont::Bold);
    m_subtitle = new WrapLabel(this);
    m_subtitle->setObjectName(QStringLiteral("stepSubtitle"));
    m_subtitle->setWordWrap(true);
    AppStyle::setTextRole(m_subtitle, AppTheme::TextRole::caption, 13);
    titles->addWidget(m_title);
    titles->addWidget(m_subtitle);
    lead->addLayout(titles, 1);
    return heading(this, lead);
}

QWidget *PasswordRecoverySheet::buildStepOne()
{
    auto *step = new QWidget(this);
    step->setObjectName(QStringLiteral("stepOne"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    m_email = new QLineEdit(step);
    m_email->setObjectName(QStringLiteral("recoveryEmail"));
    m_email->setPlaceholderText(QStringLiteral("e.g. admin@yourlab.com"));
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase);
    markSheetInput(m_email);
    m_email->addAction(Icons::icon(QStringLiteral("mail"), AppTheme::muted), QLineEdit::LeadingPosition);
    addField(column, QStringLiteral("Registered Email Address"), m_email);
    column->addSpacing(10);

    m_sendButton = new CustomButton(QStringLiteral("Send 6-Digit OTP"), step);
    m_sendButton->setObjectName(QStringLiteral("sendOtpButton"));
    m_sendButton->setButtonHeight(54);
    addBusyButton(m_sendButton);
    // The coroutine starts at once, and QCoro lets it run on after the local task handle is gone.
    // Its result needs no handling here, because sendCode reports through the sheet itself.
    connect(m_sendButton, &CustomButton::clicked, this, [this] { auto task = sendCode(); });
    // Enter goes through the button's click rather than calling sendCode directly, so keyboard and
    // mouse take the same path.
    connect(m_email, &QLineEdit::returnPressed, m_sendButton, &CustomButton::click);
    column->addWidget(m_sendButton);
    return step;
}

// Makes a field that starts masked, with the struck-out eye, to match the initial true of
// m_newHidden and m_confirmHidden. The eye action is handed back through toggle and named after
// the field: "newPassword" gives "newPasswordToggle". The field has no parent yet, so the caller
// must give it one.
QLineEdit *PasswordRecoverySheet::passwordField(const QString &objectName, QAction **toggle)
{
    auto *field = new QLineEdit();
    field->setObjectName(objectName);
    field->setEchoMode(QLineEdit::Password);
    field->setPlaceholderText(QStringLiteral("••••••••"));
    markSheetInput(field);
    field->addAction(Icons::icon(QStringLiteral("lock"), AppTheme::muted), QLineEdit::LeadingPosition);
    *toggle = field->addAction(Icons::icon(QStringLiteral("visibility_off"), AppTheme::muted), QLineEdit::TrailingPosition);
    (*toggle)->setObjectName(objectName + QStringLiteral("Toggle"));
    (*toggle)->setText(tr("Show password"));
    (*toggle)->setToolTip(tr("Show password"));
    return field;
}

// Builds the code, password and resend controls. They exist from the start but stay hidden until
// m_step leaves 1, so render can set their state in either step.
QWidget *PasswordRecoverySheet::buildStepTwo()
{
    auto *step = new QWidget(this);
    step->setObjectName(QStringLiteral("stepTwo"));
    auto *column = new QVBoxLayout(step);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *strip = new QFrame(step);
    strip->setObjectName(QStringLiteral("emailStrip"));
    auto *stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(12, 8, 8, 8);
    stripRow->setSpacing(8);
    auto *mail = new QLabel(strip);
    mail->setFixedSize(18, 18);
    mail->setPixmap(Icons::pixmap(QStringLiteral("mail"), AppTheme::primary, 18, devicePixelRatioF()));
    stripRow->addWidget(mail);
    m_stripEmail = new ElidedLabel(QString(), strip);
    m_stripEmail->setObjectName(QStringLiteral("stripEmail"));
    m_stripEmail->setFont(AppTheme::font(13.5, QFont::DemiBold));
    m_stripEmail->setColor(AppTheme::primaryDeep);
    stripRow->addWidget(m_stripEmail, 1);
    m_changeLink = new QPushButton(QStringLiteral("Change"), strip);
    m_changeLink->setObjectName(QStringLiteral("changeLink"));
    m_changeLink->setAccessibleName(tr("Change email address"));
    m_changeLink->setFlat(true);
    m_changeLink->setCursor(Qt::PointingHandCursor);
    connect(m_changeLink, &QPushButton::clicked, this, &PasswordRecoverySheet::changeEmail);
    stripRow->addWidget(m_changeLink);
    column->addWidget(strip);
    column->addSpacing(6);

    m_otp = new CodeField(step);
    m_otp->setObjectName(QStringLiteral("otpField"));
    // The cap handles codes that are too long, which leaves verifyAndReset to catch the short
    // ones: five characters are turned down there, six go on.
    m_otp->setMaxLength(6);
    m_otp->setAlignment(Qt::AlignCenter);
    m_otp->setPlaceholderText(QStringLiteral("000000"));
    m_otp->setInputMethodHints(Qt::ImhDigitsOnly);
    QFont digits = AppTheme::font(24, QFont::Bold);
    digits.setLetterSpacing(QFont::AbsoluteSpacing, 10);
    m_otp->setFont(digits);
    markSheetInput(m_otp);
    addField(column, QStringLiteral("6-Digit Email OTP"), m_otp);
    column->addSpacing(6);

    m_newPassword = passwordField(QStringLiteral("newPassword"), &m_toggleNew);
    // passwordField returned an unowned widget; from here step owns it.
    m_newPassword->setParent(step);
    addField(column, QStringLiteral("New Password (min 6 characters)"), m_newPassword);
    column->addSpacing(6);

    m_confirmPassword = passwordField(QStringLiteral("confirmPassword"), &m_toggleConfirm);
    m_confirmPassword->setParent(step);
    addField(column, QStringLiteral("Confirm New Password"), m_confirmPassword);
    column->addSpacing(10);

    // The two toggles flip separate flags, so showing the new password leaves the confirmation
    // masked. The handler changes no widget itself; render applies the flag to echo mode, icon and
    // text together.
    connect(m_toggleNew, &QAction::triggered, this, [this] {
        m_newHidden = !m_newHidden;
        render();
    });
    connect(m_toggleConfirm, &QAction::triggered, this, [this] {
        m_confirmHidden = !m_confirmHidden;
        render();
    });

    m_verifyButton = new CustomButton(QStringLiteral("Verify OTP & Reset Password"), step);
    m_verifyButton->setObjectName(QStringLiteral("verifyButton"));
    m_verifyButton->setButtonHeight(54);
    addBusyButton(m_verifyButton);
    connect(m_verifyButton, &CustomButton::clicked, this, [this] { auto task = verifyAndReset(); });
    connect(m_confirmPassword, &QLineEdit::returnPressed, m_verifyButton, &CustomButton::click);
    column->addWidget(m_verifyButton);

    m_resendButton = new QPushButton(QStringLiteral("Resend OTP Code"), step);
    m_resendButton->setObjectName(QStringLiteral("resendButton"));
    m_resendButton->setFlat(true);
    m_resendButton->setCursor(Qt::PointingHandCursor);
    addBusyControl(m_resendButton);
    connect(m_resendButton, &QPushButton::clicked, this, [this] { auto task = resend(); });
    column->addWidget(m_resendButton, 0, Qt::AlignHCenter);
    return step;
}

// Brings the widgets in line with the state and can be repeated freely: it sends nothing and
// changes neither m_step nor the flags.
void PasswordRecoverySheet::render()
{
    const bool first = m_step == 1;
    m_title->setText(first ? QStringLiteral("Password Recovery") : QStringLiteral("Email OTP Verification"));
    m_subtitle->setText(first ? QStringLiteral("Reset your password using a 6-digit email OTP")
                              : QStringLiteral("Enter the code sent to your email address"));
    setAccessibleName(m_title->text());

    m_stepOne->setVisible(first);
    m_stepTwo->setVisible(!first);
    // The strip is a copy made at render time, not a live link to m_email. The requests of step
    // two read m_email again, so that hidden field remains the source of the address.
    m_stripEmail->setText(m_email->text().trimmed());

    m_newPassword->setEchoMode(m_newHidden ? QLineEdit::Password : QLineEdit::Normal);
    m_confirmPassword->setEchoMode(m_confirmHidden ? QLineEdit::Password : QLineEdit::Normal);
    for (auto [action, hidden] : {std::pair{m_toggleNew, m_newHidden}, std::pair{m_toggleConfirm, m_confirmHidden}}) {
        // As on the sign-in screen: a struck-out eye while the password is hidden.
        action->setIcon(Icons::icon(hidden ? QStringLiteral("visibility_off") : QStringLiteral("visibility"), AppTheme::muted));
        // The text names what a click will do, not the present state: a masked field offers "Show
        // password". The tooltip repeats it.
        action->setText(hidden ? tr("Show password") : tr("Hide password"));
        action->setToolTip(action->text());
    }
}

// Callers run render first, so the field that takes focus belongs to the step already on view.
void PasswordRecoverySheet::focusForStep()
{
    if (m_step == 1)
        m_email->setFocus(Qt::OtherFocusReason);
    else
        m_otp->setFocus(Qt::OtherFocusReason);
}

// Focus follows m_step, not a fixed first field: a sheet shown again during step two puts the
// cursor in the code field.
void PasswordRecoverySheet::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    focusForStep();
}

// Asks for a code and picks the next step from the outcome: done opens step two with a notice,
// unknown opens it with a caution, and a failure stays in step one with the address kept for
// correction. A call while the sheet is busy returns before it touches the messages.
QCoro::Task<void> PasswordRecoverySheet::sendCode()
{
    if (isBusy())
        co_return;
    const QString email = m_email->text().trimmed();
    // Just the presence of an at sign is tested: "admin" stops here and sends no request, while
    // anything containing an at sign is left to the server to judge.
    if (email.isEmpty() || !email.contains(QLatin1Char('@'))) {
        setError(QStringLiteral("Please enter a valid email address."));
        co_return;
    }
    // All three messages are cleared before the request, so the result of an earlier try cannot
    // stand beside the new one.
    setError(std::nullopt);
    setNotice(std::nullopt);

    setCaution(std::nullopt);
    // Gives submit the texts for the three possible ends, in the order done, failed, unknown.
    const std::function<OutcomeWords(const WriteOutcome &)> words = [](const WriteOutcome &sent) {
        return OutcomeWords{doneText(sent, QStringLiteral("OTP dispatched to your email.")),
                            QStringLiteral("Failed to send OTP. Please check the email address."), kCodeMaybeSent};
    };
    auto sending = AuthProvider::sendPasswordResetOtp(email);
    // The coroutine is suspended here while the sheet stays usable or may be closed. After an
    // empty outcome no member may be touched, which is why the return below comes first.
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(sending), words);
    if (!outcome)
        co_return; // the sheet was closed meanwhile

    // A code that may have been sent is worth entering: the code step opens either way.
    if (outcome->done()) {
        m_step = 2;
        // The same doneText call as in words, so the notice in the sheet and the text given to
        // submit agree.
        setNotice(doneText(*outcome, QStringLiteral("OTP dispatched to your email.")));
    } else if (outcome->unknown()) {
        m_step = 2;
        setCaution(kCodeMaybeSent);
    }
    // Runs for a failure too: m_step is then still 1 and focus returns to the address.
    render();
    focusForStep();
}

// Checks the form, sends the reset and closes the sheet only when the outcome is done. The code is
// trimmed but the passwords are taken exactly as typed, since blanks can be part of a password.
QCoro::Task<void> PasswordRecoverySheet::verifyAndReset()
{
    if (isBusy())
        co_return;
    const QString code = m_otp->text().trimmed();
    const QString password = m_newPassword->text();
    const QString confirmation = m_confirmPassword->text();
    std::optional<QString> failed;
    // The first failed check wins, so one message shows at a time. Code " 12345" trims to five
    // characters and stops here whatever the passwords are; with "123456", the password "abcde"
    // fails on length, and "abcdef" against "abcdeg" fails as a mismatch.
    if (code.size() != 6)
        failed = QStringLiteral("Please enter a valid 6-digit OTP code.");
    else if (password.size() < 6)
        failed = QStringLiteral("Password must be at least 6 characters.");
    else if (confirmation != password)
        failed = QStringLiteral("Passwords do not match.");
    if (failed) {
        setError(failed);
        co_return;
    }
    setError(std::nullopt);

    const QString email = m_email->text().trimmed();
    setCaution(std::nullopt);
    const QString maybeReset = QStringLiteral("No clear answer from the server: the password may have been reset. Try "
                                              "signing in with the new one before resetting again.");
    // The text is captured by value, so words holds its own copy while maybeReset stays usable for
    // the caution after the wait.
    const std::function<OutcomeWords(const WriteOutcome &)> words = [maybeReset](const WriteOutcome &reset) {
        return OutcomeWords{doneText(reset, QStringLiteral("Password reset successfully! Please sign in.")),
                            QStringLiteral("Failed to reset password. Check your OTP."), maybeReset};
    };
    auto resetting = AuthProvider::resetPasswordWithOtp(email, code, password, confirmation);
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(resetting), words);
    if (!outcome)
        co_return;
    // An unknown outcome adds the caution and then leaves by the next test as a failure does: the
    // sheet stays open with its fields as typed.
    if (outcome->unknown())
        setCaution(maybeReset);
    if (!outcome->done())
        co_return;

    // The sign-in screen has said it; it gets the e-mail to sign in with.
    QPointer<QLineEdit> emailField = m_signInEmail;
    // Local copies are needed because closeSheet ends this object's use, so m_signInEmail and
    // m_signInPassword may not be read after it. As QPointers they still turn null if the fields
    // go away.
    QPointer<QLineEdit> passwordField = m_signInPassword;
    closeSheet(); // this sheet goes away from here on
    // A sign-in form that is gone or no longer on view is left alone. Otherwise the password typed
    // before the reset is emptied, so it is not sent with the address just filled in.
    if (emailField && emailField->isVisible()) {
        emailField->setText(email);
        if (passwordField)
            passwordField->clear();
    }
}

// Sends another code to the same address without changing the step, so what was typed in step two
// stays. The previous notice remains during the wait; the outcome then replaces or removes it.
QCoro::Task<void> PasswordRecoverySheet::resend()
{
    if (isBusy())
        co_return;
    setError(std::nullopt);
    setCaution(std::nullopt);

    // m_email is hidden in step two but still holds the address.
    const QString email = m_email->text().trimmed();
    const std::function<OutcomeWords(const WriteOutcome &)> words = [](const WriteOutcome &sent) {
        return OutcomeWords{doneText(sent, QStringLiteral("A fresh OTP code has been sent.")),
                            QStringLiteral("Failed to resend OTP code. Please try again."), kCodeMaybeSent};
    };
    auto sending = AuthProvider::sendPasswordResetOtp(email);
    const std::optional<WriteOutcome> outcome = co_await submit(std::move(sending), words);
    if (!outcome)
        co_return;

    // A refused resend sent no code: it is an error, never a green notice; one whose fate
    // is not known is neither.
    if (outcome->done())
        setNotice(doneText(*outcome, QStringLiteral("A fresh OTP code has been sent.")));
    else
        setNotice(std::nullopt);
    if (outcome->unknown())
        setCaution(kCodeMaybeSent);
}

// Returns to step one with the address still in its field, ready to be corrected. The messages go
// because they speak of a code for the earlier address.
void PasswordRecoverySheet::changeEmail()
{
    m_step = 1;
    setError(std::nullopt);
    setNotice(std::nullopt);
    setCaution(std::nullopt);
    render();
    focusForStep();
}
