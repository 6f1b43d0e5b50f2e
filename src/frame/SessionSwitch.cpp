/*
 * Moves the window's stack between the sign-in screen and the main frame as the session begins and
 * ends. start() puts up the first screen, or an empty waiting page until the auth provider is
 * ready. Each screen made here is wired back to this object, so its callback or signal leads to
 * enterSession() or leaveSession(), which swap the screen and then update m_current. Both first
 * check that the screen is still on the stack, so a late or repeated announcement changes nothing.
 * The sign-in factory must be set before a sign-in screen is needed, else a plain label is shown.
 */
#include "frame/SessionSwitch.h"

#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "providers/AuthProvider.h"
#include "providers/StateRegistry.h"

#include <QLabel>
#include <QPointer>

#include <memory>

namespace {
SessionSwitch::SignInFactory &signInFactory()
{
    static SessionSwitch::SignInFactory make;
    return make;
}
} // namespace

void SessionSwitch::setSignInFactory(SignInFactory make) { signInFactory() = std::move(make); }

SessionSwitch::SessionSwitch(NavigationStack *stack)
    : QObject(stack), m_stack(stack)
{
    setObjectName(QStringLiteral("sessionSwitch"));
}

SessionSwitch::Home SessionSwitch::decideHome()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    return auth.user() && !auth.isSessionExpired() ? Home::mainFrame : Home::signIn;
}

void SessionSwitch::start()
{
    AuthProvider &auth = StateRegistry::instance().auth();
    if (auth.isReady()) {
        m_current = decideHome();
        m_stack->push(m_current == Home::mainFrame ? makeFrame() : makeSignIn());
        return;
    }
    // The stored session is still being read (the keychain answers in its own time): no
    // screen that would send requests shows before its token is known.
    auto *waiting = new QWidget(m_stack);
    waiting->setObjectName(QStringLiteral("sessionRestoring"));
    m_stack->push(waiting);
    // The lambda has to disconnect itself, but the handle for that exists only once connect()
    // returns, so both share this holder.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(&auth, &AuthProvider::changed, this, [this, waiting = QPointer<QWidget>(waiting), connection, &auth] {
        if (!auth.isReady())
            return;
        disconnect(*connection);
        // If the waiting page was destroyed or taken off meanwhile, there is nothing left to
        // replace.
        if (!waiting || !m_stack->holds(waiting))
            return;
        m_current = decideHome();
        m_stack->replace(waiting, m_current == Home::mainFrame ? makeFrame() : makeSignIn());
    });
}

QWidget *SessionSwitch::makeSignIn()
{
    const SignInFactory &make = signInFactory();
    if (!make) {
        auto *missing = new QLabel(tr("Sign-in is not available in this build."), m_stack);
        missing->setObjectName(QStringLiteral("signInMissing"));
        missing->setAlignment(Qt::AlignCenter);
        return missing;
    }
    // The screen is known only once made; the callback may run any time after.
    auto made = std::make_shared<QPointer<QWidget>>();
    // The callback may outlive this object and the screen, so both are held by QPointer, which
    // turns null on deletion. A call made before the factory returns finds no screen yet and does
    // nothing.
    QPointer<SessionSwitch> self(this);
    QWidget *login = make(m_stack, [self, made] {
        if (self && *made)
            self->enterSession(*made);
    });
    *made = login;
    return login;
}

QWidget *SessionSwitch::makeFrame()
{
    auto *frame = new NavigationShell(m_stack);
    connect(frame, &NavigationShell::sessionEnded, this, [this, frame] { leaveSession(frame); });
    return frame;
}

void SessionSwitch::enterSession(QWidget *signIn)
{
    if (!m_stack->holds(signIn))
        return;
    m_stack->replace(signIn, makeFrame());
    m_current = Home::mainFrame;
}

void SessionSwitch::leaveSession(QWidget *frame)
{
    if (!m_stack->holds(frame))
        return;
    // Leaving the session takes every screen opened inside it away with the frame.
    m_stack->replaceAll(makeSignIn());
    m_current = Home::signIn;
}

void SessionSwitch::openFreshFrame()
{
    m_stack->replaceAll(makeFrame());
    m_current = Home::mainFrame;
}
