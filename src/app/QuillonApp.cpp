#include "app/QuillonApp.h"

#include "app/Pages.h"

#include "frame/NavigationStack.h"
#include "frame/SessionSwitch.h"
#include "providers/AuthProvider.h"
#include "providers/SettingsProvider.h"
#include "providers/StateRegistry.h"
#include "providers/SyncQueueProvider.h"
#include "services/InstanceLock.h"
#include "services/StorageService.h"
#include "services/WhatsAppBridgeService.h"
#include "widgets/AfterFirstPaint.h"
#include "widgets/AppStyle.h"
#include "widgets/Icons.h"

#include <QApplication>
#include <QFileInfo>
#include <QLayout>
#include <QMessageBox>
#include <QLocale>

#include <future>
#include <optional>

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
    // A start at the sign-in screen reads only its rules; the whole sheet is put in force
    // as soon as there is a user, before the main frame is built for them (this connection
    // is made before the session switch's, which builds the frame on the same change).
    const auto completeSheetForUser = [&auth] {
        if (auth.user())
            AppStyle::completeSheet();
    };
    completeSheetForUser();
    connect(&auth, &AuthProvider::changed, this, completeSheetForUser);

    m_stack = new NavigationStack(this);
    setCentralWidget(m_stack);
    m_session = new SessionSwitch(m_stack);
    connect(&settings, &SettingsProvider::changed, this, &QuillonApp::retitle);
    resize(1400, 900);
    // The stack takes its place in the window now, so that the first page is laid out once,
    // at the size it is shown at.
    layout()->activate();
    retitle();
    m_session->start();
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

    // One client per data folder: a second would send the same queued bookings again.
    // Taking the lock writes its file and waits for the disk to hold it, which on a busy
    // disk takes longer than loading the style and typefaces: the two run side by side, and
    // nothing touches the folder before the lock is known to be ours.
    const QString dataFolder = QFileInfo(StorageService::settingsFilePath()).absolutePath();
    InstanceLock lock(dataFolder);
    std::future<bool> locked = std::async(std::launch::async, [&lock] { return lock.tryLock(); });
    AppStyle::apply(app, AppStyle::Sheet::signIn);
    if (!locked.get()) {
        if (InstanceLock::askRunningClientToShow(dataFolder))
            return 0;
        QMessageBox::information(nullptr, QStringLiteral("Quillon"), InstanceLock::kAlreadyOpen);
        return 1;
    }

    // The bridge is only needed for messaging: start-up neither waits for it nor depends
    // on how its start ends. Its look-up and the queue's first probe open the network
    // stack, whose threads would compete with the first frame, so both start once the
    // window has been drawn. So does the listening for second starts: the network module
    // it loads is not needed to draw the window, and the lock above already keeps a second
    // client off the folder.
    std::optional<QCoro::Task<bool>> bridge;
    QuillonApp root;
    SyncQueueProvider::holdFirstPass();
    afterFirstPaint(&root, [&bridge, &lock, &root] {
        lock.listenForSecondStarts([&root] {
            root.setWindowState((root.windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
            root.show();
            root.raise();
            root.activateWindow();
        });
        SyncQueueProvider::releaseFirstPass();
        bridge.emplace(WhatsAppBridgeService::startBridgeSilently());
    });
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

void QuillonApp::retitle() { setWindowTitle(titleFor(StateRegistry::instance().settings().branding())); }
