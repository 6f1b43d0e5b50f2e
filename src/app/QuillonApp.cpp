#include "app/QuillonApp.h"

#include "app/Pages.h"

#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "screens/auth/LoginScreen.h"
#include "services/OfflineSyncService.h"
#include "services/WhatsAppBridgeService.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"
#include "widgets/NavigationShell.h"
#include "widgets/NavigationStack.h"

#include <QApplication>
#include <QLocale>

QuillonApp::QuillonApp(QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("quillonApp"));
    setWindowIcon(Icons::picture(QStringLiteral(":/images/app-mark.svg")));
    // The application has no translations.
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    // Made at start because the root and the sign-in screen read them at once; every other
    // state object waits until a screen first asks for it.
    registerPages();
    StateRegistry &registry = StateRegistry::instance();
    registry.sync();
    AuthProvider &auth = registry.auth();
    SettingsProvider &settings = registry.settings();

    m_stack = new NavigationStack(this);
    setCentralWidget(m_stack);
    connect(&auth, &AuthProvider::changed, this, &QuillonApp::rebuild);
    connect(&settings, &SettingsProvider::changed, this, &QuillonApp::rebuild);
    resize(1400, 900);
    rebuild();
}

QuillonApp::~QuillonApp()
{
    // The screens read the state objects to their end, so they go first. Then every state
    // object ends with the window, while the application object still stands: left to the
    // end of the process they would outlive the event dispatcher they stop their timers in.
    delete m_stack;
    StateRegistry::resetInstance();
}

int QuillonApp::run(int &argc, char **argv, const std::function<void(QuillonApp &)> &shown)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Quillon"));
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    AppStyle::apply(app);

    // The bridge is only needed for messaging: start-up neither waits for it nor depends
    // on how its start ends.
    auto bridge = WhatsAppBridgeService::startBridgeSilently();

    QuillonApp root;
    root.show();
    if (shown)
        shown(root);
    return QApplication::exec();
}

QString QuillonApp::titleFor(const PlatformBrandingModel &branding)
{
    const QString name = branding.appName.isEmpty() ? QStringLiteral("Quillon") : branding.appName;
    return name + QStringLiteral(" - Laboratory & Diagnostic Suite");
}

QuillonApp::Home QuillonApp::decideHome()
{
    const AuthProvider &auth = StateRegistry::instance().auth();
    return auth.user() && !auth.isSessionExpired() ? Home::mainFrame : Home::signIn;
}

QWidget *QuillonApp::makeHome(Home home)
{
    if (home == Home::mainFrame)
        return new NavigationShell();
    return new LoginScreen();
}

void QuillonApp::rebuild()
{
    setWindowTitle(titleFor(StateRegistry::instance().settings().branding()));

    const Home wanted = decideHome();
    if (m_stack->count() == 0) {
        m_homeKind = wanted;
        m_home = makeHome(wanted);
        m_stack->push(m_home);
        return;
    }
    // Only the home page follows the decision; once a screen has replaced it (sign-in,
    // sign-out) the screens on the stack manage themselves.
    if (!m_home || !m_stack->holds(m_home) || wanted == m_homeKind)
        return;
    QWidget *next = makeHome(wanted);
    // Leaving the session takes every screen opened inside it away with the frame.
    if (wanted == Home::signIn)
        m_stack->replaceAll(next);
    else
        m_stack->replace(m_home, next);
    m_home = next;
    m_homeKind = wanted;
}
