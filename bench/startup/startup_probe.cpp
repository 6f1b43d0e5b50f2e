// Started by bench_startup with --memory: shows the client's first screen as main() does,
// signs in to the sample laboratory and says its peak resident memory once the first page's
// loads have landed. (The first paint and the memory at the sign-in window are the shipped
// program's own, timed through the first-paint hook.)
#include "app/QuillonApp.h"
#include "frame/NavigationShell.h"
#include "frame/NavigationStack.h"
#include "screens/auth/LoginScreen.h"
#include "services/OfflineSyncService.h"
#include "widgets/AppStyle.h"

#include "SampleLab.h"
#include "TestEnvironment.h"

#include "FirstPaint.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTimer>
#include <cstdio>
#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString mode = args.value(1);

    // The client as main() starts it, with a store of its own so that no earlier session
    // decides the first screen.
    QApplication::setOrganizationName(QStringLiteral("Quillon"));
    QApplication::setApplicationName(QStringLiteral("Quillon"));
    AppStyle::apply(app, AppStyle::Sheet::signIn);
    TestEnvironment environment(args.value(2, QStringLiteral("http://127.0.0.1:9/api")));
    OfflineSyncService::setProbeHostNameForTesting(QString());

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
                std::printf("%s peak_kb %ld\n", framed ? "signed-in" : "not-signed-in", Probe::peakResidentKb());
                std::fflush(stdout);
                QCoreApplication::quit();
            }
        });
        poll.start(100);
        return QApplication::exec();
    }

    std::fprintf(stderr, "usage: startup_probe --memory API_BASE\n");
    return 2;
}
