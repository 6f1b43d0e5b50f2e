#pragma once
#include "models/PlatformBrandingModel.h"
#include "providers/AuthProvider.h"

#include <QCoroTask>
#include <QWidget>

class CustomButton;
class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The sign-in screen: the platform's branding, the connection badge, the notice of an
// ended session, and the form that signs in and announces the started session.
class LoginScreen : public QWidget {
    Q_OBJECT
public:
    explicit LoginScreen(QWidget *parent = nullptr);

    static QString titleFor(const PlatformBrandingModel &branding);
    static QString subtitleFor(const PlatformBrandingModel &branding);
    static QString buttonLabelFor(const PlatformBrandingModel &branding);
    static QString expiryHeadline(qint64 sessionHours);
    // The notice's two lines when the desk must sign in again for a reason other than expiry.
    static QString signInAgainHeadline() { return QStringLiteral("Please Sign In Again"); }
    static QString signInAgainHint(AuthProvider::SignInReason reason);

    bool rememberMe() const { return m_rememberMe; }
    bool isPasswordHidden() const { return m_passwordHidden; }

    // Signs in with what the form holds; true (and sessionStarted) when the session began.
    QCoro::Task<bool> signIn();
    void showForgotPasswordSheet();

Q_SIGNALS:
    // A session began from this screen: whoever placed it puts the main frame in its place.
    void sessionStarted();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildForm(QWidget *parent);
    void render();
    void togglePasswordHidden();

    bool m_rememberMe = true;
    bool m_passwordHidden = true;
    bool m_brandingAsked = false;

    QLabel *m_title;
    QLabel *m_subtitle;
    QWidget *m_expiryNotice;
    QLabel *m_expiryHeadline;
    QLabel *m_expiryHint;
    QLineEdit *m_email;
    QLineEdit *m_password;
    QAction *m_eye;
    QCheckBox *m_remember;
    QPushButton *m_forgot;
    QWidget *m_errorBox;
    QLabel *m_errorText;
    CustomButton *m_signIn;
};
