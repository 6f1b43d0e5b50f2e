#pragma once
#include <QObject>

#include <functional>

class NavigationStack;
class QWidget;

// Owns the switch between the sign-in screen and the main frame on the window's stack.
// The sign-in screen announces a started session and the frame an ended one (sign-out or
// expiry); only this object puts the other in its place.
class SessionSwitch : public QObject {
    Q_OBJECT
public:
    enum class Home { signIn, mainFrame };

    // Makes the sign-in screen as a child of `parent`; the screen calls `sessionStarted`
    // once a session has begun. The sign-in area registers it, so the frame needs to know
    // nothing of that screen.
    using SignInFactory = std::function<QWidget *(QWidget *parent, std::function<void()> sessionStarted)>;
    static void setSignInFactory(SignInFactory make);

    // Lives as long as `stack`, its parent.
    explicit SessionSwitch(NavigationStack *stack);

    // The first screen for the session state now in force.
    static Home decideHome();
    // Puts the first screen on the (empty) stack.
    void start();

    Home current() const { return m_current; }

    // Leaves a new main frame as the only page (a finished booking starts afresh).
    void openFreshFrame();

private:
    QWidget *makeSignIn();
    QWidget *makeFrame();
    void enterSession(QWidget *signIn);
    void leaveSession(QWidget *frame);

    NavigationStack *m_stack;
    Home m_current = Home::signIn;
};
