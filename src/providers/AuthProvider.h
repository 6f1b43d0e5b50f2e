#pragma once
#include "models/UserModel.h"
#include "models/WriteOutcome.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

// The sign-in session: who is signed in, a sign-in under way and why it failed, the
// session length and what is left of it. A watchdog ends the session when its time is up.
class AuthProvider : public QObject {
    Q_OBJECT
public:
    explicit AuthProvider(QObject *parent = nullptr);
    ~AuthProvider() override;

    const std::optional<UserModel> &user() const { return m_user; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QString> &errorMessage() const { return m_errorMessage; }
    bool isSessionExpired() const { return m_isSessionExpired; }
    qint64 sessionTimeoutHours() const { return m_sessionTimeoutHours; }
    qint64 remainingSessionMinutes() const { return m_remainingSessionMinutes; }
    bool isReady() const { return m_ready; }

    // Why the desk is asked to sign in, other than an expired session: the stored session's
    // token could not be restored on this computer, or the server refused it.
    enum class SignInReason { none, sessionNotRestored, sessionRefused };
    SignInReason signInReason() const { return m_signInReason; }

    QCoro::Task<bool> login(QString email, QString password);
    QCoro::Task<void> logout();
    void setUser(const UserModel &user);
    void dispose();
    // The server refused the session's token: the session ends (the token, the user and the
    // login time go) and the desk is asked to sign in; the branding, the caches and the
    // offline queue stay.
    QCoro::Task<void> endRefusedSession();

    // A password forgotten: a one-time code mailed to `email`, then the password reset with
    // it. Neither touches the session (nobody is signed in); the recovery sheet sends them.
    static QCoro::Task<WriteOutcome> sendPasswordResetOtp(QString email);
    static QCoro::Task<WriteOutcome> resetPasswordWithOtp(QString email, QString otp, QString password,
                                                          QString confirmation);

    // One watchdog check, as the timer runs it.
    QCoro::Task<void> checkSession();

    static inline int watchdogMs = 60000;

Q_SIGNALS:
    void changed();
    // The signed-in session ended (sign-out or expiry): laboratory data must go.
    void sessionEnded();

private:
    QCoro::Task<void> _init();
    void _startSessionWatchdog();

    std::optional<UserModel> m_user;
    bool m_isLoading = false;
    std::optional<QString> m_errorMessage;
    bool m_isSessionExpired = false;
    qint64 m_sessionTimeoutHours = 24;
    qint64 m_remainingSessionMinutes = 1440;
    bool m_ready = false;
    SignInReason m_signInReason = SignInReason::none;
    QTimer m_sessionWatchdog;
};
