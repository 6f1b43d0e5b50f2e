/*
 * Passes files and addresses to the operating system through one replaceable handler. Printing
 * checks the file first, then takes the Windows shell's verb or runs a print command and judges it
 * by its exit. Opening goes through the desktop services, with local file addresses sent through
 * the same check as plain paths.
 */
#include "services/DocumentHandler.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#include <shellapi.h>
#ifdef _MSC_VER
#pragma comment(lib, "shell32.lib")
#endif
#else
#include <QCoroSignal>
#include <chrono>
#endif

Q_LOGGING_CATEGORY(lcDocuments, "quillon.documents")

namespace {
DocumentHandler *installed = nullptr;
} // namespace

DocumentHandler &DocumentHandler::instance()
{
    // Built on the first call and kept even while another handler is installed, so returning to it
    // needs no setup.
    static SystemDocumentHandler system;
    return installed ? *installed : system;
}

void DocumentHandler::setInstance(DocumentHandler *handler) { installed = handler; }

SystemDocumentHandler::SystemDocumentHandler(QString printProgram)
    : m_printProgram(std::move(printProgram))
{
}

QCoro::Task<bool> SystemDocumentHandler::printFile(QString path)
{
    const QFileInfo file(path);
    // Turns away folders as well as missing files.
    if (!file.isFile())
        co_return false;
    const QString absolute = file.absoluteFilePath();

#ifdef Q_OS_WIN
    // Must stay alive until ShellExecuteExW returns, since lpFile only points into it.
    const std::wstring native = QDir::toNativeSeparators(absolute).toStdWString();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    // The first flag makes the call complete its hand-over before returning; the second keeps the
    // shell from showing its own error box.
    info.fMask = SEE_MASK_NOASYNC | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"print";
    info.lpFile = native.c_str();
    info.nShow = SW_HIDE;
    const bool accepted = ShellExecuteExW(&info) != FALSE;
    if (!accepted)
        qCDebug(lcDocuments) << "The print verb failed with error" << GetLastError();
    co_return accepted;
#else
    // An absolute path begins with "/", so the command cannot mistake it for an option.
    const QString program = QFileInfo(m_printProgram).isAbsolute()
        ? m_printProgram : QStandardPaths::findExecutable(m_printProgram);
    // Only a bare name is searched for and can end up empty here; a wrong absolute path shows up
    // later, when the start fails.
    if (program.isEmpty()) {
        qCDebug(lcDocuments) << "No print command" << m_printProgram << "on this system";
        co_return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments({absolute});
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QIODevice::ReadOnly);
    // Starting is over in an instant (the exec either happens or fails); only the wait for
    // the command's end may take long, and that one is awaited.
    if (!process.waitForStarted(printCommandMs)) {
        qCDebug(lcDocuments) << "The print command did not start:" << process.errorString();
        co_return false;
    }
    // A quick command may already have ended during the wait for its start. Its finished signal
    // would then not come again, and awaiting it would last the whole limit, 60000 ms by default.
    if (process.state() != QProcess::NotRunning) {
        const auto ended = co_await qCoro(&process, &QProcess::finished, std::chrono::milliseconds(printCommandMs));
        // An empty result means that the limit ran out before the signal came.
        if (!ended) {
            process.kill();
            // Gives the killed command up to a second to end before `process` is destroyed.
            process.waitForFinished(1000);
            qCDebug(lcDocuments) << "The print command did not finish in time";
            co_return false;
        }
    }
    // The exit code means something only after a normal exit, so both are checked: a crash or an
    // exit code of 1 gives false.
    co_return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
#endif
}

bool SystemDocumentHandler::openFile(const QString &path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool SystemDocumentHandler::openUrl(const QUrl &url)
{
    // Only the kinds of address the client hands out; any other scheme could start an
    // arbitrary registered program.
    static const QStringList allowed{QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                     QStringLiteral("tel"), QStringLiteral("whatsapp")};
    // Comes before the scheme check because "file" is not in the list; a file address naming a
    // folder is still refused by openFile().
    if (url.isLocalFile())
        return openFile(url.toLocalFile());
    if (!url.isValid() || !allowed.contains(url.scheme().toLower()))
        return false;
    return QDesktopServices::openUrl(url);
}
