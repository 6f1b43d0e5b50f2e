#pragma once
#include "widgets/FormSheet.h"

#include <QCoroTask>
#include <QPointer>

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
class PasswordRecoverySheet : public FormSheet {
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

    QCoro::Task<void> sendCode();
    QCoro::Task<void> verifyAndReset();
    QCoro::Task<void> resend();
    void changeEmail();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildStepOne();
    QWidget *buildStepTwo();
    QLineEdit *passwordField(const QString &objectName, QAction **toggle);
    void render();
    void focusForStep();

    QPointer<QLineEdit> m_signInEmail;
    QPointer<QLineEdit> m_signInPassword;

    int m_step = 1;
    bool m_newHidden = true;
    bool m_confirmHidden = true;

    QLabel *m_title;
    QLabel *m_subtitle;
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
