#pragma once
#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class BottomSheet;
class CustomButton;
class ElidedLabel;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

// Resets a forgotten password with a one-time code sent by e-mail: step 1 asks for the
// registered address and has the server send a 6-digit code; step 2 takes the code and the
// new password twice. On success it closes, fills the sign-in form's e-mail, empties its
// password and says so in a message bar.
class PasswordRecoverySheet : public QWidget {
    Q_OBJECT
public:
    // signInEmail and signInPassword: the sign-in form's fields, read for the prefill and
    // written on success while they are still shown.
    PasswordRecoverySheet(QLineEdit *signInEmail, QLineEdit *signInPassword, QWidget *parent = nullptr);

    // Opens the sheet over the window of `signInScreen`.
    static BottomSheet *open(QWidget *signInScreen, QLineEdit *signInEmail, QLineEdit *signInPassword);
    // The recovery field's first text: the sign-in text without surrounding blanks when it
    // holds an at sign, else nothing.
    static QString initialEmail(const QString &signInText);

    int step() const { return m_step; }
    bool isBusy() const { return m_busy; }
    std::optional<QString> errorText() const { return m_error; }
    std::optional<QString> noticeText() const { return m_notice; }

    QCoro::Task<void> sendCode();
    QCoro::Task<void> verifyAndReset();
    QCoro::Task<void> resend();
    void changeEmail();
    void closeSheet();

Q_SIGNALS:
    // Asked to close where no sheet holds it.
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildMessageBox(const QString &objectName, const QString &icon, const QColor &ground,
                             const QColor &ink, QLabel **text);
    QWidget *buildStepOne();
    QWidget *buildStepTwo();
    QLineEdit *passwordField(const QString &objectName, const QString &accessibleName, QAction **toggle);
    QLabel *fieldLabel(const QString &text, QWidget *buddy);
    void render();
    void setBusy(bool busy);
    bool isClosed() const;
    void focusForStep();

    QPointer<QLineEdit> m_signInEmail;
    QPointer<QLineEdit> m_signInPassword;

    int m_step = 1;
    bool m_busy = false;
    bool m_closed = false;
    std::optional<QString> m_error;
    std::optional<QString> m_notice;
    bool m_newHidden = true;
    bool m_confirmHidden = true;

    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_errorBox;
    QLabel *m_errorText;
    QWidget *m_noticeBox;
    QLabel *m_noticeText;
    QWidget *m_stepOne;
    QWidget *m_stepTwo;
    QLineEdit *m_email;
    CustomButton *m_sendButton;
    ElidedLabel *m_stripEmail;
    QPushButton *m_changeLink;
    QLineEdit *m_otp;
    QLineEdit *m_newPassword;
    QLineEdit *m_confirmPassword;
    QAction *m_toggleNew;
    QAction *m_toggleConfirm;
    CustomButton *m_verifyButton;
    QPushButton *m_resendButton;
};
