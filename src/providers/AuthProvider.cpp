/*
 * Restores a stored session at construction, opens one through login, and ends it on sign-out, on
 * expiry or when the server refuses it. The coroutines suspend on the store or the network, so
 * before they touch members again a QPointer tells them whether the object still exists. The
 * periodic check and the refusal handler act only while m_user is set, and both clear it before
 * they wait. State changes are announced by changed(), and the end of a session in use by
 * sessionEnded() just before it.
 */
#include "providers/AuthProvider.h"

#include "services/ApiService.h"
#include "services/OfflineSyncService.h"
#include "services/StorageService.h"

#include <QPointer>

AuthProvider::AuthProvider(QObject *parent)
    : QObject(parent)
{
    connect(&OfflineSyncService::instance(), &OfflineSyncService::signInNeeded, this,
            [this] { auto end = endRefusedSession(); });
    // A constructor cannot await, so the restore may still be running when it returns; isReady()
    // turns true once it is through. If nothing in it had to wait, changed() has already gone out
    // before a caller could connect, so callers check isReady() as well.
    auto start = _init();
}

AuthProvider::~AuthProvider() { dispose(); }

void AuthProvider::dispose() { m_sessionWatchdog.stop(); }

QCoro::Task<void> AuthProvider::_init()
{
    QPointer<AuthProvider> self(this);
    m_sessionTimeoutHours = StorageService::getSessionTimeoutHours();
    if (StorageService::isSessionExpired()) {
        m_isSessionExpired = true;
        m_user.reset();
        co_await StorageService::clearAll();
        if (!self)
            co_return;
    } else if (auto stored = StorageService::getUser()) {
        // A session is only as good as its token: without one every request would go out
        // unsigned. Where the token cannot be restored (no keychain service answered in the
        // run that stored it), the desk signs in again; the rest of the store stays.
        const auto token = co_await StorageService::getToken();
        if (!self)
            co_return;
        if (token && !token->isEmpty()) {
            // Set only once a token is found: until then user() stays empty, and no page takes the
            // session for a running one.
            m_user = std::move(stored);
            m_remainingSessionMinutes = StorageService::getRemainingSessionMinutes();
        } else {
            m_signInReason = SignInReason::sessionNotRestored;
            co_await StorageService::forgetSession();
            if (!self)
                co_return;
        }
    }
    // The timer starts whether or not a user was restored, so login need not start it; ticks
    // without a user return at once.
    _startSessionWatchdog();
    m_ready = true;
    Q_EMIT changed();
}

void AuthProvider::_startSessionWatchdog()
{
    m_sessionWatchdog.stop();
    // Without this, a second start would add a second connection, and each timeout would run the
    // check twice.
    m_sessionWatchdog.disconnect();
    connect(&m_sessionWatchdog, &QTimer::timeout, this, [this] { auto tick = checkSession(); });
    m_sessionWatchdog.start(watchdogMs);
}

QCoro::Task<void> AuthProvider::checkSession()
{
    if (!m_user)
        co_return;
    QPointer<AuthProvider> self(this);
    const bool expired = StorageService::isSessionExpired();
    m_sessionTimeoutHours = StorageService::getSessionTimeoutHours();
    m_remainingSessionMinutes = StorageService::getRemainingSessionMinutes();
    if (expired) {
        m_isSessionExpired = true;
        // Cleared before the wait, so a tick that comes while the store is being cleared finds no
        // user and does not end the session twice.
        m_user.reset();
        co_await StorageService::clearAll();
        if (!self)
            co_return;
        Q_EMIT sessionEnded();
    }
    // Sent on unexpired ticks too, since the remaining minutes were just read again.
    Q_EMIT changed();
}

QCoro::Task<bool> AuthProvider::login(QString email, QString password)
{
    QPointer<AuthProvider> self(this);
    m_isLoading = true;
    m_errorMessage.reset();
    Q_EMIT changed();

    const bool online = co_await OfflineSyncService::checkInternet();
    if (!self)
        co_return false;
    if (!online) {
        m_isLoading = false;
        m_errorMessage = QStringLiteral("Internet connection required to log in. Offline login is not permitted.");
        Q_EMIT changed();
        co_return false;
    }

    ApiAnswer<UserModel> answer = co_await ApiService::signIn(email, password);
    if (!self)
        co_return false;
    m_isLoading = false;

    if (!answer) {
        // A sign-in that left no account stored (an answer without one) leaves none here.
        if (!StorageService::getUser())
            m_user.reset();
        m_errorMessage = answer.error();
        Q_EMIT changed();
        co_return false;
    }

    m_isSessionExpired = false;
    m_signInReason = SignInReason::none;
    m_sessionTimeoutHours = StorageService::getSessionTimeoutHours();
    m_user = answer.take();
    StorageService::saveUser(*m_user);
    m_remainingSessionMinutes = StorageService::getRemainingSessionMinutes();
    Q_EMIT changed();
    // Bookings that waited for a session go now, not at the next timed pass.
    OfflineSyncService &sync = OfflineSyncService::instance();
    // The pass is started but not awaited, so the sign-in does not wait for the queue to be sent.
    if (sync.pendingCount() > 0)
        auto pass = sync.processBackgroundSync();
    co_return true;
}

QCoro::Task<void> AuthProvider::logout()
{
    QPointer<AuthProvider> self(this);
    co_await StorageService::clearAll();
    if (!self)
        co_return;
    m_user.reset();
    m_isSessionExpired = false;
    m_signInReason = SignInReason::none;
    Q_EMIT sessionEnded();
    Q_EMIT changed();
}

QCoro::Task<void> AuthProvider::endRefusedSession()
{
    // Several requests may be refused together: the first clears m_user, and the later ones stop
    // here, so the session ends once.
    if (!m_user)
        co_return;
    QPointer<AuthProvider> self(this);
    // Dropped at once, so that nothing more is sent as this user while the store is cleared.
    m_user.reset();
    m_signInReason = SignInReason::sessionRefused;
    co_await StorageService::forgetSession();
    if (!self)
        co_return;
    Q_EMIT sessionEnded();
    Q_EMIT changed();
}

void AuthProvider::setUser(const UserModel &user)
{
    m_user = user;
    Q_EMIT changed();
    StorageService::saveUser(user);
}

QCoro::Task<WriteOutcome> AuthProvider::sendPasswordResetOtp(QString email)
{
    // Not a coroutine itself: it hands the service's task straight to the caller, and no member is
    // touched.
    return ApiService::sendPasswordResetOtp(std::move(email));
}

QCoro::Task<WriteOutcome> AuthProvider::resetPasswordWithOtp(QString email, QString otp, QString password,
                                                             QString confirmation)
{
    return ApiService::resetPasswordWithOtp(std::move(email), std::move(otp), std::move(password), std::move(confirmation));
}
