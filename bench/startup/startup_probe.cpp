// Started by bench_startup: shows either a bare Qt window (a main window with one label) or the client's first screen and
// says "painted" on stdout once the window has been drawn; with --memory it signs in to
// the sample laboratory first and reports the resident memory.
#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "screens/auth/LoginScreen.h"
#include "services/OfflineSyncService.h"
#include "widgets/AppStyle.h"

#include "SampleLab.h"
#include "TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QTimer>
#include <cstdio>
#include <memory>

namespace {

// Announces the first paint of the window, once the event loop has finished that pass.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(std::function<void()> then) : m_then(std::move(then)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window is drawn in one pass: the first widget painted means the whole of it.
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()) {
            m_seen = true;
            QTimer::singleShot(0, qApp, m_then);
        }
        return false;
    }

private:
    std::function<void()> m_then;
    bool m_seen = false;
};

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// The baseline: the least window that shows a line of text, so that it too pays for the
// font system before its first paint.
class BareWindow : public QMainWindow {
public:
    BareWindow() { setCentralWidget(new QLabel(QStringLiteral("Sign in"), this)); }
};

void say(const char *text)
{
    std::printf("%s\n", text);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);

    if (mode == QLatin1String("--bare")) {
        BareWindow window;
        FirstPaint painted([] {
            say("painted");
            QCoreApplication::quit();
        });
        app.installEventFilter(&painted);
        window.resize(1400, 900);
        window.show();
        return QApplication::exec();
    }

    // The bare window's resident memory, after the same settling time as the client's.
    if (mode == QLatin1String("--bare-memory")) {
        BareWindow window;
        window.resize(1400, 900);
        window.show();
        QTimer::singleShot(3000, &app, [] {
            std::printf("bare rss_kb %ld\n", residentKb());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return QApplication::exec();
    }

    // The client as main() starts it, with a store of its own so that no earlier session
    // decides the first screen.
    QApplication::setOrganizationName(QStringLiteral("Quillon"));
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    AppStyle::apply(app);
    TestEnvironment environment(args.value(2, QStringLiteral("http://127.0.0.1:9/api")));
    OfflineSyncService::setProbeHostNameForTesting(QString());

    if (mode == QLatin1String("--app")) {
        FirstPaint painted([] {
            say("painted");
            QCoreApplication::quit();
        });
        app.installEventFilter(&painted);
        QuillonApp root;
        root.show();
        return QApplication::exec();
    }

    // The client idle at its sign-in window, after the same settling time.
    if (mode == QLatin1String("--app-memory")) {
        QuillonApp root;
        root.show();
        QTimer::singleShot(3000, &app, [] {
            std::printf("sign-in rss_kb %ld\n", residentKb());
            std::fflush(stdout);
            QCoreApplication::quit();
        });
        return QApplication::exec();
    }

    if (mode == QLatin1String("--memory")) {
        auto root = std::make_unique<QuillonApp>();
        root->show();
        const SampleLab::Options sample;
        auto *signInScreen = qobject_cast<LoginScreen *>(root->navigationStack()->top());
        if (!signInScreen) {
            std::fputs("the client did not start at its sign-in screen\n", stderr);
            return 1;
        }
        QTimer poll;
        QElapsedTimer waited;
        waited.start();
        // Through the form, as a person signs in: the main frame takes the window once the
        // screen announces the session.
        signInScreen->findChild<QLineEdit *>(QStringLiteral("emailField"))->setText(sample.email);
        signInScreen->findChild<QLineEdit *>(QStringLiteral("passwordField"))->setText(sample.password);
        auto login = signInScreen->signIn();
        QObject::connect(&poll, &QTimer::timeout, &app, [&] {
            const bool framed = qobject_cast<NavigationShell *>(root->navigationStack()->top()) != nullptr;
            // Give the first page's loads time to land before measuring.
            if ((framed && waited.elapsed() > 3000) || waited.elapsed() > 20000) {
                poll.stop();
                std::printf("%s rss_kb %ld\n", framed ? "signed-in" : "not-signed-in", residentKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            }
        });
        poll.start(100);
        return QApplication::exec();
    }

    std::fprintf(stderr, "usage: startup_probe --bare | --bare-memory | --app | --app-memory | --memory API_BASE\n");
    return 2;
}
