#pragma once
#include "models/PlatformBrandingModel.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class NavigationStack;

// The root window. It makes the application-wide state objects that every screen reads,
// names the window after the branding and decides the first screen: the sign-in screen
// while nobody is signed in or the session has run out, else the main frame.
class QuillonApp : public QMainWindow {
    Q_OBJECT
public:
    explicit QuillonApp(QWidget *parent = nullptr);
    ~QuillonApp() override;

    enum class Home { signIn, mainFrame };

    // The whole run of the application: makes the application object and the root, shows
    // it and returns the event loop's exit code once the state objects have ended. `shown`
    // is called with the root once it shows (test programs close it from there).
    static int run(int &argc, char **argv, const std::function<void(QuillonApp &)> &shown = {});

    static QString titleFor(const PlatformBrandingModel &branding);
    // The first screen for the session state now in force.
    static Home decideHome();

    NavigationStack *navigationStack() const { return m_stack; }

private:
    void rebuild();
    QWidget *makeHome(Home home);

    NavigationStack *m_stack;
    QPointer<QWidget> m_home;
    Home m_homeKind = Home::signIn;
};
