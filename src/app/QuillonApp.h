#pragma once
#include "models/PlatformBrandingModel.h"

#include <QMainWindow>
#include <functional>

class NavigationStack;
class SessionSwitch;

// The root window. It makes the application-wide state objects that every screen reads,
// names the window after the branding and holds the stack of full pages, whose switch
// between the sign-in screen and the main frame SessionSwitch owns.
class QuillonApp : public QMainWindow {
    Q_OBJECT
public:
    explicit QuillonApp(QWidget *parent = nullptr);
    ~QuillonApp() override;

    // The whole run of the application: makes the application object and the root, shows
    // it and returns the event loop's exit code once the state objects have ended. `shown`
    // is called with the root once it shows (test programs close it from there).
    static int run(int &argc, char **argv, const std::function<void(QuillonApp &)> &shown = {});

    static QString titleFor(const PlatformBrandingModel &branding);

    NavigationStack *navigationStack() const { return m_stack; }
    SessionSwitch *sessionSwitch() const { return m_session; }

private:
    void retitle();

    NavigationStack *m_stack;
    SessionSwitch *m_session;
};
