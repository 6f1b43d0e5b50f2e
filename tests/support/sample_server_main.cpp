// The sample laboratory server: one laboratory in memory on 127.0.0.1, for trying the
// client end to end.
#include "FakeLabServer.h"
#include "SampleLab.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#ifndef QUILLON_FIXTURES_DIR
// Used only when the build does not define the folder; it must be a string literal, as
// QStringLiteral wraps it below.
#define QUILLON_FIXTURES_DIR ""
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillon-sample-server"));

    // Supplies the account defaults, so running without options uses SampleLab's own e-mail and
    // password.
    SampleLab::Options defaults;
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Sample laboratory server for the Quillon client."));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1."),
                                        QStringLiteral("port"), QStringLiteral("8787"));
    const QCommandLineOption emailOption(QStringLiteral("email"), QStringLiteral("Sample account e-mail."),
                                         QStringLiteral("email"), defaults.email);
    const QCommandLineOption passwordOption(QStringLiteral("password"), QStringLiteral("Sample account password."),
                                            QStringLiteral("password"), defaults.password);
    const QCommandLineOption fixturesOption(QStringLiteral("fixtures"), QStringLiteral("Folder of the seed data."),
                                            QStringLiteral("dir"), QStringLiteral(QUILLON_FIXTURES_DIR));
    parser.addOptions({portOption, emailOption, passwordOption, fixturesOption});
    // Exits the program itself on --help or an unknown option, so no server is started then.
    parser.process(app);

    // The port is a constructor argument, so whether it could be taken is checked straight after,
    // before any laboratory is built on it.
    FakeLabServer server(parser.value(portOption).toInt());
    if (!server.isRunning()) {
        std::fprintf(stderr, "quillon-sample-server: port %s on 127.0.0.1 is not free\n",
                     qPrintable(parser.value(portOption)));
        return 1;
    }
    // Declared after server and so destroyed before it; both live until exec() returns.
    SampleLab lab(server, {parser.value(emailOption), parser.value(passwordOption), parser.value(fixturesOption)});

    std::printf("Sample laboratory server on %s\n", qPrintable(server.apiBase()));
    // Piped stdout is usually block-buffered, so without the flush a waiting parent process might
    // not see the address while exec() runs.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
